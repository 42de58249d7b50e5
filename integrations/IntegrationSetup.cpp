#include "integrations/IntegrationSetup.h"

#include "data/Database.h"
#include "integrations/CanvasSync.h"
#include "integrations/IntegrationStore.h"
#include "models/EventViewModel.h"
#include "models/TaskViewModel.h"

#include <QQmlApplicationEngine>
#include <QQmlContext>

namespace {

void applyDefaultCategories()
{
    IntegrationStore(Database::instance().connection()).applyDefaultCategories();
}

} // namespace

void registerIntegrations(QQmlApplicationEngine &engine, QObject *application,
                          EventViewModel *eventViewModel, TaskViewModel *taskViewModel)
{
    QQmlContext *context = engine.rootContext();
    registerIntegrations([context](const QString &name,
                                   QObject *object) { context->setContextProperty(name, object); },
                         application, eventViewModel, taskViewModel);
}

void registerIntegrations(const PublishObject &publish, QObject *application,
                          EventViewModel *eventViewModel, TaskViewModel *taskViewModel)
{
    auto *canvasSync = new CanvasSync(application, true);
    // The schedule and syllabus importers are created here, after the feed service.

    applyDefaultCategories();

    QObject::connect(canvasSync, &CanvasSync::importedItemsChanged, application,
                     [eventViewModel, taskViewModel] {
                         applyDefaultCategories();
                         if (taskViewModel)
                             taskViewModel->refresh();
                         if (eventViewModel)
                             eventViewModel->refresh();
                     });
    // The importers' importedItemsChanged are connected here: schedules reload the events,
    // syllabi the tasks.

    publish(QStringLiteral("canvasSync"), canvasSync);
    // Then "scheduleImporter" and "syllabusImporter".
}

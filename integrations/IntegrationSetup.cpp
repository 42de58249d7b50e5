/*
 * Wires the import services to the QML context and the view models. The engine overload only wraps
 * setContextProperty in a callback; the other overload builds the services, files the rows already
 * stored, connects the change signals and publishes the objects last. Each change signal then
 * takes the same path: file the new rows, then refresh the views, so that a view reloads with the
 * categories in place.
 */
#include "integrations/IntegrationSetup.h"

#include "data/Database.h"
#include "integrations/CanvasSync.h"
#include "integrations/IntegrationStore.h"
#include "integrations/ScheduleImporter.h"
#include "integrations/SyllabusImporter.h"
#include "models/EventViewModel.h"
#include "models/SqlTransaction.h"
#include "models/TaskViewModel.h"

#include <QQmlApplicationEngine>
#include <QQmlContext>

namespace {

// In a write transaction of its own: a step of a sync can't commit between the pass's look at
// the sync's notes and its writes.
void applyDefaultCategories()
{
    QSqlDatabase &connection = Database::instance().connection();
    SqlTransaction transaction(connection);
    // Giving up here loses nothing: the rows keep their empty category, and the next call finds
    // them again.
    if (!transaction.isActive()) {
        qWarning() << "IntegrationSetup: the imported rows are filed under their categories later";
        return;
    }
    IntegrationStore(connection).applyDefaultCategories();
    if (!transaction.commit())
        qWarning() << "IntegrationSetup: the imported rows could not be filed under their "
                      "categories now";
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
                          EventViewModel *eventViewModel, TaskViewModel *taskViewModel,
                          bool autoSync)
{
    // The parent owns the services, so nothing here deletes them.
    auto *canvasSync = new CanvasSync(application, autoSync);
    auto *scheduleImporter = new ScheduleImporter(application);
    auto *syllabusImporter = new SyllabusImporter(application);

    // Covers rows left unfiled by an earlier session, for which no signal would come.
    applyDefaultCategories();

    // With `application` as context object the connection ends when it is destroyed. The view
    // models are captured as plain pointers: the checks cover null only, so they must live as long
    // as the connection.
    QObject::connect(canvasSync, &CanvasSync::importedItemsChanged, application,
                     [eventViewModel, taskViewModel] {
                         applyDefaultCategories();
                         if (taskViewModel)
                             taskViewModel->refresh();
                         if (eventViewModel)
                             eventViewModel->refresh();
                     });
    QObject::connect(scheduleImporter, &ScheduleImporter::importedItemsChanged, application,
                     [eventViewModel] {
                         applyDefaultCategories();
                         if (eventViewModel)
                             eventViewModel->refresh();
                     });
    QObject::connect(syllabusImporter, &SyllabusImporter::importedItemsChanged, application,
                     [taskViewModel] {
                         applyDefaultCategories();
                         if (taskViewModel)
                             taskViewModel->refresh();
                     });

    publish(QStringLiteral("canvasSync"), canvasSync);
    publish(QStringLiteral("scheduleImporter"), scheduleImporter);
    publish(QStringLiteral("syllabusImporter"), syllabusImporter);
}

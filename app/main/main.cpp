#include "app/AppSystem.h"
#include "app/ContextPublisher.h"
#include "app/SystemServices.h"
#include "app/platform/TerminationSignals.h"
#include "app/resources/Resources.h"
#include "data/Database.h"
#include "data/SystemZone.h"
#include "models/CalendarViewModel.h"

#include <QApplication>
#include <QDebug>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickStyle>
#include <QUrl>

#include <memory>

namespace {

// After a change of the system's zone "today" may be another day.
void followZoneChanges(SystemZone *zone, QQmlApplicationEngine &engine)
{
    auto *calendar = qobject_cast<CalendarViewModel *>(
        engine.rootContext()->contextProperty(QStringLiteral("calendarVM")).value<QObject *>());
    if (!calendar)
        return;
    QObject::connect(zone, &SystemZone::zoneChanged, calendar, [calendar] {
        calendar->checkDayChange();
        calendar->refreshEvents();
    });
}

int runPlanner(QApplication *application, SystemZone *zone)
{
    if (!Database::instance().initialize()) {
        qCritical() << "Failed to initialize database. Exiting.";
        return 1;
    }

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    ContextPublisher publisher(engine.rootContext());

    AppSystem *appSystem = SystemServices::publishAll(
        engine, publisher, application, Database::instance().connection().connectionName());
    followZoneChanges(zone, engine);

    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreationFailed, application,
        [] {
            qWarning() << "QML component creation failed";
            QCoreApplication::exit(1);
        },
        Qt::QueuedConnection);
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/TandryPlanner/qml/Main.qml")));
    SystemServices::attachMainWindow(engine);

    TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::terminationRequested, appSystem,
                     &AppSystem::quitApp);
    return application->exec();
}

} // namespace

int main(int argc, char *argv[])
{
    tandryInitResources();
    // Before any thread starts: the zone goes into the environment.
    auto zone = std::make_unique<SystemZone>();
    auto application = std::make_unique<QApplication>(argc, argv);
    SystemServices::setIdentity(application.get());
    if (!SystemServices::ensureSingleInstance(application.get()))
        return 0;
    SystemServices::startLogging();
    SystemServices::registerFonts();
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    SystemServices::applyPendingRestore();

    // The engine goes inside runPlanner, before the application object and its services.
    zone->watch();
    const int exitCode = runPlanner(application.get(), zone.get());
    zone.reset();
    application.reset();
    return exitCode;
}

#include "app/AppSystem.h"
#include "app/GraphicsWarmUp.h"
#include "app/PlannerStart.h"
#include "app/RunTimeSettings.h"
#include "app/SystemServices.h"
#include "app/platform/TerminationSignals.h"
#include "data/PrivateFiles.h"
#include "data/SystemZone.h"
#include "resources/Resources.h"

#include <QApplication>
#include <QSqlDatabase>

#include <memory>

namespace {

// Until the system object exists nothing needs saving: a plain quit will do.
void quitOnTermination()
{
    if (AppSystem *system = SystemServices::appSystem())
        system->quitApp();
    else
        QCoreApplication::quit();
}

// The database's driver is a plugin: loaded before the graphics warm-up (see PlannerStart), it
// does not wait for the graphics driver to load. The database itself opens afterwards.
void loadDatabaseDriver()
{
    const QString probe = QStringLiteral("driver");
    QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), probe);
    QSqlDatabase::removeDatabase(probe);
}

int runPlanner(QApplication *application, SystemZone *zone, GraphicsWarmUp *graphicsWarmUp)
{
    PlannerStart start(application, graphicsWarmUp);
    if (!start.run(zone))
        return 1;
    return application->exec();
}

} // namespace

int main(int argc, char *argv[])
{
    PrivateFiles::restrictNewFiles();
    tandryInitResources();
    RunTimeSettings::apply();
    // Before any thread starts: the zone goes into the environment.
    auto zone = std::make_unique<SystemZone>();
    auto application = std::make_unique<QApplication>(argc, argv);
    SystemServices::setIdentity(application.get());
    if (!SystemServices::ensureSingleInstance(application.get()))
        return 0;
    if (int exitCode = 0;
        !SystemServices::claimDataFolder(application->arguments().mid(1), &exitCode)) {
        return exitCode;
    }
    // Caught from before the first log line on: a signal during start-up waits for the event
    // loop, so a restore or a migration is never cut off half-way.
    auto termination = std::make_unique<TerminationSignals>();
    QObject::connect(termination.get(), &TerminationSignals::terminationRequested,
                     application.get(), &quitOnTermination);
    SystemServices::protectPrivateFiles();
    SystemServices::startLogging();
    SystemServices::applyPendingRestore();
    loadDatabaseDriver();
    zone->watch();

    // The engine goes inside runPlanner, before the application object and its services.
    auto graphicsWarmUp = std::make_unique<GraphicsWarmUp>();
    const int exitCode = runPlanner(application.get(), zone.get(), graphicsWarmUp.get());
    termination.reset();
    graphicsWarmUp.reset();
    zone.reset();
    application.reset();
    return exitCode;
}

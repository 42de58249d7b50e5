#include "app/AppSystem.h"
#include "app/ContextPublisher.h"
#include "app/SystemServices.h"
#include "app/platform/TerminationSignals.h"
#include "data/Database.h"
#include "resources/Resources.h"

#include <QApplication>
#include <QDebug>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickStyle>
#include <QUrl>

#include <memory>

namespace {

int runPlanner(QApplication *application)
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
    auto application = std::make_unique<QApplication>(argc, argv);
    SystemServices::setIdentity(application.get());
    if (!SystemServices::ensureSingleInstance(application.get()))
        return 0;
    SystemServices::startLogging();
    SystemServices::registerFonts();
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    SystemServices::applyPendingRestore();

    // The engine goes inside runPlanner, before the application object and its services.
    const int exitCode = runPlanner(application.get());
    application.reset();
    return exitCode;
}

#include "app/AppSystem.h"
#include "app/ContextPublisher.h"
#include "app/FirstPolish.h"
#include "app/GraphicsWarmUp.h"
#include "app/PipelineCache.h"
#include "app/StartupMemory.h"
#include "app/SystemServices.h"
#include "app/platform/TerminationSignals.h"
#include "data/Database.h"
#include "data/PrivateFiles.h"
#include "data/SystemZone.h"
#include "models/CalendarViewModel.h"
#include "models/EventViewModel.h"
#include "resources/Resources.h"

#include <QApplication>
#include <QDebug>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSqlDatabase>
#include <QStandardPaths>
#include <QTimer>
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

// Until the system object exists nothing needs saving: a plain quit will do.
void quitOnTermination()
{
    if (AppSystem *system = SystemServices::appSystem())
        system->quitApp();
    else
        QCoreApplication::quit();
}

// The first page is built in the window's first frame, once the window is on screen and its
// render thread has started: the map does not wait for the page, the render thread sets itself
// up while the page is built, and that frame shows the window whole. A frame of the backdrop
// alone would hold this thread until it is on screen and cost a frame more.
void buildFirstPage(QQuickWindow *window)
{
    FirstPolish::schedule(window, [window] { window->setProperty("deferFirstPage", false); });
}

// Once the first frame is on screen, the repeating series are written up to their horizon
// (the start wrote only what the first screen needed), and what start-up freed is given back
// once the screen has settled. frameSwapped comes from the render thread; the queued call runs
// here.
void afterFirstFrame(QQuickWindow *window, const QString &connectionName, EventViewModel *events)
{
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [window, connectionName, events] {
            window->setProperty("firstFrameShown", true);
            if (events)
                events->finishSeriesTopUp();
            QTimer::singleShot(StartupMemory::kSettleMs, window, [connectionName] {
                StartupMemory::release(QSqlDatabase::database(connectionName, false));
            });
        },
        static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
}

// The database's driver is a plugin: loaded before the graphics warm-up (see runPlanner), it
// does not wait for the graphics driver to load. The database itself opens afterwards.
void loadDatabaseDriver()
{
    const QString probe = QStringLiteral("driver");
    QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), probe);
    QSqlDatabase::removeDatabase(probe);
}

// The window's graphics context is made beside the rest of the start, from here to the window.
void startGraphics(GraphicsWarmUp *graphicsWarmUp)
{
    // Before the scene graph reads its settings, which the warm-up's first question does.
    PipelineCache::keepIn(QStandardPaths::writableLocation(QStandardPaths::CacheLocation));
    graphicsWarmUp->start();
}

int runPlanner(QApplication *application, SystemZone *zone, GraphicsWarmUp *graphicsWarmUp)
{
    // Loading the OpenGL driver holds the program loader for about 100 ms, and a thread started
    // or a plugin loaded meanwhile waits for it: the engine, which starts a thread, comes first
    // (and the database's driver before it), so that the database opens and the fonts and the
    // screens' data are read while the graphics driver loads.
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    startGraphics(graphicsWarmUp);
    if (!Database::instance().initialize()) {
        qCritical() << "Failed to initialize database. Exiting.";
        return 1;
    }
    SystemServices::registerFonts();
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    ContextPublisher publisher(engine.rootContext());

    SystemServices::publishAll(engine, publisher, application,
                               Database::instance().connection().connectionName());
    followZoneChanges(zone, engine);

    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreationFailed, application,
        [] {
            qWarning() << "QML component creation failed";
            QCoreApplication::exit(1);
        },
        Qt::QueuedConnection);
    engine.setInitialProperties({{QStringLiteral("deferFirstPage"), true}});
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/TandryPlanner/qml/Main.qml")));
    auto *window = qobject_cast<QQuickWindow *>(
        engine.rootObjects().isEmpty() ? nullptr : engine.rootObjects().constFirst());
    if (window) {
        graphicsWarmUp->handTo(window);
        afterFirstFrame(
            window, Database::instance().connection().connectionName(),
            qobject_cast<EventViewModel *>(engine.rootContext()
                                               ->contextProperty(QStringLiteral("eventVM"))
                                               .value<QObject *>()));
    }
    SystemServices::attachMainWindow(engine);
    if (window)
        buildFirstPage(window);

    const int exitCode = application->exec();
    SystemServices::detachMainWindow();
    return exitCode;
}

// Qt sizes its picture atlas to the window (2048 x 1024 here); the icons and stickers of a
// screen fit in 512 x 512, and every atlas pixel is memory on a software renderer.
void limitPictureAtlas()
{
    if (qEnvironmentVariableIsEmpty("QSG_ATLAS_WIDTH"))
        qputenv("QSG_ATLAS_WIDTH", "512");
    if (qEnvironmentVariableIsEmpty("QSG_ATLAS_HEIGHT"))
        qputenv("QSG_ATLAS_HEIGHT", "512");
}

// Every surface of the planner blends (frosted cards, soft edges, a patterned backdrop), so the
// scene graph's opaque pass finds nothing to draw front to back; with a depth buffer each shader
// would still carry an extra ordering input and every pixel a depth test. Drawn back to front in
// one pass the screens look the same.
void drawWithoutDepthBuffer()
{
    if (qEnvironmentVariableIsEmpty("QSG_NO_DEPTH_BUFFER"))
        qputenv("QSG_NO_DEPTH_BUFFER", "1");
}

// The screens' scripts are small and their bindings compiled ahead of time; the JavaScript JIT
// would only add its compiler's memory and writable code pages.
void interpretScripts()
{
    if (qEnvironmentVariableIsEmpty("QV4_FORCE_INTERPRETER"))
        qputenv("QV4_FORCE_INTERPRETER", "1");
}

} // namespace

int main(int argc, char *argv[])
{
    PrivateFiles::restrictNewFiles();
    tandryInitResources();
    limitPictureAtlas();
    StartupMemory::dropDecodedPictures();
    StartupMemory::drawWithoutStencilBuffer();
    drawWithoutDepthBuffer();
    interpretScripts();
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

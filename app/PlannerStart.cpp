#include "app/PlannerStart.h"

#include "app/ContextPublisher.h"
#include "app/FirstPolish.h"
#include "app/GraphicsWarmUp.h"
#include "app/PipelineCache.h"
#include "app/StartupMemory.h"
#include "data/Database.h"
#include "data/SystemZone.h"
#include "models/CalendarViewModel.h"
#include "models/EventViewModel.h"

#include <QApplication>
#include <QDebug>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSqlDatabase>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

namespace {

QObject *contextObject(QQmlApplicationEngine &engine, const char *name)
{
    return engine.rootContext()->contextProperty(QLatin1String(name)).value<QObject *>();
}

void followZoneChanges(SystemZone *zone, QQmlApplicationEngine &engine)
{
    auto *calendar = qobject_cast<CalendarViewModel *>(contextObject(engine, "calendarVM"));
    if (!zone || !calendar)
        return;
    QObject::connect(zone, &SystemZone::zoneChanged, calendar, [calendar] {
        calendar->checkDayChange();
        calendar->refreshEvents();
    });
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

// The window's graphics context is made beside the rest of the start, from here to the window.
void startGraphics(GraphicsWarmUp *graphicsWarmUp)
{
    // Before the scene graph reads its settings, which the warm-up's first question does.
    PipelineCache::keepIn(QStandardPaths::writableLocation(QStandardPaths::CacheLocation));
    graphicsWarmUp->start();
}

QUrl moduleFile(const QString &path)
{
    return QUrl(QStringLiteral("qrc:/qt/qml/TandryPlanner/qml/") + path);
}

// The window's file and the types it names are read on the engine's loader thread while the
// database opens and the fonts register; the load then finds them read instead of waiting for
// the loader thread file by file. Held until the first frame, so the engine keeps them.
QQmlComponent *readAhead(QQmlEngine &engine)
{
    return new QQmlComponent(&engine, moduleFile(QStringLiteral("Main.qml")),
                             QQmlComponent::Asynchronous, &engine);
}

} // namespace

// Loading the OpenGL driver holds the program loader for about 100 ms, and a thread started or a
// plugin loaded meanwhile waits for it: the engine, which starts a thread, comes first (and the
// database's driver before it), so that the database opens and the fonts and the screens' data
// are read while the graphics driver loads.
PlannerStart::PlannerStart(QApplication *application, GraphicsWarmUp *graphicsWarmUp)
    : m_application(application)
    , m_graphicsWarmUp(graphicsWarmUp)
{
    m_engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
}

PlannerStart::~PlannerStart()
{
    SystemServices::detachMainWindow();
}

bool PlannerStart::run(SystemZone *zone, const SystemServices::Outside &outside)
{
    // Before any file is read: the controls' import picks its style when it is first read.
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    // The files next, so their libraries load before the graphics' (one at a time).
    QQmlComponent *readFiles = readAhead(m_engine);
    startGraphics(m_graphicsWarmUp);
    if (!Database::instance().initialize()) {
        qCritical() << "Failed to initialize database. Exiting.";
        delete readFiles;
        return false;
    }
    SystemServices::registerFonts();
    ContextPublisher publisher(m_engine.rootContext());

    const QString connectionName = Database::instance().connection().connectionName();
    SystemServices::publishAll(m_engine, publisher, m_application, connectionName, outside);
    followZoneChanges(zone, m_engine);

    QObject::connect(
        &m_engine, &QQmlApplicationEngine::objectCreationFailed, m_application,
        [] {
            qWarning() << "QML component creation failed";
            QCoreApplication::exit(1);
        },
        Qt::QueuedConnection);
    m_engine.setInitialProperties({{QStringLiteral("deferFirstPage"), true}});
    m_engine.load(moduleFile(QStringLiteral("Main.qml")));
    QQuickWindow *mainWindow = window();
    if (mainWindow) {
        m_graphicsWarmUp->handTo(mainWindow);
        afterFirstFrame(mainWindow, connectionName,
                        qobject_cast<EventViewModel *>(contextObject(m_engine, "eventVM")));
        QObject::connect(
            mainWindow, &QQuickWindow::frameSwapped, mainWindow, [readFiles] { delete readFiles; },
            static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
    } else {
        delete readFiles;
    }
    SystemServices::attachMainWindow(m_engine);
    if (mainWindow)
        buildFirstPage(mainWindow);
    return true;
}

QQuickWindow *PlannerStart::window() const
{
    const QList<QObject *> roots = m_engine.rootObjects();
    return roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(roots.constFirst());
}

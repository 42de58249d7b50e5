/*
 * Runs the planner's main window inside a temporary profile so that a benchmark can drive it. The
 * constructor redirects the environment and only then makes the application object. open() copies
 * the database, writes the window settings, runs PlannerStart and waits for a frame.
 * contextObject() and navigate() work on what open() left in m_start and m_window, so they come
 * after it.
 */
#include "bench/common/BenchWindow.h"

#include "bench/common/ChangeOnScreen.h"

#include "app/GraphicsWarmUp.h"
#include "app/PlannerStart.h"
#include "app/RunTimeSettings.h"
#include "app/SystemServices.h"
#include "data/Database.h"
#include "resources/Resources.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QQmlContext>
#include <QQuickWindow>
#include <QRect>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

void complain(const QString &message)
{
    QTextStream(stderr) << message << '\n';
}

} // namespace

BenchWindow::BenchWindow(int &argc, char **argv)
    : m_profile(std::make_unique<QTemporaryDir>())
{
    const QString home = m_profile->path();
    const QString cacheFolder = qEnvironmentVariable("TANDRY_BENCH_CACHE");
    // These must be set before QApplication exists: Qt and the libraries under it read them as
    // they start up.
    qputenv("HOME", home.toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home + "/config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home + "/data").toLocal8Bit());
    qputenv("XDG_CACHE_HOME",
            (cacheFolder.isEmpty() ? home + "/cache" : cacheFolder).toLocal8Bit());
    const QString runtime = home + "/runtime";
    QDir().mkpath(runtime);
    // A runtime folder is expected to exist and to be open to its owner alone.
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    RunTimeSettings::apply();
    tandryInitResources();
    m_application = std::make_unique<QApplication>(argc, argv);
    SystemServices::setIdentity(m_application.get());
}

// Members go in reverse order of declaration: the planner's start first, then the warm-up and the
// application, and the profile folder last.
BenchWindow::~BenchWindow() = default;

bool BenchWindow::open(const QString &database, int settleMs, int width, int height)
{
    const QString copy = Database::defaultFilePath();
    QDir().mkpath(QFileInfo(copy).absolutePath());
    // QFile::copy() does not overwrite, so a second open() fails here while the first copy exists.
    if (!QFile::copy(database, copy)) {
        complain(QStringLiteral("cannot copy the database %1").arg(database));
        return false;
    }
    // A normal window of the given size, as the window service restores it.
    QSettings settings(QStringLiteral("TandryPlanner"), QStringLiteral("TandryPlanner"));
    settings.setValue(QStringLiteral("window/state"), QStringLiteral("normal"));
    settings.setValue(QStringLiteral("window/normalGeometry"), QRect(0, 0, width, height));
    settings.sync();

    m_graphicsWarmUp = std::make_unique<GraphicsWarmUp>();
    m_start = std::make_unique<PlannerStart>(m_application.get(), m_graphicsWarmUp.get());
    SystemServices::Outside outside;
    outside.schedules = false;
    if (!m_start->run(nullptr, outside))
        return false;
    m_window = m_start->window();
    if (!m_window) {
        complain(QStringLiteral("the main window was not made"));
        return false;
    }
    if (m_window->size() != QSize(width, height))
        m_window->resize(width, height);
    if (!ChangeOnScreen::waitForFrame(m_window, 60000)) {
        complain(QStringLiteral("the window showed no frame"));
        return false;
    }
    ChangeOnScreen::runFor(settleMs);
    return true;
}

// Null before open() has made m_start, and for a name that holds no QObject.
QObject *BenchWindow::contextObject(const char *name) const
{
    return m_start ? m_start->engine()
                         .rootContext()
                         ->contextProperty(QString::fromLatin1(name))
                         .value<QObject *>()
                   : nullptr;
}

void BenchWindow::navigate(int page) const
{
    // A QML function's untyped parameter is a QVariant to the meta-object system; passing a plain
    // int would not match its signature.
    QMetaObject::invokeMethod(m_window, "navigate", Q_ARG(QVariant, page));
}

// What a user waits for on the calendar page, in the real main window over a planner grown to
// a given size: the page's first visit (Ctrl+2), a month switch in the month view and the frame
// intervals while the week view scrolls. One process measures one of them, so a first visit is
// a real first; run.sh repeats the runs, alternates builds and prints the table.
//
// Usage: bench_calendar_frames seed <database> <events>
//        bench_calendar_frames <first-visit|month|week> <database> [repetitions]
//        bench_calendar_frames week-floor <database> [repetitions]   (the database is not read)
// The window runs on the platform and renderer of the environment (QT_QPA_PLATFORM,
// QT_QUICK_BACKEND). Prints "name value" lines: wall times in ms from the change to the frame
// that shows it, and the GUI thread's CPU time over the same span ("work").
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPropertyAnimation>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <ctime>
#include <functional>

#include "app/ContextPublisher.h"
#include "app/SystemServices.h"
#include "bench/common/PlannerSeed.h"
#include "data/Database.h"
#include "models/EventViewModel.h"
#include "resources/Resources.h"

namespace {

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

double percentile(QList<double> values, double fraction)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto at = static_cast<qsizetype>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    return values.at(std::clamp<qsizetype>(at, 0, values.size() - 1));
}

void print(const char *name, double value)
{
    QTextStream(stdout) << name << ' ' << QString::number(value, 'f', 2) << '\n';
}

void printSpread(const QString &name, const QList<double> &values)
{
    QTextStream out(stdout);
    out << name << "-median " << QString::number(percentile(values, 0.5), 'f', 2) << '\n';
    out << name << "-p90 " << QString::number(percentile(values, 0.9), 'f', 2) << '\n';
}

// Frame swaps of the window, stamped where they happen (the render thread, where there is one).
class FrameClock
{
public:
    explicit FrameClock(QQuickWindow *window)
        : m_window(window)
    {
        m_clock.start();
        QObject::connect(
            window, &QQuickWindow::frameSwapped, window,
            [this] {
                m_lastSwapNs.store(m_clock.nsecsElapsed());
                m_swaps.fetch_add(1);
            },
            Qt::DirectConnection);
    }

    qint64 nowNs() const { return m_clock.nsecsElapsed(); }
    int swaps() const { return m_swaps.load(); }
    qint64 lastSwapNs() const { return m_lastSwapNs.load(); }

    // Runs the event loop, idle between events, until a frame after `swapsBefore` is on screen.
    bool waitForSwapAfter(int swapsBefore, int timeoutMs = 5000) const
    {
        QEventLoop loop;
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        const auto connection = QObject::connect(m_window, &QQuickWindow::frameSwapped, &loop,
                                                 &QEventLoop::quit, Qt::QueuedConnection);
        if (m_swaps.load() <= swapsBefore)
            loop.exec();
        QObject::disconnect(connection);
        return m_swaps.load() > swapsBefore;
    }

    // Lets animations, deferred calls and timers of the last change run out, then draws.
    void settle(int ms) const
    {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
        const int before = m_swaps.load();
        m_window->update();
        waitForSwapAfter(before);
    }

    struct Timing
    {
        double wallMs;
        double workMs;       // the GUI thread's CPU time to the frame
        double changeWorkMs; // of it, the change itself: model calls and bindings
    };

    // From the change to the swap of the frame that shows it.
    Timing measure(const std::function<void()> &change) const
    {
        const int before = m_swaps.load();
        const qint64 start = nowNs();
        const double cpu = threadCpuMs();
        change();
        const double changeWork = threadCpuMs() - cpu;
        m_window->update();
        waitForSwapAfter(before);
        return {(m_lastSwapNs.load() - start) / 1e6, threadCpuMs() - cpu, changeWork};
    }

private:
    QQuickWindow *m_window;
    QElapsedTimer m_clock;
    std::atomic<qint64> m_lastSwapNs{0};
    std::atomic<int> m_swaps{0};
};

QObject *contextObject(QQmlApplicationEngine &engine, const char *name)
{
    return engine.rootContext()->contextProperty(QString::fromLatin1(name)).value<QObject *>();
}

void navigate(QQuickWindow *window, int page)
{
    QMetaObject::invokeMethod(window, "navigate", Q_ARG(QVariant, page));
}

void measureFirstVisit(QQuickWindow *window, const FrameClock &frames, int)
{
    const FrameClock::Timing first = frames.measure([window] { navigate(window, 1); });
    print("first-visit", first.wallMs);
    print("first-visit-work", first.workMs);
    print("first-visit-build-work", first.changeWorkMs);
}

void measureMonthSwitch(QQuickWindow *window, QObject *calendar, const FrameClock &frames,
                        int repetitions)
{
    navigate(window, 1);
    calendar->setProperty("viewMode", 0);
    frames.settle(1500);
    QList<double> wall;
    QList<double> work;
    QList<double> changeWork;
    for (int i = 0; i < repetitions; ++i) {
        // Six months on, six back: every step lands on a month not shown just before.
        const int delta = (i / 6) % 2 == 0 ? 1 : -1;
        const FrameClock::Timing step = frames.measure([calendar, delta] {
            QMetaObject::invokeMethod(calendar, "navigateMonth", Q_ARG(int, delta));
        });
        wall.append(step.wallMs);
        work.append(step.workMs);
        changeWork.append(step.changeWorkMs);
        frames.settle(250);
    }
    printSpread(QStringLiteral("month-switch"), wall);
    printSpread(QStringLiteral("month-switch-work"), work);
    printSpread(QStringLiteral("month-switch-change-work"), changeWork);
}

// A steady scroll through the grid and back, driven by the window's own animation clock as a
// flick's momentum is; prints the intervals between the frames swapped meanwhile.
void scrollAndPrint(QQuickItem *grid, const FrameClock &frames, int repetitions,
                    const QString &name)
{
    const double bottom =
        std::max(0.0, grid->property("contentHeight").toDouble() - grid->height());
    QPropertyAnimation scroll(grid, "contentY");
    scroll.setDuration(2500);
    scroll.setKeyValueAt(0, 0.0);
    scroll.setKeyValueAt(0.5, bottom);
    scroll.setKeyValueAt(1, 0.0);
    scroll.setLoopCount(std::max(1, repetitions / 10));
    QList<double> intervals;
    qint64 lastSwap = -1;
    int seen = frames.swaps();
    scroll.start();
    while (scroll.state() == QAbstractAnimation::Running) {
        frames.waitForSwapAfter(seen, 1000);
        if (frames.swaps() == seen)
            continue;
        seen = frames.swaps();
        const qint64 swap = frames.lastSwapNs();
        if (lastSwap >= 0)
            intervals.append((swap - lastSwap) / 1e6);
        lastSwap = swap;
    }
    printSpread(name + QStringLiteral("-interval"), intervals);
    print(qPrintable(name + QStringLiteral("-frames")), static_cast<double>(intervals.size()));
}

void measureWeekScroll(QQuickWindow *window, QObject *calendar, const FrameClock &frames,
                       int repetitions)
{
    navigate(window, 1);
    calendar->setProperty("viewMode", 1);
    frames.settle(1500);
    auto *grid = window->findChild<QQuickItem *>(QStringLiteral("weekGrid"));
    if (!grid) {
        QTextStream(stderr) << "no week grid\n";
        return;
    }
    scrollAndPrint(grid, frames, repetitions, QStringLiteral("week-scroll"));
}

// The floor of a scroll's frame intervals: a window of the same size scrolling a plain grid of
// the week's height. The render loop paces frames to the display's rate (60 Hz under Xvfb), so
// even a window that draws almost nothing shows intervals spread around 16.7 ms.
int measureScrollFloor(int repetitions)
{
    QQmlApplicationEngine engine;
    engine.loadData(R"(
import QtQuick
Window {
    width: 1400
    height: 900
    visible: true
    color: "#F6EDF1"
    Flickable {
        objectName: "weekGrid"
        anchors.fill: parent
        anchors.margins: 120
        contentHeight: 24 * 60
        Rectangle {
            width: parent.width
            height: 24 * 60
            color: "#C8FFFFFF"
        }
    }
})");
    auto *window = engine.rootObjects().isEmpty()
                       ? nullptr
                       : qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    auto *grid = window ? window->findChild<QQuickItem *>(QStringLiteral("weekGrid")) : nullptr;
    if (!grid)
        return 1;
    FrameClock frames(window);
    frames.waitForSwapAfter(0);
    frames.settle(1500);
    scrollAndPrint(grid, frames, repetitions, QStringLiteral("week-floor"));
    return 0;
}

int seed(int argc, char *argv[], const QString &file, int events)
{
    QCoreApplication app(argc, argv);
    QFile::remove(file);
    if (!Database::instance().initialize(file))
        return 1;
    BenchSeed::seedGrown(Database::instance().connection(), events, QDate::currentDate());
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 3 || (argc < 4 && QByteArray(argv[1]) == "seed")) {
        QTextStream(stderr) << "usage: " << argv[0] << " seed <database> <events>\n       "
                            << argv[0] << " <first-visit|month|week> <database> [repetitions]\n";
        return 2;
    }
    const QByteArray what = argv[1];
    const QString source = QString::fromLocal8Bit(argv[2]);

    // A private profile, so settings and files of a real planner are never touched.
    QTemporaryDir profile;
    qputenv("HOME", profile.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (profile.path() + "/config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", (profile.path() + "/data").toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (profile.path() + "/cache").toLocal8Bit());
    // The planner's own run-time settings (see its program entry).
    qputenv("QSG_ATLAS_WIDTH", "512");
    qputenv("QSG_ATLAS_HEIGHT", "512");
    qputenv("QSG_NO_DEPTH_BUFFER", "1");
    // As the program entry does: interpreted unless the environment says otherwise.
    if (qEnvironmentVariableIsEmpty("QV4_FORCE_INTERPRETER"))
        qputenv("QV4_FORCE_INTERPRETER", "1");
    tandryInitResources();
    if (what == "seed")
        return seed(argc, argv, source, QByteArray(argv[3]).toInt());
    QApplication app(argc, argv);
    SystemServices::setIdentity(&app);

    const int repetitions = argc > 3 ? std::max(1, QByteArray(argv[3]).toInt()) : 24;
    if (what == "week-floor")
        return measureScrollFloor(repetitions);
    const QString copy = profile.filePath(QStringLiteral("tandry_planner.db"));
    if (!QFile::copy(source, copy) || !Database::instance().initialize(copy))
        return 1;
    SystemServices::registerFonts();
    QQuickStyle::setStyle(QStringLiteral("Basic"));

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    ContextPublisher publisher(engine.rootContext());
    SystemServices::publishServices(engine, publisher, &app);
    publisher.publish(QStringLiteral("startHidden"), QVariant(false));
    QMetaObject::invokeMethod(contextObject(engine, "Prefs"), "set",
                              Q_ARG(QString, QStringLiteral("welcome.seen")),
                              Q_ARG(QVariant, true));
    engine.setInitialProperties({{QStringLiteral("deferFirstPage"), true}});
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/TandryPlanner/qml/Main.qml")));
    auto *window = engine.rootObjects().isEmpty()
                       ? nullptr
                       : qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    if (!window)
        return 1;
    window->resize(1400, 900);
    window->show();
    FrameClock frames(window);
    frames.waitForSwapAfter(0);
    window->setProperty("firstFrameShown", true);
    // As the program does with its first frame: what the start left of the series is written.
    if (auto *events = qobject_cast<EventViewModel *>(contextObject(engine, "eventVM")))
        events->finishSeriesTopUp();
    // The home page is built and its widgets have settled.
    frames.settle(2500);

    QObject *calendar = contextObject(engine, "calendarVM");
    if (what == "first-visit")
        measureFirstVisit(window, frames, repetitions);
    else if (what == "month")
        measureMonthSwitch(window, calendar, frames, repetitions);
    else if (what == "week")
        measureWeekScroll(window, calendar, frames, repetitions);
    else
        return 2;
    return 0;
}

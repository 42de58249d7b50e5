// What a user waits for on the calendar page, in the real main window over a planner grown to
// a given size: the page's first visit (Ctrl+2), a month switch in the month view and the frame
// intervals while the week view scrolls. One process measures one of them, so a first visit is
// a real first; run.sh repeats the runs, alternates builds and prints the table.
//
// Usage: bench_calendar_frames seed <database> <events>
//        bench_calendar_frames <first-visit|first-visit-floor> <database> [watch ms]
//        bench_calendar_frames <month|week> <database> [repetitions]
//        bench_calendar_frames week-floor <database> [repetitions]
// The floors read no database.
// The window runs on the platform and renderer of the environment (QT_QPA_PLATFORM,
// QT_QUICK_BACKEND) and keeps its caches in TANDRY_BENCH_CACHE when that is set. Prints "name
// value" lines: the first visit's times in ms from Ctrl+2 to the page complete on screen (read
// back from the screen, see ChangeOnScreen) and the window thread's CPU time meanwhile; the
// month switch's and the scroll's from the change to the frame that shows it. With
// TANDRY_BENCH_STEPPED set, the scroll moves in fixed steps (see scrollInSteps).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPropertyAnimation>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <ctime>
#include <functional>

#include "bench/common/BenchWindow.h"
#include "bench/common/PageVisit.h"
#include "bench/common/PlannerSeed.h"
#include "bench/common/Smoke.h"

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

void navigate(QQuickWindow *window, int page)
{
    QMetaObject::invokeMethod(window, "navigate", Q_ARG(QVariant, page));
}

// One switch by `months`, from the call to the frame that shows it; kept out of line so that
// the instructions of the switches alone can be counted
// (valgrind --tool=callgrind --toggle-collect='*switchMonthTimed*').
Q_NEVER_INLINE FrameClock::Timing switchMonthTimed(QObject *calendar, const FrameClock &frames,
                                                   int months)
{
    return frames.measure([calendar, months] {
        QMetaObject::invokeMethod(calendar, "navigateMonth", Q_ARG(int, months));
    });
}

// A month switch to a month this window has not shown before, so no kept cells or reads of an
// earlier visit serve it. The seeded planner spans a year either side of today, so a run makes
// at most 22 timed switches, every one into a month with its events.
void measureMonthSwitch(QQuickWindow *window, QObject *calendar, const FrameClock &frames,
                        int repetitions)
{
    constexpr int kSeededMonthsEachSide = 11;
    navigate(window, 1);
    calendar->setProperty("viewMode", 0);
    frames.settle(1500);
    // A month back at each step from this month, then, past an untimed switch to the month
    // after this one, a month on at each.
    const int back = std::min(kSeededMonthsEachSide, (repetitions + 1) / 2);
    const int on = std::min(kSeededMonthsEachSide, repetitions - back);
    QList<double> wall;
    QList<double> work;
    QList<double> changeWork;
    for (int i = 0; i < back + on; ++i) {
        if (i == back) {
            switchMonthTimed(calendar, frames, back + 1);
            frames.settle(250);
        }
        const FrameClock::Timing step = switchMonthTimed(calendar, frames, i < back ? -1 : 1);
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

// The same scroll in fixed steps, a frame at each, so that every run draws the same frames:
// for counting instructions per frame (valgrind --tool=callgrind with QSG_RENDER_LOOP=basic
// and LP_NUM_THREADS=0, so that the rasteriser runs on the counted thread, and
// --toggle-collect='*scrollInSteps*'); it prints the number of frames.
Q_NEVER_INLINE void scrollInSteps(QQuickItem *grid, const FrameClock &frames, int steps,
                                  const QString &name)
{
    const double bottom =
        std::max(0.0, grid->property("contentHeight").toDouble() - grid->height());
    int drawn = 0;
    for (int i = 0; i < steps; ++i) {
        const int before = frames.swaps();
        grid->setProperty("contentY", bottom * i / std::max(1, steps - 1));
        grid->window()->update();
        drawn += frames.waitForSwapAfter(before) ? 1 : 0;
    }
    print(qPrintable(name + QStringLiteral("-stepped-frames")), drawn);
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
    if (qEnvironmentVariableIsSet("TANDRY_BENCH_STEPPED"))
        scrollInSteps(grid, frames, repetitions, QStringLiteral("week-scroll"));
    else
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
    if (qEnvironmentVariableIsSet("TANDRY_BENCH_STEPPED"))
        scrollInSteps(grid, frames, repetitions, QStringLiteral("week-floor"));
    else
        scrollAndPrint(grid, frames, repetitions, QStringLiteral("week-floor"));
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 3 || (argc < 4 && QByteArray(argv[1]) == "seed")) {
        QTextStream(stderr) << "usage: " << argv[0] << " seed <database> <events>\n       "
                            << argv[0]
                            << " <first-visit|first-visit-floor> <database> [watch ms]\n       "
                            << argv[0] << " <month|week> <database> [repetitions]\n";
        return 2;
    }
    const QByteArray what = argv[1];
    const QString source = QString::fromLocal8Bit(argv[2]);
    if (what == "seed")
        return BenchSeed::writeGrownPlanner(argc, argv, source, QByteArray(argv[3]).toInt());

    BenchWindow bench(argc, argv);
    const int count = argc > 3 ? std::max(1, QByteArray(argv[3]).toInt()) : 0;
    const int repetitions = count > 0 ? count : BenchSmoke::pick(24, 2);
    const int watchMs = count > 0 ? count : PageVisit::watchMs();
    if (what == "week-floor")
        return measureScrollFloor(repetitions);
    // Ctrl+2 from the home page, to the calendar page complete on screen; the floor's page is
    // built ahead, so its visit is the fade and its frames alone.
    if (what == "first-visit-floor")
        return PageVisit::inFloor(1, QStringLiteral("first-visit-floor"), watchMs);
    // The home page is built and its widgets have settled.
    if (!bench.open(source, PageVisit::settleMs()))
        return 1;
    QQuickWindow *window = bench.window();
    if (what == "first-visit") {
        return PageVisit::inPlanner(bench, QStringLiteral("first-visit"), watchMs,
                                    [window] { navigate(window, 1); });
    }
    FrameClock frames(window);
    QObject *calendar = bench.contextObject("calendarVM");
    if (what == "month")
        measureMonthSwitch(window, calendar, frames, repetitions);
    else if (what == "week")
        measureWeekScroll(window, calendar, frames, repetitions);
    else
        return 2;
    return 0;
}

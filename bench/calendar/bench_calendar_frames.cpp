// What a user waits for on the calendar page, in the real main window over a planner grown to
// a given size: the page's first visit (Ctrl+2), a month switch in the month view and the frame
// intervals while the week view scrolls. One process measures one of them, so a first visit is
// a real first; run.sh repeats the runs, alternates builds and prints the table.
//
// Usage: bench_calendar_frames seed <database> <events>
//        bench_calendar_frames <first-visit|first-visit-floor> <database> [watch ms]
//        bench_calendar_frames <first-visit-entrance|first-visit-entrance-floor> <database>
//        bench_calendar_frames <month|week> <database> [repetitions]
//        bench_calendar_frames month-outside <database> <switches>
//        bench_calendar_frames week-layout <database> <layout file>
//        bench_calendar_frames week-floor <layout file> [repetitions]
// The floors read no database: the scroll's floor draws the week view's pieces that week-layout
// wrote.
// The window runs on the platform and renderer of the environment (QT_QPA_PLATFORM,
// QT_QUICK_BACKEND) and keeps its caches in TANDRY_BENCH_CACHE when that is set. Prints "name
// value" lines: the first visit's times in ms from Ctrl+2 (pressed through the X server once the
// start has settled and the pages were built ahead) to the page complete on screen (read back
// from the screen, see ChangeOnScreen) and the window thread's CPU time meanwhile; the
// month switch's to the month complete on screen, with every thread's CPU time (see
// SwitchOnScreen); the scroll's from the change to the frame that shows it. month-outside
// watches switches asked for by keys from outside (see SwitchesFromOutside). With
// TANDRY_BENCH_STEPPED set, the scroll moves in fixed steps (see scrollInSteps) and the month
// switches are made one at a time, each to its first frame (see switchMonthStep).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFont>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QPropertyAnimation>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#endif

#include <algorithm>
#include <atomic>
#include <ctime>
#include <functional>

#include "appearance/FontLibrary.h"
#include "bench/common/BenchWindow.h"
#include "bench/common/ChangeOnScreen.h"
#include "bench/common/PageVisit.h"
#include "bench/common/PlannerSeed.h"
#include "bench/common/ScreenFrames.h"
#include "bench/common/ScreenWatch.h"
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

double processCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// What a month switch costs as a user meets it, read from the screen: from the switch to the
// month complete on screen (ScreenFrames' 2%), and the process's CPU time on every thread
// meanwhile (the window's, the renderer's, the rasteriser's and the workers'), less the reading
// of the screen itself. The frame before a switch is the last one the watch before it saw (the
// screen is still between switches), so nothing is read at the switch itself.
class SwitchOnScreen
{
public:
    // Without `readScreen` only the CPU time is counted (see SwitchesFromOutside).
    explicit SwitchOnScreen(QQuickWindow *window, bool readScreen = true)
        : m_watch(window->winId(), CLOCK_PROCESS_CPUTIME_ID)
        , m_readScreen(readScreen)
    {
        if (m_readScreen)
            m_lastSeen = m_watch.now();
    }

    bool isValid() const { return m_watch.isValid(); }

    struct Figures
    {
        double completeMs = -1;  // the month complete on screen
        double workMs = -1;      // every thread's CPU time to then
        double watchWorkMs = 0;  // every thread's CPU time over the whole watch
        double watcherMs = 0;    // the screen reading's own, over the watch
        double changeWorkMs = 0; // the window thread's inside the switch call itself
        int frames = 0;
    };

    // The switch has just been asked for (the key arrived, or the call is about to be made).
    // The screen is read only from here to the end of the watch, so a probe watching the same
    // switch from outside counts this reading's CPU time only inside the watch.
    void begin()
    {
        if (m_readScreen)
            m_watch.start();
        m_startMs = ScreenFrames::nowMs();
        m_watcherStart = m_watch.ownCpuMs();
        m_cpuStart = processCpuMs() - m_watcherStart;
    }

    // Called at the end of the watch: the screen has settled by then.
    Figures end()
    {
        Figures figures;
        std::vector<ScreenFrames::Frame> frames = m_watch.stop();
        const double watcherEnd = m_watch.ownCpuMs();
        figures.watcherMs = watcherEnd - m_watcherStart;
        figures.watchWorkMs = processCpuMs() - watcherEnd - m_cpuStart;
        if (!m_readScreen)
            return figures;
        const auto firstAfter =
            std::find_if(frames.begin(), frames.end(), [this](const ScreenFrames::Frame &frame) {
                return frame.atMs >= m_startMs;
            });
        // The watch keeps a frame only when the screen changed: with none kept before the
        // switch, the screen still showed the last one the watch before it kept.
        const ScreenFrames::Frame before =
            firstAfter == frames.begin() ? m_lastSeen : *(firstAfter - 1);
        if (!frames.empty())
            m_lastSeen = frames.back();
        const std::vector<ScreenFrames::Frame> after(std::make_move_iterator(firstAfter),
                                                     std::make_move_iterator(frames.end()));
        figures.frames = int(after.size());
        const double first = ScreenFrames::firstChange(after, before, ScreenFrames::kChangedShare);
        if (first < 0)
            return figures;
        const double complete =
            std::max(first, ScreenFrames::settledFrom(after, ScreenFrames::kContentShare));
        const auto shown = std::find_if(after.begin(), after.end(), [complete](const auto &frame) {
            return frame.atMs == complete;
        });
        // From the end of the frame's reading, as the screen probe takes it (its CPU time is
        // read then too): the frame is on screen by then.
        figures.completeMs =
            (shown != after.end() && shown->readMs > 0 ? shown->readMs : complete) - m_startMs;
        if (shown != after.end() && shown->threadCpuMs >= 0)
            figures.workMs = shown->threadCpuMs - m_cpuStart;
        return figures;
    }

private:
    ScreenWatch m_watch;
    bool m_readScreen;
    ScreenFrames::Frame m_lastSeen;
    double m_startMs = 0;
    double m_cpuStart = 0;
    double m_watcherStart = 0;
};

// How long each switch is watched: past the read of the next month ahead, which the switch
// starts 100 ms after it, so every switch's work is counted whole.
constexpr int kSwitchWatchMs = 300;

// One switch by `months`, from the call to the month complete on screen, watched for
// kSwitchWatchMs; kept out of line so that the instructions of the switches alone can be
// counted (valgrind --tool=callgrind --toggle-collect='*switchMonthTimed*').
Q_NEVER_INLINE SwitchOnScreen::Figures switchMonthTimed(QObject *calendar, SwitchOnScreen &screen,
                                                        int months)
{
    screen.begin();
    const double cpu = threadCpuMs();
    QMetaObject::invokeMethod(calendar, "navigateMonth", Q_ARG(int, months));
    const double changeWork = threadCpuMs() - cpu;
    ChangeOnScreen::runFor(kSwitchWatchMs);
    SwitchOnScreen::Figures figures = screen.end();
    figures.changeWorkMs = changeWork;
    return figures;
}

// The month view of the calendar page, settled, with the backdrop's drifting stickers off (the
// Style page's setting), so that what is counted is the switch's own work: the drift draws
// frames for ten seconds after every input, switch or not.
void showMonthView(QQuickWindow *window, QObject *calendar, QObject *theme,
                   const FrameClock &frames)
{
    if (theme)
        QMetaObject::invokeMethod(theme, "setOverride", Q_ARG(QString, QStringLiteral("particles")),
                                  Q_ARG(QVariant, false));
    navigate(window, 1);
    calendar->setProperty("viewMode", 0);
    frames.settle(1500);
}

void printFigures(const QList<SwitchOnScreen::Figures> &steps)
{
    const auto spread = [&steps](const QString &name, double SwitchOnScreen::Figures::*field) {
        QList<double> values;
        for (const auto &step : steps)
            values.append(step.*field);
        printSpread(name, values);
    };
    spread(QStringLiteral("month-switch"), &SwitchOnScreen::Figures::completeMs);
    spread(QStringLiteral("month-switch-work"), &SwitchOnScreen::Figures::workMs);
    spread(QStringLiteral("month-switch-watch-work"), &SwitchOnScreen::Figures::watchWorkMs);
    spread(QStringLiteral("month-switch-change-work"), &SwitchOnScreen::Figures::changeWorkMs);
}

// Under callgrind, a call with true writes what every thread did since the last call to a file
// ("between month switches") and one with false what they did since, one file per switch
// ("month switch"); elsewhere does nothing. (Toggling the collection, by a request or by
// --toggle-collect on this function, left it on in the waits between switches, and zeroing
// the counts zeroes the calling thread's alone.)
void countInstructions(bool on)
{
#if __has_include(<valgrind/callgrind.h>)
    if (on)
        CALLGRIND_DUMP_STATS_AT("between month switches");
    else
        CALLGRIND_DUMP_STATS_AT("month switch");
#else
    Q_UNUSED(on);
#endif
}

// The same switch, from the call to the frame that shows it (a switch is complete on its first
// frame), for counting its instructions alone (valgrind --tool=callgrind, the software
// renderer; see countInstructions): what is read and laid out
// ahead after a switch is left to finish before the next, however slowly the counted run goes.
Q_NEVER_INLINE bool switchMonthStep(QObject *calendar, const FrameClock &frames, int months)
{
    const int before = frames.swaps();
    countInstructions(true);
    QMetaObject::invokeMethod(calendar, "navigateMonth", Q_ARG(int, months));
    const bool shown = frames.waitForSwapAfter(before, 60000);
    countInstructions(false);
    return shown;
}

constexpr int kSeededMonthsEachSide = 11;

// The switches of measureMonthSwitch, each in steps (see switchMonthStep); prints how many
// showed on a frame.
void switchMonthsInSteps(QObject *calendar, const FrameClock &frames, int repetitions)
{
    const int back = std::min(kSeededMonthsEachSide, (repetitions + 1) / 2);
    const int on = std::min(kSeededMonthsEachSide, repetitions - back);
    // The reads ahead run 100-240 ms after a switch, on the clock: a counted run is many times
    // slower than that.
    const auto letReadsAheadEnd = [&frames] { frames.settle(4000); };
    int shown = 0;
    for (int i = 0; i < back + on; ++i) {
        if (i == back) {
            QMetaObject::invokeMethod(calendar, "navigateMonth", Q_ARG(int, back + 1));
            letReadsAheadEnd();
        }
        letReadsAheadEnd();
        shown += switchMonthStep(calendar, frames, i < back ? -1 : 1) ? 1 : 0;
    }
    print("month-switch-stepped-frames", shown);
}

// A month switch to a month this window has not shown before, so no kept cells or reads of an
// earlier visit serve it. The seeded planner spans a year either side of today, so a run makes
// at most 22 timed switches, every one into a month with its events.
void measureMonthSwitch(QQuickWindow *window, QObject *calendar, QObject *theme,
                        const FrameClock &frames, int repetitions)
{
    showMonthView(window, calendar, theme, frames);
    if (qEnvironmentVariableIsSet("TANDRY_BENCH_STEPPED")) {
        switchMonthsInSteps(calendar, frames, repetitions);
        return;
    }
    SwitchOnScreen screen(window);
    // A month back at each step from this month, then, past an untimed switch to the month
    // after this one, a month on at each.
    const int back = std::min(kSeededMonthsEachSide, (repetitions + 1) / 2);
    const int on = std::min(kSeededMonthsEachSide, repetitions - back);
    QList<SwitchOnScreen::Figures> steps;
    for (int i = 0; i < back + on; ++i) {
        if (i == back) {
            switchMonthTimed(calendar, screen, back + 1);
            frames.settle(250);
        }
        steps.append(switchMonthTimed(calendar, screen, i < back ? -1 : 1));
    }
    printFigures(steps);
}

// The same switches asked for from outside: for each Left or Right key that reaches the
// window, the process's CPU time over the same watch, printed on a line of its own as it ends
// ("switch watch_work_ms=..."), so a screen probe that sends the keys and watches meanwhile can
// be held beside it on the same switches. The screen is not read here: two readers of one X
// server wait for each other, and the probe's times then read some 20 ms later than alone.
// Prints "ready" once the view has settled; ends after `count` switches.
class SwitchesFromOutside : public QObject
{
public:
    SwitchesFromOutside(QQuickWindow *window, int count)
        : m_screen(window, false)
        , m_left(count)
    {
        // Keys that stop coming end the run rather than leave it waiting.
        m_silence.setSingleShot(true);
        m_silence.setInterval(30000);
        QObject::connect(&m_silence, &QTimer::timeout, this, [] {
            QTextStream(stderr) << "no month switch asked for in 30 s\n";
            QCoreApplication::exit(1);
        });
        m_silence.start();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A key the page takes as a shortcut comes as a shortcut override and goes no further.
        const bool key =
            event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress;
        if (key && !m_watching) {
            const int pressed = static_cast<QKeyEvent *>(event)->key();
            if (pressed == Qt::Key_Left || pressed == Qt::Key_Right) {
                m_watching = true;
                m_silence.start();
                m_screen.begin();
                QTimer::singleShot(kSwitchWatchMs, this, [this] { endOne(); });
            }
        }
        return QObject::eventFilter(watched, event);
    }

    QList<SwitchOnScreen::Figures> steps;

private:
    void endOne()
    {
        const SwitchOnScreen::Figures figures = m_screen.end();
        steps.append(figures);
        QTextStream(stdout) << "switch watch_work_ms="
                            << QString::number(figures.watchWorkMs, 'f', 2) << Qt::endl;
        m_watching = false;
        if (--m_left <= 0)
            QCoreApplication::quit();
    }

    SwitchOnScreen m_screen;
    QTimer m_silence;
    int m_left;
    bool m_watching = false;
};

int measureSwitchesFromOutside(QQuickWindow *window, QObject *calendar, QObject *theme,
                               const FrameClock &frames, int count)
{
    showMonthView(window, calendar, theme, frames);
    SwitchesFromOutside switches(window, count);
    qApp->installEventFilter(&switches);
    QTextStream(stdout) << "ready" << Qt::endl;
    const int status = QCoreApplication::exec();
    qApp->removeEventFilter(&switches);
    return status;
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

// The week view as plain pieces, to draw it again without the planner: every rectangle and text
// it shows, in the order they are painted, each with its place in the window or, inside the
// scrolled grid, in the grid's content. Colours are made opaque over the floor's ground, as a
// window of plain items has them.
class WeekPieces
{
public:
    static constexpr QRgb kGround = 0xFFF6EDF1;

    WeekPieces(QQuickItem *view, QQuickItem *grid)
        : m_window(view->window()->contentItem())
        , m_content(grid->property("contentItem").value<QQuickItem *>())
    {
        const QRectF area =
            grid->mapRectToItem(m_window, QRectF(0, 0, grid->width(), grid->height()));
        m_layout[QStringLiteral("grid")] = QJsonObject{
            {QStringLiteral("x"), area.x()},
            {QStringLiteral("y"), area.y()},
            {QStringLiteral("width"), area.width()},
            {QStringLiteral("height"), area.height()},
            {QStringLiteral("contentWidth"), grid->property("contentWidth").toDouble()},
            {QStringLiteral("contentHeight"), grid->property("contentHeight").toDouble()}};
        collect(view, false);
        for (auto it = m_lists.cbegin(); it != m_lists.cend(); ++it)
            m_layout[it.key()] = it.value();
    }

    int count() const { return m_pieces; }
    QByteArray json() const { return QJsonDocument(m_layout).toJson(QJsonDocument::Compact); }

private:
    static QString opaque(const QColor &c)
    {
        const QColor g = QColor::fromRgba(kGround);
        const double a = c.alphaF();
        return QColor::fromRgbF(static_cast<float>(c.redF() * a + g.redF() * (1 - a)),
                                static_cast<float>(c.greenF() * a + g.greenF() * (1 - a)),
                                static_cast<float>(c.blueF() * a + g.blueF() * (1 - a)))
            .name();
    }

    // Children in paint order: by z, then in the order of the tree.
    static QList<QQuickItem *> paintOrder(QQuickItem *item)
    {
        QList<QQuickItem *> children = item->childItems();
        std::stable_sort(children.begin(), children.end(),
                         [](QQuickItem *a, QQuickItem *b) { return a->z() < b->z(); });
        return children;
    }

    void collect(QQuickItem *item, bool inGrid)
    {
        if (!item->isVisible() || item->opacity() <= 0)
            return;
        inGrid = inGrid || item == m_content;
        QQuickItem *frame = inGrid ? m_content : m_window;
        const QPointF at = item->mapToItem(frame, QPointF(0, 0));
        const QString list = QString::fromLatin1(inGrid ? "grid" : "fixed");
        QJsonObject piece{{QStringLiteral("x"), at.x()},
                          {QStringLiteral("y"), at.y()},
                          {QStringLiteral("width"), item->width()},
                          {QStringLiteral("height"), item->height()}};
        if (item->inherits("QQuickRectangle")) {
            const auto color = item->property("color").value<QColor>();
            if (color.alpha() > 0) {
                piece[QStringLiteral("color")] = opaque(color);
                piece[QStringLiteral("radius")] = item->property("radius").toDouble();
                piece[QStringLiteral("antialiasing")] = item->antialiasing();
                add(list + QStringLiteral("Rects"), piece);
            }
        } else if (item->inherits("QQuickText")) {
            const auto font = item->property("font").value<QFont>();
            piece[QStringLiteral("text")] = item->property("text").toString();
            piece[QStringLiteral("color")] = opaque(item->property("color").value<QColor>());
            piece[QStringLiteral("family")] = font.family();
            piece[QStringLiteral("pixelSize")] = font.pixelSize();
            piece[QStringLiteral("weight")] = font.weight();
            for (const char *name : {"wrapMode", "elide", "maximumLineCount", "horizontalAlignment",
                                     "verticalAlignment", "textFormat"})
                piece[QString::fromLatin1(name)] = item->property(name).toInt();
            add(list + QStringLiteral("Texts"), piece);
        }
        for (QQuickItem *child : paintOrder(item))
            collect(child, inGrid);
    }

    void add(const QString &list, const QJsonObject &piece)
    {
        m_lists[list].append(piece);
        ++m_pieces;
    }

    QQuickItem *m_window;
    QQuickItem *m_content;
    QJsonObject m_layout;
    QMap<QString, QJsonArray> m_lists;
    int m_pieces = 0;
};

// Writes what the week view shows at the start of the scroll (see WeekPieces), for the floor.
int writeWeekLayout(QQuickWindow *window, QObject *calendar, const FrameClock &frames,
                    const QString &path)
{
    navigate(window, 1);
    calendar->setProperty("viewMode", 1);
    frames.settle(1500);
    auto *view = window->findChild<QQuickItem *>(QStringLiteral("weekView"));
    auto *grid = window->findChild<QQuickItem *>(QStringLiteral("weekGrid"));
    if (!view || !grid) {
        QTextStream(stderr) << "no week view\n";
        return 1;
    }
    const WeekPieces pieces(view, grid);
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(pieces.json()) < 0) {
        QTextStream(stderr) << "cannot write " << path << '\n';
        return 1;
    }
    print("week-layout-pieces", pieces.count());
    return 0;
}

// The floor of a scroll's frame intervals: a plain window of the same size showing what the week
// view shows (its header, all-day strip, hour grid, blocks with their bars and texts, read by
// writeWeekLayout) as plain opaque rectangles and texts, the grid scrolled as the view's is. So
// it draws what any week view must, and none of the planner's translucent card, backdrop or
// decoration. The render loop paces frames to the display's rate (60 Hz under Xvfb), so even a
// window that draws almost nothing shows intervals spread around 16.7 ms.
int measureScrollFloor(const QString &layoutPath, int repetitions)
{
    QFile in(layoutPath);
    if (!in.open(QIODevice::ReadOnly)) {
        QTextStream(stderr) << "no week layout in " << layoutPath << '\n';
        return 1;
    }
    const QJsonObject layout = QJsonDocument::fromJson(in.readAll()).object();
    // The planner's own faces, so the texts are shaped and drawn as the planner's are.
    FontLibrary::registerAll();
    QQmlApplicationEngine engine;
    QVariantMap pieces;
    for (const char *name : {"grid", "fixedRects", "fixedTexts", "gridRects", "gridTexts"})
        pieces[QString::fromLatin1(name)] = layout.value(QString::fromLatin1(name)).toVariant();
    engine.setInitialProperties(pieces);
    engine.loadData(QStringLiteral(R"(
import QtQuick
Window {
    id: floor
    required property var grid
    required property var fixedRects
    required property var fixedTexts
    required property var gridRects
    required property var gridTexts
    width: 1400
    height: 900
    visible: true
    color: "%1"

    component Box: Rectangle {
        required property var modelData
        x: modelData.x
        y: modelData.y
        width: modelData.width
        height: modelData.height
        color: modelData.color
        radius: modelData.radius
        antialiasing: modelData.antialiasing
    }
    component Label: Text {
        required property var modelData
        x: modelData.x
        y: modelData.y
        width: modelData.width
        height: modelData.height
        text: modelData.text
        color: modelData.color
        font.family: modelData.family
        font.pixelSize: modelData.pixelSize
        font.weight: modelData.weight
        wrapMode: modelData.wrapMode
        elide: modelData.elide
        maximumLineCount: modelData.maximumLineCount
        horizontalAlignment: modelData.horizontalAlignment
        verticalAlignment: modelData.verticalAlignment
        textFormat: modelData.textFormat
    }

    Repeater { model: floor.fixedRects; delegate: Box {} }
    Repeater { model: floor.fixedTexts; delegate: Label {} }
    Flickable {
        objectName: "weekGrid"
        x: floor.grid.x
        y: floor.grid.y
        width: floor.grid.width
        height: floor.grid.height
        clip: true
        contentWidth: floor.grid.contentWidth
        contentHeight: floor.grid.contentHeight
        Repeater { model: floor.gridRects; delegate: Box {} }
        Repeater { model: floor.gridTexts; delegate: Label {} }
    }
})")
                        .arg(QColor::fromRgba(WeekPieces::kGround).name())
                        .toUtf8());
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
        QTextStream(stderr)
            << "usage: " << argv[0] << " seed <database> <events>\n       " << argv[0]
            << " <first-visit|first-visit-floor> <database> [watch ms]\n       " << argv[0]
            << " <first-visit-entrance|first-visit-entrance-floor> <database>\n       " << argv[0]
            << " <month|week> <database> [repetitions]\n       " << argv[0]
            << " week-layout <database> <layout file>\n       " << argv[0]
            << " week-floor <layout file> [repetitions]\n";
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
        return measureScrollFloor(source, repetitions);
    // Ctrl+2 from the home page, to the calendar page complete on screen; the floor's page is
    // built ahead, so its visit is the fade and its frames alone.
    if (what == "first-visit-floor")
        return PageVisit::inFloor(1, QStringLiteral("first-visit-floor"), watchMs);
    // The page entrance alone, as if drawing cost nothing: the earliest the visit can be
    // complete under it.
    if (what == "first-visit-entrance-floor")
        return PageVisit::entranceInFloor(1, QStringLiteral("first-visit-entrance-floor"));
    if (what == "first-visit-entrance") {
        if (!PageVisit::openSettled(bench, source))
            return 1;
        return PageVisit::entranceInPlanner(bench, QStringLiteral("first-visit-entrance"), 1);
    }
    if (what == "first-visit") {
        // The window as a user finds it a few seconds after the start, its pages built ahead.
        if (!PageVisit::openSettled(bench, source))
            return 1;
        return PageVisit::inPlanner(bench, QStringLiteral("first-visit"), watchMs, 1);
    }
    // The home page is built and its widgets have settled; for the month switches, as a user
    // meets them a while after the start, the other pages are built ahead too.
    const bool switches = what == "month" || what == "month-outside";
    if (switches && qEnvironmentVariableIsSet("TANDRY_BENCH_STEPPED")) {
        // A counted run builds its pages many times slower.
        if (!bench.open(source, PageVisit::settleMs()))
            return 1;
        while (!bench.window()->property("pagesBuilt").toBool())
            ChangeOnScreen::runFor(500);
    } else if (!(switches ? PageVisit::openSettled(bench, source)
                          : bench.open(source, PageVisit::settleMs()))) {
        return 1;
    }
    QQuickWindow *window = bench.window();
    FrameClock frames(window);
    QObject *calendar = bench.contextObject("calendarVM");
    QObject *theme = bench.contextObject("Theme");
    if (what == "month")
        measureMonthSwitch(window, calendar, theme, frames, repetitions);
    else if (what == "month-outside")
        return measureSwitchesFromOutside(window, calendar, theme, frames, repetitions);
    else if (what == "week")
        measureWeekScroll(window, calendar, frames, repetitions);
    else if (what == "week-layout" && argc > 3)
        return writeWeekLayout(window, calendar, frames, QString::fromLocal8Bit(argv[3]));
    else
        return 2;
    return 0;
}

// Times the calendar page from a change to the next rendered frame (offscreen unless the
// environment names a platform) on the large data set, in the planner's window started as the
// program starts it, each step beside the time of the same model calls alone.
// Run: bench_calendar_page [repetitions]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QQuickWindow>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <functional>

#include "bench/common/BenchWindow.h"
#include "bench/common/PlannerSeed.h"
#include "bench/common/Smoke.h"
#include "data/Database.h"
#include "data/KeyValueStore.h"
#include "models/CalendarViewModel.h"
#include "models/Clock.h"
#include "models/EventViewModel.h"
#include "models/TaskViewModel.h"
#include "resources/Resources.h"

namespace {

// Runs behind each reported figure. main replaces it with the first argument when one is given,
// and it must stay at least 1 because median reads an element from the list of times.
int g_repetitions = BenchSmoke::pick(9, 1);
// The planner's "now" for the data set and the steps.
const QDateTime kNow(QDate(2025, 6, 2), QTime(12, 0));

// Takes the list by value, so sorting leaves the caller's copy alone. With an even count it
// returns the upper of the two middle values: four times give index 2, the third smallest. The
// list must not be empty.
double median(QList<double> times)
{
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

// The model-side counterpart of FrameTimer::measure: it times work alone, with no event processing
// or frame in between. A null prepare is skipped.
double medianMs(const std::function<void()> &prepare, const std::function<void()> &work)
{
    QList<double> times;
    for (int i = 0; i < g_repetitions; ++i) {
        if (prepare)
            prepare();
        QElapsedTimer timer;
        timer.start();
        work();
        // Nanoseconds to milliseconds, so 1,500,000 ns is stored as 1.5.
        times.append(timer.nsecsElapsed() / 1e6);
    }
    return median(times);
}

// From the change to the end of the next frame the window draws.
class FrameTimer
{
public:
    // Keeps a plain pointer and does not own the window, which must outlive the timer.
    explicit FrameTimer(QQuickWindow *window)
        : m_window(window)
    {}

    void settle()
    {
        // Several frames are drawn so that work left over from an earlier change is spent here
        // instead of in the next measurement.
        for (int i = 0; i < 3; ++i)
            nextFrame();
    }

    // Settling comes after prepare and before the clock starts, so the redraw caused by prepare is
    // not charged to change. The timed span is change plus the wait for one frame.
    double measure(const std::function<void()> &prepare, const std::function<void()> &change)
    {
        QList<double> times;
        for (int i = 0; i < g_repetitions; ++i) {
            if (prepare)
                prepare();
            settle();
            QElapsedTimer timer;
            timer.start();
            change();
            nextFrame();
            times.append(timer.nsecsElapsed() / 1e6);
        }
        return median(times);
    }

private:
    void nextFrame()
    {
        bool drawn = false;
        // Connected before the update is requested, so the swap that answers the request cannot be
        // missed.
        const auto connection =
            QObject::connect(m_window, &QQuickWindow::frameSwapped, [&drawn] { drawn = true; });
        m_window->requestUpdate();
        QElapsedTimer guard;
        guard.start();
        // Events have to be processed here for the window to draw. After two seconds without a
        // frame the wait gives up, so a stalled window yields a time near 2000 ms instead of a
        // hang.
        while (!drawn && guard.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // The lambda refers to the local flag, so the connection must end before this function
        // returns.
        QObject::disconnect(connection);
    }

    QQuickWindow *m_window;
};

void report(const char *what, double frameMs, double modelMs)
{
    QTextStream(stdout) << QStringLiteral("%1 %2 ms to the frame   model calls %3 ms\n")
                               .arg(QLatin1String(what), -28)
                               .arg(frameMs, 8, 'f', 2)
                               .arg(modelMs, 7, 'f', 2);
}

// About 50 events on three days of June 2025, beside the spread of the large set.
void addBusyDays()
{
    QSqlQuery insert(Database::instance().connection());
    insert.prepare(QStringLiteral("INSERT INTO events (title, location, start_time, end_time, "
                                  "all_day, priority) VALUES (?, ?, ?, ?, 0, 2)"));
    for (int day = 10; day <= 12; ++day) {
        for (int i = 0; i < 48; ++i) {
            // Hours run from 6 to 21 and minutes are 0, 15 or 30; i = 20 gives 10:15. Each start
            // hour gets three events of 45 minutes, which overlap, and the last one ends at 22:15,
            // so none crosses midnight.
            const QDateTime start(QDate(2025, 6, day), QTime(6 + (i % 16), (i / 16) * 15));
            insert.addBindValue(QStringLiteral("Busy %1").arg(i));
            // Every third event has a location; the others bind a null string.
            insert.addBindValue(i % 3 == 0 ? QStringLiteral("Hall %1").arg(i) : QString());
            insert.addBindValue(BenchSeed::stamp(start));
            insert.addBindValue(BenchSeed::stamp(start.addSecs(45 * 60)));
            insert.exec();
        }
    }
}

// The data set, written by a process of its own before the window's start opens it.
int seed(int argc, char *argv[], const QString &file)
{
    QTemporaryDir profile;
    BenchSeed::usePrivateProfile(profile.path());
    tandryInitResources();
    QCoreApplication app(argc, argv);
    if (!Database::instance().initialize(file))
        return 1;
    Clock::setNow(kNow);
    {
        // The block destroys the view model before the direct inserts below begin.
        EventViewModel seeder;
        BenchSeed::seed(seeder);
    }
    addBusyDays();
    KeyValueStore::setValue(QStringLiteral("pref.welcome.seen"), QVariant(true));
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    // Checked before any window is built, so the child process only writes the data. An ordinary
    // run passes at most one argument and does not enter this branch.
    if (argc > 2 && QByteArray(argv[1]) == "seed")
        return seed(argc, argv, QString::fromLocal8Bit(argv[2]));
    // Qt reads this variable when the GUI application is created, so it has to be set first. A
    // platform already named in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    BenchWindow bench(argc, argv);
    // Text that is not a number converts to 0 and becomes one repetition.
    if (argc > 1)
        g_repetitions = std::max(1, QByteArray(argv[1]).toInt());
    QTemporaryDir work;
    const QString database = work.filePath(QStringLiteral("bench.db"));
    // Starts this same program again and blocks until it ends, so the database is complete before
    // it is opened. A child that crashes or cannot start also gives a nonzero result.
    if (QProcess::execute(QCoreApplication::applicationFilePath(),
                          {QStringLiteral("seed"), database}) != 0)
        return 1;
    // The child fixed the clock only in its own process, so it is set again here, before the
    // window opens.
    Clock::setNow(kNow);
    if (!bench.open(database, 0))
        return 1;
    QQuickWindow *window = bench.window();
    auto *events = qobject_cast<EventViewModel *>(bench.contextObject("eventVM"));
    auto *calendar = qobject_cast<CalendarViewModel *>(bench.contextObject("calendarVM"));
    auto *tasks = qobject_cast<TaskViewModel *>(bench.contextObject("taskVM"));
    if (!events || !calendar || !tasks)
        return 1;
    // A function declared in QML is called by name and takes its arguments as QVariant.
    QMetaObject::invokeMethod(window, "navigate", Q_ARG(QVariant, 1));
    calendar->selectDate(2025, 6, 2);
    calendar->setViewMode(0);
    FrameTimer frames(window);
    frames.settle();

    QSqlQuery count(Database::instance().connection());
    count.exec(QStringLiteral("SELECT COUNT(*) FROM events"));
    QTextStream(stdout) << "events: " << (count.next() ? count.value(0).toInt() : 0)
                        << ", busy days June 10-12: " << calendar->eventsForDate(2025, 6, 11).size()
                        << " events each\n";

    // A day selection in the month view: the panel's day, tasks and note.
    int day = 0;
    // Cycles through 10, 11 and 12. The counter is shared by the frame and model runs, so each
    // selection differs from the one before and is a real change.
    const auto nextDay = [&] { return 10 + (day++ % 3); };
    report("select a day (month view)",
           frames.measure(nullptr, [&] { calendar->selectDate(2025, 6, nextDay()); }),
           medianMs(nullptr, [&] {
               calendar->selectDate(2025, 6, nextDay());
               calendar->eventsForSelectedDate();
               tasks->tasksDueOn(2025, 6, calendar->currentDay());
           }));

    // Walks the month grid and asks for events only on cells whose count is above zero, then adds
    // the due counts and the selected day's events.
    const auto monthCalls = [&] {
        const QVariantList grid = calendar->daysInMonthGrid();
        for (const QVariant &cell : grid) {
            const QVariantMap map = cell.toMap();
            if (map.value(QStringLiteral("eventCount")).toInt() > 0)
                calendar->eventsForDate(map.value(QStringLiteral("year")).toInt(),
                                        map.value(QStringLiteral("month")).toInt(),
                                        map.value(QStringLiteral("day")).toInt());
        }
        tasks->dueCountsForMonth(calendar->currentYear(), calendar->currentMonth());
        calendar->eventsForSelectedDate();
    };
    // Alternates May 1 and June 1, continuing across both measurements so that the month changes
    // on each call.
    int month = 0;
    report("next month (month view)",
           frames.measure(nullptr, [&] { calendar->selectDate(2025, 5 + (month++ % 2), 1); }),
           medianMs(nullptr, [&] {
               calendar->selectDate(2025, 5 + (month++ % 2), 1);
               monthCalls();
           }));

    // Untimed preparation for the view switches: each repetition starts from the month view on
    // June 11, otherwise the second one would switch to a view already shown.
    const auto backToMonth = [&] {
        calendar->setViewMode(0);
        calendar->selectDate(2025, 6, 11);
    };
    // Monday June 9 to Sunday June 15, the week that holds the three busy days.
    const auto weekCalls = [&] {
        for (int d = 9; d <= 15; ++d)
            calendar->eventsForDate(2025, 6, d);
    };
    report("switch to the week view",
           frames.measure(backToMonth, [&] { calendar->setViewMode(1); }),
           medianMs(nullptr, weekCalls));
    report("switch to the day view", frames.measure(backToMonth, [&] { calendar->setViewMode(2); }),
           medianMs(nullptr, [&] { calendar->eventsForDate(2025, 6, 11); }));
    report("switch to the year view",
           frames.measure(backToMonth, [&] { calendar->setViewMode(3); }), medianMs(nullptr, [&] {
               for (int m = 1; m <= 12; ++m)
                   calendar->eventCountsForMonth(2025, m);
           }));
    report("switch to the agenda", frames.measure(backToMonth, [&] { calendar->setViewMode(4); }),
           medianMs(nullptr, [&] {
               // Thirty days counted from today; from June 2 the last one is July 1.
               const QDate today = Clock::today();
               for (int d = 0; d < 30; ++d) {
                   const QDate date = today.addDays(d);
                   calendar->eventsForDate(date.year(), date.month(), date.day());
                   tasks->tasksDueOn(date.year(), date.month(), date.day());
               }
           }));

    // Dropping a dragged event in the week view: the stored move, the refresh and the redraw.
    QSqlQuery pick(Database::instance().connection());
    // Each busy day has an event with this title, so ordering by id makes the choice repeatable.
    pick.exec(QStringLiteral("SELECT id FROM events WHERE title = 'Busy 0' ORDER BY id LIMIT 1"));
    const int busyId = pick.next() ? pick.value(0).toInt() : -1;
    int direction = 1;
    calendar->setViewMode(1);
    calendar->selectDate(2025, 6, 11);
    report("drop a dragged event (week)",
           frames.measure(nullptr,
                          [&] {
                              QMetaObject::invokeMethod(window, "moveEventBy",
                                                        Q_ARG(QVariant, busyId), Q_ARG(QVariant, 0),
                                                        Q_ARG(QVariant, 15 * direction));
                              // Moves by +15 and -15 in turn, so repeated drops do not carry the
                              // event ever further from its start.
                              direction = -direction;
                          }),
           medianMs(nullptr, [&] {
               // Writes the event back with its own start and end, so the model run performs the
               // move call without shifting the event.
               const QVariantMap ev = events->getEvent(busyId);
               events->moveEvent(busyId, ev.value(QStringLiteral("startTime")).toString(),
                                 ev.value(QStringLiteral("endTime")).toString());
               calendar->refreshEvents();
               weekCalls();
           }));
    return 0;
}

// Times the calendar page from a change to the next rendered frame (offscreen) on the large
// data set, each step beside the time of the same model calls alone.
// Run: bench_calendar_page [repetitions]
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <functional>

#include "appearance/HolidayProvider.h"
#include "appearance/ImageProviders.h"
#include "appearance/Prefs.h"
#include "appearance/SettingsManager.h"
#include "appearance/StickerCatalog.h"
#include "appearance/ThemeProvider.h"
#include "bench/common/PlannerSeed.h"
#include "data/Database.h"
#include "models/CalendarViewModel.h"
#include "models/CategoryViewModel.h"
#include "models/Clock.h"
#include "models/EventViewModel.h"
#include "models/PlannerViewModel.h"
#include "models/TaskViewModel.h"
#include "resources/Resources.h"

namespace {

int g_repetitions = 9;

double median(QList<double> times)
{
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

double medianMs(const std::function<void()> &prepare, const std::function<void()> &work)
{
    QList<double> times;
    for (int i = 0; i < g_repetitions; ++i) {
        if (prepare)
            prepare();
        QElapsedTimer timer;
        timer.start();
        work();
        times.append(timer.nsecsElapsed() / 1e6);
    }
    return median(times);
}

// From the change to the end of the next frame the window draws.
class FrameTimer
{
public:
    explicit FrameTimer(QQuickWindow *window)
        : m_window(window)
    {}

    void settle()
    {
        for (int i = 0; i < 3; ++i)
            nextFrame();
    }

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
        const auto connection =
            QObject::connect(m_window, &QQuickWindow::frameSwapped, [&drawn] { drawn = true; });
        m_window->requestUpdate();
        QElapsedTimer guard;
        guard.start();
        while (!drawn && guard.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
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
            const QDateTime start(QDate(2025, 6, day), QTime(6 + (i % 16), (i / 16) * 15));
            insert.addBindValue(QStringLiteral("Busy %1").arg(i));
            insert.addBindValue(i % 3 == 0 ? QStringLiteral("Hall %1").arg(i) : QString());
            insert.addBindValue(BenchSeed::stamp(start));
            insert.addBindValue(BenchSeed::stamp(start.addSecs(45 * 60)));
            insert.exec();
        }
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir profile;
    qputenv("HOME", profile.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (profile.path() + "/config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", (profile.path() + "/data").toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", profile.path().toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    tandryInitResources();
    QGuiApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("TandryPlanner"));
    QCoreApplication::setApplicationName(QStringLiteral("Tandry Planner"));
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    if (argc > 1)
        g_repetitions = std::max(1, QByteArray(argv[1]).toInt());
    if (!Database::instance().initialize(profile.filePath(QStringLiteral("bench.db"))))
        return 1;
    Clock::setNow(QDateTime(QDate(2025, 6, 2), QTime(12, 0)));

    auto *events = new EventViewModel(&app);
    BenchSeed::seed(*events);
    addBusyDays();
    events->refresh();

    auto *calendar = new CalendarViewModel(&app);
    auto *tasks = new TaskViewModel(&app);
    auto *theme = new ThemeProvider(&app);
    theme->setSeasonalEnabled(false);
    auto *prefs = new Prefs(&app);
    prefs->set(QStringLiteral("welcome.seen"), true);

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    installImageProviders(engine);
    QQmlContext *context = engine.rootContext();
    context->setContextProperty(QStringLiteral("Theme"), theme);
    context->setContextProperty(QStringLiteral("Stickers"), new StickerCatalog(&app));
    context->setContextProperty(QStringLiteral("Holidays"), new HolidayProvider(&app));
    context->setContextProperty(QStringLiteral("planner"), new PlannerViewModel(&app));
    context->setContextProperty(QStringLiteral("Prefs"), prefs);
    context->setContextProperty(QStringLiteral("SettingsManager"), SettingsManager::instance());
    SettingsManager::shareWithScripts(engine);
    context->setContextProperty(QStringLiteral("categoryVM"), new CategoryViewModel(&app));
    context->setContextProperty(QStringLiteral("eventVM"), events);
    context->setContextProperty(QStringLiteral("calendarVM"), calendar);
    context->setContextProperty(QStringLiteral("taskVM"), tasks);
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/TandryPlanner/qml/Main.qml")));
    auto *window = engine.rootObjects().isEmpty()
                       ? nullptr
                       : qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    if (!window)
        return 1;
    window->resize(1400, 900);
    window->show();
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
    const auto nextDay = [&] { return 10 + (day++ % 3); };
    report("select a day (month view)",
           frames.measure(nullptr, [&] { calendar->selectDate(2025, 6, nextDay()); }),
           medianMs(nullptr, [&] {
               calendar->selectDate(2025, 6, nextDay());
               calendar->eventsForSelectedDate();
               tasks->tasksDueOn(2025, 6, calendar->currentDay());
           }));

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
    int month = 0;
    report("next month (month view)",
           frames.measure(nullptr, [&] { calendar->selectDate(2025, 5 + (month++ % 2), 1); }),
           medianMs(nullptr, [&] {
               calendar->selectDate(2025, 5 + (month++ % 2), 1);
               monthCalls();
           }));

    const auto backToMonth = [&] {
        calendar->setViewMode(0);
        calendar->selectDate(2025, 6, 11);
    };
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
               const QDate today = Clock::today();
               for (int d = 0; d < 30; ++d) {
                   const QDate date = today.addDays(d);
                   calendar->eventsForDate(date.year(), date.month(), date.day());
                   tasks->tasksDueOn(date.year(), date.month(), date.day());
               }
           }));

    // Dropping a dragged event in the week view: the stored move, the refresh and the redraw.
    QSqlQuery pick(Database::instance().connection());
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
                              direction = -direction;
                          }),
           medianMs(nullptr, [&] {
               const QVariantMap ev = events->getEvent(busyId);
               events->moveEvent(busyId, ev.value(QStringLiteral("startTime")).toString(),
                                 ev.value(QStringLiteral("endTime")).toString());
               calendar->refreshEvents();
               weekCalls();
           }));
    return 0;
}

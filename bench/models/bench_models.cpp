// Times the planner model's hot paths on a large database, each beside the plain query of the
// same rows measured in the same run. Run: bench_models [repetitions]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <functional>

#include "bench/common/PlannerSeed.h"
#include "data/Database.h"
#include "data/SystemZone.h"
#include "models/CalendarViewModel.h"
#include "models/Clock.h"
#include "models/EventViewModel.h"
#include "models/SearchEngine.h"
#include "models/SqlTransaction.h"
#include "models/TaskViewModel.h"
#include "resources/Resources.h"

namespace {

int g_repetitions = 7;

double medianMs(const std::function<void()> &work)
{
    QList<double> times;
    for (int i = 0; i < g_repetitions; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.append(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

void report(const char *what, double modelMs, double floorMs)
{
    QTextStream(stdout) << QStringLiteral("%1 %2 ms   floor %3 ms   x%4\n")
                               .arg(QLatin1String(what), -34)
                               .arg(modelMs, 9, 'f', 2)
                               .arg(floorMs, 8, 'f', 2)
                               .arg(floorMs > 0 ? modelMs / floorMs : 0.0, 0, 'f', 1);
}

QSqlDatabase &db()
{
    return Database::instance().connection();
}

int drain(const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query(db());
    query.setForwardOnly(true);
    query.prepare(sql);
    for (const QVariant &value : values)
        query.addBindValue(value);
    query.exec();
    int rows = 0;
    const int columns = query.record().count();
    while (query.next()) {
        for (int column = 0; column < columns; ++column)
            query.value(column);
        ++rows;
    }
    return rows;
}

const QString kEventColumns =
    "SELECT id, title, description, location, start_time, end_time, all_day, color, "
    "category_id, priority, notes, recurrence_id, source, external_id, icon FROM events ";

// The rows the calendar reads for [from, to): those starting in it, and the longer ones that
// began earlier and still run into it, as the event repository asks for them; `select` names
// the columns ("SELECT ... FROM events ").
int drainTouching(const QDate &from, const QDate &to, const char *order,
                  const QString &select = kEventColumns)
{
    const QString start = from.toString(Qt::ISODate) + "T00:00:00";
    const QString end = to.toString(Qt::ISODate) + "T00:00:00";
    const QString lookBack = from.addDays(-1).toString(Qt::ISODate) + "T00:00:00";
    return drain(select +
                     "WHERE start_time >= ? AND start_time < ? AND (end_time > ? OR start_time "
                     ">= ?) UNION ALL " +
                     select +
                     "WHERE julianday(end_time) - julianday(start_time) > 1 AND end_time > ? AND "
                     "start_time < ? AND start_time < ? " +
                     QLatin1String(order),
                 {lookBack, end, start, start, start, lookBack, end});
}

const QString kTaskColumns =
    "SELECT id, title, description, is_completed, completed_at, due_date, due_time, priority, "
    "category_id, parent_task_id, sort_order, tags, notes, source, external_id, url, course "
    "FROM tasks ";

int drainStepCounts()
{
    return drain("SELECT parent_task_id, COUNT(*), SUM(CASE WHEN is_completed = 0 THEN 0 ELSE 1 "
                 "END) FROM tasks WHERE parent_task_id IS NOT NULL GROUP BY parent_task_id");
}

} // namespace

int main(int argc, char *argv[])
{
    SystemZone zone; // local times are read as the planner reads them
    QTemporaryDir profile;
    BenchSeed::usePrivateProfile(profile.path());
    tandryInitResources();
    QCoreApplication app(argc, argv);
    if (argc > 1)
        g_repetitions = std::max(1, QByteArray(argv[1]).toInt());
    if (!Database::instance().initialize(profile.filePath("bench.db")))
        return 1;
    Clock::setNow(QDateTime(QDate(2025, 6, 2), QTime(12, 0)));

    QElapsedTimer seeding;
    seeding.start();
    {
        EventViewModel seeder;
        BenchSeed::seed(seeder);
    }
    QTextStream(stdout) << "events: " << drain("SELECT id FROM events")
                        << ", reminders: " << drain("SELECT id FROM reminders")
                        << ", tasks: " << drain("SELECT id FROM tasks") << " (seeded in "
                        << seeding.elapsed() << " ms)\n";

    EventViewModel events;
    CalendarViewModel calendar;
    TaskViewModel tasks;
    SearchEngine search;

    report("event refresh", medianMs([&] { events.refresh(); }),
           medianMs([&] { drain(kEventColumns + "ORDER BY start_time"); }));
    report("event refresh + reading allEvents", medianMs([&] {
               events.refresh();
               events.allEvents();
           }),
           medianMs([&] { drain(kEventColumns + "ORDER BY start_time"); }));

    const int oneOff = [] {
        QSqlQuery query(db());
        query.exec("SELECT id FROM events WHERE recurrence_id IS NULL AND start_time > "
                   "'2025-06-03' ORDER BY start_time LIMIT 1");
        return query.next() ? query.value(0).toInt() : -1;
    }();
    QVariantMap edit = events.getEvent(oneOff);
    int minute = 0;
    report("event edit incl. reload", medianMs([&] {
               edit["title"] = QStringLiteral("Edited %1").arg(++minute);
               events.updateEvent(oneOff, edit);
           }),
           medianMs([&] {
               QSqlQuery query(db());
               query.prepare("UPDATE events SET title = ? WHERE id = ?");
               query.addBindValue(QStringLiteral("Plain %1").arg(++minute));
               query.addBindValue(oneOff);
               query.exec();
           }));
    report("event edit + calendar refresh", medianMs([&] {
               edit["title"] = QStringLiteral("Edited %1").arg(++minute);
               events.updateEvent(oneOff, edit);
               calendar.refreshEvents();
               calendar.eventsForSelectedDate();
           }),
           medianMs([&] {
               QSqlQuery query(db());
               query.prepare("UPDATE events SET title = ? WHERE id = ?");
               query.addBindValue(QStringLiteral("Plain %1").arg(++minute));
               query.addBindValue(oneOff);
               query.exec();
               drain("SELECT start_time, end_time FROM events WHERE start_time >= ? AND "
                     "start_time < ?",
                     {"2025-06-01T00:00:00", "2025-07-01T00:00:00"});
               drainTouching(QDate(2025, 6, 2), QDate(2025, 6, 3),
                             "ORDER BY all_day DESC, start_time ASC, id ASC");
           }));

    // The grid's day counts need each touching event's two times, the long ones from before
    // the month included.
    report("month grid with counts", medianMs([&] { calendar.refreshEvents(); }), medianMs([&] {
               drainTouching(QDate(2025, 6, 1), QDate(2025, 7, 1), "",
                             "SELECT start_time, end_time FROM events ");
           }));
    // What the month view shows of each day, its count and first three rows; the floor asks
    // for each day of the month as a plain day list would, three rows at most and the count.
    report("month grid rows (3 a day)", medianMs([&] { calendar.eventRowsForMonth(2025, 6, 3); }),
           medianMs([&] {
               for (QDate day(2025, 6, 1); day.month() == 6; day = day.addDays(1)) {
                   drainTouching(day, day.addDays(1),
                                 "ORDER BY all_day DESC, start_time ASC, id ASC LIMIT 3");
                   drainTouching(day, day.addDays(1), "", "SELECT COUNT(*) FROM events ");
               }
           }));
    // Floors: the same rows and values as the calendar's queries return, without the maps.
    report("42 day lists of the month view", medianMs([&] {
               for (int day = 0; day < 42; ++day) {
                   const QDate date = QDate(2025, 5, 26).addDays(day);
                   calendar.eventsForDate(date.year(), date.month(), date.day());
               }
           }),
           medianMs([&] {
               for (int day = 0; day < 42; ++day) {
                   const QDate date = QDate(2025, 5, 26).addDays(day);
                   drainTouching(date, date.addDays(1),
                                 "ORDER BY all_day DESC, start_time ASC, id ASC");
               }
           }));
    report("agenda of 120 days", medianMs([&] { calendar.agendaItems(0, 120); }), medianMs([&] {
               drainTouching(QDate(2025, 6, 2), QDate(2025, 9, 30),
                             "ORDER BY all_day DESC, start_time ASC, id ASC");
           }));

    report("task list reload", medianMs([&] { tasks.refresh(); }), medianMs([&] {
               drain(kTaskColumns + "WHERE parent_task_id IS NULL ORDER BY is_completed, "
                                    "sort_order");
               drainStepCounts();
           }));
    const QString dueOrder = " ORDER BY due_date, COALESCE(due_time, '99:99'), sort_order";
    report("due soon (7 days)", medianMs([&] { tasks.dueSoon(7); }), medianMs([&] {
               drain(kTaskColumns +
                         "WHERE parent_task_id IS NULL AND is_completed = 0 AND "
                         "due_date >= ? AND due_date <= ?" +
                         dueOrder,
                     {"0001-01-01", "2025-06-01"});
               drain(kTaskColumns +
                         "WHERE parent_task_id IS NULL AND is_completed = 0 AND "
                         "due_date >= ? AND due_date <= ?" +
                         dueOrder,
                     {"2025-06-02", "2025-06-09"});
               drainStepCounts();
           }));

    report("search", medianMs([&] { search.search(QStringLiteral("meet")); }), medianMs([&] {
               const QString pattern = "%meet%";
               drain("SELECT id, title, description, location, start_time, end_time, color, "
                     "category_id, priority, icon FROM events WHERE title LIKE ? OR description "
                     "LIKE ? OR location LIKE ? OR notes LIKE ? ORDER BY start_time DESC LIMIT 50",
                     {pattern, pattern, pattern, pattern});
               drain("SELECT id, title FROM tasks WHERE title LIKE ? OR description LIKE ? OR "
                     "tags LIKE ? OR notes LIKE ? ORDER BY due_date DESC LIMIT 50",
                     {pattern, pattern, pattern, pattern});
           }));

    int series = 0;
    report("create a never-ending daily series", medianMs([&] {
               BenchSeed::makeSeries(
                   events, {{"frequency", "daily"}},
                   QDateTime(QDate(2025, 6, 3), QTime(6, 0)).addSecs(60 * ++series), 30, {10});
           }),
           medianMs([&] {
               SqlTransaction transaction(db());
               QSqlQuery insert(db());
               insert.prepare("INSERT INTO events (title, start_time, end_time) VALUES (?, ?, ?)");
               QSqlQuery reminder(db());
               reminder.prepare("INSERT INTO reminders (event_id, remind_at, offset_minutes, "
                                "type) VALUES (?, ?, 10, 'notification')");
               const QDateTime start(QDate(2025, 6, 3), QTime(5, 0));
               for (int day = 0; day <= 365; ++day) {
                   insert.addBindValue(QStringLiteral("Plain"));
                   insert.addBindValue(BenchSeed::stamp(start.addDays(day)));
                   insert.addBindValue(BenchSeed::stamp(start.addDays(day).addSecs(1800)));
                   insert.exec();
                   reminder.addBindValue(insert.lastInsertId());
                   reminder.addBindValue(BenchSeed::stamp(start.addDays(day).addSecs(-600)));
                   reminder.exec();
               }
               transaction.commit();
           }));
    return 0;
}

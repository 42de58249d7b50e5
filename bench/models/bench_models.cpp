// Times the planner model's hot paths on a large database, each beside its floor: the SQL a
// minimal program runs for the same result, reading the same rows and columns. The two are
// timed in alternation, round by round; the ratio is the median of the rounds' ratios.
// Run: bench_models [rounds] [part of a row's name: only those rows]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <functional>

#include "bench/common/Alternate.h"
#include "bench/common/PlannerSeed.h"
#include "bench/common/Smoke.h"
#include "data/Database.h"
#include "data/SystemZone.h"
#include "integrations/IntegrationStore.h"
#include "models/CalendarViewModel.h"
#include "models/Clock.h"
#include "models/EventViewModel.h"
#include "models/SearchEngine.h"
#include "models/SqlTransaction.h"
#include "models/TaskViewModel.h"
#include "resources/Resources.h"

namespace {

int g_rounds = BenchSmoke::pick(7, 1);
QString g_only;

void report(const char *what, const std::function<void()> &ours, const std::function<void()> &floor)
{
    if (!QLatin1String(what).contains(g_only))
        return;
    const BenchAlternate::Result result = BenchAlternate::compare(g_rounds, ours, floor);
    QTextStream(stdout) << QStringLiteral("%1 %2 ms   floor %3 ms   x%4\n")
                               .arg(QLatin1String(what), -36)
                               .arg(result.ours, 9, 'f', 2)
                               .arg(result.floor, 8, 'f', 2)
                               .arg(result.ratio, 0, 'f', 2);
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
// began earlier and still run into it, as the event repository asks for them.
int drainTouching(const QString &columns, const QDate &from, const QDate &to, const char *order)
{
    const QString start = from.toString(Qt::ISODate) + "T00:00:00";
    const QString end = to.toString(Qt::ISODate) + "T00:00:00";
    const QString lookBack = from.addDays(-1).toString(Qt::ISODate) + "T00:00:00";
    return drain(columns +
                     "WHERE start_time >= ? AND start_time < ? AND (end_time > ? OR start_time "
                     ">= ?) UNION ALL " +
                     columns +
                     "WHERE julianday(end_time) - julianday(start_time) > 1 AND end_time > ? AND "
                     "start_time < ? AND start_time < ? " +
                     QLatin1String(order),
                 {lookBack, end, start, start, start, lookBack, end});
}

int drainTouching(const QDate &from, const QDate &to, const char *order)
{
    return drainTouching(kEventColumns, from, to, order);
}

// A month's per-day counts need only the times of the events touching the month.
int drainMonthTimes(int year, int month)
{
    const QDate first(year, month, 1);
    return drainTouching(QStringLiteral("SELECT start_time, end_time FROM events "), first,
                         first.addMonths(1), "");
}

// The time-stamp repair every event refresh runs: times written in UTC become local ones. A
// minimal program asks first whether any is left, as the planner does, since at almost every
// refresh none is.
void repairTimestamps()
{
    QSqlQuery query(db());
    query.exec("SELECT EXISTS (SELECT 1 FROM events WHERE start_time LIKE '%Z') OR EXISTS "
               "(SELECT 1 FROM events WHERE end_time LIKE '%Z') OR EXISTS (SELECT 1 FROM "
               "reminders WHERE remind_at LIKE '%Z')");
    if (!query.next() || !query.value(0).toBool())
        return;
    query.exec("UPDATE events SET start_time = strftime('%Y-%m-%dT%H:%M:%S', start_time, "
               "'localtime') WHERE start_time LIKE '%Z'");
    query.exec("UPDATE events SET end_time = strftime('%Y-%m-%dT%H:%M:%S', end_time, "
               "'localtime') WHERE end_time LIKE '%Z'");
    query.exec("UPDATE reminders SET remind_at = strftime('%Y-%m-%dT%H:%M:%S', remind_at, "
               "'localtime') WHERE remind_at LIKE '%Z'");
}

const QString kTaskColumns =
    "SELECT id, title, description, is_completed, completed_at, due_date, due_time, priority, "
    "category_id, parent_task_id, sort_order, tags, notes, source, external_id, url, course "
    "FROM tasks ";

// Each day's event count and first `rows` events of the month starting at `first`, as a
// minimal program gets them in two statements: the times of the events touching the month in
// the day lists' order, counted and cut to each day's first few as they come, then the whole
// rows of those.
int monthHeads(const QDate &first, int rows)
{
    const QDate last = first.addMonths(1).addDays(-1);
    const QString start = first.toString(Qt::ISODate) + "T00:00:00";
    const QString end = last.addDays(1).toString(Qt::ISODate) + "T00:00:00";
    const QString lookBack = first.addDays(-1).toString(Qt::ISODate) + "T00:00:00";
    const QString times = QStringLiteral("SELECT id, all_day, start_time, end_time FROM events ");
    QSqlQuery query(db());
    query.setForwardOnly(true);
    query.prepare(times +
                  "WHERE start_time >= ? AND start_time < ? AND (end_time > ? OR start_time >= "
                  "?) UNION ALL " +
                  times +
                  "WHERE julianday(end_time) - julianday(start_time) > 1 AND end_time > ? AND "
                  "start_time < ? AND start_time < ? ORDER BY all_day DESC, start_time ASC, "
                  "id ASC");
    for (const QString &value : {lookBack, end, start, start, start, lookBack, end})
        query.addBindValue(value);
    query.exec();
    std::vector<int> counts(size_t(first.daysInMonth()));
    QStringList shown;
    while (query.next()) {
        const QDate from =
            std::max(first, QDate::fromString(query.value(2).toString().left(10), Qt::ISODate));
        // An event ending at a midnight does not touch the day that midnight starts.
        const QDateTime ends = QDateTime::fromString(query.value(3).toString(), Qt::ISODate);
        const QDate to = std::min(last, ends.time() == QTime(0, 0) && ends.date() > from
                                            ? ends.date().addDays(-1)
                                            : ends.date());
        for (QDate day = from; day <= to; day = day.addDays(1)) {
            if (++counts[size_t(day.day() - 1)] <= rows)
                shown.append(query.value(0).toString());
        }
    }
    return drain(kEventColumns + "WHERE id IN (" + shown.join(',') + ")");
}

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
        g_rounds = std::max(1, QByteArray(argv[1]).toInt());
    if (argc > 2)
        g_only = QString::fromLocal8Bit(argv[2]);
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
                        << seeding.elapsed() << " ms); " << g_rounds << " rounds\n";

    EventViewModel events;
    CalendarViewModel calendar;
    TaskViewModel tasks;
    // As the tasks page lists them: every top-level task, by due date.
    tasks.setListOptions(QString(), -1, QStringLiteral("dueDate"), true);
    SearchEngine search;

    report(
        "event refresh", [&] { events.refresh(); }, repairTimestamps);
    report(
        "event refresh + reading allEvents",
        [&] {
            events.refresh();
            events.allEvents();
        },
        [&] {
            repairTimestamps();
            drain(kEventColumns + "ORDER BY start_time");
        });

    const int oneOff = [] {
        QSqlQuery query(db());
        query.exec("SELECT id FROM events WHERE recurrence_id IS NULL AND start_time > "
                   "'2025-06-03' ORDER BY start_time LIMIT 1");
        return query.next() ? query.value(0).toInt() : -1;
    }();
    QVariantMap edit = events.getEvent(oneOff);
    int minute = 0;
    const auto plainEdit = [&] {
        QSqlQuery query(db());
        query.prepare("UPDATE events SET title = ? WHERE id = ?");
        query.addBindValue(QStringLiteral("Plain %1").arg(++minute));
        query.addBindValue(oneOff);
        query.exec();
    };
    report(
        "event edit incl. reload",
        [&] {
            edit["title"] = QStringLiteral("Edited %1").arg(++minute);
            events.updateEvent(oneOff, edit);
        },
        plainEdit);
    report(
        "event edit + calendar refresh",
        [&] {
            edit["title"] = QStringLiteral("Edited %1").arg(++minute);
            events.updateEvent(oneOff, edit);
            calendar.refreshEvents();
            calendar.eventsForSelectedDate();
        },
        [&] {
            plainEdit();
            drainMonthTimes(2025, 6);
            drainTouching(QDate(2025, 6, 2), QDate(2025, 6, 3),
                          "ORDER BY all_day DESC, start_time ASC, id ASC");
        });

    report(
        "month grid with counts", [&] { calendar.refreshEvents(); },
        [&] { drainMonthTimes(2025, 6); });
    // What the month view shows of each day, its count and first three rows. The floor reads
    // the month's events once, in the day lists' order, counts them and keeps each day's first
    // three as it goes, then reads those rows whole: the same kind of work as ours, which also
    // reads the month once for the counts and the first few and then their rows.
    // The month on show is kept between reads; with another month selected, June is read each time.
    const QDate shownDate = calendar.selectedDate();
    calendar.setSelectedDate(QDate(2025, 1, 15));
    report(
        "month grid rows (3 a day)", [&] { calendar.eventRowsForMonth(2025, 6, 3); },
        [&] { monthHeads(QDate(2025, 6, 1), 3); });
    calendar.setSelectedDate(shownDate);
    // Floors: the same rows and values as the calendar's queries return, without the maps.
    report(
        "42 day lists of the month view",
        [&] {
            for (int day = 0; day < 42; ++day) {
                const QDate date = QDate(2025, 5, 26).addDays(day);
                calendar.eventsForDate(date.year(), date.month(), date.day());
            }
        },
        [&] {
            for (int day = 0; day < 42; ++day) {
                const QDate date = QDate(2025, 5, 26).addDays(day);
                drainTouching(date, date.addDays(1),
                              "ORDER BY all_day DESC, start_time ASC, id ASC");
            }
        });
    report(
        "agenda of 120 days", [&] { calendar.agendaItems(0, 120); },
        [&] {
            drainTouching(QDate(2025, 6, 2), QDate(2025, 9, 30),
                          "ORDER BY all_day DESC, start_time ASC, id ASC");
        });

    report(
        "task list reload + reading tasks",
        [&] {
            tasks.refresh();
            tasks.tasks();
        },
        [&] {
            drain(kTaskColumns + "WHERE parent_task_id IS NULL ORDER BY is_completed, "
                                 "sort_order");
            drainStepCounts();
        });
    // As after ticking or renaming a task on the page: one task changes, the list is read again.
    const int edited = [] {
        QSqlQuery query(db());
        query.exec("SELECT id FROM tasks WHERE parent_task_id IS NULL ORDER BY id LIMIT 1");
        return query.next() ? query.value(0).toInt() : -1;
    }();
    QVariantMap editedTask = tasks.getTask(edited);
    int edits = 0;
    report(
        "task edit + reload + reading tasks",
        [&] {
            editedTask["title"] = QStringLiteral("Edited %1").arg(++edits);
            tasks.updateTask(edited, editedTask);
            tasks.tasks();
        },
        [&] {
            QSqlQuery update(db());
            update.prepare("UPDATE tasks SET title = ? WHERE id = ?");
            update.addBindValue(QStringLiteral("Plain %1").arg(++edits));
            update.addBindValue(edited);
            update.exec();
            drain(kTaskColumns + "WHERE parent_task_id IS NULL ORDER BY is_completed, "
                                 "sort_order");
            drainStepCounts();
        });
    // As at start: a model that has read nothing yet, asked for Home's list and its count.
    report(
        "due soon (7 days), first read",
        [] {
            const TaskViewModel fresh;
            delete fresh.dueSoon(7);
            fresh.dueSoonCount(7);
        },
        [] {
            drain("SELECT id, sort_order, due_date, due_time, title, course, url FROM tasks "
                  "WHERE parent_task_id IS NULL AND is_completed = 0 AND due_date >= ? AND "
                  "due_date <= ?",
                  {"0001-01-01", "2025-06-09"});
        });

    report(
        "search", [&] { search.search(QStringLiteral("meet")); },
        [&] {
            const QString pattern = "%meet%";
            drain("SELECT id, title, description, location, start_time, end_time, color, "
                  "category_id, priority, icon FROM events WHERE title LIKE ? OR description "
                  "LIKE ? OR location LIKE ? OR notes LIKE ? ORDER BY start_time DESC LIMIT 50",
                  {pattern, pattern, pattern, pattern});
            drain("SELECT id, title FROM tasks WHERE title LIKE ? OR description LIKE ? OR "
                  "tags LIKE ? OR notes LIKE ? ORDER BY due_date DESC LIMIT 50",
                  {pattern, pattern, pattern, pattern});
        });

    // Filing imported rows without a category, as every start does: three look-ups of rows that
    // an import made, none of which this planner has.
    report(
        "filing imports at start", [] { IntegrationStore(db()).applyDefaultCategories(); },
        [] {
            for (const char *table : {"events", "events", "tasks"}) {
                drain(QStringLiteral("SELECT 1 FROM %1 WHERE source = ? AND category_id IS NULL "
                                     "LIMIT 1")
                          .arg(QLatin1String(table)),
                      {QStringLiteral("canvas")});
            }
        });

    int series = 0;
    report(
        "create a never-ending daily series",
        [&] {
            BenchSeed::makeSeries(events, {{"frequency", "daily"}},
                                  QDateTime(QDate(2025, 6, 3), QTime(6, 0)).addSecs(60 * ++series),
                                  30, {10});
        },
        [&] {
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
        });
    return 0;
}

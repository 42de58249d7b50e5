// Times the calendar's hot queries and reminder look-ups on a database of 50,000 events (repeating
// series, one-offs, reminders, 5,000 tasks) beside their floor: the same SQL run plainly, its
// rows read as a minimal program would, timed in alternation with the repository's call; the
// ratio is the median of the rounds' ratios.
// Usage: bench_event_queries [database file]  (default: a temporary file)

#include "bench/common/Alternate.h"
#include "bench/common/Smoke.h"
#include "data/Database.h"
#include "data/EventRepository.h"
#include "data/ReminderRepository.h"
#include "data/SystemZone.h"
#include "data/TaskRepository.h"
#include "resources/Resources.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

const QDate kFirstDay(2023, 1, 1);
const QDate kLastDay(2026, 12, 31);

void report(const char *what, int rounds, const std::function<void()> &ours,
            const std::function<void()> &floor)
{
    const BenchAlternate::Result result =
        BenchAlternate::compare(BenchSmoke::pick(rounds, 1), ours, floor);
    std::printf("%-36s %10.1f us   floor %10.1f us   x%.2f\n", what, result.ours * 1000,
                result.floor * 1000, result.ratio);
}

// Runs a statement and reads every column of every row, as a minimal program would.
int drain(QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(sql);
    for (const QVariant &value : values)
        query.addBindValue(value);
    query.exec();
    int rows = 0;
    const int columns = query.record().count();
    while (query.next()) {
        for (int c = 0; c < columns; ++c)
            query.value(c);
        ++rows;
    }
    return rows;
}

const QString kEventColumns = QStringLiteral(
    "SELECT id, title, description, location, start_time, end_time, all_day, color, "
    "category_id, priority, notes, recurrence_id, source, external_id, icon FROM events ");

// The events touching [from, to): those that start in it (looking back a day for the ones that
// run into it) and the longer ones from the small index of events over a day long.
QString touchingSql(const QString &columns, const char *order)
{
    return columns +
           QStringLiteral("WHERE start_time >= ? AND start_time < ? AND (end_time > ? OR "
                          "start_time >= ?) UNION ALL ") +
           columns +
           QStringLiteral("WHERE julianday(end_time) - julianday(start_time) > 1 AND end_time > ? "
                          "AND start_time < ? AND start_time < ? ") +
           QLatin1String(order);
}

QVariantList touchingValues(const QDateTime &from, const QDateTime &to)
{
    const QString start = EventRepository::timestamp(from);
    const QString end = EventRepository::timestamp(to);
    const QString lookBack = EventRepository::timestamp(from.addDays(-1));
    return {lookBack, end, start, start, start, lookBack, end};
}

void printPlan(QSqlDatabase &db, const QString &label, const QString &sql)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
    for (int i = 0; i < sql.count(QLatin1Char('?')); ++i)
        query.addBindValue(QStringLiteral("2025-01-01T00:00:00"));
    query.exec();
    std::printf("plan of %s:\n", qPrintable(label));
    while (query.next())
        std::printf("    %s\n", qPrintable(query.value(3).toString()));
}

int rowCount(QSqlDatabase &db, const char *table)
{
    QSqlQuery query(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table), db);
    return query.next() ? query.value(0).toInt() : 0;
}

void fill(QSqlDatabase &db)
{
    QRandomGenerator random(20240501);
    EventRepository events(db);
    ReminderRepository reminders(db);
    TaskRepository tasks(db);
    db.transaction();

    QSqlQuery rule(db);
    int created = 0;
    auto addEvent = [&](Event event, bool withReminder) {
        const int id = events.create(event);
        ++created;
        if (withReminder) {
            Reminder reminder;
            reminder.eventId = id;
            reminder.offsetMinutes = 15;
            reminder.remindAt = event.startTime.addSecs(-15 * 60);
            reminders.create(reminder);
        }
    };

    // 20 daily and 50 weekly series across four years (one of each in a smoke run).
    const int dailySeries = BenchSmoke::pick(20, 1);
    const int series = dailySeries + BenchSmoke::pick(50, 1);
    for (int s = 0; s < series; ++s) {
        const bool daily = s < dailySeries;
        rule.exec(QStringLiteral("INSERT INTO recurrence_rules (frequency) VALUES ('%1')")
                      .arg(daily ? "daily" : "weekly"));
        const int ruleId = rule.lastInsertId().toInt();
        const QTime start(6 + s % 14, (s % 4) * 15);
        for (QDate day = kFirstDay.addDays(s % 7); day <= kLastDay;
             day = day.addDays(daily ? 1 : 7)) {
            Event event(-1, QStringLiteral("Series %1").arg(s), QDateTime(day, start),
                        QDateTime(day, start).addSecs(60 * (30 + 15 * (s % 5))));
            event.recurrenceId = ruleId;
            event.categoryId = 1 + s % 5;
            addEvent(event, !daily);
        }
    }

    // One-offs up to 50,000: some cross midnight, some span days, some are all-day.
    const int days = kFirstDay.daysTo(kLastDay);
    while (created < BenchSmoke::pick(50000, 2000)) {
        const QDate day = kFirstDay.addDays(random.bounded(days));
        const int kind = random.bounded(100);
        QDateTime start(day, QTime(random.bounded(24), random.bounded(4) * 15));
        QDateTime end = start.addSecs(60 * (30 + random.bounded(150)));
        Event event(-1, QStringLiteral("One-off"), start, end);
        if (kind < 3) {
            event.allDay = true;
            event.startTime = QDateTime(day, QTime(0, 0));
            event.endTime = QDateTime(day.addDays(1), QTime(0, 0));
        } else if (kind < 5) {
            event.endTime = start.addDays(1 + random.bounded(4));
        }
        addEvent(event, kind % 2 == 0);
    }

    for (int t = 0; t < 5000; ++t) {
        Task task(-1, QStringLiteral("Task %1").arg(t));
        task.dueDate = kFirstDay.addDays(random.bounded(days));
        task.sortOrder = t;
        task.parentTaskId = t % 10 == 9 ? t : -1;
        tasks.create(task);
    }
    if (!db.commit())
        std::printf("commit failed: %s\n", qPrintable(db.lastError().text()));
    QSqlQuery(db).exec(QStringLiteral("ANALYZE"));
}

} // namespace

int main(int argc, char *argv[])
{
    SystemZone zone;
    tandryInitResources();
    QCoreApplication app(argc, argv);

    QTemporaryDir dir;
    const QString path =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : dir.filePath(QStringLiteral("bench.db"));
    Database database;
    if (!database.initialize(path))
        return 1;
    QSqlDatabase &db = database.connection();

    QElapsedTimer fillTimer;
    fillTimer.start();
    if (rowCount(db, "events") == 0)
        fill(db);
    std::printf("database ready in %lld ms: %d events, %d reminders, %d tasks\n",
                fillTimer.elapsed(), rowCount(db, "events"), rowCount(db, "reminders"),
                rowCount(db, "tasks"));

    // The planner names the system zone in TZ (see SystemZone): with TZ unset, glibc checks
    // /etc/localtime on every local-time conversion, which makes mapping rows to events several
    // times slower.
    std::printf("local times in %s\n",
                zone.zoneId().isEmpty() ? "an unknown zone" : zone.zoneId().constData());

    EventRepository events(db);
    // The shape of the repository's day and range query.
    const QString touching = QStringLiteral(
        "SELECT id FROM events WHERE start_time >= ? AND start_time < ? AND (end_time > ? OR "
        "start_time >= ?) UNION ALL SELECT id FROM events WHERE julianday(end_time) - "
        "julianday(start_time) > 1 AND end_time > ? AND start_time < ? AND start_time < ?");
    printPlan(db, QStringLiteral("the day and range query"), touching);

    const QDate day(2025, 3, 14);
    const QDateTime dayStart(day, QTime(0, 0));
    const QDateTime dayEnd = dayStart.addDays(1);
    report(
        "day (findByDate)", 200, [&] { events.findByDate(day); },
        [&] {
            drain(db, touchingSql(kEventColumns, "ORDER BY all_day DESC, start_time ASC, id ASC"),
                  touchingValues(dayStart, dayEnd));
        });
    // A count of both halves: one number, no rows.
    const QString countBoth = QStringLiteral("SELECT (") +
                              touchingSql(QStringLiteral("SELECT COUNT(*) FROM events "), "")
                                  .replace(QStringLiteral("UNION ALL "), QStringLiteral(") + (")) +
                              QStringLiteral(")");
    report(
        "day count (eventCountForDate)", 200, [&] { events.eventCountForDate(day); },
        [&] { drain(db, countBoth, touchingValues(dayStart, dayEnd)); });
    const QDateTime monthStart(QDate(2025, 3, 1), QTime(0, 0));
    report(
        "month counts (eventCountsForMonth)", 50, [&] { events.eventCountsForMonth(2025, 3); },
        [&] {
            drain(db, touchingSql(QStringLiteral("SELECT start_time, end_time FROM events "), ""),
                  touchingValues(monthStart, monthStart.addMonths(1)));
        });

    const QDateTime rangeStart(QDate(2025, 2, 1), QTime(0, 0));
    const QDateTime rangeEnd = rangeStart.addDays(120);
    report(
        "120-day range (findByDateRange)", 20,
        [&] { events.findByDateRange(rangeStart, rangeEnd); },
        [&] {
            drain(db, touchingSql(kEventColumns, "ORDER BY start_time ASC, id ASC"),
                  touchingValues(rangeStart, rangeEnd));
        });

    // An event's reminders are looked up by event id on every edit and on every delete (the
    // cascade).
    ReminderRepository reminders(db);
    QSqlQuery withReminders(db);
    withReminders.exec(QStringLiteral("SELECT event_id FROM reminders WHERE event_id IS NOT NULL "
                                      "GROUP BY event_id LIMIT 401"));
    QList<int> owners;
    while (withReminders.next())
        owners.append(withReminders.value(0).toInt());
    report(
        "event's reminders (findByEventId)", 200, [&] { reminders.findByEventId(owners.first()); },
        [&] {
            drain(db,
                  QStringLiteral("SELECT id, event_id, task_id, remind_at, offset_minutes, "
                                 "type, is_fired FROM reminders WHERE event_id = ? ORDER BY "
                                 "remind_at ASC"),
                  {owners.first()});
        });

    // Deleting an event: the row, its reminders by cascade; the floor deletes another such
    // event with the same statement. Inside a transaction that is rolled back, so the database
    // stays as it was.
    db.transaction();
    int next = 0;
    const int deletions = int(owners.size() - 1) / 2 - 1;
    report(
        "delete an event with reminders", deletions, [&] { events.remove(owners.at(next++)); },
        [&] {
            QSqlQuery remove(db);
            remove.prepare(QStringLiteral("DELETE FROM events WHERE id = ?"));
            remove.addBindValue(owners.at(next++));
            remove.exec();
        });
    db.rollback();
    return 0;
}

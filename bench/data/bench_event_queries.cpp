// Times the calendar's hot queries and reminder look-ups on a database of 50,000 events (repeating
// series, one-offs, reminders, 5,000 tasks) next to the plain indexed query a minimal program
// would run for the same answer (the same rows, or for a count only what counting needs), in the
// same run. Usage: bench_event_queries [database file]  (default: a temporary file)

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
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

const QDate kFirstDay(2023, 1, 1);
const QDate kLastDay(2026, 12, 31);

struct Timing
{
    double medianMicros = 0;
    int rows = 0;
};

Timing measure(int repeats, const std::function<int()> &run)
{
    QList<double> samples;
    int rows = 0;
    for (int i = 0; i < repeats; ++i) {
        QElapsedTimer timer;
        timer.start();
        rows = run();
        samples.append(timer.nsecsElapsed() / 1000.0);
    }
    std::sort(samples.begin(), samples.end());
    return {samples.at(samples.size() / 2), rows};
}

void report(const char *what, const Timing &query, const Timing &plain)
{
    std::printf("%-34s %9.1f us (%5d rows)   plain SELECT %9.1f us (%5d rows)   x%.1f\n", what,
                query.medianMicros, query.rows, plain.medianMicros, plain.rows,
                plain.medianMicros > 0 ? query.medianMicros / plain.medianMicros : 0.0);
}

// The baseline: the rows that start inside the range, straight off idx_events_start.
int plainSelect(QSqlDatabase &db, const QString &from, const QString &to)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral(
        "SELECT id, title, description, location, start_time, end_time, all_day, color, "
        "category_id, priority, notes, recurrence_id, source, external_id, icon FROM events "
        "WHERE start_time >= ? AND start_time < ? ORDER BY start_time ASC"));
    query.addBindValue(from);
    query.addBindValue(to);
    query.exec();
    int rows = 0;
    while (query.next()) {
        for (int c = 0; c < 15; ++c)
            query.value(c);
        ++rows;
    }
    return rows;
}

// The same rows, only their two times: what counting the days they touch needs.
int plainTimes(QSqlDatabase &db, const QString &from, const QString &to)
{
    const QString lookBack =
        QDateTime::fromString(from, Qt::ISODate).addDays(-1).toString(Qt::ISODate);
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral(
        "SELECT start_time, end_time FROM events WHERE start_time >= ? AND start_time < ? AND "
        "(end_time > ? OR start_time >= ?) UNION ALL SELECT start_time, end_time FROM events "
        "WHERE julianday(end_time) - julianday(start_time) > 1 AND end_time > ? AND "
        "start_time < ? AND start_time < ?"));
    for (const QString &value : {lookBack, to, from, from, from, lookBack, to})
        query.addBindValue(value);
    query.exec();
    int rows = 0;
    while (query.next()) {
        query.value(0);
        query.value(1);
        ++rows;
    }
    return rows;
}

// Their number, counted by SQLite off the indexes.
int plainCount(QSqlDatabase &db, const QString &from, const QString &to)
{
    const QString lookBack =
        QDateTime::fromString(from, Qt::ISODate).addDays(-1).toString(Qt::ISODate);
    QSqlQuery query(db);
    query.prepare(QStringLiteral(
        "SELECT (SELECT COUNT(*) FROM events WHERE start_time >= ? AND start_time < ? AND "
        "(end_time > ? OR start_time >= ?)) + (SELECT COUNT(*) FROM events WHERE "
        "julianday(end_time) - julianday(start_time) > 1 AND end_time > ? AND start_time < ? "
        "AND start_time < ?)"));
    for (const QString &value : {lookBack, to, from, from, from, lookBack, to})
        query.addBindValue(value);
    query.exec();
    return query.next() ? query.value(0).toInt() : 0;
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

    // 20 daily and 50 weekly series across four years.
    for (int s = 0; s < 70; ++s) {
        const bool daily = s < 20;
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
    while (created < 50000) {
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
    const Timing dayQuery = measure(200, [&] { return int(events.findByDate(day).size()); });
    const Timing dayPlain = measure(200, [&] {
        return plainSelect(db, EventRepository::dayStartTimestamp(day),
                           EventRepository::dayStartTimestamp(day.addDays(1)));
    });
    report("day (findByDate)", dayQuery, dayPlain);

    const Timing dayCount = measure(200, [&] { return events.eventCountForDate(day); });
    const Timing dayCountPlain = measure(200, [&] {
        return plainCount(db, EventRepository::dayStartTimestamp(day),
                          EventRepository::dayStartTimestamp(day.addDays(1)));
    });
    report("day count (eventCountForDate)", dayCount, dayCountPlain);

    const Timing month =
        measure(50, [&] { return int(events.eventCountsForMonth(2025, 3).size()); });
    const Timing monthPlain = measure(50, [&] {
        return plainTimes(db, QStringLiteral("2025-03-01T00:00:00"),
                          QStringLiteral("2025-04-01T00:00:00"));
    });
    report("month counts (eventCountsForMonth)", month, monthPlain);

    const QDateTime rangeStart(QDate(2025, 2, 1), QTime(0, 0));
    const QDateTime rangeEnd = rangeStart.addDays(120);
    const Timing range =
        measure(20, [&] { return int(events.findByDateRange(rangeStart, rangeEnd).size()); });
    const Timing rangePlain = measure(20, [&] {
        return plainSelect(db, EventRepository::timestamp(rangeStart),
                           EventRepository::timestamp(rangeEnd));
    });
    report("120-day range (findByDateRange)", range, rangePlain);

    // An event's reminders are looked up by event id on every edit and on every delete (the
    // cascade); the floor is a look-up of one reminder by its own id.
    ReminderRepository reminders(db);
    QSqlQuery withReminders(db);
    withReminders.exec(QStringLiteral("SELECT event_id, MIN(id) FROM reminders WHERE event_id "
                                      "IS NOT NULL GROUP BY event_id LIMIT 200"));
    QList<QPair<int, int>> owners;
    while (withReminders.next())
        owners.append({withReminders.value(0).toInt(), withReminders.value(1).toInt()});
    const Timing byEvent =
        measure(200, [&] { return int(reminders.findByEventId(owners.first().first).size()); });
    const Timing byId = measure(200, [&] {
        QSqlQuery query(db);
        query.prepare(QStringLiteral("SELECT id, event_id, task_id, remind_at, offset_minutes, "
                                     "type, is_fired FROM reminders WHERE id = ?"));
        query.addBindValue(owners.first().second);
        query.exec();
        int rows = 0;
        while (query.next())
            ++rows;
        return rows;
    });
    report("event's reminders (findByEventId)", byEvent, byId);

    // Deleting an event: the row, its reminders by cascade. Runs inside a transaction that is
    // rolled back, so the database stays as it was.
    db.transaction();
    int next = 0;
    const Timing deletion =
        measure(int(owners.size()), [&] { return events.remove(owners.at(next++).first) ? 1 : 0; });
    db.rollback();
    report("delete an event with reminders", deletion, byId);
    return 0;
}

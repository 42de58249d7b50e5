// Writes a returning user's planner database for the start-up benchmark: repeating series and
// one-off events around today (three years back, one ahead), 1 event in 3 with a reminder, one
// task for every 5 events (a fifth of them steps), some done, some due this week, and the welcome
// already seen. Usage: bench_startup_seed <database file> <number of events>
#include "bench/common/PlannerSeed.h"
#include "data/Database.h"
#include "data/KeyValueStore.h"
#include "models/EventViewModel.h"
#include "models/SqlTransaction.h"
#include "resources/Resources.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSqlQuery>

#include <cstdio>

namespace {

QSqlDatabase &db()
{
    return Database::instance().connection();
}

int eventCount()
{
    QSqlQuery count(db());
    count.exec(QStringLiteral("SELECT COUNT(*) FROM events"));
    return count.next() ? count.value(0).toInt() : 0;
}

// Open-ended weekly classes and shifts that started a year ago, half with a reminder; each start
// keeps them topped up a year ahead.
void seedSeries(EventViewModel &model, int events)
{
    const QDateTime yearAgo(QDate::currentDate().addYears(-1), QTime(0, 0));
    const int series = std::max(1, events / 2000);
    for (int i = 0; i < series; ++i) {
        BenchSeed::makeSeries(model,
                              {{QStringLiteral("frequency"), QStringLiteral("weekly")},
                               {QStringLiteral("daysOfWeek"), QStringLiteral("mon,wed,fri")}},
                              yearAgo.addDays(i % 7).addSecs(3600 * (8 + i % 10)), 60,
                              i % 2 ? QVariantList{10} : QVariantList{});
    }
}

void seedOneOffs(int events, QRandomGenerator &random)
{
    const QDateTime origin(QDate::currentDate().addYears(-3), QTime(0, 0));
    const QDateTime now = QDateTime::currentDateTime();
    QSqlQuery insert(db());
    insert.prepare(QStringLiteral("INSERT INTO events (title, description, location, start_time, "
                                  "end_time, all_day, priority) VALUES (?, ?, ?, ?, ?, 0, 2)"));
    QSqlQuery reminder(db());
    reminder.prepare(QStringLiteral("INSERT INTO reminders (event_id, remind_at, offset_minutes, "
                                    "type, is_fired) VALUES (?, ?, 15, 'notification', ?)"));
    for (int i = eventCount(); i < events; ++i) {
        const QDateTime start =
            origin.addDays(random.bounded(4 * 365)).addSecs(60 * 15 * (28 + random.bounded(56)));
        const QDateTime end = start.addSecs(60 * 15 * (1 + random.bounded(8)));
        insert.addBindValue(QStringLiteral("Appointment %1").arg(i));
        insert.addBindValue(i % 7 == 0 ? QStringLiteral("meeting notes") : QString());
        insert.addBindValue(i % 11 == 0 ? QStringLiteral("Room %1").arg(i % 50) : QString());
        insert.addBindValue(BenchSeed::stamp(start));
        insert.addBindValue(BenchSeed::stamp(end));
        insert.exec();
        if (i % 3 == 0) {
            reminder.addBindValue(insert.lastInsertId());
            reminder.addBindValue(BenchSeed::stamp(start.addSecs(-900)));
            reminder.addBindValue(start < now ? 1 : 0);
            reminder.exec();
        }
    }
}

void seedTasks(int tasks, QRandomGenerator &random)
{
    const QDate today = QDate::currentDate();
    QSqlQuery task(db());
    task.prepare(QStringLiteral("INSERT INTO tasks (title, description, due_date, priority, "
                                "parent_task_id, sort_order, is_completed) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?)"));
    const int topLevel = tasks - tasks / 5;
    for (int i = 0; i < tasks; ++i) {
        const bool step = i >= topLevel;
        const bool done = i % 6 == 0;
        task.addBindValue(QStringLiteral("Task %1").arg(i));
        task.addBindValue(i % 5 == 0 ? QStringLiteral("read chapter") : QString());
        // Most done tasks lie in the past; open ones spread from a month back to months ahead.
        const int day = done ? -random.bounded(700) : random.bounded(200) - 30;
        task.addBindValue(i % 3 == 0 ? QVariant(QMetaType::fromType<QString>())
                                     : QVariant(today.addDays(day).toString(Qt::ISODate)));
        task.addBindValue(i % 4);
        task.addBindValue(step ? QVariant(1 + random.bounded(topLevel))
                               : QVariant(QMetaType::fromType<int>()));
        task.addBindValue(i);
        task.addBindValue(done ? 1 : 0);
        task.exec();
    }
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <database file> <number of events>\n", argv[0]);
        return 2;
    }
    tandryInitResources();
    QCoreApplication app(argc, argv);
    if (!Database::instance().initialize(QString::fromLocal8Bit(argv[1])))
        return 1;
    const int events = QByteArray(argv[2]).toInt();
    QRandomGenerator random(7);
    {
        EventViewModel model;
        seedSeries(model, events);
    }
    // As after the user's last start: the series topped up to a year from today.
    EventViewModel().refresh();
    {
        SqlTransaction transaction(db());
        seedOneOffs(events, random);
        seedTasks(events / 5, random);
        if (!transaction.commit())
            return 1;
    }
    BenchSeed::markRemindersSeen(db());
    KeyValueStore::setValue(QStringLiteral("pref.welcome.seen"), QVariant(true));
    QSqlQuery(db()).exec(QStringLiteral("ANALYZE"));
    std::printf("%d events, %d tasks\n", eventCount(), events / 5);
    return 0;
}

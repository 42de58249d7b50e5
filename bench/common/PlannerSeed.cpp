#include "bench/common/PlannerSeed.h"

#include <QRandomGenerator>
#include <QSqlQuery>

#include "data/Database.h"
#include "models/Clock.h"
#include "models/EventViewModel.h"
#include "models/SqlTransaction.h"

namespace BenchSeed {

namespace {

QSqlDatabase &db()
{
    return Database::instance().connection();
}

QVariantMap eventData(const QString &title, const QDateTime &start, const QDateTime &end,
                      int ruleId)
{
    return {{QStringLiteral("title"), title},
            {QStringLiteral("startTime"), stamp(start)},
            {QStringLiteral("endTime"), stamp(end)},
            {QStringLiteral("recurrenceId"), ruleId}};
}

} // namespace

void usePrivateProfile(const QString &folder)
{
    qputenv("HOME", folder.toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (folder + "/config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", (folder + "/data").toLocal8Bit());
}

QString stamp(const QDateTime &time)
{
    return time.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
}

void makeSeries(EventViewModel &model, const QVariantMap &rule, const QDateTime &start, int minutes,
                const QVariantList &offsets)
{
    const int ruleId = model.createRecurrenceRule(rule);
    const int first = model.createEvent(eventData(QStringLiteral("Series %1").arg(ruleId), start,
                                                  start.addSecs(60 * minutes), ruleId));
    model.setRemindersForEvent(first, offsets, stamp(start));
    model.createRecurrenceInstances(first, ruleId, offsets);
}

void seed(EventViewModel &model)
{
    QRandomGenerator random(42);
    const QDateTime origin(QDate(2023, 1, 2), QTime(0, 0));
    // Daily and weekly series over years, half of them with a reminder.
    for (int i = 0; i < 6; ++i) {
        makeSeries(model, {{"frequency", "daily"}}, origin.addDays(i * 20).addSecs(3600 * (7 + i)),
                   45, i % 2 ? QVariantList{15} : QVariantList{});
    }
    for (int i = 0; i < 40; ++i) {
        makeSeries(model, {{"frequency", "weekly"}, {"daysOfWeek", "mon,wed,fri"}},
                   origin.addDays(i * 7).addSecs(3600 * (8 + i % 10)), 60,
                   i % 2 ? QVariantList{10} : QVariantList{});
    }
    SqlTransaction transaction(db());
    QSqlQuery insert(db());
    insert.prepare("INSERT INTO events (title, description, location, start_time, end_time, "
                   "all_day, priority) VALUES (?, ?, ?, ?, ?, 0, 2)");
    QSqlQuery reminder(db());
    reminder.prepare("INSERT INTO reminders (event_id, remind_at, offset_minutes, type, "
                     "is_fired) VALUES (?, ?, 15, 'notification', ?)");
    const int existing = [] {
        QSqlQuery count(db());
        count.exec("SELECT COUNT(*) FROM events");
        return count.next() ? count.value(0).toInt() : 0;
    }();
    for (int i = existing; i < 50000; ++i) {
        const QDateTime start =
            origin.addDays(random.bounded(4 * 365)).addSecs(60 * 15 * random.bounded(4 * 24));
        const QDateTime end = start.addSecs(60 * 15 * (1 + random.bounded(12)));
        insert.addBindValue(QStringLiteral("Appointment %1").arg(i));
        insert.addBindValue(i % 7 == 0 ? QStringLiteral("meeting notes") : QString());
        insert.addBindValue(i % 11 == 0 ? QStringLiteral("Room %1").arg(i % 50) : QString());
        insert.addBindValue(stamp(start));
        insert.addBindValue(stamp(end));
        insert.exec();
        if (i % 3 == 0) {
            reminder.addBindValue(insert.lastInsertId());
            reminder.addBindValue(stamp(start.addSecs(-900)));
            reminder.addBindValue(start < Clock::now() ? 1 : 0);
            reminder.exec();
        }
    }
    QSqlQuery task(db());
    task.prepare("INSERT INTO tasks (title, description, due_date, priority, parent_task_id, "
                 "sort_order, is_completed) VALUES (?, ?, ?, ?, ?, ?, ?)");
    for (int i = 0; i < 10000; ++i) {
        const bool step = i >= 8000;
        task.addBindValue(QStringLiteral("Task %1").arg(i));
        task.addBindValue(i % 5 == 0 ? QStringLiteral("read chapter") : QString());
        task.addBindValue(
            i % 3 == 0
                ? QVariant(QMetaType::fromType<QString>())
                : QVariant(origin.date().addDays(random.bounded(1200)).toString(Qt::ISODate)));
        task.addBindValue(i % 4);
        task.addBindValue(step ? QVariant(1 + random.bounded(8000))
                               : QVariant(QMetaType::fromType<int>()));
        task.addBindValue(i);
        task.addBindValue(i % 6 == 0 ? 1 : 0);
        task.exec();
    }
    transaction.commit();
}

} // namespace BenchSeed

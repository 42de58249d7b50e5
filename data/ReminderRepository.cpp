/*
 * Stores reminders and finds the ones that are due. Times are written as ISO text by timeText and
 * compared with such text in findPending, so stored and queried values need the same form. Both
 * finders go through findWhere, which adds a clause to kSelect and hands over mapRow to build each
 * Reminder. create is for a single new reminder; createAll prepares one statement for a whole list
 * and keeps each one's fired flag.
 */
#include "data/ReminderRepository.h"

#include "data/PreparedStatement.h"
#include "data/SqlValues.h"

#include <QSqlQuery>
#include <QVariant>

using namespace SqlValues;

namespace {

const QString kSelect = QStringLiteral(
    "SELECT id, event_id, task_id, remind_at, offset_minutes, type, is_fired FROM reminders ");

// Written in its own zone, not converted: callers pass local date-times, whose ISO form has no
// zone and is the stored form.
QVariant timeText(const QDateTime &dateTime)
{
    // An invalid time is stored as NULL, which mapRow turns back into an invalid QDateTime.
    if (!dateTime.isValid())
        return {};
    // The quick path writes 19 characters without a zone, such as 2030-05-01T09:30:00;
    // milliseconds are dropped.
    if (dateTime.timeSpec() == Qt::LocalTime)
        return dateTimeText(dateTime.date(), dateTime.time());
    return dateTime.toString(Qt::ISODate);
}

} // namespace

ReminderRepository::ReminderRepository(QSqlDatabase &db)
    : m_db(db)
{}

int ReminderRepository::create(const Reminder &reminder)
{
    // is_fired is left to its default: a new reminder always starts unfired.
    return insertRow(m_db,
                     QStringLiteral("INSERT INTO reminders (event_id, task_id, remind_at, "
                                    "offset_minutes, type) VALUES (?, ?, ?, ?, ?)"),
                     {idOrNull(reminder.eventId), idOrNull(reminder.taskId),
                      timeText(reminder.remindAt), reminder.offsetMinutes, reminder.type},
                     "ReminderRepository::create");
}

bool ReminderRepository::createAll(const QList<Reminder> &reminders)
{
    if (reminders.isEmpty())
        return true;
    PreparedStatement insert(m_db,
                             QStringLiteral("INSERT INTO reminders (event_id, task_id, remind_at, "
                                            "offset_minutes, type, is_fired) VALUES "
                                            "(?, ?, ?, ?, ?, ?)"),
                             "ReminderRepository::createAll");
    // Stops at the first failure; inside a transaction, rows written before it stay until the
    // caller rolls back.
    for (const Reminder &reminder : reminders) {
        if (!insert.run({idOrNull(reminder.eventId), idOrNull(reminder.taskId),
                         timeText(reminder.remindAt), reminder.offsetMinutes, reminder.type,
                         reminder.isFired ? 1 : 0}))
            return false;
    }
    return true;
}

bool ReminderRepository::removeByEventId(int eventId)
{
    // Uses execute rather than changeRows, so an event without reminders counts as success.
    return execute(m_db, QStringLiteral("DELETE FROM reminders WHERE event_id = ?"), {eventId},
                   "ReminderRepository::removeByEventId");
}

bool ReminderRepository::remove(int id)
{
    return changeRows(m_db, QStringLiteral("DELETE FROM reminders WHERE id = ?"), {id},
                      "ReminderRepository::remove");
}

bool ReminderRepository::markFired(int id)
{
    return changeRows(m_db, QStringLiteral("UPDATE reminders SET is_fired = 1 WHERE id = ?"), {id},
                      "ReminderRepository::markFired");
}

Reminder ReminderRepository::mapRow(const QSqlQuery &query)
{
    Reminder reminder;
    reminder.id = query.value(0).toInt();
    reminder.eventId = idOr(query.value(1), -1);
    reminder.taskId = idOr(query.value(2), -1);
    // Text without a zone is parsed as local time, matching how timeText wrote it.
    reminder.remindAt = query.value(3).isNull()
                            ? QDateTime()
                            : QDateTime::fromString(query.value(3).toString(), Qt::ISODate);
    reminder.offsetMinutes = idOr(query.value(4), 0);
    reminder.type = text(query.value(5));
    reminder.isFired = query.value(6).toInt() != 0;
    return reminder;
}

// The clause must hold exactly one placeholder, since one value is bound.
QList<Reminder> ReminderRepository::findWhere(const QString &clause, const QVariant &value,
                                              const char *where) const
{
    return selectRows<Reminder>(m_db, kSelect + clause, {value}, where, mapRow);
}

QList<Reminder> ReminderRepository::findPending(const QDateTime &now) const
{
    // Fixed-width local text sorts in time order, so a reminder for 09:30:00 is found at 10:00:00
    // the same day; rows with a NULL time never match.
    return findWhere(QStringLiteral("WHERE is_fired = 0 AND remind_at <= ? ORDER BY remind_at ASC"),
                     timeText(now), "ReminderRepository::findPending");
}

QList<Reminder> ReminderRepository::findByEventId(int eventId) const
{
    return findWhere(QStringLiteral("WHERE event_id = ? ORDER BY remind_at ASC"), eventId,
                     "ReminderRepository::findByEventId");
}

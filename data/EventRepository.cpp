#include "data/EventRepository.h"

#include "data/SqlValues.h"

#include <QSqlQuery>
#include <QVariant>

using namespace SqlValues;

namespace {

const QString kSelect = QStringLiteral(
    "SELECT id, title, description, location, start_time, end_time, all_day, color, category_id, "
    "priority, notes, recurrence_id, source, external_id, icon FROM events ");

// The overlap rule as SQL: bound with the range end, then the range start twice.
const QString kTouching =
    QStringLiteral("WHERE start_time < ? AND (end_time > ? OR start_time >= ?) ");

QDateTime readTime(const QVariant &value)
{
    if (value.isNull())
        return {};
    const QDateTime parsed = QDateTime::fromString(value.toString(), Qt::ISODate);
    return parsed.isValid() ? parsed.toLocalTime() : QDateTime();
}

} // namespace

EventRepository::EventRepository(QSqlDatabase &db)
    : m_db(db)
{}

QString EventRepository::timestamp(const QDateTime &dateTime)
{
    if (!dateTime.isValid())
        return {};
    return dateTime.toLocalTime().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
}

QString EventRepository::dayStartTimestamp(const QDate &date)
{
    return dateText(date) + QStringLiteral("T00:00:00");
}

int EventRepository::create(const Event &event)
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral(
        "INSERT INTO events (title, description, location, start_time, end_time, all_day, color, "
        "category_id, priority, notes, recurrence_id, source, external_id, icon) VALUES (?, ?, "
        "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    query.addBindValue(event.title);
    query.addBindValue(textOrNull(event.description));
    query.addBindValue(textOrNull(event.location));
    query.addBindValue(timestamp(event.startTime));
    query.addBindValue(timestamp(event.endTime));
    query.addBindValue(event.allDay ? 1 : 0);
    query.addBindValue(textOrNull(event.color));
    query.addBindValue(idOrNull(event.categoryId));
    query.addBindValue(event.priority);
    query.addBindValue(textOrNull(event.notes));
    query.addBindValue(idOrNull(event.recurrenceId));
    query.addBindValue(textOrNull(event.source));
    query.addBindValue(textOrNull(event.externalId));
    query.addBindValue(textOrNull(event.icon));
    if (!query.exec()) {
        logFailure("EventRepository::create", query);
        return -1;
    }
    return insertedId(query);
}

bool EventRepository::update(const Event &event)
{
    // Source and external id stay: an imported event keeps its origin through every edit.
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral(
        "UPDATE events SET title = ?, description = ?, location = ?, start_time = ?, end_time = "
        "?, all_day = ?, color = ?, category_id = ?, priority = ?, notes = ?, recurrence_id = ?, "
        "icon = ?, updated_at = datetime('now') WHERE id = ?"));
    query.addBindValue(event.title);
    query.addBindValue(textOrNull(event.description));
    query.addBindValue(textOrNull(event.location));
    query.addBindValue(timestamp(event.startTime));
    query.addBindValue(timestamp(event.endTime));
    query.addBindValue(event.allDay ? 1 : 0);
    query.addBindValue(textOrNull(event.color));
    query.addBindValue(idOrNull(event.categoryId));
    query.addBindValue(event.priority);
    query.addBindValue(textOrNull(event.notes));
    query.addBindValue(idOrNull(event.recurrenceId));
    query.addBindValue(textOrNull(event.icon));
    query.addBindValue(event.id);
    if (!query.exec()) {
        logFailure("EventRepository::update", query);
        return false;
    }
    return changedRows(query);
}

bool EventRepository::remove(int id)
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("DELETE FROM events WHERE id = ?"));
    query.addBindValue(id);
    if (!query.exec()) {
        logFailure("EventRepository::remove", query);
        return false;
    }
    return changedRows(query);
}

bool EventRepository::moveEvent(int id, const QDateTime &newStart, const QDateTime &newEnd)
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("UPDATE events SET start_time = ?, end_time = ?, updated_at = "
                                 "datetime('now') WHERE id = ?"));
    query.addBindValue(timestamp(newStart));
    query.addBindValue(timestamp(newEnd));
    query.addBindValue(id);
    if (!query.exec()) {
        logFailure("EventRepository::moveEvent", query);
        return false;
    }
    return changedRows(query);
}

bool EventRepository::deleteByRecurrenceIdFrom(int recurrenceId, const QDateTime &from)
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("DELETE FROM events WHERE recurrence_id = ? AND start_time >= ?"));
    query.addBindValue(recurrenceId);
    query.addBindValue(timestamp(from));
    if (!query.exec()) {
        logFailure("EventRepository::deleteByRecurrenceIdFrom", query);
        return false;
    }
    return changedRows(query);
}

bool EventRepository::deleteByRecurrenceIdAfter(int recurrenceId, const QDateTime &after)
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("DELETE FROM events WHERE recurrence_id = ? AND start_time > ?"));
    query.addBindValue(recurrenceId);
    query.addBindValue(timestamp(after));
    if (!query.exec()) {
        logFailure("EventRepository::deleteByRecurrenceIdAfter", query);
        return false;
    }
    return true;
}

void EventRepository::normalizeUtcTimestamps()
{
    static const char *const rewrites[] = {
        "UPDATE events SET start_time = strftime('%Y-%m-%dT%H:%M:%S', start_time, 'localtime') "
        "WHERE start_time LIKE '%Z'",
        "UPDATE events SET end_time = strftime('%Y-%m-%dT%H:%M:%S', end_time, 'localtime') "
        "WHERE end_time LIKE '%Z'",
        "UPDATE reminders SET remind_at = strftime('%Y-%m-%dT%H:%M:%S', remind_at, 'localtime') "
        "WHERE remind_at LIKE '%Z'",
    };
    QSqlQuery query(m_db);
    for (const char *rewrite : rewrites) {
        if (!query.exec(QString::fromLatin1(rewrite)))
            logFailure("EventRepository::normalizeUtcTimestamps", query);
    }
}

Event EventRepository::mapRow(const QSqlQuery &query)
{
    Event event;
    event.id = query.value(0).toInt();
    event.title = text(query.value(1));
    event.description = text(query.value(2));
    event.location = text(query.value(3));
    event.startTime = readTime(query.value(4));
    event.endTime = readTime(query.value(5));
    event.allDay = query.value(6).toInt() != 0;
    event.color = text(query.value(7));
    event.categoryId = idOr(query.value(8), -1);
    event.priority = query.value(9).toInt();
    event.notes = text(query.value(10));
    event.recurrenceId = idOr(query.value(11), -1);
    event.source = text(query.value(12));
    event.externalId = text(query.value(13));
    event.icon = text(query.value(14));
    return event;
}

QList<Event> EventRepository::findWhere(const QString &clause, const QVariantList &values,
                                        const char *where) const
{
    QList<Event> events;
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    query.prepare(kSelect + clause);
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        logFailure(where, query);
        return events;
    }
    while (query.next())
        events.append(mapRow(query));
    return events;
}

QList<Event> EventRepository::findTouching(const QString &rangeStart, const QString &rangeEnd,
                                           const char *orderBy, const char *where) const
{
    return findWhere(kTouching + QLatin1String(orderBy), {rangeEnd, rangeStart, rangeStart}, where);
}

std::optional<Event> EventRepository::findById(int id) const
{
    const QList<Event> found =
        findWhere(QStringLiteral("WHERE id = ?"), {id}, "EventRepository::findById");
    if (found.isEmpty())
        return std::nullopt;
    return found.first();
}

QList<Event> EventRepository::findAll() const
{
    return findWhere(QStringLiteral("ORDER BY start_time ASC"), {}, "EventRepository::findAll");
}

QList<Event> EventRepository::findByDate(const QDate &date) const
{
    return findTouching(dayStartTimestamp(date), dayStartTimestamp(date.addDays(1)),
                        "ORDER BY all_day DESC, start_time ASC", "EventRepository::findByDate");
}

QList<Event> EventRepository::findByDateRange(const QDateTime &rangeStart,
                                              const QDateTime &rangeEnd) const
{
    return findTouching(timestamp(rangeStart), timestamp(rangeEnd), "ORDER BY start_time ASC",
                        "EventRepository::findByDateRange");
}

QList<Event> EventRepository::findByCategory(int categoryId) const
{
    return findWhere(QStringLiteral("WHERE category_id = ? ORDER BY start_time ASC"), {categoryId},
                     "EventRepository::findByCategory");
}

QList<Event> EventRepository::findByRecurrenceId(int recurrenceId) const
{
    return findWhere(QStringLiteral("WHERE recurrence_id = ? ORDER BY start_time ASC"),
                     {recurrenceId}, "EventRepository::findByRecurrenceId");
}

int EventRepository::eventCountForDate(const QDate &date) const
{
    const QString dayStart = dayStartTimestamp(date);
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM events ") + kTouching);
    query.addBindValue(dayStartTimestamp(date.addDays(1)));
    query.addBindValue(dayStart);
    query.addBindValue(dayStart);
    if (!query.exec()) {
        logFailure("EventRepository::eventCountForDate", query);
        return 0;
    }
    return query.next() ? query.value(0).toInt() : 0;
}

QMap<QDate, int> EventRepository::eventCountsForMonth(int year, int month) const
{
    QMap<QDate, int> counts;
    const QDate first(year, month, 1);
    if (!first.isValid())
        return counts;
    const QDate last = first.addDays(first.daysInMonth() - 1);

    const QList<Event> events =
        findTouching(dayStartTimestamp(first), dayStartTimestamp(last.addDays(1)),
                     "ORDER BY start_time ASC", "EventRepository::findByDateRange");
    for (const Event &event : events) {
        QDate startDay = event.startTime.date();
        QDate endDay = event.endTime.date();
        // An event that ends at midnight does not count on the day it ends.
        if (event.endTime > event.startTime && event.endTime.time() == QTime(0, 0))
            endDay = endDay.addDays(-1);
        if (!endDay.isValid() || endDay < startDay)
            endDay = startDay;
        endDay = qMin(endDay, last);
        startDay = qMax(startDay, first);
        for (QDate day = startDay; day <= endDay; day = day.addDays(1))
            ++counts[day];
    }
    return counts;
}

bool EventRepository::hasEventsForRecurrence(int recurrenceId) const
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM events WHERE recurrence_id = ?"));
    query.addBindValue(recurrenceId);
    if (!query.exec() || !query.next())
        return false;
    return query.value(0).toInt() > 0;
}

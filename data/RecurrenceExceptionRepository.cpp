/*
 * Keeps two kinds of row in one table: removals, with is_deleted 1, and moves, with is_deleted 0
 * and replacement_event_id naming the moved event. The writes go through the local run helper,
 * while movedFrom does its own query because it needs the result row. recordMove, movedFrom and
 * forgetMove find a move by the same pair of conditions, so these must change together.
 */
#include "data/RecurrenceExceptionRepository.h"

#include "data/SqlValues.h"

#include <QSqlQuery>
#include <QVariant>

using namespace SqlValues;

namespace {

// Success means only that the statement ran, so an update or delete that matches no row still
// returns true.
bool run(QSqlDatabase &db, const QString &sql, const QVariantList &values, const char *where)
{
    QSqlQuery query(db);
    query.prepare(sql);
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (query.exec())
        return true;
    logFailure(where, query);
    return false;
}

} // namespace

RecurrenceExceptionRepository::RecurrenceExceptionRepository(QSqlDatabase &db)
    : m_db(db)
{}

bool RecurrenceExceptionRepository::addRemovedOccurrence(int carrierEventId,
                                                         const QDate &originalDate)
{
    return run(m_db,
               QStringLiteral("INSERT INTO recurrence_exceptions (event_id, original_date, "
                              "is_deleted) VALUES (?, ?, 1)"),
               {carrierEventId, dateText(originalDate)},
               "RecurrenceExceptionRepository::addRemovedOccurrence");
}

bool RecurrenceExceptionRepository::moveToEvent(int fromEventId, int toEventId)
{
    return run(m_db,
               QStringLiteral("UPDATE recurrence_exceptions SET event_id = ? WHERE event_id = ?"),
               {toEventId, fromEventId}, "RecurrenceExceptionRepository::moveToEvent");
}

// recordMove fills event_id too, so this can take a move row as well as removals.
bool RecurrenceExceptionRepository::removeByEventId(int eventId)
{
    return run(m_db, QStringLiteral("DELETE FROM recurrence_exceptions WHERE event_id = ?"),
               {eventId}, "RecurrenceExceptionRepository::removeByEventId");
}

bool RecurrenceExceptionRepository::recordMove(int eventId, const QDate &originalDate)
{
    // The insert selects its values only while the event has no move row. An event moved from the
    // 3rd to the 5th and then to the 8th keeps the 3rd: the second call adds nothing and still
    // returns true.
    return run(m_db,
               QStringLiteral("INSERT INTO recurrence_exceptions (event_id, original_date, "
                              "is_deleted, replacement_event_id) SELECT ?, ?, 0, ? WHERE NOT "
                              "EXISTS (SELECT 1 FROM recurrence_exceptions WHERE "
                              "replacement_event_id = ? AND is_deleted = 0)"),
               {eventId, dateText(originalDate), eventId, eventId},
               "RecurrenceExceptionRepository::recordMove");
}

QDate RecurrenceExceptionRepository::movedFrom(int eventId) const
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("SELECT original_date FROM recurrence_exceptions WHERE "
                                 "replacement_event_id = ? AND is_deleted = 0"));
    query.addBindValue(eventId);
    if (!query.exec()) {
        logFailure("RecurrenceExceptionRepository::movedFrom", query);
        return {};
    }
    // No move row and a failed query both give an invalid date.
    return query.next() ? date(query.value(0)) : QDate();
}

bool RecurrenceExceptionRepository::forgetMove(int eventId)
{
    return run(m_db,
               QStringLiteral("DELETE FROM recurrence_exceptions WHERE replacement_event_id = ? "
                              "AND is_deleted = 0"),
               {eventId}, "RecurrenceExceptionRepository::forgetMove");
}

#include "data/RecurrenceExceptionRepository.h"

#include "data/SqlValues.h"

#include <QSqlQuery>
#include <QVariant>

using namespace SqlValues;

namespace {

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

bool RecurrenceExceptionRepository::removeByEventId(int eventId)
{
    return run(m_db, QStringLiteral("DELETE FROM recurrence_exceptions WHERE event_id = ?"),
               {eventId}, "RecurrenceExceptionRepository::removeByEventId");
}

bool RecurrenceExceptionRepository::recordMove(int eventId, const QDate &originalDate)
{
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
    return query.next() ? date(query.value(0)) : QDate();
}

bool RecurrenceExceptionRepository::forgetMove(int eventId)
{
    return run(m_db,
               QStringLiteral("DELETE FROM recurrence_exceptions WHERE replacement_event_id = ? "
                              "AND is_deleted = 0"),
               {eventId}, "RecurrenceExceptionRepository::forgetMove");
}

QDate RecurrenceExceptionRepository::lastCoveredDate(int recurrenceId) const
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral(
        "SELECT MAX(day) FROM ("
        "SELECT * FROM (SELECT substr(start_time, 1, 10) AS day FROM events WHERE recurrence_id "
        "= ? AND id NOT IN (SELECT replacement_event_id FROM recurrence_exceptions WHERE "
        "is_deleted = 0 AND replacement_event_id IS NOT NULL) ORDER BY start_time DESC LIMIT 1) "
        "UNION ALL SELECT x.original_date FROM recurrence_exceptions x JOIN events e ON e.id = "
        "x.event_id WHERE e.recurrence_id = ?)"));
    query.addBindValue(recurrenceId);
    query.addBindValue(recurrenceId);
    if (!query.exec()) {
        logFailure("RecurrenceExceptionRepository::lastCoveredDate", query);
        return {};
    }
    return query.next() ? date(query.value(0)) : QDate();
}

bool RecurrenceExceptionRepository::seriesStopsBefore(const QString &endType,
                                                      const QDate &day) const
{
    // Each series' latest row through its index, as lastCoveredDate reads it: one statement for
    // every series instead of a few per series.
    return selectValue(m_db,
                       QStringLiteral(
                           "SELECT EXISTS (SELECT 1 FROM recurrence_rules r WHERE r.end_type = ? "
                           "AND (SELECT substr(start_time, 1, 10) FROM events WHERE recurrence_id "
                           "= r.id AND id NOT IN (SELECT replacement_event_id FROM "
                           "recurrence_exceptions WHERE is_deleted = 0 AND replacement_event_id "
                           "IS NOT NULL) ORDER BY start_time DESC LIMIT 1) < ?)"),
                       {endType, dateText(day)}, "RecurrenceExceptionRepository::seriesStopsBefore",
                       true)
        .toBool();
}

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

QDate RecurrenceExceptionRepository::latestRemovedDate(int recurrenceId) const
{
    QSqlQuery query(m_db);
    query.prepare(
        QStringLiteral("SELECT MAX(x.original_date) FROM recurrence_exceptions x JOIN events e ON "
                       "e.id = x.event_id WHERE e.recurrence_id = ? AND x.is_deleted = 1"));
    query.addBindValue(recurrenceId);
    if (!query.exec()) {
        logFailure("RecurrenceExceptionRepository::latestRemovedDate", query);
        return {};
    }
    return query.next() ? date(query.value(0)) : QDate();
}

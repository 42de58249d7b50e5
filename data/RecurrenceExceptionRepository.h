#pragma once

#include <QDate>
#include <QSqlDatabase>

// Reads and writes table recurrence_exceptions: the dates of a series whose occurrence was
// deleted or taken out of the series. Each row hangs on one event of the series (its carrier)
// and goes with it, so a row leaving a series hands its exceptions on first.
class RecurrenceExceptionRepository
{
public:
    explicit RecurrenceExceptionRepository(QSqlDatabase &db);

    bool addRemovedOccurrence(int carrierEventId, const QDate &originalDate);
    bool moveToEvent(int fromEventId, int toEventId);
    bool removeByEventId(int eventId);

    // The latest removed date of the series with this rule, or an invalid date.
    QDate latestRemovedDate(int recurrenceId) const;

private:
    QSqlDatabase &m_db;
};

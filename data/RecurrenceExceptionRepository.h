#pragma once

#include <QDate>
#include <QSqlDatabase>

// Reads and writes table recurrence_exceptions: the dates of a series whose occurrence was
// deleted or taken out of the series, and the date an occurrence the user moved to another day
// came from. A removal hangs on one event of the series (its carrier) and goes with it, so a
// row leaving a series hands its exceptions on first; a move hangs on the moved row itself.
class RecurrenceExceptionRepository
{
public:
    explicit RecurrenceExceptionRepository(QSqlDatabase &db);

    bool addRemovedOccurrence(int carrierEventId, const QDate &originalDate);
    bool moveToEvent(int fromEventId, int toEventId);
    bool removeByEventId(int eventId);

    // Records the day a row was first moved from; a later move keeps that day.
    bool recordMove(int eventId, const QDate &originalDate);
    // The day a moved row came from, or an invalid date for a row on its own day.
    QDate movedFrom(int eventId) const;
    bool forgetMove(int eventId);

private:
    QSqlDatabase &m_db;
};

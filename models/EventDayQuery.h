#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QSqlDatabase>

#include "data/Event.h"

// The calendar's day, range and month-count reads with a lower bound on the start time, so
// that a query touches only the events near its range instead of every earlier one. Same rows
// and order as the event repository's finders.
class EventDayQuery
{
public:
    explicit EventDayQuery(QSqlDatabase &db);

    // Events touching the day: all-day events first, then by start.
    QList<Event> onDay(const QDate &day) const;
    // Events touching [from, to), by start.
    QList<Event> inRange(const QDateTime &from, const QDateTime &to) const;
    // Events touching each day of the days [first, last], in the repository's order per day.
    QMap<QDate, QList<Event>> perDay(const QDate &first, const QDate &last) const;
    // Number of events touching each day of the month, for the days that have any.
    QMap<QDate, int> countsForMonth(int year, int month) const;

    // Reads a stored time text; local wall-clock text takes the fast path.
    static QDateTime parseStoredTime(const QString &text);

private:
    QList<Event> touching(const QString &from, const QString &to, const char *orderBy) const;
    // Earliest start an event touching a range that begins at `from` can have.
    QString lowerBound(const QString &from) const;
    qint64 longestSpanSeconds() const;

    QSqlDatabase &m_db;
    mutable qint64 m_longestSpan = -1;
    mutable qint64 m_spanChanges = -1;
    mutable qint64 m_spanDataVersion = -1;
};

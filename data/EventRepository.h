#pragma once

#include "data/Event.h"
#include "data/SeriesReach.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QSqlDatabase>

#include <optional>

class QSqlQuery;

// Narrows a day query in SQL, so rows a caller would drop are never read.
struct EventNarrowing
{
    QString source;          // only events from this source
    QString exceptSource;    // no events from this source
    bool markedOnly = false; // only all-day events and those with a sticker
};

// The events of one day as a month grid shows them: how many touch it, and the first few in
// the order of EventRepository::findByDate.
struct DayHead
{
    int count = 0;
    QList<Event> first;
};

// Reads and writes table events. Times are stored as local wall-clock text
// "yyyy-MM-ddTHH:mm:ss", so SQL compares them as text. An event touches the half-open range
// [S, E) when it starts before E and either ends after S or starts at or after S.
class EventRepository
{
public:
    explicit EventRepository(QSqlDatabase &db);

    int create(const Event &event);
    // Writes every row with one statement: their new ids in order, or nothing when one failed
    // (the caller's transaction undoes the rest).
    QList<int> createAll(const QList<Event> &events);
    bool update(const Event &event);
    bool remove(int id);
    bool moveEvent(int id, const QDateTime &newStart, const QDateTime &newEnd);
    bool deleteByRecurrenceIdFrom(int recurrenceId, const QDateTime &from);
    // Keeps the row keepId, which may start after the cut (an event moved to an earlier day).
    bool deleteByRecurrenceIdAfter(int recurrenceId, const QDateTime &after, int keepId = -1);
    void normalizeUtcTimestamps();

    std::optional<Event> findById(int id) const;
    QList<Event> findAll() const;
    // Events touching the day: all-day events first, then by start, then by id.
    QList<Event> findByDate(const QDate &date) const;
    // Events touching any of the days [first, last], in the order of findByDate.
    QList<Event> findByDays(const QDate &first, const QDate &last,
                            const EventNarrowing &narrowing = {}) const;
    // For each day of [first, last] that events touch: their number and the first `rows` of
    // findByDate's list for that day, from one statement.
    QMap<QDate, DayHead> findFirstOfDays(const QDate &first, const QDate &last, int rows) const;
    // Events touching [rangeStart, rangeEnd), by start, then by id.
    QList<Event> findByDateRange(const QDateTime &rangeStart, const QDateTime &rangeEnd) const;
    QList<Event> findByCategory(int categoryId) const;
    QList<Event> findByRecurrenceId(int recurrenceId) const;
    // Of every rule, from one statement: its series' reach; a rule without rows has an
    // invalid first row.
    QList<SeriesReach> seriesReaches() const;
    // Whether a series whose rule has end type `endType` has its latest row still on its own day
    // before `day`. A series whose removed or moved days reach further may count; one without
    // rows does not.
    bool seriesStopsBefore(const QString &endType, const QDate &day) const;
    int eventCountForDate(const QDate &date) const;
    QMap<QDate, int> eventCountsForMonth(int year, int month) const;
    bool hasEventsForRecurrence(int recurrenceId) const;

    // Stored text of a date-time: converted to local time, no fraction, no zone.
    static QString timestamp(const QDateTime &dateTime);
    // "yyyy-MM-ddT00:00:00" of the day, built as text.
    static QString dayStartTimestamp(const QDate &date);

private:
    static Event mapRow(const QSqlQuery &query);
    static QVariantList writableValues(const Event &event);
    // Of an insert: the writable columns, then source, external id and icon.
    static QVariantList insertedValues(const Event &event);
    QList<Event> findTouching(const QString &rangeStart, const QString &rangeEnd,
                              const char *orderBy, const char *where,
                              const EventNarrowing &narrowing = {}) const;
    QList<Event> findWhere(const QString &clause, const QVariantList &values,
                           const char *where) const;

    QSqlDatabase &m_db;
};

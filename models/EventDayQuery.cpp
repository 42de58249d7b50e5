/*
 * Reads events by day, range or month from the events table without scanning every earlier row.
 * The day, range and per-day reads share touching(), which runs one overlap query between two time
 * texts; the month count repeats that condition itself, since it needs just the two time columns.
 * Both take an extra limit on start_time from lowerBound(), which rests on the longest stored
 * event span. That span is cached in mutable members and read again once either change counter
 * differs. The comparisons work on text, so the bounds must have the same "yyyy-MM-ddTHH:mm:ss"
 * shape as the stored times.
 */
#include "models/EventDayQuery.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

#include "models/EventMaps.h"

namespace {

// eventFromRow() reads these columns by position, 0 to 14, so the order here and the indexes there
// must change together. The trailing space matters too, because touching() appends its WHERE
// directly.
constexpr const char *kColumns =
    "SELECT id, title, description, location, start_time, end_time, all_day, color, "
    "category_id, priority, notes, recurrence_id, source, external_id, icon FROM events ";

// Two-digit fields of "yyyy-MM-ddTHH:mm:ss"; -1 when a character is not a digit.
int digits(const QString &text, int at, int count)
{
    int value = 0;
    for (int i = at; i < at + count; ++i) {
        const QChar c = text.at(i);
        if (!c.isDigit())
            return -1;
        value = value * 10 + c.digitValue();
    }
    return value;
}

QString stampOf(const QDateTime &time)
{
    // Converts to local time first: the stored texts are local wall-clock readings, and a UTC time
    // formatted as it stands would compare at the wrong hour.
    return time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
}

QString dayStart(const QDate &day)
{
    // Midnight is written as text and not built as a local date-time, so the bound stays 00:00:00
    // even on a day whose midnight a clock change skips.
    return day.toString(Qt::ISODate) + QStringLiteral("T00:00:00");
}

int idOr(const QVariant &value)
{
    // NULL becomes -1, the value that means "no category" or "no series" in an Event; a plain
    // toInt() would give 0.
    return value.isNull() ? -1 : value.toInt();
}

Event eventFromRow(const QSqlQuery &query)
{
    Event event;
    event.id = query.value(0).toInt();
    event.title = query.value(1).toString();
    event.description = query.value(2).toString();
    event.location = query.value(3).toString();
    // A text that cannot be parsed leaves an invalid time. onDay() and inRange() still return such
    // a row, while perDay() and countsForMonth() drop it through hasTimes().
    event.startTime = EventDayQuery::parseStoredTime(query.value(4).toString());
    event.endTime = EventDayQuery::parseStoredTime(query.value(5).toString());
    event.allDay = query.value(6).toInt() != 0;
    event.color = query.value(7).toString();
    event.categoryId = idOr(query.value(8));
    event.priority = query.value(9).toInt();
    event.notes = query.value(10).toString();
    event.recurrenceId = idOr(query.value(11));
    event.source = query.value(12).toString();
    event.externalId = query.value(13).toString();
    event.icon = query.value(14).toString();
    return event;
}

// The first and last day an event counts on (an end at exactly midnight does not count).
std::pair<QDate, QDate> countedDays(const Event &event)
{
    const QDate first = event.startTime.date();
    QDate last = event.endTime.date();
    // An event from 22:00 on the 3rd to 00:00 on the 5th counts on the 3rd and 4th. The first
    // condition keeps a zero-length event at midnight on its own day.
    if (EventMaps::wallClockLess(event.startTime, event.endTime) &&
        event.endTime.time() == QTime(0, 0))
        last = last.addDays(-1);
    // An end before the start would give a reversed range; max() makes such an event count on its
    // start day.
    return {first, std::max(first, last)};
}

// Whether an event touches the day [start, next start), by the stored-text overlap rule.
bool touchesDay(const Event &event, const QDateTime &dayStart, const QDateTime &nextStart)
{
    using EventMaps::wallClockLess;
    // The same test as the SQL in touching(). The second alternative keeps a zero-length event at
    // exactly 00:00, which does not end after the day's start but does not start before it either.
    return wallClockLess(event.startTime, nextStart) &&
           (wallClockLess(dayStart, event.endTime) || !wallClockLess(event.startTime, dayStart));
}

bool hasTimes(const Event &event)
{
    return event.startTime.isValid() && event.endTime.isValid();
}

} // namespace

EventDayQuery::EventDayQuery(QSqlDatabase &db)
    : m_db(db)
{}

QDateTime EventDayQuery::parseStoredTime(const QString &text)
{
    // Nineteen characters with a "T" at index 10 leave no room for a zone, so the fields are taken
    // directly as local time.
    if (text.size() == 19 && text.at(10) == QLatin1Char('T')) {
        const int year = digits(text, 0, 4), month = digits(text, 5, 2), day = digits(text, 8, 2);
        const int hour = digits(text, 11, 2), minute = digits(text, 14, 2);
        const int second = digits(text, 17, 2);
        const QDate date(year, month, day);
        const QTime time(hour, minute, second);
        // A field out of range, such as month 13, fails here and the text goes on to Qt's parser
        // below.
        if (date.isValid() && time.isValid())
            return QDateTime(date, time);
    }
    // Handles the other shapes, such as a text ending in "Z" or an offset, and converts the
    // instant it names to local time.
    const QDateTime parsed = QDateTime::fromString(text, Qt::ISODate);
    return parsed.isValid() ? parsed.toLocalTime() : QDateTime();
}

// Returns -1 when the span cannot be read. lowerBound() turns that into an empty text and the
// queries then run without the extra limit: slower, but with the same overlap rule.
qint64 EventDayQuery::longestSpanSeconds() const
{
    // Any write on this connection moves total_changes(); one of another connection moves
    // data_version. Either way the longest span is read again.
    QSqlQuery stamp(m_db);
    qint64 changes = -1;
    qint64 dataVersion = -1;
    if (stamp.exec(QStringLiteral("SELECT total_changes()")) && stamp.next())
        changes = stamp.value(0).toLongLong();
    if (stamp.exec(QStringLiteral("PRAGMA data_version")) && stamp.next())
        dataVersion = stamp.value(0).toLongLong();
    // A counter that could not be read stays -1 and never matches, so the span is then read from
    // the table on each call.
    if (changes >= 0 && dataVersion >= 0 && changes == m_spanChanges &&
        dataVersion == m_spanDataVersion && m_longestSpan >= 0)
        return m_longestSpan;

    QSqlQuery query(m_db);
    // julianday() counts in days, so the difference times 86400 gives seconds: 90 minutes is
    // 0.0625 days, or 5400. ROUND removes the floating-point error before the cast would cut it
    // off. MAX skips rows whose times give NULL.
    if (!query.exec(QStringLiteral("SELECT MAX(CAST(ROUND((julianday(end_time) - "
                                   "julianday(start_time)) * 86400.0) AS INTEGER)) FROM events")) ||
        !query.next()) {
        qWarning() << "EventDayQuery::longestSpanSeconds failed:" << query.lastError().text();
        return -1;
    }
    // An empty table yields NULL, read as 0, and a negative span is raised to 0, so that -1 keeps
    // its meaning of failure.
    m_longestSpan = std::max<qint64>(0, query.value(0).toLongLong());
    m_spanChanges = changes;
    m_spanDataVersion = dataVersion;
    return m_longestSpan;
}

QString EventDayQuery::lowerBound(const QString &from) const
{
    const qint64 span = longestSpanSeconds();
    if (span < 0)
        return QString();
    // Plain clock arithmetic on the text, like SQLite's comparison of the stored texts; one
    // extra day covers texts that SQLite could not measure.
    const QDateTime wallClock = QDateTime::fromString(from, Qt::ISODate);
    const QDateTime naive(wallClock.date(), wallClock.time(), Qt::UTC);
    // With a longest span of two hours and a range from 2024-05-10T00:00:00, this goes back 26
    // hours to 2024-05-08T22:00:00. An event starting earlier than that would have ended before
    // the range.
    return naive.addSecs(-span - 86400).toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
}

QList<Event> EventDayQuery::touching(const QString &from, const QString &to,
                                     const char *orderBy) const
{
    QList<Event> events;
    const QString bound = lowerBound(from);
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    // "end_time > from" finds events that run into the range, "start_time >= from" adds
    // zero-length ones at its first moment. The bound below only narrows the scan and must never
    // exclude a row these conditions accept.
    QString sql = QLatin1String(kColumns) + QStringLiteral("WHERE start_time < ? AND "
                                                           "(end_time > ? OR start_time >= ?) ");
    if (!bound.isEmpty())
        sql += QStringLiteral("AND start_time >= ? ");
    sql += QLatin1String(orderBy);
    if (!query.prepare(sql)) {
        qWarning() << "EventDayQuery::touching failed:" << query.lastError().text();
        return events;
    }
    // Values bind by position: to, from, from, and then the bound, just when its clause was added
    // above.
    query.addBindValue(to);
    query.addBindValue(from);
    query.addBindValue(from);
    if (!bound.isEmpty())
        query.addBindValue(bound);
    if (!query.exec()) {
        qWarning() << "EventDayQuery::touching failed:" << query.lastError().text();
        return events;
    }
    while (query.next())
        events.append(eventFromRow(query));
    return events;
}

QList<Event> EventDayQuery::onDay(const QDate &day) const
{
    if (!day.isValid())
        return {};
    // The day is half-open: an event starting at the next midnight belongs to the next day.
    return touching(dayStart(day), dayStart(day.addDays(1)),
                    "ORDER BY all_day DESC, start_time ASC");
}

QList<Event> EventDayQuery::inRange(const QDateTime &from, const QDateTime &to) const
{
    if (!from.isValid() || !to.isValid())
        return {};
    return touching(stampOf(from), stampOf(to), "ORDER BY start_time ASC");
}

QMap<QDate, QList<Event>> EventDayQuery::perDay(const QDate &first, const QDate &last) const
{
    QMap<QDate, QList<Event>> days;
    if (!first.isValid() || !last.isValid() || last < first)
        return days;
    // One read of the whole range, sorted as the day query sorts, then shared out by day.
    QList<Event> events = touching(dayStart(first), dayStart(last.addDays(1)),
                                   "ORDER BY all_day DESC, start_time ASC");
    for (const Event &event : std::as_const(events)) {
        if (!hasTimes(event))
            continue;
        // Clips the event to the requested days: one from 28 January to 3 February, asked for from
        // 1 February on, visits just the 1st to the 3rd.
        const QDate from = std::max(first, event.startTime.date());
        const QDate to = std::min(last, std::max(event.startTime.date(), event.endTime.date()));
        for (QDate day = from; day <= to; day = day.addDays(1)) {
            const QDateTime start(day, QTime(0, 0));
            const QDateTime next(day.addDays(1), QTime(0, 0));
            // The last day visited can be one the event merely ends on at midnight; 22:00 on the
            // 3rd to 00:00 on the 4th is rejected for the 4th here.
            if (touchesDay(event, start, next))
                days[day].append(event);
        }
    }
    return days;
}

QMap<QDate, int> EventDayQuery::countsForMonth(int year, int month) const
{
    QMap<QDate, int> counts;
    const QDate first(year, month, 1);
    if (!first.isValid())
        return counts;
    // Going to the next month's first day and one back finds the month's length: 1 February 2024
    // gives 1 March, then 29 February.
    const QDate last = first.addMonths(1).addDays(-1);
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    const QString from = dayStart(first);
    const QString bound = lowerBound(from);
    QString sql = QStringLiteral("SELECT start_time, end_time FROM events WHERE start_time < ? "
                                 "AND (end_time > ? OR start_time >= ?)");
    if (!bound.isEmpty())
        sql += QStringLiteral(" AND start_time >= ?");
    query.prepare(sql);
    query.addBindValue(dayStart(last.addDays(1)));
    query.addBindValue(from);
    query.addBindValue(from);
    if (!bound.isEmpty())
        query.addBindValue(bound);
    if (!query.exec()) {
        qWarning() << "EventDayQuery::countsForMonth failed:" << query.lastError().text();
        return counts;
    }
    while (query.next()) {
        Event event;
        event.startTime = parseStoredTime(query.value(0).toString());
        event.endTime = parseStoredTime(query.value(1).toString());
        if (!hasTimes(event))
            continue;
        auto [day, end] = countedDays(event);
        // Days outside the month are cut off. If nothing remains, end lies before day and the loop
        // does not run.
        day = std::max(day, first);
        end = std::min(end, last);
        for (; day <= end; day = day.addDays(1))
            ++counts[day];
    }
    return counts;
}

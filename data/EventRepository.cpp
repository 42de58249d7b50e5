#include "data/EventRepository.h"

#include "data/LocalTime.h"
#include "data/PreparedStatement.h"
#include "data/SqlValues.h"

#include <QPair>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

using namespace SqlValues;

namespace {

// The columns of mapRow(), in its order.
const QString kColumns = QStringLiteral(
    "id, title, description, location, start_time, end_time, all_day, color, category_id, "
    "priority, notes, recurrence_id, source, external_id, icon");
const QString kSelect = QStringLiteral("SELECT ") + kColumns + QStringLiteral(" FROM events ");

// The day of a series' latest row still on its own day (not one the user moved), for the rule
// id expression %1.
const QString kLatestOwnDay = QStringLiteral(
    "(SELECT substr(start_time, 1, 10) FROM events WHERE recurrence_id = %1 AND id NOT IN "
    "(SELECT replacement_event_id FROM recurrence_exceptions WHERE is_deleted = 0 AND "
    "replacement_event_id IS NOT NULL) ORDER BY start_time DESC LIMIT 1)");

// The overlap rule: an event touches [S, E) when it starts before E and either ends after S
// or starts at or after S. Written as two index range scans: events starting at most a day
// before S (idx_events_span), and the longer ones that started earlier (idx_events_long, whose
// WHERE term this repeats word for word). Both indexes hold the start, the end and the all-day
// flag, so counting and ordering read no table rows. Bound values: see touchingValues().
const QString kTouchingRecent = QStringLiteral(
    "WHERE start_time >= ? AND start_time < ? AND (end_time > ? OR start_time >= ?) ");
const QString kTouchingLong =
    QStringLiteral("WHERE julianday(end_time) - julianday(start_time) > 1 AND end_time > ? AND "
                   "start_time < ? AND start_time < ? ");

// The marked events (all day, or with a sticker), word for word the term of their index
// (idx_events_marked), so SQLite can use it.
const QString kMarkedTerm = QStringLiteral("(all_day = 1 OR COALESCE(icon, '') <> '')");

// The same rule for the day of each row of `b` (bounds s, e and look-back lb), in three parts
// that each read only their own few rows: the events starting that day; those that started the
// day before and run past its midnight, found among the events ending on a later day than they
// start (idx_events_overnight, whose WHERE term this repeats word for word); and the long ones
// that started earlier still, read once into `longs`.
const QString kDayOwn = QStringLiteral("FROM events WHERE start_time >= b.s AND start_time < b.e");
const QString kDayOvernight = QStringLiteral(
    "FROM events WHERE substr(end_time, 1, 10) > substr(start_time, 1, 10) AND start_time >= "
    "b.lb AND start_time < b.s AND end_time > b.s");
const QString kDayLong = QStringLiteral("FROM longs WHERE end_time > b.s AND start_time < b.lb");
// The all-day events starting that day, through the marked events' index.
const QString kDayOwnAllDay = QStringLiteral("FROM events WHERE ") + kMarkedTerm +
                              QStringLiteral(" AND all_day = 1 AND start_time >= b.s AND "
                                             "start_time < b.e");

// Each day of a run that events touch, with their number and the ids of its first few in
// findByDate's order; whole rows are read only for those ids. Counting reads the index entries
// of the day's own events and of the few that run into it. The first few of a day come from
// its all-day events, the first few of its own timed ones in start order (the index's order),
// and every event that runs into it from before: the day's list starts with the all-day events
// and then goes by start, so its first few are always among these. Bound values: the first and
// the last day ("yyyy-MM-dd"), the midnights that start the first day and end the last, the
// rows per day twice.
const QString kFirstOfDays =
    QStringLiteral("WITH RECURSIVE days(day) AS (SELECT ? UNION ALL SELECT date(day, '+1 day') "
                   "FROM days WHERE day < ?), "
                   "bounds(day, s, e, lb) AS (SELECT day, day || 'T00:00:00', date(day, '+1 day') "
                   "|| 'T00:00:00', date(day, '-1 day') || 'T00:00:00' FROM days), "
                   "longs(id, all_day, start_time, end_time) AS MATERIALIZED (SELECT id, all_day, "
                   "start_time, end_time FROM events WHERE julianday(end_time) - "
                   "julianday(start_time) > 1 AND end_time > ? AND start_time < ?), "
                   "counted(day, s, e, lb, total) AS MATERIALIZED (SELECT day, s, e, lb, "
                   "(SELECT COUNT(*) ") +
    kDayOwn + QStringLiteral(") + (SELECT COUNT(*) ") + kDayOvernight +
    QStringLiteral(") + (SELECT COUNT(*) ") + kDayLong +
    QStringLiteral(") FROM bounds b) SELECT ") + kColumns +
    QStringLiteral(", b.day, b.total FROM counted b JOIN events ON id IN (SELECT id FROM (SELECT "
                   "id, all_day, start_time ") +
    kDayOwnAllDay + QStringLiteral(" UNION ALL SELECT * FROM (SELECT id, all_day, start_time ") +
    kDayOwn +
    QStringLiteral(" AND all_day = 0 ORDER BY start_time, id LIMIT ?) UNION ALL SELECT id, "
                   "all_day, start_time ") +
    kDayOvernight + QStringLiteral(" UNION ALL SELECT id, all_day, start_time ") + kDayLong +
    QStringLiteral(" ORDER BY all_day DESC, start_time ASC, id ASC LIMIT ?)) WHERE b.total > 0 "
                   "ORDER BY b.day, all_day DESC, start_time ASC, id ASC");

// The stored form "yyyy-MM-ddTHH:mm:ss", local wall-clock time.
bool isStoredForm(QStringView text)
{
    return text.size() == 19 && text[4] == u'-' && text[7] == u'-' && text[10] == u'T' &&
           text[13] == u':' && text[16] == u':';
}

QDate storedDate(QStringView text)
{
    return QDate(digitsAt(text, 0, 4), digitsAt(text, 5, 2), digitsAt(text, 8, 2));
}

QTime storedTime(QStringView text)
{
    return QTime(digitsAt(text, 11, 2), digitsAt(text, 14, 2), digitsAt(text, 17, 2));
}

// Stored texts are local time already and skip the general ISO parser, which dominates the
// cost of long result lists; other forms ("Z", offsets) are converted to local time.
QDateTime readTime(const QVariant &value)
{
    if (value.isNull())
        return {};
    const QString text = value.toString();
    if (isStoredForm(text)) {
        const QDate date = storedDate(text);
        const QTime time = storedTime(text);
        if (date.isValid() && time.isValid())
            return LocalTime::at(date, time);
    }
    return LocalTime::fromIsoText(text);
}

// The days on which an event counts: from its start's date to its end's date, except that an
// event ending at midnight does not count on the day it ends; never before its start day.
QPair<QDate, QDate> countedDays(const QVariant &startValue, const QVariant &endValue)
{
    QDate startDay;
    QDate endDay;
    bool endsAtMidnight = false;
    const QString startText = text(startValue);
    const QString endText = text(endValue);
    if (isStoredForm(startText) && isStoredForm(endText)) {
        startDay = storedDate(startText);
        endDay = storedDate(endText);
        endsAtMidnight = endText > startText && storedTime(endText) == QTime(0, 0);
    } else {
        const QDateTime start = readTime(startValue);
        const QDateTime end = readTime(endValue);
        startDay = start.date();
        endDay = end.date();
        endsAtMidnight = end > start && end.time() == QTime(0, 0);
    }
    if (endsAtMidnight)
        endDay = endDay.addDays(-1);
    if (!endDay.isValid() || endDay < startDay)
        endDay = startDay;
    return {startDay, endDay};
}

// An event that started more than a day before S and still touches S lasts longer than a day.
// Computed on the wall-clock text, as SQL compares it.
QString lookBackBound(const QString &rangeStart)
{
    if (!isStoredForm(rangeStart))
        return {};
    const QDateTime naive(storedDate(rangeStart), storedTime(rangeStart), Qt::UTC);
    if (!naive.isValid())
        return {};
    const QDateTime dayBefore = naive.addDays(-1);
    return dateTimeText(dayBefore.date(), dayBefore.time());
}

// The id settles ties, so a day reads the same alone as within a longer run of days.
constexpr const char *kDayOrder = "ORDER BY all_day DESC, start_time ASC, id ASC";

// Values for kTouchingRecent (the first four) followed by kTouchingLong.
QVariantList touchingValues(const QString &rangeStart, const QString &rangeEnd)
{
    const QString lookBack = lookBackBound(rangeStart);
    return {lookBack, rangeEnd, rangeStart, rangeStart, rangeStart, lookBack, rangeEnd};
}

} // namespace

EventRepository::EventRepository(QSqlDatabase &db)
    : m_db(db)
{}

QString EventRepository::timestamp(const QDateTime &dateTime)
{
    if (!dateTime.isValid())
        return {};
    const QDateTime local = dateTime.toLocalTime();
    return dateTimeText(local.date(), local.time());
}

QString EventRepository::dayStartTimestamp(const QDate &date)
{
    return dateText(date) + QStringLiteral("T00:00:00");
}

// The columns that create and update both write, in their shared order.
QVariantList EventRepository::writableValues(const Event &event)
{
    return {event.title,
            textOrNull(event.description),
            textOrNull(event.location),
            timestamp(event.startTime),
            timestamp(event.endTime),
            event.allDay ? 1 : 0,
            textOrNull(event.color),
            idOrNull(event.categoryId),
            event.priority,
            textOrNull(event.notes),
            idOrNull(event.recurrenceId)};
}

namespace {

const QString kInsertEvent = QStringLiteral(
    "INSERT INTO events (title, description, location, start_time, end_time, all_day, color, "
    "category_id, priority, notes, recurrence_id, source, external_id, icon) VALUES "
    "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");

} // namespace

QVariantList EventRepository::insertedValues(const Event &event)
{
    return writableValues(event) << textOrNull(event.source) << textOrNull(event.externalId)
                                 << textOrNull(event.icon);
}

int EventRepository::create(const Event &event)
{
    return insertRow(m_db, kInsertEvent, insertedValues(event), "EventRepository::create");
}

QList<int> EventRepository::createAll(const QList<Event> &events)
{
    PreparedStatement insert(m_db, kInsertEvent, "EventRepository::createAll");
    QList<int> ids;
    ids.reserve(events.size());
    for (const Event &event : events) {
        const int id = insert.insert(insertedValues(event));
        if (id < 1)
            return {};
        ids.append(id);
    }
    return ids;
}

bool EventRepository::update(const Event &event)
{
    // Source and external id stay: an imported event keeps its origin through every edit.
    return changeRows(
        m_db,
        QStringLiteral(
            "UPDATE events SET title = ?, description = ?, location = ?, start_time = ?, end_time "
            "= ?, all_day = ?, color = ?, category_id = ?, priority = ?, notes = ?, recurrence_id "
            "= ?, icon = ?, updated_at = datetime('now') WHERE id = ?"),
        writableValues(event) << textOrNull(event.icon) << event.id, "EventRepository::update");
}

bool EventRepository::remove(int id)
{
    return changeRows(m_db, QStringLiteral("DELETE FROM events WHERE id = ?"), {id},
                      "EventRepository::remove");
}

bool EventRepository::moveEvent(int id, const QDateTime &newStart, const QDateTime &newEnd)
{
    return changeRows(m_db,
                      QStringLiteral("UPDATE events SET start_time = ?, end_time = ?, updated_at = "
                                     "datetime('now') WHERE id = ?"),
                      {timestamp(newStart), timestamp(newEnd), id}, "EventRepository::moveEvent");
}

bool EventRepository::deleteByRecurrenceIdFrom(int recurrenceId, const QDateTime &from)
{
    return changeRows(
        m_db, QStringLiteral("DELETE FROM events WHERE recurrence_id = ? AND start_time >= ?"),
        {recurrenceId, timestamp(from)}, "EventRepository::deleteByRecurrenceIdFrom");
}

bool EventRepository::deleteByRecurrenceIdAfter(int recurrenceId, const QDateTime &after,
                                                int keepId)
{
    return execute(
        m_db,
        QStringLiteral("DELETE FROM events WHERE recurrence_id = ? AND start_time > ? AND id <> ?"),
        {recurrenceId, timestamp(after), keepId}, "EventRepository::deleteByRecurrenceIdAfter");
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
    // One read tells whether anything needs rewriting: at almost every start nothing does, and
    // the rewrites would each scan the whole table. Each condition is that of a partial index
    // holding only the rows it matches, so the read finds those indexes empty.
    const bool needed =
        selectValue(
            m_db,
            QStringLiteral("SELECT EXISTS (SELECT 1 FROM events WHERE start_time LIKE '%Z') "
                           "OR EXISTS (SELECT 1 FROM events WHERE end_time LIKE '%Z') "
                           "OR EXISTS (SELECT 1 FROM reminders WHERE remind_at LIKE '%Z')"),
            {}, "EventRepository::normalizeUtcTimestamps", true)
            .toBool();
    if (!needed)
        return;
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
    return selectRows<Event>(m_db, kSelect + clause, values, where, mapRow);
}

QList<Event> EventRepository::findTouching(const QString &rangeStart, const QString &rangeEnd,
                                           const char *orderBy, const char *where,
                                           const EventNarrowing &narrowing) const
{
    // The same terms go on both halves of the union, each with its own copy of the values.
    QString terms;
    QVariantList termValues;
    if (!narrowing.source.isEmpty()) {
        terms += QStringLiteral("AND source = ? ");
        termValues.append(narrowing.source);
    }
    if (!narrowing.exceptSource.isEmpty()) {
        terms += QStringLiteral("AND source IS NOT ? ");
        termValues.append(narrowing.exceptSource);
    }
    // Marked events are found through their own index (idx_events_marked) among the recent
    // rows; the long ones keep theirs, fewer still: the "+" keeps that index off their half.
    QString recentTerms = terms;
    if (narrowing.markedOnly) {
        recentTerms += QStringLiteral("AND ") + kMarkedTerm + QLatin1Char(' ');
        terms += QStringLiteral("AND +") + kMarkedTerm + QLatin1Char(' ');
    }
    const QString clause = kTouchingRecent + recentTerms + QStringLiteral("UNION ALL ") + kSelect +
                           kTouchingLong + terms + QLatin1String(orderBy);
    const QVariantList touching = touchingValues(rangeStart, rangeEnd);
    const QVariantList values = touching.mid(0, 4) + termValues + touching.mid(4) + termValues;
    return findWhere(clause, values, where);
}

std::optional<Event> EventRepository::findById(int id) const
{
    return selectOne<Event>(m_db, kSelect + QStringLiteral("WHERE id = ?"), {id},
                            "EventRepository::findById", mapRow);
}

QList<Event> EventRepository::findAll() const
{
    return findWhere(QStringLiteral("ORDER BY start_time ASC"), {}, "EventRepository::findAll");
}

QList<Event> EventRepository::findByDate(const QDate &date) const
{
    return findByDays(date, date);
}

QList<Event> EventRepository::findByDays(const QDate &first, const QDate &last,
                                         const EventNarrowing &narrowing) const
{
    return findTouching(dayStartTimestamp(first), dayStartTimestamp(last.addDays(1)), kDayOrder,
                        "EventRepository::findByDays", narrowing);
}

QMap<QDate, DayHead> EventRepository::findFirstOfDays(const QDate &first, const QDate &last,
                                                      int rows) const
{
    QMap<QDate, DayHead> heads;
    if (!first.isValid() || !last.isValid() || last < first)
        return heads;
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    // At least one place per day, so every day with events comes back with its count.
    if (!runBound(query, kFirstOfDays,
                  {dateText(first), dateText(last), dayStartTimestamp(first),
                   dayStartTimestamp(last.addDays(1)), std::max(rows, 1), std::max(rows, 1)},
                  "EventRepository::findFirstOfDays"))
        return heads;
    while (query.next()) {
        DayHead &head = heads[storedDate(text(query.value(15)))];
        head.count = query.value(16).toInt();
        if (head.first.size() < rows)
            head.first.append(mapRow(query));
    }
    return heads;
}

QList<Event> EventRepository::findByDateRange(const QDateTime &rangeStart,
                                              const QDateTime &rangeEnd) const
{
    return findTouching(timestamp(rangeStart), timestamp(rangeEnd),
                        "ORDER BY start_time ASC, id ASC", "EventRepository::findByDateRange");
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

QList<SeriesReach> EventRepository::seriesReaches() const
{
    // Per rule: the first row through the series index, the day it was moved from, the day of
    // the latest row still on its own day; the days rows were moved or removed from are taken
    // from the few exceptions in one pass, not from every row of every series.
    QString firstRowColumns = QStringLiteral("e.") + kColumns;
    firstRowColumns.replace(QStringLiteral(", "), QStringLiteral(", e."));
    const QString sql =
        QStringLiteral("SELECT ") + firstRowColumns +
        QStringLiteral(", r.id, (SELECT original_date FROM recurrence_exceptions WHERE "
                       "replacement_event_id = e.id AND is_deleted = 0), ") +
        kLatestOwnDay.arg(QStringLiteral("r.id")) +
        QStringLiteral(", x.day FROM recurrence_rules r LEFT JOIN events e ON e.id = (SELECT id "
                       "FROM events WHERE recurrence_id = r.id ORDER BY start_time ASC LIMIT 1) "
                       "LEFT JOIN (SELECT o.recurrence_id AS rule, MAX(x.original_date) AS day "
                       "FROM recurrence_exceptions x CROSS JOIN events o ON o.id = x.event_id "
                       "GROUP BY o.recurrence_id) x ON x.rule = r.id ORDER BY r.id");
    return selectRows<SeriesReach>(
        m_db, sql, {}, "EventRepository::seriesReaches", [](const QSqlQuery &query) {
            constexpr int kAfterRow = 15;
            SeriesReach reach;
            if (!query.value(0).isNull())
                reach.first = mapRow(query);
            reach.ruleId = query.value(kAfterRow).toInt();
            reach.firstMovedFrom = date(query.value(kAfterRow + 1));
            const QDate ownDay = date(query.value(kAfterRow + 2));
            const QDate leftDay = date(query.value(kAfterRow + 3));
            reach.lastCovered = !leftDay.isValid() || ownDay > leftDay ? ownDay : leftDay;
            return reach;
        });
}

bool EventRepository::seriesStopsBefore(const QString &endType, const QDate &day) const
{
    // Each series' latest row through its index, as seriesReaches reads it: one statement for
    // every series instead of a few per series.
    return selectValue(m_db,
                       QStringLiteral("SELECT EXISTS (SELECT 1 FROM recurrence_rules r WHERE "
                                      "r.end_type = ? AND ") +
                           kLatestOwnDay.arg(QStringLiteral("r.id")) + QStringLiteral(" < ?)"),
                       {endType, dateText(day)}, "EventRepository::seriesStopsBefore", true)
        .toBool();
}

int EventRepository::eventCountForDate(const QDate &date) const
{
    return selectValue(m_db,
                       QStringLiteral("SELECT (SELECT COUNT(*) FROM events ") + kTouchingRecent +
                           QStringLiteral(") + (SELECT COUNT(*) FROM events ") + kTouchingLong +
                           QStringLiteral(")"),
                       touchingValues(dayStartTimestamp(date), dayStartTimestamp(date.addDays(1))),
                       "EventRepository::eventCountForDate", 0)
        .toInt();
}

QMap<QDate, int> EventRepository::eventCountsForMonth(int year, int month) const
{
    QMap<QDate, int> counts;
    const QDate first(year, month, 1);
    if (!first.isValid())
        return counts;
    const QDate last = first.addDays(first.daysInMonth() - 1);

    // Only the two times are needed, so the rows are not mapped to whole events.
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    if (!runBound(query,
                  QStringLiteral("SELECT start_time, end_time FROM events ") + kTouchingRecent +
                      QStringLiteral("UNION ALL SELECT start_time, end_time FROM events ") +
                      kTouchingLong,
                  touchingValues(dayStartTimestamp(first), dayStartTimestamp(last.addDays(1))),
                  "EventRepository::eventCountsForMonth"))
        return counts;
    while (query.next()) {
        auto [startDay, endDay] = countedDays(query.value(0), query.value(1));
        startDay = qMax(startDay, first);
        endDay = qMin(endDay, last);
        for (QDate day = startDay; day <= endDay; day = day.addDays(1))
            ++counts[day];
    }
    return counts;
}

bool EventRepository::hasEventsForRecurrence(int recurrenceId) const
{
    return selectValue(m_db, QStringLiteral("SELECT COUNT(*) FROM events WHERE recurrence_id = ?"),
                       {recurrenceId}, "EventRepository::hasEventsForRecurrence", 0)
               .toInt() > 0;
}

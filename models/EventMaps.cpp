/*
 * Converts events to and from the map form and does the wall-clock arithmetic behind moves and
 * repeats. The arithmetic copies local date and clock fields into a UTC date-time, where every day
 * has 24 hours, shifts it there, and passes the fields to localAt() to get a real local time
 * again. fromMap() and the map form of seriesClock() read times through typedWallClock() as well,
 * which keeps the clock time as typed even where parseLocal() has to move it out of the
 * spring-forward gap.
 */
#include "models/EventMaps.h"

#include "data/LocalTime.h"
#include "data/SqlValues.h"
#include "models/FixedKeyMap.h"

namespace EventMaps {

namespace {

QString text(const QVariantMap &map, const QString &key)
{
    return map.value(key).toString();
}

int integer(const QVariantMap &map, const QString &key, int fallback)
{
    // The fallback covers a missing key, a null value and a value that is no number; a given 0 is
    // kept as 0.
    const auto it = map.constFind(key);
    if (it == map.constEnd() || !it->isValid() || it->isNull())
        return fallback;
    bool ok = false;
    const int value = it->toInt(&ok);
    return ok ? value : fallback;
}

// The wall-clock fields of a local time, read as if they were UTC, so that differences are
// plain clock arithmetic.
QDateTime asWallClock(const QDateTime &time)
{
    // local() has to come first: it converts a UTC input to local fields before these are
    // relabelled. The result is not the same instant, 14:00 local simply becomes 14:00 UTC.
    const QDateTime value = local(time);
    return QDateTime(value.date(), value.time(), Qt::UTC);
}

// The wall-clock reading a start or end value names, as UTC fields (see asWallClock). A text
// without a zone is read as written, also when it names a clock time the gap skips.
QDateTime typedWallClock(const QVariant &value)
{
    if (value.metaType().id() == QMetaType::QString) {
        const QString textValue = value.toString().trimmed();
        const QDate date = QDate::fromString(textValue.left(10), Qt::ISODate);
        if (textValue.size() == 10 && date.isValid())
            return QDateTime(date, QTime(0, 0), Qt::UTC);
        // Skips the date and its separator, so that the hyphens of the date are not mistaken for a
        // negative offset in the test below.
        const QString clock = textValue.mid(11);
        const bool zoneless =
            !clock.contains(QLatin1Char('Z')) && !clock.contains(QLatin1Char('z')) &&
            !clock.contains(QLatin1Char('+')) && !clock.contains(QLatin1Char('-'));
        const QTime time = QTime::fromString(clock, Qt::ISODate);
        // Sixteen characters is the shortest full form, "yyyy-MM-ddTHH:mm".
        if (textValue.size() >= 16 && zoneless && date.isValid() && time.isValid() &&
            (textValue.at(10) == QLatin1Char('T') || textValue.at(10) == QLatin1Char(' ')))
            return QDateTime(date, time, Qt::UTC);
    }
    // A text with a zone and a date-time value name an instant, so their wall-clock reading is the
    // one after conversion to local time.
    const QDateTime parsed = parseLocal(value);
    return parsed.isValid() ? asWallClock(parsed) : QDateTime();
}

} // namespace

QDateTime local(const QDateTime &time)
{
    return time.timeSpec() == Qt::LocalTime ? time : time.toLocalTime();
}

bool wallClockLess(const QDateTime &a, const QDateTime &b)
{
    const QDateTime x = local(a);
    const QDateTime y = local(b);
    // Compares fields, not instants. In an autumn hour that occurs twice, the first 02:45 sorts
    // after the second 02:15 although it came earlier, just as their texts do.
    return x.date() != y.date() ? x.date() < y.date() : x.time() < y.time();
}

QDateTime localAt(const QDate &date, const QTime &time)
{
    return LocalTime::at(date, time);
}

QString localText(const QDateTime &time)
{
    if (!time.isValid())
        return {};
    const QDateTime value = local(time);
    return SqlValues::dateTimeText(value.date(), value.time());
}

QDateTime parseLocal(const QVariant &value)
{
    if (value.metaType().id() == QMetaType::QDateTime)
        return value.toDateTime().toLocalTime();
    if (value.metaType().id() == QMetaType::QDate) {
        const QDate date = value.toDate();
        return localAt(date, QTime(0, 0));
    }
    const QString textValue = value.toString().trimmed();
    if (textValue.isEmpty())
        return {};
    if (textValue.size() == 10) {
        const QDate date = QDate::fromString(textValue, Qt::ISODate);
        return localAt(date, QTime(0, 0));
    }
    return LocalTime::fromIsoText(textValue);
}

double hourOfDay(const QDateTime &time)
{
    if (!time.isValid())
        return 0.0;
    const QTime clock = local(time).time();
    // For example, 14:45 gives 14.75.
    return clock.hour() + clock.minute() / 60.0;
}

QVariantMap toMap(const Event &event)
{
    // Values are paired with these keys by position, so the chain of << below must keep exactly
    // this order; a key added here needs its value at the same place there.
    static const FixedKeyMap shape{
        "allDay",   "categoryId",   "color",  "description", "durationMinutes", "endHour",
        "endTime",  "externalId",   "icon",   "id",          "location",        "notes",
        "priority", "recurrenceId", "source", "startHour",   "startTime",       "title"};
    // Counts elapsed time, not wall-clock time: 01:00 to 04:00 over a one-hour spring gap gives
    // 120 minutes. Without two valid times the duration is 0.
    const qint64 seconds = event.startTime.isValid() && event.endTime.isValid()
                               ? event.startTime.secsTo(event.endTime)
                               : 0;
    return (shape.fill() << event.allDay << event.categoryId << event.color << event.description
                         << static_cast<int>(seconds / 60) << hourOfDay(event.endTime)
                         << localText(event.endTime) << event.externalId << event.icon << event.id
                         << event.location << event.notes << event.priority << event.recurrenceId
                         << event.source << hourOfDay(event.startTime) << localText(event.startTime)
                         << event.title)
        .take();
}

Event fromMap(const QVariantMap &map)
{
    Event event;
    event.id = -1;
    event.title = text(map, QStringLiteral("title")).trimmed();
    event.description = text(map, QStringLiteral("description"));
    event.location = text(map, QStringLiteral("location"));
    event.color = text(map, QStringLiteral("color"));
    event.notes = text(map, QStringLiteral("notes"));
    event.icon = text(map, QStringLiteral("icon"));
    const QVariant start = map.value(QStringLiteral("startTime"));
    const QVariant end = map.value(QStringLiteral("endTime"));
    event.startTime = parseLocal(start);
    event.endTime = parseLocal(end);
    event.allDay = map.value(QStringLiteral("allDay")).toBool();
    // A timed event that starts in the gap moves past it whole; an all-day one keeps its day.
    const QDateTime typedStart = typedWallClock(start);
    const QDateTime typedEnd = typedWallClock(end);
    // Start and typed reading differ when the gap moved the start. Typed as 02:30 to 03:30, the
    // start becomes 03:30, and the typed 3600 seconds put the end at 04:30; otherwise it would
    // equal the start.
    if (!event.allDay && event.startTime.isValid() && typedStart.isValid() && typedEnd.isValid() &&
        asWallClock(event.startTime) != typedStart)
        event.endTime = addWallClockSeconds(event.startTime, typedStart.secsTo(typedEnd));
    // A map without these keys gives an event with no category and no series. updateEvent() relies
    // on this: a missing recurrenceId takes the event out of its series.
    event.categoryId = integer(map, QStringLiteral("categoryId"), -1);
    event.priority = integer(map, QStringLiteral("priority"), 2);
    event.recurrenceId = integer(map, QStringLiteral("recurrenceId"), -1);
    event.source.clear();
    event.externalId.clear();
    return event;
}

qint64 wallClockSeconds(const QDateTime &start, const QDateTime &end)
{
    if (!start.isValid() || !end.isValid())
        return 0;
    // From 01:00 to 04:00 this is 10800 seconds, also on a day when the gap makes it two real
    // hours.
    return asWallClock(start).secsTo(asWallClock(end));
}

QDateTime addWallClockSeconds(const QDateTime &start, qint64 seconds)
{
    // 22:00 plus 28800 seconds reads 06:00 the next morning, also in a night when the clocks
    // change.
    const QDateTime shifted = asWallClock(start).addSecs(seconds);
    return localAt(shifted.date(), shifted.time());
}

QDateTime shiftedToMinute(const QDateTime &start, int days, qint64 seconds)
{
    // Seconds are added before they are dropped: 09:15:40 plus 900 seconds is 09:30:40, which
    // becomes 09:30.
    const QDateTime shifted = asWallClock(start).addDays(days).addSecs(seconds);
    const QTime clock = shifted.time();
    return localAt(shifted.date(), QTime(clock.hour(), clock.minute()));
}

SeriesClock seriesClock(const QVariantMap &map)
{
    const QDateTime start = typedWallClock(map.value(QStringLiteral("startTime")));
    const QDateTime end = typedWallClock(map.value(QStringLiteral("endTime")));
    // The empty result has an invalid time of day and a length of 0.
    if (!start.isValid() || !end.isValid())
        return {};
    return {start.time(), start.secsTo(end)};
}

SeriesClock seriesClock(const Event &event)
{
    // A row stored on a gap day shows its moved clock time here, so callers should pick a row from
    // a day without a clock change, as seriesClockRow() does.
    return {local(event.startTime).time(), wallClockSeconds(event.startTime, event.endTime)};
}

} // namespace EventMaps

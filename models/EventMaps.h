#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include "data/Event.h"

// The map form in which events travel between the planner model and QML, and the local
// date-time text rules shared by the event and calendar models.
namespace EventMaps {

// "yyyy-MM-ddTHH:mm:ss" of the local time, empty for an invalid value.
QString localText(const QDateTime &time);

// An ISO 8601 text (a date alone means its midnight; "Z" and offsets are honoured) or a
// date-time value, as local time. Invalid when it does not parse.
QDateTime parseLocal(const QVariant &value);

// Hours with a fraction for the map's "startHour" and "endHour"; seconds are ignored.
double hourOfDay(const QDateTime &time);

// The 18-key event map.
QVariantMap toMap(const Event &event);

// The event a map describes: id -1, no source, no external id. A start that the spring-forward
// gap skips lies past the gap, and the end moves with it, keeping the length typed.
Event fromMap(const QVariantMap &map);

// The clock time of day and wall-clock length that every occurrence of a series repeats.
struct SeriesClock
{
    QTime timeOfDay;
    qint64 seconds = 0;
};
// As a map names them: a start the gap skips still gives the clock time typed (02:30).
SeriesClock seriesClock(const QVariantMap &map);
// As a stored event shows them.
SeriesClock seriesClock(const Event &event);

// Seconds from start to end as the wall clock shows them, ignoring clock changes between.
qint64 wallClockSeconds(const QDateTime &start, const QDateTime &end);

// The local time as it reads on the wall clock (no conversion when it is local already).
QDateTime local(const QDateTime &time);

// Orders two times by their local wall-clock reading, as the stored texts compare.
bool wallClockLess(const QDateTime &a, const QDateTime &b);

// The local time that a date and clock time name. A clock time that the spring-forward gap skips
// lands as far past the gap as it lay inside it (02:30 becomes 03:30), so that a series or a
// date-only text on that day still has a time.
QDateTime localAt(const QDate &date, const QTime &time);

// The local time `seconds` of wall-clock time after start (a clock change in between does not
// move the resulting clock time).
QDateTime addWallClockSeconds(const QDateTime &start, qint64 seconds);

// The local time whole days and then `seconds` of wall-clock time after start, its seconds
// dropped; a clock time the spring-forward gap skips moves past the gap as localAt() does.
QDateTime shiftedToMinute(const QDateTime &start, int days, qint64 seconds);

} // namespace EventMaps

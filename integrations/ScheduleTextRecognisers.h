#pragma once

#include <QString>
#include <QTime>

// The small text readers of a printed schedule's day cells and headers.
namespace ScheduleText {

// 1 = Monday to 7 = Sunday for a weekday name or its usual short form; 0 otherwise.
int parseWeekdayName(const QString &text);

// True when the whole text is one clock-time range; start and end become minutes of the day.
bool parseTimeRange(const QString &text, int &start, int &end);

// Minutes after midnight of an hour and minute, on the 12-hour clock when a marker ("a" or
// "p") is given; -1 when they make no clock time.
int minutesOfDay(const QString &hour, const QString &minute, const QString &marker);

// The clock time of any number of minutes, wrapped around the day.
QTime timeFromMinutes(int minutes);

} // namespace ScheduleText

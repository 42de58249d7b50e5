#pragma once

#include <QString>

// How the planner words a clock time and where its weeks begin: the one place for both rules.
// The models and the month chips call it directly; QML reaches it through SettingsManager's
// invokables, which util.js wraps. Every function is pure: callers pass the 24-hour choice and
// the first day of the week, so a binding that passes them runs again when they change.
namespace DateWords {

// "9:05 AM", "12:00 PM", "12:30 AM"; "09:05", "00:00" on the 24-hour clock.
QString clock(int hour, int minute, bool use24Hour);

// A whole hour as the time grids label it: "12 AM", "9 AM", "12 PM", "1 PM"; "09:00".
QString hour(int hour, bool use24Hour);

// The short form of the time grids and event blocks: minutes only when not 0 and the suffix
// straight after the number ("9am", "9:05pm", "12pm"), or one letter in the month's chips
// ("9a", "12:05a"); on the 24-hour clock always "09:00".
enum class Suffix { Letters, Letter };
QString shortClock(int hour, int minute, bool use24Hour, Suffix suffix = Suffix::Letters);

// How many days `weekday` lies after the first day of its week: weekdays count 1 (Monday) to
// 7 (Sunday), and 0 reads as Sunday too, so a script Date's getDay() may be passed.
int daysIntoWeek(int weekday, int firstDayOfWeek);

// The weekday (1 Monday to 7 Sunday) of column `column` (0 to 6) of a week.
int weekdayAt(int column, int firstDayOfWeek);

} // namespace DateWords

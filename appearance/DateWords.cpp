/*
 * Words clock times and maps weekdays to week columns by plain arithmetic, with no state; the
 * public time functions share the helpers below, and hours are expected as 0 to 23, unchecked.
 */
#include "appearance/DateWords.h"

namespace {

QString twoDigits(int n)
{
    return n < 10 ? QLatin1Char('0') + QString::number(n) : QString::number(n);
}

int dialHour(int hour)
{
    // Hours 0 and 12 both leave 0 and read as 12.
    return hour % 12 == 0 ? 12 : hour % 12;
}

QString twentyFourHour(int hour, int minute)
{
    return twoDigits(hour) + QLatin1Char(':') + twoDigits(minute);
}

} // namespace

namespace DateWords {

QString clock(int hour, int minute, bool use24Hour)
{
    if (use24Hour)
        return twentyFourHour(hour, minute);
    return QString::number(dialHour(hour)) + QLatin1Char(':') + twoDigits(minute) +
           (hour >= 12 ? QLatin1String(" PM") : QLatin1String(" AM"));
}

QString hour(int hour, bool use24Hour)
{
    if (use24Hour)
        return twentyFourHour(hour, 0);
    return QString::number(dialHour(hour)) +
           (hour >= 12 ? QLatin1String(" PM") : QLatin1String(" AM"));
}

QString shortClock(int hour, int minute, bool use24Hour, Suffix suffix)
{
    if (use24Hour)
        return twentyFourHour(hour, minute);
    QString text = QString::number(dialHour(hour));
    if (minute != 0)
        text += QLatin1Char(':') + twoDigits(minute);
    text += QLatin1Char(hour >= 12 ? 'p' : 'a');
    if (suffix == Suffix::Letters)
        text += QLatin1Char('m');
    return text;
}

int daysIntoWeek(int weekday, int firstDayOfWeek)
{
    // A C++ remainder keeps its sign, hence the added 7: Monday (1) in a week from Sunday (7)
    // gives -6, then 1.
    return ((weekday - firstDayOfWeek) % 7 + 7) % 7;
}

int weekdayAt(int column, int firstDayOfWeek)
{
    // Column 1 of a week from Sunday (7): 7 % 7 + 1 = 1, Monday.
    return (firstDayOfWeek - 1 + column) % 7 + 1;
}

} // namespace DateWords

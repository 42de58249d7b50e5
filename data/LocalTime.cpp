#include "data/LocalTime.h"

namespace LocalTime {

QDateTime at(const QDate &date, const QTime &time)
{
    const QDateTime value(date, time);
    if (value.isValid() || !date.isValid() || !time.isValid())
        return value;
    // Read the clock time with the offset in force a day earlier, before the gap opened.
    const int offsetBefore = QDateTime(date.addDays(-1), time).offsetFromUtc();
    return QDateTime(date, time, Qt::UTC).addSecs(-offsetBefore).toLocalTime();
}

QDateTime fromIsoText(const QString &text)
{
    const QDateTime parsed = QDateTime::fromString(text, Qt::ISODate);
    if (parsed.isValid())
        return parsed.toLocalTime();
    // A zone-less text naming a skipped clock time does not parse as a local time at all.
    if (text.size() < 16 || (text.at(10) != QLatin1Char('T') && text.at(10) != QLatin1Char(' ')))
        return {};
    const QString clock = text.mid(11);
    if (clock.endsWith(QLatin1Char('Z')) || clock.contains(QLatin1Char('+')) ||
        clock.contains(QLatin1Char('-')))
        return {};
    return at(QDate::fromString(text.left(10), Qt::ISODate), QTime::fromString(clock, Qt::ISODate));
}

} // namespace LocalTime

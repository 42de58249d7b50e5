/*
 * Turns the weeks found by a SchedulePdfParser into nested JSON that can be compared with a stored
 * file. schedule() calls week() for each week, which writes shifts with their segments and the
 * time off, and passes every clock time through time(). Lists keep the parser's order, so a change
 * of order shows up as a difference.
 */
#pragma once

#include "integrations/SchedulePdfParser.h"

#include <QJsonArray>
#include <QJsonObject>

// Parsed schedule weeks as JSON, the form of the golden files.
namespace ScheduleJson {

inline QJsonValue time(const QTime &time)
{
    // An invalid time becomes null, while midnight is a valid time and becomes "00:00".
    return time.isValid() ? QJsonValue(time.toString(QStringLiteral("HH:mm"))) : QJsonValue();
}

inline QJsonObject week(const ScheduleWeek &week)
{
    QJsonArray shifts;
    for (const ScheduleShift &shift : week.shifts) {
        QJsonArray segments;
        for (const ShiftSegment &segment : shift.segments)
            segments.append(QJsonObject{{"start", time(segment.start)},
                                        {"end", time(segment.end)},
                                        {"role", segment.role}});
        // The end is a clock time without a date, so endsNextDay is what tells an end after
        // midnight from one on the shift's own date.
        shifts.append(QJsonObject{{"date", shift.date.toString(Qt::ISODate)},
                                  {"start", time(shift.start)},
                                  {"end", time(shift.end)},
                                  {"endsNextDay", shift.endsNextDay},
                                  {"hours", shift.hours},
                                  {"segments", segments}});
    }
    QJsonArray timeOff;
    for (const TimeOffEntry &entry : week.timeOff)
        timeOff.append(QJsonObject{{"date", entry.date.toString(Qt::ISODate)},
                                   {"start", time(entry.start)},
                                   {"end", time(entry.end)}});
    return QJsonObject{{"weekStart", week.weekStart.toString(Qt::ISODate)},
                       {"weekEnd", week.weekEnd.toString(Qt::ISODate)},
                       {"shifts", shifts},
                       {"timeOff", timeOff}};
}

inline QJsonObject schedule(const SchedulePdfParser &parser)
{
    QJsonArray weeks;
    for (const ScheduleWeek &item : parser.weeks())
        weeks.append(week(item));
    return QJsonObject{{"referenceDate", parser.referenceDate().toString(Qt::ISODate)},
                       {"weeks", weeks}};
}

} // namespace ScheduleJson

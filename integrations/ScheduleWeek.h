#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>

// One time span of a shift as printed; `end` is earlier than `start` when it runs past
// midnight.
struct ShiftSegment
{
    QTime start;
    QTime end;
    QString role;
};

// The work of one day column.
struct ScheduleShift
{
    QDate date;
    QTime start;
    QTime end;
    bool endsNextDay = false;
    double hours = 0;
    QList<ShiftSegment> segments;
};

// A day off; both times are invalid for a whole day.
struct TimeOffEntry
{
    QDate date;
    QTime start;
    QTime end;
};

// One week grid of one printed page.
struct ScheduleWeek
{
    QDate weekStart;
    QDate weekEnd;
    QList<ScheduleShift> shifts;
    QList<TimeOffEntry> timeOff;
};

#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// One iCalendar time: a local date-time, a plain date (dateOnly), or unusable (null date).
struct IcsDateValue
{
    QDate date;
    QDateTime dateTime;
    bool dateOnly = false;

    bool isUsable() const { return date.isValid(); }
};
Q_DECLARE_TYPEINFO(IcsDateValue, Q_RELOCATABLE_TYPE);

// One VEVENT as the feed sync reads it.
struct IcsEvent
{
    QString uid;
    QString summary;
    QString description;
    QString location;
    QString url;
    QString status;
    IcsDateValue start;
    IcsDateValue end;
};
Q_DECLARE_TYPEINFO(IcsEvent, Q_RELOCATABLE_TYPE);

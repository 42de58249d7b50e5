#pragma once

#include <QDate>
#include <QMetaType>
#include <QString>

// One row of table recurrence_rules: how a series repeats and how it ends.
class RecurrenceRule
{
    Q_GADGET
    Q_PROPERTY(int id MEMBER id)
    Q_PROPERTY(QString frequency MEMBER frequency)
    Q_PROPERTY(int intervalVal MEMBER intervalVal)
    Q_PROPERTY(QString daysOfWeek MEMBER daysOfWeek)
    Q_PROPERTY(int dayOfMonth MEMBER dayOfMonth)
    Q_PROPERTY(int monthOfYear MEMBER monthOfYear)
    Q_PROPERTY(QString endType MEMBER endType)
    Q_PROPERTY(int endCount MEMBER endCount)
    Q_PROPERTY(QDate endDate MEMBER endDate)

public:
    int id = -1;
    QString frequency = QStringLiteral("weekly");
    int intervalVal = 1;
    QString daysOfWeek;
    int dayOfMonth = 0;  // 0: not set, taken from the series' first event
    int monthOfYear = 0; // 0: not set
    QString endType = QStringLiteral("never");
    int endCount = 0;
    QDate endDate;
};

Q_DECLARE_METATYPE(RecurrenceRule)

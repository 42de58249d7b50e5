#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QString>

// One row of table reminders, tied to an event (or, as the schema allows, a task).
class Reminder
{
    Q_GADGET
    Q_PROPERTY(int id MEMBER id)
    Q_PROPERTY(int eventId MEMBER eventId)
    Q_PROPERTY(int taskId MEMBER taskId)
    Q_PROPERTY(QDateTime remindAt MEMBER remindAt)
    Q_PROPERTY(int offsetMinutes MEMBER offsetMinutes)
    Q_PROPERTY(QString type MEMBER type)
    Q_PROPERTY(bool isFired MEMBER isFired)

public:
    int id = -1;
    int eventId = -1;
    int taskId = -1;
    QDateTime remindAt;
    int offsetMinutes = 0;
    QString type = QStringLiteral("notification");
    bool isFired = false;
};

Q_DECLARE_METATYPE(Reminder)

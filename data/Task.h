#pragma once

#include <QDate>
#include <QDateTime>
#include <QMetaType>
#include <QString>

// One row of table tasks. Ids of -1 stand for "none" (NULL), empty texts for NULL.
class Task
{
    Q_GADGET
    Q_PROPERTY(int id MEMBER id)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString description MEMBER description)
    Q_PROPERTY(bool isCompleted MEMBER isCompleted)
    Q_PROPERTY(QDateTime completedAt MEMBER completedAt)
    Q_PROPERTY(QDate dueDate MEMBER dueDate)
    Q_PROPERTY(QString dueTime MEMBER dueTime)
    Q_PROPERTY(int priority MEMBER priority)
    Q_PROPERTY(int categoryId MEMBER categoryId)
    Q_PROPERTY(int parentTaskId MEMBER parentTaskId)
    Q_PROPERTY(int sortOrder MEMBER sortOrder)
    Q_PROPERTY(QString tags MEMBER tags)
    Q_PROPERTY(QString notes MEMBER notes)
    Q_PROPERTY(QString source MEMBER source)
    Q_PROPERTY(QString externalId MEMBER externalId)
    Q_PROPERTY(QString url MEMBER url)
    Q_PROPERTY(QString course MEMBER course)

public:
    Task() = default;
    Task(int id, const QString &title)
        : id(id)
        , title(title)
    {}

    int id = -1;
    QString title;
    QString description;
    bool isCompleted = false;
    QDateTime completedAt;
    QDate dueDate;
    QString dueTime; // "HH:mm" or empty
    int priority = 2;
    int categoryId = -1;
    int parentTaskId = -1;
    int sortOrder = 0;
    QString tags;
    QString notes;
    QString source;
    QString externalId;
    QString url;
    QString course;
};

// Only Qt values inside: lists of rows grow by moving memory, not row by row.
Q_DECLARE_TYPEINFO(Task, Q_RELOCATABLE_TYPE);
Q_DECLARE_METATYPE(Task)

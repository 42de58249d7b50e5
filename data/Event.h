#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QString>

// One row of table events; every occurrence of a series is a row of its own.
class Event
{
    Q_GADGET
    Q_PROPERTY(int id MEMBER id)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString description MEMBER description)
    Q_PROPERTY(QString location MEMBER location)
    Q_PROPERTY(QDateTime startTime MEMBER startTime)
    Q_PROPERTY(QDateTime endTime MEMBER endTime)
    Q_PROPERTY(bool allDay MEMBER allDay)
    Q_PROPERTY(QString color MEMBER color)
    Q_PROPERTY(int categoryId MEMBER categoryId)
    Q_PROPERTY(int priority MEMBER priority)
    Q_PROPERTY(QString notes MEMBER notes)
    Q_PROPERTY(int recurrenceId MEMBER recurrenceId)
    Q_PROPERTY(QString source MEMBER source)
    Q_PROPERTY(QString externalId MEMBER externalId)
    Q_PROPERTY(QString icon MEMBER icon)

public:
    Event() = default;
    Event(int id, const QString &title, const QDateTime &start, const QDateTime &end)
        : id(id)
        , title(title)
        , startTime(start)
        , endTime(end)
    {}

    int id = -1;
    QString title;
    QString description;
    QString location;
    QDateTime startTime;
    QDateTime endTime;
    bool allDay = false;
    QString color; // empty: the theme accent
    int categoryId = -1;
    int priority = 2;
    QString notes;
    int recurrenceId = -1;
    QString source;
    QString externalId;
    QString icon; // sticker id
};

// Only Qt values inside: lists of rows grow by moving memory, not row by row.
Q_DECLARE_TYPEINFO(Event, Q_RELOCATABLE_TYPE);
Q_DECLARE_METATYPE(Event)

#pragma once

#include <QDateTime>
#include <QString>

// One `events` row as the importers read and write it.
struct ImportedEvent
{
    int id = -1;
    QString externalId;
    QString title;
    // The feed keeps the course name here.
    QString description;
    QString location;
    QString notes;
    QString color;
    QString icon;
    QDateTime start;
    QDateTime end;
    bool allDay = false;
    int categoryId = -1;

    bool operator==(const ImportedEvent &) const = default;
};

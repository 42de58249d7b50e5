#pragma once

#include <QDate>
#include <QString>

// One `tasks` row as the importers read and write it.
struct ImportedTask
{
    int id = -1;
    QString externalId;
    QString title;
    QDate dueDate;
    QString dueTime;
    QString url;
    QString course;
    QString notes;
    // Read only: no import writes the completion.
    bool isCompleted = false;

    bool operator==(const ImportedTask &) const = default;
};

#pragma once

#include <QDate>
#include <QString>
#include <QTypeInfo>

// What a list of tasks due shows of one open top-level task, and what orders it.
struct DueTask
{
    int id = -1;
    int sortOrder = 0;
    QDate dueDate;
    QString dueTime; // "HH:mm" or empty
    QString title;
    QString course;
    QString url;
};

Q_DECLARE_TYPEINFO(DueTask, Q_RELOCATABLE_TYPE);

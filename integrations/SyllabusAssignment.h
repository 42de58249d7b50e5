#pragma once

#include <QDate>
#include <QString>
#include <QTime>

// One linked row of a syllabus's "Course Summary" table.
struct SyllabusAssignment
{
    QString title;
    QDate dueDate;
    QTime dueTime;
    QString url;
    // The path segment after the course id ("assignments", "quizzes", ...) and the id after it.
    QString linkKind;
    QString linkId;
    // "event-assignment-<id>" for assignments, as the calendar feed names them, else
    // "syllabus-<kind>-<id>".
    QString externalId;
    // The due cell held a time range: an event, not a deadline.
    bool isTimeRange = false;
};

#pragma once

#include <QString>

// One piece of positioned page text in page space (points, y growing upwards).
struct TextRun
{
    double x = 0;
    double y = 0;
    // Where the text ends on the x axis: an end coordinate, not a width.
    double xEnd = 0;
    double fontSize = 0;
    QString text;

    // Joins `next` onto this run when it continues it on the same line: sizes within 70 % of
    // each other and a gap under 0.3 of the size. A gap over 0.12 of the size becomes a space.
    bool tryAppend(const TextRun &next);
};
Q_DECLARE_TYPEINFO(TextRun, Q_RELOCATABLE_TYPE);

#pragma once

#include "integrations/pdf/TextRun.h"

#include <QList>

// One page of a loaded PDF: its size in points and its text runs in drawing order.
struct PdfPageText
{
    double width = 0;
    double height = 0;
    QList<TextRun> runs;
};

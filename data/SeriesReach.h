#pragma once

#include "data/Event.h"

#include <QDate>

// How far one repeating series reaches, as its top-up reads it: its first row (from which its
// grid is taken), the day that row was moved from if it was, and the latest day the series has
// covered (that of its latest row still on its own day, or a day a row was moved or removed
// from, whichever is later).
struct SeriesReach
{
    int ruleId = -1;
    Event first;
    QDate firstMovedFrom;
    QDate lastCovered;
};

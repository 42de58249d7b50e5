#pragma once

#include <QDate>
#include <QList>

#include "data/RecurrenceRule.h"

// Pure date logic of repeat rules: which calendar dates a series falls on, and how far ahead
// a series is written. Knows nothing of times of day, rows or the database.
namespace RecurrenceExpander {

// Most occurrences one expansion counts (those before the window included).
inline constexpr int kOccurrenceCap = 20000;

// Every occurrence d of the rule with from <= d <= to, ascending. The anchor is the date of the
// series' first event: it fixes the week grid, the first month and the first year.
QList<QDate> occurrences(const RecurrenceRule &rule, const QDate &anchor, const QDate &from,
                         const QDate &to);

// The first occurrence strictly after `after` and at most ten years later, or an invalid date.
QDate nextOccurrence(const RecurrenceRule &rule, const QDate &anchor, const QDate &after);

// True when the walk has to stop at `date`, given how many occurrences it has counted so far.
bool occurrenceLimitReached(const RecurrenceRule &rule, const QDate &date, int countSoFar,
                            const QDate &windowEnd);

// The last date up to which a series anchored at `anchor` is written.
QDate expansionHorizon(const RecurrenceRule &rule, const QDate &anchor);

} // namespace RecurrenceExpander

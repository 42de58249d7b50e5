#pragma once

#include <QString>

// The longest text the planner keeps of one value that comes from outside (a feed item, a PDF,
// an imported file). One huge value would otherwise be stored whole and drawn everywhere the
// value shows, stalling the window; a longer one is cut at a character boundary instead.
namespace TextBounds {

// Event and task titles, and the names of categories, presets and templates.
constexpr qsizetype title = 1000;
constexpr qsizetype location = 1000;
constexpr qsizetype course = 200;
constexpr qsizetype url = 4096;
// Free text: descriptions, notes, journal entries.
constexpr qsizetype longText = 100000;

// The text itself when it is no longer than `limit` characters (UTF-16 units); otherwise its
// start, cut at the last boundary between two user-perceived characters at or before `limit`,
// so no character, surrogate pair or combining sequence is split.
QString cut(const QString &text, qsizetype limit);

} // namespace TextBounds

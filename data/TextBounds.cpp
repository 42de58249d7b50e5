#include "data/TextBounds.h"

#include <QTextBoundaryFinder>

namespace TextBounds {

namespace {
// Enough for the longest sequence that can join across the limit in practice.
constexpr qsizetype lookAhead = 64;
} // namespace

QString cut(const QString &text, qsizetype limit)
{
    if (limit <= 0)
        return {};
    if (text.size() <= limit)
        return text;
    // Only the text around the cut is looked at, so a huge value costs no more than a short one;
    // the characters just beyond the limit tell whether the limit itself is a boundary.
    const qsizetype seen = qMin(text.size(), limit + lookAhead);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.constData(), seen);
    finder.setPosition(limit);
    const qsizetype end = finder.isAtBoundary() ? limit : finder.toPreviousBoundary();
    return text.left(qMax<qsizetype>(end, 0));
}

} // namespace TextBounds

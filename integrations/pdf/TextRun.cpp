/*
 * Joins two runs by size and horizontal gap alone; callers must first make sure that both share a
 * line.
 */
#include "integrations/pdf/TextRun.h"

#include <algorithm>

bool TextRun::tryAppend(const TextRun &next)
{
    const double large = std::max(fontSize, next.fontSize);
    const double small = std::min(fontSize, next.fontSize);
    if (small / std::max(large, 0.001) < 0.7)
        return false;
    const double base = std::max(large, 1.0);
    const double gap = next.x - xEnd;
    // Written as a negation so that a NaN gap is refused too; at size 10, gaps between -3 and 3
    // pass.
    if (!(gap > -0.3 * base && gap < 0.3 * base))
        return false;
    if (gap > 0.12 * base && !text.endsWith(QLatin1Char(' ')) &&
        !next.text.startsWith(QLatin1Char(' ')))
        text.append(QLatin1Char(' '));
    text.append(next.text);
    xEnd = std::max(xEnd, next.xEnd);
    return true;
}

/*
 * Turns a repeat rule into calendar dates by generating candidates in ascending order and
 * filtering them in one place. occurrences picks a generator by frequency; each generator feeds
 * dates to Walk::offer until that returns false, and offer applies the anchor, the window and the
 * end rules. Counting starts at the anchor even when the window starts later, so an "after_count"
 * rule ends on the same date whichever window is asked for. nextOccurrence is the same expansion
 * over a ten-year window.
 */
#include "models/RecurrenceExpander.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <algorithm>

namespace RecurrenceExpander {

namespace {

// Numbers match QDate::dayOfWeek, Monday 1 to Sunday 7, so walkWeekly can use them as offsets from
// a Monday.
const QHash<QString, int> &weekdayTokens()
{
    static const QHash<QString, int> tokens = {
        {QStringLiteral("mon"), 1}, {QStringLiteral("tue"), 2}, {QStringLiteral("wed"), 3},
        {QStringLiteral("thu"), 4}, {QStringLiteral("fri"), 5}, {QStringLiteral("sat"), 6},
        {QStringLiteral("sun"), 7},
    };
    return tokens;
}

// Unknown names are dropped and repeats kept once: "Fri, mon,fri" gives 1, 5. The result must be
// sorted, because the walk ends at the first date past its limit.
QList<int> weekdaySet(const QString &daysOfWeek)
{
    QList<int> days;
    const QStringList parts = daysOfWeek.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        const int day = weekdayTokens().value(part.trimmed().toLower(), 0);
        if (day > 0 && !days.contains(day))
            days.append(day);
    }
    std::sort(days.begin(), days.end());
    return days;
}

// Walks candidate dates in ascending order and applies the shared counting and end rules.
class Walk
{
public:
    Walk(const RecurrenceRule &rule, const QDate &anchor, const QDate &from, const QDate &to)
        : m_rule(rule)
        , m_anchor(anchor)
        , m_from(from)
        , m_to(to)
    {}

    // Offers one candidate; returns false once the walk is over.
    bool offer(const QDate &candidate)
    {
        if (!candidate.isValid())
            return false;
        // Skipped without being counted: a weekly rule may offer the Monday before a Wednesday
        // anchor.
        if (candidate < m_anchor)
            return true;
        if (occurrenceLimitReached(m_rule, candidate, m_count, m_to))
            return false;
        // Dates before the window are counted but not returned. With a count of 3, a daily rule
        // from the 1st and a window from the 3rd, only the 3rd is returned.
        if (candidate >= m_from)
            m_dates.append(candidate);
        ++m_count;
        return m_count < kOccurrenceCap;
    }

    QList<QDate> dates() const { return m_dates; }

private:
    const RecurrenceRule &m_rule;
    QDate m_anchor;
    QDate m_from;
    QDate m_to;
    int m_count = 0;
    QList<QDate> m_dates;
};

void walkDaily(Walk &walk, const QDate &anchor, int step)
{
    for (QDate day = anchor; walk.offer(day); day = day.addDays(step)) {
    }
}

void walkWeekly(Walk &walk, const QString &daysOfWeek, const QDate &anchor, const QDate &to,
                int step)
{
    const QList<int> days = weekdaySet(daysOfWeek);
    if (days.isEmpty()) {
        walkDaily(walk, anchor, 7 * step);
        return;
    }
    // Starts on the Monday of the anchor's week: a Wednesday anchor (3) goes back two days.
    // Stepping whole weeks from there keeps every second week aligned with the anchor.
    for (QDate week = anchor.addDays(1 - anchor.dayOfWeek()); week <= to;
         week = week.addDays(7 * step)) {
        for (int day : days) {
            if (!walk.offer(week.addDays(day - 1)))
                return;
        }
    }
}

QDate clampedDate(int year, int month, int day)
{
    const QDate first(year, month, 1);
    if (!first.isValid())
        return {};
    // A day the month lacks becomes its last day: 31 gives 29 in February 2024.
    return QDate(year, month, std::min(day, first.daysInMonth()));
}

void walkMonthly(Walk &walk, int wantedDay, const QDate &anchor, int step)
{
    const int day = wantedDay < 1 ? anchor.day() : wantedDay;
    const QDate firstOfAnchorMonth(anchor.year(), anchor.month(), 1);
    for (int months = 0;; months += step) {
        // Counted from the first of the anchor month, not from the previous candidate, so a 31st
        // shortened to 29 February is back on the 31st in March.
        const QDate month = firstOfAnchorMonth.addMonths(months);
        if (!walk.offer(clampedDate(month.year(), month.month(), day)))
            return;
    }
}

void walkYearly(Walk &walk, int wantedMonth, int wantedDay, const QDate &anchor, int step)
{
    const int month = wantedMonth < 1 ? anchor.month() : wantedMonth;
    const int day = wantedDay < 1 ? anchor.day() : wantedDay;
    for (int year = anchor.year();; year += step) {
        if (!walk.offer(clampedDate(year, month, day)))
            return;
    }
}

} // namespace

bool occurrenceLimitReached(const RecurrenceRule &rule, const QDate &date, int countSoFar,
                            const QDate &windowEnd)
{
    if (date > windowEnd)
        return true;
    // countSoFar excludes `date` itself, so a count of 3 stops at the fourth candidate.
    if (rule.endType == QLatin1String("after_count") && countSoFar >= rule.endCount)
        return true;
    if (rule.endType == QLatin1String("until_date") && rule.endDate.isValid() &&
        rule.endDate < date)
        return true;
    return false;
}

QList<QDate> occurrences(const RecurrenceRule &rule, const QDate &anchor, const QDate &from,
                         const QDate &to)
{
    if (!anchor.isValid() || !from.isValid() || !to.isValid() || to < from)
        return {};
    const int step = std::max(1, rule.intervalVal);
    const QString frequency = rule.frequency.toLower();
    Walk walk(rule, anchor, from, to);
    if (frequency == QLatin1String("daily"))
        walkDaily(walk, anchor, step);
    else if (frequency == QLatin1String("weekly"))
        walkWeekly(walk, rule.daysOfWeek, anchor, to, step);
    else if (frequency == QLatin1String("monthly"))
        walkMonthly(walk, rule.dayOfMonth, anchor, step);
    else if (frequency == QLatin1String("yearly"))
        walkYearly(walk, rule.monthOfYear, rule.dayOfMonth, anchor, step);
    return walk.dates();
}

QDate nextOccurrence(const RecurrenceRule &rule, const QDate &anchor, const QDate &after)
{
    if (!anchor.isValid() || !after.isValid())
        return {};
    const QList<QDate> dates = occurrences(rule, anchor, after.addDays(1), after.addYears(10));
    return dates.isEmpty() ? QDate() : dates.first();
}

QDate expansionHorizon(const RecurrenceRule &rule, const QDate &anchor)
{
    if (rule.endType == QLatin1String("until_date") && rule.endDate.isValid())
        return rule.endDate;
    // The count is what ends such a series, so the horizon is wide: ten yearly events need nine
    // years, more than the five given below.
    if (rule.endType == QLatin1String("after_count"))
        return anchor.addYears(100);
    const QString frequency = rule.frequency.toLower();
    if (frequency == QLatin1String("yearly"))
        return anchor.addYears(5);
    if (frequency == QLatin1String("monthly"))
        return anchor.addYears(2);
    return anchor.addYears(1);
}

} // namespace RecurrenceExpander

/*
 * Checks the dates that RecurrenceExpander works out from a repeat rule, a start date called the
 * anchor, and a window of dates. The cases are data rows: a RuleCase gives the rule in short form,
 * makeRule() turns it into the RecurrenceRule, and one test body per table compares the result.
 * Three entry points are covered: occurrences() for the dates in a window, expansionHorizon() for
 * how far ahead a rule is expanded, and nextOccurrence() for the first date after a given day. No
 * database or clock is involved, so the rows do not depend on each other.
 */
#include <QTest>

#include "models/RecurrenceExpander.h"
#include "tests/common/TestMain.h"

namespace {

// The defaults describe a plain weekly rule without an end, and a row spells out values only up to
// the last one it varies. The order of the constructor's parameters therefore matters to the rows
// below. Qt's meta-type system also needs the default constructor to hold the type in a test
// column.
struct RuleCase
{
    RuleCase(const QString &frequency = QStringLiteral("weekly"), int interval = 1,
             const QString &days = {}, int dayOfMonth = 0, int monthOfYear = 0,
             const QString &endType = QStringLiteral("never"), int endCount = 0,
             const QDate &endDate = {})
        : frequency(frequency)
        , interval(interval)
        , days(days)
        , dayOfMonth(dayOfMonth)
        , monthOfYear(monthOfYear)
        , endType(endType)
        , endCount(endCount)
        , endDate(endDate)
    {}

    QString frequency;
    int interval;
    QString days;
    int dayOfMonth;
    int monthOfYear;
    QString endType;
    int endCount;
    QDate endDate;
};

// Sets only the fields a RuleCase has; others keep what RecurrenceRule gives them. A braced list
// passed straight in, as some tests do, builds the RuleCase on the way.
RecurrenceRule makeRule(const RuleCase &given)
{
    RecurrenceRule rule;
    rule.frequency = given.frequency;
    rule.intervalVal = given.interval;
    rule.daysOfWeek = given.days;
    rule.dayOfMonth = given.dayOfMonth;
    rule.monthOfYear = given.monthOfYear;
    rule.endType = given.endType;
    rule.endCount = given.endCount;
    rule.endDate = given.endDate;
    return rule;
}

QDate d(int y, int m, int day)
{
    return QDate(y, m, day);
}

} // namespace

// Has to stand outside the namespace and after the full type. It lets addColumn and QFETCH carry a
// RuleCase.
Q_DECLARE_METATYPE(RuleCase)

class TestRecurrenceExpander : public QObject
{
    Q_OBJECT

private slots:
    void firstDates_data();
    void firstDates();
    void windowsAndLimits_data();
    void windowsAndLimits();
    void countCapStopsNeverEndingDailyRule();
    void horizon_data();
    void horizon();
    void nextOccurrence();
};

// The rows state how a series begins. The window may start after the anchor, and then earlier
// dates are left out of the result but still shape the series.
void TestRecurrenceExpander::firstDates_data()
{
    QTest::addColumn<RuleCase>("rule");
    QTest::addColumn<QDate>("anchor");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QList<QDate>>("expected");

    const QDate jan1 = d(2024, 1, 1);
    // An interval below 1 is taken as 1. Without that, 0 would never advance and -3 would run
    // backwards.
    QTest::newRow("daily interval 0 steps one day")
        << RuleCase{QStringLiteral("daily"), 0} << jan1 << jan1
        << QList<QDate>{jan1, d(2024, 1, 2), d(2024, 1, 3), d(2024, 1, 4)};
    QTest::newRow("daily negative interval steps one day")
        << RuleCase{QStringLiteral("daily"), -3} << jan1 << jan1
        << QList<QDate>{jan1, d(2024, 1, 2), d(2024, 1, 3), d(2024, 1, 4)};
    QTest::newRow("weekly mon,wed from a Tuesday")
        << RuleCase{QStringLiteral("weekly"), 1, QStringLiteral("mon,wed")} << d(2024, 1, 2)
        << d(2024, 1, 3)
        << QList<QDate>{d(2024, 1, 3), d(2024, 1, 8), d(2024, 1, 10), d(2024, 1, 15)};
    // Names in the day list are trimmed and compared without regard to case, while empty, repeated
    // and unknown ones drop out. The result equals that of "mon,wed" above.
    QTest::newRow("weekly day list is forgiving")
        << RuleCase{QStringLiteral("weekly"), 1, QStringLiteral(" Mon, WED,,wed,xyz")}
        << d(2024, 1, 2) << d(2024, 1, 3)
        << QList<QDate>{d(2024, 1, 3), d(2024, 1, 8), d(2024, 1, 10), d(2024, 1, 15)};
    // Weeks are counted from the one holding the anchor. Wednesday 3 January gives Friday the 5th
    // in that same week, then every 14 days.
    QTest::newRow("every other week on fri")
        << RuleCase{QStringLiteral("weekly"), 2, QStringLiteral("fri")} << d(2024, 1, 3)
        << d(2024, 1, 3) << QList<QDate>{d(2024, 1, 5), d(2024, 1, 19), d(2024, 2, 2)};
    QTest::newRow("weekly without days keeps the anchor's weekday")
        << RuleCase{QStringLiteral("weekly"), 3} << d(2024, 1, 4) << d(2024, 1, 4)
        << QList<QDate>{d(2024, 1, 4), d(2024, 1, 25), d(2024, 2, 15)};
    QTest::newRow("capitalised frequency")
        << RuleCase{QStringLiteral("Weekly"), 1, QStringLiteral("fri")} << d(2024, 1, 3)
        << d(2024, 1, 3) << QList<QDate>{d(2024, 1, 5), d(2024, 1, 12), d(2024, 1, 19)};
    // The clamp starts from the rule's day 31 in each month and not from the previous date.
    // Otherwise, once February had given the 28th, March would stay on the 28th instead of
    // returning to the 31st.
    QTest::newRow("monthly on the 31st clamps month by month")
        << RuleCase{QStringLiteral("monthly"), 1, {}, 31} << d(2023, 1, 31) << d(2023, 2, 1)
        << QList<QDate>{d(2023, 2, 28), d(2023, 3, 31), d(2023, 4, 30), d(2023, 5, 31)};
    // 5 March lies in the anchor's month but before the anchor, so it is no occurrence.
    QTest::newRow("monthly on the 5th from the 20th starts next month")
        << RuleCase{QStringLiteral("monthly"), 1, {}, 5} << d(2024, 3, 20) << d(2024, 3, 20)
        << QList<QDate>{d(2024, 4, 5), d(2024, 5, 5), d(2024, 6, 5)};
    QTest::newRow("monthly day 40 is the last day")
        << RuleCase{QStringLiteral("monthly"), 1, {}, 40} << d(2024, 1, 10) << d(2024, 1, 10)
        << QList<QDate>{d(2024, 1, 31), d(2024, 2, 29), d(2024, 3, 31)};
    // A day of 0 means "not set" and falls back to the anchor's 10th; a day of 40, as above, is
    // cut to the month's length.
    QTest::newRow("monthly day 0 takes the anchor's day")
        << RuleCase{QStringLiteral("monthly"), 2, {}, 0} << d(2024, 1, 10) << d(2024, 1, 10)
        << QList<QDate>{d(2024, 1, 10), d(2024, 3, 10), d(2024, 5, 10)};
    // With neither month nor day given, both come from the anchor. The 29th turns into the 28th in
    // common years and comes back in 2028.
    QTest::newRow("yearly on 29 February")
        << RuleCase{QStringLiteral("yearly")} << d(2024, 2, 29) << d(2024, 3, 1)
        << QList<QDate>{d(2025, 2, 28), d(2026, 2, 28), d(2027, 2, 28), d(2028, 2, 29)};
    // The anchor on 1 January uses up the first of the three even though the window starts a day
    // later, so two dates remain.
    QTest::newRow("after_count 3 counts the anchor")
        << RuleCase{QStringLiteral("daily"), 1, {}, 0, 0, QStringLiteral("after_count"), 3} << jan1
        << d(2024, 1, 2) << QList<QDate>{d(2024, 1, 2), d(2024, 1, 3)};
}

void TestRecurrenceExpander::firstDates()
{
    QFETCH(RuleCase, rule);
    QFETCH(QDate, anchor);
    QFETCH(QDate, from);
    QFETCH(QList<QDate>, expected);
    // Five years is more than enough for the expected dates. Only that many are taken from the
    // front: a shorter result fails the comparison, while later dates are not looked at.
    const QList<QDate> dates =
        RecurrenceExpander::occurrences(makeRule(rule), anchor, from, from.addYears(5));
    QCOMPARE(dates.mid(0, expected.size()), expected);
}

// Where a count of 0 is expected, the last date is left invalid and is not compared.
void TestRecurrenceExpander::windowsAndLimits_data()
{
    QTest::addColumn<RuleCase>("rule");
    QTest::addColumn<QDate>("anchor");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<int>("count");
    QTest::addColumn<QDate>("last");

    const QDate jan1 = d(2024, 1, 1);
    const RuleCase daily{QStringLiteral("daily")};
    QTest::newRow("until date includes the end date")
        << RuleCase{QStringLiteral("daily"), 1, {}, 0, 0, QStringLiteral("until_date"), 0,
                    d(2024, 1, 10)}
        << jan1 << jan1 << d(2024, 12, 31) << 10 << d(2024, 1, 10);
    // A missing end date sets no limit, so the window alone ends the series.
    QTest::newRow("until date without a date never ends")
        << RuleCase{QStringLiteral("daily"), 1, {}, 0, 0, QStringLiteral("until_date")} << jan1
        << jan1 << d(2024, 1, 31) << 31 << d(2024, 1, 31);
    // A count of 0 is a real limit and not "unset": even the anchor is refused.
    QTest::newRow("end count 0 admits nothing")
        << RuleCase{QStringLiteral("daily"), 1, {}, 0, 0, QStringLiteral("after_count"), 0} << jan1
        << jan1 << d(2024, 1, 31) << 0 << QDate();
    // The end type is matched exactly, unlike the frequency, where "Weekly" works. An unknown end
    // type counts as no limit, so the 2 is ignored and all 31 days appear.
    QTest::newRow("end type differing in case sets no limit")
        << RuleCase{QStringLiteral("daily"), 1, {}, 0, 0, QStringLiteral("After_Count"), 2} << jan1
        << jan1 << d(2024, 1, 31) << 31 << d(2024, 1, 31);
    // The frequency is not trimmed, though the names in the day list are.
    QTest::newRow("frequency with a blank gives nothing")
        << RuleCase{QStringLiteral(" weekly")} << jan1 << jan1 << d(2024, 3, 1) << 0 << QDate();
    QTest::newRow("unknown frequency gives nothing")
        << RuleCase{QStringLiteral("hourly")} << jan1 << jan1 << d(2024, 3, 1) << 0 << QDate();
    // A month out of range empties the result, whereas a day out of range is clamped.
    QTest::newRow("yearly month 13 gives nothing")
        << RuleCase{QStringLiteral("yearly"), 1, {}, 1, 13} << jan1 << jan1 << d(2030, 1, 1) << 0
        << QDate();
    QTest::newRow("window ending before it starts")
        << daily << jan1 << d(2024, 2, 1) << d(2024, 1, 1) << 0 << QDate();
    QTest::newRow("invalid anchor") << daily << QDate() << jan1 << d(2024, 2, 1) << 0 << QDate();
    // The window opens the day after the anchor and holds 52 Mondays, 52 Wednesdays and 52
    // Fridays, 156 in all. Monday 5 May 2025 is the last, since the window closes on the Tuesday.
    QTest::newRow("weekly mon,wed,fri over a year")
        << RuleCase{QStringLiteral("weekly"), 1, QStringLiteral("mon,wed,fri")} << d(2024, 5, 6)
        << d(2024, 5, 7) << d(2025, 5, 6) << 156 << d(2025, 5, 5);
}

void TestRecurrenceExpander::windowsAndLimits()
{
    QFETCH(RuleCase, rule);
    QFETCH(QDate, anchor);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(int, count);
    QFETCH(QDate, last);
    const QList<QDate> dates = RecurrenceExpander::occurrences(makeRule(rule), anchor, from, to);
    QCOMPARE(dates.size(), count);
    // constLast() must not be called on an empty list, so rows expecting no dates skip it.
    if (count > 0)
        QCOMPARE(dates.constLast(), last);
    QVERIFY(std::is_sorted(dates.cbegin(), dates.cend()));
}

// The window holds 36525 days and the rule allows 50000, so neither of them is what stops the
// series. The anchor lies one day before the window yet uses up one place under the cap, hence the
// minus one.
void TestRecurrenceExpander::countCapStopsNeverEndingDailyRule()
{
    const RecurrenceRule rule =
        makeRule({QStringLiteral("daily"), 1, {}, 0, 0, QStringLiteral("after_count"), 50000});
    const QDate anchor(2000, 1, 1);
    const QList<QDate> dates =
        RecurrenceExpander::occurrences(rule, anchor, anchor.addDays(1), anchor.addYears(100));
    QCOMPARE(dates.size(), RecurrenceExpander::kOccurrenceCap - 1);
}

// Rules without an end reach further the rarer they repeat: one year for daily and weekly, two for
// monthly, five for yearly.
void TestRecurrenceExpander::horizon_data()
{
    QTest::addColumn<RuleCase>("rule");
    QTest::addColumn<QDate>("anchor");
    QTest::addColumn<QDate>("expected");

    const QDate mar15 = d(2024, 3, 15);
    QTest::newRow("weekly never") << RuleCase{QStringLiteral("weekly")} << mar15 << d(2025, 3, 15);
    QTest::newRow("daily never") << RuleCase{QStringLiteral("daily")} << mar15 << d(2025, 3, 15);
    QTest::newRow("monthly never")
        << RuleCase{QStringLiteral("monthly")} << mar15 << d(2026, 3, 15);
    QTest::newRow("yearly never") << RuleCase{QStringLiteral("yearly")} << mar15 << d(2029, 3, 15);
    // The horizon is not worked out from the count. Five daily dates would end on 19 March 2024,
    // yet the result lies 100 years after the anchor.
    QTest::newRow("after count") << RuleCase{QStringLiteral("daily"),       1, {}, 0, 0,
                                             QStringLiteral("after_count"), 5}
                                 << mar15 << d(2124, 3, 15);
    QTest::newRow("until date") << RuleCase{QStringLiteral("daily"),      1, {},           0, 0,
                                            QStringLiteral("until_date"), 0, d(2024, 6, 1)}
                                << mar15 << d(2024, 6, 1);
    QTest::newRow("until without a date follows the frequency")
        << RuleCase{QStringLiteral("monthly"), 1, {}, 0, 0, QStringLiteral("until_date")} << mar15
        << d(2026, 3, 15);
    // A year after 29 February is 28 February, as QDate::addYears() gives it.
    QTest::newRow("leap day") << RuleCase{QStringLiteral("daily")} << d(2024, 2, 29)
                              << d(2025, 2, 28);
}

void TestRecurrenceExpander::horizon()
{
    QFETCH(RuleCase, rule);
    QFETCH(QDate, anchor);
    QFETCH(QDate, expected);
    QCOMPARE(RecurrenceExpander::expansionHorizon(makeRule(rule), anchor), expected);
}

// The search starts strictly after the given day: 8 January is itself a Monday, but the answer is
// the 15th. When the rule has run out or the anchor is invalid, the result is an invalid date,
// which callers must test for.
void TestRecurrenceExpander::nextOccurrence()
{
    const RecurrenceRule mondays = makeRule({QStringLiteral("weekly"), 1, QStringLiteral("mon")});
    QCOMPARE(RecurrenceExpander::nextOccurrence(mondays, d(2024, 1, 1), d(2024, 1, 8)),
             d(2024, 1, 15));
    const RecurrenceRule until = makeRule(
        {QStringLiteral("daily"), 1, {}, 0, 0, QStringLiteral("until_date"), 0, d(2024, 1, 10)});
    QVERIFY(!RecurrenceExpander::nextOccurrence(until, d(2024, 1, 1), d(2024, 1, 10)).isValid());
    QVERIFY(!RecurrenceExpander::nextOccurrence(until, QDate(), d(2024, 1, 5)).isValid());
}

TANDRY_TEST_MAIN(TestRecurrenceExpander)
#include "tst_recurrence_expander.moc"

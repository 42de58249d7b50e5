/*
 * Works out a year's holidays from calendar rules and answers month and day queries from that
 * list. Each query rebuilds the whole list for its year and filters it, so nothing is cached
 * between calls. The only state is the on/off switch, read from the key-value store at
 * construction and written back on each change. While it is off both queries return empty results,
 * but the static date functions still work.
 */
#include "appearance/HolidayProvider.h"

#include "data/KeyValueStore.h"

namespace {

const QString kEnabledKey = QStringLiteral("holidays.enabled");

// The n-th given weekday (1 = Monday .. 7 = Sunday) of a month.
QDate nthWeekday(int year, int month, int weekday, int n)
{
    // Steps to the first matching day, then adds whole weeks. For the third Monday of January 2024
    // the 1st already matches, so 14 days lead to the 15th. The result is not held to the month: a
    // fifth weekday may land in the next one.
    QDate day(year, month, 1);
    while (day.dayOfWeek() != weekday)
        day = day.addDays(1);
    return day.addDays(7 * (n - 1));
}

QDate lastMondayOfMay(int year)
{
    // In 2024 the 31st is a Friday, so four steps back give the 27th.
    QDate day(year, 5, 31);
    while (day.dayOfWeek() != Qt::Monday)
        day = day.addDays(-1);
    return day;
}

} // namespace

// The fallback handed to the store is "1"; any other text than "1" reads as off.
HolidayProvider::HolidayProvider(QObject *parent)
    : QObject(parent)
    , m_enabled(KeyValueStore::value(kEnabledKey, QStringLiteral("1")) == QLatin1String("1"))
{}

void HolidayProvider::setEnabled(bool on)
{
    // An unchanged value neither writes nor signals, so a binding that sets it back cannot loop.
    if (on == m_enabled)
        return;
    m_enabled = on;
    KeyValueStore::setValue(kEnabledKey, on ? QStringLiteral("1") : QStringLiteral("0"));
    emit enabledChanged();
}

QDate HolidayProvider::easterSunday(int year)
{
    // Anonymous Gregorian algorithm (Meeus/Jones/Butcher).
    const int a = year % 19;
    const int b = year / 100;
    const int c = year % 100;
    const int d = b / 4;
    const int e = b % 4;
    const int f = (b + 8) / 25;
    const int g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4;
    const int k = c % 4;
    // The 32 keeps the sum from going below zero: the two subtracted terms reach at most 29 and 3.
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    // Packs month and day into one number, split by 31 below. For 2024 it is 4 + 5 - 0 + 114 =
    // 123: 123 / 31 = 3 and 123 % 31 + 1 = 31, so 31 March.
    const int n = h + l - 7 * m + 114;
    return QDate(year, n / 31, n % 31 + 1);
}

QList<HolidayProvider::Holiday> HolidayProvider::holidaysForYear(int year)
{
    // Year 0 and years outside the calendar have no valid dates; the weekday search would
    // never end on them.
    if (year < 1 || !QDate(year, 12, 31).isValid())
        return {};
    const auto star = QStringLiteral("star");
    const auto tree = QStringLiteral("christmas_tree");
    // The order is fixed, not sorted by date: Father's Day falls on 15 to 21 June, so it can come
    // before Juneteenth or share its day.
    return {
        {QDate(year, 1, 1), QStringLiteral("New Year's Day"), QStringLiteral("party_popper")},
        {nthWeekday(year, 1, Qt::Monday, 3), QStringLiteral("Martin Luther King Jr. Day"), star},
        {QDate(year, 2, 14), QStringLiteral("Valentine's Day"),
         QStringLiteral("heart_with_ribbon")},
        {nthWeekday(year, 2, Qt::Monday, 3), QStringLiteral("Presidents' Day"), star},
        {QDate(year, 3, 17), QStringLiteral("St. Patrick's Day"),
         QStringLiteral("four_leaf_clover")},
        {easterSunday(year), QStringLiteral("Easter"), QStringLiteral("hatching_chick")},
        {nthWeekday(year, 5, Qt::Sunday, 2), QStringLiteral("Mother's Day"),
         QStringLiteral("bouquet")},
        {lastMondayOfMay(year), QStringLiteral("Memorial Day"), star},
        {QDate(year, 6, 19), QStringLiteral("Juneteenth"), star},
        {nthWeekday(year, 6, Qt::Sunday, 3), QStringLiteral("Father's Day"),
         QStringLiteral("wrapped_gift")},
        {QDate(year, 7, 4), QStringLiteral("Independence Day"), QStringLiteral("fireworks")},
        {nthWeekday(year, 9, Qt::Monday, 1), QStringLiteral("Labor Day"),
         QStringLiteral("briefcase")},
        {nthWeekday(year, 10, Qt::Monday, 2), QStringLiteral("Indigenous Peoples' Day"), star},
        {QDate(year, 10, 31), QStringLiteral("Halloween"), QStringLiteral("jack-o-lantern")},
        {QDate(year, 11, 11), QStringLiteral("Veterans Day"), star},
        {nthWeekday(year, 11, Qt::Thursday, 4), QStringLiteral("Thanksgiving"),
         QStringLiteral("turkey")},
        {QDate(year, 12, 24), QStringLiteral("Christmas Eve"), tree},
        {QDate(year, 12, 25), QStringLiteral("Christmas"), tree},
        {QDate(year, 12, 31), QStringLiteral("New Year's Eve"), QStringLiteral("sparkles")},
    };
}

// QML does not track what an invokable reads, so a binding that calls this must also read enabled
// to run again on a switch. A month outside 1 to 12 matches nothing.
QVariantList HolidayProvider::inMonth(int year, int month) const
{
    QVariantList result;
    if (!m_enabled)
        return result;
    for (const Holiday &holiday : holidaysForYear(year)) {
        if (holiday.date.month() != month)
            continue;
        result.append(QVariantMap{{QStringLiteral("date"), holiday.date.toString(Qt::ISODate)},
                                  {QStringLiteral("day"), holiday.date.day()},
                                  {QStringLiteral("name"), holiday.name},
                                  {QStringLiteral("sticker"), holiday.sticker}});
    }
    return result;
}

QVariantMap HolidayProvider::on(int year, int month, int day) const
{
    if (!m_enabled)
        return {};
    const QDate date(year, month, day);
    if (!date.isValid())
        return {};
    // The first match wins: on 19 June 2022 the answer is Juneteenth, though Father's Day is the
    // same date.
    for (const Holiday &holiday : holidaysForYear(year)) {
        if (holiday.date == date)
            return {{QStringLiteral("name"), holiday.name},
                    {QStringLiteral("sticker"), holiday.sticker}};
    }
    return {};
}

/*
 * Recognises the short texts of a schedule: weekday names, time ranges, printed time stamps and
 * PDF date strings. The readers match a text against a pattern, turn the captured groups into
 * numbers and range-check the result. Text that doesn't fit is an ordinary outcome, told by the
 * return value (0, false, -1 or an invalid date), so the parser can try one reader after another
 * on the same line.
 */
#include "integrations/ScheduleTextRecognisers.h"

#include "integrations/SchedulePdfParser.h"

#include <QDateTime>
#include <QHash>
#include <QRegularExpression>

namespace {

constexpr int minutesPerDay = 1440;
constexpr int maxZoneOffsetSecs = 16 * 3600;

// A captured number; 0 when the group is empty or does not fit an int.
int groupNumber(const QRegularExpressionMatch &match, int group, int fallback = 0)
{
    // An optional group that took no part in the match is empty and gives the fallback, which lets
    // a missing month or day count as 1.
    const QString text = match.captured(group);
    if (text.isEmpty())
        return fallback;
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : 0;
}

// "25" means 2025, while four digits are taken as they stand.
int yearOf(const QString &text)
{
    const int year = text.toInt();
    return text.size() == 2 ? 2000 + year : year;
}

// The time of day must be there for the text to count as a stamp, but it isn't captured, since
// callers need the date alone.
const QRegularExpression &slashedStamp()
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(^(\d{1,2})/(\d{1,2})/(\d{2}|\d{4}),?\s+\d{1,2}:\d{2}(?::\d{2})?\s*)"
                       R"((?:[ap]\.?\s*m\.?)?$)"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

} // namespace

namespace ScheduleText {

int parseWeekdayName(const QString &text)
{
    static const QHash<QString, int> names = {
        {QStringLiteral("mon"), 1},     {QStringLiteral("monday"), 1},
        {QStringLiteral("tue"), 2},     {QStringLiteral("tues"), 2},
        {QStringLiteral("tuesday"), 2}, {QStringLiteral("wed"), 3},
        {QStringLiteral("weds"), 3},    {QStringLiteral("wednesday"), 3},
        {QStringLiteral("thu"), 4},     {QStringLiteral("thur"), 4},
        {QStringLiteral("thurs"), 4},   {QStringLiteral("thursday"), 4},
        {QStringLiteral("fri"), 5},     {QStringLiteral("friday"), 5},
        {QStringLiteral("sat"), 6},     {QStringLiteral("saturday"), 6},
        {QStringLiteral("sun"), 7},     {QStringLiteral("sunday"), 7},
    };
    // Case and trailing punctuation don't matter: "Tues.," becomes "tues" and gives 2.
    QString word = text.trimmed().toLower();
    while (word.endsWith(QLatin1Char('.')) || word.endsWith(QLatin1Char(',')))
        word.chop(1);
    return names.value(word, 0);
}

// Each side has its own marker: "9:00 - 5:00 PM" gives 540 and 1020, the first read on the 24-hour
// clock. An end before the start is accepted, as "10:00 PM - 2:00 AM" gives 1320 and 120. Once the
// pattern matches, both outputs are written even if the result is false.
bool parseTimeRange(const QString &text, int &start, int &end)
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(^(\d{1,2}):(\d{2})\s*(?:([ap])\.?\s*m\.?)?\s*(?:-|–|—|to)\s*)"
                       R"((\d{1,2}):(\d{2})\s*(?:([ap])\.?\s*m\.?)?$)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return false;
    start = minutesOfDay(match.captured(1), match.captured(2), match.captured(3));
    end = minutesOfDay(match.captured(4), match.captured(5), match.captured(6));
    return start >= 0 && end >= 0;
}

int minutesOfDay(const QString &hourText, const QString &minuteText, const QString &marker)
{
    bool ok = false;
    int hour = hourText.toInt(&ok);
    if (!ok)
        hour = 0;
    int minute = minuteText.toInt(&ok);
    if (!ok)
        minute = 0;
    if (minute > 59)
        return -1;
    // Without a marker the hour is on the 24-hour clock, so 0 to 23 are valid.
    if (marker.isEmpty())
        return hour <= 23 ? hour * 60 + minute : -1;
    if (hour < 1 || hour > 12)
        return -1;
    // Twelve counts as zero before the afternoon is added: 12:30 AM is 30 and 12:30 PM is 750.
    hour %= 12;
    if (marker.compare(QLatin1String("p"), Qt::CaseInsensitive) == 0)
        hour += 12;
    return hour * 60 + minute;
}

QTime timeFromMinutes(int minutes)
{
    // The second modulo handles negative input: -30 becomes 1410, which is 23:30, and 1680 becomes
    // 240, which is 4:00.
    const int wrapped = ((minutes % minutesPerDay) + minutesPerDay) % minutesPerDay;
    return QTime(wrapped / 60, wrapped % 60);
}

} // namespace ScheduleText

QDate SchedulePdfParser::parsePdfDate(const QString &text)
{
    // Parts after the year are optional, and the pattern has no end anchor, so trailing text is
    // ignored.
    static const QRegularExpression pattern(
        QStringLiteral(R"(^(?:D:)?(\d{4})(\d{2})?(\d{2})?(\d{2})?(\d{2})?(\d{2})?)"
                       R"((?:([Zz+\-])(\d{2})?'?(\d{2})?'?)?)"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return {};
    const QDate date(groupNumber(match, 1), groupNumber(match, 2, 1), groupNumber(match, 3, 1));
    const QTime time(groupNumber(match, 4), groupNumber(match, 5), groupNumber(match, 6));
    if (!date.isValid() || !time.isValid())
        return {};
    // Without a zone the printed date is taken as local and isn't converted.
    const QString zone = match.captured(7);
    if (zone.isEmpty())
        return date;
    int offset = 0;
    if (zone != QLatin1String("Z") && zone != QLatin1String("z")) {
        offset = (groupNumber(match, 8) * 60 + groupNumber(match, 9)) * 60;
        if (zone == QLatin1String("-"))
            offset = -offset;
        if (offset < -maxZoneOffsetSecs || offset > maxZoneOffsetSecs)
            return {};
    }
    // Conversion can move the date: 19:02 on 4 March at -07'00' is 2:02 UTC on 5 March, so a
    // computer on UTC gets the 5th.
    const QDateTime moment = offset == 0 ? QDateTime(date, time, Qt::UTC)
                                         : QDateTime(date, time, Qt::OffsetFromUTC, offset);
    return moment.toLocalTime().date();
}

// The patterns start at the first character, so the text must come in without leading spaces.
QDate SchedulePdfParser::parsePrintedTimestamp(const QString &text)
{
    static const QRegularExpression dotted(
        QStringLiteral(R"(^(\d{1,2})\.(\d{1,2})\.(\d{2}|\d{4}),?\s+\d{1,2}:\d{2}(?::\d{2})?$)"));
    static const QRegularExpression iso(
        QStringLiteral(R"(^(\d{4})-(\d{2})-(\d{2}),?[ T]\d{1,2}:\d{2}(?::\d{2})?$)"));

    QRegularExpressionMatch match = slashedStamp().match(text);
    if (match.hasMatch()) {
        const int a = groupNumber(match, 1);
        const int b = groupNumber(match, 2);
        const int year = yearOf(match.captured(3));
        // Month first, unless the first number can't be a month: "3/4/25" is 4 March, "25/3/25" is
        // 25 March. A pair that fits neither way gives an invalid date.
        return a <= 12 ? QDate(year, a, b) : QDate(year, b, a);
    }
    match = dotted.match(text);
    // Dotted dates put the day first: "4.3.2025, 19:02" is 4 March.
    if (match.hasMatch())
        return QDate(yearOf(match.captured(3)), groupNumber(match, 2), groupNumber(match, 1));
    match = iso.match(text);
    if (match.hasMatch())
        return QDate(groupNumber(match, 1), groupNumber(match, 2), groupNumber(match, 3));
    return {};
}

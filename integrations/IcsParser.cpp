#include "integrations/IcsParser.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <limits>

namespace {

constexpr int maxZoneIdLength = 64;
constexpr int maxTzidLength = 256;
// A fixed offset beyond this is no zone.
constexpr int maxOffsetSeconds = 16 * 3600;
// Longer feed durations count as zero, like numbers too large to read.
constexpr qint64 maxDurationSeconds = qint64(10000) * 366 * 86400;

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool isAsciiDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

// The value of `count` ASCII digits at `from`, or -1.
int digitsAt(QStringView text, qsizetype from, int count)
{
    if (from + count > text.size())
        return -1;
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const QChar c = text.at(from + i);
        if (!isAsciiDigit(c))
            return -1;
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

bool isAscii(QStringView text)
{
    for (const QChar c : text) {
        if (c.unicode() > 0x7F)
            return false;
    }
    return true;
}

// True when the text, upper-cased, is the given upper-case ASCII word.
bool isWord(QStringView text, QLatin1StringView word)
{
    if (isAscii(text))
        return text.compare(word, Qt::CaseInsensitive) == 0;
    return text.toString().toUpper() == word;
}

bool isOneOf(QChar c, const char *set)
{
    for (; *set; ++set) {
        if (c == QLatin1Char(*set))
            return true;
    }
    return false;
}

// "+HHMM" or "+HHMMSS"; false when the text is neither.
bool readUtcOffset(QStringView text, qint32 &seconds)
{
    if (text.size() != 5 && text.size() != 7)
        return false;
    const QChar sign = text.at(0);
    if (sign != QLatin1Char('+') && sign != QLatin1Char('-'))
        return false;
    const int hours = digitsAt(text, 1, 2);
    const int minutes = digitsAt(text, 3, 2);
    const int secs = text.size() == 7 ? digitsAt(text, 5, 2) : 0;
    if (hours < 0 || minutes < 0 || secs < 0)
        return false;
    seconds = hours * 3600 + minutes * 60 + secs;
    if (sign == QLatin1Char('-'))
        seconds = -seconds;
    return true;
}

// One part of a duration: the number times its unit, or false when it does not fit.
bool addDurationPart(const QString &digits, qint64 unit, qint64 &total)
{
    if (digits.isEmpty())
        return true;
    bool ok = false;
    const qint64 count = digits.toLongLong(&ok);
    if (!ok)
        return true; // a number too large to read counts as 0
    qint64 part = 0;
    return !__builtin_mul_overflow(count, unit, &part) &&
           !__builtin_add_overflow(total, part, &total);
}

// Signed length of an iCalendar DURATION in seconds; false when the text is no duration.
bool readDuration(const QString &text, qint64 &seconds)
{
    static const QRegularExpression pattern(QStringLiteral(
        "^([+-])?P(?:(\\d+)W)?(?:(\\d+)D)?(?:T(?:(\\d+)H)?(?:(\\d+)M)?(?:(\\d+)S)?)?$"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed().toUpper());
    if (!match.hasMatch())
        return false;
    const qint64 units[] = {604800, 86400, 3600, 60, 1};
    qint64 total = 0;
    for (int group = 2; group <= 6; ++group) {
        if (!addDurationPart(match.captured(group), units[group - 2], total)) {
            total = 0;
            break;
        }
    }
    if (total > maxDurationSeconds)
        total = 0;
    seconds = match.captured(1) == QLatin1String("-") ? -total : total;
    return true;
}

// Qt reads an id it does not find in the zone database as a POSIX rule, and takes a plain word
// for UTC; only ids that the database holds count as zones.
bool zoneDatabaseHas(const QString &id)
{
    return QTimeZone::isTimeZoneIdAvailable(id.toLatin1()) ||
           QFileInfo(QStringLiteral("/usr/share/zoneinfo/") + id).isFile();
}

} // namespace

// The unfolded lines, each ended by a line feed, still as bytes: joining before decoding keeps
// a character that a fold cut in two whole.
QByteArray IcsParser::unfoldedBytes(const QByteArray &data)
{
    const char *bytes = data.constData();
    const qsizetype size = data.size();
    qsizetype pos = data.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    QByteArray joined;
    joined.reserve(size + 1);
    while (pos < size) {
        qsizetype end = pos;
        while (end < size && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        const qsizetype start = pos;
        const qsizetype length = end - start;
        pos = (end + 1 < size && bytes[end] == '\r' && bytes[end + 1] == '\n') ? end + 2 : end + 1;
        if (length == 0)
            continue;
        if (isBlank(bytes[start]) && !joined.isEmpty()) {
            joined.chop(1); // continue the last line
            joined.append(bytes + start + 1, length - 1);
        } else {
            joined.append(bytes + start, length);
        }
        joined.append('\n');
    }
    return joined;
}

QStringList IcsParser::unfoldLines(const QByteArray &data)
{
    const QByteArray joined = unfoldedBytes(data);
    QStringList lines;
    qsizetype start = 0;
    while (start < joined.size()) {
        const qsizetype end = joined.indexOf('\n', start);
        lines.append(QString::fromUtf8(joined.constData() + start, end - start));
        start = end + 1;
    }
    return lines;
}

bool IcsParser::parseLineView(QStringView line, LineView &out)
{
    const qsizetype size = line.size();
    qsizetype pos = 0;
    while (pos < size && !isOneOf(line[pos], ";:"))
        ++pos;
    if (pos == size)
        return false;
    out.name = line.first(pos).trimmed();
    if (out.name.isEmpty())
        return false;
    out.params.clear();

    while (true) {
        if (line[pos] == QLatin1Char(':')) {
            out.value = line.sliced(pos + 1);
            return true;
        }
        ++pos; // past ';'
        const qsizetype nameStart = pos;
        while (pos < size && !isOneOf(line[pos], ";=:"))
            ++pos;
        const QStringView paramName = line.sliced(nameStart, pos - nameStart).trimmed();
        QString paramValue;
        if (pos < size && line[pos] == QLatin1Char('=') && pos != size - 1) {
            ++pos;
            while (true) {
                if (pos < size && line[pos] == QLatin1Char('"')) {
                    const qsizetype close = line.indexOf(QLatin1Char('"'), pos + 1);
                    if (close < 0)
                        return false;
                    paramValue += line.sliced(pos + 1, close - pos - 1);
                    pos = close + 1;
                } else {
                    const qsizetype valueStart = pos;
                    while (pos < size && !isOneOf(line[pos], ",:;"))
                        ++pos;
                    paramValue += line.sliced(valueStart, pos - valueStart);
                }
                if (pos < size && line[pos] == QLatin1Char(',')) {
                    paramValue += QLatin1Char(',');
                    ++pos;
                    continue;
                }
                break;
            }
        }
        if (!paramName.isEmpty())
            out.params.insert(paramName.toString().toUpper(), paramValue);
        if (pos >= size || !isOneOf(line[pos], ";:"))
            return false;
    }
}

bool IcsParser::parseContentLine(const QString &line, IcsContentLine &out)
{
    LineView view;
    if (!parseLineView(line, view))
        return false;
    out.name = view.name.toString().toUpper();
    out.params = view.params;
    out.value = view.value.toString();
    return true;
}

QString IcsParser::unescapeText(const QString &text)
{
    return unescape(text);
}

QString IcsParser::unescape(QStringView text)
{
    if (!text.contains(QLatin1Char('\\')))
        return text.toString();
    QString result;
    result.reserve(text.size());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\\') || i + 1 == size) {
            result.append(c);
            continue;
        }
        const QChar next = text.at(++i);
        switch (next.unicode()) {
        case 'n':
        case 'N':
            result.append(QLatin1Char('\n'));
            break;
        case '\\':
        case ',':
        case ';':
        case ':':
        case '"':
            result.append(next);
            break;
        default:
            result.append(c);
            result.append(next);
        }
    }
    return result;
}

bool IcsParser::isPlausibleZoneId(const QString &id)
{
    if (id.isEmpty() || id.size() > maxZoneIdLength)
        return false;
    if (id.startsWith(QLatin1Char('/')) || id.endsWith(QLatin1Char('/')) ||
        id.contains(QLatin1String("//")))
        return false;
    for (const QChar c : id) {
        const char16_t u = c.unicode();
        const bool allowed = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') ||
                             (u >= '0' && u <= '9') || u == '_' || u == '+' || u == '-' || u == '/';
        if (!allowed)
            return false;
    }
    return true;
}

bool IcsParser::parse(const QByteArray &data)
{
    m_errorString.clear();
    m_calendarName.clear();
    m_events.clear();
    m_tzOffsets.clear();
    m_zoneCache.clear();
    // Local times through the zone data, read once, rather than the C library on every value.
    m_localZone = QTimeZone::systemTimeZone();

    // One decoding of the whole unfolded input; the lines are slices of it.
    const QString text = QString::fromUtf8(unfoldedBytes(data));
    const QStringView all(text);
    std::vector<LineView> lines;
    lines.reserve(size_t(all.count(QLatin1Char('\n'))));
    bool isCalendar = false;
    qsizetype start = 0;
    while (start < all.size()) {
        const qsizetype end = all.indexOf(QLatin1Char('\n'), start);
        LineView line;
        if (parseLineView(all.sliced(start, end - start), line)) {
            if (!isCalendar && isWord(line.name, QLatin1StringView("BEGIN")) &&
                isWord(line.value.trimmed(), QLatin1StringView("VCALENDAR")))
                isCalendar = true;
            lines.push_back(std::move(line));
        }
        start = end + 1;
    }
    if (!isCalendar) {
        m_errorString = QStringLiteral("Not an iCalendar file.");
        return false;
    }
    readTimeZones(lines);
    readEvents(lines);
    m_zoneCache.clear();
    return true;
}

namespace {

enum class Kind { Begin, End, Other };

Kind kindOf(QStringView name)
{
    if (isWord(name, QLatin1StringView("BEGIN")))
        return Kind::Begin;
    if (isWord(name, QLatin1StringView("END")))
        return Kind::End;
    return Kind::Other;
}

QString componentKey(QStringView value)
{
    return value.trimmed().toString().toUpper();
}

} // namespace

void IcsParser::readTimeZones(const std::vector<LineView> &lines)
{
    QStringList stack;
    QString tzid;
    qint32 standardOffset = 0;
    qint32 otherOffset = 0;
    bool hasStandard = false;
    bool hasOther = false;

    for (const LineView &line : lines) {
        const Kind kind = kindOf(line.name);
        if (kind == Kind::Begin) {
            const QString key = componentKey(line.value);
            if (key == QLatin1String("VTIMEZONE")) {
                tzid.clear();
                hasStandard = hasOther = false;
            }
            stack.append(key);
            continue;
        }
        if (kind == Kind::End) {
            if (componentKey(line.value) == QLatin1String("VTIMEZONE") && !tzid.isEmpty() &&
                (hasStandard || hasOther))
                m_tzOffsets.insert(tzid, hasStandard ? standardOffset : otherOffset);
            if (!stack.isEmpty())
                stack.removeLast();
            continue;
        }
        if (stack.isEmpty())
            continue;
        const QString &top = stack.last();
        if (isWord(line.name, QLatin1StringView("TZID")) && top == QLatin1String("VTIMEZONE")) {
            tzid = line.value.trimmed().toString();
        } else if (isWord(line.name, QLatin1StringView("TZOFFSETTO"))) {
            qint32 offset = 0;
            if (!readUtcOffset(line.value.trimmed(), offset))
                continue;
            if (top == QLatin1String("STANDARD")) {
                standardOffset = offset;
                hasStandard = true;
            } else if (!hasOther) {
                otherOffset = offset;
                hasOther = true;
            }
        }
    }
}

void IcsParser::readEvents(const std::vector<LineView> &lines)
{
    QStringList stack;
    IcsEvent event;
    QString duration;
    bool inEvent = false;

    for (const LineView &line : lines) {
        const Kind kind = kindOf(line.name);
        if (kind == Kind::Begin) {
            const QString key = componentKey(line.value);
            stack.append(key);
            if (key == QLatin1String("VEVENT")) {
                event = IcsEvent();
                duration.clear();
                inEvent = true;
            }
            continue;
        }
        if (kind == Kind::End) {
            if (inEvent && componentKey(line.value) == QLatin1String("VEVENT")) {
                if (!event.end.isUsable() && event.start.isUsable() && !duration.isEmpty()) {
                    qint64 seconds = 0;
                    if (readDuration(duration, seconds)) {
                        if (event.start.dateOnly) {
                            event.end.date = event.start.date.addDays(seconds / 86400);
                            event.end.dateOnly = true;
                        } else {
                            event.end.dateTime = event.start.dateTime.addSecs(seconds);
                            event.end.date = event.end.dateTime.date();
                        }
                    }
                }
                if (event.start.isUsable())
                    m_events.append(event);
                inEvent = false;
            }
            if (!stack.isEmpty())
                stack.removeLast();
            continue;
        }
        if (stack.isEmpty())
            continue;
        const QString &top = stack.last();
        const QStringView name = line.name;
        if (top == QLatin1String("VCALENDAR")) {
            if (isWord(name, QLatin1StringView("X-WR-CALNAME")))
                m_calendarName = unescape(line.value).trimmed();
            continue;
        }
        if (!inEvent || top != QLatin1String("VEVENT"))
            continue;
        if (isWord(name, QLatin1StringView("UID")))
            event.uid = line.value.trimmed().toString();
        else if (isWord(name, QLatin1StringView("SUMMARY")))
            event.summary = unescape(line.value).trimmed();
        else if (isWord(name, QLatin1StringView("DESCRIPTION")))
            event.description = unescape(line.value).trimmed();
        else if (isWord(name, QLatin1StringView("LOCATION")))
            event.location = unescape(line.value).trimmed();
        else if (isWord(name, QLatin1StringView("URL")))
            event.url = line.value.trimmed().toString();
        else if (isWord(name, QLatin1StringView("STATUS")))
            event.status = line.value.trimmed().toString().toUpper();
        else if (isWord(name, QLatin1StringView("DTSTART")))
            event.start = dateValue(line.value, line.params);
        else if (isWord(name, QLatin1StringView("DTEND")))
            event.end = dateValue(line.value, line.params);
        else if (isWord(name, QLatin1StringView("DURATION")))
            duration = line.value.toString();
    }
}

IcsDateValue IcsParser::parseDateValue(const QString &value,
                                       const QMap<QString, QString> &params) const
{
    return dateValue(value, params);
}

IcsDateValue IcsParser::dateValue(QStringView value, const QMap<QString, QString> &params) const
{
    IcsDateValue result;
    const QStringView text = value.trimmed();
    const qsizetype size = text.size();
    // yyyyMMdd, then optionally T HHmm [ss] [Z], letters in either case.
    const int year = digitsAt(text, 0, 4);
    const int month = digitsAt(text, 4, 2);
    const int day = digitsAt(text, 6, 2);
    if (year < 0 || month < 0 || day < 0)
        return result;
    bool hasTime = false;
    bool utc = false;
    int hour = 0;
    int minute = 0;
    int second = 0;
    if (size > 8) {
        if (text.at(8).toUpper() != QLatin1Char('T'))
            return result;
        hour = digitsAt(text, 9, 2);
        minute = digitsAt(text, 11, 2);
        if (hour < 0 || minute < 0)
            return result;
        qsizetype pos = 13;
        if (digitsAt(text, pos, 2) >= 0) {
            second = digitsAt(text, pos, 2);
            pos += 2;
        }
        if (pos < size && text.at(pos).toUpper() == QLatin1Char('Z')) {
            utc = true;
            ++pos;
        }
        if (pos != size)
            return result;
        hasTime = true;
    } else if (size != 8) {
        return result;
    }

    const QDate date(year, month, day);
    if (!date.isValid())
        return result;
    const auto valueType = params.constFind(QStringLiteral("VALUE"));
    const bool dateOnlyType = valueType != params.constEnd() &&
                              valueType->compare(QLatin1String("DATE"), Qt::CaseInsensitive) == 0;
    if (dateOnlyType || !hasTime) {
        result.date = date;
        result.dateOnly = true;
        return result;
    }
    const QTime time(hour, minute, second);
    if (!time.isValid())
        return result;

    QDateTime dateTime;
    const auto tzid = params.constFind(QStringLiteral("TZID"));
    if (utc) {
        dateTime = QDateTime(date, time, Qt::UTC);
    } else if (tzid == params.constEnd()) {
        dateTime = localDateTime(date, time);
    } else {
        const ZoneChoice choice = zoneFor(*tzid);
        if (!choice.found)
            dateTime = localDateTime(date, time);
        else if (choice.fixed)
            dateTime = QDateTime(date, time, Qt::OffsetFromUTC, choice.offsetSeconds);
        else
            dateTime = QDateTime(date, time, choice.zone);
    }
    dateTime = m_localZone.isValid() ? dateTime.toTimeZone(m_localZone) : dateTime.toLocalTime();
    if (!dateTime.isValid())
        return result;
    result.dateTime = dateTime;
    result.date = dateTime.date();
    return result;
}

QDateTime IcsParser::localDateTime(QDate date, QTime time) const
{
    return m_localZone.isValid() ? QDateTime(date, time, m_localZone) : QDateTime(date, time);
}

IcsParser::ZoneChoice IcsParser::zoneFor(const QString &tzid) const
{
    const auto cached = m_zoneCache.constFind(tzid);
    if (cached != m_zoneCache.constEnd())
        return *cached;
    const ZoneChoice choice = resolveZone(tzid);
    m_zoneCache.insert(tzid, choice);
    return choice;
}

// IANA id, Windows id, the Area/Location tail of a longer id, then the VTIMEZONE's offset.
IcsParser::ZoneChoice IcsParser::resolveZone(const QString &tzid) const
{
    ZoneChoice choice;
    const QString id = tzid.trimmed();
    if (id.isEmpty() || id.size() > maxTzidLength)
        return choice;
    qsizetype slashes = 0;
    while (slashes < id.size() && id.at(slashes) == QLatin1Char('/'))
        ++slashes;
    const QString name = id.mid(slashes);

    auto tryIana = [&choice](const QString &candidate) {
        if (!isPlausibleZoneId(candidate) || !zoneDatabaseHas(candidate))
            return false;
        const QTimeZone zone(candidate.toLatin1());
        if (!zone.isValid())
            return false;
        choice.zone = zone;
        choice.found = true;
        return true;
    };
    if (tryIana(name))
        return choice;
    const QByteArray windowsIana = QTimeZone::windowsIdToDefaultIanaId(name.toUtf8());
    if (!windowsIana.isEmpty() && tryIana(QString::fromLatin1(windowsIana)))
        return choice;
    static const QRegularExpression areaLocation(QStringLiteral("([A-Za-z_]+/[A-Za-z_+\\-]+)$"));
    const QRegularExpressionMatch tail = areaLocation.match(name);
    if (tail.hasMatch() && tryIana(tail.captured(1)))
        return choice;
    const auto offset = m_tzOffsets.constFind(id);
    if (offset != m_tzOffsets.constEnd() && qAbs(*offset) <= maxOffsetSeconds) {
        choice.fixed = true;
        choice.offsetSeconds = *offset;
        choice.found = true;
    }
    return choice;
}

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
int digitsAt(const QString &text, qsizetype from, int count)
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

QString componentKey(const IcsContentLine &line)
{
    return line.value.trimmed().toUpper();
}

// "+HHMM" or "+HHMMSS"; false when the text is neither.
bool readUtcOffset(const QString &text, qint32 &seconds)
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

QStringList IcsParser::unfoldLines(const QByteArray &data)
{
    const char *bytes = data.constData();
    const qsizetype size = data.size();
    qsizetype pos = 0;
    if (data.startsWith("\xEF\xBB\xBF"))
        pos = 3;

    QList<QByteArray> collected;
    while (pos < size) {
        qsizetype end = pos;
        while (end < size && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        const qsizetype start = pos;
        const qsizetype length = end - start;
        if (end < size && bytes[end] == '\r' && end + 1 < size && bytes[end + 1] == '\n')
            pos = end + 2;
        else
            pos = end + 1;
        if (length == 0)
            continue;
        if (isBlank(bytes[start]) && !collected.isEmpty())
            collected.last().append(bytes + start + 1, length - 1);
        else
            collected.append(QByteArray(bytes + start, length));
    }

    QStringList lines;
    lines.reserve(collected.size());
    for (const QByteArray &line : std::as_const(collected))
        lines.append(QString::fromUtf8(line));
    return lines;
}

bool IcsParser::parseContentLine(const QString &line, IcsContentLine &out)
{
    const qsizetype size = line.size();
    const QChar *text = line.constData();
    auto isOneOf = [](QChar c, const char *set) {
        for (; *set; ++set) {
            if (c == QLatin1Char(*set))
                return true;
        }
        return false;
    };

    qsizetype pos = 0;
    while (pos < size && !isOneOf(text[pos], ";:"))
        ++pos;
    if (pos == size)
        return false;
    out.name = line.left(pos).trimmed().toUpper();
    if (out.name.isEmpty())
        return false;
    out.params.clear();

    while (true) {
        if (text[pos] == QLatin1Char(':')) {
            out.value = line.mid(pos + 1);
            return true;
        }
        ++pos; // past ';'
        const qsizetype nameStart = pos;
        while (pos < size && !isOneOf(text[pos], ";=:"))
            ++pos;
        const QString paramName = line.mid(nameStart, pos - nameStart).trimmed().toUpper();
        QString paramValue;
        if (pos < size && text[pos] == QLatin1Char('=') && pos != size - 1) {
            ++pos;
            while (true) {
                if (pos < size && text[pos] == QLatin1Char('"')) {
                    const qsizetype close = line.indexOf(QLatin1Char('"'), pos + 1);
                    if (close < 0)
                        return false;
                    paramValue += line.mid(pos + 1, close - pos - 1);
                    pos = close + 1;
                } else {
                    const qsizetype valueStart = pos;
                    while (pos < size && !isOneOf(text[pos], ",:;"))
                        ++pos;
                    paramValue += line.mid(valueStart, pos - valueStart);
                }
                if (pos < size && text[pos] == QLatin1Char(',')) {
                    paramValue += QLatin1Char(',');
                    ++pos;
                    continue;
                }
                break;
            }
        }
        if (!paramName.isEmpty())
            out.params.insert(paramName, paramValue);
        if (pos >= size || !isOneOf(text[pos], ";:"))
            return false;
    }
}

QString IcsParser::unescapeText(const QString &text)
{
    if (!text.contains(QLatin1Char('\\')))
        return text;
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

    const QStringList texts = unfoldLines(data);
    QList<IcsContentLine> lines;
    lines.reserve(texts.size());
    bool isCalendar = false;
    for (const QString &text : texts) {
        IcsContentLine line;
        if (!parseContentLine(text, line))
            continue;
        if (!isCalendar && line.name == QLatin1String("BEGIN") &&
            componentKey(line) == QLatin1String("VCALENDAR"))
            isCalendar = true;
        lines.append(std::move(line));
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

void IcsParser::readTimeZones(const QList<IcsContentLine> &lines)
{
    QStringList stack;
    QString tzid;
    qint32 standardOffset = 0;
    qint32 otherOffset = 0;
    bool hasStandard = false;
    bool hasOther = false;

    for (const IcsContentLine &line : lines) {
        if (line.name == QLatin1String("BEGIN")) {
            const QString key = componentKey(line);
            stack.append(key);
            if (key == QLatin1String("VTIMEZONE")) {
                tzid.clear();
                hasStandard = hasOther = false;
            }
            continue;
        }
        if (line.name == QLatin1String("END")) {
            if (componentKey(line) == QLatin1String("VTIMEZONE") && !tzid.isEmpty() &&
                (hasStandard || hasOther))
                m_tzOffsets.insert(tzid, hasStandard ? standardOffset : otherOffset);
            if (!stack.isEmpty())
                stack.removeLast();
            continue;
        }
        if (stack.isEmpty())
            continue;
        const QString &top = stack.last();
        if (line.name == QLatin1String("TZID") && top == QLatin1String("VTIMEZONE")) {
            tzid = line.value.trimmed();
        } else if (line.name == QLatin1String("TZOFFSETTO")) {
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

void IcsParser::readEvents(const QList<IcsContentLine> &lines)
{
    QStringList stack;
    IcsEvent event;
    QString duration;
    bool inEvent = false;

    for (const IcsContentLine &line : lines) {
        if (line.name == QLatin1String("BEGIN")) {
            const QString key = componentKey(line);
            stack.append(key);
            if (key == QLatin1String("VEVENT")) {
                event = IcsEvent();
                duration.clear();
                inEvent = true;
            }
            continue;
        }
        if (line.name == QLatin1String("END")) {
            if (inEvent && componentKey(line) == QLatin1String("VEVENT")) {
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
        if (top == QLatin1String("VCALENDAR")) {
            if (line.name == QLatin1String("X-WR-CALNAME"))
                m_calendarName = unescapeText(line.value).trimmed();
            continue;
        }
        if (!inEvent || top != QLatin1String("VEVENT"))
            continue;
        const QString &name = line.name;
        if (name == QLatin1String("UID"))
            event.uid = line.value.trimmed();
        else if (name == QLatin1String("SUMMARY"))
            event.summary = unescapeText(line.value).trimmed();
        else if (name == QLatin1String("DESCRIPTION"))
            event.description = unescapeText(line.value).trimmed();
        else if (name == QLatin1String("LOCATION"))
            event.location = unescapeText(line.value).trimmed();
        else if (name == QLatin1String("URL"))
            event.url = line.value.trimmed();
        else if (name == QLatin1String("STATUS"))
            event.status = line.value.trimmed().toUpper();
        else if (name == QLatin1String("DTSTART"))
            event.start = parseDateValue(line.value, line.params);
        else if (name == QLatin1String("DTEND"))
            event.end = parseDateValue(line.value, line.params);
        else if (name == QLatin1String("DURATION"))
            duration = line.value;
    }
}

IcsDateValue IcsParser::parseDateValue(const QString &value,
                                       const QMap<QString, QString> &params) const
{
    IcsDateValue result;
    const QString text = value.trimmed();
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
        dateTime = QDateTime(date, time);
    } else {
        const ZoneChoice choice = zoneFor(*tzid);
        if (!choice.found)
            dateTime = QDateTime(date, time);
        else if (choice.fixed)
            dateTime = QDateTime(date, time, Qt::OffsetFromUTC, choice.offsetSeconds);
        else
            dateTime = QDateTime(date, time, choice.zone);
    }
    dateTime = dateTime.toLocalTime();
    if (!dateTime.isValid())
        return result;
    result.dateTime = dateTime;
    result.date = dateTime.date();
    return result;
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

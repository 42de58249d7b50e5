#include "integrations/IcsParser.h"

#include "integrations/IcsLineReader.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

constexpr int maxZoneIdLength = 64;
constexpr int maxTzidLength = 256;
// A fixed offset beyond this is no zone.
constexpr int maxOffsetSeconds = 16 * 3600;
// Longer feed durations count as zero, like numbers too large to read.
constexpr qint64 maxDurationSeconds = qint64(10000) * 366 * 86400;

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

bool isAsciiSpace(char16_t c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

enum class Parameter : quint8 { Other, Value, Tzid };

template <typename Enum> struct Word
{
    QLatin1StringView text;
    Enum value;
};

constexpr Word<Parameter> parameterWords[] = {
    {QLatin1StringView("VALUE"), Parameter::Value},
    {QLatin1StringView("TZID"), Parameter::Tzid},
};
constexpr qsizetype longestWord = 12;

QString decoded(QByteArrayView utf8)
{
    return IcsLineReader::decoded(utf8);
}

unsigned codeAt(QStringView text, qsizetype i)
{
    return text[i].unicode();
}

unsigned codeAt(QByteArrayView utf8, qsizetype i)
{
    return uchar(utf8[i]);
}

template <typename Enum, size_t N> Enum wordIn(QLatin1StringView word, const Word<Enum> (&table)[N])
{
    for (const Word<Enum> &entry : table) {
        if (entry.text == word)
            return entry.value;
    }
    return Enum::Other;
}

// Which word of the table the text is once trimmed and upper-cased, the way a name or a
// component is compared; Other for any other text. Takes decoded text or UTF-8 bytes.
template <typename View, typename Enum, size_t N>
Enum wordOf(View text, const Word<Enum> (&table)[N])
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isAsciiSpace(char16_t(codeAt(text, begin))))
        ++begin;
    while (end > begin && isAsciiSpace(char16_t(codeAt(text, end - 1))))
        --end;
    char upper[longestWord];
    for (qsizetype i = begin; i < end; ++i) {
        if (codeAt(text, i) < 0x80)
            continue;
        // Rare: characters beyond ASCII go through the full upper-casing of the text.
        const QString full = decoded(text).trimmed().toUpper();
        if (full.size() > longestWord)
            return Enum::Other;
        for (qsizetype k = 0; k < full.size(); ++k) {
            if (full[k].unicode() >= 0x80)
                return Enum::Other;
            upper[k] = char(full[k].unicode());
        }
        return wordIn(QLatin1StringView(upper, full.size()), table);
    }
    // ASCII keeps its length when upper-cased.
    if (end - begin > longestWord)
        return Enum::Other;
    for (qsizetype i = begin; i < end; ++i) {
        const unsigned c = codeAt(text, i);
        upper[i - begin] = char(c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c);
    }
    return wordIn(QLatin1StringView(upper, end - begin), table);
}

bool isOneOf(unsigned c, const char *set)
{
    for (; *set; ++set) {
        if (c == uchar(*set))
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

QStringList IcsParser::unfoldLines(const QByteArray &data)
{
    IcsLineReader reader(data);
    QStringList lines;
    QByteArrayView line;
    while (reader.next(line))
        lines.append(IcsLineReader::decoded(line));
    return lines;
}

namespace {

// A short value as text, without allocating when it is ASCII (as date and time values are).
class ShortText
{
public:
    explicit ShortText(QByteArrayView utf8)
    {
        bool ascii = utf8.size() <= Capacity;
        for (qsizetype i = 0; i < utf8.size() && ascii; ++i)
            ascii = uchar(utf8[i]) < 0x80;
        if (!ascii) {
            m_text = decoded(utf8);
            m_view = m_text;
            return;
        }
        for (qsizetype i = 0; i < utf8.size(); ++i)
            m_buffer[i] = uchar(utf8[i]);
        m_view = QStringView(m_buffer, utf8.size());
    }
    Q_DISABLE_COPY_MOVE(ShortText)
    operator QStringView() const { return m_view; }

private:
    static constexpr qsizetype Capacity = 40;
    char16_t m_buffer[Capacity];
    QString m_text;
    QStringView m_view;
};

void appendDecoded(QString &out, QStringView text)
{
    out += text;
}

void appendDecoded(QString &out, QByteArrayView utf8)
{
    out += decoded(utf8);
}

// Splits a content line after its name (`pos` is at the first ";" or ":"): each parameter's
// raw name goes to `wants`, and when that says yes, the name and its decoded value (quotes
// removed, a list joined with ",") to `take`. `value` becomes the text after the colon. False
// when the line is malformed. Takes decoded text or UTF-8 bytes: every delimiter is ASCII.
template <typename View, typename Wants, typename Take>
bool readParameters(View line, qsizetype pos, View &value, Wants wants, Take take)
{
    const qsizetype size = line.size();
    while (true) {
        if (codeAt(line, pos) == ':') {
            value = line.sliced(pos + 1);
            return true;
        }
        ++pos; // past ';'
        const qsizetype nameStart = pos;
        while (pos < size && !isOneOf(codeAt(line, pos), ";=:"))
            ++pos;
        const View paramName = line.sliced(nameStart, pos - nameStart);
        const bool wanted = wants(paramName);
        QString paramValue;
        if (pos < size && codeAt(line, pos) == '=' && pos != size - 1) {
            ++pos;
            while (true) {
                View piece;
                if (pos < size && codeAt(line, pos) == '"') {
                    qsizetype close = pos + 1;
                    while (close < size && codeAt(line, close) != '"')
                        ++close;
                    if (close == size)
                        return false;
                    piece = line.sliced(pos + 1, close - pos - 1);
                    pos = close + 1;
                } else {
                    const qsizetype valueStart = pos;
                    while (pos < size && !isOneOf(codeAt(line, pos), ",:;"))
                        ++pos;
                    piece = line.sliced(valueStart, pos - valueStart);
                }
                if (wanted)
                    appendDecoded(paramValue, piece);
                if (pos < size && codeAt(line, pos) == ',') {
                    if (wanted)
                        paramValue += QLatin1Char(',');
                    ++pos;
                    continue;
                }
                break;
            }
        }
        if (wanted)
            take(paramName, std::move(paramValue));
        if (pos >= size || !isOneOf(codeAt(line, pos), ";:"))
            return false;
    }
}

// Where the name of a content line ends: the first ";" or ":", or the line's size.
template <typename View> qsizetype nameEnd(View line)
{
    qsizetype pos = 0;
    while (pos < line.size() && codeAt(line, pos) != ';' && codeAt(line, pos) != ':')
        ++pos;
    return pos;
}

} // namespace

bool IcsParser::parseContentLine(const QString &line, IcsContentLine &out)
{
    const qsizetype delimiter = nameEnd(line);
    if (delimiter == line.size())
        return false;
    const QString name = QStringView(line).first(delimiter).trimmed().toString().toUpper();
    if (name.isEmpty())
        return false;
    QMap<QString, QString> params;
    QStringView value;
    const bool ok = readParameters(
        QStringView(line), delimiter, value,
        [](QStringView paramName) { return !paramName.trimmed().isEmpty(); },
        [&params](QStringView paramName, QString paramValue) {
            params.insert(paramName.trimmed().toString().toUpper(), std::move(paramValue));
        });
    if (!ok)
        return false;
    out.name = name;
    out.params = std::move(params);
    out.value = value.toString();
    return true;
}

QString IcsParser::unescapeText(const QString &text)
{
    return unescape(text);
}

namespace {

void appendCode(QString &out, unsigned c)
{
    out.append(QChar(char16_t(c)));
}

void appendCode(QByteArray &out, unsigned c)
{
    out.append(char(c));
}

// TEXT unescaping, left to right, an escape taking two characters; appends to `out`.
template <typename View, typename Out> void unescapeInto(View text, Out &out)
{
    qsizetype from = 0;
    for (qsizetype escape = text.indexOf('\\'); escape >= 0; escape = text.indexOf('\\', from)) {
        out.append(text.sliced(from, escape - from));
        if (escape + 1 == text.size()) {
            from = escape; // a backslash at the end stays
            break;
        }
        const unsigned next = codeAt(text, escape + 1);
        if (next == 'n' || next == 'N')
            appendCode(out, '\n');
        else if (isOneOf(next, "\\,;:\""))
            appendCode(out, next);
        else
            out.append(text.sliced(escape, 2));
        from = escape + 2;
    }
    out.append(text.sliced(from));
}

} // namespace

QString IcsParser::unescape(QStringView text)
{
    if (!text.contains(QLatin1Char('\\')))
        return text.toString();
    QString result;
    result.reserve(text.size());
    unescapeInto(text, result);
    return result;
}

// A TEXT value unescaped, decoded and trimmed. Every escape is ASCII and leaves an ASCII
// character, so unescaping the bytes before decoding gives the same text as unescaping after;
// `scratch` holds the unescaped bytes.
QString IcsParser::unescapedText(QByteArrayView utf8, QByteArray &scratch)
{
    if (!utf8.contains('\\'))
        return decoded(utf8).trimmed();
    scratch.truncate(0);
    unescapeInto(utf8, scratch);
    return decoded(scratch).trimmed();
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

struct IcsParser::ReadState
{
    // The times of one finished VEVENT, worked out once the whole input is read, so that a
    // VTIMEZONE after the events that use it still applies.
    struct Times
    {
        WrittenTime start;
        DateParams startParams;
        WrittenTime end;
        DateParams endParams;
        QString duration;
    };

    std::vector<Component> stack;
    bool isCalendar = false;
    // The time-zone component being read.
    QString tzid;
    qint32 standardOffset = 0;
    qint32 otherOffset = 0;
    bool hasStandard = false;
    bool hasOther = false;
    // The event being read; finished events wait in `m_events` with their times here.
    bool inEvent = false;
    IcsEvent event;
    Times times;
    std::vector<Times> finished;
    QByteArray scratch;
};

bool IcsParser::parse(const QByteArray &data)
{
    m_errorString.clear();
    m_calendarName.clear();
    m_events.clear();
    m_tzOffsets.clear();
    m_zoneCache.clear();
    m_lastTzid.clear();
    m_localTimes.clear();
    // Local times through the zone data, read once, rather than the C library on every value.
    m_localZone = QTimeZone::systemTimeZone();

    // One pass reads the time zones and the events together.
    ReadState state;
    IcsLineReader lines(data);
    QByteArrayView line;
    for (quint32 read = 0; lines.next(line); ++read) {
        // A look every few thousand lines costs nothing and lets a quitting program go at once.
        if (m_stop && read % 4096 == 0 && m_stop->load()) {
            m_events.clear();
            m_errorString = QStringLiteral("Stopped.");
            return false;
        }
        readLine(line, state);
    }
    if (!state.isCalendar) {
        m_calendarName.clear();
        m_events.clear();
        m_tzOffsets.clear();
        m_errorString = QStringLiteral("Not an iCalendar file.");
        return false;
    }
    finishEvents(state);
    m_zoneCache.clear();
    m_lastTzid.clear();
    m_localTimes.clear();
    return true;
}

IcsParser::Property IcsParser::propertyOf(QByteArrayView name)
{
    static constexpr Word<Property> names[] = {
        {QLatin1StringView("BEGIN"), Property::Begin},
        {QLatin1StringView("END"), Property::End},
        {QLatin1StringView("TZID"), Property::Tzid},
        {QLatin1StringView("TZOFFSETTO"), Property::TzOffsetTo},
        {QLatin1StringView("X-WR-CALNAME"), Property::CalendarName},
        {QLatin1StringView("UID"), Property::Uid},
        {QLatin1StringView("SUMMARY"), Property::Summary},
        {QLatin1StringView("DESCRIPTION"), Property::Description},
        {QLatin1StringView("LOCATION"), Property::Location},
        {QLatin1StringView("URL"), Property::Url},
        {QLatin1StringView("STATUS"), Property::Status},
        {QLatin1StringView("DTSTART"), Property::DtStart},
        {QLatin1StringView("DTEND"), Property::DtEnd},
        {QLatin1StringView("DURATION"), Property::Duration},
    };
    return wordOf(name, names);
}

IcsParser::Component IcsParser::componentOf(QByteArrayView key)
{
    static constexpr Word<Component> names[] = {
        {QLatin1StringView("VCALENDAR"), Component::Calendar},
        {QLatin1StringView("VEVENT"), Component::Event},
        {QLatin1StringView("VTIMEZONE"), Component::TimeZone},
        {QLatin1StringView("STANDARD"), Component::Standard},
    };
    return wordOf(key, names);
}

void IcsParser::readLine(QByteArrayView line, ReadState &state)
{
    const qsizetype delimiter = nameEnd(line);
    if (delimiter == line.size())
        return;
    // Lines of any other name change nothing, so they are not read further (a blank name is
    // no word either: such a line is malformed). Only the values kept are decoded.
    const Property property = propertyOf(line.first(delimiter));
    if (property == Property::Other)
        return;
    const bool isTime = property == Property::DtStart || property == Property::DtEnd;
    DateParams params;
    QByteArrayView value;
    const bool ok = readParameters(
        line, delimiter, value,
        [isTime](QByteArrayView name) {
            return isTime && wordOf(name, parameterWords) != Parameter::Other;
        },
        [&params](QByteArrayView name, QString paramValue) {
            if (wordOf(name, parameterWords) == Parameter::Value) {
                params.dateType =
                    paramValue.compare(QLatin1String("DATE"), Qt::CaseInsensitive) == 0;
            } else {
                params.hasTzid = true;
                params.tzid = std::move(paramValue);
            }
        });
    if (!ok)
        return;

    if (property == Property::Begin) {
        enterComponent(componentOf(value), state);
        return;
    }
    if (property == Property::End) {
        leaveComponent(componentOf(value), state);
        return;
    }
    // Other lines count only inside a component, and the innermost one decides.
    if (state.stack.empty())
        return;
    const Component top = state.stack.back();
    if (property == Property::Tzid || property == Property::TzOffsetTo) {
        readTimeZoneProperty(property, value, top, state);
    } else if (top == Component::Calendar) {
        if (property == Property::CalendarName)
            m_calendarName = unescapedText(value, state.scratch);
    } else if (state.inEvent && top == Component::Event) {
        readEventProperty(property, value, params, state);
    }
}

void IcsParser::enterComponent(Component key, ReadState &state)
{
    if (key == Component::Calendar)
        state.isCalendar = true;
    if (key == Component::TimeZone) {
        state.tzid.clear();
        state.hasStandard = state.hasOther = false;
    }
    state.stack.push_back(key);
    if (key == Component::Event) {
        state.event = IcsEvent();
        state.times = ReadState::Times();
        state.inEvent = true;
    }
}

// An END removes the innermost component whatever its name; the name says what ends.
void IcsParser::leaveComponent(Component key, ReadState &state)
{
    if (key == Component::TimeZone && !state.tzid.isEmpty() &&
        (state.hasStandard || state.hasOther))
        m_tzOffsets.insert(state.tzid,
                           state.hasStandard ? state.standardOffset : state.otherOffset);
    if (state.inEvent && key == Component::Event) {
        m_events.append(std::move(state.event));
        state.finished.push_back(std::move(state.times));
        state.inEvent = false;
    }
    if (!state.stack.empty())
        state.stack.pop_back();
}

// One fixed offset per VTIMEZONE: its STANDARD offset, else the first other one.
void IcsParser::readTimeZoneProperty(Property property, QByteArrayView value, Component top,
                                     ReadState &state)
{
    if (property == Property::Tzid) {
        if (top == Component::TimeZone)
            state.tzid = decoded(value).trimmed();
        return;
    }
    qint32 offset = 0;
    if (!readUtcOffset(decoded(value).trimmed(), offset))
        return;
    if (top == Component::Standard) {
        state.standardOffset = offset;
        state.hasStandard = true;
    } else if (!state.hasOther) {
        state.otherOffset = offset;
        state.hasOther = true;
    }
}

void IcsParser::readEventProperty(Property property, QByteArrayView value, DateParams &params,
                                  ReadState &state)
{
    IcsEvent &event = state.event;
    switch (property) {
    case Property::Uid:
        event.uid = decoded(value).trimmed();
        break;
    case Property::Summary:
        event.summary = unescapedText(value, state.scratch);
        break;
    case Property::Description:
        event.description = unescapedText(value, state.scratch);
        break;
    case Property::Location:
        event.location = unescapedText(value, state.scratch);
        break;
    case Property::Url:
        event.url = decoded(value).trimmed();
        break;
    case Property::Status:
        event.status = decoded(value).trimmed().toUpper();
        break;
    case Property::DtStart:
        state.times.start = writtenTime(ShortText(value), params.dateType);
        state.times.startParams = std::move(params);
        break;
    case Property::DtEnd:
        state.times.end = writtenTime(ShortText(value), params.dateType);
        state.times.endParams = std::move(params);
        break;
    case Property::Duration:
        state.times.duration = decoded(value);
        break;
    default:
        break;
    }
}

void IcsParser::finishEvents(ReadState &state)
{
    qsizetype kept = 0;
    for (qsizetype i = 0; i < m_events.size(); ++i) {
        IcsEvent &event = m_events[i];
        const ReadState::Times &times = state.finished[size_t(i)];
        event.start = localValue(times.start, times.startParams);
        if (!event.start.isUsable())
            continue;
        event.end = localValue(times.end, times.endParams);
        qint64 seconds = 0;
        if (!event.end.isUsable() && !times.duration.isEmpty() &&
            readDuration(times.duration, seconds)) {
            if (event.start.dateOnly) {
                event.end.date = event.start.date.addDays(seconds / 86400);
                event.end.dateOnly = true;
            } else {
                event.end.dateTime = event.start.dateTime.addSecs(seconds);
                event.end.date = event.end.dateTime.date();
            }
        }
        if (kept != i)
            m_events[kept] = std::move(event);
        ++kept;
    }
    m_events.resize(kept);
}

IcsDateValue IcsParser::parseDateValue(const QString &value,
                                       const QMap<QString, QString> &params) const
{
    DateParams dateParams;
    const auto valueType = params.constFind(QStringLiteral("VALUE"));
    dateParams.dateType = valueType != params.constEnd() &&
                          valueType->compare(QLatin1String("DATE"), Qt::CaseInsensitive) == 0;
    const auto tzid = params.constFind(QStringLiteral("TZID"));
    dateParams.hasTzid = tzid != params.constEnd();
    if (dateParams.hasTzid)
        dateParams.tzid = *tzid;
    return localValue(writtenTime(value, dateParams.dateType), dateParams);
}

// The date and time as written: yyyyMMdd, then optionally T HHmm [ss] [Z], letters in either
// case. A value whose date or time does not exist is not usable.
IcsParser::WrittenTime IcsParser::writtenTime(QStringView value, bool dateType)
{
    WrittenTime written;
    const QStringView text = value.trimmed();
    const qsizetype size = text.size();
    const int year = digitsAt(text, 0, 4);
    const int month = digitsAt(text, 4, 2);
    const int day = digitsAt(text, 6, 2);
    if (year < 0 || month < 0 || day < 0)
        return written;
    bool hasTime = false;
    int hour = 0;
    int minute = 0;
    int second = 0;
    if (size > 8) {
        if (text.at(8).toUpper() != QLatin1Char('T'))
            return written;
        hour = digitsAt(text, 9, 2);
        minute = digitsAt(text, 11, 2);
        if (hour < 0 || minute < 0)
            return written;
        qsizetype pos = 13;
        if (digitsAt(text, pos, 2) >= 0) {
            second = digitsAt(text, pos, 2);
            pos += 2;
        }
        if (pos < size && text.at(pos).toUpper() == QLatin1Char('Z')) {
            written.utc = true;
            ++pos;
        }
        if (pos != size)
            return written;
        hasTime = true;
    } else if (size != 8) {
        return written;
    }

    written.date = QDate(year, month, day);
    if (!written.date.isValid())
        return written;
    if (dateType || !hasTime) {
        written.dateOnly = true;
        return written;
    }
    written.time = QTime(hour, minute, second);
    if (!written.time.isValid())
        written.date = QDate();
    return written;
}

IcsDateValue IcsParser::localValue(const WrittenTime &written, const DateParams &params) const
{
    IcsDateValue result;
    if (!written.date.isValid())
        return result;
    if (written.dateOnly) {
        result.date = written.date;
        result.dateOnly = true;
        return result;
    }
    const QDate date = written.date;
    const QTime time = written.time;
    QDateTime dateTime;
    if (written.utc) {
        dateTime = toLocal(date, time, UtcKey, [&] { return QDateTime(date, time, Qt::UTC); });
    } else if (!params.hasTzid) {
        dateTime = toLocal(date, time, LocalKey, [&] { return localDateTime(date, time); });
    } else {
        const ZoneChoice &choice = zoneFor(params.tzid);
        if (!choice.found)
            dateTime = toLocal(date, time, LocalKey, [&] { return localDateTime(date, time); });
        else if (choice.fixed)
            dateTime = toLocal(date, time, choice.key, [&] {
                return QDateTime(date, time, Qt::OffsetFromUTC, choice.offsetSeconds);
            });
        else
            dateTime =
                toLocal(date, time, choice.key, [&] { return QDateTime(date, time, choice.zone); });
    }
    if (!dateTime.isValid())
        return result;
    result.dateTime = dateTime;
    result.date = dateTime.date();
    return result;
}

// The date and time in their zone, converted to local time; worked out once per input.
template <typename InZone>
QDateTime IcsParser::toLocal(QDate date, QTime time, int zoneKey, InZone inZone) const
{
    const TimeKey key{date.toJulianDay(), time.msecsSinceStartOfDay(), zoneKey};
    const auto known = m_localTimes.constFind(key);
    if (known != m_localTimes.constEnd())
        return *known;
    const QDateTime written = inZone();
    const QDateTime local =
        m_localZone.isValid() ? written.toTimeZone(m_localZone) : written.toLocalTime();
    if (m_localTimes.size() >= MaxKnownTimes)
        m_localTimes.clear();
    m_localTimes.insert(key, local);
    return local;
}

QDateTime IcsParser::localDateTime(QDate date, QTime time) const
{
    return m_localZone.isValid() ? QDateTime(date, time, m_localZone) : QDateTime(date, time);
}

const IcsParser::ZoneChoice &IcsParser::zoneFor(const QString &tzid) const
{
    if (!m_lastTzid.isNull() && tzid == m_lastTzid)
        return m_lastZone;
    auto cached = m_zoneCache.constFind(tzid);
    if (cached == m_zoneCache.constEnd()) {
        ZoneChoice choice = resolveZone(tzid);
        choice.key = FirstZoneKey + int(m_zoneCache.size());
        cached = m_zoneCache.insert(tzid, choice);
    }
    m_lastTzid = tzid;
    m_lastZone = *cached;
    return m_lastZone;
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

/*
 * Scans JSON text byte by byte, notes where the value of each root member lies, and later cuts
 * array members into elements that Qt's parser decodes one at a time. open() comes first: it walks
 * the text with Syntax, which moves a position forward and keeps the error, and it fills m_members
 * with byte ranges whose end is exclusive. text() and rows() only look up those ranges, so they
 * find nothing until an open() has succeeded. Rows leans on that check too, since elementEnd()
 * follows just quotes and brackets to find where an element stops.
 */
#include "maintenance/ExportReader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <vector>

namespace {

using ParseError = QJsonParseError::ParseError;

// As deep as the JSON parser itself goes.
constexpr int kMaxDepth = 1024;

bool isSpace(char c)
{
    // JSON allows just these four as space, so the test doesn't depend on the locale as the C
    // library's isspace does.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isHex(char c)
{
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Checks JSON syntax without building anything. What lies inside strings is left to the parser
// that later reads the rows (encoding, control characters); their ends and escapes are checked.
class Syntax
{
public:
    // Keeps a bare pointer, not a share of the array, so the text must stay alive and unchanged
    // while this object is in use.
    explicit Syntax(const QByteArray &text)
        : m_data(text.constData())
        , m_size(text.size())
    {}

    qsizetype skipSpace(qsizetype at) const
    {
        while (at < m_size && isSpace(m_data[at]))
            ++at;
        return at;
    }
    bool atEnd(qsizetype at) const { return at >= m_size; }
    char at(qsizetype position) const { return m_data[position]; }

    // One value from `at` on; true with `at` just behind it.
    bool value(qsizetype &at)
    {
        // A stack on the heap in place of recursion, so deeply nested input can't exhaust the call
        // stack. For [1,{"a":2}] it grows to "[", then "[{", and is empty again behind the last
        // bracket, which ends the value.
        std::vector<char> open; // '{' or '[' for every container we are in
        for (;;) {
            // A value is due.
            at = skipSpace(at);
            // With nothing open there is no container to name, and unterminated() must not be
            // called on an empty stack.
            if (atEnd(at))
                return fail(at, open.empty() ? QJsonParseError::IllegalValue : unterminated(open));
            const char c = m_data[at];
            if (c == '{' || c == '[') {
                if (int(open.size()) >= kMaxDepth)
                    return fail(at, QJsonParseError::DeepNesting);
                open.push_back(c);
                at = skipSpace(at + 1);
                const char close = c == '{' ? '}' : ']';
                // An empty container is complete here and falls through to the closing loop.
                // Otherwise an object first needs a name, while an array goes straight to its
                // first value; text that ends here is reported by the check at the top of the
                // loop.
                if (atEnd(at) || m_data[at] != close) {
                    if (c == '{' && !member(at, open))
                        return false;
                    continue; // the first value inside
                }
                open.pop_back();
                ++at;
            } else if (!scalar(at)) {
                return false;
            }
            // A value ended: close what ends here, then look for the next one.
            for (;;) {
                // One value can end several containers at once: behind the 2 in [[1,2]] this loop
                // runs for both brackets before it returns.
                if (open.empty())
                    return true;
                at = skipSpace(at);
                if (atEnd(at))
                    return fail(at, unterminated(open));
                const char next = m_data[at];
                const bool inObject = open.back() == '{';
                if (next == (inObject ? '}' : ']')) {
                    open.pop_back();
                    ++at;
                    continue;
                }
                if (next != ',')
                    return fail(at, QJsonParseError::MissingValueSeparator);
                at = skipSpace(at + 1);
                if (inObject) {
                    // A comma in an object must be followed by another name, so {"a":1,} fails
                    // inside member() at the closing brace.
                    if (!member(at, open))
                        return false;
                } else if (!atEnd(at) && m_data[at] == ']') {
                    return fail(at, QJsonParseError::IllegalValue);
                }
                break;
            }
        }
    }

    // A string from the opening quote at `at`; true with `at` behind the closing quote.
    bool string(qsizetype &at)
    {
        ++at;
        while (at < m_size) {
            const char c = m_data[at];
            if (c == '"') {
                ++at;
                return true;
            }
            if (c != '\\') {
                ++at;
                continue;
            }
            // Steps onto the character behind the backslash. Handling it here keeps an escaped
            // quote from being taken for the end of the string.
            if (++at >= m_size)
                break;
            const char escape = m_data[at];
            if (escape == 'u') {
                for (int i = 1; i <= 4; ++i) {
                    if (at + i >= m_size || !isHex(m_data[at + i]))
                        return fail(at, QJsonParseError::IllegalEscapeSequence);
                }
                // Passes the u and its four hex digits. Whether two such escapes form a valid pair
                // isn't looked at.
                at += 5;
            } else if (QByteArrayView("\"\\/bfnrt").contains(escape)) {
                ++at;
            } else {
                return fail(at, QJsonParseError::IllegalEscapeSequence);
            }
        }
        return fail(at, QJsonParseError::UnterminatedString);
    }

    bool fail(qsizetype at, ParseError error)
    {
        // The offset in QJsonParseError is an int, so a position beyond its range is capped. The
        // result is always false, which lets callers return the call itself; a later failure
        // overwrites an earlier one.
        m_error = {int(qMin<qsizetype>(at, std::numeric_limits<int>::max())), error};
        return false;
    }
    QJsonParseError error() const { return m_error; }

private:
    static ParseError unterminated(const std::vector<char> &open)
    {
        // Needs at least one open container; the innermost one decides the error.
        return open.back() == '{' ? QJsonParseError::UnterminatedObject
                                  : QJsonParseError::UnterminatedArray;
    }

    // A member's name and separator, from `at` (space skipped); leaves `at` at its value.
    bool member(qsizetype &at, const std::vector<char> &open)
    {
        if (atEnd(at))
            return fail(at, unterminated(open));
        if (m_data[at] != '"')
            return fail(at, QJsonParseError::MissingObject);
        if (!string(at))
            return false;
        at = skipSpace(at);
        if (atEnd(at) || m_data[at] != ':')
            return fail(at, QJsonParseError::MissingNameSeparator);
        ++at;
        return true;
    }

    bool scalar(qsizetype &at)
    {
        const char c = m_data[at];
        if (c == '"')
            return string(at);
        if (c == '-' || isDigit(c))
            return number(at);
        for (const char *word : {"true", "false", "null"}) {
            const qsizetype length = qsizetype(qstrlen(word));
            // The length is tested first so that the comparison never reads past the text. What
            // follows the word is left to the caller: in [truex] the x fails as a missing
            // separator.
            if (at + length <= m_size && QByteArrayView(m_data + at, length) == word) {
                at += length;
                return true;
            }
        }
        return fail(at, QJsonParseError::IllegalValue);
    }

    bool number(qsizetype &at)
    {
        const qsizetype start = at;
        const auto digits = [this, &at] {
            const qsizetype from = at;
            while (at < m_size && isDigit(m_data[at]))
                ++at;
            return at > from;
        };
        if (m_data[at] == '-')
            ++at;
        // A leading zero is the whole integer part. In [01] the number ends behind the 0, and the
        // 1 is then refused where a comma or bracket is due.
        if (at < m_size && m_data[at] == '0')
            ++at;
        else if (!digits())
            return fail(start, QJsonParseError::IllegalNumber);
        // The comma operator steps over the point before digits() runs, so "1." fails for want of
        // a digit. Number errors point at the start of the number, not at the bad character.
        if (at < m_size && m_data[at] == '.' && (++at, !digits()))
            return fail(start, QJsonParseError::IllegalNumber);
        if (at < m_size && (m_data[at] == 'e' || m_data[at] == 'E')) {
            ++at;
            if (at < m_size && (m_data[at] == '+' || m_data[at] == '-'))
                ++at;
            if (!digits())
                return fail(start, QJsonParseError::IllegalNumber);
        }
        return true;
    }

    const char *m_data;
    qsizetype m_size;
    QJsonParseError m_error{0, QJsonParseError::NoError};
};

// The end of the array element that starts at `at`: the comma or the bracket behind it. The
// syntax is known to be sound, so only strings and nesting need following.
qsizetype elementEnd(const QByteArray &text, qsizetype at, qsizetype end)
{
    const char *data = text.constData();
    int depth = 0;
    while (at < end) {
        const char c = data[at];
        if (c == '"') {
            for (++at; at < end && data[at] != '"'; ++at) {
                // Skips the escaped character too. Otherwise the quote in "a\",b" would seem to
                // end the string and the comma behind it would split the element.
                if (data[at] == '\\')
                    ++at;
            }
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            --depth;
        } else if (c == ',' && depth == 0) {
            // Only a comma outside all nested containers ends the element: in {"a":[1,2]},3 the
            // comma at 7 is passed at depth 2 and the one at 11 is returned.
            return at;
        }
        ++at;
    }
    return end;
}

QString decodedName(const QByteArray &quoted)
{
    // Without a backslash the bytes between the quotes are the text itself, which saves a parser
    // run. Escapes need the parser, which gets the string as the one element of an array; if it
    // refuses the string, the result is empty.
    if (!quoted.contains('\\'))
        return QString::fromUtf8(quoted.mid(1, quoted.size() - 2));
    return QJsonDocument::fromJson(QByteArray("[").append(quoted).append(']'))
        .array()
        .at(0)
        .toString();
}

} // namespace

bool ExportReader::open(const QByteArray &text)
{
    // The array is implicitly shared, so this copies no bytes. The reader keeps its share because
    // the ranges are positions in this text.
    m_text = text;
    m_members.clear();
    m_error = {0, QJsonParseError::NoError};
    Syntax syntax(m_text);
    // A byte-order mark is skipped, as the JSON parser does.
    qsizetype at = m_text.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    at = syntax.skipSpace(at);
    bool sound = true;
    if (syntax.atEnd(at) || (syntax.at(at) != '{' && syntax.at(at) != '[')) {
        sound = syntax.fail(at, QJsonParseError::IllegalValue);
    } else if (syntax.at(at) == '[') {
        sound = syntax.value(at);
    } else {
        // The root object, member by member, noting where each value lies (the last of equal
        // names counts, as in the parser).
        at = syntax.skipSpace(at + 1);
        if (!syntax.atEnd(at) && syntax.at(at) == '}') {
            ++at;
        } else {
            for (;;) {
                if (syntax.atEnd(at) || syntax.at(at) != '"') {
                    syntax.fail(at, syntax.atEnd(at) ? QJsonParseError::UnterminatedObject
                                                     : QJsonParseError::MissingObject);
                    break;
                }
                const qsizetype nameStart = at;
                if (!syntax.string(at))
                    break;
                const QString name = decodedName(m_text.mid(nameStart, at - nameStart));
                at = syntax.skipSpace(at);
                if (syntax.atEnd(at) || syntax.at(at) != ':') {
                    syntax.fail(at, QJsonParseError::MissingNameSeparator);
                    break;
                }
                // Taken before value() moves the position on. In {"a":[1,2]} the range becomes 5
                // to 10, from the opening bracket to just behind the closing one.
                const qsizetype valueStart = syntax.skipSpace(at + 1);
                at = valueStart;
                if (!syntax.value(at))
                    break;
                m_members.insert(name, {valueStart, at});
                at = syntax.skipSpace(at);
                if (!syntax.atEnd(at) && syntax.at(at) == '}') {
                    ++at;
                    break;
                }
                if (syntax.atEnd(at)) {
                    syntax.fail(at, QJsonParseError::UnterminatedObject);
                    break;
                }
                if (syntax.at(at) != ',') {
                    syntax.fail(at, QJsonParseError::MissingValueSeparator);
                    break;
                }
                at = syntax.skipSpace(at + 1);
            }
        }
        // The loop is left by break both at the closing brace and on an error, so the recorded
        // error tells the two apart.
        sound = syntax.error().error == QJsonParseError::NoError;
    }
    // Asked only of sound text, so that the first error isn't replaced by this one.
    if (sound && !syntax.atEnd(syntax.skipSpace(at)))
        sound = syntax.fail(at, QJsonParseError::GarbageAtEnd);
    if (!sound) {
        m_error = syntax.error();
        // Members found before the error are dropped, so a failed open leaves nothing to read.
        m_members.clear();
    }
    return sound;
}

QString ExportReader::text(const QString &member) const
{
    const auto span = m_members.constFind(member);
    // The first byte of a value tells its type, so no parsing is needed to turn down a number or
    // an array.
    if (span == m_members.constEnd() || m_text.at(span->begin) != '"')
        return {};
    return decodedName(m_text.mid(span->begin, span->end - span->begin));
}

ExportReader::Rows ExportReader::rows(const QString &member) const
{
    const auto span = m_members.constFind(member);
    if (span == m_members.constEnd() || m_text.at(span->begin) != '[')
        return Rows(m_text, 0, 0);
    // Inside the brackets.
    return Rows(m_text, span->begin + 1, span->end - 1);
}

ExportReader::Rows::Rows(const QByteArray &text, qsizetype begin, qsizetype end)
    : m_text(text)
    , m_begin(begin)
    , m_at(begin)
    , m_end(end)
{}

bool ExportReader::Rows::next(QJsonValue *row)
{
    const char *data = m_text.constData();
    // Commas can be skipped like space because open() has already checked that they stand only
    // between elements.
    while (m_at < m_end && (isSpace(data[m_at]) || data[m_at] == ','))
        ++m_at;
    if (m_at >= m_end)
        return false;
    const qsizetype start = m_at;
    m_at = elementEnd(m_text, start, m_end);
    // A view of the bytes, not a copy; it holds because m_text keeps them alive during the parse.
    const QByteArray element = QByteArray::fromRawData(data + start, m_at - start);
    const bool container = data[start] == '{' || data[start] == '[';
    // A scalar is no document of its own: it is read as the one element of an array.
    const QJsonDocument document = QJsonDocument::fromJson(
        container ? element : QByteArray("[").append(element).append(']'), &m_error);
    if (m_error.error != QJsonParseError::NoError) {
        m_error.offset += int(start);
        // Going to the end makes further calls return false without parsing, so the error stays
        // readable. The row passed in is left as it was.
        m_at = m_end;
        return false;
    }
    if (document.isObject())
        *row = document.object();
    else if (container)
        *row = document.array();
    else
        *row = document.array().at(0);
    return true;
}

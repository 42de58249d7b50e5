/*
 * Reads PDF syntax from a byte buffer by recursive descent, with one cursor, m_pos, that the
 * methods move forward. parseObject builds values, skipObject moves over the same syntax without
 * building them, and readKeyword lets a caller tell keywords from the values before them. The
 * first byte of a token selects the method in all three. Malformed input raises no error: the
 * parser keeps what it could read and goes on. The skip methods must end where their parse
 * counterparts end, because the document finds stream data after an object by either route.
 */
#include "integrations/pdf/PdfObjectParser.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Regular must stay 0, the value that table entries have unless they are set otherwise.
enum CharClass : uchar { Regular, WhiteSpace, Delimiter };

// Computed at compile time. Bytes from 0x80 up remain Regular, so they can be part of names and
// words.
constexpr std::array<uchar, 256> makeClassTable()
{
    std::array<uchar, 256> table{};
    for (uchar c : {0x00, 0x09, 0x0A, 0x0C, 0x0D, 0x20})
        table[c] = WhiteSpace;
    for (char c : {'(', ')', '<', '>', '[', ']', '{', '}', '/', '%'})
        table[uchar(c)] = Delimiter;
    return table;
}

constexpr std::array<uchar, 256> classTable = makeClassTable();

bool isDigit(uchar c)
{
    return c >= '0' && c <= '9';
}

PdfObject keyword(QByteArray bytes)
{
    PdfObject object;
    object.type = PdfObject::Keyword;
    object.bytes = std::move(bytes);
    return object;
}

} // namespace

bool isWhiteSpaceChar(uchar c)
{
    return classTable[c] == WhiteSpace;
}

bool isDelimiterChar(uchar c)
{
    return classTable[c] == Delimiter;
}

bool isRegularChar(uchar c)
{
    return classTable[c] == Regular;
}

PdfObjectParser::PdfObjectParser(const QByteArray &data, qint64 position)
    : m_data(data.constData())
    , m_size(data.size())
{
    setPosition(position);
}

// A position outside the data is moved to its nearest end, so the reading loops need to check only
// the upper bound.
void PdfObjectParser::setPosition(qint64 position)
{
    m_pos = qBound<qint64>(0, position, m_size);
}

void PdfObjectParser::skipWhitespace()
{
    while (m_pos < m_size) {
        const uchar c = byteAt(m_pos);
        if (classTable[c] == WhiteSpace) {
            ++m_pos;
        } else if (c == '%') {
            // Stops at the line end, which the next pass of the outer loop takes as white space.
            while (m_pos < m_size && byteAt(m_pos) != '\r' && byteAt(m_pos) != '\n')
                ++m_pos;
        } else {
            return;
        }
    }
}

// `depth` is the number of containers around the value. Unless the data is at its end, each call
// consumes at least one byte; the loops that call it until the end rely on this to finish.
PdfObject PdfObjectParser::parseObject(int depth)
{
    skipWhitespace();
    if (atEnd())
        return PdfObject();
    const uchar c = byteAt(m_pos);
    switch (c) {
    case '(':
        return parseLiteralString();
    case '<':
        if (m_pos + 1 < m_size && byteAt(m_pos + 1) == '<')
            return parseDictionary(depth);
        return parseHexString();
    case '[':
        return parseArray(depth);
    case '/':
        return parseName();
    // A closing bracket or brace with no opening partner becomes a one-byte keyword. Consuming it
    // keeps the caller's loop moving.
    case ')':
    case '>':
    case ']':
    case '{':
    case '}':
        ++m_pos;
        return keyword(QByteArray(1, char(c)));
    default:
        break;
    }
    // A sign or point without digits also counts as a number and reads as 0.
    if (c == '+' || c == '-' || c == '.' || isDigit(c))
        return parseNumber();
    return parseWord();
}

// Returns the string's bytes with the escapes decoded. If the closing parenthesis is absent, the
// string runs to the end of the data.
PdfObject PdfObjectParser::parseLiteralString()
{
    PdfObject object;
    object.type = PdfObject::String;
    QByteArray &out = object.bytes;
    ++m_pos;
    int nesting = 1;
    while (m_pos < m_size) {
        const uchar c = byteAt(m_pos++);
        if (c == '(') {
            ++nesting;
            out.append(char(c));
        } else if (c == ')') {
            // Balanced inner parentheses belong to the text; only the one that closes the
            // outermost level ends the string.
            if (--nesting == 0)
                break;
            out.append(char(c));
        } else if (c == '\\') {
            if (m_pos >= m_size)
                break;
            const uchar e = byteAt(m_pos++);
            switch (e) {
            case 'n':
                out.append('\n');
                break;
            case 'r':
                out.append('\r');
                break;
            case 't':
                out.append('\t');
                break;
            case 'b':
                out.append('\b');
                break;
            case 'f':
                out.append('\f');
                break;
            // A backslash before a line end joins the two lines, so nothing is added. CR LF counts
            // as one line end.
            case '\n':
                break;
            case '\r':
                if (m_pos < m_size && byteAt(m_pos) == '\n')
                    ++m_pos;
                break;
            default:
                // One to three octal digits form a byte: \101 gives 65, "A", and \53 gives 43,
                // "+". Values above 255 lose their high bits, so \777 gives 255.
                if (e >= '0' && e <= '7') {
                    int value = e - '0';
                    for (int i = 0; i < 2 && m_pos < m_size; ++i) {
                        const uchar d = byteAt(m_pos);
                        if (d < '0' || d > '7')
                            break;
                        value = value * 8 + (d - '0');
                        ++m_pos;
                    }
                    out.append(char(value & 0xFF));
                } else {
                    // For other characters only the backslash is dropped, which also covers
                    // escaped parentheses and the backslash itself.
                    out.append(char(e));
                }
            }
        } else {
            out.append(char(c));
        }
    }
    return object;
}

PdfObject PdfObjectParser::parseHexString()
{
    PdfObject object;
    object.type = PdfObject::String;
    ++m_pos;
    const void *close = std::memchr(m_data + m_pos, '>', size_t(m_size - m_pos));
    // Without a closing ">" the string takes the rest of the data.
    const qint64 end = close ? static_cast<const char *>(close) - m_data : m_size;
    object.bytes.reserve((end - m_pos + 1) / 2);
    int high = -1;
    for (; m_pos < end; ++m_pos) {
        const int value = hexValue(byteAt(m_pos));
        // Bytes that are no hex digits, white space among them, are passed over without breaking a
        // pair.
        if (value < 0)
            continue;
        if (high < 0) {
            high = value;
        } else {
            object.bytes.append(char(high * 16 + value));
            high = -1;
        }
    }
    // An odd last digit counts as the high half of a byte: <486> gives 48 60.
    if (high >= 0)
        object.bytes.append(char(high * 16));
    if (close)
        ++m_pos;
    return object;
}

PdfObject PdfObjectParser::parseDictionary(int depth)
{
    PdfObject object;
    object.type = PdfObject::Dictionary;
    m_pos += 2;
    // At the depth limit the dictionary stays empty and the cursor stands just after "<<"; its
    // content is then read by the caller. This bounds the recursion on deeply nested input.
    if (depth >= MaxDepth)
        return object;
    while (true) {
        skipWhitespace();
        if (atEnd())
            break;
        if (byteAt(m_pos) == '>' && m_pos + 1 < m_size && byteAt(m_pos + 1) == '>') {
            m_pos += 2;
            break;
        }
        PdfObject key = parseObject(depth + 1);
        // Something other than a name cannot be a key. It is dropped and the next object is tried,
        // so reading resumes at the next name.
        if (key.type != PdfObject::Name)
            continue;
        object.keys.append(std::move(key.bytes));
        // A value is added for each key, even a null one at the end of the data, so `keys` and
        // `items` stay the same length.
        object.items.append(parseObject(depth + 1));
    }
    return object;
}

PdfObject PdfObjectParser::parseArray(int depth)
{
    PdfObject object;
    object.type = PdfObject::Array;
    ++m_pos;
    // The same limit as for dictionaries: an empty array, with the cursor after "[".
    if (depth >= MaxDepth)
        return object;
    while (true) {
        skipWhitespace();
        if (atEnd())
            break;
        // Only "]" ends an array; a stray ">>" becomes two keyword elements.
        if (byteAt(m_pos) == ']') {
            ++m_pos;
            break;
        }
        object.items.append(parseObject(depth + 1));
    }
    return object;
}

PdfObject PdfObjectParser::parseName()
{
    PdfObject object;
    object.type = PdfObject::Name;
    ++m_pos;
    const qint64 start = m_pos;
    while (m_pos < m_size && isRegularChar(byteAt(m_pos)))
        ++m_pos;
    const qint64 end = m_pos;
    // Names without "#" need no decoding and are copied in one piece.
    if (!std::memchr(m_data + start, '#', size_t(end - start))) {
        object.bytes = QByteArray(m_data + start, end - start);
        return object;
    }
    object.bytes.reserve(end - start);
    for (qint64 i = start; i < end; ++i) {
        const uchar c = byteAt(i);
        // "A#20B" becomes "A B". Both digits must lie inside the name; otherwise, or if they are
        // not hex digits, the "#" is kept as it stands.
        if (c == '#' && i + 2 < end) {
            const int high = hexValue(byteAt(i + 1));
            const int low = hexValue(byteAt(i + 2));
            if (high >= 0 && low >= 0) {
                object.bytes.append(char(high * 16 + low));
                // Passes the two digits; the loop's own step passes the "#".
                i += 2;
                continue;
            }
        }
        object.bytes.append(char(c));
    }
    return object;
}

double PdfObjectParser::readDecimal(const char *begin, const char *end)
{
    // std::from_chars accepts no leading plus sign.
    if (begin < end && *begin == '+')
        ++begin;
    // Up to 15 digits and 22 decimals, the digits as an integer divided by a power of ten is
    // one correctly rounded operation on exact operands: the same double as a full reading.
    static constexpr double powersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                             1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const bool negative = begin < end && *begin == '-';
    qint64 digits = 0;
    int count = 0;
    int decimals = -1;
    for (const char *c = begin + (negative ? 1 : 0); c < end; ++c) {
        if (*c == '.' && decimals < 0) {
            decimals = 0;
            continue;
        }
        // A second point, a sixteenth digit or another character gives up the short way and leaves
        // the token to std::from_chars. Leading zeros count as digits here.
        if (*c < '0' || *c > '9' || count == 15) {
            count = -1;
            break;
        }
        digits = digits * 10 + (*c - '0');
        ++count;
        if (decimals >= 0)
            ++decimals;
    }
    if (count > 0) {
        // For "-12.50" the digits are 1250 with 2 decimals, giving 12.5 and then -12.5. There are
        // at most 15 decimals, so the index stays inside the table.
        const double value = double(digits) / powersOfTen[std::max(decimals, 0)];
        return negative ? -value : value;
    }
    double value = 0;
    const auto result = std::from_chars(begin, end, value, std::chars_format::fixed);
    // A lone sign or point has no digits and a huge number does not fit a double; both read as 0.
    if (result.ec != std::errc() || !std::isfinite(value))
        return 0;
    return value;
}

// Limits are tested before the conversion, which is undefined for doubles outside the integer's
// range. NaN gives `low`, and fractions are cut towards zero: 65.9 gives 65.
qint64 PdfObjectParser::clampToInteger(double value, qint64 low, qint64 high)
{
    if (std::isnan(value) || value <= double(low))
        return low;
    if (value >= double(high))
        return high;
    return qint64(value);
}

// Moves over a number token: an optional sign, then digits with at most one point. True when
// the token is an unsigned integer, which may begin a reference.
bool PdfObjectParser::moveOverNumber()
{
    // The cursor must stand on a byte of the data, as it is read here without a check; both
    // callers have looked at it already.
    const qint64 start = m_pos;
    if (byteAt(m_pos) == '+' || byteAt(m_pos) == '-')
        ++m_pos;
    bool sawPoint = false;
    while (m_pos < m_size) {
        const uchar c = byteAt(m_pos);
        if (c == '.' && !sawPoint)
            sawPoint = true;
        else if (!isDigit(c))
            break;
        ++m_pos;
    }
    // A sign or a point rules out a reference, so "+12" and "4.0" give false.
    return !sawPoint && isDigit(byteAt(start));
}

// An unsigned integer may be the start of a reference, so the parser looks ahead: "12 0 R" becomes
// a Reference to object 12.
PdfObject PdfObjectParser::parseNumber()
{
    const qint64 start = m_pos;
    const bool unsignedInteger = moveOverNumber();
    PdfObject object;
    object.type = PdfObject::Number;
    object.number = readDecimal(m_data + start, m_data + m_pos);
    if (!unsignedInteger)
        return object;
    const qint64 afterNumber = m_pos;
    if (readReferenceTail()) {
        object.type = PdfObject::Reference;
        // An object number beyond 32 bits names no object: 0 never resolves.
        object.refNumber =
            object.number <= std::numeric_limits<qint32>::max() ? qint32(object.number) : 0;
        object.number = 0;
        return object;
    }
    // Undoes the look-ahead. In "[12 0 5]" the 0 has been passed by then and must be read again as
    // an element of its own.
    m_pos = afterNumber;
    return object;
}

// After an unsigned integer: white space, a generation, white space and a standalone R.
bool PdfObjectParser::readReferenceTail()
{
    // On failure the cursor stays where the mismatch was found, so callers save their position and
    // restore it.
    skipWhitespace();
    const qint64 generationStart = m_pos;
    while (m_pos < m_size && isDigit(byteAt(m_pos)))
        ++m_pos;
    if (m_pos == generationStart)
        return false;
    skipWhitespace();
    if (m_pos >= m_size || byteAt(m_pos) != 'R')
        return false;
    // The R must end there: in "0 0 RG" it begins a longer word, and the numbers remain numbers.
    if (m_pos + 1 < m_size && isRegularChar(byteAt(m_pos + 1)))
        return false;
    ++m_pos;
    return true;
}

// The result points into the parser's data and is not a copy. It is empty if the cursor stands on
// a delimiter or white space.
QByteArrayView PdfObjectParser::moveOverWord()
{
    const qint64 start = m_pos;
    while (m_pos < m_size && isRegularChar(byteAt(m_pos)))
        ++m_pos;
    return QByteArrayView(m_data + start, m_pos - start);
}

PdfObject::Type PdfObjectParser::wordType(QByteArrayView word)
{
    if (word == "true" || word == "false")
        return PdfObject::Boolean;
    return word == "null" ? PdfObject::Null : PdfObject::Keyword;
}

PdfObject PdfObjectParser::parseWord()
{
    const QByteArrayView word = moveOverWord();
    PdfObject object;
    object.type = wordType(word);
    if (object.type == PdfObject::Boolean)
        object.number = word == "true" ? 1 : 0;
    else if (object.type == PdfObject::Keyword)
        object.bytes = word.toByteArray();
    return object;
}

// Returns the keyword at the cursor, or a null view with the cursor unmoved if a value starts
// there. White space and comments must be skipped beforehand, as they too give a null view.
QByteArrayView PdfObjectParser::readKeyword()
{
    if (atEnd())
        return {};
    const uchar c = byteAt(m_pos);
    switch (c) {
    case ')':
    case '>':
    case ']':
    case '{':
    case '}':
        return QByteArrayView(m_data + m_pos++, 1);
    default:
        break;
    }
    if (!isRegularChar(c) || c == '+' || c == '-' || c == '.' || isDigit(c))
        return {};
    const qint64 start = m_pos;
    const QByteArrayView word = moveOverWord();
    // "true", "false" and "null" are values, so the cursor goes back for parseObject to read them.
    if (wordType(word) != PdfObject::Keyword) {
        m_pos = start;
        return {};
    }
    return word;
}

// Follows the same cases as parseObject but allocates nothing, which suits the scan over the whole
// file. The returned type lets skipDictionary recognise keys.
PdfObject::Type PdfObjectParser::skipObject(int depth)
{
    skipWhitespace();
    if (atEnd())
        return PdfObject::Null;
    const uchar c = byteAt(m_pos);
    switch (c) {
    case '(':
        skipLiteralString();
        return PdfObject::String;
    case '<':
        if (m_pos + 1 < m_size && byteAt(m_pos + 1) == '<') {
            skipDictionary(depth);
            return PdfObject::Dictionary;
        }
        skipHexString();
        return PdfObject::String;
    case '[':
        skipArray(depth);
        return PdfObject::Array;
    case '/':
        ++m_pos;
        moveOverWord();
        return PdfObject::Name;
    case ')':
    case '>':
    case ']':
    case '{':
    case '}':
        ++m_pos;
        return PdfObject::Keyword;
    default:
        break;
    }
    if (c == '+' || c == '-' || c == '.' || isDigit(c)) {
        if (!moveOverNumber())
            return PdfObject::Number;
        const qint64 afterNumber = m_pos;
        // The look-ahead is needed here as well: a reference must count as one value, or the key
        // and value pairs of a dictionary would shift.
        if (readReferenceTail())
            return PdfObject::Reference;
        m_pos = afterNumber;
        return PdfObject::Number;
    }
    return wordType(moveOverWord());
}

// Only parentheses and the byte after a backslash decide where a string ends.
void PdfObjectParser::skipLiteralString()
{
    ++m_pos;
    int nesting = 1;
    while (m_pos < m_size) {
        const uchar c = byteAt(m_pos++);
        if (c == '(') {
            ++nesting;
        } else if (c == ')') {
            if (--nesting == 0)
                return;
        } else if (c == '\\' && m_pos < m_size) {
            // Passes the escaped byte unseen, so that an escaped parenthesis does not change the
            // nesting.
            ++m_pos;
        }
    }
}

void PdfObjectParser::skipHexString()
{
    // The search starts after the "<" under the cursor, so its length cannot be negative.
    const void *close = std::memchr(m_data + m_pos + 1, '>', size_t(m_size - m_pos - 1));
    m_pos = close ? static_cast<const char *>(close) - m_data + 1 : m_size;
}

void PdfObjectParser::skipDictionary(int depth)
{
    m_pos += 2;
    // Must use the same limit as parseDictionary, or the two would end at different positions in
    // deeply nested data.
    if (depth >= MaxDepth)
        return;
    while (true) {
        skipWhitespace();
        if (atEnd())
            return;
        if (byteAt(m_pos) == '>' && m_pos + 1 < m_size && byteAt(m_pos + 1) == '>') {
            m_pos += 2;
            return;
        }
        // Only a name is followed by a value; anything else is passed alone, as parseDictionary
        // does.
        if (skipObject(depth + 1) == PdfObject::Name)
            skipObject(depth + 1);
    }
}

void PdfObjectParser::skipArray(int depth)
{
    ++m_pos;
    if (depth >= MaxDepth)
        return;
    while (true) {
        skipWhitespace();
        if (atEnd())
            return;
        if (byteAt(m_pos) == ']') {
            ++m_pos;
            return;
        }
        skipObject(depth + 1);
    }
}

// Accepts both letter cases; -1 marks a byte that is no hex digit, and callers test for a negative
// result.
int PdfObjectParser::hexValue(uchar c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

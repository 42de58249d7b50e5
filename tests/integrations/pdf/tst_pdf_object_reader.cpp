/*
 * Tests the lower layer of the PDF reader: parsing and skipping objects, reading keywords and
 * decimals, then finding objects in a file, measuring and decoding streams and following
 * references. Parser tests hand bytes straight to PdfObjectParser. Document tests assemble a file
 * in memory, call scanObjectHeaders() and then look objects up by number. Many inputs are broken
 * on purpose, and the expected result states how far the reader gets and what it salvages.
 */
#include "integrations/pdf/PdfDocument.h"
#include "integrations/pdf/PdfObjectParser.h"
#include "integrations/pdf/PdfStreamDecoder.h"
#include "tests/common/PdfBuilder.h"
#include "tests/common/TestMain.h"

#include <charconv>
#include <cstring>
#include <random>

using TandryTest::PdfBuilder;

namespace {

// A compact text of a parsed value, so a table row can state the whole expected structure.
QByteArray describe(const PdfObject &object)
{
    switch (object.type) {
    case PdfObject::Null:
        return "null";
    case PdfObject::Boolean:
        // A boolean keeps its value in the number field.
        return object.number ? "true" : "false";
    case PdfObject::Number:
        // Prints six significant digits, enough for the grammar rows; decimalsReadExactly() checks
        // full precision.
        return QByteArray::number(object.number);
    case PdfObject::String: {
        QByteArray text = "(";
        // Bytes outside printable ASCII become hex, through uchar so that a high byte is not
        // sign-extended. A backslash is printed as it is.
        for (char c : object.bytes)
            text += (c >= 0x20 && c < 0x7F) ? QByteArray(1, c)
                                            : "\\x" + QByteArray::number(uchar(c), 16);
        return text + ")";
    }
    case PdfObject::Name:
        return "/" + object.bytes;
    case PdfObject::Array: {
        QByteArrayList items;
        for (const PdfObject &item : object.items)
            items.append(describe(item));
        return "[" + items.join(' ') + "]";
    }
    case PdfObject::Dictionary: {
        QByteArrayList entries;
        // Keys and values are parallel lists, so the output keeps the order of the file and any
        // duplicate key.
        for (qsizetype i = 0; i < object.keys.size(); ++i)
            entries.append("/" + object.keys.at(i) + " " + describe(object.items.at(i)));
        return "<<" + entries.join(' ') + ">>";
    }
    case PdfObject::Reference:
        return QByteArray::number(object.refNumber) + "R";
    case PdfObject::Keyword:
        // The backquote sets a keyword apart from the other kinds, so a stray ")" reads as `).
        return "`" + object.bytes;
    }
    return "?";
}

// For example, nested(2) gives [[1]].
QByteArray nested(int levels)
{
    return QByteArray(levels, '[') + "1" + QByteArray(levels, ']');
}

// Encodes each four bytes as five base-85 digits. A short last group is padded with zero bytes and
// n bytes give n + 1 characters: the single byte "H" is 0x48000000, whose first digits 23 and 11
// give "8,".
QByteArray ascii85(const QByteArray &data)
{
    QByteArray out;
    for (qsizetype i = 0; i < data.size(); i += 4) {
        const qsizetype n = qMin<qsizetype>(4, data.size() - i);
        quint32 value = 0;
        for (qsizetype k = 0; k < 4; ++k)
            value = value << 8 | (k < n ? uchar(data.at(i + k)) : 0);
        char group[5];
        // Division yields the lowest digit first, so the group is filled from its end.
        for (int k = 4; k >= 0; --k) {
            group[k] = char('!' + value % 85);
            value /= 85;
        }
        out.append(group, n + 1);
    }
    return out + "~>";
}

// Follows the first item of each array, which is where nested() puts the next level. An empty
// array counts as one level.
int arrayDepth(const PdfObject &object)
{
    return object.isArray() ? 1 + (object.items.isEmpty() ? 0 : arrayDepth(object.items.first()))
                            : 0;
}

} // namespace

class TestPdfObjectReader : public QObject
{
    Q_OBJECT

private slots:
    void grammar_data();
    void grammar();
    void skippingEndsWhereParsingEnds();
    void keywords_data();
    void keywords();
    void decimalsReadExactly();
    void nestingStopsAtThirtyTwoLevels();
    void objectHeaders();
    void streamExtent_data();
    void streamExtent();
    void filters_data();
    void filters();
    void inflateStopsAtItsLimit();
    void referencesFollowEightHops();
    void cachedObjectsStayPut();
    void trailerFromCrossReferenceStream();
};

// The end position is the index of the first byte not read. Where a token ends matters as much as
// its value, since the next object is read from there.
void TestPdfObjectReader::grammar_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<int>("endPosition");

    QTest::newRow("escaped parentheses") << QByteArray("(a\\(b\\)c)") << QByteArray("(a(b)c)") << 9;
    QTest::newRow("balanced parentheses") << QByteArray("(a(b)c) x") << QByteArray("(a(b)c)") << 7;
    // An octal escape takes at most three digits: \101 is A and the 2 is text. The shorter \7 ends
    // at the parenthesis.
    QTest::newRow("octal, fourth digit a character")
        << QByteArray("(\\1012\\7)") << QByteArray("(A2\\x7)") << 9;
    // An unknown escape such as \q drops the backslash and keeps the letter.
    QTest::newRow("escapes") << QByteArray("(\\n\\t\\q\\\\)") << QByteArray("(\\xa\\x9q\\)") << 10;
    QTest::newRow("line join lf") << QByteArray("(a\\\nb)") << QByteArray("(ab)") << 6;
    // A backslash joins lines across CR and LF together, as one line end.
    QTest::newRow("line join crlf") << QByteArray("(a\\\r\nb)") << QByteArray("(ab)") << 7;
    QTest::newRow("unterminated string") << QByteArray("(abc") << QByteArray("(abc)") << 4;
    QTest::newRow("hex string") << QByteArray("<48 65\n6c6C>") << QByteArray("(Hell)") << 12;
    // A missing last digit counts as 0, so 7 becomes 0x70, the letter p.
    QTest::newRow("odd hex digit") << QByteArray("<7>") << QByteArray("(p)") << 3;
    QTest::newRow("name escape") << QByteArray("/A#20B/C") << QByteArray("/A B") << 6;
    // Without two hex digits after it, the # stays an ordinary character.
    QTest::newRow("short name escape") << QByteArray("/A#2") << QByteArray("/A#2") << 4;
    QTest::newRow("empty name") << QByteArray("/ 1") << QByteArray("/") << 1;
    QTest::newRow("point first") << QByteArray("-.5") << QByteArray("-0.5") << 3;
    // A sign without digits reads as 0 and uses up its one byte, so a loop over objects still
    // moves on.
    QTest::newRow("lone sign") << QByteArray("- 1") << QByteArray("0") << 1;
    QTest::newRow("plus sign") << QByteArray("+7") << QByteArray("7") << 2;
    // The second point starts the next token, .3.
    QTest::newRow("second point ends") << QByteArray("1.2.3") << QByteArray("1.2") << 3;
    // 400 nines exceed the range of a double. The value becomes 0, but all the digits are
    // consumed.
    QTest::newRow("out of range number") << QByteArray(400, '9') << QByteArray("0") << 400;
    QTest::newRow("reference") << QByteArray("12 0 R") << QByteArray("12R") << 6;
    QTest::newRow("reference across comment")
        << QByteArray("12 0 % c\n R/") << QByteArray("12R") << 11;
    // The look ahead for a reference fails at Rx, so the parser goes back to just after 12 and
    // leaves the rest for later calls.
    QTest::newRow("R glued to a word") << QByteArray("12 0 Rx") << QByteArray("12") << 2;
    QTest::newRow("signed is no reference") << QByteArray("-12 0 R") << QByteArray("-12") << 3;
    QTest::newRow("point is no reference") << QByteArray("12.0 0 R") << QByteArray("12") << 4;
    // Still one reference, read to its end, but with object number 0 in place of a truncated
    // number.
    QTest::newRow("reference beyond 32 bits")
        << QByteArray("99999999999 0 R") << QByteArray("0R") << 15;
    QTest::newRow("array") << QByteArray("[1 [2] /x (s)]") << QByteArray("[1 [2] /x (s)]") << 14;
    // The 3 stands where a key is due and is dropped alone, so /C still gets its own value. An
    // entry whose value is null is kept.
    QTest::newRow("dictionary drops non-name keys")
        << QByteArray("<< /A 1 /B [true] 3 /C null >>") << QByteArray("<</A 1 /B [true] /C null>>")
        << 30;
    QTest::newRow("duplicate keys kept")
        << QByteArray("<</A 1/A 2>>") << QByteArray("<</A 1 /A 2>>") << 12;
    // The end of the input closes both the array and the dictionary.
    QTest::newRow("unterminated dictionary")
        << QByteArray("<</A [1") << QByteArray("<</A [1]>>") << 7;
    QTest::newRow("stray delimiter") << QByteArray(") x") << QByteArray("`)") << 1;
    QTest::newRow("brace") << QByteArray("{") << QByteArray("`{") << 1;
    QTest::newRow("booleans and null")
        << QByteArray("[true false null]") << QByteArray("[true false null]") << 17;
    QTest::newRow("keyword") << QByteArray("  % comment\n Tj(") << QByteArray("`Tj") << 15;
    // A vertical tab is not white space in PDF, so it belongs to the keyword; the slash ends it.
    QTest::newRow("high bytes are regular")
        << QByteArray("\xC3\xA9\x0B/") << QByteArray("`\xC3\xA9\x0B") << 3;
    // With nothing but white space and a comment, the result is null and the position is the end
    // of the input.
    QTest::newRow("empty input") << QByteArray(" % only a comment") << QByteArray("null") << 17;
}

void TestPdfObjectReader::grammar()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);
    QFETCH(int, endPosition);
    PdfObjectParser parser(input);
    const PdfObject object = parser.parseObject();
    QCOMPARE(describe(object), expected);
    QCOMPARE(parser.position(), endPosition);
    // The header scan steps over objects without building them, and must land where parsing
    // would.
    PdfObjectParser skipper(input);
    // The type must match too, as the skipper reports it without building the value.
    QCOMPARE(skipper.skipObject(), object.type);
    QCOMPARE(skipper.position(), endPosition);
}

// Object after object through PDF-like byte soup (unbalanced strings and brackets, escapes,
// comments, references cut short, deep nesting), skipping and parsing take the same steps.
void TestPdfObjectReader::skippingEndsWhereParsingEnds()
{
    // Fragments rather than whole tokens, so that neighbours join into new ones: "<" and "<<", or
    // "/" and "#41".
    static const char *const pieces[] = {"(",
                                         ")",
                                         "\\",
                                         "\\(",
                                         "\\\r",
                                         "\\0",
                                         "\\12",
                                         "<",
                                         "<<",
                                         ">>",
                                         ">",
                                         "[",
                                         "]",
                                         "{",
                                         "}",
                                         "/",
                                         "/A#2",
                                         "#41",
                                         "12",
                                         "0",
                                         "-",
                                         ".",
                                         "+3",
                                         " ",
                                         "\n",
                                         "\r",
                                         "\r\n",
                                         "R",
                                         "obj",
                                         "%c",
                                         "true",
                                         "null",
                                         "7f",
                                         "\xE9",
                                         "[[[[[[[[[[[[[[[[",
                                         "<<<<<<<<<<<<<<<<",
                                         "stream",
                                         "endobj"};
    // A fixed seed makes a failure repeatable. The engine's sequence is set by the C++ standard,
    // while distributions may differ between libraries, hence the plain remainder below.
    std::mt19937 random(106);
    for (int sample = 0; sample < 3000; ++sample) {
        QByteArray input;
        const int count = 1 + int(random() % 40);
        for (int i = 0; i < count; ++i)
            input += pieces[random() % std::size(pieces)];
        PdfObjectParser parser(input);
        PdfObjectParser skipper(input);
        // Both parsers keep their place from object to object, so the first difference stops the
        // test before it can spread.
        while (!parser.atEnd()) {
            const PdfObject::Type type = parser.parseObject().type;
            QCOMPARE(skipper.skipObject(), type);
            QCOMPARE(skipper.position(), parser.position());
        }
    }
    // One array beyond the nesting limit, one exactly at it, then a long run of openings without
    // an end.
    const QByteArray deep = nested(40) + nested(32) + QByteArray(100000, '<');
    PdfObjectParser parser(deep);
    PdfObjectParser skipper(deep);
    while (!parser.atEnd()) {
        parser.parseObject();
        skipper.skipObject();
        QCOMPARE(skipper.position(), parser.position());
    }
}

// Position 0 with an empty keyword means that readKeyword() found none and did not move, so the
// caller can still parse the same bytes as an object.
void TestPdfObjectReader::keywords_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("keyword");
    QTest::addColumn<int>("endPosition");

    QTest::newRow("operator") << QByteArray("Tj (x)") << QByteArray("Tj") << 2;
    QTest::newRow("quote operator") << QByteArray("' x") << QByteArray("'") << 1;
    QTest::newRow("stray delimiter") << QByteArray(")x") << QByteArray(")") << 1;
    QTest::newRow("high bytes") << QByteArray("\xC3\xA9 x") << QByteArray("\xC3\xA9") << 2;
    // Spelled like keywords, true and null are values and are left to parseObject().
    QTest::newRow("true is a value") << QByteArray("true") << QByteArray() << 0;
    QTest::newRow("null is a value") << QByteArray("null") << QByteArray() << 0;
    QTest::newRow("number") << QByteArray("-1 Td") << QByteArray() << 0;
    QTest::newRow("name") << QByteArray("/F1") << QByteArray() << 0;
    QTest::newRow("string") << QByteArray("(Tj)") << QByteArray() << 0;
    QTest::newRow("end") << QByteArray() << QByteArray() << 0;
}

void TestPdfObjectReader::keywords()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, keyword);
    QFETCH(int, endPosition);
    PdfObjectParser parser(input);
    const QByteArrayView read = parser.readKeyword();
    // No keyword is reported as a null view, not merely an empty one.
    QCOMPARE(read.isNull(), keyword.isEmpty());
    QCOMPARE(read.toByteArray(), keyword);
    QCOMPARE(parser.position(), endPosition);
}

// Short decimals take a quicker road than the full conversion: both give the same double.
void TestPdfObjectReader::decimalsReadExactly()
{
    // Hand-picked cases: signs and points without digits, and lengths around the 15 to 17 digits a
    // double can hold. 9007199254740993 is 2^53 + 1, which no double holds exactly.
    QList<QByteArray> tokens = {"0",
                                "-0",
                                "5.",
                                ".5",
                                "-.5",
                                "0.1",
                                "0.3",
                                "3.125",
                                ".23999999",
                                "841.889763779528",
                                "123456789012345",
                                "1234567890123456",
                                "0.000000000000001",
                                "9007199254740993",
                                "-",
                                ".",
                                "+7",
                                "1.7976931348623157"};
    std::mt19937 random(107);
    for (int i = 0; i < 20000; ++i) {
        // The product of two 32-bit values fits in 64 bits, and the remainder leaves at most 16
        // digits.
        QByteArray digits = QByteArray::number(quint64(random()) * random() % 10000000000000000ull);
        // The point may land before the first digit or after the last. The cut below may then
        // remove it again, leaving a whole number.
        const int point = int(random() % (digits.size() + 1));
        digits.insert(point, '.');
        tokens.append((random() % 2 ? "-" : "") + digits.left(1 + int(random() % 17)));
    }
    for (const QByteArray &token : tokens) {
        // std::from_chars accepts a minus but no plus, so the plus is stepped over for the
        // reference value.
        const char *begin = token.constData() + (token.startsWith('+') ? 1 : 0);
        double expected = 0;
        const auto result = std::from_chars(begin, token.constData() + token.size(), expected,
                                            std::chars_format::fixed);
        // Tokens without any digit, such as "-" and ".", count as 0.
        if (result.ec != std::errc())
            expected = 0;
        const double read =
            PdfObjectParser::readDecimal(token.constData(), token.constData() + token.size());
        // Comparing bytes tells -0 from 0, which == would take as equal.
        QVERIFY2(std::memcmp(&read, &expected, sizeof read) == 0, token.constData());
    }
}

void TestPdfObjectReader::nestingStopsAtThirtyTwoLevels()
{
    const QByteArray deep = nested(40);
    PdfObjectParser parser(deep);
    // The outermost array and 32 levels inside it are kept, which makes 33; the deeper ones are
    // not built.
    QCOMPARE(arrayDepth(parser.parseObject()), 33);

    const QByteArray held = nested(32);
    PdfObjectParser heldParser(held);
    const PdfObject top = heldParser.parseObject();
    QCOMPARE(arrayDepth(top), 32);
    // At 32 levels nothing is cut, and the whole input is consumed.
    QCOMPARE(heldParser.position(), held.size());

    // Far deeper input neither overflows the stack nor stalls.
    const QByteArray hostile = QByteArray(100000, '[') + QByteArray(100000, '<');
    // Reaching the end of this loop is the check: each call must consume something.
    PdfObjectParser hostileParser(hostile);
    while (!hostileParser.atEnd())
        hostileParser.parseObject();
}

void TestPdfObjectReader::objectHeaders()
{
    // Near misses of a header: number 0, obj glued to the number before it or to a letter after
    // it, and a number glued to a letter. A line break inside a header is allowed. The last number
    // is 2^32 + 1, which cut to 32 bits would pass for object 1.
    const QByteArray data =
        "%PDF-1.4\n"
        "1 0 obj (one) endobj\n"
        "0 0 obj (zero) endobj\n"
        "3 0obj (glued) endobj\n"
        "4 0 objx (regular after) endobj\n"
        "5 0\nobj (line break) endobj\n"
        "x6 0 obj (glued number) endobj\n"
        "7 0 obj (first seven) endobj\n"
        "8 0 obj << /Length 30 >> stream\n9 0 obj (inside a stream)\nendstream endobj\n"
        "7 0 obj (second seven) endobj\n"
        "4294967297 0 obj (too large) endobj\n";
    PdfDocument document(data);
    document.scanObjectHeaders();
    // Numbers come sorted and once each. 9 is absent because it lies in the data of stream 8,
    // which is stepped over although its /Length of 30 is more than the 25 bytes there.
    QCOMPARE(document.objectNumbers(), (QList<qint32>{1, 5, 7, 8}));
    // Of two objects with the same number, the later one in the file counts.
    QCOMPARE(document.object(7)->bytes, QByteArray("second seven"));
    QCOMPARE(document.object(5)->bytes, QByteArray("line break"));
    // An unknown number gives a null object, not a null pointer.
    QVERIFY(document.object(9)->isNull());
    QVERIFY(document.object(8)->isStream());
}

void TestPdfObjectReader::streamExtent_data()
{
    QTest::addColumn<QByteArray>("object");
    QTest::addColumn<QByteArray>("data");

    QTest::newRow("right length") << QByteArray("<</Length 5>>stream\r\nhello\nendstream")
                                  << QByteArray("hello");
    // A length that leads right up to endstream is believed, so the line end counts as data. In
    // the row above, a length of 5 leaves it out.
    QTest::newRow("length to the byte before endstream")
        << QByteArray("<</Length 6>>stream\nhello\nendstream") << QByteArray("hello\n");
    // Three bytes on there is no endstream, so the reader searches for it and drops the line end
    // before it, here both CR and LF.
    QTest::newRow("wrong length") << QByteArray("<</Length 3>>stream\nhello\r\nendstream")
                                  << QByteArray("hello");
    QTest::newRow("missing length")
        << QByteArray("<<>>stream\nhello\rendstream") << QByteArray("hello");
    QTest::newRow("huge length")
        << QByteArray("<</Length 9999999999999999999999>>stream\nhello\nendstream")
        << QByteArray("hello");
    QTest::newRow("negative length")
        << QByteArray("<</Length -4>>stream\nhello\nendstream") << QByteArray("hello");
    // Object 2, which streamExtent() adds to each file, holds the 5.
    QTest::newRow("indirect length")
        << QByteArray("<</Length 2 0 R>>stream\nhello\nendstream") << QByteArray("hello");
    // The length refers to the very stream being measured. It must not recurse without end, and
    // the search for endstream takes over.
    QTest::newRow("self-referencing length")
        << QByteArray("<</Length 1 0 R>>stream\nhello\nendstream") << QByteArray("hello");
    // Everything after the keyword becomes data, including the text of object 2, less the final
    // line end.
    QTest::newRow("no endstream: up to the end of the file")
        << QByteArray("<<>>stream\nhello") << QByteArray("hello endobj\n2 0 obj 5 endobj");
    QTest::newRow("endstream right away") << QByteArray("<<>>stream\nendstream") << QByteArray();
}

void TestPdfObjectReader::streamExtent()
{
    QFETCH(QByteArray, object);
    QFETCH(QByteArray, data);
    const QByteArray file = "%PDF-1.4\n1 0 obj " + object + " endobj\n2 0 obj 5 endobj\n";
    PdfDocument document(file);
    document.scanObjectHeaders();
    const PdfObject *stream = document.object(1);
    QVERIFY(stream->isStream());
    // These streams have no filter, so decoding returns just the bytes that were measured.
    QCOMPARE(decodeStream(document, *stream), data);
}

void TestPdfObjectReader::filters_data()
{
    QTest::addColumn<QByteArray>("entries");
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<QByteArray>("decoded");

    const QByteArray text = "BT /F1 12 Tf (Hello) Tj ET";
    QTest::newRow("flate") << QByteArray("/Filter /FlateDecode") << PdfBuilder::zlib(text) << text;
    QTest::newRow("flate abbreviated")
        << QByteArray("/Filter /Fl") << PdfBuilder::zlib(text) << text;
    QTest::newRow("broken flate") << QByteArray("/Filter /FlateDecode") << QByteArray("xyz")
                                  << QByteArray();
    // Ten bytes of valid data yield an empty result, as broken data does.
    QTest::newRow("truncated flate")
        << QByteArray("/Filter /FlateDecode") << PdfBuilder::zlib(text).left(10) << QByteArray();
    // White space is ignored and the odd last digit is padded with 0: 6 becomes 0x60, a backquote.
    QTest::newRow("hex") << QByteArray("/Filter /ASCIIHexDecode") << QByteArray("48 65 6C 6c 6>")
                         << QByteArray("Hell`");
    // Filters run in the order of the array, so the data was compressed first and then written as
    // ASCII85.
    QTest::newRow("ascii85 then flate")
        << QByteArray("/Filter [/A85 /FlateDecode]") << ascii85(PdfBuilder::zlib(text)) << text;
    // A fixed text, so the decoder is also checked without the ascii85() helper.
    QTest::newRow("ascii85") << QByteArray("/Filter /ASCII85Decode")
                             << QByteArray("87cURD]i,\"Ebo80~>") << QByteArray("Hello World!");
    // z is short for four zero bytes and the two-character group adds one more. The length is
    // given because a literal would end at its first zero.
    QTest::newRow("ascii85 z group")
        << QByteArray("/Filter /A85") << QByteArray("z!!~>") << QByteArray("\0\0\0\0\0", 5);
    QTest::newRow("unsupported filter")
        << QByteArray("/Filter /DCTDecode") << QByteArray("abc") << QByteArray();
    // The hex step alone would give AB, but a chain with one unknown filter gives nothing, not
    // half-decoded data.
    QTest::newRow("unsupported in a chain")
        << QByteArray("/Filter [/AHx /LZWDecode]") << QByteArray("4142>") << QByteArray();
    QTest::newRow("no filter") << QByteArray() << QByteArray("plain") << QByteArray("plain");
}

void TestPdfObjectReader::filters()
{
    QFETCH(QByteArray, entries);
    QFETCH(QByteArray, raw);
    QFETCH(QByteArray, decoded);
    PdfBuilder pdf;
    pdf.add("<< /Length " + QByteArray::number(raw.size()) + " " + entries + " >>\nstream\n" + raw +
            "\nendstream");
    const QByteArray file = pdf.build({});
    PdfDocument document(file);
    document.scanObjectHeaders();
    QCOMPARE(decodeStream(document, *document.object(1)), decoded);
}

void TestPdfObjectReader::inflateStopsAtItsLimit()
{
    // About 17 kB of zlib data that would inflate to 17 MB.
    const QByteArray bomb = PdfBuilder::zlib(QByteArray(17 << 20, ' '));
    QVERIFY(bomb.size() < 20000);
    // Inflating stops at 1,048,576 bytes and keeps what it has, rather than failing.
    const QByteArray capped = PdfFilters::inflate(bomb, 1 << 20);
    QCOMPARE(capped.size(), 1 << 20);
    QCOMPARE(capped.count(' '), 1 << 20);
    QCOMPARE(PdfFilters::inflate(PdfBuilder::zlib("short"), 1 << 20), QByteArray("short"));

    // Through the document: a stream is capped, and the whole file shares one budget.
    PdfBuilder bombs;
    // The /Length is exact, as compressed data may hold any bytes.
    const QByteArray body = "<< /Length " + QByteArray::number(bomb.size()) +
                            " /Filter /FlateDecode >>\nstream\n" + bomb + "\nendstream";
    for (int i = 0; i < 10; ++i)
        bombs.add(body);
    const QByteArray file = bombs.build({});
    PdfDocument document(file);
    document.scanObjectHeaders();
    qint64 total = 0;
    for (int i = 1; i <= 10; ++i) {
        const qint64 size = decodeStream(document, *document.object(i)).size();
        QVERIFY(size <= PdfDocument::MaxStreamBytes);
        total += size;
    }
    // Equality needs the ten streams to use up the shared budget, after which later ones come out
    // short or empty. Raising MaxDecodedBytes beyond what ten capped streams can yield, at most
    // 170 MiB, would need more streams here.
    QCOMPARE(total, PdfDocument::MaxDecodedBytes);
}

void TestPdfObjectReader::referencesFollowEightHops()
{
    // Object k refers to k + 1; object 10 is a number.
    QByteArray file = "%PDF-1.4\n";
    // Objects 1 to 9 each hold a reference to the next.
    for (int k = 1; k < 10; ++k)
        file += QByteArray::number(k) + " 0 obj " + QByteArray::number(k + 1) + " 0 R endobj\n";
    file += "10 0 obj 42 endobj\n";
    PdfDocument document(file);
    document.scanObjectHeaders();
    PdfObject toThree;
    toThree.type = PdfObject::Reference;
    toThree.refNumber = 3; // eight lookups, 3 to 10, reach the number
    QCOMPARE(document.resolve(&toThree)->number, 42.0);
    PdfObject toTwo = toThree;
    // Starting at 2 takes nine lookups to reach the number, one too many, so the result is a null
    // object.
    toTwo.refNumber = 2;
    QVERIFY(document.resolve(&toTwo)->isNull());
    // A null pointer is accepted and also gives a null object, so callers can go on without a
    // check.
    QVERIFY(document.resolve(nullptr)->isNull());
}

void TestPdfObjectReader::cachedObjectsStayPut()
{
    PdfBuilder pdf;
    for (int i = 1; i <= 5000; ++i)
        pdf.add("(object " + QByteArray::number(i) + ")");
    const QByteArray file = pdf.build({});
    PdfDocument document(file);
    document.scanObjectHeaders();
    // The pointer is kept across all the lookups below.
    const PdfObject *first = document.object(1);
    // Thousands of later lookups grow the cache; what was handed out earlier stays valid.
    for (int i = 2; i <= 5000; ++i)
        QCOMPARE(document.object(i)->bytes, "object " + QByteArray::number(i));
    // Compares addresses: the second lookup returns the same cached object, not a fresh copy.
    QCOMPARE(first, document.object(1));
    QCOMPARE(first->bytes, QByteArray("object 1"));
}

void TestPdfObjectReader::trailerFromCrossReferenceStream()
{
    // There is no trailer keyword in this file, so the root can come just from the dictionary of
    // the /XRef stream.
    const QByteArray file = "%PDF-1.5\n"
                            "1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
                            "5 0 obj << /Type /XRef /Root 1 0 R /Length 3 >>\nstream\nabc\n"
                            "endstream endobj\n";
    PdfDocument document(file);
    document.scanObjectHeaders();
    // Runs after the scan, which is what makes object 5 known.
    document.findTrailer();
    // The trailer is the stream's dictionary without its stream part, so it can be used like an
    // ordinary trailer.
    QVERIFY(!document.trailer().isStream());
    // Both sides are pointers, so resolving /Root must lead to the very object that object(1)
    // returns.
    QCOMPARE(document.resolvedGet(document.trailer(), "Root"), document.object(1));
}

TANDRY_TEST_MAIN(TestPdfObjectReader)
#include "tst_pdf_object_reader.moc"

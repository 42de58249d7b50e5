/*
 * Tests how PdfFont reads glyph widths and the code-to-text map from a font dictionary. loadFont()
 * writes a small PDF in memory, scans it and loads the font from it, so the tests go through the
 * real document code. Results are flattened to short strings by widthsOf() and textOf(), which
 * lets a table row state them whole. The rows lean towards malformed input, where one bad entry
 * must not spoil the entries after it.
 */
#include "integrations/pdf/PdfDocument.h"
#include "integrations/pdf/PdfFont.h"
#include "integrations/pdf/PdfObjectParser.h"
#include "tests/common/PdfBuilder.h"
#include "tests/common/TestMain.h"

using TandryTest::PdfBuilder;

namespace {

// Loads the font dictionary of object 1 from a file of `objects` (object 1 first).
struct LoadedFont
{
    // Members are destroyed in reverse order, so the font goes first, then the document, then the
    // bytes it was built from.
    QByteArray file;
    std::unique_ptr<PdfDocument> document;
    std::unique_ptr<PdfFont> font;
};

// The font's number is reserved before a stream is added, which keeps the font first in the file.
// The word TOUNICODE in the dictionary is a placeholder for the reference to the cmap stream.
LoadedFont loadFont(const QByteArray &fontDictionary, const QByteArray &cmap = {})
{
    PdfBuilder pdf;
    const int font = pdf.reserve();
    QByteArray dictionary = fontDictionary;
    // Tests the null state, not emptiness: without a cmap argument no stream is added.
    if (!cmap.isNull())
        dictionary.replace("TOUNICODE", PdfBuilder::ref(pdf.addStream(cmap)));
    pdf.set(font, dictionary);
    LoadedFont loaded;
    loaded.file = pdf.build({});
    loaded.document = std::make_unique<PdfDocument>(loaded.file);
    // The headers must be scanned before object() can find the font by its number.
    loaded.document->scanObjectHeaders();
    loaded.font = PdfFont::load(*loaded.document, *loaded.document->object(font));
    return loaded;
}

// "code=width" for the codes in `codes` that have a width of their own.
QString widthsOf(const PdfFont &font, const QList<quint32> &codes)
{
    QStringList parts;
    for (quint32 code : codes) {
        // Codes that fall back to the default width are left out, so a row also proves which codes
        // got no width.
        if (font.widths().contains(code))
            parts.append(QStringLiteral("%1=%2").arg(code).arg(font.widths().value(code)));
    }
    return parts.join(QLatin1Char(' '));
}

QString textOf(const PdfFont &font, quint32 code)
{
    return font.toUnicode().value(code, QStringLiteral("-"));
}

} // namespace

class TestPdfFont : public QObject
{
    Q_OBJECT

private slots:
    void compositeWidths_data();
    void compositeWidths();
    void simpleWidths_data();
    void simpleWidths();
    void toUnicode_data();
    void toUnicode();
    void cmapText();
    void operandsBeyondTheLimitAreDropped();
};

void TestPdfFont::compositeWidths_data()
{
    QTest::addColumn<QByteArray>("descendant");
    QTest::addColumn<double>("defaultWidth");
    QTest::addColumn<QString>("widths");

    // A null array makes compositeWidths() leave out /DescendantFonts altogether; an empty one
    // would still write a descendant.
    QTest::newRow("no descendant") << QByteArray() << 1000.0 << "";
    // Both forms of /W: a first code with a list gives 1=500 and 2=600, while first, last and
    // width give 300 to all of 10 to 20.
    QTest::newRow("lists and ranges")
        << QByteArray("/W [1 [500 600] 10 20 300]") << 1000.0 << "1=500 2=600 10=300 15=300 20=300";
    // The name still takes up code 2, so 700 belongs to code 3.
    QTest::newRow("list with a non-number")
        << QByteArray("/W [1 [500 /x 700]]") << 1000.0 << "1=500 3=700";
    // The backwards range is dropped as a whole, all three operands, so reading goes on at the
    // next first code, 1.
    QTest::newRow("range backwards, then on")
        << QByteArray("/W [20 10 300 1 [400]]") << 1000.0 << "1=400";
    QTest::newRow("range too long") << QByteArray("/W [0 70000 300 2 [400]]") << 1000.0 << "2=400";
    // The unusable last code leaves a range of just its first code: 15 has the width, 20 does not.
    QTest::newRow("range of non-number last") << QByteArray("/W [15 /x 250]") << 1000.0 << "15=250";
    QTest::newRow("leading name skipped") << QByteArray("/W [/N 1 [450]]") << 1000.0 << "1=450";
    QTest::newRow("incomplete range") << QByteArray("/W [1 [450] 10 20]") << 1000.0 << "1=450";
    // First codes too large or negative are dropped together with their lists, and 3 is still
    // read.
    QTest::newRow("huge first code")
        << QByteArray("/W [99999999999999999999 [450] -99999999999 [1] 3 [2]]") << 1000.0 << "3=2";
    // An explicit zero replaces the default of 1000, unlike /MissingWidth 0 in a simple font.
    QTest::newRow("dw zero") << QByteArray("/DW 0") << 0.0 << "";
    QTest::newRow("dw negative") << QByteArray("/DW -5 /W [1 [450]]") << -5.0 << "1=450";
}

void TestPdfFont::compositeWidths()
{
    QFETCH(QByteArray, descendant);
    QFETCH(double, defaultWidth);
    QFETCH(QString, widths);
    const QByteArray fonts =
        descendant.isNull() ? QByteArray()
                            : "/DescendantFonts [<< /Subtype /CIDFontType2 " + descendant + " >>]";
    const LoadedFont loaded = loadFont("<< /Type /Font /Subtype /Type0 " + fonts + " >>");
    QCOMPARE(loaded.font->codeWidth(), 2);
    QCOMPARE(loaded.font->defaultWidth(), defaultWidth);
    // The codes probed include the neighbours of the ranges, such as 9 and 21 around 10 to 20, to
    // catch a range that runs too far.
    QCOMPARE(widthsOf(*loaded.font, {0, 1, 2, 3, 9, 10, 15, 20, 21}), widths);
}

void TestPdfFont::simpleWidths_data()
{
    QTest::addColumn<QByteArray>("entries");
    QTest::addColumn<double>("defaultWidth");
    QTest::addColumn<QString>("widths");

    QTest::newRow("first char 32")
        << QByteArray("/FirstChar 32 /Widths [250 333]") << 500.0 << "32=250 33=333";
    QTest::newRow("no first char") << QByteArray("/Widths [250 333]") << 500.0 << "0=250 1=333";
    // Skipped entries keep their place: the name stands for code 32, 9 for 33, the reference 9 0 R
    // for 34 and 400 for 35.
    QTest::newRow("indirect width skipped")
        << QByteArray("/FirstChar 32 /Widths [/W 9 9 0 R 400]") << 500.0 << "33=9 35=400";
    QTest::newRow("missing width 0 keeps 500")
        << QByteArray("/FontDescriptor << /MissingWidth 0 >>") << 500.0 << "";
    QTest::newRow("missing width")
        << QByteArray("/FontDescriptor << /MissingWidth 278 >>") << 278.0 << "";
    // Counting starts at -2, so the first two widths fall on negative codes and are dropped; the
    // third belongs to code 0.
    QTest::newRow("negative first char")
        << QByteArray("/FirstChar -2 /Widths [1 2 3 4]") << 500.0 << "0=3 1=4";
    QTest::newRow("huge first char")
        << QByteArray("/FirstChar 1") + QByteArray(100, '0') + " /Widths [1 2]" << 500.0 << "";
}

void TestPdfFont::simpleWidths()
{
    QFETCH(QByteArray, entries);
    QFETCH(double, defaultWidth);
    QFETCH(QString, widths);
    const LoadedFont loaded = loadFont("<< /Type /Font /Subtype /TrueType " + entries + " >>");
    QCOMPARE(loaded.font->codeWidth(), 1);
    QCOMPARE(loaded.font->defaultWidth(), defaultWidth);
    QCOMPARE(widthsOf(*loaded.font, {0, 1, 2, 32, 33, 34, 35}), widths);
}

void TestPdfFont::toUnicode_data()
{
    QTest::addColumn<QByteArray>("cmap");
    QTest::addColumn<QString>("texts");

    // The texts stand in the order in which toUnicode() asks: codes 0x41, 0x20, 0x21, 0x22. A dash
    // means no mapping.
    QTest::newRow("bfchar") << QByteArray("1 beginbfchar <0041> <0061> endbfchar") << "a - - -";
    QTest::newRow("bfrange onto a string")
        << QByteArray("1 beginbfrange <0020> <0022> <0041> endbfrange") << "- A B C";
    // The number 5 is no string, so code 0x21 stays unmapped, but it still counts as a position
    // and 0x22 gets C.
    QTest::newRow("bfrange onto an array")
        << QByteArray("1 beginbfrange <0020> <0022> [<0041> 5 <0043>] endbfrange") << "- A - C";
    // Just the last unit counts up along the range: ff, fg, fh.
    QTest::newRow("bfrange onto two units")
        << QByteArray("1 beginbfrange <0020> <0022> <00660066> endbfrange") << "- ff fg fh";
    QTest::newRow("one-byte destination")
        << QByteArray("1 beginbfchar <0041> <41> endbfchar") << "A - - -";
    QTest::newRow("surrogate pair")
        << QByteArray("1 beginbfchar <0020> <D83DDE00> endbfchar") << QString::fromUtf8("- 😀 - -");
    QTest::newRow("later mapping wins")
        << QByteArray("2 beginbfchar <0041> <0061> <0041> <0062> endbfchar") << "b - - -";
    QTest::newRow("odd operand ignored")
        << QByteArray("1 beginbfchar <0041> <0061> <0021> endbfchar") << "a - - -";
    // A pair with a number as its source is skipped as a pair, so the next pair stays aligned.
    QTest::newRow("wrong kinds skipped")
        << QByteArray("2 beginbfchar 65 <0061> <0021> <0062> endbfchar") << "- - b -";
    QTest::newRow("backwards range")
        << QByteArray("1 beginbfrange <0022> <0020> <0041> endbfrange") << "- - - -";
    // From 0 to 0x10000 are 65537 codes, one too many, so even the codes inside the range get no
    // text.
    QTest::newRow("range wider than 65536")
        << QByteArray("1 beginbfrange <00000000> <00010000> <0041> endbfrange") << "- - - -";
    QTest::newRow("empty destination")
        << QByteArray("1 beginbfrange <0020> <0022> <> endbfrange") << "- - - -";
    // The finished bfchar section counts although the range after it is cut off.
    QTest::newRow("truncated")
        << QByteArray("1 beginbfchar <0041> <0061> endbfchar 1 beginbfrange <0020> <0022>")
        << "a - - -";
    // The range ends at the largest 32-bit value, where an unsigned counter stepping past it wraps
    // to 0. The bfchar after it must still be read.
    QTest::newRow("range beyond two-byte codes")
        << QByteArray("1 beginbfrange <FFFFFFF0> <FFFFFFFF> <0041> endbfrange 1 beginbfchar "
                      "<0020> <0031> endbfchar")
        << "- 1 - -";
}

void TestPdfFont::toUnicode()
{
    QFETCH(QByteArray, cmap);
    QFETCH(QString, texts);
    const LoadedFont loaded =
        loadFont("<< /Type /Font /Subtype /Type0 /ToUnicode TOUNICODE >>",
                 "/CIDInit /ProcSet findresource begin begincmap\n" + cmap + "\nendcmap end");
    QStringList found;
    for (quint32 code : {0x41u, 0x20u, 0x21u, 0x22u})
        found.append(textOf(*loaded.font, code));
    QCOMPARE(found.join(QLatin1Char(' ')), texts);
}

void TestPdfFont::cmapText()
{
    // The length is given because the bytes hold zeros. Two bytes make one unit, 0x0041, and the
    // odd byte left over makes a unit of its own.
    QCOMPARE(PdfFont::cmapText(QByteArray("\x00\x41\x00", 3)),
             QString(QStringLiteral("A") + QChar(0)));
    // A single byte is taken as the character of that value, here U+00E9.
    QCOMPARE(PdfFont::cmapText(QByteArray("\xE9")), QString::fromUtf8("é"));
    QCOMPARE(PdfFont::cmapText(QByteArray()), QString());
}

void TestPdfFont::operandsBeyondTheLimitAreDropped()
{
    // 200,000 operands fill the stack; the mapping after them is dropped, so the bfchar sees
    // an odd count of pairs of numbers only.
    const QByteArray cmap = QByteArray("1 ").repeated(200000) +
                            "<0041> <0061> endbfchar 1 beginbfchar <0042> <0062> "
                            "endbfchar";
    const LoadedFont loaded =
        loadFont("<< /Type /Font /Subtype /Type0 /ToUnicode TOUNICODE >>", cmap);
    QVERIFY(!loaded.font->toUnicode().contains(0x41));
    // The second section maps again, so the operands that filled the stack do not stay there past
    // the first endbfchar.
    QCOMPARE(loaded.font->toUnicode().value(0x42), QStringLiteral("b"));
}

TANDRY_TEST_MAIN(TestPdfFont)
#include "tst_pdf_font.moc"

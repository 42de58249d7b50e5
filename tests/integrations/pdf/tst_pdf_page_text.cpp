/*
 * Feeds small hand-written page content streams to PdfTextReader and compares the text runs it
 * returns, with positions, end points and font sizes, against values worked out by hand. Most
 * tests take one path: PdfBuilder makes the file, runsOf loads it and takes the first page's runs,
 * and describe flattens them to one string, so a single comparison covers order, geometry and
 * text. The joining and line-grouping tests skip the file and build TextRun values directly.
 * Nothing is shared between tests, so they can run in any order.
 */
#include "integrations/pdf/PdfTextReader.h"
#include "tests/common/PdfBuilder.h"
#include "tests/common/TestMain.h"

using TandryTest::PdfBuilder;

namespace {

// "x,y,xEnd,size:text" per run, joined by " | ".
QString describe(const QList<TextRun> &runs)
{
    QStringList parts;
    for (const TextRun &run : runs) {
        // Six significant digits hide floating-point noise, so 90.24 compares as written. The text
        // is filled in last, so a percent sign followed by a digit in it is not taken for a
        // placeholder.
        parts.append(QStringLiteral("%1,%2,%3,%4:%5")
                         .arg(run.x, 0, 'g', 6)
                         .arg(run.y, 0, 'g', 6)
                         .arg(run.xEnd, 0, 'g', 6)
                         .arg(run.fontSize, 0, 'g', 6)
                         .arg(run.text));
    }
    return parts.join(QStringLiteral(" | "));
}

QList<TextRun> runsOf(const QByteArray &file)
{
    PdfTextReader reader;
    // A failed load or a file without pages gives an empty list, so first() is not called on an
    // empty page list. The warning puts the reader's message in the test log next to the failed
    // comparison.
    if (!reader.load(file) || reader.pages().isEmpty()) {
        qWarning() << "load failed:" << reader.error();
        return {};
    }
    return reader.pages().first().runs;
}

// A ToUnicode CMap with the given bfchar and bfrange lines.
QByteArray cmap(const QByteArray &body)
{
    // The code space declares one-byte codes, yet twoByteFontCodes uses the same wrapper with a
    // Type0 font and expects two bytes per code: the font type decides the code length here, not
    // this range.
    return "/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
           "1 begincodespacerange <00> <FF> endcodespacerange\n" +
           body + "\nendcmap CMapName currentdict /CMap defineresource pop end end";
}

TextRun run(double x, double y, double xEnd, double size, const QString &text)
{
    // Positional initialization: the argument order has to follow the field order of TextRun.
    return TextRun{x, y, xEnd, size, text};
}

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data fills the table for the slot of
// the same name, which then runs once per row.
class TestPdfPageText : public QObject
{
    Q_OBJECT

private slots:
    void contentOperators_data();
    void contentOperators();
    void mappedTextIsCleanedUp();
    void twoByteFontCodes();
    void formDrawingItselfStopsEightLevelsDown();
    void joiningRuns_data();
    void joiningRuns();
    void pageLinesGroupByBaseline();
    void joinRunsKeepsDrawingOrder();
};

// Codes advance by half the font size in these rows, as no widths are given: "Hello" at size 12 is
// 5 * 6 = 30 wide, so it runs from 72 to 102. Horizontal scaling of 50 halves that to 15 and ends
// at 87.
void TestPdfPageText::contentOperators_data()
{
    // The cell types must match the columns exactly. Qt Test stores a bare string literal as a
    // QString, so content cells without a concatenation are wrapped in QByteArray.
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("runs");

    const QByteArray hello = "72 700 Td (Hello) Tj ET";
    QTest::newRow("simple font") << "BT /F1 12 Tf " + hello << "72,700,102,12:Hello";
    QTest::newRow("rise") << "BT /F1 12 Tf 2 Ts " + hello << "72,702,102,12:Hello";
    QTest::newRow("horizontal scaling") << "BT /F1 12 Tf 50 Tz " + hello << "72,700,87,12:Hello";
    // Character spacing counts after each code, word spacing after the space as well: (5 + 1) + (5
    // + 1 + 3) + (5 + 1) = 21.
    QTest::newRow("char and word spacing")
        << QByteArray("BT /F1 10 Tf 1 Tc 3 Tw 0 0 Td (a b) Tj ET") << "0,0,21,10:a b";
    // Array numbers are thousandths of the font size and are subtracted: -20 moves right by 0.02 *
    // 12 = 0.24, from 90 to 90.24. Each string in the array stays a run of its own.
    QTest::newRow("text array") << QByteArray("BT /F1 12 Tf 72 700 Td [(Hel) -20 (lo)] TJ ET")
                                << "72,700,90,12:Hel | 90.24,700,102.24,12:lo";
    // With no font the size is 0 and glyphs have no width, so the two units of movement come from
    // character spacing alone.
    QTest::newRow("before any font")
        << QByteArray("BT 1 Tc 72 700 Td (Hi) Tj ET") << "72,700,74,0:Hi";
    // Five bytes move the position by 30, but 0x81, which has no character, and the tab add no
    // text.
    QTest::newRow("windows-1252 without ToUnicode")
        << QByteArray("BT /F1 12 Tf 72 700 Td (\x80\x81\x09\x41\xE9) Tj ET")
        << QString::fromUtf8("72,700,102,12:€Aé");
    QTest::newRow("control codes only show nothing but move")
        << QByteArray("BT /F1 10 Tf 0 0 Td (\x01\x02) Tj (A) Tj ET") << "10,0,15,10:A";
    QTest::newRow("translation") << "BT /F1 12 Tf 1 0 0 1 100 0 cm " + hello
                                 << "172,700,202,12:Hello";
    QTest::newRow("cm before BT") << "1 0 0 1 100 0 cm BT /F1 12 Tf " + hello
                                  << "172,700,202,12:Hello";
    // The matrix scales position, width and font size alike: 72 becomes 144, the width 30 becomes
    // 60, and 12 becomes 24.
    QTest::newRow("scale") << "2 0 0 2 0 0 cm BT /F1 12 Tf " + hello << "144,1400,204,24:Hello";
    QTest::newRow("text matrix") << QByteArray("BT /F1 1 Tf 12 0 0 12 50 60 Tm (Hi) Tj ET")
                                 << "50,60,62,12:Hi";
    // TD also sets the leading. The first T* goes down 14, from 100 to 86; TD goes down 20 to 66,
    // and the T* after it goes down 20 again, to 46.
    QTest::newRow("leading and T*")
        << QByteArray("BT /F1 10 Tf 14 TL 0 100 Td (a) Tj T* (b) Tj 0 -20 TD (c) Tj T* (d) Tj ET")
        << "0,100,5,10:a | 0,86,5,10:b | 0,66,5,10:c | 0,46,5,10:d";
    // Both operators move down one line before showing text. The double quote takes word spacing 2
    // and character spacing 1 first, so "b c" is 6 + 8 + 6 = 20 wide.
    QTest::newRow("quote operators")
        << QByteArray("BT /F1 10 Tf 12 TL 0 100 Td (a) ' 2 1 (b c) \" ET")
        << "0,88,5,10:a | 0,76,20,10:b c";
    QTest::newRow("font inside q and Q")
        << QByteArray("BT /F1 12 Tf q /F1 24 Tf Q 72 700 Td (A) Tj ET") << "72,700,78,12:A";
    QTest::newRow("Q without q") << QByteArray("BT /F1 12 Tf Q Q 72 700 Td (A) Tj ET")
                                 << "72,700,78,12:A";
    // 1024 saved states is the limit. The extra q saves nothing, so Q goes back to the 1024th
    // state with size 12; had it been saved, the text would come out at size 20.
    QTest::newRow("1025th q ignored") << "BT /F1 12 Tf " + QByteArray("q ").repeated(1024) +
                                             "/F1 20 Tf q /F1 30 Tf Q 72 700 Td (A) Tj ET"
                                      << "72,700,78,12:A";
    QTest::newRow("font missing from resources")
        << QByteArray("BT /Nope 12 Tf 72 700 Td (Hi) Tj ET") << "72,700,84,12:Hi";
    // EI ends the image data when it stands alone between white space. The one inside aEIb does
    // not, so the Tj in the data is never run.
    QTest::newRow("inline image skipped")
        << QByteArray("BI /W 4 /H 1 ID x(Fake) Tj aEIb\nEI\nBT /F1 12 Tf 72 700 Td (Real) Tj ET")
        << "72,700,96,12:Real";
    QTest::newRow("inline image to the end")
        << QByteArray("BT /F1 12 Tf 72 700 Td (A) Tj ET BI /W 4 ID xEI (B) Tj") << "72,700,78,12:A";
    // The first 64 numbers are kept and cm takes the last six of them, 59 to 64. The origin is
    // then 63,64, the end 63 + 6 * 59 = 417, and the size 12 * sqrt(61² + 62²) = 1043.72.
    QTest::newRow("only 64 operands kept") << QByteArray("BT /F1 12 Tf ") +
                                                  [] {
                                                      QByteArray numbers;
                                                      for (int i = 1; i <= 70; ++i)
                                                          numbers += QByteArray::number(i) + " ";
                                                      return numbers;
                                                  }() +
                                                  "cm (A) Tj ET"
                                           << "63,64,417,1043.72:A";
    // Operators given the wrong kind of operand are skipped without moving or showing anything,
    // and their operands do not leak into the next operator.
    QTest::newRow("wrong operand kinds")
        << QByteArray("BT /F1 12 Tf (x) (y) Td 72 700 Td /N Tj [(A)] Tj (B) TJ (C) Tj ET")
        << "72,700,78,12:C";
    // Two scales of 10^300 multiply to 10^600, past the range of a double (about 1.8 * 10^308),
    // and no run may come out of that.
    QTest::newRow("overflowing matrix dropped")
        << QByteArray("1") + QByteArray(300, '0') + " 0 0 " + "1" + QByteArray(300, '0') +
               " 0 0 cm 1" + QByteArray(300, '0') + " 0 0 1 0 0 cm " + "BT /F1 12 Tf (A) Tj ET"
        << "";
}

void TestPdfPageText::contentOperators()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, runs);
    QCOMPARE(describe(runsOf(PdfBuilder::singlePage(content))), runs);
}

void TestPdfPageText::mappedTextIsCleanedUp()
{
    // Ligatures and no-break spaces through ToUnicode, and control characters left out.
    PdfBuilder pdf;
    const int toUnicode = pdf.addStream(cmap("5 beginbfchar <01> <FB00> <02> <00A0> <03> <000A>"
                                             " <04> <FB03> <05> <0009> endbfchar\n"
                                             "1 beginbfrange <41> <5A> <0041> endbfrange"));
    const QByteArray resources = "<< /Font << /F1 << /Type /Font /Subtype /TrueType /ToUnicode " +
                                 PdfBuilder::ref(toUnicode) + " >> >> >>";
    const QByteArray file =
        pdf.buildPage("BT /F1 10 Tf 0 0 Td <544901450203054F01> Tj (\xA0) Tj ET", resources);
    // Nine codes at 5 each end at 45. Width goes by code, not by resulting letter: a ligature
    // becomes two letters but advances once, and the dropped control characters still advance.
    const QList<TextRun> runs = runsOf(file);
    QCOMPARE(runs.size(), 2);
    QCOMPARE(runs.at(0).text, QStringLiteral("TIffE Off"));
    QCOMPARE(runs.at(0).xEnd, 45.0);
    // Without a ToUnicode entry a no-break space byte is a space too.
    QCOMPARE(runs.at(1).text, QStringLiteral(" "));
}

void TestPdfPageText::twoByteFontCodes()
{
    PdfBuilder pdf;
    const int toUnicode = pdf.addStream(cmap("1 beginbfchar <0041> <0041> endbfchar"));
    // The W array gives code 65 (0x41) a width of 600, or 6 units at size 10. Code 0x42 is not
    // listed and falls back to 1000, or 10 units, which puts the second A at 16.
    const int descendant = pdf.add("<< /Type /Font /Subtype /CIDFontType2 /W [65 [600]] >>");
    const QByteArray resources =
        "<< /Font << /F2 << /Type /Font /Subtype /Type0 /DescendantFonts [" +
        PdfBuilder::ref(descendant) + "] /ToUnicode " + PdfBuilder::ref(toUnicode) + " >> >> >>";
    const QByteArray file =
        pdf.buildPage("BT /F2 10 Tf 0 0 Td <004100> Tj <41> Tj <0042> Tj <0041> Tj ET", resources);
    // Three bytes give one code; one byte shows nothing and does not move; an unmapped
    // two-byte code gives no text but moves by the default width.
    QCOMPARE(describe(runsOf(file)), QStringLiteral("0,0,6,10:A | 16,0,22,10:A"));
}

void TestPdfPageText::formDrawingItselfStopsEightLevelsDown()
{
    PdfBuilder pdf;
    // The number is reserved before the body is written because the form's resources refer to the
    // form itself.
    const int form = pdf.reserve();
    const QByteArray formContent = "BT /F1 10 Tf 0 0 Td (A) Tj ET /Self Do";
    pdf.set(form, "<< /Type /XObject /Subtype /Form /Matrix [1 0 0 1 10 0] /Length " +
                      QByteArray::number(formContent.size()) +
                      " /Resources << /Font << /F1 << "
                      "/Subtype /Type1 >> >> /XObject << /Self " +
                      PdfBuilder::ref(form) + " >> >> >>\nstream\n" + formContent + "\nendstream");
    const QByteArray resources = "<< /Font << /F1 << /Subtype /Type1 >> >> /XObject << /Self " +
                                 PdfBuilder::ref(form) + " >> >>";
    const QByteArray file = pdf.buildPage("BT /F1 20 Tf 0 100 Td /Self Do (B) Tj ET", resources);
    QStringList expected;
    // Each level applies the form's matrix once more and so shifts by 10: the first A is at 10 to
    // 15, the eighth at 80 to 85.
    for (int level = 1; level <= 8; ++level)
        expected.append(QStringLiteral("%1,0,%2,10:A").arg(level * 10).arg(level * 10 + 5));
    // After the outer Do the page's own font, size and position apply again.
    expected.append(QStringLiteral("0,100,10,20:B"));
    QCOMPARE(describe(runsOf(file)), expected.join(QStringLiteral(" | ")));
}

// The first run spans 72 to 90 at size 12, and gap is the distance from there to the second run.
// An empty joined text means that tryAppend must refuse.
void TestPdfPageText::joiningRuns_data()
{
    QTest::addColumn<double>("secondSize");
    QTest::addColumn<double>("gap");
    QTest::addColumn<QString>("firstText");
    QTest::addColumn<QString>("joined");

    QTest::newRow("touching") << 12.0 << 0.0 << "Hel"
                              << "Hello";
    QTest::newRow("small gap, no space") << 12.0 << 0.24 << "Hel"
                                         << "Hello";
    QTest::newRow("word gap") << 12.0 << 3.0 << "Hel"
                              << "Hel lo";
    // Limits scale with the font size of 12. A gap of 0.25 of it joins with a space and 0.4 does
    // not join; an overlap of 0.25 still joins and a third does not.
    QTest::newRow("wide gap") << 12.0 << 4.8 << "Hel"
                              << "";
    QTest::newRow("overlap") << 12.0 << -3.0 << "Hel"
                             << "Hello";
    QTest::newRow("far overlap") << 12.0 << -4.0 << "Hel"
                                 << "";
    QTest::newRow("space already there") << 12.0 << 3.0 << "Hel "
                                         << "Hel lo";
    QTest::newRow("size ratio 0.67") << 8.0 << 0.0 << "Hel"
                                     << "";
    QTest::newRow("size ratio 0.75") << 9.0 << 0.0 << "Hel"
                                     << "Hello";
    QTest::newRow("size zero") << 0.0 << 0.0 << "Hel"
                               << "";
}

void TestPdfPageText::joiningRuns()
{
    QFETCH(double, secondSize);
    QFETCH(double, gap);
    QFETCH(QString, firstText);
    QFETCH(QString, joined);
    TextRun first = run(72, 700, 90, 12, firstText);
    const TextRun second = run(90 + gap, 700, 102 + gap, secondSize, QStringLiteral("lo"));
    QCOMPARE(first.tryAppend(second), !joined.isEmpty());
    if (joined.isEmpty())
        return;
    QCOMPARE(first.text, joined);
    QCOMPARE(first.x, 72.0);
    QCOMPARE(first.fontSize, 12.0);
    // The end moves to the second run's: in the overlap row that run spans 87 to 99, so the joined
    // one ends at 99.
    QCOMPARE(first.xEnd, std::max(90.0, 102 + gap));
}

// The input is shuffled on purpose. Lines come out from the top down, and runs on one baseline
// from left to right. If 696 counted as the same line as 697, "next line" at x 72 would come
// before "right" at x 200.
void TestPdfPageText::pageLinesGroupByBaseline()
{
    const QList<TextRun> runs = {
        run(200, 697, 212, 12, QStringLiteral("right")),
        run(72, 700, 84, 12, QStringLiteral("left")),
        run(72, 650, 84, 12, QStringLiteral("below")),
        run(84, 700, 90, 12, QStringLiteral("most")),
        run(72, 760, 84, 12, QStringLiteral("top")),
        run(72, 696, 84, 12, QStringLiteral("next line")),
    };
    QCOMPARE(describe(PdfTextReader::pageLines(runs)),
             QStringLiteral("72,760,84,12:top | 72,700,90,12:leftmost | 200,697,212,12:right | "
                            "72,696,84,12:next line | 72,650,84,12:below"));
    QVERIFY(PdfTextReader::pageLines({}).isEmpty());
}

// Runs are joined with the one drawn just before. "late" starts where "Due" ended, but "Next" was
// drawn in between, so it stays separate and last.
void TestPdfPageText::joinRunsKeepsDrawingOrder()
{
    const QList<TextRun> runs = {
        run(72, 700, 84, 12, QStringLiteral("Due")),
        run(87, 700, 99, 12, QStringLiteral("today")),
        run(72, 680, 84, 12, QStringLiteral("Next")),
        run(84, 700, 90, 12, QStringLiteral("late")),
    };
    QCOMPARE(describe(PdfTextReader::joinRuns(runs)),
             QStringLiteral("72,700,99,12:Due today | 72,680,84,12:Next | 84,700,90,12:late"));
}

// The .moc include below stays at the end of the file: a Q_OBJECT class defined in a source file
// needs its generated meta-object code compiled in here, after the class.
TANDRY_TEST_MAIN(TestPdfPageText)
#include "tst_pdf_page_text.moc"

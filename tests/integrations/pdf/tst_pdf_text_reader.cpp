/*
 * Checks PdfTextReader on whole files: which load and which fail with what message, what the
 * document information holds, how pages are found and inherit settings, and that oversized or
 * circular files still load within limits. Two tests use printed fixtures from disk; the others
 * assemble bytes with PdfBuilder or by hand. Each test loads the bytes into a reader and then
 * looks at pages(), info() and error(), which describe the latest load. Bodies that refer to each
 * other are built by reserving object numbers first and setting the contents afterwards.
 */
#include "integrations/pdf/PdfTextReader.h"
#include "tests/common/PdfBuilder.h"
#include "tests/common/TestMain.h"

#include <QFile>

#include <cmath>

using TandryTest::PdfBuilder;

namespace {

QByteArray readFixture(const QString &name)
{
    // A fixture that cannot be found or opened gives an empty array, which printedPages checks
    // before it loads anything.
    QFile file(QFINDTESTDATA(QStringLiteral("fixtures/") + name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Each page's lines in reading order, one per line, pages separated by "--".
QString pageText(const PdfTextReader &reader)
{
    QStringList lines;
    for (const PdfPageText &page : reader.pages()) {
        // The separator waits until a line has been listed, so it does not appear before the first
        // page's text.
        if (!lines.isEmpty())
            lines.append(QStringLiteral("--"));
        for (const TextRun &line : PdfTextReader::pageLines(page.runs))
            lines.append(line.text);
    }
    return lines.join(QLatin1Char('\n'));
}

QByteArray ref(int number)
{
    return PdfBuilder::ref(number);
}

// A file whose page tree is made of `pages` objects and whose catalog is object 1.
QByteArray withPageTree(PdfBuilder &pdf, int pagesNode)
{
    // The catalog is added after the caller's nodes, and /Root names it by the number that add
    // returns.
    const int catalog = pdf.add("<< /Type /Catalog /Pages " + ref(pagesNode) + " >>");
    return pdf.build("/Root " + ref(catalog));
}

// A page tree of `pages` leaves, in nodes of at most `fanOut` kids the way printers write it
// (a fan-out of 0 puts every page straight under the root).
QByteArray pageTreeOf(int pages, int fanOut)
{
    PdfBuilder pdf;
    // All leaves are this one page object listed repeatedly, so the file stays small and the
    // reader has to count a page once per listing, not once per object.
    const int page = pdf.add("<< /Type /Page /MediaBox [0 0 612 792] >>");
    // Parentheses matter: this is a list of `pages` copies, while braces would make a list of two
    // numbers.
    QList<int> level(pages, page);
    // Builds the tree from the leaves up until one node can hold the rest. With 10,000 pages and a
    // fan-out of 8 the levels shrink to 1250, 157, 20 and 3, and the root takes those 3. A fan-out
    // of 1 would never shrink a level, so fanOut has to be 0 or at least 2.
    while (fanOut > 0 && level.size() > fanOut) {
        QList<int> parents;
        for (qsizetype i = 0; i < level.size(); i += fanOut) {
            QByteArray kids;
            for (int kid : level.mid(i, fanOut))
                kids += ref(kid) + " ";
            parents.append(pdf.add("<< /Type /Pages /Kids [" + kids + "] >>"));
        }
        level = parents;
    }
    QByteArray kids;
    for (int kid : std::as_const(level))
        kids += ref(kid) + " ";
    // The nodes have no /Parent entries, so these files can only be read downwards through /Kids.
    return withPageTree(pdf, pdf.add("<< /Type /Pages /Kids [" + kids + "] >>"));
}

} // namespace

class TestPdfTextReader : public QObject
{
    Q_OBJECT

private slots:
    void printedPages_data();
    void printedPages();
    void failures_data();
    void failures();
    void headerWithinTheFirstKilobyte();
    void loadStartsAfresh();
    void informationStrings();
    void pagesInheritFromTheirTree();
    void contentsArrayJoinsStreams();
    void pagesFoundWithoutTrailer();
    void longPrintoutsKeepEveryPage_data();
    void longPrintoutsKeepEveryPage();
    void hostileFilesFinish_data();
    void hostileFilesFinish();
};

// Widths are in points: 612 is 8.5 inches at 72 points per inch, and 595.3 is the 210 mm of an A4
// page.
void TestPdfTextReader::printedPages_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<double>("width");
    QTest::newRow("chromium") << "printed-page-chromium.pdf" << 612.0;
    QTest::newRow("libreoffice") << "printed-page-libreoffice.pdf" << 595.3;
}

void TestPdfTextReader::printedPages()
{
    QFETCH(QString, fixture);
    QFETCH(double, width);
    const QByteArray data = readFixture(fixture);
    QVERIFY(!data.isEmpty());
    PdfTextReader reader;
    QVERIFY2(reader.load(data), qPrintable(reader.error()));
    QVERIFY(reader.error().isEmpty());
    QCOMPARE(reader.pages().size(), 2);
    // Compared in tenths of a point, so a media box of 595.276 still matches 595.3.
    QCOMPARE(qRound(reader.pages().first().width * 10), qRound(width * 10));
    QCOMPARE(reader.info().value("Title"), QStringLiteral("Printed page sample"));
    // A table row yields two lines, one per cell, as the gap between its columns is too wide to
    // join.
    QCOMPARE(pageText(reader), QString::fromUtf8("Week of March 2\n"
                                                 "Monday\n"
                                                 "9:00 AM – 5:00 PM\n"
                                                 "Tuesday\n"
                                                 "Time Off\n"
                                                 "Café “quoted” text\n"
                                                 "--\n"
                                                 "Second page"));
    // The title sits above the table, and the table's two columns start at the same x.
    const QList<TextRun> lines = PdfTextReader::pageLines(reader.pages().first().runs);
    QVERIFY(lines.at(0).y > lines.at(1).y);
    QCOMPARE(lines.at(1).y, lines.at(2).y);
    QCOMPARE(lines.at(2).x, lines.at(4).x);
    QCOMPARE(qRound(lines.at(1).fontSize * 100), 1200);
}

// The three messages separate files without a header, files without objects and files without
// pages, next to one for encryption. hasInfo tells whether document information is still available
// after the failure.
void TestPdfTextReader::failures_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("hasInfo");

    QTest::newRow("empty") << QByteArray() << "Not a PDF file." << false;
    // An object alone is not enough: without the %PDF header the data is turned down before its
    // objects matter.
    QTest::newRow("not a pdf") << QByteArray("BEGIN:VCALENDAR\r\n1 0 obj << >> endobj")
                               << "Not a PDF file." << false;
    QTest::newRow("no objects") << QByteArray("%PDF-1.7\ntrailer << /Root 1 0 R >>\n%%EOF")
                                << "The PDF file is damaged." << false;

    PdfBuilder encrypted;
    const int info = encrypted.add("<< /Title (Secret) >>");
    // The mere presence of /Encrypt counts, whatever its value. Object 9 does not exist, so this
    // message also shows that encryption is checked before the page tree. The title is not handed
    // out either.
    QTest::newRow("encrypted, even with a null value")
        << encrypted.build("/Root 9 0 R /Info " + ref(info) + " /Encrypt null")
        << "The PDF is encrypted." << false;

    // Everything of the page tree sits in an object stream, which is not opened.
    const QByteArray packed = "1 0 2 40 << /Type /Catalog /Pages 2 0 R >> "
                              "<< /Type /Pages /Kids [] /Count 0 >>";
    PdfBuilder objectStreams;
    // Objects 1 and 2 take up their numbers here so that the stream gets 3, the cross-reference
    // stream 4 and the information dictionary 5. /Root and /Info below have those numbers written
    // in, so the order of these calls must not change.
    objectStreams.set(objectStreams.reserve(), {});
    objectStreams.set(objectStreams.reserve(), {});
    objectStreams.addStream(packed, "/Type /ObjStm /N 2 /First 8");
    objectStreams.add("<< /Type /XRef /Root 1 0 R /Info 5 0 R /Length 0 >>\nstream\n\nendstream");
    objectStreams.add("<< /Producer (Packer) >>");
    QByteArray packedFile = objectStreams.build({});
    // Removing the two empty placeholders leaves the catalog and the page tree root solely inside
    // the object stream.
    packedFile.replace("1 0 obj\n\nendobj\n", "").replace("2 0 obj\n\nendobj\n", "");
    // With the keyword spoiled there is no trailer to read, so /Root and /Info have to come from
    // the cross-reference stream. The information is still found, hence the true in this row.
    packedFile.replace(packedFile.indexOf("trailer"), 7, "trai1er");
    QTest::newRow("object streams") << packedFile << "The PDF has no pages." << true;

    PdfBuilder noPages;
    const int title = noPages.add("<< /Title (Empty) >>");
    const int pages = noPages.add("<< /Type /Pages /Kids [] /Count 0 >>");
    const int catalog = noPages.add("<< /Type /Catalog /Pages " + ref(pages) + " >>");
    QTest::newRow("no pages") << noPages.build("/Root " + ref(catalog) + " /Info " + ref(title))
                              << "The PDF has no pages." << true;
}

void TestPdfTextReader::failures()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, error);
    QFETCH(bool, hasInfo);
    PdfTextReader reader;
    // A failed load must leave no pages behind, though information read before the failure may
    // remain.
    QVERIFY(!reader.load(data));
    QCOMPARE(reader.error(), error);
    QVERIFY(reader.pages().isEmpty());
    QCOMPARE(!reader.info().isEmpty(), hasInfo);
}

void TestPdfTextReader::headerWithinTheFirstKilobyte()
{
    const QByteArray file = PdfBuilder::singlePage("BT /F1 12 Tf (A) Tj ET");
    PdfTextReader reader;
    // The header may start at offset 1024 at the latest: 1024 bytes of padding pass and 1025 do
    // not. Object positions in the file are all shifted by the padding, and the load has to cope
    // with that.
    QVERIFY(reader.load(QByteArray(1024, 'x') + file));
    QVERIFY(!reader.load(QByteArray(1025, 'x') + file));
    QCOMPARE(reader.error(), QStringLiteral("Not a PDF file."));
}

void TestPdfTextReader::loadStartsAfresh()
{
    PdfBuilder pdf;
    const int info = pdf.add("<< /Title (First) >>");
    const int catalog = pdf.reserve();
    const int pages = pdf.reserve();
    const int page = pdf.add("<< /Type /Page /Parent " + ref(pages) + " >>");
    pdf.set(catalog, "<< /Type /Catalog /Pages " + ref(pages) + " >>");
    pdf.set(pages, "<< /Type /Pages /Kids [" + ref(page) + "] >>");
    PdfTextReader reader;
    // One reader is used for three loads in a row: a file with a title, a failing one, and one
    // without information. Pages and title must be gone after the second, and the error after the
    // third.
    QVERIFY(reader.load(pdf.build("/Root " + ref(catalog) + " /Info " + ref(info))));
    QCOMPARE(reader.pages().size(), 1);
    QVERIFY(!reader.load("%PDF-1.4 nothing"));
    QVERIFY(reader.pages().isEmpty());
    QVERIFY(reader.info().isEmpty());
    QVERIFY(reader.load(PdfBuilder::singlePage({})));
    QVERIFY(reader.error().isEmpty());
    QVERIFY(reader.info().isEmpty());
}

void TestPdfTextReader::informationStrings()
{
    PdfBuilder pdf;
    const int subject = pdf.add("(Indirect)");
    // FEFF marks UTF-16 with the high byte first, and strings without it are read byte by byte, so
    // 0xE9 becomes é. /Trapped holds a name rather than a string and is left out. /Odd has a
    // single byte left over after 0041, which is dropped.
    const int info =
        pdf.add("<< /Title <FEFF00540069006D00E9> /Author (Ren\xE9) /Subject " + ref(subject) +
                " /Trapped /False /Keywords <FEFF> /Odd <FEFF004100> >>");
    const int catalog = pdf.reserve();
    const int pages = pdf.reserve();
    const int page = pdf.add("<< /Type /Page /Parent " + ref(pages) + " >>");
    pdf.set(catalog, "<< /Type /Catalog /Pages " + ref(pages) + " >>");
    pdf.set(pages, "<< /Type /Pages /Kids [" + ref(page) + "] >>");
    PdfTextReader reader;
    QVERIFY(reader.load(pdf.build("/Root " + ref(catalog) + " /Info " + ref(info))));
    // A string holding just the byte order mark keeps its key with an empty value, so Keywords
    // must be present in the comparison.
    const QHash<QByteArray, QString> expected = {{"Title", QString::fromUtf8("Timé")},
                                                 {"Author", QString::fromUtf8("René")},
                                                 {"Subject", QStringLiteral("Indirect")},
                                                 {"Keywords", QString()},
                                                 {"Odd", QStringLiteral("A")}};
    QCOMPARE(reader.info(), expected);
}

void TestPdfTextReader::pagesInheritFromTheirTree()
{
    PdfBuilder pdf;
    // Stored as an object of its own so that a media box can refer to it.
    const int coordinate = pdf.add("300");
    const int root = pdf.reserve();
    const int middle = pdf.reserve();
    const int content = pdf.addStream("BT /F1 10 Tf (HJ) Tj ET");
    const int first =
        pdf.add("<< /Type /Page /Parent " + ref(middle) + " /Contents " + ref(content) + " >>");
    const int second = pdf.add("<< /Type /Page /Parent " + ref(root) + " /MediaBox [0 0 " +
                               ref(coordinate) + " 400] /Contents " + ref(content) + " >>");
    pdf.set(root, "<< /Type /Pages /Kids [" + ref(middle) + " " + ref(root) + " " + ref(second) +
                      "] /MediaBox [0 0 612 792] /Resources << /Font << /F1 << /Subtype "
                      "/Type1 /FirstChar 72 /Widths [700 0 250] >> >> >> >>");
    // The inner node has no type but kids, and lists itself as well.
    pdf.set(middle, "<< /Kids [" + ref(middle) + " " + ref(first) + "] >>");
    PdfTextReader reader;
    QVERIFY(reader.load(withPageTree(pdf, root)));
    QCOMPARE(reader.pages().size(), 2);
    // The first page has no media box or font of its own and takes both from the root, two levels
    // up.
    QCOMPARE(reader.pages().at(0).width, 612.0);
    QCOMPARE(reader.pages().at(0).height, 792.0);
    QCOMPARE(reader.pages().at(0).runs.size(), 1);
    // H and J add up to 950 thousandths, which at size 10 gives 9.5.
    QCOMPARE(reader.pages().at(0).runs.first().xEnd, 9.5);
    // A media box coordinate that is a reference counts as 0.
    QCOMPARE(reader.pages().at(1).width, 0.0);
    // The page's own box wins as a whole: its height of 400 is used, and the width of 0 is not
    // replaced by the inherited 612.
    QCOMPARE(reader.pages().at(1).height, 400.0);
    QCOMPARE(reader.pages().at(1).runs.first().text, QStringLiteral("HJ"));
}

void TestPdfTextReader::contentsArrayJoinsStreams()
{
    PdfBuilder pdf;
    // The first part ends inside a token: the line feed between the parts keeps them apart.
    const int first = pdf.addStream("BT /F1 10 Tf (A) Tj");
    const int second = pdf.addStream("(B) Tj ET", {}, false);
    const int pages = pdf.reserve();
    const int page = pdf.add("<< /Type /Page /Parent " + ref(pages) + " /Contents [" + ref(first) +
                             " " + ref(second) +
                             "] /Resources << /Font << /F1 << /Subtype "
                             "/Type1 >> >> >> >>");
    pdf.set(pages, "<< /Type /Pages /Kids [" + ref(page) + "] >>");
    PdfTextReader reader;
    QVERIFY(reader.load(withPageTree(pdf, pages)));
    // Text state carries over from one part to the next. BT and the font are set in the first
    // stream, and B starts where A ended, so the two runs touch and join.
    const QList<TextRun> lines = PdfTextReader::pageLines(reader.pages().first().runs);
    QCOMPARE(lines.size(), 1);
    QCOMPARE(lines.first().text, QStringLiteral("AB"));
}

void TestPdfTextReader::pagesFoundWithoutTrailer()
{
    // No trailer and no cross-reference stream: pages come from a scan in object-number
    // order, with what they inherit found by climbing their parents.
    const QByteArray file = "%PDF-1.4\n"
                            "4 0 obj << /Type /Page /Parent 3 0 R /Contents 6 0 R >> endobj\n"
                            "2 0 obj << /Type /Page /Parent 3 0 R /Contents 5 0 R >> endobj\n"
                            "3 0 obj << /Type /Pages /MediaBox [0 0 200 100] /Resources << "
                            "/Font << /F1 << /Subtype /Type1 >> >> >> >> endobj\n"
                            "5 0 obj << /Length 22 >> stream\nBT /F1 10 Tf (A) Tj ET\nendstream "
                            "endobj\n"
                            "6 0 obj << >> stream\nBT /F1 10 Tf (B) Tj ET\nendstream endobj\n";
    PdfTextReader reader;
    QVERIFY(reader.load(file));
    QCOMPARE(reader.pages().size(), 2);
    QCOMPARE(reader.pages().at(0).runs.first().text, QStringLiteral("A"));
    QCOMPARE(reader.pages().at(1).runs.first().text, QStringLiteral("B"));
    // The width comes from the media box of object 3, which the page reaches through its /Parent.
    QCOMPARE(reader.pages().at(1).width, 200.0);
}

// 10,000 pages is the limit. A longer document still loads and is cut off there, rather than being
// refused.
void TestPdfTextReader::longPrintoutsKeepEveryPage_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("pages");
    QTest::newRow("10,000 pages under the root") << pageTreeOf(10000, 0) << 10000;
    QTest::newRow("10,000 pages in nodes of eight") << pageTreeOf(10000, 8) << 10000;
    QTest::newRow("10,001 pages stop at 10,000") << pageTreeOf(10001, 8) << 10000;
}

void TestPdfTextReader::longPrintoutsKeepEveryPage()
{
    QFETCH(QByteArray, data);
    QFETCH(int, pages);
    PdfTextReader reader;
    QVERIFY2(reader.load(data), qPrintable(reader.error()));
    QCOMPARE(reader.pages().size(), pages);
}

// maxPages is an upper bound for the page count. What text survives is left open, since a reader
// may stop early as long as it returns with usable pages.
void TestPdfTextReader::hostileFilesFinish_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("maxPages");

    {
        // 17 kB of compressed data that would inflate to 17 MB, with text at its very end.
        PdfBuilder pdf;
        // 17 << 20 is 17,825,792 spaces, so the text comes after all of them.
        QByteArray content(17 << 20, ' ');
        content += "BT /F1 12 Tf (End) Tj ET";
        QTest::newRow("stream inflating past the cap") << pdf.buildPage(content) << 1;
    }
    {
        PdfBuilder pdf;
        // One level of recursion per bracket would go 100,000 calls deep. The same bytes appear
        // once as an object and once in the page content, so both parsing paths meet them.
        const QByteArray deep = QByteArray(100000, '[') + QByteArray(100000, ']') +
                                QByteArray(100000, '<') + QByteArray(100000, '>');
        pdf.add(deep);
        QTest::newRow("deep nesting") << pdf.buildPage(deep + " BT /F1 12 Tf (A) Tj ET") << 1;
    }
    {
        PdfBuilder pdf;
        const QByteArray file = pdf.buildPage("BT /F1 12 Tf (A) Tj ET");
        QByteArray huge = file;
        // 10^330 does not fit a double, let alone an integer. The true length moves to /Old, so
        // the stream's end has to be found without a usable /Length.
        huge.replace("/Length ", "/Length 1" + QByteArray(330, '0') + " /Old ");
        QTest::newRow("huge length") << huge << 1;
    }
    {
        // Each coordinate of 10^308 is still finite, but the width, 10^308 minus -10^308, is 2 *
        // 10^308 and exceeds the largest double of about 1.8 * 10^308. The page size must come out
        // finite all the same.
        const QByteArray huge = "1" + QByteArray(308, '0');
        QByteArray file = PdfBuilder::singlePage("BT /F1 12 Tf (A) Tj ET");
        file.replace("/MediaBox [0 0 612 792]",
                     "/MediaBox [-" + huge + " -" + huge + " " + huge + " " + huge + "]");
        QTest::newRow("overflowing media box") << file << 1;
    }
    {
        // Two nodes that list each other twice: a tree of 2^33 paths without the limits.
        PdfBuilder pdf;
        // Both numbers are reserved first because each node's /Kids names the other.
        const int a = pdf.reserve();
        const int b = pdf.reserve();
        const int content = pdf.addStream("BT /F1 12 Tf (A) Tj ET");
        const int page = pdf.add("<< /Type /Page /Contents " + ref(content) + " >>");
        pdf.set(a, "<< /Type /Pages /Kids [" + ref(b) + " " + ref(b) + " " + ref(page) + "] >>");
        pdf.set(b, "<< /Type /Pages /Kids [" + ref(a) + " " + ref(a) + "] >>");
        QTest::newRow("page tree that loops") << withPageTree(pdf, a) << 10000;
    }
    {
        PdfBuilder pdf;
        // 50,000 listings of a page that shows text 2000 times would make 10^8 runs. Even with the
        // page limit, 10,000 * 2000 is 2 * 10^7, so the page count alone does not keep the work
        // small.
        const int content = pdf.addStream(QByteArray("BT /F1 12 Tf (A) Tj ET ").repeated(2000));
        const int page = pdf.add("<< /Type /Page /Contents " + ref(content) + " >>");
        const int pages =
            pdf.add("<< /Type /Pages /Kids [" + (ref(page) + " ").repeated(50000) + "] >>");
        QTest::newRow("repeated pages") << withPageTree(pdf, pages) << 10000;
    }
    {
        // Each form draws itself ten times: 10^8 forms eight levels down without a budget.
        PdfBuilder pdf;
        const int form = pdf.reserve();
        const QByteArray formContent =
            "BT /F1 10 Tf (A) Tj ET " + QByteArray("/Self Do ").repeated(10);
        pdf.set(form, "<< /Subtype /Form /Length " + QByteArray::number(formContent.size()) +
                          " /Resources << /XObject << /Self " + ref(form) + " >> >> >>\nstream\n" +
                          formContent + "\nendstream");
        QTest::newRow("nested forms")
            << pdf.buildPage("/Self Do", "<< /XObject << /Self " + ref(form) + " >> >>") << 1;
    }
    {
        PdfBuilder pdf;
        // The same 16 MiB stream is listed 1000 times: joining all the parts would take about 16.8
        // GB, though no single part is larger than 16 MiB.
        const int bomb = pdf.addStream(QByteArray(16 << 20, ' '));
        const int pages = pdf.reserve();
        const int page = pdf.add("<< /Type /Page /Parent " + ref(pages) + " /Contents [" +
                                 (ref(bomb) + " ").repeated(1000) + "] >>");
        pdf.set(pages, "<< /Type /Pages /Kids [" + ref(page) + "] >>");
        QTest::newRow("repeated contents") << withPageTree(pdf, pages) << 1;
    }
    {
        // Thousands of full ranges, through a font written into the resources directly and
        // selected again and again.
        PdfBuilder pdf;
        // Expanding each range would store 60,000 * 65,536 entries, close to 4 * 10^9, and parsing
        // the map again for each of the 10,000 selections would multiply that.
        const int toUnicode =
            pdf.addStream("60000 beginbfrange\n" +
                          QByteArray("<0000> <FFFF> <0041>\n").repeated(60000) + "endbfrange");
        const QByteArray resources =
            "<< /Font << /F1 << /Subtype /Type0 /ToUnicode " + ref(toUnicode) + " >> >> >>";
        QTest::newRow("many CMap ranges")
            << pdf.buildPage(QByteArray("BT /F1 12 Tf <0001> Tj ET ").repeated(10000), resources)
            << 1;
    }
    {
        // Two page-tree nodes that list each other, each with a million kids that are not
        // nodes: every visit would walk them all.
        PdfBuilder pdf;
        const int a = pdf.reserve();
        const int b = pdf.reserve();
        const int page = pdf.add("<< /Type /Page >>");
        // Each "0 " is a kid that is a plain number, so it leads to no node but still has to be
        // stepped over.
        const QByteArray junk = QByteArray("0 ").repeated(1000000);
        pdf.set(a, "<< /Type /Pages /Kids [" + ref(b) + " " + ref(b) + " " + ref(page) + " " +
                       junk + "] >>");
        pdf.set(b, "<< /Type /Pages /Kids [" + ref(a) + " " + ref(a) + " " + junk + "] >>");
        QTest::newRow("looping tree with huge kids arrays") << withPageTree(pdf, a) << 10000;
    }
    {
        // A font dictionary of 200,000 entries searched by 100,000 font selections.
        PdfBuilder pdf;
        QByteArray fonts;
        for (int i = 0; i < 200000; ++i)
            fonts += "/F" + QByteArray::number(i) + " 0 ";
        // The font in use is the last entry, so a search from the front passes all the others:
        // 200,000 * 100,000 is 2 * 10^10 steps.
        const int fontDictionary = pdf.add("<< " + fonts + "/Last << /Subtype /Type1 >> >>");
        QTest::newRow("huge font dictionary")
            << pdf.buildPage(QByteArray("/Last 12 Tf ").repeated(100000) +
                                 "BT /Last 12 Tf (A) Tj ET",
                             "<< /Font " + ref(fontDictionary) + " >>")
            << 1;
    }
    {
        // Ten thousand pages, each with a million parts in its Contents.
        PdfBuilder pdf;
        // The array is an object of its own, shared by all listings of the page. Walking it anew
        // for each page would take 10,000 * 1,000,000 = 10^10 steps.
        const int parts = pdf.add("[" + QByteArray("0 ").repeated(1000000) + "]");
        const int page = pdf.add("<< /Type /Page /Contents " + ref(parts) + " >>");
        const int pages =
            pdf.add("<< /Type /Pages /Kids [" + (ref(page) + " ").repeated(10000) + "] >>");
        QTest::newRow("huge contents arrays on repeated pages")
            << withPageTree(pdf, pages) << 10000;
    }
}

void TestPdfTextReader::hostileFilesFinish()
{
    QFETCH(QByteArray, data);
    QFETCH(int, maxPages);
    PdfTextReader reader;
    // Success is required: limits have to cut the work short and keep what was read, not fail the
    // file.
    QVERIFY2(reader.load(data), qPrintable(reader.error()));
    QVERIFY(!reader.pages().isEmpty());
    QVERIFY(reader.pages().size() <= maxPages);
    for (const PdfPageText &page : reader.pages()) {
        // Infinite or NaN values would spread through later position arithmetic and comparisons,
        // so page sizes and run positions have to stay finite even for the overflowing media box.
        QVERIFY(std::isfinite(page.width) && std::isfinite(page.height));
        for (const TextRun &run : page.runs)
            QVERIFY(std::isfinite(run.x) && std::isfinite(run.y) && std::isfinite(run.xEnd));
    }
}

// Includes this file's generated meta-object code below, which the Q_OBJECT class above needs in
// order to link.
TANDRY_TEST_MAIN(TestPdfTextReader)
#include "tst_pdf_text_reader.moc"

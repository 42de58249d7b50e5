// Times reading the text of a printed work schedule of 50 weekly pages (by default) beside
// mutool, the MuPDF command-line tool, extracting the same text. The file is generated the way
// a browser prints the "My Schedule" page: a tagged PDF with a structure element per piece of
// text, two embedded subset fonts (taken from a real printout among the test files), Type0
// fonts with ToUnicode maps, compressed page content with the table's borders, and a
// cross-reference table. The shifts come from a seeded generator, so every run reads the same
// bytes.
//
// Two comparisons with mutool (Debian package mupdf-tools), ours and mutool alternating in
// every round; each ratio is the median of the rounds' ratios, which keeps a shared machine's
// noise out of it. In process: ours loads the bytes and builds each page's lines ten times,
// mutool runs a script that opens the file and extracts each page's text ten times, so that
// starting a process counts for neither. End to end: one process each that reads the file and
// writes its text (`mutool draw -F txt`), start-up included. Without mutool the benchmark
// times the planner's reader alone.
//
// Usage: bench_pdf_text [pages] [rounds]
//        bench_pdf_text --write file.pdf [pages]   (the generated file, to look at or profile)
//        bench_pdf_text --extract file.pdf         (one load, the lines to standard output)
#include "bench/common/Smoke.h"
#include "integrations/pdf/PdfDocument.h"
#include "integrations/pdf/PdfTextReader.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

// POSIX leaves it to the program to declare this. timeProcess() hands it to posix_spawn, so that a
// timed child runs in the same environment as the benchmark.
extern char **environ;

namespace {

// A printout with real subset fonts of DejaVu Sans and DejaVu Sans Bold.
const char *const fontSource =
    TANDRY_SOURCE_DIR "/tests/integrations/printouts/schedule-two-weeks-chromium.pdf";

// The program bytes stay compressed from the printout to the generated file. PrintWriter::stream()
// labels them FlateDecode, so the printout's font streams must use that filter and no other.
struct EmbeddedFont
{
    QByteArray name;
    QByteArray compressed;
    // Decimal text of the decoded font's size, ready to stand in the new stream's dictionary. The
    // compressed size is a different number and goes to Length.
    QByteArray length1;
};

// The compressed font programs of the printout, regular first.
QList<EmbeddedFont> printoutFonts()
{
    // A printout that cannot be opened gives an empty list, which main() reports because it wants
    // at least two fonts.
    QFile file(QString::fromUtf8(fontSource));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = file.readAll();
    PdfDocument document(data);
    document.scanObjectHeaders();
    QList<EmbeddedFont> fonts;
    // Going through the objects by number finds the font descriptors without following the
    // catalog, the pages and their resources. A descriptor is known by its FontFile2 entry, the
    // key for an embedded TrueType program.
    for (qint32 number : document.objectNumbers()) {
        const PdfObject *descriptor = document.object(number);
        if (!descriptor->get("FontFile2"))
            continue;
        const PdfObject *program = document.resolvedGet(*descriptor, "FontFile2");
        const PdfObject *length1 = document.resolvedGet(*program, "Length1");
        // Cuts the stream's bytes out of the raw file, still deflated, instead of asking the
        // document to decode them. Nothing has to be compressed again when generateSchedule()
        // embeds them.
        fonts.append({document.resolvedGet(*descriptor, "FontName")->bytes,
                      data.mid(program->streamOffset, program->streamLength),
                      QByteArray::number(qint64(length1->number))});
    }
    // Puts the regular font first by the length of its name: DejaVuSans has 10 characters and
    // DejaVuSans-Bold has 15. generateSchedule() relies on this order, taking index 0 for regular
    // and 1 for bold.
    std::sort(fonts.begin(), fonts.end(), [](const EmbeddedFont &a, const EmbeddedFont &b) {
        return a.name.size() < b.name.size();
    });
    return fonts;
}

// Objects in the order a browser writes them (not by number), then the cross-reference table.
class PrintWriter
{
public:
    // Hands out object numbers from 1 upwards before their bodies exist, so objects can refer to
    // each other in both directions. The -1 marks a number with no body yet; each reserved number
    // must go through object() before finish(), which writes whatever offset it finds.
    int reserve()
    {
        m_offsets.append(-1);
        return int(m_offsets.size());
    }
    void object(int number, const QByteArray &body)
    {
        // The offset is taken before the append, because the cross-reference entry must point at
        // the first digit of the object's own number. Object n sits at index n - 1, since number 0
        // is not handed out.
        m_offsets[number - 1] = m_out.size();
        m_out += QByteArray::number(number) + " 0 obj\n" + body + "\nendobj\n";
    }
    void stream(int number, const QByteArray &entries, const QByteArray &compressed)
    {
        // Length counts the compressed bytes alone; the line break before endstream is outside it.
        // Additional dictionary entries come first and may be empty.
        object(number, "<<" + entries + "/Filter /FlateDecode\n/Length " +
                           QByteArray::number(compressed.size()) + ">> stream\n" + compressed +
                           "\nendstream");
    }
    QByteArray finish(int root, int info)
    {
        // Must be read before the table is appended: startxref has to give the position of the
        // word xref itself.
        const qsizetype xref = m_out.size();
        // One more than the highest object number, because the table also holds entry 0, the head
        // of the free list. With 12 objects the size is 13.
        const QByteArray size = QByteArray::number(m_offsets.size() + 1);
        m_out += "xref\n0 " + size + "\n0000000000 65535 f \n";
        // Each entry is exactly 20 bytes, including the space before the line break, because PDF
        // readers find entry n by multiplying. An offset of 15 becomes "0000000015 00000 n " and
        // the line break.
        for (qint64 offset : m_offsets)
            m_out += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
        m_out += "trailer\n<</Size " + size + "\n/Root " + ref(root) + "\n/Info " + ref(info) +
                 ">>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF";
        return m_out;
    }
    static QByteArray ref(int number) { return QByteArray::number(number) + " 0 R"; }

private:
    // The second line is a PDF comment with four bytes above 127, the usual sign to other tools
    // that the file is binary. The header takes 15 bytes, so the first object written starts at
    // offset 15.
    QByteArray m_out = "%PDF-1.4\n%\xD3\xEB\xE9\xE1\n";
    QList<qint64> m_offsets;
};

QByteArray deflated(const QByteArray &data)
{
    // qCompress() puts a four-byte length before the zlib stream. FlateDecode expects the bare
    // zlib stream, so those four bytes are dropped.
    return qCompress(data, 6).mid(4);
}

// DejaVu's glyph ids: printable ASCII, no-break space and the en dash.
int glyphOf(QChar c)
{
    if (c == QChar(0x00A0))
        return 0x62;
    if (c == QChar(0x2013))
        return 0x0AF6;
    // Printable ASCII lies in one run of glyphs, 29 below the character code: 'A' is 65 and
    // becomes 36, the space is 32 and becomes 3. A character outside the known ones also becomes 3
    // and would be read back as a space.
    return c.unicode() >= 0x20 && c.unicode() < 0x7F ? c.unicode() - 29 : 3;
}

double advanceOf(QChar c, bool bold)
{
    // Widths are in thousandths of the font size and are set by groups of characters; 612 serves
    // for whatever no branch names. The same function feeds the fonts' W arrays and the kerning
    // offsets in pageContent(), so the two agree on where a letter ends.
    const ushort u = c.unicode();
    double width = 612;
    if (u == ' ' || u == 0xA0 || u == ',' || u == '.')
        width = 318;
    else if (u >= '0' && u <= '9')
        width = 636;
    else if (u == ':' || u == '/')
        width = 337;
    else if (u == '-' || u == 0x2013)
        width = 361;
    else if (u >= 'A' && u <= 'Z')
        width = 705;
    else if (u == 'i' || u == 'l' || u == 'j')
        width = 278;
    // Bold letters are taken as 9 percent wider, so the default of 612 becomes 667.08.
    return bold ? width * 1.09 : width;
}

QByteArray hexGlyphs(const QString &text)
{
    // Four hex digits a character, because the fonts use Identity-H, where a code is two bytes and
    // equals the glyph's CID. "Hi" gives <002B004C>: 72 - 29 is 43 and 105 - 29 is 76.
    QByteArray hex = "<";
    for (QChar c : text)
        hex += QByteArray::number(glyphOf(c), 16).rightJustified(4, '0').toUpper();
    return hex + ">";
}

QByteArray num(double value)
{
    // Nine significant digits without trailing zeros, so 121.5 stays 121.5 and 11 stays 11. This
    // format turns to exponents for very small or very large values, which PDF does not accept;
    // the coordinates, sizes and widths passed here stay well between.
    return QByteArray::number(value, 'g', 9);
}

QByteArray toUnicodeMap(const QString &characters)
{
    // All entries go into a single bfchar block, and the count before it must match the lines that
    // follow. A CMap block may hold 100 entries; glyphOf() tells apart 97 characters (95 of ASCII,
    // the no-break space and the en dash), so one block is enough.
    QByteArray map = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                     "/CIDSystemInfo\n<<  /Registry (Adobe)\n/Ordering (UCS)\n/Supplement 0\n>> "
                     "def\n/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                     "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n" +
                     QByteArray::number(characters.size()) + " beginbfchar\n";
    for (QChar c : characters) {
        // Maps the glyph code back to the UTF-16 unit, which is what lets a reader recover the
        // text: 'A' gives "<0024> <0041>".
        map += hexGlyphs(QString(c)) + " <" +
               QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper() + ">\n";
    }
    return map + "endbfchar\nendcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
}

QByteArray widthArray(const QString &characters, bool bold)
{
    // Each character gets its own group of a first CID and a list of one width, such as "36 [705]"
    // for a regular 'A'. The order of the characters therefore does not matter.
    QByteArray w = "[";
    for (QChar c : characters)
        w += QByteArray::number(glyphOf(c)) + " [" + num(advanceOf(c, bold)) + "] ";
    return w + "]";
}

// One piece of text, which becomes one marked-content sequence in the page and a pair of structure
// elements outside it. The position is that of the baseline's start, in the pixels of the page
// layout.
struct Cell
{
    QString text;
    double x = 0;
    double y = 0;
    double size = 11;
    bool bold = false;
    // The structure type written for the parent element: P, H1, TH or TD. TH and TD also get table
    // attributes.
    QByteArray role;
};

QString clock(int minutes)
{
    const int hour = (minutes / 60) % 24;
    // Turns the 24-hour value into a 12-hour one, where both 0 and 12 show as 12. For 870 minutes
    // the hour is 14 and the result is 2:30 PM, with a no-break space before the PM.
    const int shown = hour % 12 == 0 ? 12 : hour % 12;
    return QStringLiteral("%1:%2\u00A0%3")
        .arg(shown)
        .arg(minutes % 60, 2, 10, QLatin1Char('0'))
        .arg(hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

// One week's page as a browser lays it out, in CSS pixels with y growing downwards.
QList<Cell> weekCells(QDate monday, std::mt19937 &random)
{
    static const QStringList roles = {
        QStringLiteral("Barista"), QStringLiteral("Shift\u00A0Supervisor"),
        QStringLiteral("Overnight\u00A0Stock"), QStringLiteral("Training")};
    static const char *const days[] = {"MON", "TUE", "WED", "THU", "FRI", "SAT", "SUN"};
    // The order of this list matters twice: it is the order of the text in the content stream, and
    // a cell's index plus one is its marked-content number.
    QList<Cell> cells;
    // The print time in the page's header is the evening before the week starts. For the first
    // week that is 1/3/27, 6:00 PM, in step with the creation date in the info object.
    cells.append(
        {monday.addDays(-1).toString(QStringLiteral("M/d/yy")) + QStringLiteral(", 6:00 PM"), 8, 19,
         10, false, "P"});
    cells.append({QStringLiteral("My Schedule"), 8, 48, 18, true, "H1"});
    const QDate sunday = monday.addDays(6);
    // The year is taken from the Sunday, so a week that crosses New Year shows the new one. The
    // first page reads "Week of Jan 4 – Jan 10, 2027".
    cells.append({QStringLiteral("Week of %1 \u2013 %2, %3")
                      .arg(monday.toString(QStringLiteral("MMM d")),
                           sunday.toString(QStringLiteral("MMM d")))
                      .arg(sunday.year()),
                  8, 73, 11, false, "P"});
    for (int day = 0; day < 7; ++day) {
        const double x = 145 + day * 121.5;
        cells.append(
            {QStringLiteral("%1 %2").arg(QLatin1String(days[day])).arg(monday.addDays(day).day()),
             x, 101, 11, true, "TH"});
    }
    cells.append({QStringLiteral("Shifts"), 12, 121, 11, false, "TD"});
    // One roll a day from 0 to 99 decides what the cell holds: below 6 is time off, 6 to 61 a
    // shift, and 62 and above leaves the day empty. Pages therefore differ in their number of
    // cells.
    std::uniform_int_distribution<int> percent(0, 99);
    for (int day = 0; day < 7; ++day) {
        const double x = 111 + day * 121.5;
        const int roll = percent(random);
        if (roll < 6) {
            cells.append({QStringLiteral("Time\u00A0Off"), x + 20, 123, 11, false, "TD"});
        } else if (roll < 62) {
            // Starts fall on half hours from 4:00 AM to 2:30 PM and lengths run from 4 to 8.5
            // hours, so the latest end is 11:00 PM and no shift passes midnight. Draws of 5 and 1
            // start at 570 minutes, 9:30 AM; a length of 420 then ends at 990, 4:30 PM.
            const int start = (4 + int(random() % 11)) * 60 + int(random() % 2) * 30;
            const int length = (4 + int(random() % 5)) * 60 + int(random() % 2) * 30;
            cells.append({clock(start) + QStringLiteral("\u00A0-\u00A0") + clock(start + length), x,
                          123, 11, false, "TD"});
            cells.append({roles.at(int(random() % roles.size())), x + 35, 138, 11, false, "TD"});
        }
    }
    cells.append({QStringLiteral("Punched\u00A0Hours"), 12, 160, 11, false, "TD"});
    return cells;
}

// The table's borders: thin filled rectangles, as a browser draws collapsed borders.
QByteArray tableBorders()
{
    // The borders take marked-content number 0, which is why the cells' numbers start at 1 in
    // pageContent() and in the structure elements.
    QByteArray out = ".7333 .7333 .7333 RG .7333 .7333 .7333 rg\n/G3 gs\n/Table <</MCID 0 >>BDC\n";
    // Four horizontal edges bound three rows: 87 to 107, 107 to 146 and 146 to 166. The loop reads
    // the next edge too, so it runs to 3 and not 4.
    const int rows[] = {87, 107, 146, 166};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 8; ++c) {
            // The first column holds the row labels and is narrower than the rest; the days start
            // at 104 and repeat every 121 pixels, the last at 830. Three rectangles a cell make 72
            // a page, which a text reader has to parse although they carry no text.
            const int x = c == 0 ? 8 : 104 + (c - 1) * 121;
            out += QByteArray::number(x) + " " + QByteArray::number(rows[r]) + " 1 " +
                   QByteArray::number(rows[r + 1] - rows[r]) + " re\nf\n";
            out += QByteArray::number(x) + " " + QByteArray::number(rows[r]) + " " +
                   QByteArray::number(c == 0 ? 97 : 90) + " 1 re\nf\n";
            out += QByteArray::number(x + 91) + " " + QByteArray::number(rows[r]) + " 31 1 re\nf\n";
        }
    }
    return out + ".1333 .1333 .1333 RG .1333 .1333 .1333 rg\nEMC\n";
}

QByteArray pageContent(const QList<Cell> &cells)
{
    // The outer matrix flips the y axis and scales by 0.24, the inner one by 3.125, so a pixel is
    // 0.75 points inside a margin of 36. The heading at (8, 48) lands at 8 * 0.75 + 36 = 42 points
    // from the left and 612 - 72 = 540 from the bottom. Both q operators are closed at the end of
    // the stream.
    QByteArray out = ".23999999 0 0 -.23999999 0 612 cm\nq\n150 150 3000 2250 re\nW* n\nq\n"
                     "3.125 0 0 3.125 150 150 cm\n" +
                     tableBorders();
    for (qsizetype i = 0; i < cells.size(); ++i) {
        const Cell &cell = cells.at(i);
        // The -1 in the text matrix turns the glyphs upright again, since the page's y axis points
        // down here. The marked-content number must equal the K entry that generateSchedule()
        // writes for the same cell.
        out += "/NonStruct <</MCID " + QByteArray::number(i + 1) + " >>BDC\nBT\n" +
               (cell.bold ? "/F5 " : "/F4 ") + num(cell.size) + " Tf\n1 0 0 -1 " + num(cell.x) +
               " " + num(cell.y) + " Tm\n";
        // Kerning splits a run after its first letter now and then, as the browser does.
        if (cell.text.size() > 4 && i % 3 == 0) {
            // Td moves from the start of the line and not from the end of the first letter, so the
            // letter's full advance has to be in the offset. A '1' at size 10 is 6.36 wide, which
            // gives 6.3. A reader must join the two parts without putting a space between them.
            const double kerned = advanceOf(cell.text.at(0), cell.bold) * cell.size / 1000 - 0.06;
            out += hexGlyphs(cell.text.left(1)) + " Tj\n" + num(kerned) + " 0 Td " +
                   hexGlyphs(cell.text.mid(1)) + " Tj\n";
        } else {
            out += hexGlyphs(cell.text) + " Tj\n";
        }
        out += "ET\nEMC\n";
    }
    return out + "Q\nQ\n";
}

QByteArray generateSchedule(int weeks, const QList<EmbeddedFont> &fonts)
{
    // The seed is fixed and the one generator runs through all weeks, so a page's shifts depend on
    // the draws made for the pages before it.
    std::mt19937 random(20270104);
    PrintWriter pdf;
    // These objects are referred to before their contents can be known. The fonts need the
    // characters of all pages, the page tree needs the pages' numbers and the document element its
    // children, so their numbers are reserved now and their bodies follow later.
    const int info = pdf.reserve();
    const int state = pdf.reserve();
    const int regular = pdf.reserve();
    const int bold = pdf.reserve();
    const int pagesNode = pdf.reserve();
    const int structRoot = pdf.reserve();
    const int document = pdf.reserve();
    pdf.object(info, "<</Title (My Schedule)\n/Creator (Mozilla/5.0 \\(X11; Linux x86_64\\) "
                     "AppleWebKit/537.36 \\(KHTML, like Gecko\\) HeadlessChrome/156.0.0.0 "
                     "Safari/537.36)\n/Producer (Skia/PDF m156)\n/CreationDate "
                     "(D:20270103180000+00'00')\n/ModDate (D:20270103180000+00'00')>>");
    pdf.object(state, "<</ca 1\n/BM /Normal>>");

    QList<int> pageNumbers;
    QList<QList<int>> markedElements;
    QList<int> documentKids;
    QString regularChars;
    QString boldChars;
    QDate monday(2027, 1, 4);
    for (int week = 0; week < weeks; ++week, monday = monday.addDays(7)) {
        const QList<Cell> cells = weekCells(monday, random);
        for (const Cell &cell : cells) {
            // Collects each distinct character in order of first use, separately for the two
            // fonts. The width arrays and ToUnicode maps are built from these strings once the
            // last page is done.
            QString &used = cell.bold ? boldChars : regularChars;
            for (QChar c : cell.text) {
                if (!used.contains(c))
                    used.append(c);
            }
        }
        const int content = pdf.reserve();
        pdf.stream(content, {}, deflated(pageContent(cells)));
        const int page = pdf.reserve();
        // StructParents holds the week's index, the key under which the parent tree lists this
        // page's elements. If the two numbering schemes drift apart, the page loses its link to
        // the structure.
        pdf.object(page, "<</Type /Page\n/Resources <</ProcSet [/PDF /Text /ImageB /ImageC "
                         "/ImageI]\n/ExtGState <</G3 " +
                             PrintWriter::ref(state) + ">>\n/Font <</F4 " +
                             PrintWriter::ref(regular) + "\n/F5 " + PrintWriter::ref(bold) +
                             ">>>>\n/MediaBox [0 0 792 612]\n/Contents " +
                             PrintWriter::ref(content) + "\n/StructParents " +
                             QByteArray::number(week) + "\n/Tabs /S\n/Parent " +
                             PrintWriter::ref(pagesNode) + ">>");
        pageNumbers.append(page);
        // One marked-content element per piece of text under a paragraph, heading or cell.
        QList<int> marked;
        for (qsizetype i = 0; i < cells.size(); ++i) {
            // Both numbers are reserved before either body is written, because the leaf names its
            // parent in P and the parent names the leaf in K.
            const int leaf = pdf.reserve();
            const int parent = pdf.reserve();
            pdf.object(leaf, "<</Type /StructElem\n/S /NonStruct\n/P " + PrintWriter::ref(parent) +
                                 "\n/Pg " + PrintWriter::ref(page) + "\n/K " +
                                 QByteArray::number(i + 1) + ">>");
            QByteArray attributes;
            if (cells.at(i).role == "TH" || cells.at(i).role == "TD")
                attributes = "\n/A [<</O /Table\n/RowSpan 1>> <</O /Table\n/ColSpan 2>>]";
            pdf.object(parent, "<</Type /StructElem\n/S /" + cells.at(i).role + "\n/P " +
                                   PrintWriter::ref(document) + "\n/K " + PrintWriter::ref(leaf) +
                                   attributes + ">>");
            marked.append(leaf);
            documentKids.append(parent);
        }
        markedElements.append(marked);
    }

    QByteArray kids;
    for (int page : pageNumbers)
        kids += (kids.isEmpty() ? "" : " ") + PrintWriter::ref(page);
    pdf.object(pagesNode,
               "<</Type /Pages\n/Count " + QByteArray::number(weeks) + "\n/Kids [" + kids + "]>>");
    QByteArray documentK;
    for (int kid : documentKids)
        documentK += PrintWriter::ref(kid) + " ";
    pdf.object(document, "<</Type /StructElem\n/S /Document\n/P " + PrintWriter::ref(structRoot) +
                             "\n/K [" + documentK + "]>>");
    QByteArray nums;
    // The tree's keys are the weeks' indices in rising order, as a PDF number tree requires, each
    // followed by the array of that page's leaves.
    for (qsizetype week = 0; week < markedElements.size(); ++week) {
        nums += QByteArray::number(week) + " [";
        for (int leaf : markedElements.at(week))
            nums += PrintWriter::ref(leaf) + " ";
        nums += "]\n";
    }
    const int parentTree = pdf.reserve();
    pdf.object(parentTree, "<</Nums [" + nums + "]>>");
    pdf.object(structRoot, "<</Type /StructTreeRoot\n/K " + PrintWriter::ref(document) +
                               "\n/ParentTreeNextKey " + QByteArray::number(weeks) +
                               "\n/ParentTree " + PrintWriter::ref(parentTree) + ">>");
    const int catalog = pdf.reserve();
    pdf.object(catalog, "<</Type /Catalog\n/Pages " + PrintWriter::ref(pagesNode) +
                            "\n/MarkInfo <</Type /MarkInfo\n/Marked true>>\n/StructTreeRoot " +
                            PrintWriter::ref(structRoot) +
                            "\n/ViewerPreferences <</Type /ViewerPreferences\n/DisplayDocTitle "
                            "true>>\n/Lang (en)>>");

    // The fonts come last because their used characters are complete only now. They are written
    // under the numbers that the pages already refer to as F4 and F5.
    const int fontRefs[] = {regular, bold};
    for (int f = 0; f < 2; ++f) {
        const EmbeddedFont &font = fonts.at(f);
        const QString &used = f == 0 ? regularChars : boldChars;
        const int program = pdf.reserve();
        // The font program goes in as it came from the printout, already compressed; the ToUnicode
        // map is new and has to pass through deflated().
        pdf.stream(program, "/Length1 " + font.length1 + "\n", font.compressed);
        const int descriptor = pdf.reserve();
        pdf.object(descriptor, "<</Type /FontDescriptor\n/FontName /" + font.name +
                                   "\n/Flags 4\n/Ascent 928.22266\n/Descent -235.83984\n/StemV "
                                   "45.898438\n/CapHeight 358.39844\n/ItalicAngle 0\n/FontBBox "
                                   "[-1020.50781 -462.89063 1793.457 1232.42188]\n/FontFile2 " +
                                   PrintWriter::ref(program) + ">>");
        const int cidFont = pdf.reserve();
        // With Identity for both the encoding and CIDToGIDMap, a code in the page is directly the
        // glyph's index in the embedded program. Glyphs missing from W would get the default width
        // of 500.
        pdf.object(cidFont, "<</Type /Font\n/FontDescriptor " + PrintWriter::ref(descriptor) +
                                "\n/BaseFont /" + font.name +
                                "\n/Subtype /CIDFontType2\n/CIDToGIDMap /Identity\n"
                                "/CIDSystemInfo <</Registry (Adobe)\n/Ordering (Identity)\n"
                                "/Supplement 0>>\n/W " +
                                widthArray(used, f == 1) + "\n/DW 500>>");
        const int toUnicode = pdf.reserve();
        pdf.stream(toUnicode, {}, deflated(toUnicodeMap(used)));
        pdf.object(fontRefs[f], "<</Type /Font\n/Subtype /Type0\n/BaseFont /" + font.name +
                                    "\n/Encoding /Identity-H\n/DescendantFonts [" +
                                    PrintWriter::ref(cidFont) + "]\n/ToUnicode " +
                                    PrintWriter::ref(toUnicode) + ">>");
    }
    return pdf.finish(catalog, info);
}

// One load and the page text in reading order, as the schedule parser reads it.
int extractText(const QByteArray &bytes, QByteArray *text)
{
    // A new reader for each call, so repeated loads in the timing loop each start from the bytes
    // again. A failed load returns -1, which differs from a file that loads but has no lines.
    PdfTextReader reader;
    if (!reader.load(bytes))
        return -1;
    int lines = 0;
    for (const PdfPageText &page : reader.pages()) {
        for (const TextRun &line : PdfTextReader::pageLines(page.runs)) {
            ++lines;
            // The in-process rounds pass null and only count the lines, so converting to UTF-8 and
            // collecting the text are left out of their time.
            if (text)
                *text += line.text.toUtf8() + '\n';
        }
    }
    return lines;
}

// MuPDF's own script runner opens the file and extracts every page's text `loads` times over
// and prints the milliseconds of one load, so that neither side pays for starting a process.
const char *const mutoolScript = R"(var path = scriptArgs[0];
var loads = parseInt(scriptArgs[1]);
var chars = 0;
var started = Date.now();
for (var i = 0; i < loads; ++i) {
    var doc = new Document(path);
    var pages = doc.countPages();
    for (var p = 0; p < pages; ++p)
        chars += doc.loadPage(p).toStructuredText().copy([0, 0], [100000, 100000]).length;
}
print((Date.now() - started) / loads, chars / loads);
)";

// Milliseconds of one mutool load, or a negative number when mutool failed.
double mutoolMillis(const QString &mutool, const QString &script, const QString &path, int loads)
{
    QProcess process;
    process.start(mutool, {QStringLiteral("run"), script, path, QString::number(loads)});
    // Gives the script up to five minutes. A program that does not start, runs longer or exits
    // with an error ends up as the same negative result.
    if (!process.waitForFinished(300000) || process.exitCode() != 0)
        return -1;
    // The script prints two numbers parted by a space, the milliseconds and the characters of one
    // load. A count of zero is treated as a failure, since the time of a run that found no text
    // would say nothing.
    const QList<QByteArray> fields = process.readAllStandardOutput().trimmed().split(' ');
    bool ok = false;
    const double millis = fields.value(0).toDouble(&ok);
    return ok && fields.size() == 2 && fields.at(1).toDouble() > 0 ? millis : -1;
}

struct Timing
{
    // Negative until the child has ended with exit code 0; callers test this field to learn of a
    // failure.
    double wallMs = -1;
    // User and system time: what a busy machine's waiting for a processor leaves out.
    double cpuMs = -1;
};

// Runs a program with its output thrown away; negative times when it failed.
Timing timeProcess(const QString &program, const QStringList &arguments)
{
    // These byte arrays own the memory that argv points into, so they must live until posix_spawn
    // has returned. The list is filled completely before the pointers are taken, because a later
    // append could move or detach them.
    QList<QByteArray> words{QFile::encodeName(program)};
    for (const QString &argument : arguments)
        words.append(argument.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptors 1 and 2 lead to /dev/null in the child alone, so neither a terminal nor a pipe
    // slows it down and the benchmark's own output stays readable.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    Timing timing;
    QElapsedTimer timer;
    timer.start();
    pid_t pid = 0;
    // posix_spawn does not search PATH, so the program must be given as a path. Both callers do
    // so, with the application's own file path and the result of findExecutable().
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    // The order of the tests matters: wait4 runs only after a successful spawn, and the status is
    // read only after a successful wait. wait4 reports the usage of this one child, where a total
    // over all children would mix ours with mutool's.
    if (spawned != 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return timing;
    timing.wallMs = timer.nsecsElapsed() / 1e6;
    const auto millis = [](const timeval &t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    timing.cpuMs = millis(usage.ru_utime) + millis(usage.ru_stime);
    return timing;
}

double median(QList<double> values)
{
    // Sorts its own copy, so the caller's list keeps the order of the rounds. An even count takes
    // the upper of the two middle values: 1, 2, 3, 4 gives 3.
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

} // namespace

int main(int argc, char *argv[])
{
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    // Handled before the application object and the fonts, because this is the process the
    // end-to-end rounds time. Work added above this point would count against our side.
    if (mode == "--extract" && argc > 2) {
        QFile in(QString::fromLocal8Bit(argv[2]));
        if (!in.open(QIODevice::ReadOnly))
            return 1;
        QByteArray text;
        if (extractText(in.readAll(), &text) < 0)
            return 1;
        std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
        return 0;
    }

    QCoreApplication app(argc, argv);
    const QList<EmbeddedFont> fonts = printoutFonts();
    if (fonts.size() < 2) {
        std::fprintf(stderr, "cannot read the fonts of %s\n", fontSource);
        return 1;
    }
    if (mode == "--write" && argc > 2) {
        QFile out(QString::fromLocal8Bit(argv[2]));
        const int pages = argc > 3 ? QByteArray(argv[3]).toInt() : 50;
        return out.open(QIODevice::WriteOnly) && out.write(generateSchedule(pages, fonts)) > 0 ? 0
                                                                                               : 1;
    }
    // The first argument is the page count here. Without arguments BenchSmoke::pick() chooses
    // between the full size and a small one for both values.
    const int pages = argc > 1 ? QByteArray(argv[1]).toInt() : BenchSmoke::pick(50, 2);
    const int rounds = argc > 2 ? QByteArray(argv[2]).toInt() : BenchSmoke::pick(15, 1);
    const QByteArray bytes = generateSchedule(pages, fonts);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("my-schedule.pdf"));
    {
        // The block closes the file before anything reads it, so the child processes see all of
        // its bytes. The script below is written in the same way.
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly))
            return 1;
        out.write(bytes);
    }
    std::printf("schedule: %d pages, %.0f KB\n", pages, bytes.size() / 1024.0);

    const QString mutool = QStandardPaths::findExecutable(QStringLiteral("mutool"));
    const QString script = dir.filePath(QStringLiteral("extract.js"));
    {
        QFile out(script);
        if (!out.open(QIODevice::WriteOnly))
            return 1;
        out.write(mutoolScript);
    }
    // Each round: ten loads of ours, then ten of mutool's, then one process of each; the ratios
    // are the medians of the rounds' ratios.
    const int loads = 10;
    const QString self = QCoreApplication::applicationFilePath();
    const QStringList drawArguments = {QStringLiteral("draw"),
                                       QStringLiteral("-q"),
                                       QStringLiteral("-F"),
                                       QStringLiteral("txt"),
                                       QStringLiteral("-o"),
                                       QStringLiteral("/dev/null"),
                                       path};
    // The lists for mutool and the ratios stay empty when it is not installed. An entry in a ratio
    // list comes from two times of the same round, which is why the printed ratio can differ from
    // the quotient of the two printed medians.
    QList<double> ours, floor, ratios, ourRuns, floorRuns, runRatios, ourCpu, floorCpu, cpuRatios;
    int lines = 0;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < loads; ++i)
            lines = extractText(bytes, nullptr);
        const double own = timer.nsecsElapsed() / 1e6 / loads;
        const Timing ownRun = timeProcess(self, {QStringLiteral("--extract"), path});
        // No lines counts as a failure too, so a reader that finds nothing cannot pass as a fast
        // one.
        if (lines <= 0 || ownRun.wallMs < 0) {
            std::fprintf(stderr, "reading the schedule failed\n");
            return 1;
        }
        ours.append(own);
        ourRuns.append(ownRun.wallMs);
        ourCpu.append(ownRun.cpuMs);
        if (mutool.isEmpty())
            continue;
        const double theirs = mutoolMillis(mutool, script, path, loads);
        const Timing theirRun = timeProcess(mutool, drawArguments);
        if (theirs <= 0 || theirRun.wallMs <= 0) {
            std::fprintf(stderr, "mutool failed\n");
            return 1;
        }
        floor.append(theirs);
        ratios.append(own / theirs);
        floorRuns.append(theirRun.wallMs);
        runRatios.append(ownRun.wallMs / theirRun.wallMs);
        floorCpu.append(theirRun.cpuMs);
        // The processor time of a short run may be reported as 0, so the divisor is held at 0.001
        // ms or more. The wall time needs no such floor, having just been checked to be above
        // zero.
        cpuRatios.append(ownRun.cpuMs / std::max(theirRun.cpuMs, 0.001));
    }
    std::printf("in process: one load and every page's text\n");
    std::printf("  PdfTextReader                %8.2f ms  (%d lines)\n", median(ours), lines);
    if (!mutool.isEmpty()) {
        std::printf("  mutool run (MuPDF)           %8.2f ms\n", median(floor));
        std::printf("  ours / mutool                %8.2f\n", median(ratios));
    }
    std::printf("a process each, start-up included            wall        cpu\n");
    std::printf("  bench_pdf_text --extract     %8.2f ms %8.2f ms\n", median(ourRuns),
                median(ourCpu));
    if (mutool.isEmpty()) {
        std::printf("mutool: not installed (Debian package mupdf-tools)\n");
        return 0;
    }
    std::printf("  mutool draw -F txt           %8.2f ms %8.2f ms\n", median(floorRuns),
                median(floorCpu));
    std::printf("  ours / mutool                %8.2f    %8.2f\n", median(runRatios),
                median(cpuRatios));
    std::printf("(medians of %d alternating rounds)\n", rounds);
    return 0;
}

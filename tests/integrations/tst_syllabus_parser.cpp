/*
 * Checks how a printed course syllabus in PDF form is turned into a course and a list of dated
 * assignments. Whole documents go through parse or parseFile and are compared by items, course and
 * error text, while single strings go straight to the course title, date, due time and text
 * cleaning helpers. The documents are stored prints, altered copies of them, or pages built line
 * by line with exact positions. Each test makes its own parser, so no result carries over from one
 * test to another.
 */
#include "data/TextBounds.h"
#include "integrations/SyllabusParser.h"
#include "tests/common/TestMain.h"
#include "tests/integrations/PdfFixtures.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {

// The exact text the user is shown, shared by every rejected document below. The comparison is
// literal, so a change of wording in the parser has to be made here too.
const QString notASyllabus =
    QStringLiteral("This PDF doesn't look like a Canvas syllabus — print the syllabus page that "
                   "has the Course Summary table.");

// Flattens a parse into the shape the golden files hold. A date or time that is not valid becomes
// JSON null, not an empty string, so a golden file shows plainly that the row had none.
// QJsonObject sorts its keys, so the order written here does not affect the output.
QJsonObject syllabusJson(const SyllabusParser &parser)
{
    QJsonArray items;
    for (const SyllabusAssignment &item : parser.items())
        items.append(QJsonObject{
            {"title", item.title},
            {"dueDate", item.dueDate.isValid() ? QJsonValue(item.dueDate.toString(Qt::ISODate))
                                               : QJsonValue()},
            {"dueTime",
             item.dueTime.isValid() ? QJsonValue(item.dueTime.toString("HH:mm")) : QJsonValue()},
            {"url", item.url},
            {"linkKind", item.linkKind},
            {"linkId", item.linkId},
            {"externalId", item.externalId}});
    return QJsonObject{
        {"courseCode", parser.courseCode()}, {"courseName", parser.courseName()}, {"items", items}};
}

} // namespace

class TestSyllabusParser : public QObject
{
    Q_OBJECT

private slots:
    void printedSyllabiMatchGolden_data();
    void printedSyllabiMatchGolden();
    // Guards the pairing of links with rows: each id is checked joined to its title, so a link
    // that slipped to a neighbouring row fails even if every id and every title is present.
    void linksBesideTheirTitleAndTitlesThatBeginWithHttpKeepTheirRow();
    void courseComesFromTheFirstPageWithoutATitle();
    void wrappedAndHugeTitles();
    void courseTitles_data();
    void courseTitles();
    void dates_data();
    void dates();
    void dueTimes_data();
    void dueTimes();
    void cleaning_data();
    void cleaning();
    void filesThatAreNoSyllabus_data();
    void filesThatAreNoSyllabus();
    void missingFileCannotBeOpened();
};

void TestSyllabusParser::printedSyllabiMatchGolden_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("printer");
    for (const char *page : {"syllabus-wrapped-links", "syllabus-two-pages"}) {
        // The printer is part of the row name, so a failure tells which program's PDF was misread.
        for (const QString &printer : PdfFixtures::printers())
            QTest::addRow("%s %s", page, qPrintable(printer))
                << QString::fromLatin1(page) << printer;
    }
}

// Both printers' PDFs of a page read as its golden JSON. TANDRY_WRITE_GOLDEN=1 writes the
// file from the Chromium print (then review the diff).
void TestSyllabusParser::printedSyllabiMatchGolden()
{
    QFETCH(QString, page);
    QFETCH(QString, printer);
    SyllabusParser parser;
    // The printer picks the PDF but not the golden file: "syllabus-two-pages" with "chromium"
    // reads syllabus-two-pages-chromium.pdf and is compared with syllabus-two-pages.json. Prints
    // from different printers must therefore give identical items.
    QVERIFY2(parser.parseFile(PdfFixtures::path(page + "-" + printer + ".pdf")),
             qPrintable(parser.error()));
    QVERIFY(parser.error().isEmpty());
    const QByteArray actual = QJsonDocument(syllabusJson(parser)).toJson(QJsonDocument::Indented);
    QCOMPARE(QString::fromUtf8(actual),
             PdfFixtures::golden(page + ".json", actual, printer == QLatin1String("chromium")));
}

void TestSyllabusParser::linksBesideTheirTitleAndTitlesThatBeginWithHttpKeepTheirRow()
{
    for (const QString &printer : PdfFixtures::printers()) {
        SyllabusParser parser;
        QVERIFY(parser.parseFile(PdfFixtures::path("syllabus-wrapped-links-" + printer + ".pdf")));
        QStringList ids;
        for (const SyllabusAssignment &item : parser.items())
            ids.append(item.externalId + " " + item.title);
        // A quiz link gets an id built from its link kind and number, unlike the event-assignment
        // form of assignment links.
        QVERIFY2(ids.contains("syllabus-quizzes-77 Lab safety quiz"), qPrintable(printer));
        // The title itself starts with "HTTP", so a test for links that looked only at those
        // letters would swallow it.
        QVERIFY2(ids.contains("event-assignment-3457 HTTP Basics for Lab Notebooks"),
                 qPrintable(printer));
        QVERIFY2(ids.contains("event-assignment-3459 Lab report"), qPrintable(printer));
    }
}

void TestSyllabusParser::courseComesFromTheFirstPageWithoutATitle()
{
    SyllabusParser parser;
    // With the Title entry removed, the course can come from the page text or from the second
    // argument. That argument names a different course on purpose, so CHEM 210 below proves that
    // the page wins.
    QVERIFY(parser.parse(PdfFixtures::withoutInfoEntry(
                             PdfFixtures::read("syllabus-two-pages-chromium.pdf"), "Title"),
                         QStringLiteral("Syllabus for X 1_ Other")));
    QCOMPARE(parser.courseCode(), QStringLiteral("CHEM 210"));
    QCOMPARE(parser.courseName(), QStringLiteral("General Chemistry II"));
}

// Titles that wrap as the table wraps them, and values too long to keep: each is cut to its
// bound, so a damaged or hostile printout can't fill the task list with one huge row.
void TestSyllabusParser::wrappedAndHugeTitles()
{
    using PdfFixtures::PlacedText;
    const QByteArray link = "(https://canvas.example.edu/courses/12/assignments/";
    // Both values must exceed their bounds for the cut to show. The title has 3000 characters, and
    // the link without its parentheses has 6057: 50 of address, 7 of "3?view=" and 6000 of filler.
    // Raising a bound past these means lengthening them.
    const QByteArray hugeTitle(3000, 'T');
    const QByteArray hugeLink = link + "3?view=" + QByteArray(6000, 'v') + ")";
    // Each entry is x, y and text, with y falling down the page. Cells start at x 72, 200 and 450
    // under their headings. Wrapped lines of a cell lie 12 apart, while the next row starts 26
    // below the last link, as 656 to 630 shows.
    const QList<PlacedText> lines = {
        {72, 740, "Syllabus for BIO 101: Cells"},
        {72, 700, "Date"},
        {200, 700, "Details"},
        {450, 700, "Due"},
        {72, 680, "Mon Jan 11, 2027"},
        // Broken after a spaced dash: the space stays.
        {200, 680, "Essay -"},
        {200, 668, "draft"},
        {200, 656, link + "1)"},
        {450, 680, "due by 11:59pm"},
        {72, 630, "Wed Jan 13, 2027"},
        // Broken inside a word at its hyphen: the parts join.
        {200, 630, "Mid-"},
        {200, 618, "term review"},
        {200, 606, link + "2)"},
        {450, 630, "due by 11:59pm"},
        {72, 580, "Fri Jan 15, 2027"},
        {200, 580, hugeTitle},
        {200, 568, hugeLink},
        {450, 580, "due by 11:59pm"},
    };
    SyllabusParser parser;
    QVERIFY2(parser.parse(PdfFixtures::textPage(lines)), qPrintable(parser.error()));
    QCOMPARE(parser.items().size(), 3);
    QCOMPARE(parser.items().at(0).title, QStringLiteral("Essay - draft"));
    QCOMPARE(parser.items().at(1).title, QStringLiteral("Mid-term review"));
    QCOMPARE(parser.items().at(2).title, QString(TextBounds::title, QLatin1Char('T')));
    QCOMPARE(parser.items().at(2).url.size(), TextBounds::url);
    // mid(1) drops the opening parenthesis, which wraps the link on the page but is no part of the
    // address. The start must survive, so the cut falls at the end.
    QVERIFY(parser.items().at(2).url.startsWith(QString::fromLatin1(link.mid(1)) + "3?view="));
    // The number stands before the query, so cutting the long query leaves the id whole.
    QCOMPARE(parser.items().at(2).externalId, QStringLiteral("event-assignment-3"));
}

void TestSyllabusParser::courseTitles_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::newRow("code and name") << "Syllabus for BIO 101: Cells and Tissues" << true << "BIO 101"
                                   << "Cells and Tissues";
    // Without a colon the whole text serves as both code and name, so neither is left empty.
    QTest::newRow("code only") << "Syllabus for BIO 101" << true << "BIO 101"
                               << "BIO 101";
    // A colon with nothing before it does not split the text, as that would give an empty code.
    QTest::newRow("colon first") << "Syllabus for :Cells" << true << ":Cells"
                                 << ":Cells";
    QTest::newRow("file name with the colon made safe")
        << "Syllabus for BIO 101: Cells" << true << "BIO 101"
        << "Cells";
    // The prefix matches in any case, and a no-break space counts as a space.
    QTest::newRow("any case, extra spaces")
        << "  SYLLABUS   for\u00a0CHEM 210:  Gen Chem " << true << "CHEM 210"
        << "Gen Chem";
    QTest::newRow("no title") << "Course Summary:" << false << ""
                              << "";
    QTest::newRow("nothing after the prefix") << "Syllabus for " << false << ""
                                              << "";
    // Code and name have separate bounds: 300 and 2000 characters are each cut to their own.
    QTest::newRow("too long to keep")
        << "Syllabus for " + QString(300, 'C') + ": " + QString(2000, 'N') << true
        << QString(TextBounds::course, 'C') << QString(TextBounds::title, 'N');
}

void TestSyllabusParser::courseTitles()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QString, code);
    QFETCH(QString, name);
    SyllabusParser parser;
    QCOMPARE(parser.parseCourseTitle(text), ok);
    QCOMPARE(parser.courseCode(), code);
    QCOMPARE(parser.courseName(), name);
}

void TestSyllabusParser::dates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date");
    QTest::newRow("short") << "Mon Jan 8, 2024" << QDate(2024, 1, 8);
    QTest::newRow("long") << "Monday, January 8, 2024" << QDate(2024, 1, 8);
    QTest::newRow("Sept.") << "Sept. 3 2024" << QDate(2024, 9, 3);
    // 2024 is a leap year, yet February still ends at 29. An impossible day gives a null date and
    // is not rolled over into March.
    QTest::newRow("no such day") << "Feb 30, 2024" << QDate();
    QTest::newRow("not a month") << "Foo 3, 2024" << QDate();
    QTest::newRow("undated") << "No due date" << QDate();
}

void TestSyllabusParser::dates()
{
    QFETCH(QString, text);
    QFETCH(QDate, date);
    QCOMPARE(SyllabusParser::parseDate(text), date);
}

void TestSyllabusParser::dueTimes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<bool>("range");
    QTest::newRow("due by 11:59pm") << "due by 11:59pm" << QTime(23, 59) << false;
    QTest::newRow("due at 5 p.m.") << "due at 5 p.m." << QTime(17, 0) << false;
    QTest::newRow("11:59 PM") << "11:59 PM" << QTime(23, 59) << false;
    QTest::newRow("due 17:00") << "due 17:00" << QTime(17, 0) << false;
    // On the 12-hour clock 12am is hour 0, so adding nothing for "am" would wrongly give 12:00.
    QTest::newRow("12am") << "12am" << QTime(0, 0) << false;
    QTest::newRow("13pm") << "13pm" << QTime() << false;
    QTest::newRow("due by 24:00") << "due by 24:00" << QTime() << false;
    QTest::newRow("noon") << "noon" << QTime(12, 0) << false;
    // As a deadline, midnight means the end of the day, so it becomes 23:59 and stays on the due
    // date; 00:00 would fall almost a day too early.
    QTest::newRow("due by midnight") << "due by midnight" << QTime(23, 59) << false;
    QTest::newRow("range") << "10am to 11:30am" << QTime(10, 0) << true;
    // The 10 has no am or pm of its own and borrows it from "11am", giving 10:00. For a range, the
    // time returned is the start.
    QTest::newRow("bare start takes the end's half") << "10 – 11am" << QTime(10, 0) << true;
    QTest::newRow("text") << "see notes" << QTime() << false;
}

void TestSyllabusParser::dueTimes()
{
    QFETCH(QString, text);
    QFETCH(QTime, time);
    QFETCH(bool, range);
    // Starts as the opposite of the expected value, so the test passes only if the parser writes
    // the flag, even for text such as "see notes" that holds no time.
    bool isRange = !range;
    QCOMPARE(SyllabusParser::parseDueTime(text, &isRange), time);
    QCOMPARE(isRange, range);
}

void TestSyllabusParser::cleaning_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("cleaned");
    QTest::newRow("spaces collapse") << " a \t\n b\u00a0\u2003c "
                                     << "a b c";
    QTest::newRow("invisible characters go") << QString("a\u200bb\ufeffc\ufffd\ue000d") << "abcd";
    // The literal is split because a hex escape takes every hex digit that follows: "\x01b" would
    // be one character, 0x1B, and not a control followed by "b".
    QTest::newRow("controls go") << QString("a\x01"
                                            "b")
                                 << "ab";
    // This character takes two UTF-16 units in a QString, so it is recognised only when the pair
    // is read as one code point. The emoji below is a pair too, and shows that pairs are not
    // simply dropped.
    QTest::newRow("plane-15 private use goes") << QString::fromUcs4(U"x\U000F0001y") << "xy";
    QTest::newRow("emoji stays") << QString::fromUcs4(U"ok \U0001F600")
                                 << QString::fromUcs4(U"ok \U0001F600");
}

void TestSyllabusParser::cleaning()
{
    QFETCH(QString, text);
    QFETCH(QString, cleaned);
    QCOMPARE(cleanText(text), cleaned);
}

void TestSyllabusParser::filesThatAreNoSyllabus_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("not a PDF") << PdfFixtures::read("syllabus-two-pages.html");
    // The same print is read successfully in other tests, so encryption alone causes the refusal.
    QTest::newRow("encrypted") << PdfFixtures::encrypted(
        PdfFixtures::read("syllabus-two-pages-chromium.pdf"));
    QTest::newRow("pages only in object streams") << PdfFixtures::objectStreamsOnly();
    // A readable PDF of another kind: being able to extract text is not enough without the table.
    QTest::newRow("no Course Summary table")
        << PdfFixtures::read("schedule-two-weeks-chromium.pdf");
}

void TestSyllabusParser::filesThatAreNoSyllabus()
{
    QFETCH(QByteArray, bytes);
    SyllabusParser parser;
    QVERIFY(!parser.parse(bytes));
    QCOMPARE(parser.error(), notASyllabus);
    QVERIFY(parser.items().isEmpty());
}

void TestSyllabusParser::missingFileCannotBeOpened()
{
    QTemporaryDir dir;
    SyllabusParser parser;
    QVERIFY(!parser.parseFile(dir.filePath("gone.pdf")));
    QCOMPARE(parser.error(), QStringLiteral("Couldn't open that file."));
    // A directory exists but cannot be read as a file, so it must give the same message as a
    // missing path, not the one for a PDF that is no syllabus.
    QVERIFY(!parser.parseFile(dir.path()));
    QCOMPARE(parser.error(), QStringLiteral("Couldn't open that file."));
}

TANDRY_TEST_MAIN(TestSyllabusParser)
#include "tst_syllabus_parser.moc"

/*
 * Checks how schedule PDFs become weeks of shifts and days off, at two levels. Text runs placed by
 * hand go to parsePage, which isolates the rules for headers, cells and row labels, while printed
 * fixtures and damaged files go through parse and parseFile, which also find the reference date
 * and report errors. Headers name a weekday and a day number without a month, so a reference date
 * decides which week is meant, and most tests pass one explicitly. Results are compared as
 * one-line summaries or golden JSON.
 */
#include "integrations/ImportFile.h"
#include "integrations/SchedulePdfParser.h"
#include "integrations/pdf/PdfTextReader.h"
#include "tests/common/TestMain.h"
#include "tests/integrations/PdfFixtures.h"
#include "tests/integrations/ScheduleJson.h"
#include "tests/models/ModelTestSupport.h"

#include <QJsonDocument>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

const ModelTest::NewYorkZone newYorkZone;

// Makes a run of text like those read from a PDF. The width is passed in and not measured from the
// text, so a test controls exactly which column a run falls into. Larger y is higher on the page.
TextRun line(double x, double y, double width, const QString &text, double size = 10)
{
    TextRun run;
    run.x = x;
    run.y = y;
    run.xEnd = x + width;
    run.fontSize = size;
    run.text = text;
    return run;
}

// Columns count from 0, so Monday is centred at 150 and Sunday at 750.
double columnCentre(int column)
{
    return 150 + 100 * column;
}

// A page of a week grid: headers at y 600, day columns 100 points apart, row labels at the left.
struct Page
{
    // Runs in the order they were added, handed to parsePage as they are.
    QList<TextRun> lines;

    // A header is 40 points wide around the column's centre: Monday's runs from 130 to 170.
    void header(int column, const QString &text) { header(column, text, 600); }
    void header(int column, const QString &text, double y)
    {
        lines.append(line(columnCentre(column) - 20, y, 40, text));
    }
    void oneLineHeaders(const QStringList &texts)
    {
        for (int i = 0; i < texts.size(); ++i)
            header(i, texts[i]);
    }
    // Labels span x 20 to 100 and so end before Monday's cells, which begin at 110.
    void label(double y, const QString &text) { lines.append(line(20, y, 80, text)); }
    // Rows go down the page in steps of 12 points, for example 580, 568 and 556. The order of the
    // list is therefore the reading order of the cell.
    void cell(int column, const QStringList &rows, double top = 580)
    {
        for (int i = 0; i < rows.size(); ++i)
            lines.append(line(columnCentre(column) - 40, top - 12 * i, 80, rows[i]));
    }
};

// Counts on from the given day without wrapping at the end of a month, so the week has to fit:
// "12" gives Mon 12 to Sun 18.
QStringList weekOf(const char *first)
{
    static const char *names[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    QStringList texts;
    const int day = QByteArray(first).toInt();
    for (int i = 0; i < 7; ++i)
        texts.append(QStringLiteral("%1 %2").arg(QLatin1String(names[i])).arg(day + i));
    return texts;
}

// One line per shift and day off, the way a person would read the week.
QString summary(const ScheduleWeek &week)
{
    // Shifts come first, then days off, joined by semicolons. An overnight shift from 22:00 to
    // 2:00 reads "Mon 22:00-02:00+1 4h [22:00-02:00]", with +1 for an end on the next date and the
    // segments in brackets.
    QStringList parts;
    for (const ScheduleShift &shift : week.shifts) {
        QStringList segments;
        for (const ShiftSegment &segment : shift.segments)
            segments.append(segment.start.toString("HH:mm") + "-" + segment.end.toString("HH:mm") +
                            (segment.role.isEmpty() ? QString() : " " + segment.role));
        parts.append(QStringLiteral("%1 %2-%3%4 %5h [%6]")
                         .arg(shift.date.toString("ddd"), shift.start.toString("HH:mm"),
                              shift.end.toString("HH:mm"), shift.endsNextDay ? "+1" : "")
                         .arg(shift.hours)
                         .arg(segments.join(", ")));
    }
    // A whole day off has no valid start and is written without times, as "Mon off".
    for (const TimeOffEntry &entry : week.timeOff)
        parts.append(QStringLiteral("%1 off%2")
                         .arg(entry.date.toString("ddd"),
                              entry.start.isValid() ? " " + entry.start.toString("HH:mm") + "-" +
                                                          entry.end.toString("HH:mm")
                                                    : QString()));
    return parts.join(QStringLiteral("; "));
}

// The shared answer for content that yields no week, from a file that is no PDF to a printout
// whose date and headers contradict each other.
const QString notASchedule = QStringLiteral("This PDF doesn't look like a Partner Hours schedule.");

} // namespace

class TestSchedulePdfParser : public QObject
{
    Q_OBJECT

private slots:
    void headerForms_data();
    void headerForms();
    void weekStartIsTheNearestFit_data();
    void weekStartIsTheNearestFit();
    void headerRowsThatAreNoWeek_data();
    void headerRowsThatAreNoWeek();
    void dayCells_data();
    void dayCells();
    void rowLabelsBoundTheGrid();
    void printedSchedulesMatchGolden_data();
    void printedSchedulesMatchGolden();
    void slashedStampIsReadMonthFirst_data();
    void slashedStampIsReadMonthFirst();
    void filesThatAreNoSchedule_data();
    void filesThatAreNoSchedule();
    void onlyRegularFilesOfBoundedSizeAreRead();
};

void TestSchedulePdfParser::headerForms_data()
{
    QTest::addColumn<QList<TextRun>>("headers");
    const QStringList longNames = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                   "Friday", "Saturday", "Sunday"};
    // Four ways to print the same headers, Mon 12 to Sun 18, which must lead to the same week.
    QList<TextRun> apart;
    QList<TextRun> below;
    QList<TextRun> dotted;
    QList<TextRun> upper;
    for (int i = 0; i < 7; ++i) {
        const double c = columnCentre(i);
        const QString day = QString::number(12 + i);
        // Two runs on one baseline with a small gap: Monday's name covers 115 to 165 and its
        // number 170 to 182. They have to be joined into one header.
        apart << line(c - 35, 600, 50, longNames[i]) << line(c + 20, 600, 12, day);
        // The number is 14 points lower and in a larger font, so neither the baseline nor the size
        // links it to its name. What they share is the centre of the column.
        below << line(c - 10, 604, 20, longNames[i].left(3)) << line(c - 6, 590, 12, day, 14);
        dotted << line(c - 20, 600, 40, longNames[i].left(3) + ". " + day);
        upper << line(c - 20, 600, 40, longNames[i].left(3).toUpper() + " " + day);
    }
    QTest::newRow("name with the day apart on its baseline") << apart;
    QTest::newRow("day centred below the name") << below;
    QTest::newRow("Mon. 12") << dotted;
    QTest::newRow("MON 12") << upper;
}

void TestSchedulePdfParser::headerForms()
{
    QFETCH(QList<TextRun>, headers);
    Page page;
    page.lines = headers;
    // Placed at 570 to stay 20 points under the lowest header row, the day numbers at 590.
    page.cell(0, {"9:00 AM - 5:00 PM"}, 570);
    ScheduleWeek week;
    // The reference is the Saturday before, so the nearest Monday the 12th is in January 2026.
    QVERIFY(SchedulePdfParser::parsePage(page.lines, QDate(2026, 1, 10), week));
    QCOMPARE(week.weekStart, QDate(2026, 1, 12));
    QCOMPARE(week.weekEnd, QDate(2026, 1, 18));
    QCOMPARE(summary(week), QStringLiteral("Mon 09:00-17:00 8h [09:00-17:00]"));
}

void TestSchedulePdfParser::weekStartIsTheNearestFit_data()
{
    QTest::addColumn<QDate>("reference");
    QTest::addColumn<QDate>("weekStart");
    // Mon 1 to Sun 7 fits both February and March 2027.
    QTest::newRow("equal distance: the earlier") << QDate(2027, 2, 15) << QDate(2027, 2, 1);
    // 16 February is 15 days after 1 February but 13 days before 1 March, so March is chosen. On
    // the 15th both are 14 days away.
    QTest::newRow("15 days back is out of reach") << QDate(2027, 2, 16) << QDate(2027, 3, 1);
    QTest::newRow("nearer") << QDate(2027, 2, 14) << QDate(2027, 2, 1);
}

void TestSchedulePdfParser::weekStartIsTheNearestFit()
{
    QFETCH(QDate, reference);
    QFETCH(QDate, weekStart);
    Page page;
    // No cells are added: seven valid headers are enough for a week, even one without shifts.
    page.oneLineHeaders(weekOf("1"));
    ScheduleWeek week;
    QVERIFY(SchedulePdfParser::parsePage(page.lines, reference, week));
    QCOMPARE(week.weekStart, weekStart);
}

// An invalid date as the expected week start means that parsePage must return false.
void TestSchedulePdfParser::headerRowsThatAreNoWeek_data()
{
    QTest::addColumn<QStringList>("headers");
    QTest::addColumn<QDate>("weekStart");
    // The week may begin on a Sunday. The eighth name is left over and does not spoil the first
    // seven.
    QTest::newRow("eight names: the first seven")
        << QStringList{"Sun 11", "Mon 12", "Tue 13", "Wed 14",
                       "Thu 15", "Fri 16", "Sat 17", "Sun 18"}
        << QDate(2026, 1, 11);
    // Seven names with matching numbers are not enough. They must also be seven weekdays in a row,
    // and Wednesday is missing here.
    QTest::newRow("a weekday skipped")
        << QStringList{"Mon 12", "Tue 13", "Thu 15", "Fri 16", "Sat 17", "Sun 18", "Mon 19"}
        << QDate();
    QTest::newRow("day 0") << QStringList{"Mon 0", "Tue 1", "Wed 2", "Thu 3",
                                          "Fri 4", "Sat 5", "Sun 6"}
                           << QDate();
    QTest::newRow("day 32") << QStringList{"Mon 32", "Tue 1", "Wed 2", "Thu 3",
                                           "Fri 4",  "Sat 5", "Sun 6"}
                            << QDate();
    QTest::newRow("a name without its day")
        << QStringList{"Mon 12", "Tue 13", "Wed", "Thu 15", "Fri 16", "Sat 17", "Sun 18"}
        << QDate();
    // The weekdays are complete, but the numbers jump from 14 to 16, so no single Monday can
    // explain them.
    QTest::newRow("days that fit no week")
        << QStringList{"Mon 12", "Tue 13", "Wed 14", "Thu 16", "Fri 17", "Sat 18", "Sun 19"}
        << QDate();
}

void TestSchedulePdfParser::headerRowsThatAreNoWeek()
{
    QFETCH(QStringList, headers);
    QFETCH(QDate, weekStart);
    Page page;
    page.oneLineHeaders(headers);
    ScheduleWeek week;
    // The validity of the expected date doubles as the expected return value. The week is checked
    // just for the row that parses.
    QCOMPARE(SchedulePdfParser::parsePage(page.lines, QDate(2026, 1, 10), week),
             weekStart.isValid());
    if (weekStart.isValid())
        QCOMPARE(week.weekStart, weekStart);
}

void TestSchedulePdfParser::dayCells_data()
{
    // The rows are placed in Monday's column from top to bottom, so what is expected depends on
    // their order.
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("expected");
    QTest::newRow("overnight") << QStringList{"10:00 PM - 2:00 AM"}
                               << "Mon 22:00-02:00+1 4h [22:00-02:00]";
    // Its end, 00:00, is on the next date; a minute earlier it is on its own.
    QTest::newRow("ends at midnight")
        << QStringList{"4:00 PM - 12:00 AM"} << "Mon 16:00-00:00+1 8h [16:00-00:00]";
    // Lasts 7 hours 59 minutes, or 7.983 hours, which is rounded to 7.98.
    QTest::newRow("ends a minute before midnight")
        << QStringList{"4:00 PM - 11:59 PM"} << "Mon 16:00-23:59 7.98h [16:00-23:59]";
    // Of 5000 characters the first 1000 are kept, which limits what one PDF can put into an
    // event's notes.
    QTest::newRow("role too long to keep")
        << QStringList{"5:00 AM - 9:00 AM", QString(5000, 'R')}
        << "Mon 05:00-09:00 4h [05:00-09:00 " + QString(1000, 'R') + "]";
    // Without printed hours the length is taken from first start to last end, 12 hours, although
    // the two segments add up to 8. Printed hours take precedence, as the next row shows.
    QTest::newRow("split shift counts the gap")
        << QStringList{"6:00 AM - 10:00 AM", "2:00 PM - 6:00 PM"}
        << "Mon 06:00-18:00 12h [06:00-10:00, 14:00-18:00]";
    QTest::newRow("split shift with paid hours")
        << QStringList{"6:00 AM - 10:00 AM", "2:00 PM - 6:00 PM", "8 hrs"}
        << "Mon 06:00-18:00 8h [06:00-10:00, 14:00-18:00]";
    // 1:00 AM is earlier than the end of the first range, so it belongs to the next date. The
    // shift then lasts from 20:00 to 3:00, 7 hours.
    QTest::newRow("second range on the next day")
        << QStringList{"8:00 PM - 11:00 PM", "1:00 AM - 3:00 AM"}
        << "Mon 20:00-03:00+1 7h [20:00-23:00, 01:00-03:00]";
    QTest::newRow("hours before any range are ignored")
        << QStringList{"8 hrs", "9:00 AM - 5:00 PM"} << "Mon 09:00-17:00 8h [09:00-17:00]";
    // The hours row closes the shift, so the evening range after it is dropped instead of becoming
    // a second segment.
    QTest::newRow("the cell ends after its hours")
        << QStringList{"5:00 AM - 1:30 PM", "7.5 hrs", "6:00 PM - 9:00 PM"}
        << "Mon 05:00-13:30 7.5h [05:00-13:30]";
    QTest::newRow("hours rounded to two decimals")
        << QStringList{"9:00 AM - 4:20 PM"} << "Mon 09:00-16:20 7.33h [09:00-16:20]";
    // One row after a range is taken as its role. Further text is skipped and not appended.
    QTest::newRow("role is the row after the range")
        << QStringList{"5:00 AM - 9:00 AM", "Barista", "Shift Supervisor"}
        << "Mon 05:00-09:00 4h [05:00-09:00 Barista]";
    QTest::newRow("whole day off") << QStringList{"Time off"} << "Mon off";
    QTest::newRow("day off with its times on the line")
        << QStringList{"Time Off 9:00 AM - 1:00 PM"} << "Mon off 09:00-13:00";
    // The range after the words belongs to the day off, not to a shift, and a role below it has
    // nothing to attach to.
    QTest::newRow("day off with its times below")
        << QStringList{"TIME OFF", "9:00 AM - 1:00 PM", "Barista"} << "Mon off 09:00-13:00";
    // The day off takes one range. The second range starts a shift, and the role goes to that
    // shift.
    QTest::newRow("shift and time off")
        << QStringList{"Time off", "9:00 AM - 1:00 PM", "4:00 PM - 9:00 PM", "Barista"}
        << "Mon 16:00-21:00 5h [16:00-21:00 Barista]; Mon off 09:00-13:00";
}

void TestSchedulePdfParser::dayCells()
{
    QFETCH(QStringList, rows);
    QFETCH(QString, expected);
    Page page;
    page.oneLineHeaders(weekOf("12"));
    page.cell(0, rows);
    ScheduleWeek week;
    QVERIFY(SchedulePdfParser::parsePage(page.lines, QDate(2026, 1, 10), week));
    QCOMPARE(summary(week), expected);
}

void TestSchedulePdfParser::rowLabelsBoundTheGrid()
{
    // The paid hours stand 40 points below the range, in a section of their own, and must still
    // reach Tuesday's shift. Lines from the "Punched Hours" label downwards are cut off, so the
    // run at 495 does not produce a shift on Wednesday.
    Page page;
    page.oneLineHeaders(weekOf("12"));
    page.label(580, QStringLiteral("Shifts"));
    page.label(540, QStringLiteral("Scheduled Hours"));
    page.label(500, QStringLiteral("Punched Hours"));
    page.cell(1, {"9:00 AM - 5:00 PM"}, 580);
    page.cell(1, {"7.5 hrs"}, 540);
    page.cell(1, {"9:02 AM - 5:10 PM"}, 500);
    page.cell(2, {"9:02 AM - 5:10 PM"}, 495);
    ScheduleWeek week;
    QVERIFY(SchedulePdfParser::parsePage(page.lines, QDate(2026, 1, 10), week));
    QCOMPARE(summary(week), QStringLiteral("Tue 09:00-17:00 7.5h [09:00-17:00]"));

    // Without labels every line under the headers reaches a cell, from just left of Monday.
    Page bare;
    // The first run covers 80 to 100 and still counts as Monday's. The second covers 60 to 80 and
    // is too far left for a cell.
    bare.oneLineHeaders(weekOf("12"));
    bare.lines.append(line(80, 560, 20, QStringLiteral("1:00 PM - 2:00 PM")));
    bare.lines.append(line(60, 540, 20, QStringLiteral("3:00 PM - 4:00 PM")));
    // The week object still holds Tuesday's shift from the first page. The summary shows that
    // parsePage replaces the content instead of adding to it.
    QVERIFY(SchedulePdfParser::parsePage(bare.lines, QDate(2026, 1, 10), week));
    QCOMPARE(summary(week), QStringLiteral("Mon 13:00-14:00 1h [13:00-14:00]"));
}

void TestSchedulePdfParser::printedSchedulesMatchGolden_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("printer");
    for (const char *page :
         {"schedule-name-and-day-apart", "schedule-day-below-name", "schedule-name-dot-day",
          "schedule-two-weeks", "schedule-stamp-a-year-before-its-file"}) {
        // Pairs each page with each printer, so a failure names the print that differs.
        for (const QString &printer : PdfFixtures::printers())
            QTest::addRow("%s %s", page, qPrintable(printer))
                << QString::fromLatin1(page) << printer;
    }
}

// Both printers' PDFs of a page read as its golden JSON. TANDRY_WRITE_GOLDEN=1 writes the
// file from the Chromium print (then review the diff).
void TestSchedulePdfParser::printedSchedulesMatchGolden()
{
    QFETCH(QString, page);
    QFETCH(QString, printer);
    // A date years away from the printed December 2026 week, for one. A parser that leaned on it
    // instead of the PDF's own dates would place that week wrongly.
    SchedulePdfParser parser(QDate(2020, 1, 1));
    QVERIFY2(parser.parseFile(PdfFixtures::path(page + "-" + printer + ".pdf")),
             qPrintable(parser.errorString()));
    const QByteArray actual =
        QJsonDocument(ScheduleJson::schedule(parser)).toJson(QJsonDocument::Indented);
    // Just one printer's run may write the golden file, while both are compared with it. The two
    // prints must therefore give the same JSON.
    QCOMPARE(QString::fromUtf8(actual),
             PdfFixtures::golden(page + ".json", actual, printer == QLatin1String("chromium")));
}

void TestSchedulePdfParser::slashedStampIsReadMonthFirst_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QDate>("referenceDate");
    QTest::addColumn<QDate>("weekStart");
    // Printed on 17 December 2026: the file's date is nearer to 5 June than to 6 May 2025.
    QTest::newRow("5/6/25 in a file made a year later")
        << "schedule-stamp-a-year-before-its-file" << QDate(2025, 5, 6) << QDate(2025, 5, 5);
    // The headers alone would not reveal a wrong reading: as 2 March the stamp would fit just as
    // well and give the week of 1 March.
    QTest::newRow("2/3/2027 under Mon 1 to Sun 7")
        << "schedule-ambiguous-stamp" << QDate(2027, 2, 3) << QDate(2027, 2, 1);
    // 1 April has no Monday the 4th near it: such a printout is no schedule of this site.
    QTest::newRow("04/01/2027 written day first")
        << "schedule-day-first-stamp" << QDate(2027, 4, 1) << QDate();
}

// A stamp whose first number could be the month is always read month first; the file's
// creation date plays no part once a stamp is printed.
void TestSchedulePdfParser::slashedStampIsReadMonthFirst()
{
    QFETCH(QString, page);
    QFETCH(QDate, referenceDate);
    QFETCH(QDate, weekStart);
    for (const QString &printer : PdfFixtures::printers()) {
        const QByteArray bytes = PdfFixtures::read(page + "-" + printer + ".pdf");
        // Checked first because empty bytes are rejected as no schedule too, which could pass for
        // the expected refusal.
        QVERIFY(!bytes.isEmpty());
        // The second variant lacks the file's creation date. Equal results for both show that the
        // printed stamp decides.
        for (const QByteArray &variant :
             {bytes, PdfFixtures::withoutInfoEntry(bytes, "CreationDate")}) {
            SchedulePdfParser parser(QDate(2020, 1, 1));
            const bool parsed = parser.parse(variant);
            // The stamp is read even when no week fits it, so this is compared before the branch
            // for refused files.
            QCOMPARE(parser.referenceDate(), referenceDate);
            if (!weekStart.isValid()) {
                QVERIFY(!parsed);
                QCOMPARE(parser.errorString(), notASchedule);
                continue;
            }
            QVERIFY2(parsed, qPrintable(printer + ": " + parser.errorString()));
            QCOMPARE(parser.weeks().first().weekStart, weekStart);
        }
    }
}

void TestSchedulePdfParser::filesThatAreNoSchedule_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // This file parses when left as it is, so the encrypted copy made from it is refused for the
    // encryption and not for its content.
    const QByteArray schedule = PdfFixtures::read("schedule-two-weeks-chromium.pdf");
    QTest::newRow("not a PDF") << PdfFixtures::read("syllabus-two-pages.html");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("encrypted") << PdfFixtures::encrypted(schedule);
    QTest::newRow("pages only in object streams") << PdfFixtures::objectStreamsOnly();
    // A well-formed PDF with readable text but without a week of headers gets the same message as
    // bytes that are no PDF.
    QTest::newRow("a syllabus") << PdfFixtures::read("syllabus-two-pages-chromium.pdf");
}

void TestSchedulePdfParser::filesThatAreNoSchedule()
{
    QFETCH(QByteArray, bytes);
    SchedulePdfParser parser;
    QVERIFY(!parser.parse(bytes));
    QCOMPARE(parser.errorString(), notASchedule);
    QVERIFY(parser.weeks().isEmpty());
}

void TestSchedulePdfParser::onlyRegularFilesOfBoundedSizeAreRead()
{
    QTemporaryDir dir;
    const QString couldNotOpen = QStringLiteral("Couldn't open that file.");
    SchedulePdfParser parser;
    // A success first, so that the parser holds two weeks which the failure after it has to clear.
    QVERIFY(parser.parseFile(PdfFixtures::path("schedule-two-weeks-chromium.pdf")));

    QVERIFY(!parser.parseFile(dir.filePath("missing.pdf")));
    QCOMPARE(parser.errorString(), couldNotOpen);
    QVERIFY(parser.weeks().isEmpty());
    // A directory exists under its path but is no regular file, so it is refused like a missing
    // one.
    QVERIFY(!parser.parseFile(dir.path()));
    QCOMPARE(parser.errorString(), couldNotOpen);

    // A pipe would block the read for as long as nobody writes into it.
    const QString pipe = dir.filePath("pipe.pdf");
    QCOMPARE(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QVERIFY(!parser.parseFile(pipe));
    QCOMPARE(parser.errorString(), couldNotOpen);

    QFile huge(dir.filePath("huge.pdf"));
    QVERIFY(huge.open(QIODevice::WriteOnly));
    // The content starts with a good schedule and the size is one byte over the limit, so the size
    // is the sole reason to refuse it.
    huge.write(PdfFixtures::read("schedule-two-weeks-chromium.pdf"));
    QVERIFY(huge.resize(ImportFile::maxBytes + 1)); // sparse: costs no disk
    huge.close();
    QVERIFY(!parser.parseFile(huge.fileName()));
    QCOMPARE(parser.errorString(), QStringLiteral("That file is too large to import."));

    // A link to a schedule is read like the schedule.
    const QString link = dir.filePath("link.pdf");
    // Regular means the file at the end of the link, so the check has to follow links before it
    // looks at the type.
    QVERIFY(QFile::link(PdfFixtures::path("schedule-two-weeks-chromium.pdf"), link));
    QVERIFY(parser.parseFile(link));
    QCOMPARE(parser.weeks().size(), 2);
}

TANDRY_TEST_MAIN(TestSchedulePdfParser)
#include "tst_schedule_pdf_parser.moc"

/*
 * Table-driven checks of the functions that read dates, weekdays and clock times out of schedule
 * text. Each slot ending in _data fills a table, and Qt Test runs the slot of the same base name
 * once per row, handing over the columns through QFETCH. Unreadable input has a fixed result for
 * each kind of reader: an invalid QDate, weekday 0, false for a time range, or -1 minutes. The PDF
 * date cases also depend on the process time zone, so each row sets its own.
 */
#include "integrations/SchedulePdfParser.h"
#include "integrations/ScheduleTextRecognisers.h"
#include "tests/common/TestMain.h"

#include <ctime>

using namespace ScheduleText;

namespace {

// Sets the local zone for one case and puts the previous one back.
class LocalZone
{
public:
    // The member initialiser reads the old TZ before the body overwrites it.
    explicit LocalZone(const QByteArray &zone)
        : m_previous(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        // The C library caches zone rules, so it has to be told to reread TZ after the change.
        tzset();
    }
    ~LocalZone()
    {
        qputenv("TZ", m_previous);
        tzset();
    }

private:
    QByteArray m_previous;
};

} // namespace

class TestScheduleText : public QObject
{
    Q_OBJECT

private slots:
    void pdfDates_data();
    void pdfDates();
    void printedTimestamps_data();
    void printedTimestamps();
    void weekdayNames_data();
    void weekdayNames();
    void timeRanges_data();
    void timeRanges();
    void minutesWrapAroundTheClock();
};

void TestScheduleText::pdfDates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDate>("expected");
    const QByteArray utc("UTC");
    // Missing month and day fall back to 1.
    QTest::newRow("year only") << "D:2024" << utc << QDate(2024, 1, 1);
    QTest::newRow("leap day") << "D:20240229" << utc << QDate(2024, 2, 29);
    QTest::newRow("no leap day") << "D:20230229" << utc << QDate();
    QTest::newRow("without prefix") << "20250304" << utc << QDate(2025, 3, 4);
    QTest::newRow("hour 24") << "D:20250304240000" << utc << QDate();
    QTest::newRow("minute 60") << "D:20250304236000" << utc << QDate();
    // 19:02 at seven hours behind UTC is 02:02 UTC on the 5th, so 03:02 one hour east. The next
    // row reads the same instant eight hours west, where it is 18:02 on the 4th.
    QTest::newRow("west of UTC, zone east")
        << "D:20250304190200-07'00'" << QByteArray("UTC-01:00") << QDate(2025, 3, 5);
    QTest::newRow("west of UTC, zone west")
        << "D:20250304190200-07'00'" << QByteArray("UTC+08:00") << QDate(2025, 3, 4);
    QTest::newRow("Z") << "D:20250304233000Z" << QByteArray("Asia/Tokyo") << QDate(2025, 3, 5);
    QTest::newRow("half-hour offset")
        << "D:20250304200000+05'30'" << QByteArray("UTC") << QDate(2025, 3, 4);
    // 03:00 minus 5:30 is 21:30 UTC on the previous day.
    QTest::newRow("half-hour offset across midnight")
        << "D:20250304030000+05'30'" << QByteArray("UTC") << QDate(2025, 3, 3);
    // An offset out of range rejects the whole date; it isn't dropped to keep the 4th.
    QTest::newRow("offset too large") << "D:20250304190200+17'00'" << utc << QDate();
    // Without an offset the printed day stands. Treating 19:02 as UTC would give the 5th in this
    // zone, fourteen hours ahead.
    QTest::newRow("no zone keeps the date")
        << "D:20250304190200" << QByteArray("Pacific/Kiritimati") << QDate(2025, 3, 4);
    QTest::newRow("trailing text") << "D:20250304190200Zjunk" << utc << QDate(2025, 3, 4);
    QTest::newRow("not a date") << "yesterday" << utc << QDate();
}

void TestScheduleText::pdfDates()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, zone);
    QFETCH(QDate, expected);
    // POSIX zone names count offsets the other way round: UTC-01:00 is one hour east.
    const LocalZone local(zone);
    QCOMPARE(SchedulePdfParser::parsePdfDate(text), expected);
}

void TestScheduleText::printedTimestamps_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("expected");
    // Slashed dates are read month first. The "day first" row swaps them because 13 can't be a
    // month, while dotted dates are day first even when both numbers would fit.
    QTest::newRow("browser stamp") << "3/4/25 7:02 PM" << QDate(2025, 3, 4);
    QTest::newRow("with comma") << "12/14/26, 7:02 PM" << QDate(2026, 12, 14);
    QTest::newRow("day first") << "13/4/2025 19:02" << QDate(2025, 4, 13);
    QTest::newRow("dotted") << "4.3.2025 19:02" << QDate(2025, 3, 4);
    QTest::newRow("iso T") << "2025-03-04T19:02" << QDate(2025, 3, 4);
    QTest::newRow("iso comma") << "2025-03-04, 19:02" << QDate(2025, 3, 4);
    QTest::newRow("iso lower t") << "2025-03-04t19:02" << QDate();
    // A date alone doesn't count as a timestamp; the time is required although only the date is
    // returned.
    QTest::newRow("no time") << "2025-03-04" << QDate();
    QTest::newRow("no such day") << "2/30/2025 10:00" << QDate();
    QTest::newRow("p.m.") << "3/4/2025 7:02 p.m." << QDate(2025, 3, 4);
}

void TestScheduleText::printedTimestamps()
{
    QFETCH(QString, text);
    QFETCH(QDate, expected);
    QCOMPARE(SchedulePdfParser::parsePrintedTimestamp(text), expected);
}

void TestScheduleText::weekdayNames_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("weekday");
    // Days run from Monday = 1 to Sunday = 7, which leaves 0 free to mean "not a weekday".
    QTest::newRow("Thurs.") << "Thurs." << 4;
    QTest::newRow("WEDS,") << "WEDS," << 3;
    QTest::newRow("spaced Sunday") << "  Sunday " << 7;
    QTest::newRow("Tues") << "Tues" << 2;
    QTest::newRow("Tu") << "Tu" << 0;
    QTest::newRow("Sept") << "Sept" << 0;
    // Text after the name rejects the match, unlike trailing punctuation or surrounding spaces.
    QTest::newRow("Mon 12") << "Mon 12" << 0;
}

void TestScheduleText::weekdayNames()
{
    QFETCH(QString, text);
    QFETCH(int, weekday);
    QCOMPARE(parseWeekdayName(text), weekday);
}

void TestScheduleText::timeRanges_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::newRow("midnight am") << "12:00 am - 8:30 am" << true << 0 << 510;
    QTest::newRow("dotted markers") << "9:00 a.m. to 5:30 p.m." << true << 540 << 1050;
    QTest::newRow("en dash, no spaces") << "9:00AM–5:30PM" << true << 540 << 1050;
    QTest::newRow("em dash") << "9:00 AM — 5:30 PM" << true << 540 << 1050;
    // A start without a marker doesn't borrow the PM of the end. In the next row 1:00 therefore
    // stays 60 rather than becoming 780.
    QTest::newRow("bare start is 24-hour") << "9:00 - 5:30 PM" << true << 540 << 1050;
    QTest::newRow("bare one o'clock") << "1:00 - 9:30 PM" << true << 60 << 1290;
    // An overnight end is reported as its own time of day, 120 and not 1560, so the end can be
    // smaller than the start.
    QTest::newRow("24-hour overnight") << "21:00 - 02:00" << true << 1260 << 120;
    QTest::newRow("13 pm") << "13:00 pm - 2:00 pm" << false << -1 << -1;
    QTest::newRow("minute 60") << "9:60 - 10:00" << false << -1 << -1;
    QTest::newRow("hour 24") << "24:00 - 08:00" << false << -1 << -1;
    QTest::newRow("trailing role") << "9:00 - 5:30 PM Barista" << false << -1 << -1;
}

void TestScheduleText::timeRanges()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(int, start);
    QFETCH(int, end);
    int readStart = -1;
    int readEnd = -1;
    QCOMPARE(parseTimeRange(text, readStart, readEnd), ok);
    // For rejected text just the return value is checked, so the -1 columns are placeholders.
    if (ok) {
        QCOMPARE(readStart, start);
        QCOMPARE(readEnd, end);
    }
}

void TestScheduleText::minutesWrapAroundTheClock()
{
    // 1560 - 1440 = 120 minutes, which is 02:00; -60 + 1440 = 1380, which is 23:00.
    QCOMPARE(timeFromMinutes(1560), QTime(2, 0));
    QCOMPARE(timeFromMinutes(-60), QTime(23, 0));
    QCOMPARE(minutesOfDay("12", "00", "a"), 0);
    QCOMPARE(minutesOfDay("12", "00", "P"), 720);
    // With an am/pm marker hour 0 is refused, as midnight is written 12.
    QCOMPARE(minutesOfDay("0", "30", "a"), -1);
}

TANDRY_TEST_MAIN(TestScheduleText)
#include "tst_schedule_text.moc"

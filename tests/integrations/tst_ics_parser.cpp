/*
 * Checks the iCalendar reader at two levels: whole feeds go through parse() and are compared as
 * JSON with stored golden files, while the static helpers for unfolding, splitting, unescaping and
 * zone ids are called directly on short strings. The data-driven tests come in pairs, a _data()
 * function that fills a table and the slot of the same name that runs once per row and fetches the
 * columns by name. Expected times are New York wall-clock times, so the zone is set by an object
 * at namespace scope, which is constructed before any test runs.
 */
#include "integrations/IcsParser.h"
#include "tests/common/TestMain.h"
#include "tests/integrations/IcsJson.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

#include <ctime>

namespace {

// Every local time in these tests is New York time, daylight-saving changes included.
struct NewYorkZone
{
    NewYorkZone()
    {
        // The variable has to be set first: tzset() reads TZ from the environment when it is
        // called, so the other order would load the machine's own zone.
        qputenv("TZ", "America/New_York");
        tzset();
    }
} newYorkZone;

// A fixture that can't be found or opened comes back as an empty array, the same as an empty file,
// so a caller that needs content has to check for it.
QByteArray readFixture(const QString &name)
{
    QFile file(QFINDTESTDATA(QStringLiteral("feeds/") + name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestIcsParser : public QObject
{
    Q_OBJECT

private slots:
    void feedMatchesGolden_data();
    void feedMatchesGolden();
    void inputWithoutCalendarFails();
    void onlyTheOpeningByteOrderMarkIsDropped();
    void namesUpperCasedBeyondAscii();
    void parserStartsAfreshOnEachInput();
    void contentLines_data();
    void contentLines();
    void textEscapes_data();
    void textEscapes();
    void zoneIdsThatMayReachTheZoneLibrary_data();
    void zoneIdsThatMayReachTheZoneLibrary();
    void fuzzFindingsParse();
};

void TestIcsParser::feedMatchesGolden_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("golden");
    const struct
    {
        // The first four rows share one golden file: CRLF, LF or CR line ends and an opening
        // byte-order mark must make no difference to the parsed result.
        const char *fixture;
        const char *golden;
    } rows[] = {
        {"line-ends-crlf.ics", "line-ends.json"},
        {"line-ends-lf.ics", "line-ends.json"},
        {"line-ends-cr.ics", "line-ends.json"},
        {"byte-order-mark.ics", "line-ends.json"},
        {"folded-lines.ics", "folded-lines.json"},
        {"escaped-texts.ics", "escaped-texts.json"},
        {"quoted-parameters.ics", "quoted-parameters.json"},
        {"date-and-date-time.ics", "date-and-date-time.json"},
        {"utc-times.ics", "utc-times.json"},
        {"tzid-with-vtimezone.ics", "tzid-with-vtimezone.json"},
        {"windows-zone-name.ics", "windows-zone-name.json"},
        {"unknown-zone.ics", "unknown-zone.json"},
        {"tzid-path-escape.ics", "tzid-path-escape.json"},
        {"duration-instead-of-dtend.ics", "duration-instead-of-dtend.json"},
        {"truncated-file.ics", "truncated-file.json"},
        {"nested-components.ics", "nested-components.json"},
        {"canvas-feed.ics", "canvas-feed.json"},
    };
    // The fixture name doubles as the row's tag, so a failure names its feed and a single feed can
    // be run by that tag.
    for (const auto &row : rows)
        QTest::newRow(row.fixture) << row.fixture << row.golden;
}

// Each fixture parses to exactly its golden JSON. TANDRY_WRITE_GOLDEN=1 rewrites the files
// (then review the diff).
void TestIcsParser::feedMatchesGolden()
{
    QFETCH(QString, fixture);
    QFETCH(QString, golden);
    const QByteArray input = readFixture(fixture);
    // Stops at a missing fixture and prints its name; otherwise the failure would show up as a
    // refused parse below.
    QVERIFY2(!input.isEmpty(), qPrintable(fixture));

    IcsParser parser;
    QVERIFY(parser.parse(input));
    QCOMPARE(parser.errorString(), QString());
    const QByteArray actual = QJsonDocument(IcsJson::feed(parser)).toJson(QJsonDocument::Indented);

    const QString goldenPath = QStringLiteral(QT_TESTCASE_SOURCEDIR "/golden/") + golden;
    // With the variable set, the file is written and then read back below, so the comparison is of
    // the new text with itself. The inner block matters: leaving it destroys the QFile, which
    // flushes and closes it before the same path is opened for reading.
    if (qgetenv("TANDRY_WRITE_GOLDEN") == "1") {
        QFile out(goldenPath);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(actual);
    }
    QFile expectedFile(goldenPath);
    QVERIFY2(expectedFile.open(QIODevice::ReadOnly), qPrintable(goldenPath));
    QCOMPARE(QString::fromUtf8(actual), QString::fromUtf8(expectedFile.readAll()));
}

void TestIcsParser::inputWithoutCalendarFails()
{
    // One parser takes all three inputs, so the last, successful parse also shows that the error
    // text of an earlier failure is cleared.
    IcsParser parser;
    QVERIFY(!parser.parse(readFixture(QStringLiteral("not-a-calendar.ics"))));
    QCOMPARE(parser.errorString(), QStringLiteral("Not an iCalendar file."));
    QVERIFY(parser.events().isEmpty());
    QVERIFY(parser.calendarName().isEmpty());

    QVERIFY(!parser.parse(QByteArray()));
    // A calendar without events counts as success; only the absence of a calendar is an error.
    QVERIFY(parser.parse("BEGIN:VCALENDAR\nEND:VCALENDAR\n"));
    QVERIFY(parser.events().isEmpty());
    QCOMPARE(parser.errorString(), QString());
}

// A byte-order mark anywhere but at the very start is a character of its line, so the line
// below it names no BEGIN.
void TestIcsParser::onlyTheOpeningByteOrderMarkIsDropped()
{
    IcsParser parser;
    // The literal is cut after the mark because a hex escape takes in every hex digit that
    // follows: unsplit, the B and E of BEGIN would become part of \xBF.
    QVERIFY(parser.parse("\xEF\xBB\xBF"
                         "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n"));
    // The first mark is dropped and the second stays in front of BEGIN, so no calendar is opened.
    QVERIFY(!parser.parse("\xEF\xBB\xBF\xEF\xBB\xBF"
                          "BEGIN:VCALENDAR\r\n"));
    // Here the mark follows an empty line and is no longer at the start of the input, so it is
    // kept as well.
    QVERIFY(!parser.parse("\r\n\xEF\xBB\xBF"
                          "BEGIN:VCALENDAR\r\n"));
    QCOMPARE(IcsParser::unfoldLines("X:1\n\xEF\xBB\xBF"
                                    "Y:2"),
             (QStringList{QStringLiteral("X:1"), QStringLiteral(u"\uFEFFY:2")}));
}

// Names are compared upper-cased as text: a long s upper-cases to S and a dotless i to I, and
// a no-break space around a name is trimmed like any blank.
void TestIcsParser::namesUpperCasedBeyondAscii()
{
    IcsParser parser;
    // The bytes are UTF-8: C5 BF is the long s, C2 A0 the no-break space and C4 B1 the dotless i.
    // The literal breaks before "D=" because D is a hex digit and would be read into the escape.
    QVERIFY(parser.parse("BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\n"
                         "\xC5\xBFummary:Long s\r\n"
                         "\xC2\xA0UID:nbsp\r\n"
                         "DTSTART;TZ\xC4\xB1"
                         "D=Europe/Berlin:20240105T093000\r\n"
                         "END:VEVENT\r\nEND:VCALENDAR\r\n"));
    QCOMPARE(parser.events().size(), 1);
    const IcsEvent &event = parser.events().first();
    QCOMPARE(event.summary, QStringLiteral("Long s"));
    QCOMPARE(event.uid, QStringLiteral("nbsp"));
    // Berlin is one hour ahead of UTC in January and New York five behind, so 09:30 becomes 08:30
    // UTC and then 03:30 local. An unrecognised TZID name would have left 09:30.
    QCOMPARE(event.start.dateTime, QDateTime(QDate(2024, 1, 5), QTime(3, 30)));
}

void TestIcsParser::parserStartsAfreshOnEachInput()
{
    IcsParser parser;
    QVERIFY(parser.parse(readFixture(QStringLiteral("tzid-with-vtimezone.ics"))));
    QVERIFY(parser.tzOffsets().contains(QStringLiteral("Campus Time")));
    // Offsets are held in seconds: five and a half hours are 18000 + 1800 = 19800.
    QCOMPARE(parser.tzOffsets().value(QStringLiteral("Campus Time")), 5 * 3600 + 30 * 60);

    // The same custom zone name without its VTIMEZONE falls back to local time.
    QVERIFY(parser.parse("BEGIN:VCALENDAR\nBEGIN:VEVENT\nUID:x\n"
                         "DTSTART;TZID=Campus Time:20240105T093000\nEND:VEVENT\nEND:VCALENDAR\n"));
    // The offset from the first input has to be gone; if it were still applied, the 09:30 below
    // would be shifted.
    QVERIFY(parser.tzOffsets().isEmpty());
    QCOMPARE(parser.events().size(), 1);
    QCOMPARE(parser.events().first().start.dateTime, QDateTime(QDate(2024, 1, 5), QTime(9, 30)));
}

void TestIcsParser::contentLines_data()
{
    // "params" spells the whole parameter map as NAME=value pairs joined by '|'. Rows with ok =
    // false leave the last three columns empty, as they are not compared.
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("params");
    QTest::addColumn<QString>("value");

    // The first colon outside quotes ends the name part; later colons and semicolons belong to the
    // value.
    QTest::newRow("plain") << "summary:Hello: world; again" << true << "SUMMARY"
                           << ""
                           << "Hello: world; again";
    QTest::newRow("empty value") << "DESCRIPTION:" << true << "DESCRIPTION"
                                 << ""
                                 << "";
    // Between quotes ';' and ':' are ordinary characters. The quotes themselves are removed, and
    // the parameter name b is upper-cased like the property name.
    QTest::newRow("quoted ; and :") << "X;A=\"1;2:3\";b=4:v" << true << "X"
                                    << "A=1;2:3|B=4"
                                    << "v";
    // A comma-separated list stays one text, with the quotes taken off its items.
    QTest::newRow("value list") << "X;P=a,\"b\",c:v" << true << "X"
                                << "P=a,b,c"
                                << "v";
    QTest::newRow("name without =") << "X;P:v" << true << "X"
                                    << "P="
                                    << "v";
    // A parameter with an empty name is dropped without making the line invalid.
    QTest::newRow("nameless parameter") << "X;=a:v" << true << "X"
                                        << ""
                                        << "v";
    // P and p are the same key once upper-cased, so the second value replaces the first.
    QTest::newRow("later parameter wins") << "X;P=1;p=2:v" << true << "X"
                                          << "P=2"
                                          << "v";
    QTest::newRow("text after closing quote") << "X;P=\"a\"b:v" << false << ""
                                              << ""
                                              << "";
    QTest::newRow("unclosed quote") << "X;P=\"a:v" << false << ""
                                    << ""
                                    << "";
    QTest::newRow("no delimiter") << "NOTHING HERE" << false << ""
                                  << ""
                                  << "";
    // The name is trimmed before it is checked, so blanks alone count as no name.
    QTest::newRow("blank name") << "  :v" << false << ""
                                << ""
                                << "";
    QTest::newRow("ends after parameter") << "X;P=a" << false << ""
                                          << ""
                                          << "";
}

void TestIcsParser::contentLines()
{
    QFETCH(QString, line);
    QFETCH(bool, ok);
    IcsContentLine out;
    QCOMPARE(IcsParser::parseContentLine(line, out), ok);
    // For a refused line only the return value is tested; the content of out is left open.
    if (!ok)
        return;
    QFETCH(QString, name);
    QFETCH(QString, params);
    QFETCH(QString, value);
    QStringList written;
    for (auto it = out.params.cbegin(); it != out.params.cend(); ++it)
        written.append(it.key() + QLatin1Char('=') + it.value());
    QCOMPARE(out.name, name);
    QCOMPARE(written.join(QLatin1Char('|')), params);
    QCOMPARE(out.value, value);
}

void TestIcsParser::textEscapes_data()
{
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("result");
    // Without the C++ escaping the input is a\,b\;c\\d\ne\x. The four known escapes are replaced,
    // while the unknown \x keeps its backslash.
    QTest::newRow("all escapes") << "a\\,b\\;c\\\\d\\ne\\x"
                                 << "a,b;c\\d\ne\\x";
    QTest::newRow("capital N and quote") << "1\\N2\\\"3\\:"
                                         << "1\n2\"3:";
    // A backslash at the very end has nothing to escape and is kept.
    QTest::newRow("trailing backslash") << "end\\"
                                        << "end\\";
    // Guards the left-to-right reading: the two backslashes are used up as one pair, so the n
    // after them is a plain letter. Replacing \n in a pass of its own would make a line break
    // here.
    QTest::newRow("escaped backslash before n") << "\\\\n"
                                                << "\\n";
}

void TestIcsParser::textEscapes()
{
    QFETCH(QString, written);
    QFETCH(QString, result);
    QCOMPARE(IcsParser::unescapeText(written), result);
}

// Zone ids come from the feed, and zone data is commonly stored in files named after the id, so
// ids shaped like a path out of that folder must be refused. The rows cover dot segments, a
// leading slash, empty segments, blanks, length and the empty id.
void TestIcsParser::zoneIdsThatMayReachTheZoneLibrary_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("plausible");
    QTest::newRow("area/location") << "Europe/Berlin" << true;
    QTest::newRow("three parts") << "America/Argentina/Buenos_Aires" << true;
    QTest::newRow("sign and digits") << "Etc/GMT+5" << true;
    QTest::newRow("single word") << "UTC" << true;
    QTest::newRow("parent folder") << "../../etc/passwd" << false;
    QTest::newRow("dot segment") << "Europe/./Berlin" << false;
    QTest::newRow("absolute") << "/etc/passwd" << false;
    QTest::newRow("empty segment") << "Europe//Berlin" << false;
    QTest::newRow("trailing slash") << "Europe/" << false;
    QTest::newRow("blank") << "W. Europe Standard Time" << false;
    // 65 characters are already too many, so the longest accepted id has at most 64.
    QTest::newRow("too long") << QString(65, QLatin1Char('a')) << false;
    QTest::newRow("empty") << "" << false;
}

void TestIcsParser::zoneIdsThatMayReachTheZoneLibrary()
{
    QFETCH(QString, id);
    QFETCH(bool, plausible);
    QCOMPARE(IcsParser::isPlausibleZoneId(id), plausible);
}

// Every input that once crashed the reader under the fuzzer stays here and must parse.
void TestIcsParser::fuzzFindingsParse()
{
    // Each file gets a parser of its own, so no input can affect the next. The result of parse()
    // is not compared; the check is that it returns and that every event it delivers has a usable
    // start.
    const QDir findings(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../fuzz/ics-crashes"));
    for (const QFileInfo &input : findings.entryInfoList(QDir::Files)) {
        QFile file(input.filePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        IcsParser parser;
        parser.parse(file.readAll());
        for (const IcsEvent &event : parser.events())
            QVERIFY2(event.start.isUsable(), qPrintable(input.fileName()));
    }
}

// The Q_OBJECT class is defined in a .cpp, so its moc file has to be included below, after the
// full class definition.
TANDRY_TEST_MAIN(TestIcsParser)
#include "tst_ics_parser.moc"

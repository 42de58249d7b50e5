/*
 * Tests PlannerViewModel against a real day_entries table: what setJournal, addSticker and
 * removeSticker leave behind, and what entry, monthDecor, the lists, the search and the streak
 * read back. The tests share one database connection and one settable clock, so init() has to
 * empty the table and set the time before a test builds its own planner. Results are checked from
 * two sides: through the model, and through direct SQL where the model would hide a difference
 * such as NULL against empty text. revision() and the changed signal serve as the measure of
 * whether a call counted as a change.
 */
#include <QSignalSpy>
#include <QTest>

#include "models/PlannerViewModel.h"
#include "tests/common/TestMain.h"
#include "tests/models/ModelTestSupport.h"
#include "tests/models/SelectDenial.h"

using namespace ModelTest;

namespace {

// Reads the row past the model, so a NULL journal stays NULL, where entry() would give "". A
// failed query and a missing day both come back as an empty map.
QVariantMap storedRow(const QString &key)
{
    QSqlQuery query(Database::instance().connection());
    query.prepare(QStringLiteral("SELECT journal, stickers FROM day_entries WHERE date = ?"));
    query.addBindValue(key);
    if (!query.exec() || !query.next())
        return {};
    return {{"journal", query.value(0)}, {"stickers", query.value(1)}};
}

// Puts in column values that the model's own setters would not write, such as malformed JSON or a
// blank journal. Callers must check the result, or a refused insert would leave the test running
// on an empty day.
bool storeRaw(const QString &key, const QVariant &journal, const QVariant &stickers)
{
    QSqlQuery query(Database::instance().connection());
    query.prepare(
        QStringLiteral("INSERT INTO day_entries (date, journal, stickers) VALUES (?, ?, ?)"));
    query.addBindValue(key);
    query.addBindValue(journal);
    query.addBindValue(stickers);
    return query.exec();
}

// Keeps the order of the entries, so comparing the result with a list also checks the sorting.
QStringList dates(const QVariantList &entries)
{
    QStringList result;
    for (const QVariant &entry : entries)
        result.append(entry.toMap().value("date").toString());
    return result;
}

// A QVariant that has a type but is null, which the SQL driver binds as NULL. QVariant("") would
// bind as empty text, and the tests need both.
const QVariant nullText{QMetaType(QMetaType::QString)};

} // namespace

// Qt Test runs the private slots as tests: initTestCase() once, init() before each test function
// and each data row, and a slot ending in _data to supply the rows for its namesake.
class TestPlannerViewModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void journalStorageRules();
    void stickerRules();
    void stickerColumnReading_data();
    void stickerColumnReading();
    void monthDecoration();
    void streak_data();
    void streak();
    void listsCountsAndPaging();
    void searchMatchesLikeTheOtherSearches();
    void failedWriteChangesNothing();
    void failedReadNeverOverwritesTheDay();
    void invalidDateWritesNothing();
};

// If this check fails, Qt Test runs none of the test functions, so they can rely on an open
// connection.
void TestPlannerViewModel::initTestCase()
{
    QVERIFY(openDatabase());
}

// The connection outlives a test, and so do its temporary triggers. One left behind by
// failedWriteChangesNothing() would make updates in later tests fail, which is why they are
// dropped here and not at the end of that test, where a failed check would skip the cleanup.
void TestPlannerViewModel::init()
{
    exec("DELETE FROM day_entries");
    exec("DROP TRIGGER IF EXISTS temp.fail_insert");
    exec("DROP TRIGGER IF EXISTS temp.fail_update");
    Clock::setNow(at(2025, 3, 10, 12));
}

// Follows one day from empty to text, to stickers without text, and back to no row, checking at
// each stage whether the revision moved.
void TestPlannerViewModel::journalStorageRules()
{
    PlannerViewModel planner;
    QSignalSpy changed(&planner, &PlannerViewModel::changed);

    // A day without a row still gives a complete map with empty values, so callers need no check
    // for missing keys.
    QCOMPARE(planner.entry(2025, 3, 4), (QVariantMap{{"date", "2025-03-04"},
                                                     {"journal", ""},
                                                     {"stickers", QVariantList()},
                                                     {"updatedAt", ""}}));

    // Empty text on an empty day equals what is stored: nothing happens.
    planner.setJournal(2025, 3, 4, "");
    QCOMPARE(planner.revision(), 0);
    // Blank text on an empty day runs the delete, which still counts as a change.
    planner.setJournal(2025, 3, 4, "   ");
    QCOMPARE(planner.revision(), 1);
    QCOMPARE(count("SELECT COUNT(*) FROM day_entries"), 0);

    // The text is kept exactly as given, with its leading spaces and line break. Trimming only
    // decides whether a text is blank.
    planner.setJournal(2025, 3, 4, "  walked home\n");
    QCOMPARE(planner.revision(), 2);
    QCOMPARE(planner.entry(2025, 3, 4).value("journal").toString(), "  walked home\n");
    QVERIFY(!planner.entry(2025, 3, 4).value("updatedAt").toString().isEmpty());
    // Writing the same text again is no change: the revision stays at 2 and no signal is sent.
    planner.setJournal(2025, 3, 4, "  walked home\n");
    QCOMPARE(planner.revision(), 2);
    QCOMPARE(changed.count(), 2);

    // A blank text on a day with stickers keeps the row with a NULL journal.
    planner.addSticker(2025, 3, 4, "red_heart");
    planner.setJournal(2025, 3, 4, " \t");
    // Only the raw row can show this, since entry() returns "" for a NULL journal too. The checks
    // after it make sure such a day drops out of the count, the list and the search.
    const QVariantMap row = storedRow("2025-03-04");
    QVERIFY(row.value("journal").isNull());
    QCOMPARE(row.value("stickers").toString(), R"(["red_heart"])");
    QCOMPARE(planner.entry(2025, 3, 4).value("journal").toString(), "");
    QCOMPARE(planner.monthDecor(2025, 3).value("4").toMap().value("hasJournal").toBool(), false);
    QCOMPARE(planner.journalCount(), 0);
    QVERIFY(planner.journalEntries().isEmpty());
    QVERIFY(planner.search("walked").isEmpty());

    // Removing the last sticker of a day without text removes the day.
    planner.removeSticker(2025, 3, 4, 0);
    QCOMPARE(count("SELECT COUNT(*) FROM day_entries"), 0);
    QVERIFY(planner.monthDecor(2025, 3).isEmpty());

    // reload() counts as a change even though no data moved. The spy was set up at revision 0, so
    // the equal totals also show one signal per revision over the whole test.
    const int before = planner.revision();
    planner.reload();
    QCOMPARE(planner.revision(), before + 1);
    QCOMPARE(changed.count(), before + 1);
}

// Covers the limit of six stickers per day, repeated stickers and removal by position.
void TestPlannerViewModel::stickerRules()
{
    PlannerViewModel planner;
    planner.setJournal(2025, 3, 5, "notes");
    planner.addSticker(2025, 3, 5, "");
    QCOMPARE(planner.revision(), 1);
    // Revision 1 comes from the journal text, as the empty id was ignored. Of these seven ids the
    // first six are stored, giving revision 7, and "extra" is turned away without a change. The
    // second "red_heart" is kept, because repeats are allowed.
    for (const char *id :
         {"red_heart", "hot_beverage", "red_heart", "star", "sun", "moon", "extra"})
        planner.addSticker(2025, 3, 5, QString::fromLatin1(id));
    QCOMPARE(storedRow("2025-03-05").value("stickers").toString(),
             R"(["red_heart","hot_beverage","red_heart","star","sun","moon"])");
    QCOMPARE(planner.revision(), 7);

    // Positions run from 0 to 5 here, so -1 and 6 lie just outside on either side and must change
    // nothing.
    planner.removeSticker(2025, 3, 5, -1);
    planner.removeSticker(2025, 3, 5, 6);
    QCOMPARE(planner.revision(), 7);
    // Removal goes by position and not by name: position 1 takes out "hot_beverage", and both
    // "red_heart" entries stay in order.
    planner.removeSticker(2025, 3, 5, 1);
    QCOMPARE(planner.entry(2025, 3, 5).value("stickers").toStringList(),
             (QStringList{"red_heart", "red_heart", "star", "sun", "moon"}));
    QCOMPARE(planner.entry(2025, 3, 5).value("journal").toString(), "notes");
}

// Text that is not a JSON array reads as an empty list. Inside an array, an element that is not a
// string becomes "" instead of being dropped, so [7,"sun",null] keeps three positions and "sun"
// stays at position 1.
void TestPlannerViewModel::stickerColumnReading_data()
{
    QTest::addColumn<QVariant>("column");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("null") << nullText << QStringList();
    QTest::newRow("empty text") << QVariant("") << QStringList();
    QTest::newRow("malformed") << QVariant(R"(["a",)") << QStringList();
    QTest::newRow("object") << QVariant(R"({"a":1})") << QStringList();
    QTest::newRow("mixed array") << QVariant(R"([7,"sun",null])") << QStringList{"", "sun", ""};
}

// entry() and monthDecor() must read the column alike, so both are compared with the same expected
// list.
void TestPlannerViewModel::stickerColumnReading()
{
    QFETCH(QVariant, column);
    QFETCH(QStringList, expected);
    QVERIFY(storeRaw("2025-03-06", "text", column));
    PlannerViewModel planner;
    QCOMPARE(planner.entry(2025, 3, 6).value("stickers").toStringList(), expected);
    QCOMPARE(planner.monthDecor(2025, 3).value("6").toMap().value("stickers").toStringList(),
             expected);

    // The next write stores the list as read, replacing an unreadable text.
    planner.addSticker(2025, 3, 6, "moon");
    QCOMPARE(planner.entry(2025, 3, 6).value("stickers").toStringList(),
             expected + QStringList{"moon"});
}

// Places days on both edges of December and just outside them, so a month range that is one day
// off would show up as an extra or missing key.
void TestPlannerViewModel::monthDecoration()
{
    PlannerViewModel planner;
    planner.setJournal(2024, 12, 1, "first");
    planner.addSticker(2024, 12, 9, "sun");
    planner.setJournal(2024, 12, 31, "last");
    planner.setJournal(2025, 1, 1, "next year");
    planner.setJournal(2024, 11, 30, "before");

    const QVariantMap decor = planner.monthDecor(2024, 12);
    // The keys are day numbers as text without a leading zero, and QVariantMap sorts them as
    // strings, so "31" comes before "9".
    QCOMPARE(decor.keys(), (QStringList{"1", "31", "9"}));
    QCOMPARE(decor.value("9").toMap(),
             (QVariantMap{{"stickers", QStringList{"sun"}}, {"hasJournal", false}}));
    QCOMPARE(decor.value("31").toMap().value("hasJournal").toBool(), true);
    // A month outside 1 to 12 gives an empty map.
    QVERIFY(planner.monthDecor(2024, 13).isEmpty());
}

// A missing today does not break the streak, since the walk may start from yesterday. When
// yesterday is missing as well, the result is 0, however long the earlier run was.
void TestPlannerViewModel::streak_data()
{
    QTest::addColumn<QStringList>("days");
    QTest::addColumn<QStringList>("stickerOnly");
    QTest::addColumn<int>("expected");
    // Today is 2025-03-01, so the walk back crosses the end of February.
    QTest::newRow("today and two before")
        << QStringList{"2025-03-01", "2025-02-28", "2025-02-27"} << QStringList() << 3;
    QTest::newRow("not yet today") << QStringList{"2025-02-28", "2025-02-27"} << QStringList() << 2;
    QTest::newRow("gap of two days")
        << QStringList{"2025-02-27", "2025-02-26"} << QStringList() << 0;
    QTest::newRow("gap ends the walk")
        << QStringList{"2025-03-01", "2025-02-28", "2025-02-26", "2025-02-25"} << QStringList()
        << 2;
    QTest::newRow("stickers alone end it")
        << QStringList{"2025-03-01", "2025-02-27"} << QStringList{"2025-02-28"} << 1;
    // Counts 12 days in December, 31 in January, 28 in February and 1 in March, which makes 72.
    // The lambda is called on the spot to build the list.
    QTest::newRow("a long run across the year") << [] {
        QStringList run;
        for (QDate day(2024, 12, 20); day <= QDate(2025, 3, 1); day = day.addDays(1))
            run << day.toString(Qt::ISODate);
        return run;
    }() << QStringList() << 72;
}

// Replaces the date set by init() with late evening on 1 March, the day the rows are built around.
void TestPlannerViewModel::streak()
{
    QFETCH(QStringList, days);
    QFETCH(QStringList, stickerOnly);
    QFETCH(int, expected);
    Clock::setNow(at(2025, 3, 1, 23, 30));
    PlannerViewModel planner;
    for (const QString &key : days) {
        const QDate day = QDate::fromString(key, Qt::ISODate);
        planner.setJournal(day.year(), day.month(), day.day(), "wrote " + key);
    }
    for (const QString &key : stickerOnly) {
        const QDate day = QDate::fromString(key, Qt::ISODate);
        planner.addSticker(day.year(), day.month(), day.day(), "sun");
    }
    QCOMPARE(planner.journalStreak(), expected);
}

// Days 0 to 69 run from 1 January to 11 March 2025, one day past the clock's date, so the lists
// are not cut off at today.
void TestPlannerViewModel::listsCountsAndPaging()
{
    PlannerViewModel planner;
    const QDate first(2025, 1, 1);
    for (int i = 0; i < 70; ++i) {
        const QDate day = first.addDays(i);
        planner.setJournal(day.year(), day.month(), day.day(), QStringLiteral("day %1").arg(i));
    }
    // Of these two raw rows only the second counts, which makes 71. Reading leaves out NULL and
    // empty text but does not trim, so three spaces still pass as a journal.
    QVERIFY(storeRaw("2024-06-01", "", nullText));
    QVERIFY(storeRaw("2024-06-02", "   ", nullText));

    QCOMPARE(planner.journalCount(), 71);
    // Called without arguments, the list is newest first and stops at 60 entries.
    const QVariantList newest = planner.journalEntries();
    QCOMPARE(newest.size(), 60);
    QCOMPARE(newest.first().toMap().value("date").toString(),
             first.addDays(69).toString(Qt::ISODate));
    // The arguments are limit and offset: skipping 10 entries from day 69 down makes day 59 the
    // first.
    QCOMPARE(dates(planner.journalEntries(10, 10)).first(),
             first.addDays(59).toString(Qt::ISODate));
    QCOMPARE(dates(planner.journalEntries(10, 10)).size(), 10);
    // A limit of -1 lifts the cap and returns everything.
    const QStringList all = dates(planner.journalEntries(-1));
    QCOMPARE(all.size(), 71);
    QCOMPARE(all.last(), "2024-06-02");
}

void TestPlannerViewModel::searchMatchesLikeTheOtherSearches()
{
    // "%" and "_" are wildcards, as in the event and task search beside it in the overlay.
    PlannerViewModel planner;
    planner.setJournal(2025, 2, 1, "Scored 100% on the QUIZ");
    planner.setJournal(2025, 2, 2, "scored 1000 on the quiz");
    planner.setJournal(2025, 2, 3, "file_name.txt saved");
    planner.setJournal(2025, 2, 4, "filename saved");
    planner.setJournal(2025, 2, 5, R"(path C:\temp)");
    planner.addSticker(2025, 2, 6, "quiz");

    // Case is ignored, and the day that only has a "quiz" sticker is not found, because the search
    // looks at journal text alone.
    QCOMPARE(dates(planner.search("quiz")), (QStringList{"2025-02-02", "2025-02-01"}));
    // The outer blanks are trimmed first. The "%" then matches any run of characters, so "1000" is
    // found as well as "100%".
    QCOMPARE(dates(planner.search(" 100% ")), (QStringList{"2025-02-02", "2025-02-01"}));
    QCOMPARE(dates(planner.search("100%quiz")), (QStringList{"2025-02-02", "2025-02-01"}));
    QCOMPARE(dates(planner.search("file_name")), QStringList{"2025-02-03"});
    // The "_" stands for exactly one character. It matches the "e" of "filename", but in
    // "file_name" an underscore follows the "e", so that day is left out.
    QCOMPARE(dates(planner.search("fil_name")), (QStringList{"2025-02-04"}));
    QCOMPARE(dates(planner.search("s_ved")), (QStringList{"2025-02-04", "2025-02-03"}));
    // A backslash is an ordinary character here and not an escape.
    QCOMPARE(dates(planner.search(R"(C:\t)")), QStringList{"2025-02-05"});
    // A lone "%" finds the five days with text, while a blank search finds nothing instead of
    // everything.
    QCOMPARE(dates(planner.search("%")).size(), 5);
    QVERIFY(planner.search("   ").isEmpty());

    // Together with the two quiz days above this makes 62 matches. The cap of 50 keeps the newest,
    // so a day from 2025 still leads.
    for (int i = 0; i < 60; ++i) {
        const QDate day = QDate(2023, 1, 1).addDays(i);
        planner.setJournal(day.year(), day.month(), day.day(), "quiz again");
    }
    const QStringList capped = dates(planner.search("QUIZ"));
    QCOMPARE(capped.size(), 50);
    QCOMPARE(capped.first(), "2025-02-02");
}

// A refused write must leave the row, the revision and the changed signal as they were, and be
// reported through operationFailed and a false return.
void TestPlannerViewModel::failedWriteChangesNothing()
{
    PlannerViewModel planner;
    planner.setJournal(2025, 3, 7, "kept");
    // The trigger aborts updates only, so the day has to exist before it is created; the change to
    // a stored day then fails inside SQLite.
    QVERIFY(exec("CREATE TEMP TRIGGER fail_update BEFORE UPDATE ON day_entries "
                 "BEGIN SELECT RAISE(ABORT, 'disk refused'); END"));
    QSignalSpy changed(&planner, &PlannerViewModel::changed);
    QSignalSpy failed(&planner, &PlannerViewModel::operationFailed);
    // One ignoreMessage() covers one warning, and the test fails if that warning never comes. This
    // is why the call is repeated before the second write.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression("^PlannerViewModel::write failed: \"disk refused"));
    QVERIFY(!planner.setJournal(2025, 3, 7, "lost?"));
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression("^PlannerViewModel::write failed: \"disk refused"));
    QVERIFY(!planner.addSticker(2025, 3, 7, "sun"));
    QCOMPARE(planner.revision(), 1);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(failed.count(), 2);
    QVERIFY(failed.first().first().toString().contains("March 7, 2025"));
    QCOMPARE(storedRow("2025-03-07").value("journal").toString(), "kept");
    // Writing what is stored needs no write, and input that is ignored is no failure.
    QVERIFY(planner.setJournal(2025, 3, 7, "kept"));
    QVERIFY(!planner.removeSticker(2025, 3, 7, 0));
    QCOMPARE(failed.count(), 2);
}

// A failed read must not pass for an empty day. If it did, the blank text would clear the journal,
// and the new sticker or new text would be saved without the day's other half.
void TestPlannerViewModel::failedReadNeverOverwritesTheDay()
{
    PlannerViewModel planner;
    planner.setJournal(2025, 3, 8, "kept text");
    planner.addSticker(2025, 3, 8, "sun");
    const QVariantMap before = storedRow("2025-03-08");
    QSignalSpy failed(&planner, &PlannerViewModel::operationFailed);
    {
        // The denial ends with this block, which must close before storedRow() below, as that is a
        // SELECT too.
        SelectDenial denial;
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("^PlannerViewModel::readForWrite failed:"));
        planner.setJournal(2025, 3, 8, "  ");
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("^PlannerViewModel::readForWrite failed:"));
        planner.addSticker(2025, 3, 8, "moon");
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("^PlannerViewModel::readForWrite failed:"));
        planner.setJournal(2025, 3, 8, "new text");
    }
    QCOMPARE(storedRow("2025-03-08"), before);
    QCOMPARE(planner.revision(), 2);
    QCOMPARE(failed.count(), 3);
}

// Tries a day past the month's end, a month of 13 and all zeros. None may create a row or raise
// the revision, and reading such a date gives an empty entry.
void TestPlannerViewModel::invalidDateWritesNothing()
{
    PlannerViewModel planner;
    planner.setJournal(2025, 2, 30, "no such day");
    planner.addSticker(2025, 13, 1, "sun");
    planner.setJournal(0, 0, 0, "nothing");
    QCOMPARE(count("SELECT COUNT(*) FROM day_entries"), 0);
    QCOMPARE(planner.revision(), 0);
    QCOMPARE(planner.entry(2025, 2, 30).value("journal").toString(), "");
}

// Q_OBJECT is used in a .cpp, so moc's output has to be included here, below the full class
// definition.
TANDRY_TEST_MAIN(TestPlannerViewModel)
#include "tst_planner_view_model.moc"

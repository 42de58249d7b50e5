/*
 * Runs the schedule importer end to end against a real database: PDF fixtures go through preview,
 * the previewed week is applied with a map of options, and SQL then reads back events, reminders
 * and settings. The importer keeps the last successful preview as the input of applyImport, so the
 * tests call the two in that order on one object. The database connection is shared by the tests,
 * the store helper and the importer, which lets a test seed or edit rows behind the importer's
 * back. The clock is set by hand, because what counts as a vanished shift depends on today's date.
 */
#include "integrations/IntegrationStore.h"
#include "integrations/ScheduleImporter.h"
#include "tests/common/TestMain.h"
#include "tests/integrations/PdfFixtures.h"
#include "tests/models/ModelTestSupport.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>

using namespace ModelTest;

namespace {

// Constructed during static initialisation, so it exists before a test function builds its first
// date and time.
const NewYorkZone newYorkZone;

// Week of Mon 14 to Sun 20 December 2026: shifts on the 14th, 15th (split), 17th (overnight)
// and 19th; days off on the 16th (whole day), 18th and 19th (9:00 to 13:00).
const QString december = QStringLiteral("schedule-name-and-day-apart-chromium.pdf");

// Builds the argument of preview, a list of file URLs wrapped in variants. The order of the names
// is kept, and it matters when two files hold the same week, as the later one wins.
QVariantList files(const QStringList &names)
{
    QVariantList list;
    for (const QString &name : names)
        list.append(QUrl::fromLocalFile(PdfFixtures::path(name)));
    return list;
}

// Leaves out title, icon, colour and reminder, so an import with this map uses their defaults,
// among them a reminder 60 minutes ahead. Note that days off are on here, while the importer's own
// default leaves them out.
QVariantMap options(bool includeTimeOff = true, bool removeMissing = true)
{
    return {{"includeTimeOff", includeTimeOff}, {"removeMissing", removeMissing}};
}

// The complete result of a successful import. Tests compare the whole map, so a leftover error
// text or an extra key fails them too. Days off have their own count: 4 added and 3 timeOff means
// seven new events.
QVariantMap counts(int added, int updated, int removed, int timeOff)
{
    return {{"ok", true},         {"error", QString()}, {"added", added},
            {"updated", updated}, {"removed", removed}, {"timeOff", timeOff}};
}

// Flattens one list of a preview into a string per row so that a mismatch is readable. A field
// without a value still gets its separator: a whole day off on 16 December becomes "2026-12-16"
// followed by two spaces, one for the empty start and one for the empty end.
QStringList listed(const QVariantMap &preview, const QString &key, const QStringList &fields)
{
    QStringList rows;
    for (const QVariant &item : preview.value(key).toList()) {
        QStringList values;
        for (const QString &field : fields)
            values.append(item.toMap().value(field).toString());
        rows.append(values.join(QLatin1Char(' ')));
    }
    return rows;
}

// Writes an event straight through the store, as if an earlier import had left it, and returns its
// row id. The importer recognises its own events by prefix plus date, so "timeoff-" turns the row
// into a stored day off. Both times fall on the given date, which rules out overnight shifts, and
// no notes are set, so the row differs from an imported shift even when the times agree.
int storedShift(const QString &date, const QString &start, const QString &end,
                const QString &externalPrefix = QStringLiteral("shift-"))
{
    ImportedEvent event;
    event.externalId = externalPrefix + date;
    event.title = QStringLiteral("Starbucks");
    event.start = QDateTime::fromString(date + "T" + start, Qt::ISODate);
    event.end = QDateTime::fromString(date + "T" + end, Qt::ISODate);
    return IntegrationStore(Database::instance().connection())
        .insertEvent(QStringLiteral("starbucks"), event);
}

// Makes chosen inserts fail inside SQLite. RAISE(ABORT) undoes just the statement that fired it
// and leaves the surrounding transaction open, so undoing the earlier writes remains the
// importer's task. The trigger stays on the connection under a fixed name and must be dropped
// before this is called again. Updates and deletes pass untouched.
void failWritesWhere(const QString &table, const QString &condition)
{
    QVERIFY(exec(QStringLiteral("CREATE TEMP TRIGGER fail_write BEFORE INSERT ON %1 WHEN %2 "
                                "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                     .arg(table, condition)));
}

const QString saveFailed = QStringLiteral("Couldn't save your shifts. Please try again.");

} // namespace

// Qt Test runs the private slots in declaration order and calls init before each test function and
// again before each data row. A slot ending in _data supplies the rows for the slot it is named
// after.
class TestScheduleImporter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void optionsFromAMap_data();
    void optionsFromAMap();
    void storedOptionsReadBack();
    void texts();
    void nothingToImportWithoutAPreview();
    void previewListsTheWeekAgainstStoredShifts();
    void laterFileWinsItsWeek();
    void oneUnreadableFileFailsThePreview();
    void entriesAsUrlsTextsAndPaths();
    void importWritesShiftsAndDaysOff();
    void sameImportTwiceChangesNothing();
    void newOptionsRewriteEveryShift();
    void userDescriptionSurvivesOtherEditsAreUndone();
    void vanishedShiftsAndDaysOffAreDeletedFromToday();
    void previewListsVanishedShiftsNeverDaysOff();
    void twoItemsForOneDateImportAndRetry();
    void shiftEndingAtMidnightEndsAtTheNextDatesStart();
    void failedWriteRollsBackEverything_data();
    void failedWriteRollsBackEverything();

private:
    // Uses the same connection as the importer's rows, so tests can seed settings and read results
    // without a second view of the database.
    IntegrationStore m_store{Database::instance().connection()};
};

void TestScheduleImporter::initTestCase()
{
    QVERIFY(openDatabase());
}

// Gives each run the same start: a clock four days before the December week, so that its shifts
// all lie ahead, and no rows or saved options from the previous test. The settings have to go as
// well, because a successful import stores its options and storedOptionsReadBack expects the
// defaults.
void TestScheduleImporter::init()
{
    Clock::setNow(at(2026, 12, 10, 9, 0));
    clearPlannerRows();
    exec(QStringLiteral("DELETE FROM user_settings WHERE key LIKE 'starbucks.%'"));
}

// Expected maps start from the defaults and change one key, so a row also proves that the other
// five options stay as they were.
void TestScheduleImporter::optionsFromAMap_data()
{
    QTest::addColumn<QVariantMap>("map");
    QTest::addColumn<QVariantMap>("expected");
    const QVariantMap defaults = ScheduleImportOptions().toMap();
    const auto with = [&defaults](const QString &key, const QVariant &value) {
        QVariantMap map = defaults;
        map.insert(key, value);
        return map;
    };
    QTest::newRow("nothing") << QVariantMap() << defaults;
    // The reminder is clamped to 7 * 24 * 60 = 10080 minutes, so 20000 becomes 10080. The next row
    // checks the lower end, where -5 becomes 0.
    QTest::newRow("a week at most")
        << QVariantMap{{"reminderMinutes", 20000}} << with("reminderMinutes", 10080);
    QTest::newRow("never negative")
        << QVariantMap{{"reminderMinutes", -5}} << with("reminderMinutes", 0);
    // Text that is no number keeps the default of 60 and does not turn into 0. A stored setting
    // behaves differently, see storedOptionsReadBack.
    QTest::newRow("not a number") << QVariantMap{{"reminderMinutes", "soon"}} << defaults;
    // Colours are normalised to upper case #RRGGBB, whether given as a name or in short form: "
    // #abc " is trimmed and each digit doubled to #AABBCC. Text that names no colour leaves the
    // default in place.
    QTest::newRow("colour name") << QVariantMap{{"color", "red"}} << with("color", "#FF0000");
    QTest::newRow("short colour") << QVariantMap{{"color", " #abc "}} << with("color", "#AABBCC");
    QTest::newRow("no colour") << QVariantMap{{"color", "nope"}} << defaults;
    QTest::newRow("blank title") << QVariantMap{{"title", "  "}} << defaults;
    QTest::newRow("title trimmed") << QVariantMap{{"title", " Work "}} << with("title", "Work");
    // An empty icon is a valid choice and is kept, unlike a blank title, which falls back to the
    // default.
    QTest::newRow("no sticker") << QVariantMap{{"icon", ""}} << with("icon", "");
    // Both flags are the opposite of their defaults, so this row cannot pass by falling back. They
    // arrive as the text "true" and the number 0, which have to be converted to booleans.
    QVariantMap flags = with("includeTimeOff", true);
    flags.insert("removeMissing", false);
    QTest::newRow("flags") << QVariantMap{{"includeTimeOff", "true"}, {"removeMissing", 0}}
                           << flags;
}

void TestScheduleImporter::optionsFromAMap()
{
    QFETCH(QVariantMap, map);
    QFETCH(QVariantMap, expected);
    QCOMPARE(ScheduleImportOptions::fromMap(map).toMap(), expected);
}

void TestScheduleImporter::storedOptionsReadBack()
{
    // With no settings stored, reading them yields the defaults.
    ScheduleImporter importer;
    QCOMPARE(importer.lastOptions(), QVariantMap({{"title", "Starbucks"},
                                                  {"icon", "hot_beverage"},
                                                  {"color", "#6FBF8E"},
                                                  {"reminderMinutes", 60},
                                                  {"includeTimeOff", false},
                                                  {"removeMissing", true}}));
    // These values bypass the checks of fromMap. The importer must read the settings afresh on
    // each call, since the same object has already returned the defaults once.
    m_store.setSetting("starbucks.reminderMinutes", "soon");
    m_store.setSetting("starbucks.removeMissing", "yes");
    m_store.setSetting("starbucks.icon", "");
    m_store.setSetting("starbucks.title", "");
    const QVariantMap read = importer.lastOptions();
    // Stored text is converted, not validated: "soon" becomes 0 although the default is 60, and
    // "yes" becomes false although the default is true. An empty icon stays empty, and an empty
    // title is replaced by the default.
    QCOMPARE(read.value("reminderMinutes"), QVariant(0));
    QCOMPARE(read.value("removeMissing"), QVariant(false));
    QCOMPARE(read.value("icon"), QVariant(QString()));
    QCOMPARE(read.value("title"), QVariant("Starbucks"));
}

void TestScheduleImporter::texts()
{
    // The flag adds AM or PM. Half past midnight has to print as 12:30, not 0:30.
    QCOMPARE(ScheduleImporter::formatClockTime(QTime(13, 5), true), QStringLiteral("1:05 PM"));
    QCOMPARE(ScheduleImporter::formatClockTime(QTime(0, 30), true), QStringLiteral("12:30 AM"));
    // A range within one half of the day names AM or PM once, at its end. Once it crosses noon
    // both times need it, as in 9:00 AM–5:30 PM.
    QCOMPARE(ScheduleImporter::formatTimeRange(QTime(13, 0), QTime(17, 30)),
             QStringLiteral("1:00–5:30 PM"));
    QCOMPARE(ScheduleImporter::formatTimeRange(QTime(9, 0), QTime(17, 30)),
             QStringLiteral("9:00 AM–5:30 PM"));
    // An invalid time gives empty text, which is how a whole day off ends up without times in the
    // preview.
    QCOMPARE(ScheduleImporter::formatHourMinute(QTime()), QString());

    // One line per segment, with the role added where there is one, then the hours with two
    // decimals. This text becomes the event's notes and is compared with stored notes, so changing
    // its format makes existing shifts read as changed.
    ScheduleShift shift;
    shift.hours = 7.5;
    shift.segments = {{QTime(5, 0), QTime(9, 0), QStringLiteral("Barista")},
                      {QTime(9, 30), QTime(13, 0), QString()}};
    QCOMPARE(ScheduleImporter::shiftNotes(shift),
             QStringLiteral("5:00–9:00 AM · Barista\n9:30 AM–1:00 PM\nPaid hours: 7.50"));

    // The prefix must match in case and the rest must be a real date. 30 February gives an invalid
    // date, as does a capital S in the prefix.
    QCOMPARE(ScheduleImporter::parseDatedExternalId("shift-2025-03-14", "shift-"),
             QDate(2025, 3, 14));
    QCOMPARE(ScheduleImporter::parseDatedExternalId("Shift-2025-03-14", "shift-"), QDate());
    QCOMPARE(ScheduleImporter::parseDatedExternalId("shift-2025-02-30", "shift-"), QDate());
}

void TestScheduleImporter::nothingToImportWithoutAPreview()
{
    ScheduleImporter importer;
    const QVariantMap refused{
        {"ok", false},  {"error", QStringLiteral("Choose your schedule PDFs first.")},
        {"added", 0},   {"updated", 0},
        {"removed", 0}, {"timeOff", 0}};
    // Without a preview the import is refused with zero counts instead of being treated as an
    // empty success.
    QCOMPARE(importer.applyImport(options()), refused);

    // A good preview comes first so that the failing one has something to discard. If the December
    // week survived the failed call, the next import would write shifts that the user no longer
    // sees.
    QVERIFY(importer.preview(files({december})).value("ok").toBool());
    const QVariantMap failed = importer.preview({});
    QCOMPARE(failed, QVariantMap({{"ok", false},
                                  {"error", QStringLiteral("Choose one or more schedule PDFs.")},
                                  {"weeks", QVariantList()},
                                  {"shifts", QVariantList()},
                                  {"timeOff", QVariantList()},
                                  {"removed", QVariantList()}}));
    QCOMPARE(importer.applyImport(options()), refused);
    // A refused import leaves no trace: neither its options nor an event is stored.
    QCOMPARE(count("SELECT COUNT(*) FROM user_settings WHERE key LIKE 'starbucks.%'"), 0);
    QCOMPARE(count("SELECT COUNT(*) FROM events"), 0);
}

void TestScheduleImporter::previewListsTheWeekAgainstStoredShifts()
{
    // The row has no notes, so the 14th must read as changed even though its start and end match
    // the schedule.
    storedShift("2026-12-14", "05:00:00", "13:30:00"); // same times, other notes
    ScheduleImporter importer;
    QVERIFY(importer.applyImport({}).value("error").toString().contains("first"));
    QVariantMap preview = importer.preview(files({december}));
    QVERIFY(preview.value("ok").toBool());
    QCOMPARE(listed(preview, "weeks", {"start", "end"}), QStringList({"2026-12-14 2026-12-20"}));
    // On the 14th the hours are the paid 7.5, not the 8.5 between start and end. The split shift
    // on the 15th is one row from its first start to its last end, and the overnight shift says
    // that its end is on the next date.
    QCOMPARE(listed(preview, "shifts", {"date", "start", "end", "endsNextDay", "hours", "status"}),
             QStringList(
                 {"2026-12-14 05:00 13:30 false 7.5 changed", "2026-12-15 06:00 18:00 false 12 new",
                  "2026-12-17 22:00 02:00 true 4 new", "2026-12-19 16:00 21:00 false 5 new"}));
    // The 19th is listed here and among the shifts too: a day can hold both.
    QCOMPARE(listed(preview, "timeOff", {"date", "start", "end"}),
             QStringList({"2026-12-16  ", "2026-12-18 09:00 13:00", "2026-12-19 09:00 13:00"}));
    const QVariantMap split = preview.value("shifts").toList().at(1).toMap();
    QCOMPARE(listed(split, "segments", {"start", "end", "role"}),
             QStringList({"06:00 10:00 Barista", "14:00 18:00 Shift Supervisor"}));
    // A new shift has no stored event yet, which is marked by -1 as its id.
    QCOMPARE(split.value("eventId"), QVariant(-1));

    // Once imported, with another title and colour, every shift reads as unchanged.
    QVERIFY(importer.applyImport({{"title", "Work"}, {"color", "blue"}}).value("ok").toBool());
    // The import above also updated the seeded row of the 14th, so the four shifts now agree in
    // times and notes. Title and colour must not count here, as a preview is made before the user
    // has chosen options.
    preview = importer.preview(files({december}));
    QCOMPARE(listed(preview, "shifts", {"status"}), QStringList(4, "unchanged"));
    // A change of the paid hours alone changes the notes.
    exec("UPDATE events SET notes = replace(notes, '7.50', '8.00') WHERE external_id = "
         "'shift-2026-12-14'");
    // The first row is the 14th, the shift whose stored notes were edited from 7.50 to 8.00 hours.
    QCOMPARE(listed(importer.preview(files({december})), "shifts", {"status"}).first(),
             QStringLiteral("changed"));
}

void TestScheduleImporter::laterFileWinsItsWeek()
{
    // Both files hold the week of 4 January; the two-week file also has the week after.
    ScheduleImporter importer;
    // The reposted week is passed last on purpose. It takes the place of the first file's week of
    // 4 January, while the week of 11 January still comes from the first file. Weeks and shifts
    // come out in date order without duplicates.
    const QVariantMap preview = importer.preview(
        files({"schedule-two-weeks-chromium.pdf", "schedule-week-reposted-libreoffice.pdf"}));
    QCOMPARE(listed(preview, "weeks", {"start"}), QStringList({"2027-01-04", "2027-01-11"}));
    QCOMPARE(listed(preview, "shifts", {"date", "start"}),
             QStringList(
                 {"2027-01-04 07:00", "2027-01-07 14:00", "2027-01-12 06:00", "2027-01-15 22:00"}));
    QVERIFY(listed(preview, "timeOff", {"date"}).isEmpty());
}

void TestScheduleImporter::oneUnreadableFileFailsThePreview()
{
    QTemporaryDir dir;
    ScheduleImporter importer;
    // The readable file comes first, so the preview fails with a good week already in the list. No
    // shift of that week may be shown or imported.
    QVariantList list = files({december});
    list.append(QUrl::fromLocalFile(dir.filePath("gone.pdf")));
    QVariantMap preview = importer.preview(list);
    QCOMPARE(preview.value("error"), QVariant("“gone.pdf”: Couldn't open that file."));
    QVERIFY(preview.value("shifts").toList().isEmpty());
    QVERIFY(!importer.applyImport(options()).value("ok").toBool());

    // With a single file the message stands alone. The file name in quotes is put in front when
    // there are several files and the user has to know which one failed.
    preview = importer.preview({QUrl::fromLocalFile(PdfFixtures::path("syllabus-two-pages.html"))});
    QCOMPARE(preview.value("error"),
             QVariant("This PDF doesn't look like a Partner Hours schedule."));
}

void TestScheduleImporter::entriesAsUrlsTextsAndPaths()
{
    ScheduleImporter importer;
    const QString path = PdfFixtures::path(december);
    // Besides URL values, an entry may be a plain path with blanks around it, a URL as text, or a
    // URL whose scheme is in capitals.
    for (const QVariant &entry :
         {QVariant("  " + path + "  "), QVariant(QUrl::fromLocalFile(path).toString()),
          QVariant("FILE://" + path)})
        QVERIFY2(importer.preview({entry}).value("ok").toBool(), qPrintable(entry.toString()));
    // A URL that is not a local file gets the same answer as a file that cannot be opened.
    QCOMPARE(importer.preview({QUrl("https://example.com/schedule.pdf")}).value("error"),
             QVariant("Couldn't open that file."));
}

void TestScheduleImporter::importWritesShiftsAndDaysOff()
{
    ScheduleImporter importer;
    QSignalSpy changed(&importer, &ScheduleImporter::importedItemsChanged);
    QVERIFY(importer.preview(files({december})).value("ok").toBool());
    QCOMPARE(importer.applyImport(options()), counts(4, 0, 0, 3));
    // One signal covers the whole import, not one per event.
    QCOMPARE(changed.size(), 1);

    // The import files shifts and days off alike under this category, which the count of seven
    // below confirms.
    const int work = m_store.categoryIdByName("Work");
    QVERIFY(work > 0);
    // In SQL, joining text with NULL gives NULL, so nullable columns are replaced by '-' to keep
    // the row readable. Days off are all-day events from 0:00 to 23:59 without location or icon,
    // whatever times were asked for. The overnight shift of the 17th ends on the 18th.
    QCOMPARE(column("SELECT external_id || ' ' || start_time || ' ' || end_time || ' ' || all_day "
                    "|| ' ' || COALESCE(location, '-') || ' ' || COALESCE(color, '-') || ' ' || "
                    "COALESCE(icon, '-') || ' ' || title FROM events ORDER BY start_time, "
                    "external_id"),
             QStringList({
                 "shift-2026-12-14 2026-12-14T05:00:00 2026-12-14T13:30:00 0 Starbucks #6FBF8E "
                 "hot_beverage Starbucks",
                 "shift-2026-12-15 2026-12-15T06:00:00 2026-12-15T18:00:00 0 Starbucks #6FBF8E "
                 "hot_beverage Starbucks",
                 "timeoff-2026-12-16 2026-12-16T00:00:00 2026-12-16T23:59:00 1 - #B9C2CF - "
                 "Time off",
                 "shift-2026-12-17 2026-12-17T22:00:00 2026-12-18T02:00:00 0 Starbucks #6FBF8E "
                 "hot_beverage Starbucks",
                 "timeoff-2026-12-18 2026-12-18T00:00:00 2026-12-18T23:59:00 1 - #B9C2CF - "
                 "Time off",
                 "timeoff-2026-12-19 2026-12-19T00:00:00 2026-12-19T23:59:00 1 - #B9C2CF - "
                 "Time off",
                 "shift-2026-12-19 2026-12-19T16:00:00 2026-12-19T21:00:00 0 Starbucks #6FBF8E "
                 "hot_beverage Starbucks",
             }));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM events WHERE category_id = %1").arg(work)),
             7);
    // The requested times of a day off survive in its notes, since the event itself covers the
    // whole day. The 16th was off entirely and has empty notes. Sorting by external_id puts the
    // shift before both days off.
    QCOMPARE(column("SELECT notes FROM events WHERE external_id IN ('shift-2026-12-15', "
                    "'timeoff-2026-12-18', 'timeoff-2026-12-16') ORDER BY external_id"),
             QStringList({"6:00–10:00 AM · Barista\n2:00–6:00 PM · Shift Supervisor\n"
                          "Paid hours: 12.00",
                          "", "9:00 AM–1:00 PM"}));
    // One reminder an hour before each shift, none for days off.
    QCOMPARE(column("SELECT e.external_id || ' ' || r.remind_at || ' ' || r.offset_minutes FROM "
                    "reminders r JOIN events e ON e.id = r.event_id ORDER BY r.remind_at"),
             QStringList({"shift-2026-12-14 2026-12-14T04:00:00 60",
                          "shift-2026-12-15 2026-12-15T05:00:00 60",
                          "shift-2026-12-17 2026-12-17T21:00:00 60",
                          "shift-2026-12-19 2026-12-19T15:00:00 60"}));
    // The map passed in named two options, yet six are stored: those left out are saved with the
    // defaults that were used.
    QCOMPARE(column("SELECT key || '=' || value FROM user_settings WHERE key LIKE 'starbucks.%' "
                    "ORDER BY key"),
             QStringList({"starbucks.color=#6FBF8E", "starbucks.icon=hot_beverage",
                          "starbucks.includeTimeOff=true", "starbucks.reminderMinutes=60",
                          "starbucks.removeMissing=true", "starbucks.title=Starbucks"}));
}

void TestScheduleImporter::sameImportTwiceChangesNothing()
{
    ScheduleImporter importer;
    QVERIFY(importer.preview(files({december})).value("ok").toBool());
    QCOMPARE(importer.applyImport(options()), counts(4, 0, 0, 3));
    // Created after the first import so that its signal is not counted.
    QSignalSpy changed(&importer, &ScheduleImporter::importedItemsChanged);
    // The preview remains usable after a success, and the second call compares it with what the
    // database holds now. With nothing to write, no signal is sent, so listeners are not made to
    // reload.
    QCOMPARE(importer.applyImport(options()), counts(0, 0, 0, 0));
    QCOMPARE(changed.size(), 0);
    QCOMPARE(count("SELECT COUNT(*) FROM events"), 7);
}

void TestScheduleImporter::newOptionsRewriteEveryShift()
{
    ScheduleImporter importer;
    QVERIFY(importer.preview(files({december})).value("ok").toBool());
    QCOMPARE(importer.applyImport(options(false)), counts(4, 0, 0, 0));
    // The events themselves stay the same here. Losing the 60-minute reminder is enough to count a
    // shift as updated, and the old reminder rows must go.
    QCOMPARE(importer.applyImport({{"reminderMinutes", 0}, {"includeTimeOff", false}}),
             counts(0, 4, 0, 0));
    QCOMPARE(count("SELECT COUNT(*) FROM reminders"), 0);
    // The reminder setting is repeated so that the title is the one difference from the import
    // before.
    QCOMPARE(importer.applyImport(
                 {{"title", "Coffee"}, {"reminderMinutes", 0}, {"includeTimeOff", false}}),
             counts(0, 4, 0, 0));
    QCOMPARE(column("SELECT DISTINCT title FROM events"), QStringList({"Coffee"}));
}

void TestScheduleImporter::userDescriptionSurvivesOtherEditsAreUndone()
{
    ScheduleImporter importer;
    QVERIFY(importer.preview(files({december})).value("ok").toBool());
    QCOMPARE(importer.applyImport(options()), counts(4, 0, 0, 3));
    // The description belongs to the user: it is left out of the comparison, so the import that
    // follows reports no change.
    exec("UPDATE events SET description = 'Cover for Sam' WHERE external_id = 'shift-2026-12-14'");
    QCOMPARE(importer.applyImport(options()), counts(0, 0, 0, 0));
    // Title and end time belong to the schedule and are put back. The deleted reminder is on
    // another shift, the 15th, so the next import counts two updates, one for each kind of damage.
    exec("UPDATE events SET title = 'Mine', end_time = '2026-12-14T14:00:00' WHERE external_id = "
         "'shift-2026-12-14'");
    exec("DELETE FROM reminders WHERE event_id = (SELECT id FROM events WHERE external_id = "
         "'shift-2026-12-15')");
    QCOMPARE(importer.applyImport(options()), counts(0, 2, 0, 0));
    // The rewritten row has its schedule values again and still carries the user's description.
    QCOMPARE(column("SELECT title || ' ' || end_time || ' ' || description FROM events WHERE "
                    "external_id = 'shift-2026-12-14'"),
             QStringList({"Starbucks 2026-12-14T13:30:00 Cover for Sam"}));
    QCOMPARE(count("SELECT COUNT(*) FROM reminders"), 4);
}

void TestScheduleImporter::vanishedShiftsAndDaysOffAreDeletedFromToday()
{
    // Noon, later than the 9:00 start of the shift stored for today. That shift is deleted all the
    // same, so the limit is the date and not the time of day.
    Clock::setNow(at(2026, 12, 16, 12, 0));
    // The schedule has a shift on the 15th too, so this row is matched and updated. The 16th and
    // 20th have no shift in the schedule, and the 21st lies past the week it covers.
    const int yesterday = storedShift("2026-12-15", "09:00:00", "17:00:00");
    const int today = storedShift("2026-12-16", "09:00:00", "17:00:00");
    const int outside = storedShift("2026-12-21", "09:00:00", "17:00:00");
    const int dayOff = storedShift("2026-12-20", "00:00:00", "23:59:00", "timeoff-");
    // Gives the shift that is about to vanish a reminder, to check that deleting the event leaves
    // no orphan behind.
    QVERIFY(m_store.replaceReminders(today, at(2026, 12, 16, 9), {30}));

    ScheduleImporter importer;
    QVERIFY(importer.preview(files({december})).value("ok").toBool());
    // With removal off, the 14th, 17th and 19th are added, past date or not, and the 15th is
    // updated. With the rows for the 16th and 21st that makes six shifts.
    QCOMPARE(importer.applyImport(options(false, false)), counts(3, 1, 0, 0));
    QCOMPARE(count("SELECT COUNT(*) FROM events WHERE external_id LIKE 'shift-%'"), 6);
    // Without days off in the import, stored days off stay.
    QCOMPARE(importer.applyImport(options(false, true)), counts(0, 0, 1, 0));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM events WHERE id = %1").arg(today)), 0);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM reminders WHERE event_id = %1").arg(today)),
             0);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM events WHERE id IN (%1, %2, %3)")
                       .arg(yesterday)
                       .arg(outside)
                       .arg(dayOff)),
             3);
    // Once days off take part, the stored one on the 20th is missing from the schedule and is
    // removed, while the three from the PDF are added. The removed count covers both kinds of
    // event.
    QCOMPARE(importer.applyImport(options(true, true)), counts(0, 0, 1, 3));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM events WHERE id = %1").arg(dayOff)), 0);
}

void TestScheduleImporter::previewListsVanishedShiftsNeverDaysOff()
{
    Clock::setNow(at(2026, 12, 16, 12, 0));
    // The rows are inserted out of date order, so the sorted list checked below cannot come from
    // insertion order.
    storedShift("2026-12-20", "00:00:00", "23:59:00", "timeoff-"); // no longer off that day
    storedShift("2026-12-18", "10:00:00", "18:00:00");
    storedShift("2026-12-16", "09:00:00", "17:00:00");
    storedShift("2026-12-15", "09:00:00", "17:00:00");             // yesterday
    storedShift("2026-12-16", "00:00:00", "23:59:00", "timeoff-"); // still off that day
    ScheduleImporter importer;
    const QVariantMap preview = importer.preview(files({december}));
    const QVariantList removed = preview.value("removed").toList();
    QCOMPARE(listed(preview, "removed", {"date", "start", "end"}),
             QStringList({"2026-12-16 09:00 17:00", "2026-12-18 10:00 18:00"}));
    // QVariantMap keeps its keys sorted, hence the alphabetical order. No other fields are part of
    // a removed row.
    for (const QVariant &row : removed)
        QCOMPARE(row.toMap().keys(), QStringList({"date", "end", "eventId", "start"}));
    // Applying with days off still deletes the stored day off that the schedule dropped.
    QCOMPARE(importer.applyImport(options(true, true)).value("removed"), QVariant(3));
}

void TestScheduleImporter::twoItemsForOneDateImportAndRetry()
{
    // Two days off asked for on 18 January: one event, the later request's times.
    Clock::setNow(at(2027, 1, 10, 9, 0));
    ScheduleImporter importer;
    const QVariantMap preview =
        importer.preview(files({"schedule-time-off-twice-libreoffice.pdf"}));
    // The preview shows both requests, but an external id holds just the prefix and the date, so
    // they share one event and are counted once below.
    QCOMPARE(listed(preview, "timeOff", {"date", "start", "end"}),
             QStringList({"2027-01-18 09:00 11:00", "2027-01-18 14:00 16:00"}));
    QCOMPARE(importer.applyImport(options()), counts(1, 0, 0, 1));
    QCOMPARE(column("SELECT notes FROM events WHERE external_id = 'timeoff-2027-01-18'"),
             QStringList({"2:00–4:00 PM"}));
    // The stored notes must be compared with the later request. Comparing them with the first one,
    // 9:00 to 11:00, would find a difference on each import and rewrite the event without end.
    QCOMPARE(importer.applyImport(options()), counts(0, 0, 0, 0));
}

void TestScheduleImporter::shiftEndingAtMidnightEndsAtTheNextDatesStart()
{
    // The headers drawn below carry weekday and day number but no month, so the clock is put two
    // days before Monday the 12th.
    Clock::setNow(at(2026, 1, 10, 9, 0));
    QList<PdfFixtures::PlacedText> lines;
    const char *days[] = {"Mon 12", "Tue 13", "Wed 14", "Thu 15", "Fri 16", "Sat 17", "Sun 18"};
    // Seven headers 100 points apart. The two time ranges sit 20 points lower, under Monday and
    // Tuesday.
    for (int i = 0; i < 7; ++i)
        lines.append({130.0 + 100 * i, 600, days[i]});
    lines.append({110, 580, "4:00 PM - 12:00 AM"});
    lines.append({210, 580, "4:00 PM - 11:59 PM"});
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("week.pdf")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(PdfFixtures::textPage(lines));
    // Closing flushes the buffered bytes to disk, which must happen before the importer opens the
    // file by name.
    file.close();

    ScheduleImporter importer;
    const QVariantMap preview = importer.preview({QUrl::fromLocalFile(file.fileName())});
    QVERIFY2(preview.value("ok").toBool(), qPrintable(preview.value("error").toString()));
    // 12:00 AM as an end means 00:00 of the following date. Kept on the 12th, the shift would end
    // 16 hours before it starts. One minute less, 11:59 PM, stays on its own date.
    QCOMPARE(listed(preview, "shifts", {"date", "start", "end", "endsNextDay"}),
             QStringList({"2026-01-12 16:00 00:00 true", "2026-01-13 16:00 23:59 false"}));
    QCOMPARE(importer.applyImport(options()), counts(2, 0, 0, 0));
    QCOMPARE(column("SELECT start_time || ' ' || end_time FROM events ORDER BY start_time"),
             QStringList({"2026-01-12T16:00:00 2026-01-13T00:00:00",
                          "2026-01-13T16:00:00 2026-01-13T23:59:00"}));
}

void TestScheduleImporter::failedWriteRollsBackEverything_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<int>("failures");
    // Refuses one shift in the middle of the week, so there are others that would go through and
    // must not remain.
    QTest::newRow("an event") << "events"
                              << "NEW.external_id = 'shift-2026-12-17'"
                              << "IntegrationStore::insertEvent" << 1;
    // Every shift is still tried, so each of the four reminders fails.
    QTest::newRow("a reminder") << "reminders"
                                << "NEW.offset_minutes = 60"
                                << "IntegrationStore::replaceReminders" << 4;
}

void TestScheduleImporter::failedWriteRollsBackEverything()
{
    QFETCH(QString, table);
    QFETCH(QString, condition);
    QFETCH(QString, warning);
    QFETCH(int, failures);
    ScheduleImporter importer;
    QSignalSpy changed(&importer, &ScheduleImporter::importedItemsChanged);
    QVERIFY(importer.preview(files({december})).value("ok").toBool());
    // Set after the preview, so that the failure falls into the import.
    failWritesWhere(table, condition);
    // Each call accounts for one warning, and Qt Test fails the test if an announced message does
    // not appear. The loop therefore demands at least the given number of failed writes.
    for (int i = 0; i < failures; ++i)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^" + warning + " failed: "));
    QVariantMap result = importer.applyImport({{"title", "Kept"}, {"includeTimeOff", true}});
    QCOMPARE(result, QVariantMap({{"ok", false},
                                  {"error", saveFailed},
                                  {"added", 0},
                                  {"updated", 0},
                                  {"removed", 0},
                                  {"timeOff", 0}}));
    // Listeners must not be told about rows that were rolled back.
    QCOMPARE(changed.size(), 0);
    QCOMPARE(count("SELECT COUNT(*) FROM events"), 0);
    QCOMPARE(count("SELECT COUNT(*) FROM reminders"), 0);
    // The options are kept with the shifts they were chosen for, or not at all.
    QCOMPARE(m_store.setting("starbucks.title", "none"), QStringLiteral("none"));

    exec("DROP TRIGGER temp.fail_write");
    // A failed save keeps the preview, unlike a failed preview, so the user can retry without
    // choosing the files again. The full counts show that nothing was left from the first attempt.
    QCOMPARE(importer.applyImport({{"title", "Kept"}, {"includeTimeOff", true}}),
             counts(4, 0, 0, 3));
    QCOMPARE(m_store.setting("starbucks.title"), QStringLiteral("Kept"));
}

// The class is declared in this .cpp file, so the moc include has to follow it. Without it the
// program does not link.
TANDRY_TEST_MAIN(TestScheduleImporter)
#include "tst_schedule_importer.moc"

/*
 * Tests the store through which importers write tasks, events, reminders, categories and settings,
 * largely by calling it and then reading the tables with plain SQL. An imported row is identified
 * by its source together with its external id. A write that the database refuses returns -1, 0 or
 * false and logs a warning, while an update or delete of a missing row fails silently. The tests
 * share one database connection: init() clears rows before each test, and tests that add or rename
 * categories undo that at their end. The clock is set once, to 10 January 2024, 10:00, which
 * decides which reminders are already past.
 */
#include "integrations/IntegrationStore.h"
#include "tests/common/TestMain.h"
#include "tests/models/ModelTestSupport.h"

#include <QRegularExpression>

using namespace ModelTest;

namespace {

const NewYorkZone newYorkZone;

// Each call builds a new store on the same connection, so whatever one call writes and the next
// reads must have gone through the database, not through a member.
IntegrationStore store()
{
    return IntegrationStore(Database::instance().connection());
}

ImportedTask importedTask(const QString &externalId, const QString &title)
{
    ImportedTask row;
    row.externalId = externalId;
    row.title = title;
    return row;
}

// The title repeats the external id and the event lasts an hour. An invalid start gives an invalid
// end as well, since addSecs() on an invalid QDateTime stays invalid.
ImportedEvent importedEvent(const QString &externalId, const QDateTime &start)
{
    ImportedEvent row;
    row.externalId = externalId;
    row.title = externalId;
    row.start = start;
    row.end = start.addSecs(3600);
    return row;
}

// Call it right before the operation that is to fail, once for each expected warning. The pattern
// requires some text between the quotes, so a failure logged without a reason does not match, and
// a warning that fails to appear fails the test.
void expectFailure(const char *operation)
{
    QTest::ignoreMessage(
        QtWarningMsg,
        QRegularExpression(
            QStringLiteral("^IntegrationStore::%1 failed: \".+\"$").arg(QLatin1String(operation))));
}

} // namespace

class TestIntegrationStore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void emptyTextsAreStoredAsNull();
    void oneRowPerSourceAndExternalId();
    void writesOfMissingRowsChangeNothingAndLogNothing();
    void taskUpdateKeepsCompletion();
    void bulkDeletesTakeStepsAndReminders();
    void eventDeletesThatFailSayWhyAndChangeNothing();
    void eventsComeBackEarliestFirstInLocalTime();
    void eventColourFollowsTheExactCourse();
    void remindersAreReplacedAndPastOnesFired();
    void categoriesMatchWithoutCaseAndGoLast();
    void defaultCategoriesOnlyForUncategorisedImports();
    void settingsArePlainText();
};

void TestIntegrationStore::initTestCase()
{
    QVERIFY(openDatabase());
    Clock::setNow(at(2024, 1, 10, 10, 0));
}

void TestIntegrationStore::init()
{
    clearPlannerRows();
    exec(QStringLiteral("DELETE FROM user_settings WHERE key LIKE 'test.%'"));
}

void TestIntegrationStore::emptyTextsAreStoredAsNull()
{
    // The last argument is the priority, as the query below confirms.
    const int id = store().insertTask(QStringLiteral("canvas"), importedTask("a1", "Essay"), 2);
    QVERIFY(id > 0);
    // Puts all conditions into one WHERE and expects a count of 1. In SQL an empty string is not
    // NULL, so a text stored as '' would give 0.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM tasks WHERE id = %1 AND due_date IS NULL "
                                  "AND due_time IS NULL AND url IS NULL AND course IS NULL AND "
                                  "notes IS NULL AND priority = 2 AND is_completed = 0")
                       .arg(id)),
             1);
    const QList<ImportedTask> back = store().tasksFromSource(QStringLiteral("canvas"));
    QCOMPARE(back.size(), 1);
    QCOMPARE(back.first().id, id);
    // Reading turns NULL back into an invalid date and empty texts, so callers don't have to deal
    // with NULL.
    QVERIFY(!back.first().dueDate.isValid());
    QVERIFY(back.first().url.isEmpty() && back.first().notes.isEmpty());

    ImportedEvent plain = importedEvent(QStringLiteral("e1"), at(2024, 1, 11, 9));
    const int eventId = store().insertEvent(QStringLiteral("canvas"), plain);
    QVERIFY(eventId > 0);
    // The start is stored as local time without a zone suffix. An event with no category set gets
    // NULL in category_id.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM events WHERE id = %1 AND description IS "
                                  "NULL AND location IS NULL AND color IS NULL AND notes IS NULL "
                                  "AND icon IS NULL AND category_id IS NULL AND start_time = "
                                  "'2024-01-11T09:00:00'")
                       .arg(eventId)),
             1);
}

void TestIntegrationStore::oneRowPerSourceAndExternalId()
{
    IntegrationStore s = store();
    QVERIFY(s.insertTask(QStringLiteral("canvas"), importedTask("a1", "First"), 2) > 0);
    expectFailure("insertTask");
    // The second insert is refused and does not overwrite: the title read below is still "First".
    QCOMPARE(s.insertTask(QStringLiteral("canvas"), importedTask("a1", "Second"), 2), -1);
    // The same external id under another source is a different row, so uniqueness covers the pair.
    QVERIFY(s.insertTask(QStringLiteral("starbucks"), importedTask("a1", "Other source"), 2) > 0);
    QCOMPARE(column(QStringLiteral("SELECT title FROM tasks ORDER BY id")),
             QStringList({"First", "Other source"}));

    QVERIFY(s.insertEvent(QStringLiteral("canvas"), importedEvent("e1", at(2024, 1, 11, 9))) > 0);
    expectFailure("insertEvent");
    QCOMPARE(s.insertEvent(QStringLiteral("canvas"), importedEvent("e1", at(2024, 1, 12, 9))), -1);
    // An invalid start would be a NULL in a NOT NULL column.
    expectFailure("insertEvent");
    QCOMPARE(s.insertEvent(QStringLiteral("canvas"), importedEvent("e2", QDateTime())), -1);
}

void TestIntegrationStore::writesOfMissingRowsChangeNothingAndLogNothing()
{
    // The pattern matches any non-empty text, so every warning from here to the end of the test is
    // a failure.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
    IntegrationStore s = store();
    ImportedTask missingTask = importedTask("a1", "Ghost");
    // The tables start empty, so no row has this id.
    missingTask.id = 999;
    ImportedEvent missingEvent = importedEvent("e1", at(2024, 1, 11, 9));
    missingEvent.id = 999;
    QVERIFY(!s.updateTaskDetails(missingTask));
    QVERIFY(!s.removeTask(999));
    QVERIFY(!s.updateEvent(missingEvent));
    QVERIFY(!s.removeEvent(999));
    // Nothing to delete is an ordinary result of 0, with no warning.
    QCOMPARE(s.removeTasksFromSource(QStringLiteral("canvas")), 0);
}

void TestIntegrationStore::taskUpdateKeepsCompletion()
{
    IntegrationStore s = store();
    ImportedTask row = importedTask("a1", "Essay");
    row.id = s.insertTask(QStringLiteral("canvas"), row, 2);
    // Stands for changes made in the planner after the import. The local row still says not
    // completed, so an update that wrote every field would undo them.
    exec(QStringLiteral("UPDATE tasks SET is_completed = 1, priority = 3"));
    row.title = QStringLiteral("Essay, final");
    row.dueDate = QDate(2024, 1, 20);
    row.dueTime = QStringLiteral("23:59");
    QVERIFY(s.updateTaskDetails(row));
    // value(0) gives a default-constructed task if the list is empty, so the comparisons fail in
    // the normal way and no invalid index is read.
    const ImportedTask back = s.tasksFromSource(QStringLiteral("canvas")).value(0);
    QCOMPARE(back.title, row.title);
    QCOMPARE(back.dueDate, row.dueDate);
    QCOMPARE(back.dueTime, row.dueTime);
    QVERIFY(back.isCompleted);
    QCOMPARE(count(QStringLiteral("SELECT priority FROM tasks")), 3);
}

void TestIntegrationStore::bulkDeletesTakeStepsAndReminders()
{
    IntegrationStore s = store();
    const int parent = s.insertTask(QStringLiteral("canvas"), importedTask("a1", "Essay"), 2);
    // The step has no source of its own and is tied to the import only through parent_task_id.
    exec(QStringLiteral("INSERT INTO tasks (title, parent_task_id) VALUES ('Outline', %1)")
             .arg(parent));
    // Has a source but no external id: tasksFromSource() leaves it out, yet the bulk delete takes
    // it.
    exec(QStringLiteral("INSERT INTO tasks (title, source) VALUES ('No id', 'canvas')"));
    exec(QStringLiteral("INSERT INTO tasks (title) VALUES ('Mine')"));
    QCOMPARE(s.tasksFromSource(QStringLiteral("canvas")).size(), 1); // only rows with an id
    bool ok = false;
    // Three rows go, but the result is 2: "Essay" and "No id" are counted, and the step "Outline"
    // goes with its parent uncounted.
    QCOMPARE(s.removeTasksFromSource(QStringLiteral("canvas"), &ok), 2);
    QVERIFY(ok);
    QCOMPARE(column(QStringLiteral("SELECT title FROM tasks")), QStringList({"Mine"}));

    const int eventId =
        s.insertEvent(QStringLiteral("canvas"), importedEvent("e1", at(2024, 1, 11, 9)));
    // Offsets are minutes before the start, so 10 and 60 mean 08:50 and 08:00.
    QVERIFY(s.replaceReminders(eventId, at(2024, 1, 11, 9), {10, 60}));
    // Counts events only; the two reminders that go with the event are not part of the result.
    QCOMPARE(s.removeEventsFromSource(QStringLiteral("canvas"), &ok), 1);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM reminders")), 0);
}

// An event goes with its reminders or not at all, and a delete that the database refuses is
// reported, never passed over.
void TestIntegrationStore::eventDeletesThatFailSayWhyAndChangeNothing()
{
    IntegrationStore s = store();
    const int eventId =
        s.insertEvent(QStringLiteral("canvas"), importedEvent("e1", at(2024, 1, 11, 9)));
    QVERIFY(s.replaceReminders(eventId, at(2024, 1, 11, 9), {10}));
    // Packs both counts into one number, events in the tens and reminders in the units: one of
    // each gives 11. An event deleted without its reminder would give 1, a lost reminder 10.
    const auto rows = [] {
        return count(QStringLiteral("SELECT COUNT(*) FROM events")) * 10 +
               count(QStringLiteral("SELECT COUNT(*) FROM reminders"));
    };
    // Makes the database refuse each delete of a reminder, so removing an event fails partway
    // through the work.
    QVERIFY(exec(QStringLiteral("CREATE TEMP TRIGGER fail_write BEFORE DELETE ON reminders BEGIN "
                                "SELECT RAISE(ABORT, 'refused'); END")));
    expectFailure("removeEvent");
    QVERIFY(!s.removeEvent(eventId));
    // Starts as true so that only the call can turn it false. The flag is needed because a result
    // of 0 could also mean that there was nothing to delete.
    bool ok = true;
    expectFailure("removeEventsFromSource");
    QCOMPARE(s.removeEventsFromSource(QStringLiteral("canvas"), &ok), 0);
    QVERIFY(!ok);
    QCOMPARE(rows(), 11);

    // A temporary trigger lasts as long as the connection, which the following tests use too. With
    // it gone, the same delete succeeds.
    exec(QStringLiteral("DROP TRIGGER temp.fail_write"));
    QVERIFY(s.removeEvent(eventId));
    QCOMPARE(rows(), 0);
}

void TestIntegrationStore::eventsComeBackEarliestFirstInLocalTime()
{
    IntegrationStore s = store();
    s.insertEvent(QStringLiteral("canvas"), importedEvent("late", at(2024, 1, 12, 9)));
    s.insertEvent(QStringLiteral("canvas"), importedEvent("early", at(2024, 1, 11, 9)));
    s.insertEvent(QStringLiteral("canvas"),
                  importedEvent("", at(2024, 1, 10, 9))); // no external id
    // Makes sure that the third row has NULL as its external id; eventsFromSource() then leaves it
    // out, which is why two events come back, not three.
    exec(QStringLiteral("UPDATE events SET external_id = NULL WHERE external_id = ''"));
    // Puts a UTC time into the column, a form that the store must be able to read although it
    // writes local time.
    exec(QStringLiteral("UPDATE events SET start_time = '2024-01-11T14:00:00Z' WHERE "
                        "external_id = 'early'"));
    const QList<ImportedEvent> events = s.eventsFromSource(QStringLiteral("canvas"));
    QCOMPARE(events.size(), 2);
    QCOMPARE(events.at(0).externalId, QStringLiteral("early"));
    QCOMPARE(events.at(0).start, at(2024, 1, 11, 9)); // 14:00 UTC is 09:00 in New York
    // -1 stands for no category, the counterpart of NULL in the table.
    QCOMPARE(events.at(0).categoryId, -1);

    ImportedEvent early = events.at(0);
    // Writing the event back unchanged replaces the UTC text with the local form, 14:00:00Z
    // becoming 09:00:00.
    QVERIFY(s.updateEvent(early));
    QCOMPARE(column(QStringLiteral("SELECT start_time FROM events WHERE external_id = 'early'")),
             QStringList({"2024-01-11T09:00:00"}));
}

void TestIntegrationStore::eventColourFollowsTheExactCourse()
{
    IntegrationStore s = store();
    // The course name is held in the description, and that is what setEventColor() matches. The
    // three rows differ from each other in its case or in the source.
    ImportedEvent bio = importedEvent("e1", at(2024, 1, 11, 9));
    bio.description = QStringLiteral("BIO 101");
    bio.color = QStringLiteral("#C5B8E8");
    s.insertEvent(QStringLiteral("canvas"), bio);
    bio.externalId = QStringLiteral("e2");
    bio.description = QStringLiteral("bio 101");
    s.insertEvent(QStringLiteral("canvas"), bio);
    bio.description = QStringLiteral("BIO 101");
    s.insertEvent(QStringLiteral("starbucks"), bio);

    // The empty colour is stored as NULL, shown as 'accent' by the query below. Only the first row
    // changes: the second differs in case, the third in source.
    QVERIFY(s.setEventColor(QStringLiteral("canvas"), QStringLiteral("BIO 101"), QString()));
    QCOMPARE(column(QStringLiteral("SELECT COALESCE(color, 'accent') FROM events ORDER BY id")),
             QStringList({"accent", "#C5B8E8", "#C5B8E8"}));
    // A course without events is no error: the call returns true, unlike updateEvent() for a
    // missing row.
    QVERIFY(s.setEventColor(QStringLiteral("canvas"), QStringLiteral("NONE 1"), "#FFFFFF"));
}

void TestIntegrationStore::remindersAreReplacedAndPastOnesFired()
{
    IntegrationStore s = store();
    const int id =
        s.insertEvent(QStringLiteral("canvas"), importedEvent("e1", at(2024, 1, 10, 10, 30)));
    QVERIFY(s.replaceReminders(id, at(2024, 1, 10, 10, 30), {0, 60}));
    // Repeated on purpose: if the call added to the existing reminders, four offsets would come
    // back.
    QVERIFY(s.replaceReminders(id, at(2024, 1, 10, 10, 30), {0, 60}));
    // The offsets come back in the order in which the reminders fall due, so 60 minutes before
    // comes ahead of 0.
    QCOMPARE(s.reminderOffsets(id), QList<int>({60, 0}));
    // The clock says 10:00: the 9:30 reminder is already past.
    QCOMPARE(column(QStringLiteral("SELECT remind_at || ' ' || is_fired FROM reminders ORDER BY "
                                   "remind_at")),
             QStringList({"2024-01-10T09:30:00 1", "2024-01-10T10:30:00 0"}));
    // An empty list removes all reminders of the event.
    QVERIFY(s.replaceReminders(id, at(2024, 1, 10, 10, 30), {}));
    QVERIFY(s.reminderOffsets(id).isEmpty());
}

void TestIntegrationStore::categoriesMatchWithoutCaseAndGoLast()
{
    IntegrationStore s = store();
    const int education = s.categoryIdByName(QStringLiteral("Education"));
    QVERIFY(education > 0);
    // Finds the existing category despite the lower-case e and returns its id. The colour applies
    // to new categories only, which the next check confirms.
    QCOMPARE(s.ensureCategory(QStringLiteral("education"), QStringLiteral("#000000")), education);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM categories WHERE color = '#000000'")), 0);
    QCOMPARE(s.categoryIdByName(QStringLiteral("No such")), -1);

    const int maxOrder = count(QStringLiteral("SELECT MAX(sort_order) FROM categories"));
    const int added = s.ensureCategory(QStringLiteral("Labs"), QStringLiteral("#123456"));
    QVERIFY(added > 0);
    // A new category goes one place after the highest sort_order in use.
    QCOMPARE(count(QStringLiteral("SELECT sort_order FROM categories WHERE id = %1").arg(added)),
             maxOrder + 1);
    // Removed again so that the categories are as they were for the tests that follow.
    exec(QStringLiteral("DELETE FROM categories WHERE id = %1").arg(added));
}

void TestIntegrationStore::defaultCategoriesOnlyForUncategorisedImports()
{
    IntegrationStore s = store();
    const int categoryCount = count(QStringLiteral("SELECT COUNT(*) FROM categories"));
    // Nothing imported: nothing created, even with both defaults gone.
    exec(QStringLiteral("UPDATE categories SET name = 'Renamed ' || name WHERE name IN "
                        "('Work', 'Education')"));
    s.applyDefaultCategories();
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM categories")), categoryCount);

    s.insertEvent(QStringLiteral("starbucks"),
                  importedEvent("shift-2024-01-11", at(2024, 1, 11, 9)));
    s.insertEvent(QStringLiteral("canvas"), importedEvent("e1", at(2024, 1, 11, 9)));
    ImportedEvent filed = importedEvent("e2", at(2024, 1, 11, 9));
    // Any existing category will do; this event shows that a category already set is left alone.
    filed.categoryId = count(QStringLiteral("SELECT MIN(id) FROM categories"));
    s.insertEvent(QStringLiteral("canvas"), filed);
    s.insertTask(QStringLiteral("canvas"), importedTask("a1", "Essay"), 2);
    exec(QStringLiteral("INSERT INTO tasks (title) VALUES ('Mine')"));

    s.applyDefaultCategories();
    const int work = s.categoryIdByName(QStringLiteral("Work"));
    const int education = s.categoryIdByName(QStringLiteral("Education"));
    QVERIFY(work > 0 && education > 0);
    // Both defaults are created anew, because the renamed ones no longer match by name: two more
    // than before.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM categories")), categoryCount + 2);
    // The source decides the category: shifts go to Work, rows from the course feed to Education.
    QCOMPARE(count(QStringLiteral("SELECT category_id FROM events WHERE source = 'starbucks'")),
             work);
    QCOMPARE(count(QStringLiteral("SELECT category_id FROM events WHERE external_id = 'e1'")),
             education);
    QCOMPARE(count(QStringLiteral("SELECT category_id FROM events WHERE external_id = 'e2'")),
             filed.categoryId);
    QCOMPARE(count(QStringLiteral("SELECT category_id FROM tasks WHERE source = 'canvas'")),
             education);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM tasks WHERE category_id IS NOT NULL AND "
                                  "source IS NULL")),
             0);
    // Deletes the two new categories before the old ones get their names back, so that no name
    // exists twice in between.
    exec(QStringLiteral("DELETE FROM categories WHERE id IN (%1, %2)").arg(work).arg(education));
    // 'Renamed ' has 8 characters and SQL's substr() counts from 1, so position 9 is where the old
    // name begins: 'Renamed Work' becomes 'Work'.
    exec(
        QStringLiteral("UPDATE categories SET name = substr(name, 9) WHERE name LIKE 'Renamed %'"));
}

void TestIntegrationStore::settingsArePlainText()
{
    IntegrationStore s = store();
    QCOMPARE(s.setting(QStringLiteral("test.missing"), QStringLiteral("fallback")),
             QStringLiteral("fallback"));
    // Holds JSON, but the store returns it character for character and does not interpret it.
    const QString json = QStringLiteral("{\"BIO 101\":\"#F2A1B3\"}");
    QVERIFY(s.setSetting(QStringLiteral("test.colors"), json));
    QCOMPARE(s.setting(QStringLiteral("test.colors")), json);
    QVERIFY(s.removeSetting(QStringLiteral("test.colors")));
    QCOMPARE(s.setting(QStringLiteral("test.colors"), QStringLiteral("gone")),
             QStringLiteral("gone"));
    // Removing a key that does not exist counts as success, unlike removeTask() and removeEvent()
    // for a missing id.
    QVERIFY(s.removeSetting(QStringLiteral("test.never")));
}

TANDRY_TEST_MAIN(TestIntegrationStore)
#include "tst_integration_store.moc"

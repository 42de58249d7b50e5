/*
 * Runs DataManager's exports, imports and erases against a real SQLite file in a temporary folder,
 * and checks what they leave in the tables, in the exported files and in the folder of backup
 * copies. The tests share one Database singleton and one folder, so init() puts the same few rows
 * back before each of them. A job starts with a call that returns a bool and ends with a signal;
 * the helpers wait for that signal and hand back its arguments. Tests that look into a running job
 * set up their own spies and hold the job up with a second connection, with WriteGate or with a
 * very long file.
 */
#include "data/Database.h"
#include "data/TextBounds.h"
#include "data/WriteGate.h"
#include "maintenance/DataManager.h"
#include "tests/common/TestMain.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>
#include <mutex>

namespace {

// Runs on the shared connection, the one that is refused writes during an import, so a true result
// at the end of a test also shows that writing is possible again.
bool exec(const QString &sql)
{
    QSqlQuery query(Database::instance().connection());
    return query.exec(sql);
}

// A failed query and a query without rows both give an invalid QVariant, whose isNull() is true
// and whose toInt() is 0. Where a test expects NULL, another check shows that the row exists.
QVariant scalar(const QString &sql)
{
    QSqlQuery query(Database::instance().connection());
    return query.exec(sql) && query.next() ? query.value(0) : QVariant();
}

// Every row of every carried table, as one text: equal texts mean equal data.
QByteArray dump()
{
    // QJsonObject sorts its keys, so the order in which the tables are visited has no effect on
    // the text.
    QJsonObject all;
    for (const QString &table : DataManager::exportOrder()) {
        QJsonArray rows;
        DataManager::tableToJsonArray(Database::instance().connection(), table, &rows);
        all.insert(table, rows);
    }
    return QJsonDocument(all).toJson(QJsonDocument::Compact);
}

// QVERIFY returns only from the function it stands in: if the file can't be opened the test counts
// as failed, but the caller carries on after this call. The bytes are flushed when the QFile is
// destroyed at the end, so the file is complete for whoever opens it next.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A missing file and an empty one both give an empty array, so compare with text that isn't empty.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Exports and imports end later, on the window's thread: the (success, message) they report.
QVariantList finished(DataManager &manager, bool exporting, const std::function<bool()> &start)
{
    // The spy has to exist before start() runs, or a signal from a quick job could be missed.
    QSignalSpy done(&manager,
                    exporting ? &DataManager::exportCompleted : &DataManager::importCompleted);
    // wait() turns the event loop, which lets the job's result reach this thread. A refused start,
    // 20 seconds without a signal, or more than one signal gives an empty list; its value(0) is an
    // invalid QVariant that equals neither true nor false, so callers fail whichever of the two
    // they expect.
    if (!start() || !done.wait(20000) || done.size() != 1)
        return {};
    return done.first();
}

QVariantList exported(DataManager &manager, const QString &path)
{
    return finished(manager, true, [&] { return manager.exportToJson(path); });
}

QVariantList imported(DataManager &manager, const QString &path)
{
    return finished(manager, false, [&] { return manager.importFromJson(path); });
}

// An erase reports through importCompleted, as an import does, hence the false.
QVariantList erased(DataManager &manager)
{
    return finished(manager, false, [&] { return manager.resetAllData(); });
}

// The first column of the first row of a query on another database file.
QVariant scalarIn(const QString &path, const QString &sql)
{
    // Declared outside the inner block because the connection and its query must be destroyed
    // before removeDatabase(); otherwise Qt warns that the connection is still in use.
    QVariant value;
    {
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "copy-reader");
        other.setDatabaseName(path);
        // Read-only, so a wrong path fails to open instead of creating an empty database there.
        other.setConnectOptions("QSQLITE_OPEN_READONLY");
        QSqlQuery query(other);
        if (other.open() && query.exec(sql) && query.next())
            value = query.value(0);
    }
    QSqlDatabase::removeDatabase("copy-reader");
    return value;
}

// Every warning while it lives, from whatever thread it comes.
class WarningLog
{
public:
    // record() is static and reaches the object through s_log alone, so the pointer is set before
    // the handler is installed. There is one such pointer, so two logs must not be alive at once.
    WarningLog()
    {
        s_log = this;
        m_previous = qInstallMessageHandler(record);
    }
    // The reverse order of the constructor: the former handler is back before the pointer is
    // cleared, so a later message doesn't go through a null s_log.
    ~WarningLog()
    {
        qInstallMessageHandler(m_previous);
        s_log = nullptr;
    }
    // Returns a copy made under the lock, as another thread may be adding a line at that moment.
    QStringList lines() const
    {
        const std::lock_guard lock(m_mutex);
        return m_lines;
    }

private:
    // Runs on the thread that logs. Messages of every type are passed on, so the test's usual
    // output stays complete, and the lock is released first so that the former handler doesn't run
    // under it.
    static void record(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        if (type == QtWarningMsg) {
            const std::lock_guard lock(s_log->m_mutex);
            s_log->m_lines << text;
        }
        s_log->m_previous(type, context, text);
    }
    static inline WarningLog *s_log = nullptr;
    QtMessageHandler m_previous = nullptr;
    mutable std::mutex m_mutex;
    QStringList m_lines;
};

} // namespace

// Qt Test runs the private slots in the order of their declaration: initTestCase() once, init()
// before each test and before each row of a data-driven one. The helpers stand outside the slots
// section so that they aren't taken for tests.
class TestDataManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void roundTripKeepsIdsAndEmptiesOptionalTexts();
    void exportIsTheWritersIndentedDocument();
    void ownExportWithStepBeforeItsTaskImports();
    void membersTheFirstRowLacksAreIgnored();
    void importRemovesJournalDaysTheFileLacks();
    void aFirstRowMemberThatIsNoColumnIsNamed();
    void hugeTextsAreCutAndSettingsComeWhole();
    void badFilesChangeNothing_data();
    void badFilesChangeNothing();
    void failedExportKeepsThePreviousFile();
    void eraseKeepsSettingsAndACopy();
    void failedCopyStopsTheEraseAndTheImport();
    void eachReplacementKeepsACopyOfItsOwn();
    void windowWritesAreRefusedWhileAnImportRuns();
    void anImportWaitsForAWriterUnderWay();
    void quittingStopsAnImportWithoutWaitingForIt();

private:
    // Holds the database as well as the files the tests write, and is deleted with the test
    // object.
    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QString copiesFolder() const { return path("Tandry Backups"); }
    // A manager built with these is expected to save the data before it replaces it and to name
    // the copy in its message. A test that builds one without them, such as the round trip,
    // expects the bare success text.
    DataManager::SafetyCopies copies() const { return {copiesFolder(), {}}; }
    QStringList copyFiles() const
    {
        // The second star also matches names that go on after ".db", such as SQLite's "-journal"
        // and "-wal" side files, so leftovers of a copy are counted too. A folder that doesn't
        // exist gives an empty list.
        return QDir(copiesFolder()).entryList({"*.db*"}, QDir::Files, QDir::Name);
    }
};

void TestDataManager::initTestCase()
{
    // If either check fails here, Qt Test runs none of the tests.
    QVERIFY(m_dir.isValid());
    QVERIFY(Database::instance().initialize(m_dir.filePath(QStringLiteral("planner.db"))));
}

void TestDataManager::init()
{
    // One test puts a plain file where this folder belongs, so both kinds are removed; the call
    // that doesn't fit what is there does nothing.
    QDir(copiesFolder()).removeRecursively();
    QFile::remove(copiesFolder());
    exec(QStringLiteral("DROP TABLE IF EXISTS temp.broken"));
    QVERIFY(Database::instance().resetAllData());
    // The rows are chosen for their edge cases: a required text that is empty (the category's
    // name), optional texts that are empty (the event's color and description), a link from event
    // 7 to category 40, and a task with a step. Several tests rely on there being exactly two
    // tasks.
    QVERIFY(exec("INSERT INTO categories (id, name, color) VALUES (40, '', '#123456')"));
    QVERIFY(exec("INSERT INTO events (id, title, start_time, end_time, color, description, "
                 "category_id) VALUES (7, 'Lab', '2027-01-05T09:00:00', '2027-01-05T10:00:00', '', "
                 "'', 40)"));
    QVERIFY(exec("INSERT INTO tasks (id, title) VALUES (3, 'Essay')"));
    QVERIFY(exec("INSERT INTO tasks (id, title, parent_task_id) VALUES (4, 'Outline', 3)"));
    // OR REPLACE makes this succeed whether or not the key is still there from an earlier test.
    QVERIFY(exec("INSERT OR REPLACE INTO user_settings (key, value) VALUES ('user.name', 'Sam')"));
}

void TestDataManager::roundTripKeepsIdsAndEmptiesOptionalTexts()
{
    DataManager manager;
    QCOMPARE(exported(manager, path("all.json")),
             (QVariantList{true, "Data exported successfully"}));
    // The data is changed in both directions after the export, so the import has to bring back
    // rows that are gone and also remove one the file doesn't have.
    QVERIFY(exec("DELETE FROM tasks"));
    QVERIFY(exec("INSERT INTO tasks (id, title) VALUES (99, 'Stray')"));
    QCOMPARE(imported(manager, path("all.json")),
             (QVariantList{true, "Data imported successfully"}));

    QCOMPARE(scalar("SELECT COUNT(*) FROM tasks WHERE id IN (3, 4)").toInt(), 2);
    QCOMPARE(scalar("SELECT COUNT(*) FROM tasks WHERE id = 99").toInt(), 0);
    QCOMPARE(scalar("SELECT value FROM user_settings WHERE key = 'user.name'").toString(), "Sam");
    // Optional texts come back as NULL; a required empty text stays empty.
    QVERIFY(scalar("SELECT color FROM events WHERE id = 7").isNull());
    QVERIFY(scalar("SELECT description FROM events WHERE id = 7").isNull());
    QCOMPARE(scalar("SELECT name FROM categories WHERE id = 40").toString(), QString(""));
    // A null QString equals an empty one, so the comparison above would pass for NULL as well;
    // this line tells the two apart.
    QVERIFY(!scalar("SELECT name FROM categories WHERE id = 40").isNull());
    QCOMPARE(scalar("SELECT category_id FROM events WHERE id = 7").toInt(), 40);
}

// The export is written row by row, yet it is byte for byte what the JSON writer makes of the
// whole document, so files of earlier versions and of this one read alike.
void TestDataManager::exportIsTheWritersIndentedDocument()
{
    // Row 5 holds what a JSON writer must escape (quote, backslash, newline, tab, control
    // characters 1 and 31) and characters of two, three and four UTF-8 bytes. In row 6,
    // 9007199254740993 is 2^53 + 1, which a double would round to 9007199254740992.
    QVERIFY(exec("INSERT INTO tasks (id, title, notes, priority) VALUES (5, 'Quote \" and "
                 "back\\slash', 'line one' || char(10) || 'tab' || char(9) || char(1) || char(31) "
                 "|| ' é ✓ 𝄞', "
                 "3)"));
    // Whole numbers past 2^53 and fractions in integer columns, as a hand-edited file leaves.
    QVERIFY(exec("INSERT INTO tasks (id, title, sort_order, is_completed) VALUES (6, 'Big', "
                 "9007199254740993, 0.1)"));
    // Leaves at least one table without rows, so the layout of an empty array is compared too.
    QVERIFY(exec("DELETE FROM day_entries"));
    // QJsonObject writes its members sorted by key, with "_app" and "_version" ahead of the
    // lower-case table names, so the exported file must follow that order to match.
    QJsonObject root{{"_app", "TandryPlanner"}, {"_version", 1}};
    for (const QString &table : DataManager::exportOrder()) {
        QJsonArray rows;
        QVERIFY(DataManager::tableToJsonArray(Database::instance().connection(), table, &rows));
        root.insert(table, rows);
    }

    DataManager manager;
    QCOMPARE(exported(manager, path("streamed.json")).value(0), QVariant(true));
    const QByteArray written = readFile(path("streamed.json"));
    QCOMPARE(written, QJsonDocument(root).toJson(QJsonDocument::Indented));
}

void TestDataManager::ownExportWithStepBeforeItsTaskImports()
{
    // Row 11 names a parent that comes after it. The import passes only if the link is judged once
    // all rows are in, not as each row is inserted.
    const QByteArray file = R"({"_app": "TandryPlanner", "tasks": [
        {"id": 11, "title": "Step", "parent_task_id": 10},
        {"id": 10, "title": "Parent", "parent_task_id": null}]})";
    writeFile(path("step-first.json"), file);
    DataManager manager;
    QCOMPARE(imported(manager, path("step-first.json")).value(0), QVariant(true));
    QCOMPARE(scalar("SELECT parent_task_id FROM tasks WHERE id = 11").toInt(), 10);
    // The file has no "events" member, and a table the file leaves out ends up empty: event 7 from
    // init() is gone.
    QCOMPARE(scalar("SELECT COUNT(*) FROM events").toInt(), 0);
}

void TestDataManager::membersTheFirstRowLacksAreIgnored()
{
    // The first row names the columns; what later rows add is passed over, column or not.
    const QByteArray file = R"({"_app": "TandryPlanner", "tasks": [
        {"id": 1, "title": "a"},
        {"id": 2, "title": "b", "notes": "late", "colour": "red"}]})";
    writeFile(path("later-row-with-more.json"), file);
    DataManager manager;
    QCOMPARE(imported(manager, path("later-row-with-more.json")),
             (QVariantList{true, "Data imported successfully"}));
    QCOMPARE(scalar("SELECT COUNT(*) FROM tasks WHERE id IN (1, 2)").toInt(), 2);
    // "notes" is a real column, yet row 2's value is dropped, because row 1 named only id and
    // title. The count above shows that the row itself came in.
    QVERIFY(scalar("SELECT notes FROM tasks WHERE id = 2").isNull());
}

void TestDataManager::badFilesChangeNothing_data()
{
    QTest::addColumn<QByteArray>("file");
    // The start of the expected message, not the whole: after "Invalid JSON: " comes the parser's
    // own wording, which the test leaves open.
    QTest::addColumn<QString>("message");
    // Expected where the JSON is well formed but the database can't take the rows.
    const QString failed = QStringLiteral("Import failed - data was not changed");
    QTest::newRow("unknown column")
        << QByteArray(R"({"_app": "TandryPlanner", "tasks": [{"id": 1, "title": "x", "evil": 1}]})")
        << failed;
    // Pasted into an INSERT, this member name would close the column list and go on to drop a
    // table. It has to be refused like any other name that isn't a column.
    QTest::newRow("injected column name")
        << QByteArray(R"({"_app": "TandryPlanner", "tasks": [{"id": 1, "title) VALUES (1,'x');)"
                      R"( DROP TABLE events; --": "x"}]})")
        << failed;
    // Row 1 could be stored and row 2 has no title, so the refusal comes after a good row, which
    // must be undone as well.
    QTest::newRow("required column missing in a later row")
        << QByteArray(R"({"_app": "TandryPlanner", "tasks": [{"id": 1, "title": "a"}, {"id": 2}]})")
        << failed;
    // No row has id 77. Unlike a parent that merely comes later in the file, this link is still
    // broken when all rows are in.
    QTest::newRow("commit refused: step of a missing task")
        << QByteArray(
               R"({"_app": "TandryPlanner", "tasks": [{"id": 1, "title": "a", "parent_task_id": 77}]})")
        << failed;
    QTest::newRow("app name in lower case")
        << QByteArray(R"({"_app": "tandryplanner", "tasks": []})")
        << QStringLiteral("Not a Tandry Planner backup file");
    QTest::newRow("no app name") << QByteArray(R"({"tasks": []})")
                                 << QStringLiteral("Not a Tandry Planner backup file");
    QTest::newRow("not JSON") << QByteArray("{\"_app\": ") << QStringLiteral("Invalid JSON: ");
    QTest::newRow("a root that is no object") << QByteArray(R"([{"_app": "TandryPlanner"}])")
                                              << QStringLiteral("Not a Tandry Planner backup file");
    // The first object alone would be a valid file that empties the tables, so the text after it
    // must be found before the result is kept.
    QTest::newRow("more after the root object")
        << QByteArray(R"({"_app": "TandryPlanner", "tasks": []} {})")
        << QStringLiteral("Invalid JSON: ");
    QTest::newRow("trailing comma in a table")
        << QByteArray(R"({"_app": "TandryPlanner", "tasks": [{"id": 1, "title": "a"},]})")
        << QStringLiteral("Invalid JSON: ");
    // The raw string keeps the backslash, so the file really contains \q, which JSON doesn't know
    // as an escape.
    QTest::newRow("bad escape in a row")
        << QByteArray(R"({"_app": "TandryPlanner", "tasks": [{"id": 1, "title": "a\q"}]})")
        << QStringLiteral("Invalid JSON: ");
    // Only the rows' own reading finds this, after the backup; the rows go back all the same.
    QTest::newRow("a row that isn't UTF-8")
        << QByteArray(
               "{\"_app\": \"TandryPlanner\", \"tasks\": [{\"id\": 1, \"title\": \"a\xff\"}]}")
        << QStringLiteral("Invalid JSON: ");
}

void TestDataManager::badFilesChangeNothing()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, message);
    writeFile(path("bad.json"), file);
    // Taken before the import and compared in full afterwards, so a change in any carried table
    // shows, not just one in tasks.
    const QByteArray before = dump();
    DataManager manager(copies());
    const QVariantList result = imported(manager, path("bad.json"));
    QCOMPARE(result.value(0), QVariant(false));
    QVERIFY2(result.value(1).toString().startsWith(message),
             qPrintable(result.value(1).toString()));
    QCOMPARE(dump(), before);
    // Nothing was replaced, so no copy of it stays behind either.
    QCOMPARE(copyFiles(), QStringList());
    // The connection is usable afterwards: no transaction was left open, no write is refused.
    QVERIFY(exec("INSERT INTO tasks (title) VALUES ('after')"));
}

void TestDataManager::importRemovesJournalDaysTheFileLacks()
{
    // Two days against a file with one: the first must vanish and the second must take the file's
    // text.
    QVERIFY(exec("INSERT INTO day_entries (date, journal) VALUES ('2026-03-01', 'Only here')"));
    QVERIFY(exec("INSERT INTO day_entries (date, journal) VALUES ('2026-03-02', 'Old text')"));
    writeFile(path("one-day.json"), R"({"_app": "TandryPlanner", "day_entries": [
        {"date": "2026-03-02", "journal": "From the file", "stickers": "[]"}]})");
    DataManager manager;
    QCOMPARE(imported(manager, path("one-day.json")).value(0), QVariant(true));
    // group_concat joins all rows with commas, so a day left over would lengthen the text and fail
    // the comparison.
    QCOMPARE(scalar("SELECT group_concat(date || '=' || journal) FROM day_entries").toString(),
             QString("2026-03-02=From the file"));
}

// The user hears that nothing changed; the log says which member of which table was refused.
void TestDataManager::aFirstRowMemberThatIsNoColumnIsNamed()
{
    // The empty "events" table comes first, so the log must name the table that was really refused
    // and not simply the first one in the file.
    writeFile(path("stray-member.json"), R"({"_app": "TandryPlanner", "events": [],
        "tasks": [{"id": 1, "title": "x", "colour": "red"}]})");
    const QByteArray before = dump();
    DataManager manager;
    QVariantList result;
    QStringList warnings;
    {
        // The block ends the log before the checks, so their own output goes to the usual handler
        // again; the lines are copied out before that.
        const WarningLog log;
        result = imported(manager, path("stray-member.json"));
        warnings = log.lines();
    }
    QCOMPARE(result, (QVariantList{false, "Import failed - data was not changed"}));
    QCOMPARE(warnings.filter("Import failed for").size(), 1);
    QVERIFY2(warnings.filter("Import failed for").first().contains("tasks"),
             qPrintable(warnings.join('\n')));
    QVERIFY2(warnings.filter("Import failed for").first().contains("\"colour\" is not a column"),
             qPrintable(warnings.join('\n')));
    QCOMPARE(dump(), before);
}

// One value of tens of megabytes would be drawn wherever the row shows: it is cut to the bound
// of its kind at a character boundary. The program's own settings are its own JSON: kept whole.
void TestDataManager::hugeTextsAreCutAndSettingsComeWhole()
{
    // Four bytes in UTF-8 and two units, a surrogate pair, in a QString.
    const QString clef = QString::fromUtf8("\xF0\x9D\x84\x9E");
    // The bound falls inside a character of two units.
    const QString title = QString(TextBounds::title - 1, QLatin1Char('t')) + clef +
                          QString(5 * 1024 * 1024, QLatin1Char('t'));
    const QString notes(TextBounds::longText + 10, QLatin1Char('n'));
    // Three times the bound for long texts, so a cut applied to settings as well would show.
    const QString setting(TextBounds::longText * 3, QLatin1Char('s'));
    QJsonObject root{
        {"_app", "TandryPlanner"},
        {"tasks", QJsonArray{QJsonObject{{"id", 1},
                                         {"title", title},
                                         {"notes", notes},
                                         {"course", QString(500, 'c')},
                                         {"url", QString(9000, 'u')}}}},
        {"user_settings", QJsonArray{QJsonObject{{"key", "canvas.knownIds"}, {"value", setting}}}}};
    writeFile(path("huge.json"), QJsonDocument(root).toJson());
    DataManager manager;
    QCOMPARE(imported(manager, path("huge.json")).value(0), QVariant(true));
    // The clef's first half is unit number TextBounds::title and its second half is the next one.
    // A plain cut at the bound would keep half a character, so the text must end one unit earlier,
    // after the last "t" before the clef.
    QCOMPARE(scalar("SELECT title FROM tasks WHERE id = 1").toString(),
             QString(TextBounds::title - 1, QLatin1Char('t')));
    // SQLite's length() counts characters, which for these ASCII letters equals the number of
    // QString units.
    QCOMPARE(scalar("SELECT length(notes) FROM tasks WHERE id = 1").toLongLong(),
             TextBounds::longText);
    QCOMPARE(scalar("SELECT length(course) FROM tasks WHERE id = 1").toLongLong(),
             TextBounds::course);
    QCOMPARE(scalar("SELECT length(url) FROM tasks WHERE id = 1").toLongLong(), TextBounds::url);
    QCOMPARE(scalar("SELECT value FROM user_settings WHERE key = 'canvas.knownIds'").toString(),
             setting);
}

void TestDataManager::failedExportKeepsThePreviousFile()
{
    writeFile(path("kept.json"), "previous export");
    // A table that can't be read is reported, not written as empty.
    QVERIFY(exec("ALTER TABLE day_entries RENAME TO day_entries_away"));
    DataManager manager;
    const QVariantList result = exported(manager, path("kept.json"));
    // Renamed back before any check, since a failing check leaves the function at once and the
    // later tests would then lack the table.
    QVERIFY(exec("ALTER TABLE day_entries_away RENAME TO day_entries"));
    QCOMPARE(result.value(0), QVariant(false));
    QVERIFY(result.value(1).toString().contains("day_entries"));
    QCOMPARE(readFile(path("kept.json")), QByteArray("previous export"));

    // The folder doesn't exist, so here the export fails at opening its file and not at reading a
    // table.
    QCOMPARE(exported(manager, path("no-such-folder/out.json")),
             (QVariantList{false, "Could not open file for writing"}));
}

void TestDataManager::eraseKeepsSettingsAndACopy()
{
    DataManager manager(copies());
    const QVariantList result = erased(manager);
    // Checked before first() is used below, which must not be called on an empty list.
    QCOMPARE(copyFiles().size(), 1);
    const QString copy = QDir(copiesFolder()).filePath(copyFiles().first());
    QVERIFY2(copyFiles().first().startsWith("before-erase-"), qPrintable(copyFiles().first()));
    QCOMPARE(result, (QVariantList{true, "All data has been reset. Your data from before the "
                                         "erase is saved in \u201C" +
                                             QDir::toNativeSeparators(copy) + "\u201D."}));
    QCOMPARE(scalar("SELECT COUNT(*) FROM tasks").toInt(), 0);
    QCOMPARE(scalar("SELECT value FROM user_settings WHERE key = 'user.name'").toString(), "Sam");
    // The two tasks from init() are in the copy while the live table has none, so the copy was
    // made before the erase.
    QCOMPARE(scalarIn(copy, "SELECT COUNT(*) FROM tasks").toInt(), 2);
}

void TestDataManager::failedCopyStopsTheEraseAndTheImport()
{
    // A plain file where the backup folder belongs: no copy can be written.
    writeFile(copiesFolder(), "in the way");
    DataManager manager(copies());
    writeFile(path("other.json"), R"({"_app": "TandryPlanner", "tasks": []})");
    // The file to import has an empty task list, so an import that went ahead without its copy
    // would remove both tasks and change this text.
    const QByteArray before = dump();
    QVariantList result = erased(manager);
    QCOMPARE(result.value(0), QVariant(false));
    // Only the start is compared, which covers the stage that failed and its reason.
    QVERIFY2(result.value(1).toString().startsWith("Nothing was erased: the backup before erasing "
                                                   "failed. Couldn't create the backup folder"),
             qPrintable(result.value(1).toString()));
    QCOMPARE(dump(), before);

    result = imported(manager, path("other.json"));
    QCOMPARE(result.value(0), QVariant(false));
    QVERIFY2(result.value(1).toString().startsWith("Nothing was imported: the backup before "
                                                   "importing failed. Couldn't create"),
             qPrintable(result.value(1).toString()));
    QCOMPARE(dump(), before);
    QVERIFY(exec("INSERT INTO tasks (title) VALUES ('after')"));
}

// Two imports and an erase within one second: three copies, each holding what it replaced, none
// of them in the daily backup's place, and each message names the file that holds the data.
void TestDataManager::eachReplacementKeepsACopyOfItsOwn()
{
    writeFile(path("one-task.json"),
              R"({"_app": "TandryPlanner", "tasks": [{"id": 1, "title": "A"}]})");
    writeFile(path("three-tasks.json"), R"({"_app": "TandryPlanner", "tasks": [
        {"id": 1, "title": "A"}, {"id": 2, "title": "B"}, {"id": 3, "title": "C"}]})");
    // init() has removed the folder, and writeFile() doesn't create one.
    QVERIFY(QDir().mkpath(copiesFolder()));
    const QString daily =
        QDir(copiesFolder())
            .filePath("tandry-" + QDate::currentDate().toString("yyyy-MM-dd") + ".db");
    // These bytes aren't a database, so finding them unchanged later shows that no copy was
    // written over this name.
    writeFile(daily, "today's backup");
    DataManager manager(copies());
    // The items of a braced list are evaluated from left to right, so the import of one task, the
    // import of three and the erase run in that order.
    const QStringList messages = {imported(manager, path("one-task.json")).value(1).toString(),
                                  imported(manager, path("three-tasks.json")).value(1).toString(),
                                  erased(manager).value(1).toString()};
    const QStringList made = QDir(copiesFolder()).entryList({"before-*.db"}, QDir::Files);
    QCOMPARE(made.size(), 3);
    QCOMPARE(readFile(daily), QByteArray("today's backup"));
    // Each copy holds what was there before its step: the two tasks of init(), then the one of the
    // first file, then the three of the second.
    const int heldTasks[] = {2, 1, 3};
    for (int i = 0; i < 3; ++i) {
        // Takes the path between the curly quotes: what follows the opening one, up to the closing
        // one.
        const QString named = messages.at(i).section(QChar(0x201C), 1).section(QChar(0x201D), 0, 0);
        QVERIFY2(QFileInfo::exists(named), qPrintable(messages.at(i)));
        QVERIFY2(QFileInfo(named).fileName().startsWith(i < 2 ? "before-import-" : "before-erase-"),
                 qPrintable(named));
        QCOMPARE(scalarIn(named, "SELECT COUNT(*) FROM tasks").toInt(), heldTasks[i]);
    }
}

// While an import waits for the database, the window's event loop keeps turning, nothing else
// starts, and a write through the window's connection is refused at once instead of waiting;
// once the import is done, writes go through again.
void TestDataManager::windowWritesAreRefusedWhileAnImportRuns()
{
    DataManager manager;
    QCOMPARE(exported(manager, path("all.json")).value(0), QVariant(true));
    {
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other-writer");
        other.setDatabaseName(Database::instance().connection().databaseName());
        QVERIFY(other.open());
        QSqlQuery hold(other);
        // IMMEDIATE takes the write lock now and not at the first write, so the import can't get
        // past this connection until the COMMIT below.
        QVERIFY(hold.exec("BEGIN IMMEDIATE"));

        QSignalSpy done(&manager, &DataManager::importCompleted);
        QSignalSpy busy(&manager, &DataManager::busyChanged);
        QVERIFY(manager.importFromJson(path("all.json")));
        QVERIFY(manager.isBusy());
        QVERIFY(manager.isReplacing());
        QCOMPARE(manager.activity(), QString("Importing your data\u2026"));
        QVERIFY(!manager.importFromJson(path("all.json")));
        QVERIFY(!manager.exportToJson(path("again.json")));
        QVERIFY(!manager.resetAllData());
        QVERIFY(!WriteGate::instance().enter());
        // Twenty ticks of 10 ms need about 200 ms of a turning event loop; a job that blocked this
        // thread would let none through. The counter is declared before the timer, so it outlives
        // the lambda's use of it.
        int ticks = 0;
        QTimer timer;
        connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
        timer.start(10);
        QTRY_VERIFY(ticks >= 20);
        QCOMPARE(done.size(), 0);
        QSqlQuery refused(Database::instance().connection());
        QVERIFY(!refused.exec("INSERT INTO tasks (title) VALUES ('during')"));
        // The error must be the one for a read-only connection. A "locked" error would mean that
        // the write had competed for the lock held above.
        QVERIFY2(refused.lastError().text().contains("readonly"),
                 qPrintable(refused.lastError().text()));

        QVERIFY(hold.exec("COMMIT"));
        QVERIFY(done.wait(20000));
        QCOMPARE(done.first().value(0), QVariant(true));
        QVERIFY(!manager.isBusy());
        QVERIFY(!manager.isReplacing());
        // One signal when the job began and one when it ended; the refused calls in between added
        // none.
        QCOMPARE(busy.size(), 2);
    }
    QSqlDatabase::removeDatabase("other-writer");
    // The refused row must not turn up later either.
    QCOMPARE(scalar("SELECT COUNT(*) FROM tasks WHERE title = 'during'").toInt(), 0);
    QVERIFY(exec("INSERT INTO tasks (title) VALUES ('after')"));
}

// A background writer under way (a feed being saved) ends before the import begins: neither
// writes into the other.
void TestDataManager::anImportWaitsForAWriterUnderWay()
{
    // Valid but without any table, so a finished import shows as an empty tasks table.
    writeFile(path("empty.json"), R"({"_app": "TandryPlanner"})");
    DataManager manager;
    // The test plays the background writer here. The import waits until the matching leave()
    // below.
    QVERIFY(WriteGate::instance().enter());
    QSignalSpy done(&manager, &DataManager::importCompleted);
    QVERIFY(manager.importFromJson(path("empty.json")));
    QTRY_COMPARE(manager.step(), QString("Waiting for a sync to finish\u2026"));
    QVERIFY(!done.wait(300));
    // The writer still writes through the window's connection as it ends.
    QVERIFY(exec("INSERT INTO tasks (id, title) VALUES (90, 'Synced')"));
    // The two tasks of init() and the new one: the import has removed nothing yet.
    QCOMPARE(scalar("SELECT COUNT(*) FROM tasks").toInt(), 3);
    WriteGate::instance().leave();
    QVERIFY(done.wait(20000));
    QCOMPARE(done.first().value(0), QVariant(true));
    // Row 90 is gone too, so the import began after the writer's last row and replaced it with the
    // rest.
    QCOMPARE(scalar("SELECT COUNT(*) FROM tasks").toInt(), 0);
}

// The program does not wait for an import it quits in the middle of: the job stops at its next
// row and rolls back, so the data is as it was.
void TestDataManager::quittingStopsAnImportWithoutWaitingForIt()
{
    // So many rows that the job is still running when its progress is looked at.
    QJsonArray tasks;
    for (int id = 1; id <= 400000; ++id)
        tasks.append(QJsonObject{{"id", id}, {"title", "Imported task"}});
    writeFile(path("large.json"),
              QJsonDocument(QJsonObject{{"_app", "TandryPlanner"}, {"tasks", tasks}}).toJson());
    const QByteArray before = dump();
    // Held by pointer so that the test can destroy the manager in the middle of the job.
    auto manager = std::make_unique<DataManager>();
    QSignalSpy done(manager.get(), &DataManager::importCompleted);
    QVERIFY(manager->importFromJson(path("large.json")));
    // Waits up to 20 seconds, more than the macro's usual 5, as a large file has to be read.
    // Progress above 0 and, on the next line, below 1 shows that the job is under way.
    QTRY_VERIFY_WITH_TIMEOUT(manager->progress() > 0, 20000);
    QVERIFY(manager->progress() < 1);
    manager.reset();
    // The spy outlives the manager it watched, so a completion reported during the destruction
    // would be counted.
    QCOMPARE(done.size(), 0);
    QCOMPARE(dump(), before);
    QVERIFY(exec("INSERT INTO tasks (title) VALUES ('after')"));
}

// The class with Q_OBJECT is defined in a .cpp file, so moc's output for it has to be included
// below.
TANDRY_TEST_MAIN(TestDataManager)

#include "tst_data_manager.moc"

/*
 * Checks how a planner file is created, migrated, refused and reset. Most tests prepare a file in
 * a temporary folder, some at an older schema version or with contents that aren't a planner's,
 * then call initialize() or resetAllData() and examine the tables, the log and at times the file's
 * bytes. Database works on Qt's default connection, which is shared by the whole process. A test
 * that builds a Database without ScopedDatabase therefore keeps it in an inner block and calls
 * removeDatabase() after that block, so the next test finds the name free. The last test uses the
 * process-wide instance on the default file.
 */
#include "data/Database.h"
#include "tests/common/TestMain.h"
#include "tests/data/DataTestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QStandardPaths>

#include <ctime>

using namespace DataTest;

namespace {

// Sorted by version number, not by time of insertion, so a skipped migration shows up as a gap in
// the list.
QVariantList versions(const QSqlDatabase &db)
{
    QVariantList result;
    for (const QVariantList &row :
         rows(db, QStringLiteral("SELECT version FROM schema_version ORDER BY version"), 1))
        result.append(row.first().toInt());
    return result;
}

// The table name is joined into the SQL because an identifier can't be a bound value; pass fixed
// names, not outside input.
int count(const QSqlDatabase &db, const QString &table)
{
    return scalar(db, QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
}

// Keeps the values as the driver returns them, in the order the query asks for; without an ORDER
// BY the order is not defined.
QVariantList column(const QSqlDatabase &db, const QString &sql)
{
    QVariantList result;
    for (const QVariantList &row : rows(db, sql, 1))
        result.append(row.first());
    return result;
}

// Covers the whole content, so a single changed byte shows. A file that can't be opened gives an
// empty array, which differs from a real 32-byte hash.
QByteArray fileHash(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Returns false for a refused statement without ending the test, because several tests expect a
// refusal and check for it with QVERIFY(!exec(...)).
bool exec(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery query(db);
    return query.exec(sql);
}

// One row in every table, so a reset has something to clear.
void fillEveryTable(const QSqlDatabase &db)
{
    // Parents come before their children, since foreign keys are enforced. The fixed ids need a
    // freshly seeded database: after five categories "Gym" becomes 6, after eight presets
    // "Laundry" becomes 9, and the first row of the tables without seeds becomes 1.
    const QStringList statements = {
        "INSERT INTO categories (name, color, sort_order) VALUES ('Gym', '#000000', 5)",
        "INSERT INTO recurrence_rules (frequency) VALUES ('daily')",
        "INSERT INTO events (title, start_time, end_time, category_id, recurrence_id) "
        "VALUES ('Swim', '2024-05-01T10:00:00', '2024-05-01T11:00:00', 6, 1)",
        "INSERT INTO recurrence_exceptions (event_id, original_date) VALUES (1, '2024-05-02')",
        "INSERT INTO tasks (title, category_id) VALUES ('Essay', 6)",
        "INSERT INTO reminders (event_id, remind_at) VALUES (1, '2024-05-01T09:45:00')",
        "INSERT INTO preset_tasks (name) VALUES ('Laundry')",
        "INSERT INTO plan_templates (name) VALUES ('Morning')",
        "INSERT INTO plan_template_items (template_id, preset_task_id, duration_minutes) "
        "VALUES (1, 9, 20)",
        "INSERT INTO plan_sessions (template_id) VALUES (1)",
        "INSERT INTO plan_session_items (session_id, preset_task_id, planned_minutes) "
        "VALUES (1, 9, 20)",
        "INSERT INTO day_entries (date, journal) VALUES ('2024-05-01', 'Sunny')",
        "INSERT INTO user_settings (key, value) VALUES ('style', '{\"v\":\"dark\"}')",
        "INSERT INTO user_settings (key, value) VALUES ('holidays.enabled', '0')",
    };
    // QVERIFY2 returns from this helper, not from the test that called it. The test is marked as
    // failed but runs on.
    for (const QString &statement : statements)
        QVERIFY2(exec(db, statement), qPrintable(statement));
}

// Tables that must be empty after a reset. Left out are categories and preset_tasks, which get
// their seed rows back, user_settings, whose rows are kept, and schema_version, which is filled
// again.
const QStringList kDataTables = {
    "plan_session_items",
    "plan_sessions",
    "plan_template_items",
    "plan_templates",
    "reminders",
    "recurrence_exceptions",
    "events",
    "tasks",
    "recurrence_rules",
    "day_entries",
};

} // namespace

class TestDatabase : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void firstStartCreatesFolderFileAndSchema();
    void reopeningAppliesNothing();
    void versionTwoGetsOnlyLaterMigrations();
    void migrationTwoRewritesUtcTimes();
    void failingStatementRollsBackItsMigration();
    void failedCommitRollsBackAndFails();
    void schemaRulesHold();
    void filesNotOursAreLeftUntouched_data();
    void filesNotOursAreLeftUntouched();
    void readOnlyFileOpensAndSaysSo();

    void resetKeepsSettingsAndRestoresSeeds();
    void failedResetChangesNothing();
    void resetOfClosedConnectionFails();

    // Keep this one last: Qt Test runs the slots in the order they are declared, and this test
    // leaves the shared instance open on the default connection that the others need.
    void programUsesAppDataFile();
};

void TestDatabase::initTestCase()
{
    // Migration 2's UTC rewrite depends on the zone.
    qputenv("TZ", "America/New_York");
    // Makes the C library read TZ again, in case it has already taken the machine's own zone.
    tzset();
}

void TestDatabase::firstStartCreatesFolderFileAndSchema()
{
    QTemporaryDir dir;
    // Neither folder exists yet, so initialize() has to create the whole path before SQLite can
    // create the file.
    const QString path = dir.filePath(QStringLiteral("nested/deeper/planner.db"));
    {
        MessageLog log;
        Database database;
        QVERIFY(database.initialize(path));
        QVERIFY(QFileInfo::exists(path));
        // Compares the full list, so it also fails if a migration runs twice or out of order.
        QCOMPARE(
            log.messagesStartingWith(QStringLiteral("Applied migration")),
            QStringList({"Applied migration 1", "Applied migration 2", "Applied migration 3",
                         "Applied migration 4", "Applied migration 5", "Applied migration 6",
                         "Applied migration 7", "Applied migration 8", "Applied migration 9",
                         "Applied migration 10", "Applied migration 11", "Applied migration 12"}));
        QVERIFY(log.contains(QStringLiteral("Database opened at:")));

        const QSqlDatabase &db = database.connection();
        QCOMPARE(db.connectionName(), QString::fromLatin1(QSqlDatabase::defaultConnection));
        QCOMPARE(versions(db), QVariantList({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
        // SQLite stores WAL mode in the file, but foreign_keys belongs to the connection and is
        // off by default, so it has to be switched on at every opening.
        QCOMPARE(scalar(db, "PRAGMA journal_mode").toString(), QStringLiteral("wal"));
        QCOMPARE(scalar(db, "PRAGMA foreign_keys").toInt(), 1);

        QCOMPARE(rows(db,
                      "SELECT id, name, color, icon_name, sort_order FROM categories ORDER BY id",
                      5),
                 QList<QVariantList>({{1, "Personal", "#F2A1B3", "heart", 0},
                                      {2, "Work", "#C5B8E8", "briefcase", 1},
                                      {3, "Health", "#7EC8A0", "activity", 2},
                                      {4, "Education", "#6BACE8", "book", 3},
                                      {5, "Social", "#FFCAB5", "users", 4}}));
        // Joins each preset into one text. IFNULL is needed because a single NULL in a || chain
        // makes the whole text NULL, and the seed presets have no category.
        QCOMPARE(column(db, "SELECT name || '/' || default_minutes || '/' || color || '/' || "
                            "icon_name || '/' || sort_order || '/' || IFNULL(category_id, '-') "
                            "FROM preset_tasks ORDER BY id"),
                 QVariantList({"Email Check/15/#C5B8E8/mail/0/-", "Deep Work/90/#F2A1B3/target/1/-",
                               "Break/10/#7EC8A0/coffee/2/-", "Meeting/30/#6BACE8/users/3/-",
                               "Exercise/45/#FFCAB5/activity/4/-", "Reading/30/#E8A86B/book/5/-",
                               "Planning/20/#D4879C/clipboard/6/-",
                               "Creative Work/60/#9B8EC4/palette/7/-"}));
        // The complete set under this prefix, which also keeps out the indexes SQLite makes for
        // itself. idx_events_start, a name migration 1 uses, is not in it, so a later migration
        // must have removed it. Adding or dropping an index in a new migration means changing this
        // list.
        QCOMPARE(
            column(db, "SELECT name FROM sqlite_master WHERE type = 'index' AND name LIKE "
                       "'idx_%' ORDER BY name"),
            QVariantList({"idx_events_cat",       "idx_events_end",          "idx_events_end_utc",
                          "idx_events_external",  "idx_events_long",         "idx_events_marked",
                          "idx_events_overnight", "idx_events_series",       "idx_events_source",
                          "idx_events_span",      "idx_events_start_utc",    "idx_recurrence_exc",
                          "idx_reminders_event",  "idx_reminders_pending",   "idx_reminders_time",
                          "idx_reminders_utc",    "idx_tasks_cat",           "idx_tasks_course",
                          "idx_tasks_due",        "idx_tasks_due_order",     "idx_tasks_external",
                          "idx_tasks_listed",     "idx_tasks_open_category", "idx_tasks_parent",
                          "idx_tasks_source"}));
        // SQLite puts a column added by ALTER TABLE at the end, so the new ones follow updated_at
        // in the order they were added. mid(12) skips the columns before created_at.
        QCOMPARE(columnNames(db, "events").mid(12),
                 QStringList({"created_at", "updated_at", "source", "external_id", "icon"}));
        QCOMPARE(
            columnNames(db, "tasks").mid(13),
            QStringList({"created_at", "updated_at", "source", "external_id", "url", "course"}));
        QCOMPARE(columnNames(db, "day_entries"),
                 QStringList({"date", "journal", "stickers", "updated_at"}));

        // A second call is a no-op.
        QVERIFY(database.initialize(path));
        QCOMPARE(log.messagesStartingWith(QStringLiteral("Applied migration")).size(), 12);
    }
    // Must come after the block: Qt warns when a connection is removed while a QSqlDatabase or
    // query still uses it, and here the Database and the db reference are gone.
    QSqlDatabase::removeDatabase(QString::fromLatin1(QSqlDatabase::defaultConnection));
}

void TestDatabase::reopeningAppliesNothing()
{
    ScopedDatabase fixture;
    QVERIFY(fixture.open());
    QVERIFY(exec(fixture.connection(), "INSERT INTO tasks (title) VALUES ('Keep me')"));
    const QString path = fixture.path();
    // Closed before the second Database starts, because both work on the default connection.
    fixture.close();

    MessageLog log;
    Database again;
    QVERIFY(again.initialize(path));
    QVERIFY(log.messagesStartingWith(QStringLiteral("Applied migration")).isEmpty());
    QCOMPARE(versions(again.connection()), QVariantList({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    QCOMPARE(count(again.connection(), "tasks"), 1);
    // Locals are destroyed in reverse order, so "again" goes before the fixture, whose destructor
    // then releases the default connection. That is why this test has no removeDatabase() of its
    // own.
    again.connection().close();
}

void TestDatabase::versionTwoGetsOnlyLaterMigrations()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.db"));
    createDatabaseAtVersion(path, 2);
    // Written in the version 2 layout, which has no source or icon column yet. The migrations have
    // to add both as NULL and keep the row.
    execOnFile(path, {"INSERT INTO events (title, start_time, end_time) VALUES ('Old', "
                      "'2023-01-01T09:00:00', '2023-01-01T10:00:00')"});
    {
        MessageLog log;
        Database database;
        QVERIFY(database.initialize(path));
        // The file already records 1 and 2, so the first migration to run is 3.
        QCOMPARE(log.messagesStartingWith(QStringLiteral("Applied migration")),
                 QStringList({"Applied migration 3", "Applied migration 4", "Applied migration 5",
                              "Applied migration 6", "Applied migration 7", "Applied migration 8",
                              "Applied migration 9", "Applied migration 10", "Applied migration 11",
                              "Applied migration 12"}));
        const QSqlDatabase &db = database.connection();
        QCOMPARE(versions(db), QVariantList({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
        QCOMPARE(scalar(db, "SELECT COUNT(*) FROM events WHERE title = 'Old' AND source IS NULL "
                            "AND icon IS NULL")
                     .toInt(),
                 1);
    }
    QSqlDatabase::removeDatabase(QString::fromLatin1(QSqlDatabase::defaultConnection));
}

void TestDatabase::migrationTwoRewritesUtcTimes()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("utc.db"));
    // Stops at version 1, so the rows added next are in place when migration 2 runs over them.
    createDatabaseAtVersion(path, 1);
    // The first event reaches from January into July, so one row tests both offsets: 15:00Z minus
    // 5 hours is 10:00, and 15:30Z minus 4 hours is 11:30. The second has no Z, counts as local
    // time already and must stay as it is.
    execOnFile(path, {"INSERT INTO events (title, start_time, end_time) VALUES ('Utc', "
                      "'2024-01-15T15:00:00Z', '2024-07-15T15:30:00Z')",
                      "INSERT INTO events (title, start_time, end_time) VALUES ('Local', "
                      "'2024-01-15T15:00:00', '2024-01-15T16:00:00')",
                      "INSERT INTO reminders (event_id, remind_at) VALUES (1, "
                      "'2024-01-15T14:45:00Z')"});
    {
        Database database;
        MessageLog quiet;
        QVERIFY(database.initialize(path));
        const QSqlDatabase &db = database.connection();
        // New York: UTC-5 in January, UTC-4 in July.
        QCOMPARE(rows(db, "SELECT start_time, end_time FROM events ORDER BY id", 2),
                 QList<QVariantList>({{"2024-01-15T10:00:00", "2024-07-15T11:30:00"},
                                      {"2024-01-15T15:00:00", "2024-01-15T16:00:00"}}));
        // Reminders are rewritten too: 14:45Z in January becomes 09:45.
        QCOMPARE(scalar(db, "SELECT remind_at FROM reminders").toString(),
                 QStringLiteral("2024-01-15T09:45:00"));
    }
    QSqlDatabase::removeDatabase(QString::fromLatin1(QSqlDatabase::defaultConnection));
}

void TestDatabase::failingStatementRollsBackItsMigration()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("clash.db"));
    createDatabaseAtVersion(path, 2);
    // Makes the last ALTER of migration 3 fail after the earlier ones ran.
    execOnFile(path, {"ALTER TABLE tasks ADD COLUMN course TEXT"});
    {
        MessageLog log;
        Database database;
        QVERIFY(!database.initialize(path));
        // Migration 3 stops the run: the later ones are not tried, since they would build on a
        // schema that isn't there.
        QVERIFY(log.messagesStartingWith(QStringLiteral("Applied migration")).isEmpty());
        QCOMPARE(log.messagesStartingWith(QStringLiteral("Migration 3 failed:")).size(), 1);
        QVERIFY(log.contains(
            QStringLiteral("Statement: \"ALTER TABLE tasks ADD COLUMN course TEXT\"")));

        const QSqlDatabase &db = database.connection();
        // The file must be back at version 2 as a whole. Columns that migration 3 had already
        // added have to be gone again, or the next start would fail on adding them a second time.
        QCOMPARE(versions(db), QVariantList({1, 2}));
        QVERIFY(!columnNames(db, "events").contains("source"));
        QVERIFY(!columnNames(db, "tasks").contains("url"));
        QVERIFY(scalar(db, "SELECT name FROM sqlite_master WHERE name = 'idx_events_external'")
                    .isNull());
        // SQLite refuses BEGIN inside a transaction, so its success shows that none is open; the
        // ROLLBACK ends the one just begun.
        QVERIFY(exec(db, "BEGIN") && exec(db, "ROLLBACK")); // no transaction left open
    }
    QSqlDatabase::removeDatabase(QString::fromLatin1(QSqlDatabase::defaultConnection));
}

void TestDatabase::failedCommitRollsBackAndFails()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("commit.db"));
    // Versions 1 and 2 are recorded before the trigger below exists, so recording version 3 is the
    // first insert to fire it.
    createDatabaseAtVersion(path, 2);
    // A deferred foreign key is checked only at commit: recording version 3 breaks it, so
    // every statement runs and the commit itself is refused.
    execOnFile(path, {"CREATE TABLE probe (category_id INTEGER REFERENCES categories(id) "
                      "DEFERRABLE INITIALLY DEFERRED)",
                      "CREATE TRIGGER probe_on_version AFTER INSERT ON schema_version "
                      "BEGIN INSERT INTO probe VALUES (999); END"});
    {
        MessageLog log;
        Database database;
        QVERIFY(!database.initialize(path));
        QVERIFY(log.messagesStartingWith(QStringLiteral("Applied migration")).isEmpty());
        // The wording differs from that of a failed statement, so the test can tell that the run
        // got as far as the commit.
        QCOMPARE(log.messagesStartingWith(QStringLiteral("Migration 3 failed to commit:")).size(),
                 1);
        const QSqlDatabase &db = database.connection();
        QCOMPARE(versions(db), QVariantList({1, 2}));
        QVERIFY(!columnNames(db, "events").contains("source"));
        // The row 999 went in together with version 3 and must vanish with it. After a COMMIT
        // refused for a deferred key SQLite keeps the transaction open, so an explicit rollback is
        // needed to get here.
        QCOMPARE(count(db, "probe"), 0);
        QVERIFY(exec(db, "BEGIN") && exec(db, "ROLLBACK")); // no transaction left open
    }
    QSqlDatabase::removeDatabase(QString::fromLatin1(QSqlDatabase::defaultConnection));
}

// Qt Test calls this to fill the table for the test of the same name, which then runs once per
// row. Each row gives the kind of file to build and the start of the message expected; the test
// picks its branch from the text of "kind", so the two must be changed together.
void TestDatabase::filesNotOursAreLeftUntouched_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("newer version") << "newer"
                                   << "Failed to open database: it comes from a newer version "
                                      "of Tandry (schema 99, this version knows";
    QTest::newRow("another application's database")
        << "foreign"
        << "Failed to open database: not a Tandry database, left unchanged:";
    QTest::newRow("another application's database after a failed first start")
        << "foreign with empty history"
        << "Failed to open database: not a Tandry database, left unchanged:";
    QTest::newRow("not a database at all")
        << "text"
        << "Failed to open database: not a Tandry database, left unchanged:";
    QTest::newRow("damaged first page") << "damaged"
                                        << "Failed to read database:";
}

// Nothing may be written before the file is known to be ours, at a version this build knows.
void TestDatabase::filesNotOursAreLeftUntouched()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("planner.db"));
    // The tables are really those of version 3; the row 99 alone marks the file as newer. The
    // highest recorded version decides, even with gaps below it.
    if (kind == "newer") {
        createDatabaseAtVersion(path, 3);
        execOnFile(path, {"INSERT INTO schema_version (version) VALUES (99)"});
    } else if (kind.startsWith("foreign")) {
        execOnFile(path, {"CREATE TABLE recipes (id INTEGER PRIMARY KEY, name TEXT)",
                          "INSERT INTO recipes (name) VALUES ('Soup')"});
        // An empty schema_version table next to other tables does not make the file a planner
        // database, so it has to be refused like the plain foreign one.
        if (kind.endsWith("history"))
            execOnFile(path, {"CREATE TABLE schema_version (version INTEGER PRIMARY KEY)"});
    } else {
        // SQLite does not read a file's content on opening, so for both kinds below the error
        // appears at the first query, not at open().
        if (kind == "text") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("Shopping: eggs, milk\n");
        } else {
            createDatabaseAtVersion(path, 3);
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            // The first 100 bytes are SQLite's file header and stay intact, so the file still
            // passes for a database and fails only when its tables are read. That is why it gets
            // the "Failed to read" message and not "not a Tandry database".
            file.seek(100); // the table list's own page header
            file.write(QByteArray(8, '\xFF'));
        }
    }
    // Taken once the QFile objects above have gone out of scope and flushed their data, so it
    // describes the finished file.
    const QByteArray before = fileHash(path);

    {
        MessageLog log;
        Database database;
        QVERIFY(!database.initialize(path));
        QVERIFY2(!log.messagesStartingWith(message).isEmpty(),
                 qPrintable(log.messages().join(QLatin1Char('\n'))));
        // Prefixes are matched from the start of a message, so "Migration" finds failures and
        // "Applied migration" finds successes; neither may occur, since the file has to be refused
        // before migrating begins.
        QVERIFY(log.messagesStartingWith(QStringLiteral("Migration")).isEmpty());
        QVERIFY(log.messagesStartingWith(QStringLiteral("Applied migration")).isEmpty());
    }
    QSqlDatabase::removeDatabase(QString::fromLatin1(QSqlDatabase::defaultConnection));
    // Compared after the connection is removed, so that writes made on closing would be noticed
    // too.
    QCOMPARE(fileHash(path), before);
}

void TestDatabase::readOnlyFileOpensAndSaysSo()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("planner.db"));
    {
        MessageLog log;
        Database writable;
        // Creates and migrates the file first, since a read-only connection could do neither.
        QVERIFY(writable.initialize(path));
        QVERIFY(!writable.isReadOnly());
        QVERIFY(log.messagesStartingWith(QStringLiteral("Database is read-only")).isEmpty());
    }
    // Frees the default connection, so the second Database opens the file anew with its own
    // options.
    QSqlDatabase::removeDatabase(QString::fromLatin1(QSqlDatabase::defaultConnection));
    {
        MessageLog log;
        Database readOnly;
        // Qt's SQLite driver takes this flag as a connect option. The file itself stays writable;
        // it is the connection that refuses to write.
        QVERIFY(readOnly.initialize(path, QStringLiteral("QSQLITE_OPEN_READONLY")));
        QVERIFY(readOnly.isReadOnly());
        QCOMPARE(log.messagesStartingWith(QStringLiteral("Database is read-only")),
                 QStringList{"Database is read-only: changes can't be saved"});
        // Reading still works, so the user can look at the planner even though nothing can be
        // saved.
        QCOMPARE(count(readOnly.connection(), "categories"), 5);
    }
    QSqlDatabase::removeDatabase(QString::fromLatin1(QSqlDatabase::defaultConnection));
}

void TestDatabase::schemaRulesHold()
{
    ScopedDatabase fixture;
    QVERIFY(fixture.open());
    const QSqlDatabase &db = fixture.connection();
    // The tasks get ids 1, 2 and 3, so "Grandchild" hangs below "Child", which hangs below
    // "Parent", and the second reminder belongs to the grandchild.
    const QStringList setup = {
        "INSERT INTO recurrence_rules (frequency) VALUES ('weekly')",
        "INSERT INTO events (title, start_time, end_time, category_id, recurrence_id) VALUES "
        "('A', '2024-05-01T10:00:00', '2024-05-01T11:00:00', 1, 1)",
        "INSERT INTO reminders (event_id, remind_at) VALUES (1, '2024-05-01T09:50:00')",
        "INSERT INTO tasks (title) VALUES ('Parent')",
        "INSERT INTO tasks (title, parent_task_id) VALUES ('Child', 1)",
        "INSERT INTO tasks (title, parent_task_id) VALUES ('Grandchild', 2)",
        "INSERT INTO reminders (task_id, remind_at) VALUES (3, '2024-05-01T09:00:00')",
    };
    for (const QString &statement : setup)
        QVERIFY2(exec(db, statement), qPrintable(statement));

    // Deleting a category or a recurrence rule leaves its events in place and just clears the
    // link.
    QVERIFY(exec(db, "DELETE FROM categories WHERE id = 1"));
    QVERIFY(scalar(db, "SELECT category_id FROM events WHERE id = 1").isNull());
    QVERIFY(exec(db, "DELETE FROM recurrence_rules WHERE id = 1"));
    QVERIFY(scalar(db, "SELECT recurrence_id FROM events WHERE id = 1").isNull());

    // One delete has to pass through two levels: task 1 takes task 2 along, that takes task 3, and
    // that takes its reminder. The event's reminder is not counted here and goes with the event
    // below.
    QVERIFY(exec(db, "DELETE FROM tasks WHERE id = 1"));
    QCOMPARE(count(db, "tasks"), 0);
    QCOMPARE(scalar(db, "SELECT COUNT(*) FROM reminders WHERE task_id IS NOT NULL").toInt(), 0);
    QVERIFY(exec(db, "DELETE FROM events WHERE id = 1"));
    QCOMPARE(count(db, "reminders"), 0);

    // A reminder needs an event or a task; this one has neither and is refused.
    QVERIFY(!exec(db, "INSERT INTO reminders (remind_at) VALUES ('2024-05-01T09:00:00')"));

    // The arguments bring their own SQL quotes, so the same text can also take a bare NULL.
    const QString imported =
        "INSERT INTO events (title, start_time, end_time, source, external_id) "
        "VALUES ('I', '2024-05-01T10:00:00', '2024-05-01T11:00:00', %1, %2)";
    // The pair of source and external id must be unique: repeating it is refused, while the same
    // id under another source is accepted. SQLite treats NULLs in a unique index as different, so
    // events without a source can be added freely.
    QVERIFY(exec(db, imported.arg("'canvas'", "'a1'")));
    QVERIFY(!exec(db, imported.arg("'canvas'", "'a1'")));
    QVERIFY(exec(db, imported.arg("'starbucks'", "'a1'")));
    QVERIFY(exec(db, imported.arg("NULL", "NULL")));
    QVERIFY(exec(db, imported.arg("NULL", "NULL")));
}

void TestDatabase::resetKeepsSettingsAndRestoresSeeds()
{
    ScopedDatabase fixture;
    QVERIFY(fixture.open());
    QSqlDatabase &db = fixture.connection();
    fillEveryTable(db);
    const QString settingsQuery = "SELECT key, value FROM user_settings ORDER BY key";
    // Read before the reset, so the comparison covers the values and not just the number of rows.
    const QList<QVariantList> settingsBefore = rows(db, settingsQuery, 2);
    QCOMPARE(settingsBefore.size(), 2);

    MessageLog log;
    QVERIFY(fixture.database().resetAllData());
    QCOMPARE(rows(db, settingsQuery, 2), settingsBefore);
    // "Gym" had id 6 and must be gone, and the seeds are back under ids 1 to 5. Likewise the
    // preset count is 8 and not 9, because "Laundry" is gone.
    QCOMPARE(column(db, "SELECT id FROM categories ORDER BY id"), QVariantList({1, 2, 3, 4, 5}));
    QCOMPARE(count(db, "preset_tasks"), 8);
    for (const QString &table : kDataTables)
        QVERIFY2(count(db, table) == 0, qPrintable(table));
    // A reset runs the migrations again from the first, so the full history is recorded once more.
    QCOMPARE(versions(db), QVariantList({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    QCOMPARE(scalar(db, "PRAGMA foreign_keys").toInt(), 1);

    // Keys start again from 1 and the foreign keys are enforced again.
    QVERIFY(exec(db, "INSERT INTO tasks (title) VALUES ('Fresh')"));
    QCOMPARE(scalar(db, "SELECT id FROM tasks").toInt(), 1);
    QVERIFY(!exec(db, "INSERT INTO tasks (title, category_id) VALUES ('Bad', 99)"));
}

void TestDatabase::failedResetChangesNothing()
{
    ScopedDatabase fixture;
    QVERIFY(fixture.open());
    QSqlDatabase &db = fixture.connection();
    fillEveryTable(db);
    // An index that survives the drops and takes a name that migration 1 needs.
    QVERIFY(exec(db, "CREATE TABLE blocker (x)"));
    // Index names are shared by the whole database, so an index on an unrelated table is enough to
    // cause the clash.
    QVERIFY(exec(db, "CREATE INDEX idx_events_start ON blocker(x)"));

    // Packs settings, row counts and versions into one text, so one comparison covers them all.
    // The tables under group_concat must have rows: it gives NULL for an empty table, and that
    // would turn the whole text into NULL.
    const QString everything =
        "SELECT (SELECT group_concat(key || '=' || value) FROM user_settings) || '|' || "
        "(SELECT COUNT(*) FROM categories) || '|' || (SELECT COUNT(*) FROM preset_tasks) || '|' || "
        "(SELECT COUNT(*) FROM events) || '|' || (SELECT COUNT(*) FROM reminders) || '|' || "
        "(SELECT COUNT(*) FROM tasks) || '|' || (SELECT COUNT(*) FROM day_entries) || '|' || "
        "(SELECT COUNT(*) FROM plan_session_items) || '|' || "
        "(SELECT group_concat(version) FROM schema_version)";
    const QString before = scalar(db, everything).toString();

    {
        MessageLog log;
        // Fails after the old tables have been dropped, the point where a reset that isn't one
        // transaction would lose the user's data.
        QVERIFY(!fixture.database().resetAllData());
        QCOMPARE(log.messagesStartingWith(QStringLiteral("Migration 1 failed:")).size(), 1);
    }
    QCOMPARE(scalar(db, everything).toString(), before);
    // Enforcement has to be on again after a failure as well, or later writes on this connection
    // could store broken links unnoticed.
    QCOMPARE(scalar(db, "PRAGMA foreign_keys").toInt(), 1);

    // Nothing is left half-done: once the clash is gone, the reset goes through.
    QVERIFY(exec(db, "DROP TABLE blocker"));
    MessageLog quiet;
    // Dropping "blocker" removed its index too, so the name is free and migration 1 can run.
    QVERIFY(fixture.database().resetAllData());
    QCOMPARE(count(db, "events"), 0);
    QCOMPARE(count(db, "user_settings"), 2);
}

void TestDatabase::resetOfClosedConnectionFails()
{
    ScopedDatabase fixture;
    // The fixture builds its Database without opening it, so the reset meets a connection that
    // isn't open and has to return false.
    QVERIFY(!fixture.database().resetAllData()); // never opened

    QVERIFY(fixture.open());
    fillEveryTable(fixture.connection());
    // Closes the connection directly, without telling the Database, so the reset has to notice the
    // state for itself.
    fixture.connection().close();
    QVERIFY(!fixture.database().resetAllData());
    // Opened again to look inside: the refused reset must have left the rows as they were.
    QVERIFY(fixture.connection().open());
    QCOMPARE(count(fixture.connection(), "events"), 1);
    QCOMPARE(count(fixture.connection(), "user_settings"), 2);
}

void TestDatabase::programUsesAppDataFile()
{
    const QString expected = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
                             QStringLiteral("/tandry_planner.db");
    QCOMPARE(Database::defaultFilePath(), expected);

    MessageLog quiet;
    // Called without a path, so it falls back to the default file, which the next check looks for.
    QVERIFY(Database::instance().initialize());
    QVERIFY(QFileInfo::exists(expected));
    QCOMPARE(&Database::instance(), &Database::instance());
    // QSqlDatabase::database() without a name returns the default connection, so code that asks Qt
    // for it reaches this file without being handed the Database.
    QVERIFY(QSqlDatabase::database().isOpen());
}

TANDRY_TEST_MAIN(TestDatabase)
#include "tst_database.moc"

#include "data/Database.h"
#include "maintenance/DataManager.h"
#include "tests/common/TestMain.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>

namespace {

bool exec(const QString &sql)
{
    QSqlQuery query(Database::instance().connection());
    return query.exec(sql);
}

QVariant scalar(const QString &sql)
{
    QSqlQuery query(Database::instance().connection());
    return query.exec(sql) && query.next() ? query.value(0) : QVariant();
}

// Every row of every carried table, as one text: equal texts mean equal data.
QByteArray dump()
{
    QJsonObject all;
    for (const QString &table : DataManager::exportOrder()) {
        QJsonArray rows;
        DataManager::tableToJsonArray(Database::instance().connection(), table, &rows);
        all.insert(table, rows);
    }
    return QJsonDocument(all).toJson(QJsonDocument::Compact);
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Exports and imports end later, on the window's thread: the (success, message) they report.
QVariantList finished(DataManager &manager, bool exporting, const std::function<bool()> &start)
{
    QSignalSpy done(&manager,
                    exporting ? &DataManager::exportCompleted : &DataManager::importCompleted);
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

// A backup step that counts its runs and answers as told.
DataManager::BackupStep countingBackup(int *runs, DataManager::Backup answer)
{
    return [runs, answer] {
        ++*runs;
        return answer;
    };
}

} // namespace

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
    void badFilesChangeNothing_data();
    void badFilesChangeNothing();
    void failedExportKeepsThePreviousFile();
    void eraseKeepsSettingsAfterABackup();
    void failedBackupStopsTheEraseAndTheImport();
    void importLeavesABackupAndSaysWhere();
    void windowKeepsTurningWhileAnImportWaits();

private:
    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }
};

void TestDataManager::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(Database::instance().initialize(m_dir.filePath(QStringLiteral("planner.db"))));
}

void TestDataManager::init()
{
    exec(QStringLiteral("DROP TABLE IF EXISTS temp.broken"));
    QVERIFY(Database::instance().resetAllData());
    QVERIFY(exec("INSERT INTO categories (id, name, color) VALUES (40, '', '#123456')"));
    QVERIFY(exec("INSERT INTO events (id, title, start_time, end_time, color, description, "
                 "category_id) VALUES (7, 'Lab', '2027-01-05T09:00:00', '2027-01-05T10:00:00', '', "
                 "'', 40)"));
    QVERIFY(exec("INSERT INTO tasks (id, title) VALUES (3, 'Essay')"));
    QVERIFY(exec("INSERT INTO tasks (id, title, parent_task_id) VALUES (4, 'Outline', 3)"));
    QVERIFY(exec("INSERT OR REPLACE INTO user_settings (key, value) VALUES ('user.name', 'Sam')"));
}

void TestDataManager::roundTripKeepsIdsAndEmptiesOptionalTexts()
{
    DataManager manager;
    QCOMPARE(exported(manager, path("all.json")),
             (QVariantList{true, "Data exported successfully"}));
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
    QVERIFY(!scalar("SELECT name FROM categories WHERE id = 40").isNull());
    QCOMPARE(scalar("SELECT category_id FROM events WHERE id = 7").toInt(), 40);
}

// The export is written row by row, yet it is byte for byte what the JSON writer makes of the
// whole document, so files of earlier versions and of this one read alike.
void TestDataManager::exportIsTheWritersIndentedDocument()
{
    QVERIFY(exec("INSERT INTO tasks (id, title, notes, priority) VALUES (5, 'Quote \" and "
                 "back\\slash', 'line one' || char(10) || 'tab' || char(9) || char(1) || char(31) "
                 "|| ' é ✓ 𝄞', "
                 "3)"));
    // Whole numbers past 2^53 and fractions in integer columns, as a hand-edited file leaves.
    QVERIFY(exec("INSERT INTO tasks (id, title, sort_order, is_completed) VALUES (6, 'Big', "
                 "9007199254740993, 0.1)"));
    QVERIFY(exec("DELETE FROM day_entries"));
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
    const QByteArray file = R"({"_app": "TandryPlanner", "tasks": [
        {"id": 11, "title": "Step", "parent_task_id": 10},
        {"id": 10, "title": "Parent", "parent_task_id": null}]})";
    writeFile(path("step-first.json"), file);
    DataManager manager;
    QCOMPARE(imported(manager, path("step-first.json")).value(0), QVariant(true));
    QCOMPARE(scalar("SELECT parent_task_id FROM tasks WHERE id = 11").toInt(), 10);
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
    QVERIFY(scalar("SELECT notes FROM tasks WHERE id = 2").isNull());
}

void TestDataManager::badFilesChangeNothing_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("message");
    const QString failed = QStringLiteral("Import failed - data was not changed");
    QTest::newRow("unknown column")
        << QByteArray(R"({"_app": "TandryPlanner", "tasks": [{"id": 1, "title": "x", "evil": 1}]})")
        << failed;
    QTest::newRow("injected column name")
        << QByteArray(R"({"_app": "TandryPlanner", "tasks": [{"id": 1, "title) VALUES (1,'x');)"
                      R"( DROP TABLE events; --": "x"}]})")
        << failed;
    QTest::newRow("required column missing in a later row")
        << QByteArray(R"({"_app": "TandryPlanner", "tasks": [{"id": 1, "title": "a"}, {"id": 2}]})")
        << failed;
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
    QTest::newRow("more after the root object")
        << QByteArray(R"({"_app": "TandryPlanner", "tasks": []} {})")
        << QStringLiteral("Invalid JSON: ");
    QTest::newRow("trailing comma in a table")
        << QByteArray(R"({"_app": "TandryPlanner", "tasks": [{"id": 1, "title": "a"},]})")
        << QStringLiteral("Invalid JSON: ");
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
    const QByteArray before = dump();
    int backups = 0;
    DataManager manager(countingBackup(&backups, {}));
    const QVariantList result = imported(manager, path("bad.json"));
    QCOMPARE(result.value(0), QVariant(false));
    QVERIFY2(result.value(1).toString().startsWith(message),
             qPrintable(result.value(1).toString()));
    QCOMPARE(dump(), before);
    // A file refused on reading is refused before any backup is taken.
    const bool readAsSound = message.startsWith("Import failed") ||
                             QTest::currentDataTag() == QLatin1String("a row that isn't UTF-8");
    QCOMPARE(backups, readAsSound ? 1 : 0);
    // The connection is usable afterwards: no transaction was left open.
    QVERIFY(exec("INSERT INTO tasks (title) VALUES ('after')"));
}

void TestDataManager::failedExportKeepsThePreviousFile()
{
    writeFile(path("kept.json"), "previous export");
    // A table that can't be read is reported, not written as empty.
    QVERIFY(exec("ALTER TABLE day_entries RENAME TO day_entries_away"));
    DataManager manager;
    const QVariantList result = exported(manager, path("kept.json"));
    QVERIFY(exec("ALTER TABLE day_entries_away RENAME TO day_entries"));
    QCOMPARE(result.value(0), QVariant(false));
    QVERIFY(result.value(1).toString().contains("day_entries"));
    QCOMPARE(readFile(path("kept.json")), QByteArray("previous export"));

    QCOMPARE(exported(manager, path("no-such-folder/out.json")),
             (QVariantList{false, "Could not open file for writing"}));
}

void TestDataManager::eraseKeepsSettingsAfterABackup()
{
    int backups = 0;
    DataManager manager(countingBackup(&backups, {}));
    QSignalSpy done(&manager, &DataManager::importCompleted);
    QVERIFY(manager.resetAllData());
    QCOMPARE(backups, 1);
    QCOMPARE(done.takeFirst(), (QVariantList{true, "All data has been reset"}));
    QCOMPARE(scalar("SELECT COUNT(*) FROM tasks").toInt(), 0);
    QCOMPARE(scalar("SELECT value FROM user_settings WHERE key = 'user.name'").toString(), "Sam");
}

void TestDataManager::failedBackupStopsTheEraseAndTheImport()
{
    int backups = 0;
    DataManager manager(countingBackup(&backups, {false, {}, "The disk is full."}));
    writeFile(path("other.json"), R"({"_app": "TandryPlanner", "tasks": []})");
    const QByteArray before = dump();
    QSignalSpy done(&manager, &DataManager::importCompleted);
    QVERIFY(!manager.resetAllData());
    QCOMPARE(done.size(), 1);
    QCOMPARE(done.first().at(0).toBool(), false);
    QVERIFY(done.first().at(1).toString().endsWith("The disk is full."));
    QCOMPARE(dump(), before);

    const QVariantList result = imported(manager, path("other.json"));
    QCOMPARE(result.value(0), QVariant(false));
    QCOMPARE(result.value(1).toString(), QString("Nothing was imported: the backup before "
                                                 "importing failed. The disk is full."));
    QCOMPARE(dump(), before);
    QCOMPARE(backups, 2);
}

// An import replaces everything, so the data it replaces is kept first, and the message says
// where.
void TestDataManager::importLeavesABackupAndSaysWhere()
{
    int backups = 0;
    DataManager manager(countingBackup(&backups, {true, "/home/sam/Tandry Backups/x.db", {}}));
    writeFile(path("nearly-empty.json"), R"({"_app": "TandryPlanner", "events": []})");
    const QVariantList result = imported(manager, path("nearly-empty.json"));
    QCOMPARE(backups, 1);
    QCOMPARE(result,
             (QVariantList{true, "Data imported successfully. Your data from before the import "
                                 "is saved in \u201C/home/sam/Tandry Backups/x.db\u201D."}));
    QCOMPARE(scalar("SELECT COUNT(*) FROM tasks").toInt(), 0);
}

// While another writer holds the database, the import waits on its own thread: the window's
// event loop keeps turning, nothing else starts, and the import ends once the writer is done.
void TestDataManager::windowKeepsTurningWhileAnImportWaits()
{
    DataManager manager;
    QCOMPARE(exported(manager, path("all.json")).value(0), QVariant(true));
    {
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other-writer");
        other.setDatabaseName(Database::instance().connection().databaseName());
        QVERIFY(other.open());
        QSqlQuery hold(other);
        QVERIFY(hold.exec("BEGIN IMMEDIATE"));

        QSignalSpy done(&manager, &DataManager::importCompleted);
        QSignalSpy busy(&manager, &DataManager::busyChanged);
        QVERIFY(manager.importFromJson(path("all.json")));
        QVERIFY(manager.isBusy());
        QVERIFY(!manager.importFromJson(path("all.json")));
        QVERIFY(!manager.exportToJson(path("again.json")));
        QVERIFY(!manager.resetAllData());
        int ticks = 0;
        QTimer timer;
        connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
        timer.start(10);
        QTRY_VERIFY(ticks >= 20);
        QCOMPARE(done.size(), 0);

        QVERIFY(hold.exec("COMMIT"));
        QVERIFY(done.wait(20000));
        QCOMPARE(done.first().value(0), QVariant(true));
        QVERIFY(!manager.isBusy());
        QCOMPARE(busy.size(), 2);
    }
    QSqlDatabase::removeDatabase("other-writer");
}

TANDRY_TEST_MAIN(TestDataManager)

#include "tst_data_manager.moc"

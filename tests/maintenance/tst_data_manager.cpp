#include "data/Database.h"
#include "maintenance/DataManager.h"
#include "tests/common/TestMain.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>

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

} // namespace

class TestDataManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void roundTripKeepsIdsAndEmptiesOptionalTexts();
    void ownExportWithStepBeforeItsTaskImports();
    void membersTheFirstRowLacksAreIgnored();
    void badFilesChangeNothing_data();
    void badFilesChangeNothing();
    void failedExportKeepsThePreviousFile();
    void eraseKeepsSettingsAfterABackup();
    void failedBackupStopsTheErase();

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
    QSignalSpy exported(&manager, &DataManager::exportCompleted);
    QVERIFY(manager.exportToJson(path("all.json")));
    QCOMPARE(exported.takeFirst(), (QVariantList{true, "Data exported successfully"}));
    QVERIFY(exec("DELETE FROM tasks"));
    QVERIFY(exec("INSERT INTO tasks (id, title) VALUES (99, 'Stray')"));
    QSignalSpy imported(&manager, &DataManager::importCompleted);
    QVERIFY(manager.importFromJson(path("all.json")));
    QCOMPARE(imported.takeFirst(), (QVariantList{true, "Data imported successfully"}));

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

void TestDataManager::ownExportWithStepBeforeItsTaskImports()
{
    const QByteArray file = R"({"_app": "TandryPlanner", "tasks": [
        {"id": 11, "title": "Step", "parent_task_id": 10},
        {"id": 10, "title": "Parent", "parent_task_id": null}]})";
    writeFile(path("step-first.json"), file);
    DataManager manager;
    QVERIFY(manager.importFromJson(path("step-first.json")));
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
    QSignalSpy imported(&manager, &DataManager::importCompleted);
    QVERIFY(manager.importFromJson(path("later-row-with-more.json")));
    QCOMPARE(imported.takeFirst(), (QVariantList{true, "Data imported successfully"}));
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
}

void TestDataManager::badFilesChangeNothing()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, message);
    writeFile(path("bad.json"), file);
    const QByteArray before = dump();
    DataManager manager;
    QSignalSpy imported(&manager, &DataManager::importCompleted);
    QVERIFY(!manager.importFromJson(path("bad.json")));
    QCOMPARE(imported.size(), 1);
    QCOMPARE(imported.first().at(0).toBool(), false);
    QVERIFY2(imported.first().at(1).toString().startsWith(message),
             qPrintable(imported.first().at(1).toString()));
    QCOMPARE(dump(), before);
    // The connection is usable afterwards: no transaction was left open.
    QVERIFY(exec("INSERT INTO tasks (title) VALUES ('after')"));
}

void TestDataManager::failedExportKeepsThePreviousFile()
{
    writeFile(path("kept.json"), "previous export");
    // A table that can't be read is reported, not written as empty.
    QVERIFY(exec("ALTER TABLE day_entries RENAME TO day_entries_away"));
    DataManager manager;
    QSignalSpy exported(&manager, &DataManager::exportCompleted);
    QVERIFY(!manager.exportToJson(path("kept.json")));
    QVERIFY(exec("ALTER TABLE day_entries_away RENAME TO day_entries"));
    QCOMPARE(exported.size(), 1);
    QCOMPARE(exported.first().at(0).toBool(), false);
    QVERIFY(exported.first().at(1).toString().contains("day_entries"));
    QFile kept(path("kept.json"));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("previous export"));

    QVERIFY(!manager.exportToJson(path("no-such-folder/out.json")));
    QCOMPARE(exported.last(), (QVariantList{false, "Could not open file for writing"}));
}

void TestDataManager::eraseKeepsSettingsAfterABackup()
{
    int backups = 0;
    DataManager manager([&backups](QString *) {
        ++backups;
        return true;
    });
    QSignalSpy done(&manager, &DataManager::importCompleted);
    QVERIFY(manager.resetAllData());
    QCOMPARE(backups, 1);
    QCOMPARE(done.takeFirst(), (QVariantList{true, "All data has been reset"}));
    QCOMPARE(scalar("SELECT COUNT(*) FROM tasks").toInt(), 0);
    QCOMPARE(scalar("SELECT value FROM user_settings WHERE key = 'user.name'").toString(), "Sam");
}

void TestDataManager::failedBackupStopsTheErase()
{
    DataManager manager([](QString *error) {
        *error = QStringLiteral("The disk is full.");
        return false;
    });
    const QByteArray before = dump();
    QSignalSpy done(&manager, &DataManager::importCompleted);
    QVERIFY(!manager.resetAllData());
    QCOMPARE(done.size(), 1);
    QCOMPARE(done.first().at(0).toBool(), false);
    QVERIFY(done.first().at(1).toString().endsWith("The disk is full."));
    QCOMPARE(dump(), before);
}

TANDRY_TEST_MAIN(TestDataManager)

#include "tst_data_manager.moc"

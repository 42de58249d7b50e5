/*
 * Follows the program's start: a staged restore is swapped in, the database is opened and
 * migrated, the services are published to QML, and the main window is attached and let go. The
 * cases run in the order they are declared and build on state that lasts for the whole process:
 * the data folder with its lock, the one Database, and the system object that SystemServices
 * keeps. The database cases therefore need the restore before them, and the window case needs an
 * earlier case to have published the services. Reordering them, or running one alone, changes what
 * they find.
 */
#include "app/AppSystem.h"
#include "app/ContextPublisher.h"
#include "app/SystemServices.h"
#include "data/DataFolderLock.h"
#include "data/Database.h"
#include "maintenance/BackupManager.h"
#include "tests/common/TestMain.h"

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickWindow>
#include <QSqlQuery>
#include <QSysInfo>
#include <QTimer>

namespace {

// Every migration script compiled into the program.
int migrationCount()
{
    // The count serves as the expected highest schema version, which holds only while the scripts
    // are numbered from 1 without gaps: 12 scripts must end at version 12.
    return int(QDir(QStringLiteral(":/migrations"))
                   .entryList({QStringLiteral("*.sql")}, QDir::Files)
                   .size());
}

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TandryTest::ScriptErrorGuard::install(); }
    void startHidden_data();
    void startHidden();
    void startLineListsTheArguments_data();
    void startLineListsTheArguments();
    void stagedRestoreIsAppliedBeforeTheDatabaseOpens();
    void databaseIsCreatedAndMigrated();
    void rootContextFollowsFixedOrder();
    void timedChecksRunAtTheirIntervals();
    void noWindowToAttachIsReported();
    void mainWindowIsLetGoBeforeItGoes();
};

void TestStartup::startHidden_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("hidden");
    // The first entry is the program's own path, as in the argument list Qt supplies.
    QTest::newRow("none") << QStringList{"/bin/TandryPlanner"} << false;
    QTest::newRow("tray") << QStringList{"/bin/TandryPlanner", "--tray"} << true;
    // The word is matched with its case, and the next row shows that it counts at any position.
    QTest::newRow("capitals") << QStringList{"/bin/TandryPlanner", "--TRAY"} << false;
    QTest::newRow("among others") << QStringList{"/bin/TandryPlanner", "--after-restart", "--tray"}
                                  << true;
}

void TestStartup::startHidden()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, hidden);
    QCOMPARE(SystemServices::startHidden(arguments), hidden);
}

void TestStartup::startLineListsTheArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("ending");
    // The program's path is left out, and without further arguments the line ends at the colon
    // with no trailing space.
    QTest::newRow("none") << QStringList{"/bin/TandryPlanner"} << "- args:";
    QTest::newRow("restart from the tray")
        << QStringList{"/bin/TandryPlanner", "--tray", "--after-restart"}
        << "- args: --tray --after-restart";
}

void TestStartup::startLineListsTheArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, ending);
    SystemServices::setIdentity(qobject_cast<QApplication *>(qApp));
    // Passing all texts to one arg call fills the markers in a single pass, so a percent sign
    // followed by a digit inside one of the texts is not replaced again.
    const QString expected =
        QStringLiteral("Tandry Planner %1 starting - Qt %2 on %3 %4")
            .arg(QStringLiteral(TANDRY_VERSION), QString::fromLatin1(qVersion()),
                 QSysInfo::prettyProductName(), ending);
    QCOMPARE(SystemServices::startLine(arguments), expected);
}

// Runs first: a restore staged in the data folder replaces the file before it is opened.
void TestStartup::stagedRestoreIsAppliedBeforeTheDatabaseOpens()
{
    const QString staging =
        QDir(SystemServices::dataFolder()).filePath(QStringLiteral("staging.db"));
    // SQLite creates a missing file but not a missing folder.
    QDir().mkpath(SystemServices::dataFolder());
    {
        // A connection with its own name leaves the one that Database opens later untouched.
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("maker"));
        db.setDatabaseName(staging);
        QVERIFY(db.open());
        QSqlQuery q(db);
        // The tables are kept to a minimum; the event's title is the mark by which
        // databaseIsCreatedAndMigrated recognises this file.
        for (const char *sql : {"CREATE TABLE categories (id INTEGER PRIMARY KEY, name TEXT)",
                                "CREATE TABLE events (id INTEGER PRIMARY KEY, title TEXT)",
                                "CREATE TABLE tasks (id INTEGER PRIMARY KEY)",
                                "CREATE TABLE schema_version (version INTEGER PRIMARY KEY)",
                                "INSERT INTO events (title) VALUES ('from the backup')"})
            QVERIFY(q.exec(QString::fromLatin1(sql)));
        // At the newest version, so the migrations leave this small schema alone.
        for (int v = 1; v <= BackupManager::latestKnownSchemaVersion(); ++v)
            QVERIFY(q.exec(QStringLiteral("INSERT INTO schema_version VALUES (%1)").arg(v)));
        db.close();
    }
    // Must come after the block: Qt warns that a connection is still in use if it is removed while
    // a QSqlDatabase or QSqlQuery on it exists.
    QSqlDatabase::removeDatabase(QStringLiteral("maker"));
    QString error;
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^Restore staged from")));
    QVERIFY2(BackupManager::stageRestore(staging, SystemServices::dataFolder(), &error),
             qPrintable(error));

    // Not this process's folder yet: the swap waits.
    QTest::ignoreMessage(QtWarningMsg,
                         "Restore postponed: another Tandry is using the data folder");
    SystemServices::applyPendingRestore();
    // Postponed does not mean dropped: the staged restore must still be there for the second call.
    QVERIFY(BackupManager::hasPendingRestore(SystemServices::dataFolder()));

    int exitCode = -1;
    // Holding the folder's lock is the one thing that changes between the two calls to
    // applyPendingRestore, so it decides whether the swap happens.
    QVERIFY(SystemServices::claimDataFolder({}, &exitCode));
    QVERIFY(SystemServices::dataFolderLock()->isHeld());
    QTest::ignoreMessage(QtInfoMsg,
                         QRegularExpression(QStringLiteral("^Restored the database from")));
    QTest::ignoreMessage(QtInfoMsg, "Backup restore applied");
    SystemServices::applyPendingRestore();
    QVERIFY(!BackupManager::hasPendingRestore(SystemServices::dataFolder()));
    QVERIFY(QFile::exists(
        QDir(SystemServices::dataFolder()).filePath(SystemServices::databaseFileName())));
}

void TestStartup::databaseIsCreatedAndMigrated()
{
    // Opens the file the restore left in place. The connection stays open, and the cases that
    // publish the services pass its name on.
    QVERIFY(Database::instance().initialize());
    const QString file =
        QDir(SystemServices::dataFolder()).filePath(SystemServices::databaseFileName());
    // Canonical paths resolve symbolic links and relative parts, so two spellings of one file
    // compare equal.
    QCOMPARE(QFileInfo(Database::instance().connection().databaseName()).canonicalFilePath(),
             QFileInfo(file).canonicalFilePath());
    QSqlQuery q(Database::instance().connection());
    QVERIFY(q.exec(QStringLiteral("SELECT MAX(version) FROM schema_version")) && q.next());
    // The restored file already carries every version up to latestKnownSchemaVersion, so this also
    // requires that number to agree with the count of scripts.
    QCOMPARE(q.value(0).toInt(), migrationCount());
    QVERIFY(q.exec(QStringLiteral("SELECT title FROM events")) && q.next());
    // Shows that the restored file was opened, not a new one, and that its rows came through
    // initialize.
    QCOMPARE(q.value(0).toString(), QStringLiteral("from the backup"));
}

void TestStartup::rootContextFollowsFixedOrder()
{
    const QStringList fixedOrder = {
        "Theme",           "Stickers",         "Holidays",         "planner",    "Prefs",
        "SettingsManager", "categoryVM",       "eventVM",          "calendarVM", "taskVM",
        "rightNowVM",      "searchEngine",     "dataManager",      "appSystem",  "appUpdater",
        "canvasSync",      "scheduleImporter", "syllabusImporter", "startHidden"};
    QQmlApplicationEngine engine;
    ContextPublisher publisher(engine.rootContext());
    AppSystem *system = SystemServices::publishAll(
        engine, publisher, qApp, Database::instance().connection().connectionName());
    QVERIFY(system);
    QCOMPARE(SystemServices::appSystem(), system);

    // Whatever exists so far is published in the fixed order, ending with "startHidden".
    const QStringList names = publisher.names();
    QVERIFY(names.contains(QStringLiteral("appSystem")));
    QCOMPARE(names.last(), QStringLiteral("startHidden"));
    // Starting at -1 lets a first name at index 0 pass. Each name must then sit strictly further
    // on: "planner" (3) before "Prefs" (4) passes, the reverse fails. A repeated name fails too,
    // as does one missing from the list, for which indexOf gives -1.
    qsizetype position = -1;
    for (const QString &name : names) {
        const qsizetype at = fixedOrder.indexOf(name);
        QVERIFY2(at > position, qPrintable(name + QStringLiteral(" is out of order")));
        position = at;
    }
    QCOMPARE(engine.rootContext()->contextProperty(QStringLiteral("appSystem")).value<QObject *>(),
             system);
    QCOMPARE(engine.rootContext()->contextProperty(QStringLiteral("startHidden")).toBool(), false);

    // The backups copy the live connection.
    QVERIFY(system->backupNow());
    // Exactly one: the restore and the opening of the database must not have added entries of
    // their own.
    QCOMPARE(system->backups().size(), 1);
}

// As the program starts them: the feed syncs by itself every 3 hours and the update check runs
// every 6 hours.
void TestStartup::timedChecksRunAtTheirIntervals()
{
    QQmlApplicationEngine engine;
    ContextPublisher publisher(engine.rootContext());
    QVERIFY(SystemServices::publishAll(engine, publisher, qApp,
                                       Database::instance().connection().connectionName()));
    // A missing service, a missing timer and a stopped timer all give -1, which no expected
    // interval equals. Timers are found by object name, so renaming one in its service breaks this
    // lookup.
    const auto interval = [&engine](const char *service, const char *timerName) {
        const QObject *object =
            engine.rootContext()->contextProperty(QLatin1String(service)).value<QObject *>();
        const auto *timer =
            object ? object->findChild<QTimer *>(QLatin1String(timerName)) : nullptr;
        return timer && timer->isActive() ? timer->interval() : -1;
    };
    // Intervals are in milliseconds: 3 hours are 10,800,000 and 6 hours 21,600,000, both well
    // within an int.
    QCOMPARE(interval("canvasSync", "syncTimer"), 3 * 60 * 60 * 1000);
    QCOMPARE(interval("appUpdater", "updateCheckTimer"), 6 * 60 * 60 * 1000);
}

void TestStartup::noWindowToAttachIsReported()
{
    // Nothing is loaded, so the engine has no root object; attaching must then warn and return.
    QQmlApplicationEngine engine;
    QTest::ignoreMessage(QtWarningMsg, "SystemServices: no main window to attach to");
    SystemServices::attachMainWindow(engine);
}

// The engine destroys the window before the system object: by then the system object must
// no longer watch it, or it sees the events of a half-destroyed window.
void TestStartup::mainWindowIsLetGoBeforeItGoes()
{
    // Left over from the cases that called publishAll; this one publishes nothing itself.
    AppSystem *system = SystemServices::appSystem();
    QVERIFY(system);
    QQmlApplicationEngine engine;
    engine.loadData("import QtQuick\nWindow { width: 200; height: 100 }");
    QTest::ignoreMessage(QtInfoMsg, "SystemServices: main window attached");
    SystemServices::attachMainWindow(engine);
    QVERIFY(system->window());
    // A QML Window is hidden unless told otherwise, and the source above does not set visible, so
    // it is attaching that shows it.
    QVERIFY(system->window()->isVisible());

    // Has to happen while the engine still exists: the engine is local and takes its window along
    // at the end of this function, while the system object lives on.
    SystemServices::detachMainWindow();
    QCOMPARE(system->window(), nullptr);
    // Closing it is now the window's own business: no quit is set off.
    qobject_cast<QQuickWindow *>(engine.rootObjects().first())->close();
    // Gives queued events time to run, so a quit set off with a delay by the close would be
    // noticed as well.
    QTest::qWait(20);
    QVERIFY(!system->isQuitting());
}

TANDRY_TEST_MAIN(TestStartup)
#include "tst_startup.moc"

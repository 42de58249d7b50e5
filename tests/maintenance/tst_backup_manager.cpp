/*
 * Runs BackupManager against real SQLite files in a temporary folder, through daily backups,
 * safety copies and restores. A restore goes in two steps: stageRestore checks a file and leaves a
 * copy and a marker in the data folder, and applyPendingRestore later swaps that copy in under the
 * folder lock. The fixture opens a live WAL database before each test, and a test has to close
 * that connection before it applies a restore. The clock and the write gate are shared by the
 * whole process, so tests that change them also set them back.
 */
#include "data/DataFolderLock.h"
#include "data/WriteGate.h"
#include "maintenance/BackupManager.h"
#include "models/Clock.h"
#include "tests/common/TestMain.h"

#include <QDir>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

// The manager is given this connection name, not a handle, and finds the live database through it.
const QString liveName = QStringLiteral("tandry-test-live");

// A small database with the planner's own tables, as the migrations leave them.
void createPlannerSchema(QSqlDatabase db, int schemaVersion = 3)
{
    // A failed QVERIFY in a helper returns from the helper alone; the failure is recorded, but the
    // calling test runs on.
    QSqlQuery q(db);
    QVERIFY(q.exec("CREATE TABLE categories (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT)"));
    QVERIFY(q.exec("CREATE TABLE events (id INTEGER PRIMARY KEY AUTOINCREMENT, title TEXT)"));
    QVERIFY(q.exec("CREATE TABLE tasks (id INTEGER PRIMARY KEY AUTOINCREMENT, title TEXT)"));
    QVERIFY(q.exec("CREATE TABLE schema_version (version INTEGER PRIMARY KEY, applied_at TEXT)"));
    // Adds one row per version: 3 gives rows 1, 2 and 3, while 0 leaves the table empty, which is
    // how a database without schema history is made.
    for (int v = 1; v <= schemaVersion; ++v)
        QVERIFY(q.exec(QStringLiteral("INSERT INTO schema_version (version) VALUES (%1)").arg(v)));
}

// Returns the handle even when opening failed, so the caller has to check isOpen().
QSqlDatabase openLive(const QString &path)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), liveName);
    db.setDatabaseName(path);
    if (db.open()) {
        // In WAL mode new commits go to the -wal file first, the state in which a plain copy of
        // the main file would miss them.
        QSqlQuery(db).exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    }
    return db;
}

// The caller must drop its own handle first. The inner block ends the local one before
// removeDatabase, which otherwise warns that the connection is still in use. The `false` keeps the
// lookup from opening a closed connection.
void closeLive()
{
    {
        QSqlDatabase db = QSqlDatabase::database(liveName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(liveName);
}

void addEvent(QSqlDatabase db, const QString &title)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT INTO events (title) VALUES (?)"));
    q.addBindValue(title);
    QVERIFY(q.exec());
}

// Reads through a second connection, so it sees what is committed in the file at `path`, whichever
// connection wrote it. Ordering by id gives the titles in the order they were added. A file that
// can't be opened or has no events table gives an empty list.
QStringList eventTitles(const QString &path)
{
    QStringList titles;
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("reader"));
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery q(QStringLiteral("SELECT title FROM events ORDER BY id"), db);
            while (q.next())
                titles << q.value(0).toString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("reader"));
    return titles;
}

// Keeps just the permission bits, so a regular file's 0100600 becomes 0600. A failed stat gives
// -1, which equals no real mode.
int modeOf(const QString &path)
{
    struct stat info
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
}

// Replaces the whole content. The parent folder must exist, and the data reaches the file when
// `file` closes at the end of the function.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A missing file reads as empty, the same as a file with no bytes, so comparing two reads can't
// tell these apart.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Tells whether SQLite's quick check accepts the file. That check skips comparing indexes with
// their tables, and the tests use it to show that a file they spoiled needs a stricter look.
bool quickCheckPasses(const QString &path)
{
    bool passes = false;
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("checker"));
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery q(db);
            passes = q.exec(QStringLiteral("PRAGMA quick_check")) && q.next() &&
                     q.value(0).toString() == QLatin1String("ok");
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("checker"));
    return passes;
}

// Builds a standalone database file at path through a throw-away connection.
template <typename Fill> void buildDatabase(const QString &path, Fill fill)
{
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("builder"));
        db.setDatabaseName(path);
        QVERIFY(db.open());
        // This connection stays in SQLite's default rollback-journal mode, so after closing, all
        // content is in the one file, ready to be altered or offered for a restore.
        fill(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("builder"));
}

} // namespace

// Qt Test finds the private slots by itself and runs init() and cleanup() around each test, and
// around each data row of refusedFilesChangeNothing(). Every run therefore starts with a new
// folder, a held lock and a live database without events.
class TestBackupManager : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void backupIncludesWritesStillInTheWal();
    void backupIfDueWritesOncePerDay();
    void dailyBackupWaitsWhileTheDataIsReplaced();
    void pruneKeepsFourteenAndLeavesForeignFiles();
    void backupFailuresGiveMessages();
    void restoreRoundTripKeepsCopyOfReplacedDatabase();
    // Qt Test pairs this with the test of the same name by its _data suffix, so both have to be
    // renamed together.
    void refusedFilesChangeNothing_data();
    void refusedFilesChangeNothing();
    void failedOpenAfterSwapPutsOldDatabaseBack();
    void skippedWhenStagedCopyIsGone();
    void keptCopiesOfOneSecondAreNumbered();
    void safetyCopiesLiveApartFromTheDailyBackups();
    void restoreWaitsWhileAnotherProcessHoldsTheFolder();

private:
    // Paths are relative to the temporary folder, so they work from init() until cleanup() resets
    // m_dir.
    QString path(const QString &name) const { return m_dir->filePath(name); }
    QString liveDb() const { return path(QStringLiteral("data/tandry_planner.db")); }
    QString dataFolder() const { return path(QStringLiteral("data")); }
    QString backupFolder() const { return path(QStringLiteral("Tandry Backups")); }

    // Declared so that destruction, which runs in reverse, drops the database handle first, then
    // the lock and last the folder that holds the files of both.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<DataFolderLock> m_lock;
    QSqlDatabase m_live;
};

void TestBackupManager::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QDir().mkpath(dataFolder());
    // The lock file lies inside the data folder, so the folder has to exist by now. The lock is
    // taken before the database is opened.
    m_lock = std::make_unique<DataFolderLock>(dataFolder());
    QVERIFY(m_lock->tryLock(0));
    m_live = openLive(liveDb());
    QVERIFY(m_live.isOpen());
    createPlannerSchema(m_live);
}

void TestBackupManager::cleanup()
{
    // This handle must go before closeLive() removes the connection. Restore tests have already
    // closed it; closing an invalid handle and removing an unknown name then do nothing.
    m_live = QSqlDatabase();
    closeLive();
    m_lock.reset();
    m_dir.reset();
}

void TestBackupManager::backupIncludesWritesStillInTheWal()
{
    addEvent(m_live, QStringLiteral("Lab report"));
    // Checks the starting point: without pages waiting in the WAL, a backup that copied just the
    // main file would pass as well.
    QVERIFY(QFileInfo(liveDb() + QStringLiteral("-wal")).size() > 0);

    BackupManager manager(backupFolder(), liveName);
    QSignalSpy changed(&manager, &BackupManager::backupsChanged);
    QVERIFY(manager.backupNow());
    QVERIFY(manager.lastError().isEmpty());
    QCOMPARE(changed.size(), 1);

    const QString name = BackupManager::backupFileName(QDate::currentDate());
    const QString file = QDir(backupFolder()).filePath(name);
    QCOMPARE(eventTitles(file), QStringList{QStringLiteral("Lab report")});
    // A finished backup is one self-contained file: neither the .part name nor a WAL of its own
    // may remain beside it.
    QVERIFY(!QFile::exists(file + QStringLiteral(".part")));
    QVERIFY(!QFile::exists(file + QStringLiteral("-wal")));
    QVERIFY(BackupManager::validateBackup(file));
    // A copy of everything is as private as the database itself.
    QCOMPARE(modeOf(backupFolder()), 0700);
    QCOMPARE(modeOf(file), 0600);

    const QVariantList list = manager.backups();
    QCOMPARE(list.size(), 1);
    const QVariantMap entry = list.first().toMap();
    QCOMPARE(entry.value("fileName").toString(), name);
    QCOMPARE(entry.value("date").toString(), QDate::currentDate().toString(Qt::ISODate));
    QCOMPARE(entry.value("path").toString(), QFileInfo(file).absoluteFilePath());
    // Sizes are rounded up to whole kilobytes: 4096 bytes give 4, and 4097 give (4097 + 1023) /
    // 1024 = 5.
    QCOMPARE(entry.value("sizeKB").toLongLong(), (QFileInfo(file).size() + 1023) / 1024);
    QVERIFY(manager.lastBackupTime().isValid());
}

// Copies taken before an import or an erase have names of their own: never a day's backup, each
// unique within one second and across both reasons, so they list in the order they were taken.
// The daily rotation never deletes one, nor counts one among its 14, and one restores as any
// backup does.
void TestBackupManager::safetyCopiesLiveApartFromTheDailyBackups()
{
    const QDate day(2031, 5, 20);
    // Pinning the clock puts all three copies into the same second, which forces the numbering,
    // and makes the expected names constant.
    Clock::setNow(QDateTime(day, QTime(9, 5, 7)));
    // A failed check returns from the test early; the guard resets the clock then too, so later
    // tests don't run in 2031.
    const auto unpin = qScopeGuard([] { Clock::reset(); });
    QDir().mkpath(backupFolder());
    const QDir folder(backupFolder());
    // Fifteen daily files, from 5 to 19 May. The pinned day has none, so a file of that name could
    // come from nothing but a backup of that day.
    for (int i = 1; i <= 15; ++i)
        writeFile(folder.filePath(BackupManager::backupFileName(day.addDays(-i))), "daily");
    const QString daily = folder.filePath(BackupManager::backupFileName(day));

    addEvent(m_live, QStringLiteral("Before the first import"));
    QString error;
    using Reason = BackupManager::SafetyReason;
    const QString first =
        BackupManager::writeSafetyCopy(m_live, backupFolder(), Reason::Import, &error);
    addEvent(m_live, QStringLiteral("Before the erase"));
    const QString second =
        BackupManager::writeSafetyCopy(m_live, backupFolder(), Reason::Erase, &error);
    // The number counts across both reasons: this is the second import copy but the third copy of
    // the second, so it ends in -3.
    const QString third =
        BackupManager::writeSafetyCopy(m_live, backupFolder(), Reason::Import, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(QFileInfo(first).fileName(), QStringLiteral("before-import-20310520-090507.db"));
    QCOMPARE(QFileInfo(second).fileName(), QStringLiteral("before-erase-20310520-090507-2.db"));
    QCOMPARE(QFileInfo(third).fileName(), QStringLiteral("before-import-20310520-090507-3.db"));
    // Taking a safety copy must not pass for the day's backup, or the daily one would be skipped.
    QVERIFY(!QFile::exists(daily));
    // Each copy holds the events present when it was taken, so the first lacks the one added
    // before the erase.
    QCOMPARE(eventTitles(first), QStringList{"Before the first import"});
    QCOMPARE(eventTitles(second), (QStringList{"Before the first import", "Before the erase"}));
    QCOMPARE(modeOf(second), 0600);

    BackupManager manager(backupFolder(), liveName);
    QVERIFY(manager.backupNow());
    // The new backup makes sixteen daily files; 5 and 6 May are dropped, and 7 to 20 May remain.
    // The three safety copies are in the same folder but not in the count.
    QCOMPARE(manager.listBackupFiles().size(), 14);
    QCOMPARE(manager.listBackupFiles().first(), BackupManager::backupFileName(day));
    QVERIFY(QFile::exists(first) && QFile::exists(second) && QFile::exists(third));

    // Has the right prefix but no full date and time, so the list below must leave it out.
    writeFile(folder.filePath(QStringLiteral("before-import-2031.db")), "not a copy's name");
    const QVariantList copies = manager.safetyCopies();
    QCOMPARE(copies.size(), 3);
    QStringList order;
    for (const QVariant &copy : copies)
        order << copy.toMap().value("path").toString();
    // Newest first. All three share one time, so the order has to come from the number at the end
    // of the name.
    QCOMPARE(order, (QStringList{third, second, first}));
    const QVariantMap erase = copies.at(1).toMap();
    QCOMPARE(erase.value("reason").toString(), QStringLiteral("erase"));
    QCOMPARE(erase.value("date").toString(), QStringLiteral("2031-05-20"));
    QCOMPARE(erase.value("time").toString(), QStringLiteral("2031-05-20T09:05:07"));
    QCOMPARE(erase.value("sizeKB").toLongLong(), (QFileInfo(second).size() + 1023) / 1024);

    QVERIFY2(BackupManager::stageRestore(second, dataFolder(), &error), qPrintable(error));
}

void TestBackupManager::backupIfDueWritesOncePerDay()
{
    // The day is the planner's clock, not the system date.
    const QDate day(2031, 5, 20);
    // A date far from the system's shows which clock names the file, and one minute before
    // midnight is still that day.
    Clock::setNow(QDateTime(day, QTime(23, 59)));
    const auto unpin = qScopeGuard([] { Clock::reset(); });
    BackupManager manager(backupFolder(), liveName);
    QVERIFY(manager.backupIfDue());
    QCOMPARE(manager.listBackupFiles(), QStringList{BackupManager::backupFileName(day)});
    const QString file = QDir(backupFolder()).filePath(BackupManager::backupFileName(day));
    // The marker text would be lost if the second call wrote again. It isn't a database either, so
    // the day counts as done because the file is there, not because of what it holds.
    writeFile(file, "kept as it is");
    // Created after the first backup, so it counts signals of the second call alone.
    QSignalSpy changed(&manager, &BackupManager::backupsChanged);
    // True here means that the day has its backup, not that one was just written.
    QVERIFY(manager.backupIfDue());
    QCOMPARE(changed.size(), 0);
    QCOMPARE(readFile(file), QByteArray("kept as it is"));

    // A manual backup replaces the day's file.
    QVERIFY(manager.backupNow());
    // The marker text has no SQLite header, so finding one proves that the file was replaced.
    QVERIFY(BackupManager::hasSqliteHeader(file));
}

// The timer's backup waits for an import or an erase to end and is then written; one asked for
// meanwhile is refused with the reason.
void TestBackupManager::dailyBackupWaitsWhileTheDataIsReplaced()
{
    BackupManager manager(backupFolder(), liveName);
    WriteGate::instance().close(QStringLiteral("Tandry is importing your data."), [] {});
    // False because nothing has been written yet, but the request is remembered and carried out
    // once the gate opens.
    QVERIFY(!manager.backupIfDue());
    QVERIFY(!manager.backupNow());
    QCOMPARE(manager.lastError(), QStringLiteral("Tandry is importing your data."));
    // Runs the event loop for a moment, so that a backup wrongly started behind the closed gate
    // would have time to appear.
    QTest::qWait(50);
    QVERIFY(manager.listBackupFiles().isEmpty());
    WriteGate::instance().open();
    // Nothing asks the manager again: the file must come from the request made while the gate was
    // closed. The macro keeps the event loop running until it does.
    QTRY_COMPARE(manager.listBackupFiles(),
                 QStringList{BackupManager::backupFileName(Clock::today())});
}

void TestBackupManager::pruneKeepsFourteenAndLeavesForeignFiles()
{
    QDir().mkpath(backupFolder());
    const QDir folder(backupFolder());
    // The loop makes fifteen files, for the days from 30 to 16 days ago, so none collides with
    // today's backup.
    const QDate first = QDate::currentDate().addDays(-30);
    for (int i = 0; i < 15; ++i)
        writeFile(folder.filePath(BackupManager::backupFileName(first.addDays(i))), "old");
    // Near misses of the daily name: another name altogether, a date that doesn't exist, a month
    // and day without leading zeros, and an extra suffix. None may be counted or deleted.
    const QStringList foreign = {QStringLiteral("notes.db"), QStringLiteral("tandry-2026-02-30.db"),
                                 QStringLiteral("tandry-2026-1-5.db"),
                                 QStringLiteral("tandry-2026-01-05.db.bak")};
    for (const QString &name : foreign)
        writeFile(folder.filePath(name), "mine");
    // An unfinished file of an earlier run is the exception: the next backup clears it away.
    writeFile(folder.filePath(QStringLiteral("tandry-2026-01-01.db.part")), "leftover");

    BackupManager manager(backupFolder(), liveName);
    QSignalSpy changed(&manager, &BackupManager::backupsChanged);
    QVERIFY(manager.backupNow());
    QCOMPARE(changed.size(), 2); // once by the prune, once by the backup

    const QStringList kept = manager.listBackupFiles();
    QCOMPARE(kept.size(), 14);
    QCOMPARE(kept.first(), BackupManager::backupFileName(QDate::currentDate()));
    // Fifteen old files and today's make sixteen, so the two oldest go. The list is newest first
    // and ends with the third old file, first + 2 days.
    QCOMPARE(kept.last(), BackupManager::backupFileName(first.addDays(2)));
    QVERIFY(!folder.exists(BackupManager::backupFileName(first.addDays(1))));
    for (const QString &name : foreign)
        QCOMPARE(readFile(folder.filePath(name)), QByteArray("mine"));
    QVERIFY(!folder.exists(QStringLiteral("tandry-2026-01-01.db.part")));
}

void TestBackupManager::backupFailuresGiveMessages()
{
    BackupManager closed(backupFolder(), QStringLiteral("no-such-connection"));
    QVERIFY(!closed.backupNow());
    QCOMPARE(closed.lastError(), QStringLiteral("The database isn't open."));

    // A file in the middle of the path makes creating the folder fail whatever rights the user
    // running the test has.
    writeFile(path(QStringLiteral("blocker")), "a file where a folder should be");
    const QString impossible = path(QStringLiteral("blocker/Tandry Backups"));
    BackupManager blocked(impossible, liveName);
    // Has to be set before the call that warns. Qt Test also fails the test if the message never
    // comes, so this checks the warning as well.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Backup failed:")));
    QVERIFY(!blocked.backupNow());
    QCOMPARE(blocked.lastError(),
             QStringLiteral("Couldn't create the backup folder %1.").arg(impossible));

    // A quote in the folder name is just a character.
    BackupManager quoted(path(QStringLiteral("it's backups")), liveName);
    QVERIFY(quoted.backupNow());
    // No backup has created this manager's folder: the others used different ones. A missing
    // folder gives an empty list and an invalid time.
    QVERIFY(closed.backups().isEmpty());
    QVERIFY(!closed.lastBackupTime().isValid());
}

void TestBackupManager::restoreRoundTripKeepsCopyOfReplacedDatabase()
{
    addEvent(m_live, QStringLiteral("A"));
    BackupManager manager(backupFolder(), liveName);
    QVERIFY(manager.backupNow());
    // Added after the backup, so the titles tell the files apart: A alone is the backup, A and B
    // the replaced database.
    addEvent(m_live, QStringLiteral("B"));

    const QString backup = manager.backups().first().toMap().value("path").toString();
    // Makes the backup read-only. The staged copy must not inherit that, as the mode check below
    // shows, since it is to become a database that can be written.
    QFile::setPermissions(backup, QFile::ReadOwner | QFile::ReadUser);
    QString error;
    QVERIFY2(BackupManager::stageRestore(backup, dataFolder(), &error), qPrintable(error));
    QVERIFY(BackupManager::hasPendingRestore(dataFolder()));
    QCOMPARE(modeOf(path(QStringLiteral("data/restore-pending.db"))), 0600);
    // The marker file records which backup was chosen; trimming removes the line end after the
    // path.
    QCOMPARE(
        QString::fromUtf8(readFile(path(QStringLiteral("data/restore-pending.txt")))).trimmed(),
        backup);
    QCOMPARE(eventTitles(liveDb()), (QStringList{"A", "B"})); // staging leaves the live file alone

    // The swap replaces the file, so no connection of this process may still have it open.
    m_live = QSqlDatabase();
    closeLive();
    QVERIFY(BackupManager::applyPendingRestore(*m_lock, QStringLiteral("tandry_planner.db")));
    QCOMPARE(eventTitles(liveDb()), QStringList{"A"});
    QVERIFY(!BackupManager::hasPendingRestore(dataFolder()));
    QVERIFY(!QFile::exists(path(QStringLiteral("data/restore-pending.db"))));

    // The replaced database stays in the data folder under a dated name. It still has B, so a
    // restore chosen by mistake can be taken back.
    const QStringList kept = QDir(dataFolder()).entryList({QStringLiteral("before-restore-*.db")});
    QCOMPARE(kept.size(), 1);
    QCOMPARE(eventTitles(QDir(dataFolder()).filePath(kept.first())), (QStringList{"A", "B"}));
    QCOMPARE(modeOf(QDir(dataFolder()).filePath(kept.first())), 0600);
    QCOMPARE(modeOf(liveDb()), 0600);

    // Nothing pending: nothing happens.
    QVERIFY(!BackupManager::applyPendingRestore(*m_lock, QStringLiteral("tandry_planner.db")));
}

void TestBackupManager::refusedFilesChangeNothing_data()
{
    // `kind` selects the file that the test builds, and `message` is the exact text the user
    // should get.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing") << "missing"
                             << "The backup file doesn't exist.";
    QTest::newRow("text file named like a backup") << "text"
                                                   << "That file isn't a Tandry backup.";
    QTest::newRow("sqlite without planner tables") << "foreign"
                                                   << "That file isn't a Tandry backup.";
    QTest::newRow("planner tables but no schema history") << "noversion"
                                                          << "That file isn't a Tandry backup.";
    QTest::newRow("newer schema") << "newer"
                                  << "That backup comes from a newer version of Tandry.";
    QTest::newRow("damaged pages") << "damaged"
                                   << "The backup file is damaged.";
    QTest::newRow("cut by one byte") << "cut"
                                     << "The backup file is damaged.";
    QTest::newRow("index out of step with its table") << "index"
                                                      << "The backup file is damaged.";
}

void TestBackupManager::refusedFilesChangeNothing()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);

    // An earlier choice is staged; a refused one must leave it and the live file alone.
    addEvent(m_live, QStringLiteral("A"));
    BackupManager manager(backupFolder(), liveName);
    QVERIFY(manager.backupNow());
    const QString good = manager.backups().first().toMap().value("path").toString();
    QString error;
    // Stages a good backup first, so that there is something for the refusal to spoil.
    QVERIFY(BackupManager::stageRestore(good, dataFolder(), &error));
    const QByteArray stagedBefore = readFile(path(QStringLiteral("data/restore-pending.db")));
    const QByteArray markerBefore = readFile(path(QStringLiteral("data/restore-pending.txt")));

    // Named like a real daily backup, so a refusal has to come from the content. The kind
    // "missing" matches no branch below and leaves the file uncreated.
    const QString candidate = path(QStringLiteral("tandry-2026-10-14.db"));
    if (kind == "text") {
        writeFile(candidate, "just some notes\n");
    } else if (kind == "foreign") {
        buildDatabase(candidate, [](QSqlDatabase db) {
            QSqlQuery(db).exec("CREATE TABLE recipes (id INTEGER)");
        });
    } else if (kind == "noversion") {
        // Version 0 creates all the tables but no version row.
        buildDatabase(candidate, [](QSqlDatabase db) { createPlannerSchema(db, 0); });
    } else if (kind == "newer") {
        buildDatabase(candidate, [](QSqlDatabase db) {
            createPlannerSchema(db);
            // The tables are genuine and versions 1 to 3 are there; the highest row alone marks
            // the file as too new.
            QSqlQuery(db).exec("INSERT INTO schema_version (version) VALUES (99)");
        });
    } else if (kind == "damaged") {
        buildDatabase(candidate, [](QSqlDatabase db) {
            createPlannerSchema(db);
            // 300 titles of 200 characters are 60000 bytes of text, enough to pass the 32768 bytes
            // required below.
            for (int i = 0; i < 300; ++i)
                addEvent(db, QString(200, QLatin1Char('x')));
        });
        QFile file(candidate);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.size() > 8 * 4096);
        // Leaves the first 4096 bytes alone and overwrites the next 16384, up to offset 20480. The
        // header still says SQLite, so the file is judged damaged rather than foreign.
        file.seek(4096);
        file.write(QByteArray(4 * 4096, '\xA5'));
    } else if (kind == "cut") {
        // The quick check passes such a file; its last page is torn.
        QVERIFY(QFile::copy(good, candidate));
        QFile file(candidate);
        QVERIFY(file.resize(file.size() - 1));
        // Confirms the premise: if the quick check did reject this file, the row would no longer
        // show that a restore needs more than that.
        QVERIFY(quickCheckPasses(candidate));
    } else if (kind == "index") {
        // An index whose entries no longer match its table: only the full check sees it.
        buildDatabase(candidate, [](QSqlDatabase db) {
            createPlannerSchema(db);
            QSqlQuery q(db);
            QVERIFY(q.exec("CREATE INDEX idx_events_title ON events(title)"));
            for (const char *title : {"Essay", "Lab", "Shift"})
                addEvent(db, QString::fromLatin1(title));
            // Lets the next statement edit the stored schema directly, which SQLite otherwise
            // refuses.
            QVERIFY(q.exec("PRAGMA writable_schema=ON"));
            // Changes the index's definition without rebuilding it: its entries still hold titles
            // such as "Essay", while the schema now says they hold ids.
            QVERIFY(q.exec("UPDATE sqlite_master SET sql = 'CREATE INDEX idx_events_title ON "
                           "events(id)' WHERE name = 'idx_events_title'"));
        });
        QVERIFY(quickCheckPasses(candidate));
    }
    // Empty for the missing file, and still empty afterwards unless the refusal created something
    // there.
    const QByteArray candidateBefore = readFile(candidate);

    // Cleared so that the text compared below comes from this call and not from the staging above.
    error.clear();
    QVERIFY(!BackupManager::stageRestore(candidate, dataFolder(), &error));
    QCOMPARE(error, message);
    QCOMPARE(readFile(path(QStringLiteral("data/restore-pending.db"))), stagedBefore);
    QCOMPARE(readFile(path(QStringLiteral("data/restore-pending.txt"))), markerBefore);
    QCOMPARE(readFile(candidate), candidateBefore);
    QCOMPARE(eventTitles(liveDb()), QStringList{"A"});
    // A refusal leaves no working copy behind in the data folder.
    QVERIFY(!QFile::exists(path(QStringLiteral("data/restore-incoming.db"))));
    // Direct validation reaches the same verdict, and a caller that doesn't want the message may
    // pass null.
    QVERIFY(!BackupManager::validateBackup(candidate, nullptr));
}

void TestBackupManager::failedOpenAfterSwapPutsOldDatabaseBack()
{
    addEvent(m_live, QStringLiteral("A"));
    BackupManager manager(backupFolder(), liveName);
    QVERIFY(manager.backupNow());
    addEvent(m_live, QStringLiteral("B"));
    QString error;
    QVERIFY(BackupManager::stageRestore(manager.backups().first().toMap().value("path").toString(),
                                        dataFolder(), &error));
    m_live = QSqlDatabase();
    closeLive();

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Restore undone:")));
    // The callback plays the part of opening the restored database and reports failure. Returning
    // false makes the manager undo the swap, and its message ends up in the warning expected
    // above.
    const bool applied = BackupManager::applyPendingRestore(
        *m_lock, QStringLiteral("tandry_planner.db"), [](const QString &, QString *message) {
            *message = QStringLiteral("disk I/O error");
            return false;
        });
    QVERIFY(!applied);
    // B was added after the backup, so its presence shows that the old database is back and not
    // the restored one.
    QCOMPARE(eventTitles(liveDb()), (QStringList{"A", "B"}));
    // The pattern has no extension, so it also catches side files. After an undo the old database
    // is live again, and no kept copy may remain.
    QVERIFY(QDir(dataFolder()).entryList({QStringLiteral("before-restore-*")}).isEmpty());
}

void TestBackupManager::skippedWhenStagedCopyIsGone()
{
    addEvent(m_live, QStringLiteral("A"));
    // Writes the marker alone, without restore-pending.db, as if the staged copy had been deleted.
    writeFile(path(QStringLiteral("data/restore-pending.txt")),
              "/somewhere/tandry-2026-10-14.db\n");
    m_live = QSqlDatabase();
    closeLive();
    QTest::ignoreMessage(QtWarningMsg, "Restore skipped: \"The backup file doesn't exist.\"");
    QVERIFY(!BackupManager::applyPendingRestore(*m_lock, QStringLiteral("tandry_planner.db")));
    // The marker is cleared as well, so the next start doesn't try the same restore again.
    QVERIFY(!BackupManager::hasPendingRestore(dataFolder()));
    QCOMPARE(eventTitles(liveDb()), QStringList{"A"});
}

void TestBackupManager::keptCopiesOfOneSecondAreNumbered()
{
    addEvent(m_live, QStringLiteral("A"));
    BackupManager manager(backupFolder(), liveName);
    QVERIFY(manager.backupNow());
    QString error;
    QVERIFY(BackupManager::stageRestore(manager.backups().first().toMap().value("path").toString(),
                                        dataFolder(), &error));
    m_live = QSqlDatabase();
    closeLive();

    // Two restores already kept a copy in this second (or the next, should the clock tick).
    const QDateTime now = QDateTime::currentDateTime();
    QStringList stamps;
    // Fills both the plain and the -2 name for this second and the next, so whichever of them the
    // restore falls in, the first free name ends in -3.
    for (int seconds : {0, 1}) {
        const QString stamp = now.addSecs(seconds).toString(QStringLiteral("yyyyMMdd-HHmmss"));
        stamps << stamp;
        writeFile(path(QStringLiteral("data/before-restore-%1.db").arg(stamp)), "first");
        writeFile(path(QStringLiteral("data/before-restore-%1-2.db").arg(stamp)), "second");
    }
    QVERIFY(BackupManager::applyPendingRestore(*m_lock, QStringLiteral("tandry_planner.db")));

    const QStringList third =
        QDir(dataFolder()).entryList({QStringLiteral("before-restore-*-3.db")});
    QCOMPARE(third.size(), 1);
    // "before-restore-" is 15 characters long and so is the stamp, so mid(15, 15) of
    // "before-restore-20310520-090507-3.db" gives "20310520-090507".
    QVERIFY(stamps.contains(third.first().mid(15, 15)));
    QCOMPARE(eventTitles(QDir(dataFolder()).filePath(third.first())), QStringList{"A"});
    // The copies already there must not be overwritten, in either second.
    for (const QString &stamp : stamps) {
        QCOMPARE(readFile(path(QStringLiteral("data/before-restore-%1.db").arg(stamp))),
                 QByteArray("first"));
    }
}

// Another process (here a shell holding the lock) may have the database open: deleting the
// file under it would succeed on Linux and lose its later writes, so the swap waits.
void TestBackupManager::restoreWaitsWhileAnotherProcessHoldsTheFolder()
{
    addEvent(m_live, QStringLiteral("A"));
    BackupManager manager(backupFolder(), liveName);
    QVERIFY(manager.backupNow());
    addEvent(m_live, QStringLiteral("B"));
    QString error;
    QVERIFY(BackupManager::stageRestore(manager.backups().first().toMap().value("path").toString(),
                                        dataFolder(), &error));
    m_live = QSqlDatabase();
    closeLive();
    // Gives up the test's own lock, or the shell below couldn't take it.
    m_lock.reset();

    QProcess holder;
    // The shell opens the lock file, passed as $1, on descriptor 9 and locks it, or gives up at
    // once if it can't. The word "held" is printed after the lock is taken. The final exec turns
    // the shell itself into sleep, so killing this one process frees the lock; a separate child
    // would live on and keep it.
    holder.start(QStringLiteral("sh"),
                 {QStringLiteral("-c"),
                  QStringLiteral("exec 9>>\"$1\" && flock -n 9 && echo held && exec sleep 60"),
                  QStringLiteral("sh"),
                  QDir(dataFolder()).filePath(DataFolderLock::lockFileName())});
    // Waiting for the output ensures that the lock is held before the test tries to take it.
    QVERIFY(holder.waitForReadyRead(10000));
    QCOMPARE(holder.readAll(), QByteArray("held\n"));

    DataFolderLock lock(dataFolder());
    QVERIFY(!lock.tryLock(0));
    QTest::ignoreMessage(QtWarningMsg,
                         "Restore postponed: another Tandry is using the data folder");
    // The lock object is passed without being held, and the manager must then refuse to touch the
    // files. The restore stays pending, and B is still in the live database.
    QVERIFY(!BackupManager::applyPendingRestore(lock, QStringLiteral("tandry_planner.db")));
    QVERIFY(BackupManager::hasPendingRestore(dataFolder()));
    QCOMPARE(eventTitles(liveDb()), (QStringList{"A", "B"}));

    // Once the other process is gone, the next start applies it.
    holder.kill();
    // The system releases the lock when the process ends, so wait for that before trying again.
    holder.waitForFinished();
    QVERIFY(lock.tryLock(5000));
    // The same lock object now holds the folder, and the restore staged earlier goes through
    // without being chosen again.
    QVERIFY(BackupManager::applyPendingRestore(lock, QStringLiteral("tandry_planner.db")));
    QCOMPARE(eventTitles(liveDb()), QStringList{"A"});
}

// The Q_OBJECT class is defined in this .cpp file, so the moc output has to be included below it
// for the test slots to be found.
TANDRY_TEST_MAIN(TestBackupManager)
#include "tst_backup_manager.moc"

/*
 * Keeps dated copies of the SQLite database in a backup folder, takes safety copies before an
 * import or an erase, and restores a chosen backup in two steps. Backups and safety copies are
 * written under a ".part" name and renamed once whole. `stageRestore` copies the chosen file into
 * the data folder, checks it and announces it with a marker file, leaving the live database alone.
 * `applyPendingRestore` later swaps it in; it needs the data folder's lock to be held, and sets
 * the old database aside first so that a failed swap can be undone.
 */
#include "maintenance/BackupManager.h"

#include "data/DataFolderLock.h"
#include "data/PrivateFiles.h"
#include "data/WriteGate.h"
#include "models/Clock.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

const QString pendingDbName = QStringLiteral("restore-pending.db");
// The marker alone decides whether a restore is pending. Its content, the path of the chosen
// backup, serves only the log.
const QString pendingMarkerName = QStringLiteral("restore-pending.txt");
const QString incomingDbName = QStringLiteral("restore-incoming.db");
// The lowest answer of `latestKnownSchemaVersion`, even when no migration script is found.
constexpr int baseSchemaVersion = 3;

const QRegularExpression &backupNamePattern()
{
    static const QRegularExpression pattern(QStringLiteral("^tandry-(\\d{4}-\\d{2}-\\d{2})\\.db$"));
    return pattern;
}

// The date text of a backup's name, or an empty text when the name is no backup's.
QString backupDate(const QString &fileName)
{
    const QRegularExpressionMatch match = backupNamePattern().match(fileName);
    if (!match.hasMatch())
        return {};
    const QString date = match.captured(1);
    // The pattern lets "2024-02-31" through; only this check refuses it.
    return QDate::fromString(date, QStringLiteral("yyyy-MM-dd")).isValid() ? date : QString();
}

// A safety copy's name: its reason, the time it was taken and the number that made it unique.
const QRegularExpression &safetyNamePattern()
{
    // `safetyCopies` reads the groups by number: "before-import-20240301-120000-2.db" gives
    // "import", "20240301-120000" and "2".
    static const QRegularExpression pattern(
        QStringLiteral("^before-(import|erase)-(\\d{8}-\\d{6})(?:-(\\d+))?\\.db$"));
    return pattern;
}

// These words must stay the ones in `safetyNamePattern` and in the list in `freeSafetyName`, or
// copies would be written that are not listed.
QString safetyReasonWord(BackupManager::SafetyReason reason)
{
    return reason == BackupManager::SafetyReason::Import ? QStringLiteral("import")
                                                         : QStringLiteral("erase");
}

// The first free name for a copy taken now. The number that makes a name unique counts across
// both reasons, so copies taken within one second keep their order; a name whose copy is still
// being written counts as taken.
QString freeSafetyName(const QDir &folder, BackupManager::SafetyReason reason)
{
    const QString stamp = Clock::now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // The first copy of a second carries no number. If "before-import-20240301-120000.db" exists,
    // an erase within that second gets "before-erase-20240301-120000-2.db".
    const auto name = [&stamp](const QString &word, int n) {
        return n == 1 ? QStringLiteral("before-%1-%2.db").arg(word, stamp)
                      : QStringLiteral("before-%1-%2-%3.db").arg(word, stamp).arg(n);
    };
    const auto taken = [&](int n) {
        for (const QString &word : {QStringLiteral("import"), QStringLiteral("erase")}) {
            const QString path = folder.filePath(name(word, n));
            if (QFile::exists(path) || QFile::exists(path + QStringLiteral(".part")))
                return true;
        }
        return false;
    };
    int n = 1;
    while (taken(n))
        ++n;
    return folder.filePath(name(safetyReasonWord(reason), n));
}

// Qt registers connections by name, and adding a name twice replaces the earlier one; the random
// part keeps them apart.
QString randomConnectionName(const char *prefix)
{
    return QString::fromLatin1(prefix) +
           QString::number(QRandomGenerator::global()->generate64(), 16);
}

// A private connection that is closed and unregistered however the caller leaves.
class ScratchConnection
{
public:
    ScratchConnection(const char *prefix, const QString &path, bool readOnly)
        : m_name(randomConnectionName(prefix))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        // Read-only, SQLite neither changes the file nor creates it when it is missing.
        if (readOnly)
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        m_open = db.open();
    }
    ~ScratchConnection()
    {
        {
            // The handle lives in a scope of its own because `removeDatabase` must not be called
            // while one still exists.
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    bool isOpen() const { return m_open; }
    // Queries and handles taken from here must be gone before this object is; declaring them after
    // it ensures that.
    QSqlDatabase database() const { return QSqlDatabase::database(m_name, false); }

private:
    QString m_name;
    bool m_open = false;
};

// `fsync` acts on the file and not on the descriptor's own writes, so a read-only descriptor also
// flushes what was written earlier through another one.
bool syncPath(const QString &path, int flags)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Moves a finished file over the target in one step, so the target name never holds a torn
// file, and makes both the data and the new name durable.
bool replaceDurably(const QString &from, const QString &to)
{
    // The data must be on disk before the rename; the other way round, a power cut could leave the
    // target's name on a file without its content.
    if (!syncPath(from, O_RDONLY))
        return false;
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return false;
    // The file is already in place by now, so a failure here doesn't turn the result into false.
    syncPath(QFileInfo(to).absolutePath(), O_RDONLY | O_DIRECTORY);
    return true;
}

// A copy would keep the source's permissions: every copy here is the owner's alone, and
// writable (a read-only backup gives a writable database).
bool copyPrivately(const QString &from, const QString &to)
{
    // `QFile::copy` doesn't overwrite, so the caller has to make sure that the target name is
    // free.
    return QFile::copy(from, to) && PrivateFiles::makePrivate(to);
}

// Commits that were not yet folded into the database stand only in its "-wal" file, so the main
// file alone could lack the latest changes. The "-shm" file is left out, as SQLite rebuilds it
// from the log. On failure the main copy may remain, and removing it is up to the caller.
bool copyWithSideFile(const QString &from, const QString &to)
{
    if (!copyPrivately(from, to))
        return false;
    const QString wal = from + QStringLiteral("-wal");
    return !QFile::exists(wal) || copyPrivately(wal, to + QStringLiteral("-wal"));
}

// Folds a write-ahead log into the file itself and leaves it without side files.
void foldJournal(const QString &path)
{
    {
        ScratchConnection connection("tandry-restore-prepare-", path, false);
        if (connection.isOpen()) {
            QSqlQuery query(connection.database());
            // Leaving write-ahead mode makes SQLite move the log's content into the file and
            // delete the log. The result isn't looked at here; `stageRestore` validates the file
            // right afterwards.
            query.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
        }
    }
    // Has to wait until the connection is closed, which is what the inner scope is for.
    QFile::remove(path + QStringLiteral("-shm"));
}

// Names the copy of the database that a restore replaces, with -2, -3 and so on when the name is
// taken. These names don't match `safetyNamePattern`, so `safetyCopies` doesn't list them, and
// `prune` doesn't touch them.
QString keptCopyName(const QDir &folder)
{
    const QString stamp = Clock::now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString kept = folder.filePath(QStringLiteral("before-restore-%1.db").arg(stamp));
    for (int n = 2; QFile::exists(kept); ++n)
        kept = folder.filePath(QStringLiteral("before-restore-%1-%2.db").arg(stamp).arg(n));
    return kept;
}

// A file cut short (even by a byte) still opens and passes the quick check; its size gives it
// away. The file must have no write-ahead log of its own here.
bool hasWholePages(QSqlQuery &query, const QString &path)
{
    if (!query.exec(QStringLiteral("PRAGMA page_count")) || !query.next())
        return false;
    const qint64 pageCount = query.value(0).toLongLong();
    if (!query.exec(QStringLiteral("PRAGMA page_size")) || !query.next())
        return false;
    const qint64 pageSize = query.value(0).toLongLong();
    // 25 pages of 4096 bytes need exactly 102400 bytes; with 102399 the file is refused. Pages
    // still waiting in a log would be counted but not be in the file, hence the rule above.
    return pageCount > 0 && pageCount * pageSize == QFileInfo(path).size();
}

// The full check: the quick one does not compare indexes with their tables.
bool passesIntegrityCheck(QSqlQuery &query)
{
    // A sound database answers with the single row "ok", a damaged one with its problems, so a
    // second row must not follow.
    return query.exec(QStringLiteral("PRAGMA integrity_check")) && query.next() &&
           query.value(0).toString() == QLatin1String("ok") && !query.next();
}

// The backup folder, made when missing and kept private; false with the message when it can't be.
bool prepareFolder(const QString &folder, QString *message)
{
    if (!QDir().mkpath(folder)) {
        *message = BackupManager::tr("Couldn't create the backup folder %1.")
                       .arg(QDir::toNativeSeparators(folder));
        return false;
    }
    PrivateFiles::tighten(folder);
    return true;
}

// A compacted copy of the connection's database at `target`, written under the ".part" name
// and moved into place only once whole; false with the message when it can't be.
bool copyDatabase(QSqlDatabase &connection, const QString &target, QString *message)
{
    const QString part = target + QStringLiteral(".part");
    // `VACUUM INTO` refuses a target that already has content, so the remains of an interrupted
    // copy have to go first.
    QFile::remove(part);
    QSqlQuery query(connection);
    // The copy is read through the connection, so it includes commits that are still in the
    // write-ahead log, and it comes out as one file. SQLite refuses to do this inside an open
    // transaction, which ends up as the error below.
    query.prepare(QStringLiteral("VACUUM INTO ?"));
    query.addBindValue(part);
    if (!query.exec()) {
        *message =
            BackupManager::tr("Couldn't copy the database: %1").arg(query.lastError().text());
        QFile::remove(part);
        return false;
    }
    // Permissions are narrowed before the rename, so the final name doesn't appear with wider
    // ones.
    if (!PrivateFiles::makePrivate(part) || !replaceDurably(part, target)) {
        QFile::remove(part);
        *message = BackupManager::tr("Couldn't save %1.").arg(QDir::toNativeSeparators(target));
        return false;
    }
    return true;
}

// Puts the kept copy of the replaced database back as the live database.
bool putBack(const QString &kept, const QString &live)
{
    // Frees the names for copying, and keeps a log of the failed replacement from being paired
    // with the old database.
    BackupManager::removeSqliteFiles(live);
    return copyWithSideFile(kept, live);
}

} // namespace

// Only the connection's name is kept; `createBackup` looks it up each time, so the database may be
// opened after this object is made.
BackupManager::BackupManager(const QString &backupFolder, const QString &connectionName,
                             QObject *parent)
    : QObject(parent)
    , m_backupFolder(backupFolder)
    , m_connectionName(connectionName)
{}

// There is one name per day, so a second backup on the same day replaces the first. The form must
// match `backupNamePattern`, or the file would be neither listed nor pruned.
QString BackupManager::backupFileName(const QDate &date)
{
    return QStringLiteral("tandry-") + date.toString(QStringLiteral("yyyy-MM-dd")) +
           QStringLiteral(".db");
}

// For failures that belong in the log. `createBackup` sets `m_lastError` directly when the gate is
// closed or the database isn't open, without a warning.
bool BackupManager::fail(const QString &message)
{
    m_lastError = message;
    qWarning() << "Backup failed:" << message;
    return false;
}

bool BackupManager::createBackup(const QDate &date)
{
    // The data is being replaced as a whole; the replacement keeps its own copy.
    if (WriteGate::instance().isClosed()) {
        m_lastError = WriteGate::instance().refusal();
        return false;
    }
    // The false keeps the lookup from opening a closed connection as a side effect.
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (!db.isOpen()) {
        m_lastError = tr("The database isn't open.");
        return false;
    }
    QString message;
    if (!prepareFolder(m_backupFolder, &message))
        return fail(message);
    const QString target = QDir(m_backupFolder).filePath(backupFileName(date));
    if (!copyDatabase(db, target, &message))
        return fail(message);

    m_lastError.clear();
    m_lastBackupPath = target;
    qInfo() << "Backed up the database to" << QDir::toNativeSeparators(target);
    // Old backups go only after the new one is in place, so a failed backup costs none of them.
    prune(keepCount);
    emit backupsChanged();
    return true;
}

// True means that today's backup exists, whether made now or earlier. While the gate is closed it
// asks to be called again once the gate opens and returns false, leaving `m_lastError` as it was.
bool BackupManager::backupIfDue()
{
    if (WriteGate::instance().isClosed()) {
        qInfo() << "The daily backup waits until the data has been replaced";
        WriteGate::instance().whenOpen(this, [this] { backupIfDue(); });
        return false;
    }
    const QDate today = Clock::today();
    // The name appears only by renaming a finished copy, so its existence is enough.
    if (QFile::exists(QDir(m_backupFolder).filePath(backupFileName(today))))
        return true;
    return createBackup(today);
}

// Unlike `backupIfDue`, this replaces a backup already made today.
bool BackupManager::backupNow()
{
    return createBackup(Clock::today());
}

void BackupManager::prune(int keep)
{
    const QStringList files = listBackupFiles();
    const QDir folder(m_backupFolder);
    bool removed = false;
    // The list runs from newest to oldest: with `keep` 7 and 9 files, those at 7 and 8 are
    // deleted. A negative `keep` counts as 0 and deletes them all. The removal stands left of the
    // `||`, so it still runs for each file after one has succeeded.
    for (qsizetype i = qMax(0, keep); i < files.size(); ++i)
        removed = QFile::remove(folder.filePath(files.at(i))) || removed;
    // Remains of interrupted backups. The copy just made has already lost its ".part" name, and
    // safety copies being written start with "before-", so neither is caught.
    const QStringList leftovers =
        folder.entryList({QStringLiteral("tandry-*.db.part")}, QDir::Files | QDir::Hidden);
    for (const QString &leftover : leftovers)
        QFile::remove(folder.filePath(leftover));
    if (removed)
        emit backupsChanged();
}

// Newest first: with year, month and day at fixed width, the order of names is the order of dates.
// `prune` and `lastBackupTime` depend on this. The wildcard is looser than the real pattern, so
// each name is checked again.
QStringList BackupManager::listBackupFiles() const
{
    const QStringList candidates =
        QDir(m_backupFolder)
            .entryList({QStringLiteral("tandry-*.db")}, QDir::Files, QDir::Name | QDir::Reversed);
    QStringList files;
    for (const QString &name : candidates) {
        if (!backupDate(name).isEmpty())
            files << name;
    }
    return files;
}

QVariantList BackupManager::backups() const
{
    QVariantList entries;
    const QDir folder(m_backupFolder);
    for (const QString &name : listBackupFiles()) {
        const QFileInfo info(folder.filePath(name));
        // Sizes are rounded up to whole KB: 1 byte shows as 1, 2049 bytes as 3.
        entries << QVariantMap{{QStringLiteral("path"), info.absoluteFilePath()},
                               {QStringLiteral("fileName"), name},
                               {QStringLiteral("date"), backupDate(name)},
                               {QStringLiteral("sizeKB"), (info.size() + 1023) / 1024}};
    }
    return entries;
}

// Returns the copy's path, or an empty text on failure with the reason in `error` if that isn't
// null. It doesn't ask the write gate, unlike `createBackup`, and emits no signal;
// `noteSafetyCopy` is there to announce the new file.
QString BackupManager::writeSafetyCopy(QSqlDatabase &connection, const QString &backupFolder,
                                       SafetyReason reason, QString *error)
{
    const auto failed = [error](const QString &message) {
        qWarning() << "Safety copy failed:" << message;
        if (error)
            *error = message;
        return QString();
    };
    if (!connection.isOpen())
        return failed(tr("The database isn't open."));
    QString message;
    if (!prepareFolder(backupFolder, &message))
        return failed(message);
    const QString target = freeSafetyName(QDir(backupFolder), reason);
    if (!copyDatabase(connection, target, &message))
        return failed(message);
    qInfo() << qPrintable(QStringLiteral("Kept the data from before the %1 in")
                              .arg(safetyReasonWord(reason)))
            << QDir::toNativeSeparators(target);
    return target;
}

QVariantList BackupManager::safetyCopies() const
{
    struct Copy
    {
        QString name;
        QString reason;
        QString stamp;
        int number = 1;
    };
    QList<Copy> copies;
    const QDir folder(m_backupFolder);
    const QStringList candidates =
        folder.entryList({QStringLiteral("before-*.db")}, QDir::Files, QDir::Name);
    for (const QString &name : candidates) {
        const QRegularExpressionMatch match = safetyNamePattern().match(name);
        // A name without a number has an empty third group, which reads as 0 and is raised to 1,
        // the first copy of its second.
        if (match.hasMatch())
            copies.append(
                {name, match.captured(1), match.captured(2), qMax(1, match.captured(3).toInt())});
    }
    // Newest first. Stamps have a fixed width and compare as text; the numbers compare as
    // integers, since as text 10 would come before 2.
    std::sort(copies.begin(), copies.end(), [](const Copy &a, const Copy &b) {
        return a.stamp != b.stamp ? a.stamp > b.stamp : a.number > b.number;
    });
    QVariantList entries;
    for (const Copy &copy : copies) {
        const QDateTime taken =
            QDateTime::fromString(copy.stamp, QStringLiteral("yyyyMMdd-HHmmss"));
        // The pattern checks only for digits, so a month 13 gets this far and is left out here.
        if (!taken.isValid())
            continue;
        const QFileInfo info(folder.filePath(copy.name));
        entries << QVariantMap{
            {QStringLiteral("path"), info.absoluteFilePath()},
            {QStringLiteral("fileName"), copy.name},
            {QStringLiteral("reason"), copy.reason},
            {QStringLiteral("date"), taken.date().toString(QStringLiteral("yyyy-MM-dd"))},
            {QStringLiteral("time"), taken.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))},
            {QStringLiteral("sizeKB"), (info.size() + 1023) / 1024}};
    }
    return entries;
}

void BackupManager::noteSafetyCopy()
{
    emit backupsChanged();
}

// The file's modification time, not the date in its name; an invalid time when there is no backup.
QDateTime BackupManager::lastBackupTime() const
{
    const QStringList files = listBackupFiles();
    if (files.isEmpty())
        return {};
    return QFileInfo(QDir(m_backupFolder).filePath(files.first())).lastModified();
}

// The highest number that starts the name of a migration script built into the program:
// "007_x.sql" counts as 7. Worked out once, as the resources don't change while it runs.
int BackupManager::latestKnownSchemaVersion()
{
    static const int latest = [] {
        int version = baseSchemaVersion;
        static const QRegularExpression script(QStringLiteral("^(\\d+)_.*\\.sql$"));
        QDirIterator it(QStringLiteral(":/migrations"), QDir::Files);
        while (it.hasNext()) {
            const QRegularExpressionMatch match = script.match(QFileInfo(it.next()).fileName());
            if (match.hasMatch())
                version = qMax(version, match.captured(1).toInt());
        }
        return version;
    }();
    return latest;
}

// An empty `message` means that the file passed. The cheap checks come first, and the tables are
// queried only after the integrity check. All four named tables must exist, and an empty
// `schema_version` is refused too, because its MAX is NULL and reads as 0. The file must have no
// write-ahead log, or the size check in `hasWholePages` can fail.
bool BackupManager::validateBackup(const QString &path, QString *error)
{
    QString message;
    if (!QFileInfo(path).isFile()) {
        message = tr("The backup file doesn't exist.");
    } else if (!hasSqliteHeader(path)) {
        message = tr("That file isn't a Tandry backup.");
    } else {
        ScratchConnection connection("tandry-backup-check-", path, true);
        QSqlQuery query(connection.database());
        if (!connection.isOpen()) {
            message =
                tr("Couldn't open the backup: %1").arg(connection.database().lastError().text());
        } else if (!hasWholePages(query, path) || !passesIntegrityCheck(query)) {
            message = tr("The backup file is damaged.");
        } else if (!query.exec(QStringLiteral(
                       "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name IN "
                       "('events', 'tasks', 'categories', 'schema_version')")) ||
                   !query.next() || query.value(0).toInt() != 4 ||
                   !query.exec(QStringLiteral("SELECT MAX(version) FROM schema_version")) ||
                   !query.next() || query.value(0).toInt() < 1) {
            // Any SQLite file is not enough: it must carry the planner's own tables and history.
            message = tr("That file isn't a Tandry backup.");
        } else if (query.value(0).toInt() > latestKnownSchemaVersion()) {
            // The query still stands on the MAX(version) row read by the condition before.
            message = tr("That backup comes from a newer version of Tandry.");
        }
        query.finish();
    }
    if (!message.isEmpty() && error)
        *error = message;
    return message.isEmpty();
}

bool BackupManager::hasSqliteHeader(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The header's 16 bytes include the closing zero, so the length is given explicitly; without
    // it the text would end at that zero. A shorter file compares unequal.
    return file.read(16) == QByteArray("SQLite format 3\0", 16);
}

// Side files left behind could be taken for those of the next database put under this name. Files
// that don't exist are no problem.
void BackupManager::removeSqliteFiles(const QString &path)
{
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
}

// A staged database without its marker doesn't count as pending.
bool BackupManager::hasPendingRestore(const QString &dataFolder)
{
    return QFile::exists(QDir(dataFolder).filePath(pendingMarkerName));
}

bool BackupManager::stageRestore(const QString &source, const QString &dataFolder, QString *error)
{
    const auto refuse = [error](const QString &message) {
        if (error)
            *error = message;
        return false;
    };
    if (!QFileInfo(source).isFile())
        return refuse(tr("The backup file doesn't exist."));
    if (!hasSqliteHeader(source))
        return refuse(tr("That file isn't a Tandry backup."));
    if (!QDir().mkpath(dataFolder))
        return refuse(tr("Couldn't prepare the restore."));

    // The copy is prepared and checked under a name of its own, so a refused choice leaves an
    // earlier staged restore as it was.
    const QDir folder(dataFolder);
    const QString incoming = folder.filePath(incomingDbName);
    removeSqliteFiles(incoming);
    if (!copyWithSideFile(source, incoming)) {
        removeSqliteFiles(incoming);
        return refuse(tr("Couldn't copy the backup."));
    }
    // Has to come before the validation, which opens the file read-only and needs it to be without
    // a log.
    foldJournal(incoming);
    if (!validateBackup(incoming, error)) {
        removeSqliteFiles(incoming);
        return false;
    }

    const QString staged = folder.filePath(pendingDbName);
    // From here on the new choice replaces an earlier staged restore.
    removeSqliteFiles(staged);
    QSaveFile marker(folder.filePath(pendingMarkerName));
    // The chain stops at its first failure, and the marker comes last: it is written only once the
    // database is durable under its pending name. `QSaveFile` shows the marker under its real name
    // only on commit.
    const bool marked =
        replaceDurably(incoming, staged) && marker.open(QIODevice::WriteOnly | QIODevice::Text) &&
        marker.write(QFileInfo(source).absoluteFilePath().toUtf8() + '\n') >= 0 && marker.commit();
    // The earlier staged database is already gone at this point, so its marker has to go as well.
    if (!marked) {
        marker.cancelWriting();
        removeSqliteFiles(incoming);
        removeSqliteFiles(staged);
        QFile::remove(folder.filePath(pendingMarkerName));
        return refuse(tr("Couldn't prepare the restore."));
    }
    qInfo() << "Restore staged from" << QDir::toNativeSeparators(source);
    return true;
}

// Uses the validation itself as the test of the swapped-in file; the other overload takes any
// test.
bool BackupManager::applyPendingRestore(const DataFolderLock &lock, const QString &fileName)
{
    return applyPendingRestore(lock, fileName, [](const QString &path, QString *error) {
        return validateBackup(path, error);
    });
}

// True only when the backup has become the live database; false also covers having nothing to do.
// A postponed restore keeps the marker and the staged file, so a later call tries again. A skipped
// or undone one loses both.
bool BackupManager::applyPendingRestore(const DataFolderLock &lock, const QString &fileName,
                                        const OpenCheck &opensAfterSwap)
{
    const QDir folder(lock.folder());
    const QString markerPath = folder.filePath(pendingMarkerName);
    if (!QFile::exists(markerPath))
        return false;
    // On Linux an open database file can be deleted under its user, so "in use" can't be
    // told from the files: only the folder's lock says that nobody else has it open.
    if (!lock.isHeld()) {
        qWarning() << "Restore postponed: another Tandry is using the data folder";
        return false;
    }
    QString source;
    {
        // The path is needed only for the log line at the end, so an unreadable marker doesn't
        // stop the restore.
        QFile marker(markerPath);
        if (marker.open(QIODevice::ReadOnly | QIODevice::Text))
            source = QString::fromUtf8(marker.readAll()).trimmed();
    }

    const QString staged = folder.filePath(pendingDbName);
    QString message;
    // Validated again, since the file may have changed after it was staged. A bad one is dropped
    // together with its marker, or each later call would stumble over it.
    if (!validateBackup(staged, &message)) {
        qWarning() << "Restore skipped:" << message;
        removeSqliteFiles(staged);
        QFile::remove(markerPath);
        return false;
    }

    const QString live = folder.filePath(fileName);
    const QString liveWal = live + QStringLiteral("-wal");
    const QString liveShm = live + QStringLiteral("-shm");
    // Stays empty when there is no live database yet; the steps below read that as nothing to put
    // back.
    QString kept;
    if (QFile::exists(live)) {
        kept = keptCopyName(folder);
        if (!copyWithSideFile(live, kept)) {
            qWarning() << "Restore postponed: couldn't keep a copy of the current database";
            removeSqliteFiles(kept);
            return false;
        }
    }
    const QString keptWal = kept + QStringLiteral("-wal");

    // SQLite could apply the old database's log to the restored file, so it has to be gone before
    // the swap. Its content is already in the kept copy.
    QFile::remove(liveShm);
    QFile::remove(liveWal);
    if (QFile::exists(liveWal) || QFile::exists(liveShm)) {
        qWarning() << "Restore postponed: the current database is in use";
        // The log may be deleted while the "-shm" file resisted. The live database still needs the
        // commits in it, so it comes back from the kept copy. If that fails, the kept copy stays,
        // as it now holds the only log.
        if (!kept.isEmpty() && !QFile::exists(liveWal) && QFile::exists(keptWal) &&
            !copyPrivately(keptWal, liveWal)) {
            return false;
        }
        if (!kept.isEmpty())
            removeSqliteFiles(kept);
        return false;
    }

    // The rename swaps in one step. The copy is the fallback when that fails; it needs the live
    // name free and can break off halfway, which is why the old database may have to be put back
    // below.
    const bool placed =
        replaceDurably(staged, live) ||
        ((!QFile::exists(live) || QFile::remove(live)) && copyPrivately(staged, live));
    if (!placed) {
        qWarning()
            << "Restore postponed: couldn't put the backup in place; keeping the old database";
        if (!kept.isEmpty()) {
            // This also brings back the log deleted above. If it fails, the kept copy is left on
            // disk as the remaining whole copy of the old data.
            if (!putBack(kept, live))
                return false;
            removeSqliteFiles(kept);
        }
        return false;
    }
    // After a rename the staged file is already gone; this clears it after the fallback copy. The
    // marker goes before the opening test, so a backup that fails the test isn't tried again.
    QFile::remove(staged);
    QFile::remove(markerPath);

    // The swapped-in file must open as a planner database; otherwise the old one comes back.
    if (!opensAfterSwap(live, &message)) {
        qWarning() << "Restore undone: the restored database couldn't be opened:" << message;
        // With no earlier database, the folder goes back to having none. Otherwise the kept copy
        // is deleted only once it has been put back.
        if (kept.isEmpty())
            removeSqliteFiles(live);
        else if (putBack(kept, live))
            removeSqliteFiles(kept);
        return false;
    }
    // After a successful restore the kept copy stays in the data folder.
    if (!kept.isEmpty())
        qInfo() << "Kept the previous database as" << QDir::toNativeSeparators(kept);
    qInfo() << "Restored the database from" << QDir::toNativeSeparators(source);
    return true;
}

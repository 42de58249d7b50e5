#pragma once

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <QVariantList>

#include <functional>

class DataFolderLock;
class QSqlDatabase;

// Dated copies of the planner database ("tandry-yyyy-MM-dd.db", the 14 newest kept), the safety
// copies taken before an import or an erase replaces the data, and the restore that is staged
// beside the live database and applied at the next start.
class BackupManager : public QObject
{
    Q_OBJECT
public:
    BackupManager(const QString &backupFolder, const QString &connectionName,
                  QObject *parent = nullptr);

    static constexpr int keepCount = 14;

    static QString backupFileName(const QDate &date);
    bool createBackup(const QDate &date);
    bool backupIfDue();
    bool backupNow();
    void prune(int keep);

    QStringList listBackupFiles() const;
    QVariantList backups() const;

    // The copy of the data that an import or an erase is about to replace, in the backup folder
    // under a name of its own: "before-import-yyyyMMdd-HHmmss.db" or "before-erase-...", with
    // "-2", "-3" ... when that name is taken. It never takes a daily backup's name, is never
    // pruned and never counts among the 14 daily backups. Written through `connection`, which
    // may belong to another thread; touches no other file. The copy's path, or an empty text
    // with the reason in `error`.
    enum class SafetyReason { Import, Erase };
    static QString writeSafetyCopy(QSqlDatabase &connection, const QString &backupFolder,
                                   SafetyReason reason, QString *error);
    // The safety copies in the backup folder, newest first: the entries of backups() plus
    // "reason" ("import" or "erase") and "time" ("yyyy-MM-ddTHH:mm:ss", when it was taken).
    QVariantList safetyCopies() const;
    // Tells the list's readers that a safety copy was written.
    void noteSafetyCopy();
    QDateTime lastBackupTime() const;
    QString lastError() const { return m_lastError; }
    // The file the last successful backup of this run wrote; empty before the first.
    QString lastBackupPath() const { return m_lastBackupPath; }
    QString backupFolder() const { return m_backupFolder; }

    // True when the file is a readable, intact planner database of a schema this build knows.
    static bool validateBackup(const QString &path, QString *error = nullptr);
    static int latestKnownSchemaVersion();

    static bool stageRestore(const QString &source, const QString &dataFolder, QString *error);
    // Swaps a staged restore in, in the folder of the given lock and only while that lock is
    // held: no other process can then have the database open.
    static bool applyPendingRestore(const DataFolderLock &lock, const QString &fileName);
    // The same, with the check that the swapped-in database opens given by the caller (tests).
    using OpenCheck = std::function<bool(const QString &path, QString *error)>;
    static bool applyPendingRestore(const DataFolderLock &lock, const QString &fileName,
                                    const OpenCheck &opensAfterSwap);
    static bool hasPendingRestore(const QString &dataFolder);

    static bool hasSqliteHeader(const QString &path);
    static void removeSqliteFiles(const QString &path);

signals:
    void backupsChanged();

private:
    bool fail(const QString &message);

    QString m_backupFolder;
    QString m_connectionName;
    QString m_lastError;
    QString m_lastBackupPath;
};

#pragma once

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <QVariantList>

#include <functional>

class DataFolderLock;

// Dated copies of the planner database ("tandry-yyyy-MM-dd.db", the 14 newest kept) and the
// restore that is staged beside the live database and applied at the next start.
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

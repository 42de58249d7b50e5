#pragma once

#include "data/BackgroundWork.h"

#include <QJsonArray>
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>

class ExportReader;

// Moves all planner data in and out of one JSON file and erases it on request. Exports and
// imports read and write the file on a thread of their own, through a connection of their own,
// so the window keeps answering; each ends with its signal. One runs at a time.
class DataManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool busy READ isBusy NOTIFY busyChanged)

public:
    // The safety copy taken before an erase or an import replaces the data.
    struct Backup
    {
        bool ok = true;
        QString path;  // the copy, when one was written
        QString error; // why it failed
    };
    using BackupStep = std::function<Backup()>;

    explicit DataManager(BackupStep backupFirst = {}, QObject *parent = nullptr);
    ~DataManager() override;

    void setBackupStep(BackupStep step) { m_backupFirst = std::move(step); }
    bool isBusy() const { return m_busy; }

    // Both start the work and return true, or return false at once for an empty path or while
    // another export or import runs.
    Q_INVOKABLE bool exportToJson(const QString &filePath);
    Q_INVOKABLE bool importFromJson(const QString &filePath);
    Q_INVOKABLE bool resetAllData();
    Q_INVOKABLE QString openExportDialog();
    Q_INVOKABLE QString openImportDialog();

    // The 13 tables in the order the export reads them.
    static const QStringList &exportOrder();
    static const QStringList &deleteOrder();
    static const QStringList &insertOrder();

    // A file larger than this is refused before it is read.
    static constexpr qint64 kMaxImportBytes = 256LL * 1024 * 1024;

    static bool tableToJsonArray(QSqlDatabase &connection, const QString &table, QJsonArray *rows);
    static bool insertJsonRows(QSqlDatabase &connection, const QString &table,
                               const QJsonArray &rows, QString *reason);
    // The same, for rows handed over one at a time: `next` gives the next row, or false after
    // the last one (with `reason` set when it could not be read).
    using NextRow = std::function<bool(QJsonValue *row, QString *reason)>;
    static bool insertJsonRows(QSqlDatabase &connection, const QString &table, const NextRow &next,
                               QString *reason);

signals:
    void exportCompleted(bool success, const QString &message);
    void importCompleted(bool success, const QString &message);
    void busyChanged();

private:
    struct Outcome
    {
        bool ok = false;
        QString message;
    };
    struct ReadFile;

    void setBusy(bool busy);
    void finishImport(const Outcome &outcome);
    void writeImport(const ReadFile &file);
    static ReadFile readImportFile(const QString &filePath);
    static Outcome writeExportFile(const QString &databasePath, const QString &filePath,
                                   const std::atomic_bool *stop);
    static Outcome replaceAllData(const QString &databasePath, const ExportReader &reader,
                                  const std::atomic_bool *stop);
    static bool replaceTables(QSqlDatabase &connection, const ExportReader &reader,
                              const std::atomic_bool *stop, QString *message);

    BackupStep m_backupFirst;
    bool m_busy = false;
    // Last: it goes first, ending a running job before anything it may report to.
    BackgroundWork m_work;
};

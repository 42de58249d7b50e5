#pragma once

#include <QJsonArray>
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>

// Moves all planner data in and out of one JSON file and erases it on request. Stateless: every
// call works on the data store's one connection.
class DataManager : public QObject
{
    Q_OBJECT

public:
    // Takes the safety copy before an erase; fills the message and returns false on failure.
    using BackupStep = std::function<bool(QString *error)>;

    explicit DataManager(BackupStep backupBeforeReset = {}, QObject *parent = nullptr);

    void setBackupStep(BackupStep step) { m_backupBeforeReset = std::move(step); }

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

signals:
    void exportCompleted(bool success, const QString &message);
    void importCompleted(bool success, const QString &message);

private:
    bool failImport(const QString &message);
    bool replaceTables(QSqlDatabase &connection, const QJsonObject &root);

    BackupStep m_backupBeforeReset;
};

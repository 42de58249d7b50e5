#include "maintenance/DataManager.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>

#include "data/Database.h"
#include "data/SqlValues.h"
#include "data/WorkerConnection.h"
#include "maintenance/ExportReader.h"
#include "maintenance/ExportWriter.h"

namespace {

const QString kAppName = QStringLiteral("TandryPlanner");
const QString kImportFailed = QStringLiteral("Import failed - data was not changed");

struct ColumnInfo
{
    QSet<QString> all;
    QSet<QString> optional; // neither NOT NULL nor part of the primary key
};

bool readColumns(QSqlDatabase &connection, const QString &table, ColumnInfo *info)
{
    QSqlQuery query(connection);
    if (!query.exec(QStringLiteral("PRAGMA table_info(%1)").arg(SqlValues::identifier(table))))
        return false;
    while (query.next()) {
        const QString name = query.value(1).toString();
        info->all.insert(name);
        if (query.value(3).toInt() == 0 && query.value(5).toInt() == 0)
            info->optional.insert(name);
    }
    return !info->all.isEmpty();
}

QVariant toSql(const QJsonValue &value, bool optional)
{
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return QVariant();
    case QJsonValue::Bool:
        return QVariant(value.toBool() ? 1 : 0);
    case QJsonValue::Double: {
        const double number = value.toDouble();
        const qint64 whole = value.toInteger(std::numeric_limits<qint64>::min());
        if (whole != std::numeric_limits<qint64>::min() && double(whole) == number)
            return QVariant(whole);
        return QVariant(number);
    }
    case QJsonValue::String:
        if (optional && value.toString().isEmpty())
            return QVariant();
        return QVariant(value.toString());
    default:
        // Arrays and objects have no column type; store their compact text.
        return QVariant(
            QString::fromUtf8(QJsonDocument(value.isArray() ? QJsonDocument(value.toArray())
                                                            : QJsonDocument(value.toObject()))
                                  .toJson(QJsonDocument::Compact)));
    }
}

QString documentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

} // namespace

struct DataManager::ReadFile
{
    Outcome outcome;
    ExportReader reader;
};

DataManager::DataManager(BackupStep backupFirst, QObject *parent)
    : QObject(parent)
    , m_backupFirst(std::move(backupFirst))
{}

DataManager::~DataManager() = default;

void DataManager::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

const QStringList &DataManager::exportOrder()
{
    static const QStringList order{"categories",
                                   "events",
                                   "tasks",
                                   "recurrence_rules",
                                   "recurrence_exceptions",
                                   "reminders",
                                   "preset_tasks",
                                   "plan_templates",
                                   "plan_template_items",
                                   "plan_sessions",
                                   "plan_session_items",
                                   "user_settings",
                                   "day_entries"};
    return order;
}

const QStringList &DataManager::deleteOrder()
{
    static const QStringList order{"plan_session_items",
                                   "plan_sessions",
                                   "plan_template_items",
                                   "plan_templates",
                                   "reminders",
                                   "recurrence_exceptions",
                                   "events",
                                   "tasks",
                                   "recurrence_rules",
                                   "preset_tasks",
                                   "categories",
                                   "user_settings",
                                   "day_entries"};
    return order;
}

const QStringList &DataManager::insertOrder()
{
    static const QStringList order{"categories",
                                   "recurrence_rules",
                                   "events",
                                   "recurrence_exceptions",
                                   "tasks",
                                   "reminders",
                                   "preset_tasks",
                                   "plan_templates",
                                   "plan_template_items",
                                   "plan_sessions",
                                   "plan_session_items",
                                   "user_settings",
                                   "day_entries"};
    return order;
}

bool DataManager::tableToJsonArray(QSqlDatabase &connection, const QString &table, QJsonArray *rows)
{
    QSqlQuery query(connection);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT * FROM %1").arg(SqlValues::identifier(table))))
        return false;
    const QStringList columns = ExportWriter::columnNames(query);
    while (query.next())
        rows->append(ExportWriter::rowObject(query, columns));
    return query.lastError().type() == QSqlError::NoError;
}

bool DataManager::insertJsonRows(QSqlDatabase &connection, const QString &table,
                                 const QJsonArray &rows, QString *reason)
{
    qsizetype at = 0;
    return insertJsonRows(
        connection, table,
        [&rows, &at](QJsonValue *row, QString *) {
            if (at >= rows.size())
                return false;
            *row = rows.at(at++);
            return true;
        },
        reason);
}

bool DataManager::insertJsonRows(QSqlDatabase &connection, const QString &table,
                                 const NextRow &next, QString *reason)
{
    reason->clear();
    QJsonValue element;
    if (!next(&element, reason))
        return reason->isEmpty();
    ColumnInfo info;
    if (!readColumns(connection, table, &info)) {
        *reason = QStringLiteral("its columns could not be read");
        return false;
    }
    if (!element.isObject()) {
        *reason = QStringLiteral("row 1 is not an object");
        return false;
    }
    // The first row names the columns, each checked against the table's own before any SQL is
    // built from it; members of later rows that it lacks are ignored.
    const QStringList columns = element.toObject().keys();
    if (columns.isEmpty()) {
        *reason = QStringLiteral("the first row has no columns");
        return false;
    }
    for (const QString &column : columns) {
        if (!info.all.contains(column)) {
            *reason = QStringLiteral("\"%1\" is not a column").arg(column);
            return false;
        }
    }

    QStringList names;
    QStringList marks;
    for (const QString &column : columns) {
        names.append(SqlValues::identifier(column));
        marks.append(QStringLiteral("?"));
    }
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(SqlValues::identifier(table), names.join(QStringLiteral(", ")),
                                 marks.join(QStringLiteral(", ")));
    QSqlQuery insert(connection);
    if (!insert.prepare(sql)) {
        *reason = insert.lastError().text();
        return false;
    }
    for (qsizetype number = 1;; ++number) {
        if (!element.isObject()) {
            *reason = QStringLiteral("row %1 is not an object").arg(number);
            return false;
        }
        const QJsonObject row = element.toObject();
        for (int i = 0; i < columns.size(); ++i)
            insert.bindValue(
                i, toSql(row.value(columns.at(i)), info.optional.contains(columns.at(i))));
        if (!insert.exec()) {
            *reason = insert.lastError().text();
            return false;
        }
        if (!next(&element, reason))
            return reason->isEmpty();
    }
}

bool DataManager::exportToJson(const QString &filePath)
{
    if (filePath.isEmpty() || m_busy)
        return false;
    setBusy(true);
    const QString databasePath = Database::instance().connection().databaseName();
    const std::atomic_bool *stop = &m_work.stopRequested();
    m_work.run(
        this,
        [databasePath, filePath, stop] { return writeExportFile(databasePath, filePath, stop); },
        [this](const Outcome &outcome) {
            setBusy(false);
            emit exportCompleted(outcome.ok, outcome.message);
        });
    return true;
}

DataManager::Outcome DataManager::writeExportFile(const QString &databasePath,
                                                  const QString &filePath,
                                                  const std::atomic_bool *stop)
{
    // Written beside the target and renamed into place, so a failed write keeps the old file.
    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly))
        return {false, QStringLiteral("Could not open file for writing")};
    WorkerConnection connection(databasePath);
    // One read transaction: every table is read as of the same moment.
    QSqlQuery snapshot(connection.database());
    if (!connection.isOpen() || !snapshot.exec(QStringLiteral("BEGIN"))) {
        file.cancelWriting();
        return {false, QStringLiteral("Export failed - the data could not be read")};
    }
    QString table;
    const ExportWriter::Result result =
        ExportWriter::write(connection.database(), exportOrder(), file, &table, stop);
    snapshot.exec(QStringLiteral("COMMIT"));
    if (result == ExportWriter::Result::Written && file.commit())
        return {true, QStringLiteral("Data exported successfully")};
    file.cancelWriting();
    if (result == ExportWriter::Result::TableUnreadable)
        return {false, QStringLiteral("Export failed - the %1 table could not be read").arg(table)};
    return {false, QStringLiteral("Export failed - the file could not be written")};
}

bool DataManager::importFromJson(const QString &filePath)
{
    if (filePath.isEmpty() || m_busy)
        return false;
    setBusy(true);
    m_work.run(
        this, [filePath] { return readImportFile(filePath); },
        [this](const ReadFile &file) {
            if (file.outcome.ok)
                writeImport(file);
            else
                finishImport(file.outcome);
        });
    return true;
}

DataManager::ReadFile DataManager::readImportFile(const QString &filePath)
{
    ReadFile read;
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        read.outcome.message = QStringLiteral("Could not open file");
        return read;
    }
    if (file.size() > kMaxImportBytes) {
        read.outcome.message =
            QStringLiteral("The file is too large to be a Tandry Planner backup");
        return read;
    }
    const QByteArray text = file.read(kMaxImportBytes + 1);
    file.close();
    if (!read.reader.open(text)) {
        read.outcome.message = QStringLiteral("Invalid JSON: ") + read.reader.error().errorString();
        return read;
    }
    if (read.reader.text(QStringLiteral("_app")) != kAppName) {
        read.outcome.message = QStringLiteral("Not a Tandry Planner backup file");
        return read;
    }
    read.outcome.ok = true;
    return read;
}

// The file is sound: a safety copy first, then the data is replaced.
void DataManager::writeImport(const ReadFile &file)
{
    Backup backup;
    if (m_backupFirst)
        backup = m_backupFirst();
    if (!backup.ok) {
        finishImport({false, QStringLiteral("Nothing was imported: the backup before importing "
                                            "failed. ") +
                                 backup.error});
        return;
    }
    const QString databasePath = Database::instance().connection().databaseName();
    const std::atomic_bool *stop = &m_work.stopRequested();
    const QString where = backup.path;
    m_work.run(
        this,
        [databasePath, reader = file.reader, stop] {
            return replaceAllData(databasePath, reader, stop);
        },
        [this, where](Outcome outcome) {
            if (outcome.ok && !where.isEmpty())
                outcome.message +=
                    QStringLiteral(". Your data from before the import is saved in \u201C%1\u201D.")
                        .arg(QDir::toNativeSeparators(where));
            finishImport(outcome);
        });
}

void DataManager::finishImport(const Outcome &outcome)
{
    setBusy(false);
    emit importCompleted(outcome.ok, outcome.message);
}

DataManager::Outcome DataManager::replaceAllData(const QString &databasePath,
                                                 const ExportReader &reader,
                                                 const std::atomic_bool *stop)
{
    WorkerConnection connection(databasePath);
    if (!connection.isOpen()) {
        qWarning().noquote() << "Import failed: the database could not be opened:"
                             << connection.errorText();
        return {false, kImportFailed};
    }
    WorkerConnection::WriteTransaction transaction(connection.database());
    if (!transaction.isActive()) {
        qWarning().noquote() << "Import failed to begin:" << transaction.errorText();
        return {false, kImportFailed};
    }
    QString message = kImportFailed;
    if (!replaceTables(connection.database(), reader, stop, &message))
        return {false, message};
    // Deferred references are checked here: a refused commit changes nothing either.
    if (!transaction.commit()) {
        qWarning().noquote() << "Import failed at commit:" << transaction.errorText();
        return {false, kImportFailed};
    }
    return {true, QStringLiteral("Data imported successfully")};
}

bool DataManager::replaceTables(QSqlDatabase &connection, const ExportReader &reader,
                                const std::atomic_bool *stop, QString *message)
{
    QSqlQuery query(connection);
    // Rows may name parents that come later in the file (a step before its task): the
    // references are checked once, at commit.
    if (!query.exec(QStringLiteral("PRAGMA defer_foreign_keys = ON")))
        return false;
    for (const QString &table : deleteOrder()) {
        if (!query.exec(QStringLiteral("DELETE FROM %1").arg(SqlValues::identifier(table))))
            return false;
    }
    for (const QString &table : insertOrder()) {
        ExportReader::Rows rows = reader.rows(table);
        bool unreadable = false;
        const NextRow next = [&rows, &unreadable, stop](QJsonValue *row, QString *reason) {
            if (stop && stop->load()) {
                *reason = QStringLiteral("the import was stopped");
                return false;
            }
            if (rows.next(row))
                return true;
            unreadable = rows.error().error != QJsonParseError::NoError;
            if (unreadable)
                *reason = rows.error().errorString();
            return false;
        };
        QString reason;
        if (!insertJsonRows(connection, table, next, &reason)) {
            qWarning().noquote() << "Import failed for" << table + QLatin1Char(':') << reason;
            if (unreadable)
                *message = QStringLiteral("Invalid JSON: ") + reason;
            return false;
        }
    }
    return true;
}

bool DataManager::resetAllData()
{
    // An export or import in flight holds its own connection; the erase waits for it.
    if (m_busy)
        return false;
    if (m_backupFirst) {
        const Backup backup = m_backupFirst();
        if (!backup.ok) {
            emit importCompleted(false,
                                 QStringLiteral("Nothing was erased: the backup before erasing "
                                                "failed. ") +
                                     backup.error);
            return false;
        }
    }
    const bool ok = Database::instance().resetAllData();
    emit importCompleted(ok, ok ? QStringLiteral("All data has been reset")
                                : QStringLiteral("Reset failed"));
    return ok;
}

QString DataManager::openExportDialog()
{
    const QString path = QFileDialog::getSaveFileName(
        nullptr, QStringLiteral("Export Data"),
        documentsFolder() + QStringLiteral("/tandry_planner_backup.json"),
        QStringLiteral("JSON Files (*.json)"));
    return QDir::fromNativeSeparators(path);
}

QString DataManager::openImportDialog()
{
    const QString path =
        QFileDialog::getOpenFileName(nullptr, QStringLiteral("Import Data"), documentsFolder(),
                                     QStringLiteral("JSON Files (*.json)"));
    return QDir::fromNativeSeparators(path);
}

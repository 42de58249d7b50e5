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

namespace {

const QString kAppName = QStringLiteral("TandryPlanner");
const QString kImportFailed = QStringLiteral("Import failed - data was not changed");

QString quoted(const QString &identifier)
{
    QString escaped = identifier;
    escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

struct ColumnInfo
{
    QSet<QString> all;
    QSet<QString> optional; // neither NOT NULL nor part of the primary key
};

bool readColumns(QSqlDatabase &connection, const QString &table, ColumnInfo *info)
{
    QSqlQuery query(connection);
    if (!query.exec(QStringLiteral("PRAGMA table_info(%1)").arg(quoted(table))))
        return false;
    while (query.next()) {
        const QString name = query.value(1).toString();
        info->all.insert(name);
        if (query.value(3).toInt() == 0 && query.value(5).toInt() == 0)
            info->optional.insert(name);
    }
    return !info->all.isEmpty();
}

QJsonValue toJson(const QVariant &value)
{
    if (value.isNull())
        return QJsonValue::Null;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return QJsonValue(value.toLongLong());
    case QMetaType::Double:
        return QJsonValue(value.toDouble());
    case QMetaType::QByteArray:
        return QJsonValue(QString::fromUtf8(value.toByteArray()));
    default:
        return QJsonValue(value.toString());
    }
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

DataManager::DataManager(BackupStep backupBeforeReset, QObject *parent)
    : QObject(parent)
    , m_backupBeforeReset(std::move(backupBeforeReset))
{}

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
    if (!query.exec(QStringLiteral("SELECT * FROM %1").arg(quoted(table))))
        return false;
    const QSqlRecord record = query.record();
    while (query.next()) {
        QJsonObject row;
        for (int column = 0; column < record.count(); ++column)
            row.insert(record.fieldName(column), toJson(query.value(column)));
        rows->append(row);
    }
    return query.lastError().type() == QSqlError::NoError;
}

bool DataManager::insertJsonRows(QSqlDatabase &connection, const QString &table,
                                 const QJsonArray &rows, QString *reason)
{
    if (rows.isEmpty())
        return true;
    ColumnInfo info;
    if (!readColumns(connection, table, &info)) {
        *reason = QStringLiteral("its columns could not be read");
        return false;
    }
    // The first row names the columns, each checked against the table's own before any SQL is
    // built from it; members of later rows that it lacks are ignored.
    const QStringList columns = rows.first().toObject().keys();
    for (const QString &column : columns) {
        if (!info.all.contains(column)) {
            *reason = QStringLiteral("\"%1\" is not a column").arg(column);
            return false;
        }
    }
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (!rows.at(i).isObject()) {
            *reason = QStringLiteral("row %1 is not an object").arg(i + 1);
            return false;
        }
    }
    if (columns.isEmpty()) {
        *reason = QStringLiteral("the first row has no columns");
        return false;
    }

    QStringList names;
    QStringList marks;
    for (const QString &column : columns) {
        names.append(quoted(column));
        marks.append(QStringLiteral("?"));
    }
    const QString sql =
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(quoted(table), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    QSqlQuery insert(connection);
    if (!insert.prepare(sql)) {
        *reason = insert.lastError().text();
        return false;
    }
    for (const QJsonValue &element : rows) {
        const QJsonObject row = element.toObject();
        for (int i = 0; i < columns.size(); ++i)
            insert.bindValue(
                i, toSql(row.value(columns.at(i)), info.optional.contains(columns.at(i))));
        if (!insert.exec()) {
            *reason = insert.lastError().text();
            return false;
        }
    }
    return true;
}

bool DataManager::exportToJson(const QString &filePath)
{
    if (filePath.isEmpty())
        return false;
    QSqlDatabase &connection = Database::instance().connection();
    QJsonObject root;
    for (const QString &table : exportOrder()) {
        QJsonArray rows;
        if (!tableToJsonArray(connection, table, &rows)) {
            emit exportCompleted(
                false, QStringLiteral("Export failed - the %1 table could not be read").arg(table));
            return false;
        }
        root.insert(table, rows);
    }
    root.insert(QStringLiteral("_version"), 1);
    root.insert(QStringLiteral("_app"), kAppName);

    // Written beside the target and renamed into place, so a failed write keeps the old file.
    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly)) {
        emit exportCompleted(false, QStringLiteral("Could not open file for writing"));
        return false;
    }
    const QByteArray text = QJsonDocument(root).toJson(QJsonDocument::Indented);
    if (file.write(text) != text.size() || !file.commit()) {
        file.cancelWriting();
        emit exportCompleted(false,
                             QStringLiteral("Export failed - the file could not be written"));
        return false;
    }
    emit exportCompleted(true, QStringLiteral("Data exported successfully"));
    return true;
}

bool DataManager::failImport(const QString &message)
{
    emit importCompleted(false, message);
    return false;
}

bool DataManager::importFromJson(const QString &filePath)
{
    if (filePath.isEmpty())
        return false;
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return failImport(QStringLiteral("Could not open file"));
    if (file.size() > kMaxImportBytes)
        return failImport(QStringLiteral("The file is too large to be a Tandry Planner backup"));
    const QByteArray text = file.read(kMaxImportBytes + 1);
    file.close();

    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError)
        return failImport(QStringLiteral("Invalid JSON: ") + error.errorString());
    const QJsonObject root = document.object();
    const QJsonValue app = root.value(QStringLiteral("_app"));
    if (!app.isString() || app.toString() != kAppName)
        return failImport(QStringLiteral("Not a Tandry Planner backup file"));

    QSqlDatabase &connection = Database::instance().connection();
    if (!connection.transaction())
        return failImport(kImportFailed);
    if (!replaceTables(connection, root)) {
        connection.rollback();
        return failImport(kImportFailed);
    }
    // Deferred references are checked here: a refused commit changes nothing either.
    if (!connection.commit()) {
        qWarning().noquote() << "Import failed at commit:" << connection.lastError().text();
        connection.rollback();
        return failImport(kImportFailed);
    }
    emit importCompleted(true, QStringLiteral("Data imported successfully"));
    return true;
}

bool DataManager::replaceTables(QSqlDatabase &connection, const QJsonObject &root)
{
    QSqlQuery query(connection);
    // Rows may name parents that come later in the file (a step before its task): the
    // references are checked once, at commit.
    if (!query.exec(QStringLiteral("PRAGMA defer_foreign_keys = ON")))
        return false;
    for (const QString &table : deleteOrder()) {
        if (!query.exec(QStringLiteral("DELETE FROM %1").arg(quoted(table))))
            return false;
    }
    for (const QString &table : insertOrder()) {
        QString reason;
        if (!insertJsonRows(connection, table, root.value(table).toArray(), &reason)) {
            qWarning().noquote() << "Import failed for" << table + QLatin1Char(':') << reason;
            return false;
        }
    }
    return true;
}

bool DataManager::resetAllData()
{
    if (m_backupBeforeReset) {
        QString error;
        if (!m_backupBeforeReset(&error)) {
            emit importCompleted(false,
                                 QStringLiteral("Nothing was erased: the backup before erasing "
                                                "failed. ") +
                                     error);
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

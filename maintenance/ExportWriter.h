#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <atomic>

class QIODevice;
class QJsonObject;
class QSqlQuery;

// Writes the JSON export straight from the database, one row at a time: the same bytes as the
// JSON writer's indented form of the whole document (members in name order, four spaces a
// level), without ever holding the document.
namespace ExportWriter {

enum class Result { Written, TableUnreadable, WriteFailed, Stopped };

// Writes the root object with "_app", "_version" and one array per table of `tables`. On
// TableUnreadable, `failedTable` names the table. A set `stop` ends it between two rows.
Result write(QSqlDatabase &connection, const QStringList &tables, QIODevice &out,
             QString *failedTable, const std::atomic_bool *stop = nullptr);

// The column names of a query's result, in column order.
QStringList columnNames(const QSqlQuery &query);
// The current row of a "SELECT *" as a row object of the export.
QJsonObject rowObject(const QSqlQuery &query, const QStringList &columns);

} // namespace ExportWriter

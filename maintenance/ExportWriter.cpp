#include "maintenance/ExportWriter.h"

#include "data/SqlValues.h"

#include <QIODevice>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace ExportWriter {

namespace {

const QString kAppName = QStringLiteral("TandryPlanner");
constexpr int kFormatVersion = 1;
// Rows sit at the third level: the root object, the table's array, the row.
const QByteArray kRowIndent(8, ' ');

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

// `text` as the writer would put it one level deeper: every line indented by `indent`.
void appendIndented(QByteArray &out, const QByteArray &text, const QByteArray &indent)
{
    qsizetype start = 0;
    while (start < text.size()) {
        const qsizetype end = text.indexOf('\n', start);
        const qsizetype stop = end < 0 ? text.size() : end;
        out += indent;
        out.append(text.constData() + start, stop - start);
        if (end < 0)
            break;
        out += '\n';
        start = end + 1;
    }
}

// Collects the text and hands it to the device in large pieces.
class Output
{
public:
    explicit Output(QIODevice &device)
        : m_device(device)
    {}
    QByteArray &text() { return m_text; }
    // False once a write fell short.
    bool pass()
    {
        if (m_text.size() >= kPieceBytes)
            return flush();
        return !m_failed;
    }
    bool flush()
    {
        if (!m_failed && !m_text.isEmpty())
            m_failed = m_device.write(m_text) != m_text.size();
        m_text.clear();
        return !m_failed;
    }

private:
    static constexpr qsizetype kPieceBytes = 256 * 1024;
    QIODevice &m_device;
    QByteArray m_text;
    bool m_failed = false;
};

Result writeTable(QSqlDatabase &connection, const QString &table, Output &out,
                  const std::atomic_bool *stop)
{
    QSqlQuery query(connection);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT * FROM %1").arg(SqlValues::identifier(table))))
        return Result::TableUnreadable;
    out.text() += "    \"" + table.toUtf8() + "\": [";
    const QStringList columns = columnNames(query);
    const char *separator = "\n";
    while (query.next()) {
        if (stop && stop->load())
            return Result::Stopped;
        QByteArray row = QJsonDocument(rowObject(query, columns)).toJson(QJsonDocument::Indented);
        row.chop(1); // the document's final line feed
        out.text() += separator;
        appendIndented(out.text(), row, kRowIndent);
        separator = ",\n";
        if (!out.pass())
            return Result::WriteFailed;
    }
    if (query.lastError().type() != QSqlError::NoError)
        return Result::TableUnreadable;
    out.text() += "\n    ]";
    return Result::Written;
}

} // namespace

QStringList columnNames(const QSqlQuery &query)
{
    const QSqlRecord record = query.record();
    QStringList names;
    for (int column = 0; column < record.count(); ++column)
        names << record.fieldName(column);
    return names;
}

QJsonObject rowObject(const QSqlQuery &query, const QStringList &columns)
{
    QJsonObject row;
    for (int column = 0; column < columns.size(); ++column)
        row.insert(columns.at(column), toJson(query.value(column)));
    return row;
}

Result write(QSqlDatabase &connection, const QStringList &tables, QIODevice &out,
             QString *failedTable, const std::atomic_bool *stop)
{
    // The writer orders an object's members by name; "_app" and "_version" sort first.
    QStringList members = tables;
    std::sort(members.begin(), members.end());
    Output output(out);
    output.text() = "{\n    \"_app\": \"" + kAppName.toUtf8() +
                    "\",\n    \"_version\": " + QByteArray::number(kFormatVersion);
    for (const QString &table : std::as_const(members)) {
        output.text() += ",\n";
        const Result result = writeTable(connection, table, output, stop);
        if (result == Result::TableUnreadable && failedTable)
            *failedTable = table;
        if (result != Result::Written)
            return result;
    }
    output.text() += "\n}\n";
    return output.flush() ? Result::Written : Result::WriteFailed;
}

} // namespace ExportWriter

/*
 * Streams database tables to a device as one indented JSON document. write() puts the opening
 * members into an Output buffer, then calls writeTable() for each table in name order; that turns
 * each row into text through appendValue() and appendText(). Output passes the text on once enough
 * has gathered, so memory use follows the piece size and not the table size. Pieces leave before
 * the document is complete, so any result other than Written can leave a truncated document on the
 * device. rowObject() builds a single row as a QJsonObject instead, with the same rules per column
 * type.
 */
#include "maintenance/ExportWriter.h"

#include "data/SqlValues.h"

#include <QIODevice>
#include <QJsonObject>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <numeric>

namespace ExportWriter {

namespace {

const QString kAppName = QStringLiteral("TandryPlanner");
constexpr int kFormatVersion = 1;
// Rows sit at the third level (the root object, the table's array, the row), their members at
// the fourth; four spaces a level.
const QByteArray kRowIndent(8, ' ');
const QByteArray kMemberIndent(12, ' ');

char hexDigit(uint value)
{
    return char(value < 10 ? '0' + value : 'a' + value - 10);
}

// A text as the JSON writer writes it: quotes, backslashes and control characters escaped,
// everything else as UTF-8, and a surrogate without its pair as \uXXXX.
void appendText(QByteArray &out, QStringView text)
{
    // The UTF-8 is encoded by hand, straight into the shared buffer, so no temporary byte array is
    // made per value.
    out += '"';
    const char16_t *at = text.utf16();
    const char16_t *const end = at + text.size();
    while (at < end) {
        const char16_t u = *at++;
        // Plain ASCII comes first as the common case. 0x7f also passes here unescaped; only values
        // below 0x20, the quote and the backslash go on to the escapes.
        if (u >= 0x20 && u < 0x80 && u != '"' && u != '\\') {
            out += char(u);
        } else if (u < 0x80) {
            out += '\\';
            switch (u) {
            case '"':
            case '\\':
                out += char(u);
                break;
            case 0x08:
                out += 'b';
                break;
            case 0x0c:
                out += 'f';
                break;
            case 0x0a:
                out += 'n';
                break;
            case 0x0d:
                out += 'r';
                break;
            case 0x09:
                out += 't';
                break;
            default:
                out += "u00";
                out += hexDigit(u >> 4);
                out += hexDigit(u & 0xf);
            }
        } else if (u < 0x800) {
            // Two bytes, five bits and six: U+00E9 becomes c3 a9.
            out += char(0xc0 | (u >> 6));
            out += char(0x80 | (u & 0x3f));
        } else if (!QChar::isSurrogate(u)) {
            // Three bytes, four bits and twice six: U+20AC becomes e2 82 ac.
            out += char(0xe0 | (u >> 12));
            out += char(0x80 | ((u >> 6) & 0x3f));
            out += char(0x80 | (u & 0x3f));
        } else if (QChar::isHighSurrogate(u) && at < end && QChar::isLowSurrogate(*at)) {
            // The low half is consumed together with the high one, so the loop goes on after the
            // pair. U+1F600 becomes f0 9f 98 80. The test at < end keeps a high surrogate at the
            // very end from reading past the text.
            const char32_t point = QChar::surrogateToUcs4(u, *at++);
            out += char(0xf0 | (point >> 18));
            out += char(0x80 | ((point >> 12) & 0x3f));
            out += char(0x80 | ((point >> 6) & 0x3f));
            out += char(0x80 | (point & 0x3f));
        } else {
            out += "\\u";
            for (int shift = 12; shift >= 0; shift -= 4)
                out += hexDigit((u >> shift) & 0xf);
        }
    }
    out += '"';
}

// A column's value as the JSON writer writes what the export makes of it.
void appendValue(QByteArray &out, const QVariant &value)
{
    // Null has to be tested before the type, because a null QVariant can still carry a column type
    // and would otherwise come out as 0 or an empty string.
    if (value.isNull()) {
        out += "null";
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        out += QByteArray::number(value.toLongLong());
        return;
    case QMetaType::Double: {
        const double number = value.toDouble();
        // JSON has no notation for infinity or NaN, so both become null. The shortest form that
        // reads back to the same double is used: 0.1 stays 0.1.
        out += qIsFinite(number) ? QByteArray::number(number, 'g', QLocale::FloatingPointShortest)
                                 : QByteArray("null");
        return;
    }
    case QMetaType::QByteArray:
        appendText(out, QString::fromUtf8(value.toByteArray()));
        return;
    default:
        appendText(out, value.toString());
    }
}

// Splits the types exactly as appendValue() does. A type handled in only one of the two would make
// rowObject() and write() disagree about the same column.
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
        // Called after each row, so a piece ends on a row boundary and can exceed 262144 bytes by
        // up to one row. Below that size nothing is written and only an earlier failure is
        // reported.
        if (m_text.size() >= kPieceBytes)
            return flush();
        return !m_failed;
    }
    bool flush()
    {
        // A failure is remembered: later calls write nothing more and keep returning false. The
        // text is dropped either way, so the buffer can't grow after a failure.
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
    // Rows are read once, in order, so the driver need not keep those already passed.
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT * FROM %1").arg(SqlValues::identifier(table))))
        return Result::TableUnreadable;
    out.text() += "    \"" + table.toUtf8() + "\": [";
    // The writer puts an object's members in name order: the columns' names, each with what
    // comes before its value, in that order.
    const QStringList columns = columnNames(query);
    // Holds column positions, not names, since query.value() is asked by position. Columns id,
    // name, active give the order 2, 0, 1.
    QList<int> order(columns.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(),
              [&columns](int a, int b) { return columns.at(a) < columns.at(b); });
    // Indent, escaped name and colon are the same for each row, so they are built once per table.
    QList<QByteArray> heads;
    for (int column : std::as_const(order)) {
        QByteArray head = kMemberIndent;
        appendText(head, columns.at(column));
        heads.append(head + ": ");
    }
    // The first row follows the bracket with a bare line break and later rows put the comma in
    // front, so no comma trails the last one. A table without rows gives a bracket, a line break
    // and the closing bracket.
    const char *separator = "\n";
    while (query.next()) {
        if (stop && stop->load())
            return Result::Stopped;
        QByteArray &text = out.text();
        text += separator;
        text += kRowIndent;
        text += '{';
        for (qsizetype i = 0; i < order.size(); ++i) {
            text += i == 0 ? "\n" : ",\n";
            text += heads.at(i);
            appendValue(text, query.value(order.at(i)));
        }
        text += '\n';
        text += kRowIndent;
        text += '}';
        separator = ",\n";
        if (!out.pass())
            return Result::WriteFailed;
    }
    // next() returns false both at the end and on a read error; without this check a broken read
    // would pass for a shorter table.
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

// `columns` must be in the query's own column order, as columnNames() returns it, because names
// and values are matched by position. If a name occurs twice, the later value replaces the earlier
// one.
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
    // No comma follows the version: each table brings its own in front, so an empty table list
    // still gives valid JSON.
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
    // Output has no flush on destruction, so the last piece, usually below the size limit, reaches
    // the device only through this call.
    return output.flush() ? Result::Written : Result::WriteFailed;
}

} // namespace ExportWriter

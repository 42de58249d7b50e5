#pragma once

#include <QDate>
#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

// The NULL and text rules shared by the repositories: empty texts and negative ids travel as
// NULL, and NULL reads back as an empty text or -1.
namespace SqlValues {

QVariant textOrNull(const QString &text);
QVariant idOrNull(int id);
QVariant dateOrNull(const QDate &date);
QString dateText(const QDate &date);

QString text(const QVariant &value);
int idOr(const QVariant &value, int nullValue);
QDate date(const QVariant &value);

// The number that `count` decimal digits from `from` spell, -1 when one is not a digit.
int digitsAt(QStringView text, qsizetype from, qsizetype count);

// New row id of an insert, -1 when the driver has none.
int insertedId(const QSqlQuery &query);
bool changedRows(const QSqlQuery &query);

// The warning "<where> failed:" followed by the driver's error text.
void logFailure(const char *where, const QSqlQuery &query);

// Runs a prepared select with the values bound in order and maps every row; on failure logs
// "<where> failed:" and returns what it has (nothing).
template <typename Row, typename MapRow>
QList<Row> selectRows(const QSqlDatabase &db, const QString &sql, const QVariantList &values,
                      const char *where, MapRow mapRow)
{
    QList<Row> rows;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(sql);
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        logFailure(where, query);
        return rows;
    }
    while (query.next())
        rows.append(mapRow(query));
    return rows;
}

} // namespace SqlValues

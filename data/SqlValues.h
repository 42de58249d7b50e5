#pragma once

#include <QDate>
#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QTime>
#include <QVariant>

#include <optional>

// The NULL and text rules shared by the repositories: empty texts and negative ids travel as
// NULL, and NULL reads back as an empty text or -1.
namespace SqlValues {

QVariant textOrNull(const QString &text);
QVariant idOrNull(int id);
QVariant dateOrNull(const QDate &date);
// "yyyy-MM-dd", and "yyyy-MM-ddTHH:mm:ss" of a wall-clock date and time: the stored forms.
QString dateText(const QDate &date);
QString dateTimeText(const QDate &date, const QTime &time);

QString text(const QVariant &value);
int idOr(const QVariant &value, int nullValue);
QDate date(const QVariant &value);

// The number that `count` decimal digits from `from` spell, -1 when one is not a digit.
int digitsAt(QStringView text, qsizetype from, qsizetype count);

// A table or column name as an SQL identifier: in double quotes, inner quotes doubled.
QString identifier(const QString &name);

// New row id of an insert, -1 when the driver has none.
int insertedId(const QSqlQuery &query);
bool changedRows(const QSqlQuery &query);

// The warning "<where> failed:" followed by the driver's error text.
void logFailure(const char *where, const QSqlQuery &query);

// The row code every repository shares. Each prepares `sql`, binds the values in order and
// runs it; a failure is logged as "<where> failed:" with the driver's text.

// True when the statement ran, whether or not it touched a row.
bool runBound(QSqlQuery &query, const QString &sql, const QVariantList &values, const char *where);
bool execute(const QSqlDatabase &db, const QString &sql, const QVariantList &values,
             const char *where);
// An insert: the new row's id, or -1.
int insertRow(const QSqlDatabase &db, const QString &sql, const QVariantList &values,
              const char *where);
// An update or delete: true when it changed at least one row.
bool changeRows(const QSqlDatabase &db, const QString &sql, const QVariantList &values,
                const char *where);
// The first column of the first row, or `fallback` when there is none or the query failed.
QVariant selectValue(const QSqlDatabase &db, const QString &sql, const QVariantList &values,
                     const char *where, const QVariant &fallback);

// A select, every row mapped; nothing on failure.
template <typename Row, typename MapRow>
QList<Row> selectRows(const QSqlDatabase &db, const QString &sql, const QVariantList &values,
                      const char *where, MapRow mapRow)
{
    QList<Row> rows;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!runBound(query, sql, values, where))
        return rows;
    while (query.next())
        rows.append(mapRow(query));
    return rows;
}

// A select of at most one row: the first row mapped, or nothing.
template <typename Row, typename MapRow>
std::optional<Row> selectOne(const QSqlDatabase &db, const QString &sql, const QVariantList &values,
                             const char *where, MapRow mapRow)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!runBound(query, sql, values, where) || !query.next())
        return std::nullopt;
    return mapRow(query);
}

} // namespace SqlValues

#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

class QSqlQuery;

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

// New row id of an insert, -1 when the driver has none.
int insertedId(const QSqlQuery &query);
bool changedRows(const QSqlQuery &query);

// The warning "<where> failed:" followed by the driver's error text.
void logFailure(const char *where, const QSqlQuery &query);

} // namespace SqlValues

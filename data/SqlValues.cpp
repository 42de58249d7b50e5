#include "data/SqlValues.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtDebug>

namespace SqlValues {

QVariant textOrNull(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

QVariant idOrNull(int id)
{
    return id < 0 ? QVariant() : QVariant(id);
}

QString dateText(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QVariant dateOrNull(const QDate &date)
{
    return date.isValid() ? QVariant(dateText(date)) : QVariant();
}

QString text(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}

int idOr(const QVariant &value, int nullValue)
{
    return value.isNull() ? nullValue : value.toInt();
}

QDate date(const QVariant &value)
{
    if (value.isNull())
        return {};
    return QDate::fromString(value.toString(), QStringLiteral("yyyy-MM-dd"));
}

int insertedId(const QSqlQuery &query)
{
    const QVariant id = query.lastInsertId();
    return id.isValid() ? id.toInt() : -1;
}

bool changedRows(const QSqlQuery &query)
{
    return query.numRowsAffected() > 0;
}

void logFailure(const char *where, const QSqlQuery &query)
{
    qWarning() << (QByteArray(where) + " failed:").constData() << query.lastError().text();
}

bool runBound(QSqlQuery &query, const QString &sql, const QVariantList &values, const char *where)
{
    query.prepare(sql);
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (query.exec())
        return true;
    logFailure(where, query);
    return false;
}

bool execute(const QSqlDatabase &db, const QString &sql, const QVariantList &values,
             const char *where)
{
    QSqlQuery query(db);
    return runBound(query, sql, values, where);
}

int insertRow(const QSqlDatabase &db, const QString &sql, const QVariantList &values,
              const char *where)
{
    QSqlQuery query(db);
    return runBound(query, sql, values, where) ? insertedId(query) : -1;
}

bool changeRows(const QSqlDatabase &db, const QString &sql, const QVariantList &values,
                const char *where)
{
    QSqlQuery query(db);
    return runBound(query, sql, values, where) && changedRows(query);
}

QVariant selectValue(const QSqlDatabase &db, const QString &sql, const QVariantList &values,
                     const char *where, const QVariant &fallback)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!runBound(query, sql, values, where) || !query.next())
        return fallback;
    return query.value(0);
}

} // namespace SqlValues

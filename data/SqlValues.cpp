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

} // namespace SqlValues

/*
 * Converts between Qt values and their stored SQL form, and runs bound statements for the
 * repositories. Writers turn empty text, negative ids and invalid dates into NULL, and the readers
 * text, idOr and date undo that. execute, insertRow, changeRows and selectValue each create a
 * query, hand it to runBound and differ in what they take as the result; a failed statement is
 * logged there and comes back as false, -1 or the fallback.
 */
#include "data/SqlValues.h"

#include <QDateTime>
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
    // 0 is kept as a value; only negative ids become NULL.
    return id < 0 ? QVariant() : QVariant(id);
}

namespace {

// Fills from the right, because value % 10 yields the last digit first, and pads with zeros: 7
// with a count of 2 gives "07". out then stands past the digits, ready for the next part.
void putDigits(QChar *&out, int value, int count)
{
    for (int i = count - 1; i >= 0; --i, value /= 10)
        out[i] = QLatin1Char(char('0' + value % 10));
    out += count;
}

void putSeparated(QChar *&out, char separator, int value)
{
    *out++ = QLatin1Char(separator);
    putDigits(out, value, 2);
}

// Years of four digits are written digit by digit: the general formatter costs more than the
// rest of turning a row into a map or a record into a row.
bool fourDigitYear(const QDate &date)
{
    return date.year() >= 1 && date.year() <= 9999;
}

} // namespace

QString dateText(const QDate &date)
{
    if (!fourDigitYear(date))
        return date.toString(QStringLiteral("yyyy-MM-dd"));
    // The buffer starts uninitialized, so the writes must fill it exactly: 4 + 3 + 3 = 10.
    QString text(10, Qt::Uninitialized);
    QChar *out = text.data();
    putDigits(out, date.year(), 4);
    putSeparated(out, '-', date.month());
    putSeparated(out, '-', date.day());
    return text;
}

QString dateTimeText(const QDate &date, const QTime &time)
{
    // UTC has no daylight-saving gap, so a valid time of day is formatted unchanged.
    if (!fourDigitYear(date) || !time.isValid())
        return QDateTime(date, time, Qt::UTC).toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
    // Four year digits and five separated pairs: 4 + 5 * 3 = 19.
    QString text(19, Qt::Uninitialized);
    QChar *out = text.data();
    putDigits(out, date.year(), 4);
    putSeparated(out, '-', date.month());
    putSeparated(out, '-', date.day());
    putSeparated(out, 'T', time.hour());
    putSeparated(out, ':', time.minute());
    putSeparated(out, ':', time.second());
    return text;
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

// Returns -1 when the range leaves the text or holds anything but digits, a sign or space
// included.
int digitsAt(QStringView text, qsizetype from, qsizetype count)
{
    if (from < 0 || from + count > text.size())
        return -1;
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

QDate date(const QVariant &value)
{
    if (value.isNull())
        return {};
    const QString text = value.toString();
    // The stored form is read digit by digit; the format parser costs more than the rest of a row.
    if (text.size() == 10 && text[4] == u'-' && text[7] == u'-') {
        // An impossible day, such as one in month 13, is not returned here but goes on to the
        // format parser.
        const QDate day(digitsAt(text, 0, 4), digitsAt(text, 5, 2), digitsAt(text, 8, 2));
        if (day.isValid())
            return day;
    }
    return QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
}

QString identifier(const QString &name)
{
    // A quote inside the name is doubled, so a"b becomes "a""b".
    QString escaped = name;
    escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

int insertedId(const QSqlQuery &query)
{
    const QVariant id = query.lastInsertId();
    return id.isValid() ? id.toInt() : -1;
}

bool changedRows(const QSqlQuery &query)
{
    // A count of -1, which Qt gives when it cannot tell, also reads as no change.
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
    // The fallback covers a failed query and an empty result; a row whose column is NULL returns
    // that null value instead.
    if (!runBound(query, sql, values, where) || !query.next())
        return fallback;
    return query.value(0);
}

} // namespace SqlValues

/*
 * Prepares one statement in the constructor and reuses its query for each run; a failed prepare is
 * logged there, and every later run then returns false without executing anything.
 */
#include "data/PreparedStatement.h"

#include "data/SqlValues.h"

#include <QSqlDatabase>

PreparedStatement::PreparedStatement(const QSqlDatabase &db, const QString &sql, const char *where)
    : m_query(db)
    , m_where(where)
{
    m_prepared = m_query.prepare(sql);
    if (!m_prepared)
        SqlValues::logFailure(m_where, m_query);
}

bool PreparedStatement::run(const QVariantList &values)
{
    if (!m_prepared)
        return false;
    // Binding by index replaces the previous row's values.
    for (qsizetype i = 0; i < values.size(); ++i)
        m_query.bindValue(static_cast<int>(i), values.at(i));
    if (m_query.exec())
        return true;
    SqlValues::logFailure(m_where, m_query);
    return false;
}

int PreparedStatement::insert(const QVariantList &values)
{
    return run(values) ? SqlValues::insertedId(m_query) : -1;
}

#include "models/SqlTransaction.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>

SqlTransaction::SqlTransaction(QSqlDatabase &connection)
    : m_connection(connection)
{
    // Outside a transaction a savepoint begins one, inside it nests: a write that needs to be
    // atomic stays atomic whether or not its caller already opened a transaction.
    m_active = run("SAVEPOINT planner_write");
}

SqlTransaction::~SqlTransaction()
{
    rollback();
}

bool SqlTransaction::commit()
{
    if (!m_active)
        return false;
    m_active = false;
    if (run("RELEASE planner_write"))
        return true;
    run("ROLLBACK TO planner_write");
    run("RELEASE planner_write");
    return false;
}

void SqlTransaction::rollback()
{
    if (!m_active)
        return;
    m_active = false;
    run("ROLLBACK TO planner_write");
    run("RELEASE planner_write");
}

bool SqlTransaction::run(const char *statement)
{
    QSqlQuery query(m_connection);
    if (query.exec(QString::fromLatin1(statement)))
        return true;
    qWarning() << "SqlTransaction:" << statement << "failed:" << query.lastError().text();
    return false;
}

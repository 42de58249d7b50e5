#include "models/SqlTransaction.h"

#include "data/WriteLockWait.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>

SqlTransaction::SqlTransaction(QSqlDatabase &connection)
    : m_connection(connection)
{
    // Outside a transaction a unit takes the write lock at once: one begun by a read could not
    // write once background work had written in between, and would fail instead of waiting.
    // (Where the lock can't be had, as in a read-only file, the savepoint begins an ordinary
    // transaction and its writes report their own failure.) Inside a transaction a unit nests
    // as a savepoint: a write that needs to be atomic stays atomic whether or not its caller
    // already opened a transaction.
    m_outermost =
        !WriteLockWait::isInsideTransaction(m_connection) && run("BEGIN IMMEDIATE", false);
    m_active = run("SAVEPOINT planner_write");
    if (!m_active && m_outermost)
        end("ROLLBACK");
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
    if (run("RELEASE planner_write") && (!m_outermost || end("COMMIT")))
        return true;
    if (m_outermost) {
        end("ROLLBACK");
        return false;
    }
    run("ROLLBACK TO planner_write");
    run("RELEASE planner_write");
    return false;
}

void SqlTransaction::rollback()
{
    if (!m_active)
        return;
    m_active = false;
    if (m_outermost) {
        end("ROLLBACK");
        return;
    }
    run("ROLLBACK TO planner_write");
    run("RELEASE planner_write");
}

bool SqlTransaction::end(const char *statement)
{
    m_outermost = false;
    return run(statement);
}

bool SqlTransaction::run(const char *statement, bool logFailure)
{
    QSqlQuery query(m_connection);
    if (query.exec(QString::fromLatin1(statement)))
        return true;
    if (logFailure)
        qWarning() << "SqlTransaction:" << statement << "failed:" << query.lastError().text();
    return false;
}

#include "data/WorkerConnection.h"

#include "data/WriteLockWait.h"

#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>

WorkerConnection::WorkerConnection(const QString &filePath)
    : m_name(QStringLiteral("tandry-worker-") +
             QString::number(QRandomGenerator::global()->generate64(), 16))
{
    m_database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    m_database.setDatabaseName(filePath);
    // Both sides wait for the other's write to end: this one up to the background limit, the
    // window up to its own (WriteLockWait), which is why a worker's writes come in short steps.
    m_open = m_database.open() &&
             QSqlQuery(m_database).exec(QStringLiteral("PRAGMA foreign_keys=ON")) &&
             WriteLockWait::install(m_database, WriteLockWait::Role::Background);
    if (!m_open)
        m_error = m_database.lastError().text();
}

WorkerConnection::~WorkerConnection()
{
    m_database.close();
    m_database = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

WorkerConnection::WriteTransaction::WriteTransaction(QSqlDatabase &database)
    : m_database(database)
{
    QSqlQuery begin(m_database);
    m_active = begin.exec(QStringLiteral("BEGIN IMMEDIATE"));
    if (!m_active)
        m_error = begin.lastError().text();
}

WorkerConnection::WriteTransaction::~WriteTransaction()
{
    if (m_active)
        QSqlQuery(m_database).exec(QStringLiteral("ROLLBACK"));
}

bool WorkerConnection::WriteTransaction::commit()
{
    if (!m_active)
        return false;
    QSqlQuery commit(m_database);
    if (commit.exec(QStringLiteral("COMMIT"))) {
        m_active = false;
        return true;
    }
    m_error = commit.lastError().text();
    return false;
}

#include "data/WorkerConnection.h"

#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Long enough for any write of the main connection to end; a worker waits, the window never.
constexpr int busyTimeoutMs = 30000;

} // namespace

WorkerConnection::WorkerConnection(const QString &filePath)
    : m_name(QStringLiteral("tandry-worker-") +
             QString::number(QRandomGenerator::global()->generate64(), 16))
{
    m_database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    m_database.setDatabaseName(filePath);
    m_database.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs));
    m_open =
        m_database.open() && QSqlQuery(m_database).exec(QStringLiteral("PRAGMA foreign_keys=ON"));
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

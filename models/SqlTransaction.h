#pragma once

#include <QSqlDatabase>

// One transaction on the shared connection: rolled back unless commit() succeeded.
class SqlTransaction
{
public:
    explicit SqlTransaction(QSqlDatabase &connection);
    ~SqlTransaction();

    SqlTransaction(const SqlTransaction &) = delete;
    SqlTransaction &operator=(const SqlTransaction &) = delete;

    bool isActive() const { return m_active; }
    // True only when the transaction was open and its commit went through.
    bool commit();
    void rollback();

private:
    QSqlDatabase &m_connection;
    bool m_active = false;
};

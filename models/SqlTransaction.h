#pragma once

#include <QSqlDatabase>

// One unit of writes on the shared connection: rolled back unless commit() succeeded. Units
// nest (savepoints): an inner unit's commit folds its writes into the outer one, which alone
// makes them durable; an inner rollback undoes only the inner unit's writes.
class SqlTransaction
{
public:
    explicit SqlTransaction(QSqlDatabase &connection);
    ~SqlTransaction();

    SqlTransaction(const SqlTransaction &) = delete;
    SqlTransaction &operator=(const SqlTransaction &) = delete;

    bool isActive() const { return m_active; }
    // True only when the unit was open and its release went through.
    bool commit();
    void rollback();

private:
    bool run(const char *statement, bool logFailure = true);
    // Ends the outermost transaction that this unit began.
    bool end(const char *statement);

    QSqlDatabase &m_connection;
    bool m_active = false;
    // This unit began the transaction (and holds the write lock from its start).
    bool m_outermost = false;
};

#include "models/SqlTransaction.h"

#include <QDebug>
#include <QSqlError>

SqlTransaction::SqlTransaction(QSqlDatabase &connection)
    : m_connection(connection)
{
    m_active = m_connection.transaction();
    if (!m_active)
        qWarning() << "SqlTransaction::begin failed:" << m_connection.lastError().text();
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
    if (m_connection.commit())
        return true;
    qWarning() << "SqlTransaction::commit failed:" << m_connection.lastError().text();
    m_connection.rollback();
    return false;
}

void SqlTransaction::rollback()
{
    if (!m_active)
        return;
    m_active = false;
    m_connection.rollback();
}

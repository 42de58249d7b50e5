#pragma once

#include <QSqlQuery>
#include <QString>
#include <QVariantList>

class QSqlDatabase;

// One statement prepared once and run for many rows, as the rows of a series are written:
// parsing the SQL again for every row cost as much as the row's write. A failure is logged as
// "<where> failed:" with the driver's text.
class PreparedStatement
{
public:
    PreparedStatement(const QSqlDatabase &db, const QString &sql, const char *where);

    // Binds `values` in order and runs the statement: true when it ran.
    bool run(const QVariantList &values);
    // An insert run so: the new row's id, or -1.
    int insert(const QVariantList &values);

private:
    QSqlQuery m_query;
    bool m_prepared = false;
    const char *m_where;
};

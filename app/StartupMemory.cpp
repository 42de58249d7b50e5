#include "app/StartupMemory.h"

#include <QSqlQuery>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace StartupMemory {

void release(const QSqlDatabase &db)
{
    if (db.isOpen()) {
        QSqlQuery query(db);
        query.exec(QStringLiteral("PRAGMA shrink_memory"));
    }
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

} // namespace StartupMemory

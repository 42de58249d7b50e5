#include "app/StartupMemory.h"

#include "appearance/ResourcePages.h"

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
    // A picture is decoded once and kept decoded: its compressed bytes are not read again.
    for (const char *folder : {":/stickers", ":/images", ":/icons"})
        ResourcePages::handBack(ResourcePages::filesUnder(QString::fromLatin1(folder)));
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

} // namespace StartupMemory

#include "app/StartupMemory.h"

#include "appearance/ResourcePages.h"

#include <QSqlQuery>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace StartupMemory {

void dropDecodedPictures()
{
    if (!qEnvironmentVariableIsSet("QSG_TRANSIENT_IMAGES"))
        qputenv("QSG_TRANSIENT_IMAGES", "1");
}

void drawWithoutStencilBuffer()
{
    if (!qEnvironmentVariableIsSet("QSG_NO_STENCIL_BUFFER"))
        qputenv("QSG_NO_STENCIL_BUFFER", "1");
}

void release(const QSqlDatabase &db)
{
    if (db.isOpen()) {
        QSqlQuery query(db);
        query.exec(QStringLiteral("PRAGMA shrink_memory"));
    }
    // Pictures are decoded once and kept decoded, screens compiled once: what start-up read of
    // the program's data is not read again soon.
    ResourcePages::handBackProgramData();
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

} // namespace StartupMemory

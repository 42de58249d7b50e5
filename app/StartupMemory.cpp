#include "app/StartupMemory.h"

#include <QQuickWindow>
#include <QSqlQuery>
#include <QTimer>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace StartupMemory {

void releaseAfterFirstFrame(QQuickWindow *window, const QString &connectionName)
{
    if (!window)
        return;
    // frameSwapped comes from the render thread; the timer and the release run on this one.
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [window, connectionName] {
            QTimer::singleShot(kSettleMs, window, [connectionName] {
                release(QSqlDatabase::database(connectionName, false));
            });
        },
        static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
}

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

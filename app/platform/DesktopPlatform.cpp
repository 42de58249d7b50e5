/*
 * Passes desktop requests on to Qt, SystemTray and FileChooser while keeping no state, so a
 * subclass can replace one call without affecting the others. The tray is created with the given
 * parent, which then owns it.
 */
#include "app/platform/DesktopPlatform.h"

#include "app/platform/SystemTray.h"

#include <QDesktopServices>
#include <QProcess>
#include <QSystemTrayIcon>
#include <QUrl>

bool DesktopPlatform::isSystemTrayAvailable() const
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

SystemTray *DesktopPlatform::createTray(QObject *parent)
{
    return new SystemTray(parent);
}

bool DesktopPlatform::openUrl(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

bool DesktopPlatform::startDetached(const QString &program, const QStringList &arguments,
                                    qint64 *processId)
{
    return QProcess::startDetached(program, arguments, QString(), processId);
}

QList<QUrl> DesktopPlatform::chooseFiles(const FileChooser::Request &request, QWindow *parent)
{
    return FileChooser::open(request, parent);
}

#pragma once

#include <QString>
#include <QStringList>

class QObject;
class QUrl;
class SystemTray;

// The desktop calls of the system-integration object: tray, opening folders, restarting.
// Tests derive from it to answer "no tray", record calls or fail a start.
class DesktopPlatform
{
public:
    virtual ~DesktopPlatform() = default;

    virtual bool isSystemTrayAvailable() const;
    virtual SystemTray *createTray(QObject *parent);
    virtual bool openUrl(const QUrl &url);
    virtual bool startDetached(const QString &program, const QStringList &arguments,
                               qint64 *processId);
};

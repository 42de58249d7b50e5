#pragma once

#include "app/platform/FileChooser.h"

#include <QList>
#include <QString>
#include <QStringList>

class QObject;
class QUrl;
class QWindow;
class SystemTray;

// The desktop calls of the system-integration object: tray, opening folders, restarting,
// choosing files. Tests derive from it to answer "no tray", record calls or fail a start.
class DesktopPlatform
{
public:
    virtual ~DesktopPlatform() = default;

    virtual bool isSystemTrayAvailable() const;
    virtual SystemTray *createTray(QObject *parent);
    virtual bool openUrl(const QUrl &url);
    virtual bool startDetached(const QString &program, const QStringList &arguments,
                               qint64 *processId);
    virtual QList<QUrl> chooseFiles(const FileChooser::Request &request, QWindow *parent);
};

#pragma once

#include <QIcon>
#include <QStringList>
#include <QUrl>

#include "app/platform/DesktopPlatform.h"
#include "app/platform/SystemTray.h"
#include "tests/common/FileDialogStandIn.h"

namespace TandryTest {

// A notification-area icon that is never drawn and keeps the messages it was asked to show.
class QuietTray : public SystemTray
{
public:
    QuietTray(QStringList *messages, QObject *parent)
        : SystemTray(parent)
        , m_messages(messages)
    {}
    void show(const QIcon &, const QString &, QMenu *) override {}
    void hide() override {}
    bool supportsMessages() const override { return true; }
    void showMessage(const QString &title, const QString &body, const QIcon &, int) override
    {
        m_messages->append(title + QLatin1String(": ") + body);
    }

private:
    QStringList *m_messages;
};

// The desktop as the planner sees it, with nothing reaching the real one: a tray that records
// its messages, links and folders recorded instead of opened, no process ever started, and file
// dialogs answered by a stand-in (cancelled when there is none).
class QuietDesktop : public DesktopPlatform
{
public:
    QuietDesktop(QStringList *opened, QStringList *messages, FileDialogStandIn *files = nullptr)
        : m_opened(opened)
        , m_messages(messages)
        , m_files(files)
    {}
    bool isSystemTrayAvailable() const override { return true; }
    SystemTray *createTray(QObject *parent) override { return new QuietTray(m_messages, parent); }
    bool openUrl(const QUrl &url) override
    {
        m_opened->append(url.toString());
        return true;
    }
    bool startDetached(const QString &, const QStringList &, qint64 *) override { return false; }
    QList<QUrl> chooseFiles(const FileChooser::Request &request, QWindow *) override
    {
        return m_files ? m_files->choose(request) : QList<QUrl>();
    }

private:
    QStringList *m_opened;
    QStringList *m_messages;
    FileDialogStandIn *m_files;
};

} // namespace TandryTest

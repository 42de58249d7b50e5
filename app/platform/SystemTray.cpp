/*
 * Wraps a tray icon that is created on the first show and kept through hide; before that, hide and
 * showMessage do nothing.
 */
#include "app/platform/SystemTray.h"

#include <QMenu>

SystemTray::SystemTray(QObject *parent)
    : QObject(parent)
{}

void SystemTray::show(const QIcon &icon, const QString &toolTip, QMenu *menu)
{
    // Connecting only at creation keeps repeated calls from reporting one click several times.
    if (!m_icon) {
        m_icon = new QSystemTrayIcon(icon, this);
        connect(m_icon, &QSystemTrayIcon::activated, this, &SystemTray::activated);
        connect(m_icon, &QSystemTrayIcon::messageClicked, this, &SystemTray::messageClicked);
    }
    m_icon->setToolTip(toolTip);
    // Qt does not take ownership of the menu, so it stays the caller's.
    m_icon->setContextMenu(menu);
    m_icon->show();
}

void SystemTray::hide()
{
    if (m_icon)
        m_icon->hide();
}

bool SystemTray::supportsMessages() const
{
    return QSystemTrayIcon::supportsMessages();
}

void SystemTray::showMessage(const QString &title, const QString &body, const QIcon &icon,
                             int milliseconds)
{
    if (m_icon)
        m_icon->showMessage(title, body, icon, milliseconds);
}

#pragma once

#include <QObject>
#include <QSystemTrayIcon>

class QIcon;
class QMenu;

// The notification-area icon, behind a small interface so tests can stand in for it.
class SystemTray : public QObject
{
    Q_OBJECT
public:
    explicit SystemTray(QObject *parent = nullptr);

    virtual void show(const QIcon &icon, const QString &toolTip, QMenu *menu);
    virtual void hide();
    virtual bool supportsMessages() const;
    virtual void showMessage(const QString &title, const QString &body, const QIcon &icon,
                             int milliseconds);

signals:
    void activated(QSystemTrayIcon::ActivationReason reason);
    void messageClicked();

private:
    QSystemTrayIcon *m_icon = nullptr;
};

#pragma once

#include "app/AppSystemConfig.h"
#include "app/IdleWatch.h"
#include "app/StartupRegistration.h"

#include <QColor>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QVariantList>

#include <memory>

class BackupManager;
class DesktopPlatform;
class QMenu;
class QSettings;
class QTimer;
class SystemTray;

// Ties the planner to the desktop: tray icon and menu, reminder balloons, what closing the
// window means, the window's remembered geometry, start at login, backups and the restart
// that applies a restored backup.
class AppSystem : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString version READ version CONSTANT)
    Q_PROPERTY(QString buildDate READ buildDate CONSTANT)
    Q_PROPERTY(bool startWithWindows READ startWithWindows WRITE setStartWithWindows NOTIFY
                   startWithWindowsChanged)
    Q_PROPERTY(bool closeToTray READ closeToTray WRITE setCloseToTray NOTIFY closeToTrayChanged)
    Q_PROPERTY(bool trayAvailable READ trayAvailable NOTIFY trayAvailableChanged)
    Q_PROPERTY(QDateTime lastBackup READ lastBackup NOTIFY backupsChanged)
    Q_PROPERTY(QVariantList backups READ backups NOTIFY backupsChanged)
    // The copies kept before an import or an erase, apart from the daily backups.
    Q_PROPERTY(QVariantList safetyCopies READ safetyCopies NOTIFY backupsChanged)
    Q_PROPERTY(QString backupFolder READ backupFolder CONSTANT)
    Q_PROPERTY(QString logFile READ logFile CONSTANT)
    Q_PROPERTY(bool fullScreen READ fullScreen WRITE setFullScreen NOTIFY fullScreenChanged)
    Q_PROPERTY(bool databaseReadOnly READ databaseReadOnly CONSTANT)
    // True once the window has gone a while without input; decoration then rests.
    Q_PROPERTY(bool userIdle READ userIdle NOTIFY userIdleChanged)

public:
    enum MessageKind { NoMessage = 0, HintMessage = 1, Notification = 2, ReminderMessage = 3 };

    AppSystem(const AppSystemConfig &config, QObject *parent = nullptr);
    // Tests hand in a platform of their own (no tray, recorded calls, failing starts).
    AppSystem(const AppSystemConfig &config, std::unique_ptr<DesktopPlatform> platform,
              QObject *parent = nullptr);
    ~AppSystem() override;

    void start();
    // Null detaches the current window (before it is destroyed).
    void attachWindow(QQuickWindow *window);
    QQuickWindow *window() const { return m_window; }

    QString version() const;
    QString buildDate() const;
    bool startWithWindows() const;
    void setStartWithWindows(bool on);
    bool closeToTray() const;
    void setCloseToTray(bool on);
    bool trayAvailable() const { return m_tray != nullptr; }
    QDateTime lastBackup() const;
    QVariantList backups() const;
    QVariantList safetyCopies() const;
    QString backupFolder() const;
    QString logFile() const;
    bool fullScreen() const;
    void setFullScreen(bool on);
    bool databaseReadOnly() const { return m_config.databaseReadOnly; }
    bool userIdle() const { return m_idleWatch.isIdle(); }
    bool isQuitting() const { return !m_quittingUntil.hasExpired(); }
    BackupManager *backupManager() const { return m_backups; }
    QSettings *settings() const { return m_settings; }

    Q_INVOKABLE void showWindow();
    Q_INVOKABLE void quitApp();
    Q_INVOKABLE void notify(const QString &title, const QString &body);
    Q_INVOKABLE bool backupNow();
    Q_INVOKABLE bool restoreBackup(const QString &path);
    Q_INVOKABLE void openBackupFolder();
    Q_INVOKABLE void openLogFolder();
    Q_INVOKABLE void setTitleBarColors(const QColor &caption, const QColor &text, bool dark);
    // The files the user picks to open, as file URLs (none when cancelled): the desktop's file
    // dialog, starting in the Documents folder, modal to the window.
    Q_INVOKABLE QVariantList chooseFiles(const QString &title, const QStringList &nameFilters,
                                         bool several);

    // Pure functions, public so they can be checked on their own.
    static QStringList restartArguments(const QStringList &arguments);
    static QString buildDateFrom(const QString &compilerDate);

public slots:
    void requestShow();
    void handleReminder(const QString &title, int offsetMinutes, int eventId);

signals:
    void showRequested();
    void openEventRequested(int eventId);
    void newEventRequested();
    void newTaskRequested();
    void startWithWindowsChanged();
    void closeToTrayChanged();
    void trayAvailableChanged();
    void backupsChanged();
    void backupFailed(const QString &message);
    void restoreFailed(const QString &message);
    void fullScreenChanged();
    void userIdleChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createTray();
    bool startsInTray() const;
    const QIcon &appIcon();
    void showMessage(const QString &title, const QString &body, int kind, int eventId);
    void onMessageClicked();
    void presentWindow();
    void saveWindowState();
    void restoreWindowState();
    void fitToScreen();
    void initStartWithWindows();
    void applyTitleBarColors();
    void setQuittingFor(int milliseconds);
    void quitSoon();
    bool openFolderInShell(const QString &path);

    AppSystemConfig m_config;
    std::unique_ptr<DesktopPlatform> m_platform;
    StartupRegistration m_startup;
    IdleWatch m_idleWatch;
    QSettings *m_settings = nullptr;
    BackupManager *m_backups = nullptr;
    SystemTray *m_tray = nullptr;
    std::unique_ptr<QMenu> m_menu;
    QTimer *m_firstBackupTimer = nullptr;
    QTimer *m_backupTimer = nullptr;
    QTimer *m_saveTimer = nullptr;
    Qt::WindowStates m_rememberedState = Qt::WindowMaximized;
    QPointer<QQuickWindow> m_window;
    QSize m_designedMinimum;
    bool m_fittedOnce = false;
    bool m_startEntryChecked = false;
    QIcon m_appIcon;
    QDeadlineTimer m_quittingUntil;
    int m_lastKind = NoMessage;
    int m_lastEventId = -1;
    bool m_titleBarSet = false;
    QColor m_captionColor;
    QColor m_textColor;
    bool m_darkTitleBar = false;
};

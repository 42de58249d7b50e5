/*
 * Runs the planner's desktop side around one main window that is handed in by attachWindow(). The
 * tray icon and the login entry are set up by start(), by the window's first frame or by the first
 * close, whichever the configuration allows first. A close passes through eventFilter(), which
 * hides the window into the tray or lets it go and then quits; the deadline in m_quittingUntil
 * tells the two apart. Window state travels from saveWindowState() to the settings, back through
 * restoreWindowState(), and is applied by presentWindow(). Call start() before attachWindow(), or
 * a start meant for the tray shows the window.
 */
#include "app/AppSystem.h"

#include "app/SystemText.h"
#include "app/WindowFit.h"
#include "app/platform/DesktopPlatform.h"
#include "app/platform/FileChooser.h"
#include "app/platform/SystemTray.h"
#include "app/platform/WinPlatform.h"
#include "maintenance/BackupManager.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QLocale>
#include <QMenu>
#include <QPixmap>
#include <QQuickWindow>
#include <QScreen>
#include <QSessionManager>
#include <QSettings>
#include <QTimer>
#include <QUrl>

namespace {

const QString keyCloseToTray = QStringLiteral("system/closeToTray");
const QString keyHintShown = QStringLiteral("system/closeToTrayHintShown");
const QString keyStartDefaulted = QStringLiteral("system/startWithWindowsDefaulted");
const QString keyWindowState = QStringLiteral("window/state");
const QString keyNormalGeometry = QStringLiteral("window/normalGeometry");
const QString trayWord = QStringLiteral("--tray");
const QString afterRestartWord = QStringLiteral("--after-restart");

// In milliseconds: 6 hours are 21,600,000, which still fits an int.
constexpr int backupInterval = 6 * 60 * 60 * 1000;
constexpr int firstBackupDelay = 10000;
constexpr int saveDelay = 600;

// Drops the minimised and active bits, so a window that is both maximised and minimised counts as
// maximised.
Qt::WindowStates keptStates(Qt::WindowStates states)
{
    return states & (Qt::WindowMaximized | Qt::WindowFullScreen);
}

// The screen whose free area holds the most of `geometry`; null when it lies on none.
QScreen *screenHolding(const QRect &geometry)
{
    QScreen *best = nullptr;
    qint64 bestArea = 0;
    for (QScreen *screen : QGuiApplication::screens()) {
        const QRect shared = screen->availableGeometry().intersected(geometry);
        // Widened before multiplying, so the product is not computed in int. A window 1000 wide
        // and 800 high with 700 columns on one screen and 300 on the next gives 560,000 against
        // 240,000, and the first screen wins; on a tie the earlier screen in the list stays.
        const qint64 area = qint64(shared.width()) * shared.height();
        if (!shared.isEmpty() && area > bestArea) {
            best = screen;
            bestArea = area;
        }
    }
    return best;
}

} // namespace

AppSystem::AppSystem(const AppSystemConfig &config, QObject *parent)
    : AppSystem(config, std::make_unique<DesktopPlatform>(), parent)
{}

// Builds and connects the helpers but starts no timer and shows nothing; that is left to start()
// and attachWindow(). The default deadline has already expired, so isQuitting() is false from the
// beginning.
AppSystem::AppSystem(const AppSystemConfig &config, std::unique_ptr<DesktopPlatform> platform,
                     QObject *parent)
    : QObject(parent)
    , m_config(config)
    , m_platform(std::move(platform))
    , m_startup(config.appName, QString())
    , m_idleWatch(config.idleAfter)
{
    connect(&m_idleWatch, &IdleWatch::idleChanged, this, &AppSystem::userIdleChanged);
    if (m_config.settingsFile.isEmpty()) {
        m_settings =
            new QSettings(QStringLiteral("TandryPlanner"), QStringLiteral("TandryPlanner"), this);
    } else {
        m_settings = new QSettings(m_config.settingsFile, QSettings::IniFormat, this);
    }

    m_backups = new BackupManager(m_config.backupFolder, m_config.connectionName, this);
    connect(m_backups, &BackupManager::backupsChanged, this, &AppSystem::backupsChanged);

    m_saveTimer = new QTimer(this);
    m_saveTimer->setSingleShot(true);
    m_saveTimer->setInterval(saveDelay);
    connect(m_saveTimer, &QTimer::timeout, this, &AppSystem::saveWindowState);
    // Quitting may come while the save timer is still counting; this writes the last move or
    // resize if the window is still visible.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &AppSystem::saveWindowState);

    m_firstBackupTimer = new QTimer(this);
    m_firstBackupTimer->setSingleShot(true);
    m_firstBackupTimer->setInterval(firstBackupDelay);
    connect(m_firstBackupTimer, &QTimer::timeout, m_backups, &BackupManager::backupIfDue);
    m_backupTimer = new QTimer(this);
    m_backupTimer->setInterval(backupInterval);
    connect(m_backupTimer, &QTimer::timeout, m_backups, &BackupManager::backupIfDue);

    if (auto *guiApp = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        // When the session ends, closes must go through instead of hiding to the tray, or the
        // planner would hold up the logout. The 30 seconds run out by themselves, so after a
        // cancelled logout closing hides again.
        connect(guiApp, &QGuiApplication::commitDataRequest, this,
                [this](QSessionManager &) { setQuittingFor(30000); });
    }
}

// The icon is hidden while its menu still exists, as m_menu is freed after this body. m_window is
// a QPointer and reads null if the window went first.
AppSystem::~AppSystem()
{
    if (m_tray)
        m_tray->hide();
    if (m_window)
        m_window->removeEventFilter(this);
}

void AppSystem::start()
{
    // The notification area answers over D-Bus, and asking it before the window is drawn would
    // hold the window up; a start hidden in the tray has nothing to show but the icon.
    if (!m_config.trayAfterFirstFrame || startsInTray())
        createTray();
    // A first start writes the start-at-login entry and then the settings, each synced to disk:
    // with a window to draw, that waits for its first frame.
    if (!m_config.startEntryAfterFirstFrame || startsInTray())
        initStartWithWindows();
    // The single shot covers short sessions, 10 seconds in; the repeating timer first fires after
    // 6 hours. Both ask backupIfDue, which leaves the decision to the backup manager.
    if (m_config.autoBackup) {
        m_firstBackupTimer->start();
        m_backupTimer->start();
    }
}

// ---- tray and balloons ----

// Made when the tray or a notice first needs it, from a decode at a tray's size: the logo file
// is 1024 px square, and reading it whole at start costs time and 4 MiB held for nothing.
const QIcon &AppSystem::appIcon()
{
    // A failed decode leaves the icon null, so the next call tries again.
    if (m_appIcon.isNull()) {
        QImageReader reader(QStringLiteral(":/images/tandry_logo.png"));
        // At 4 bytes a pixel, 256 by 256 takes 256 KiB.
        reader.setScaledSize(QSize(256, 256));
        m_appIcon = QIcon(QPixmap::fromImage(reader.read()));
    }
    return m_appIcon;
}

// May be called repeatedly: an existing icon makes it return at once, and without a notification
// area m_tray stays null so that a later call can ask again.
void AppSystem::createTray()
{
    if (m_tray || !m_config.trayEnabled || !m_platform->isSystemTrayAvailable())
        return;
    m_menu = std::make_unique<QMenu>();
    QAction *open = m_menu->addAction(tr("Open Tandry"), this, &AppSystem::requestShow);
    m_menu->setDefaultAction(open);
    // The window is presented before the request goes out, so whatever answers it opens over a
    // visible window.
    m_menu->addAction(tr("New event\u2026"), this, [this] {
        emit showRequested();
        presentWindow();
        emit newEventRequested();
    });
    m_menu->addAction(tr("New task\u2026"), this, [this] {
        emit showRequested();
        presentWindow();
        emit newTaskRequested();
    });
    m_menu->addSeparator();
    m_menu->addAction(tr("Quit Tandry"), this, &AppSystem::quitApp);

    m_tray = m_platform->createTray(this);
    connect(m_tray, &SystemTray::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // Other reasons, such as the right click that opens the menu, must not bring up the
        // window.
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) {
            emit showRequested();
            presentWindow();
        }
    });
    connect(m_tray, &SystemTray::messageClicked, this, &AppSystem::onMessageClicked);
    // The tray gets a plain pointer; m_menu keeps ownership.
    m_tray->show(appIcon(), tr("Tandry"), m_menu.get());
    emit trayAvailableChanged();
}

bool AppSystem::startsInTray() const
{
    return QCoreApplication::arguments().contains(trayWord);
}

// The click handler receives no arguments, so the kind and event of the latest message are kept
// here for it. If a notice follows a reminder for event 7, a click opens the window but not the
// event. Without a usable tray nothing is remembered, and the text goes to the log.
void AppSystem::showMessage(const QString &title, const QString &body, int kind, int eventId)
{
    if (m_tray && m_tray->supportsMessages()) {
        m_lastKind = kind;
        m_lastEventId = eventId;
        m_tray->showMessage(title, body, appIcon(), 10000);
        return;
    }
    qInfo().noquote() << "Notification (no tray):" << title << "-" << body;
    // Zero means the taskbar entry keeps asking for attention until the window is activated.
    if (m_window && m_window->isVisible())
        m_window->alert(0);
}

void AppSystem::notify(const QString &title, const QString &body)
{
    showMessage(title, body, Notification, -1);
}

void AppSystem::handleReminder(const QString &title, int offsetMinutes, int eventId)
{
    // A reminder is dropped only when the window is visible, not minimised and has the focus; a
    // window merely visible behind another program still gets the balloon.
    const bool userIsLooking =
        m_window && m_window->isVisible() && !(m_window->windowStates() & Qt::WindowMinimized) &&
        QGuiApplication::applicationState() == Qt::ApplicationActive && m_window->isActive();
    if (userIsLooking)
        return;
    showMessage(title, SystemText::minutesUntil(offsetMinutes), ReminderMessage, eventId);
}

void AppSystem::onMessageClicked()
{
    // Copied and cleared before any signal goes out, so a message shown by a receiver is not wiped
    // afterwards. A second click finds NoMessage and just opens the window.
    const int kind = m_lastKind;
    const int eventId = m_lastEventId;
    m_lastKind = NoMessage;
    m_lastEventId = -1;
    // The hint appears just after the user closed the window, so clicking it leaves the window
    // hidden.
    if (kind == HintMessage)
        return;
    emit showRequested();
    presentWindow();
    if (kind == ReminderMessage && eventId > 0)
        emit openEventRequested(eventId);
}

void AppSystem::requestShow()
{
    emit showRequested();
    presentWindow();
}

// The later deadline wins: when a session end has set 30 seconds, the 1 second from quitApp() does
// not shorten it.
void AppSystem::setQuittingFor(int milliseconds)
{
    const QDeadlineTimer until(milliseconds);
    if (m_quittingUntil.hasExpired() || until > m_quittingUntil)
        m_quittingUntil = until;
}

void AppSystem::quitApp()
{
    // Must come before quit(), which asks the windows to close: without the deadline,
    // eventFilter() would hide the window and ignore the close, and the quit would be called off.
    setQuittingFor(1000);
    QCoreApplication::quit();
}

QString AppSystem::version() const
{
    return QCoreApplication::applicationVersion();
}

QString AppSystem::buildDateFrom(const QString &compilerDate)
{
    // The compiler pads a day below 10 with an extra space, as in "Mar  5"; collapsing it lets the
    // single-space pattern match. The C locale reads the English month names whatever the user's
    // language, and text that doesn't parse is returned collapsed.
    const QString collapsed = compilerDate.simplified();
    const QDate date = QLocale::c().toDate(collapsed, QStringLiteral("MMM d yyyy"));
    return date.isValid() ? date.toString(Qt::ISODate) : collapsed;
}

QString AppSystem::buildDate() const
{
    // The macro is expanded here, so this is the day this source file was last compiled.
    return buildDateFrom(QStringLiteral(__DATE__));
}

QString AppSystem::logFile() const
{
    return QDir::toNativeSeparators(m_config.logFile);
}

// ---- window ----

void AppSystem::attachWindow(QQuickWindow *window)
{
    // The filter must go while the window is still whole: during its destruction it would
    // see events of an object that is by then only a QWindow.
    if (m_window) {
        m_window->removeEventFilter(this);
        disconnect(m_window, nullptr, this, nullptr);
        disconnect(m_window, nullptr, m_saveTimer, nullptr);
    }
    m_window = window;
    // Each new window gets its own fit once it is exposed.
    m_fittedOnce = false;
    m_idleWatch.watch(window);
    if (!window)
        return;
    // Taken before any fitting lowers it. Later fits start from this size, so a window moved from
    // a small screen to a large one gets its full minimum back.
    m_designedMinimum = window->minimumSize();
    window->installEventFilter(this);
    // Colours may have been set before there was a window to paint.
    if (m_titleBarSet)
        applyTitleBarColors();
    // Done before the signals below are connected, so placing the window does not start a save.
    restoreWindowState();
    connect(window, &QWindow::windowStateChanged, this, [this] {
        m_saveTimer->start();
        emit fullScreenChanged();
    });
    for (auto signal : {&QWindow::xChanged, &QWindow::yChanged, &QWindow::widthChanged,
                        &QWindow::heightChanged}) {
        // Each change restarts the single-shot timer, so a drag ends in one save: changes at 0,
        // 200 and 500 ms are written at 1100 ms.
        connect(window, signal, m_saveTimer, qOverload<>(&QTimer::start));
    }
    connect(window, &QWindow::screenChanged, this, &AppSystem::fitToScreen);
    // frameSwapped can come from the render thread; the queued connection brings the call to this
    // object's thread, and the single shot drops it after the first frame.
    if (m_config.trayAfterFirstFrame && !m_tray) {
        connect(window, &QQuickWindow::frameSwapped, this, &AppSystem::createTray,
                static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
    }
    if (m_config.startEntryAfterFirstFrame && !m_startEntryChecked) {
        connect(window, &QQuickWindow::frameSwapped, this, &AppSystem::initStartWithWindows,
                static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
    }
    if (window->isVisible())
        return;
    // Staying hidden needs an icon to come back from; without a tray the window is shown even when
    // a tray start was asked for.
    if (startsInTray() && m_tray)
        return;
    presentWindow();
}

void AppSystem::showWindow()
{
    presentWindow();
}

// Handles a minimised, a hidden and an already visible window alike, and does nothing while no
// window is attached.
void AppSystem::presentWindow()
{
    if (!m_window)
        return;
    // Clears just the minimised bit, so a maximised window comes back maximised.
    if (m_window->isVisible() && (m_window->windowStates() & Qt::WindowMinimized))
        m_window->setWindowStates(m_window->windowStates() & ~Qt::WindowMinimized);
    if (!m_window->isVisible()) {
        if (m_rememberedState & Qt::WindowFullScreen)
            m_window->showFullScreen();
        else if (m_rememberedState & Qt::WindowMaximized)
            m_window->showMaximized();
        else
            m_window->showNormal();
    }
    m_window->raise();
    m_window->requestActivate();
    WinPlatform::bringToFront(m_window);
    // The system may refuse to hand over the focus; the taskbar entry then asks for attention
    // instead.
    if (!m_window->isActive())
        m_window->alert(0);
}

// Returns true just for a close that became a hide; other events go on to the window.
bool AppSystem::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_window || watched != m_window)
        return false;
    // Qt 6.4 has no colour-scheme signal; the window's theme-change event stands in.
    if (event->type() == QEvent::ThemeChange) {
        // Queued so that the colours are applied after the window has dealt with the event itself.
        QMetaObject::invokeMethod(this, &AppSystem::applyTitleBarColors, Qt::QueuedConnection);
        return false;
    }
    // The window manager's frame is known once the window is on screen: fit it in once more.
    if (event->type() == QEvent::Expose && !m_fittedOnce && m_window->isExposed()) {
        // Set before the call is queued, so another expose in between does not queue a second fit.
        m_fittedOnce = true;
        QMetaObject::invokeMethod(this, &AppSystem::fitToScreen, Qt::QueuedConnection);
        return false;
    }
    // While quitting, the close passes untouched, which lets quit() finish.
    if (event->type() != QEvent::Close || isQuitting())
        return false;

    // Must precede hide(), because saveWindowState() skips a window that isn't visible.
    saveWindowState();
    // Closed before the first frame brought the icon: it comes now, so the close hides as usual.
    if (m_config.trayAfterFirstFrame)
        createTray();
    if (m_config.startEntryAfterFirstFrame)
        initStartWithWindows();
    if (m_tray && closeToTray()) {
        event->ignore();
        m_window->hide();
        // The flag lives in the settings, so the hint comes once per user, not once per run.
        if (!m_settings->value(keyHintShown, false).toBool()) {
            m_settings->setValue(keyHintShown, true);
            showMessage(tr("Tandry"),
                        tr("Tandry is still running \u2014 reminders will keep coming. "
                           "Right-click the tray icon to quit."),
                        HintMessage, -1);
        }
        return true;
    }
    // The window handles the close after this filter returns and may still refuse it, so the check
    // waits for the next turn of the event loop.
    QTimer::singleShot(0, this, &AppSystem::quitSoon);
    return false;
}

// Ends the program after a real close, unless something kept the window open.
void AppSystem::quitSoon()
{
    if (m_window && m_window->isVisible())
        return;
    quitApp();
}

void AppSystem::saveWindowState()
{
    // A hidden or minimised window has no state worth keeping; the last saved one stands.
    if (!m_window || !m_window->isVisible() || (m_window->windowStates() & Qt::WindowMinimized))
        return;
    m_rememberedState = keptStates(m_window->windowStates());
    // Full screen is tested first, so it wins when both bits are set. The geometry is written just
    // in the normal state, which keeps the last normal place while the window is maximised.
    if (m_rememberedState & Qt::WindowFullScreen) {
        m_settings->setValue(keyWindowState, QStringLiteral("fullscreen"));
    } else if (m_rememberedState & Qt::WindowMaximized) {
        m_settings->setValue(keyWindowState, QStringLiteral("maximized"));
    } else {
        m_settings->setValue(keyWindowState, QStringLiteral("normal"));
        m_settings->setValue(keyNormalGeometry, m_window->geometry());
    }
}

void AppSystem::restoreWindowState()
{
    if (!m_window)
        return;
    const QRect stored = m_settings->value(keyNormalGeometry).toRect();
    // A missing or unreadable value gives an invalid rectangle, and a place on a screen since
    // unplugged finds no holder; both lead to the default geometry on the primary screen.
    QScreen *holder = stored.isValid() ? screenHolding(stored) : nullptr;
    if (holder) {
        // A place saved on a larger screen (or at another scale) is brought inside this one.
        const QRect area = holder->availableGeometry();
        const QMargins frame = m_window->frameMargins();
        m_window->setMinimumSize(WindowFit::minimumSize(m_designedMinimum, area, frame));
        m_window->setGeometry(WindowFit::keptInside(stored, area, frame));
    } else if (const QScreen *primary = QGuiApplication::primaryScreen()) {
        const QRect area = primary->availableGeometry();
        const QMargins frame = m_window->frameMargins();
        const QSize minimum = WindowFit::minimumSize(m_designedMinimum, area, frame);
        m_window->setMinimumSize(minimum);
        m_window->setGeometry(WindowFit::defaultGeometry(area, minimum, frame));
    }
    // A first start is maximised, and an unknown word counts as normal. The state is just
    // remembered here; presentWindow() applies it when it shows the window.
    const QString state = m_settings->value(keyWindowState, QStringLiteral("maximized")).toString();
    if (state == QLatin1String("fullscreen"))
        m_rememberedState = Qt::WindowFullScreen;
    else if (state == QLatin1String("maximized"))
        m_rememberedState = Qt::WindowMaximized;
    else
        m_rememberedState = Qt::WindowNoState;
}

// Runs when the window changes screen and once after its first expose.
void AppSystem::fitToScreen()
{
    if (!m_window)
        return;
    const QScreen *screen = m_window->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QMargins frame = m_window->frameMargins();
    m_window->setMinimumSize(WindowFit::minimumSize(m_designedMinimum, area, frame));
    // The window manager sizes a maximised or full-screen window, so only the minimum is adjusted
    // then.
    if (keptStates(m_window->windowStates()) != Qt::WindowNoState)
        return;
    const QRect inside = WindowFit::keptInside(m_window->geometry(), area, frame);
    if (inside != m_window->geometry())
        m_window->setGeometry(inside);
}

bool AppSystem::fullScreen() const
{
    return m_window && (m_window->windowStates() & Qt::WindowFullScreen);
}

// Leaving full screen leads to maximised, whatever the state before it. The change signal comes
// from the windowStateChanged connection, not from here.
void AppSystem::setFullScreen(bool on)
{
    if (!m_window)
        return;
    if (fullScreen() && !on)
        m_window->showMaximized();
    else if (!fullScreen() && on)
        m_window->showFullScreen();
}

bool AppSystem::closeToTray() const
{
    return m_settings->value(keyCloseToTray, true).toBool();
}

void AppSystem::setCloseToTray(bool on)
{
    // Compares with the effective value, so turning it on while nothing is stored writes nothing,
    // as on is the default.
    if (on == closeToTray())
        return;
    m_settings->setValue(keyCloseToTray, on);
    emit closeToTrayChanged();
}

void AppSystem::setTitleBarColors(const QColor &caption, const QColor &text, bool dark)
{
    // Kept so that a theme change or a newly attached window can be painted again without asking
    // the caller.
    m_captionColor = caption;
    m_textColor = text;
    m_darkTitleBar = dark;
    m_titleBarSet = true;
    applyTitleBarColors();
    FileChooser::followTheme(caption, text, dark);
}

QVariantList AppSystem::chooseFiles(const QString &title, const QStringList &nameFilters,
                                    bool several)
{
    QVariantList files;
    for (const QUrl &file : m_platform->chooseFiles({title, nameFilters, several}, m_window))
        files.append(file);
    return files;
}

void AppSystem::applyTitleBarColors()
{
    if (m_titleBarSet && m_window)
        WinPlatform::applyTitleBarColors(m_window, m_captionColor, m_textColor, m_darkTitleBar);
}

// ---- start at login ----

void AppSystem::initStartWithWindows()
{
    // Up to three places call this in one run; the flag lets the first do the work.
    if (m_startEntryChecked)
        return;
    m_startEntryChecked = true;
    // Once the default has been applied, only the stored path is refreshed, so a user who turned
    // the entry off does not find it on again.
    if (m_settings->value(keyStartDefaulted, false).toBool()) {
        m_startup.refreshPath();
        return;
    }
    // The mark is written only on success, so a failed attempt is repeated at the next start.
    if (m_startup.setEnabled(true)) {
        m_settings->setValue(keyStartDefaulted, true);
        qInfo() << "Start at login: turned on (first run)";
    }
    emit startWithWindowsChanged();
}

bool AppSystem::startWithWindows() const
{
    return m_startup.isEnabled();
}

// Compares with the registration itself, not with a setting. The signal goes out even if the
// change failed, so that readers ask for the real state again.
void AppSystem::setStartWithWindows(bool on)
{
    if (on == m_startup.isEnabled())
        return;
    m_startup.setEnabled(on);
    emit startWithWindowsChanged();
}

// ---- backups and restore ----

QDateTime AppSystem::lastBackup() const
{
    return m_backups->lastBackupTime();
}

QVariantList AppSystem::backups() const
{
    return m_backups->backups();
}

QVariantList AppSystem::safetyCopies() const
{
    return m_backups->safetyCopies();
}

QString AppSystem::backupFolder() const
{
    return QDir::toNativeSeparators(m_config.backupFolder);
}

// A failure is told twice, by the return value and by a signal carrying the reason.
bool AppSystem::backupNow()
{
    const bool ok = m_backups->backupNow();
    if (!ok)
        emit backupFailed(m_backups->lastError());
    return ok;
}

// Drops the program path and the tray word, so the restarted planner shows its window. For
// example, "tandry --tray --verbose" becomes "--verbose --after-restart"; removing the old marker
// first keeps repeated restarts from piling it up.
QStringList AppSystem::restartArguments(const QStringList &arguments)
{
    QStringList kept = arguments.mid(1);
    kept.removeAll(trayWord);
    kept.removeAll(afterRestartWord);
    kept << afterRestartWord;
    return kept;
}

bool AppSystem::restoreBackup(const QString &path)
{
    const QString localPath = path.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)
                                  ? QUrl(path, QUrl::TolerantMode).toLocalFile()
                                  : path;
    QString message;
    // Nothing is restarted unless staging succeeded, so a refused backup leaves the planner
    // running.
    if (!BackupManager::stageRestore(localPath, m_config.dataFolder, &message)) {
        qWarning() << "Restore refused:" << QDir::toNativeSeparators(localPath) << message;
        emit restoreFailed(message);
        return false;
    }

    // The program file the login entry starts too: inside an AppImage the running file
    // vanishes with this process, the image itself does not.
    qint64 processId = 0;
    if (!m_platform->startDetached(m_startup.executablePath(),
                                   restartArguments(QCoreApplication::arguments()), &processId)) {
        // Quitting now would just make the planner vanish; the staged restore waits for the
        // next start instead.
        qWarning() << "Couldn't restart Tandry; the restore will happen on the next start";
        emit restoreFailed(tr("Couldn't restart Tandry. The backup will be restored the next "
                              "time Tandry starts."));
        return false;
    }
    WinPlatform::allowForeground(processId);
    qInfo() << "Restarting to restore" << QDir::toNativeSeparators(localPath);
    quitApp();
    return true;
}

bool AppSystem::openFolderInShell(const QString &path)
{
    // Creates the folder if it is missing, so it can be opened before anything was written there.
    QDir().mkpath(path);
    const bool opened = m_platform->openUrl(QUrl::fromLocalFile(path));
    if (!opened)
        qWarning() << "Couldn't open" << QDir::toNativeSeparators(path);
    return opened;
}

void AppSystem::openBackupFolder()
{
    openFolderInShell(m_config.backupFolder);
}

void AppSystem::openLogFolder()
{
    // Strips the file name, so the folder is opened and not the log itself.
    openFolderInShell(QFileInfo(m_config.logFile).absolutePath());
}

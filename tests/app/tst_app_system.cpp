/*
 * Drives an AppSystem through its tray, window, restart, restore, backup, login-start and idle
 * behaviour, with a fake desktop in place of the real one. A typical test calls make(), which
 * builds and starts the system over a fresh temporary folder, then attaches the window and reads
 * what FakePlatform and FakeTray have recorded. Values written to settings.ini before make() play
 * the part of an earlier run. The tray, first-frame and idle choices are taken over inside make(),
 * so a test has to set them before that call.
 */
#include "app/AppSystem.h"
#include "app/WindowFit.h"
#include "app/platform/DesktopPlatform.h"
#include "app/platform/SystemTray.h"
#include "app/platform/WinPlatform.h"
#include "maintenance/BackupManager.h"
#include "tests/common/TestMain.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QQuickWindow>
#include <QSettings>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <algorithm>

namespace {

// What one showMessage() call asked for; the icon and the duration are dropped.
struct Balloon
{
    QString title;
    QString body;
};

// Records what the system asks of the tray and draws nothing. The user's side is played by the
// tests, which emit the inherited messageClicked() and activated() signals on it.
class FakeTray : public SystemTray
{
public:
    using SystemTray::SystemTray;
    void show(const QIcon &icon, const QString &toolTip, QMenu *menu) override
    {
        iconSizes = icon.availableSizes();
        shownWith = toolTip;
        // Held without ownership, so that a test can look up an entry and trigger it. The pointer
        // is good only as long as the menu passed in lives.
        this->menu = menu;
    }
    void hide() override {}
    // Fixed at true, so these tests cover only a tray that can show balloons.
    bool supportsMessages() const override { return true; }
    void showMessage(const QString &title, const QString &body, const QIcon &, int) override
    {
        balloons.append({title, body});
    }
    QString shownWith;
    QList<QSize> iconSizes;
    QMenu *menu = nullptr;
    QList<Balloon> balloons;
};

// The three flags are answers a test chooses, the other members record the calls. trayAvailable is
// set before the system is built; openSucceeds and startSucceeds are read at the moment of the
// call, so a test may still change them after make().
class FakePlatform : public DesktopPlatform
{
public:
    bool trayAvailable = false;
    bool startSucceeds = true;
    bool openSucceeds = true;
    // Null until createTray() has run. A test whose icon comes late may read it only once the icon
    // is there.
    FakeTray *tray = nullptr;
    QString startedProgram;
    QStringList startedArguments;
    QList<QUrl> opened;

    bool isSystemTrayAvailable() const override { return trayAvailable; }
    SystemTray *createTray(QObject *parent) override { return tray = new FakeTray(parent); }
    bool openUrl(const QUrl &url) override
    {
        opened << url;
        return openSucceeds;
    }
    // Starts no process. The call is recorded even when startSucceeds is false, so
    // startedArguments stays empty only if no restart was tried at all; refusedRestoreSaysWhy()
    // relies on that.
    bool startDetached(const QString &program, const QStringList &arguments,
                       qint64 *processId) override
    {
        startedProgram = program;
        startedArguments = arguments;
        *processId = 4242;
        return startSucceeds;
    }
};

// Writes a small SQLite file at the path, with four tables and schema version 1, which is enough
// for restoreBackup() to accept and stage it. The rest of a real planner's columns and rows are
// not needed for that.
void makePlannerFile(const QString &path)
{
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("maker"));
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery q(db);
        for (const char *sql : {"CREATE TABLE categories (id INTEGER PRIMARY KEY)",
                                "CREATE TABLE events (id INTEGER PRIMARY KEY, title TEXT)",
                                "CREATE TABLE tasks (id INTEGER PRIMARY KEY)",
                                "CREATE TABLE schema_version (version INTEGER PRIMARY KEY)",
                                "INSERT INTO schema_version VALUES (1)"})
            QVERIFY(q.exec(QString::fromLatin1(sql)));
        db.close();
    }
    // Comes after the inner block, which has destroyed both the query and the database handle: Qt
    // wants no user left on a connection that is removed. Freeing the name also lets the next test
    // or data row add "maker" again.
    QSqlDatabase::removeDatabase(QStringLiteral("maker"));
}

} // namespace

// QtTest calls init() and cleanup() around each slot, and around each data row of a slot that has
// rows, so settings files, windows and systems do not carry over from one row to the next.
class TestAppSystem : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void withoutTrayNotificationsGoToTheLog();
    void reminderBalloonOpensItsEvent();
    void noBalloonWhileTheUserLooks();
    void closeHidesToTrayWithOneHint();
    void trayWaitsForTheFirstFrame_data();
    void trayWaitsForTheFirstFrame();
    void closeWithoutTrayQuits();
    void restartArguments_data();
    void restartArguments();
    void restoreRestartsWithoutTray_data();
    void restoreRestartsWithoutTray();
    void restoreStaysRunningWhenRestartFails();
    void refusedRestoreSaysWhy();
    void windowStateIsRemembered_data();
    void windowStateIsRemembered();
    void windowStateIsSaved();
    void windowFit_data();
    void windowFit();
    void windowFitsASmallScreen_data();
    void windowFitsASmallScreen();
    void trayMenuAndIconReachTheirHandlers_data();
    void trayMenuAndIconReachTheirHandlers();
    void automaticBackupIsScheduled_data();
    void automaticBackupIsScheduled();
    void startWithLoginIsTurnedOnOnce();
    void startEntryWaitsForTheFirstFrame_data();
    void startEntryWaitsForTheFirstFrame();
    void backupFailureAndFolders();
    void titleBarColoursOffWindows();
    void userIdleFollowsInput();
    void buildDate_data();
    void buildDate();

private:
    AppSystem *make(bool tray, bool autoBackup = false);

    std::unique_ptr<QTemporaryDir> m_dir;
    // Borrowed: the platform belongs to m_system, so this may be used only while that system
    // lives. A further make() points it at the new platform.
    FakePlatform *m_platform = nullptr;
    std::unique_ptr<AppSystem> m_system;
    std::unique_ptr<QQuickWindow> m_window;
    // Copied into the config by make(), like the two flags below. The idle test shortens it to 400
    // ms; init() resets only the flags.
    std::chrono::milliseconds m_idleAfter{10000};
    bool m_trayAfterFirstFrame = false;
    bool m_startEntryAfterFirstFrame = false;
};

void TestAppSystem::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // Software that follows the XDG base directories keeps its per-user files below this path, so
    // whatever is written there lands in the temporary folder and not in the settings of whoever
    // runs the tests. It has to be set before make() starts the system.
    qputenv("XDG_CONFIG_HOME", m_dir->filePath(QStringLiteral("config")).toLocal8Bit());
    m_window = std::make_unique<QQuickWindow>();
    m_trayAfterFirstFrame = false;
    m_startEntryAfterFirstFrame = false;
}

void TestAppSystem::cleanup()
{
    // The system goes first, while the window it is attached to and the folder with its settings
    // file still exist. The folder goes last because its destructor deletes everything inside it.
    m_system.reset();
    m_window.reset();
    m_dir.reset();
}

// Returns a started system that m_system owns, with no window attached yet. The data, backup, log
// and settings paths all lie in the test's folder, so calling it a second time within one test
// starts over the same settings file, like a second run of the program.
AppSystem *TestAppSystem::make(bool tray, bool autoBackup)
{
    AppSystemConfig config;
    config.dataFolder = m_dir->filePath(QStringLiteral("data"));
    config.backupFolder = m_dir->filePath(QStringLiteral("Tandry Backups"));
    config.logFile = m_dir->filePath(QStringLiteral("data/logs/tandry.log"));
    // No database is opened under this name, which is what makes backupNow() fail in
    // backupFailureAndFolders().
    config.connectionName = QStringLiteral("no-database-here");
    config.settingsFile = m_dir->filePath(QStringLiteral("settings.ini"));
    config.appName = QStringLiteral("Tandry");
    config.autoBackup = autoBackup;
    config.idleAfter = m_idleAfter;
    config.trayAfterFirstFrame = m_trayAfterFirstFrame;
    config.startEntryAfterFirstFrame = m_startEntryAfterFirstFrame;
    auto platform = std::make_unique<FakePlatform>();
    platform->trayAvailable = tray;
    // Taken before the move below, which leaves the local pointer empty.
    m_platform = platform.get();
    m_system = std::make_unique<AppSystem>(config, std::move(platform));
    m_system->start();
    return m_system.get();
}

// The expected log lines are the checks here: ignoreMessage() has to come before the call that
// logs, and QtTest fails the test if the announced message never arrives. A reminder 15 minutes
// ahead gets the body "In 15 minutes", the same text a balloon would carry.
void TestAppSystem::withoutTrayNotificationsGoToTheLog()
{
    AppSystem *system = make(false);
    QVERIFY(!system->trayAvailable());
    QTest::ignoreMessage(QtInfoMsg, "Notification (no tray): Title - Body");
    system->notify(QStringLiteral("Title"), QStringLiteral("Body"));
    QTest::ignoreMessage(QtInfoMsg, "Notification (no tray): Lab - In 15 minutes");
    system->handleReminder(QStringLiteral("Lab"), 15, 3);
}

void TestAppSystem::reminderBalloonOpensItsEvent()
{
    AppSystem *system = make(true);
    QVERIFY(system->trayAvailable());
    system->start(); // a second start makes no second icon
    QCOMPARE(m_platform->tray->shownWith, QStringLiteral("Tandry"));
    // The logo, read at a tray's size rather than whole.
    QCOMPARE(m_platform->tray->iconSizes, QList<QSize>{QSize(256, 256)});
    system->attachWindow(m_window.get());
    // attachWindow() has shown the window. Hidden again, it lets the reminder come as a balloon
    // and lets the test see that a click brings the window back.
    m_window->hide();

    QSignalSpy opened(system, &AppSystem::openEventRequested);
    QSignalSpy shown(system, &AppSystem::showRequested);
    system->handleReminder(QStringLiteral("Lab meeting"), 15, 7);
    QCOMPARE(m_platform->tray->balloons.size(), 1);
    QCOMPARE(m_platform->tray->balloons.first().title, QStringLiteral("Lab meeting"));
    QCOMPARE(m_platform->tray->balloons.first().body, QStringLiteral("In 15 minutes"));

    // The handler runs inside the emit, so the results can be checked on the next line without
    // waiting. The id 7 given to handleReminder() has to come back as the argument of
    // openEventRequested.
    emit m_platform->tray->messageClicked();
    QCOMPARE(shown.size(), 1);
    QVERIFY(m_window->isVisible());
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened.first().first().toInt(), 7);

    // A second click on the same balloon only brings the window up.
    emit m_platform->tray->messageClicked();
    QCOMPARE(shown.size(), 2);
    QCOMPARE(opened.size(), 1);

    // An id of 0 means the reminder has no event to open, so the click on its balloon leaves the
    // count at the 1 reached above.
    system->handleReminder(QStringLiteral("No event"), 5, 0);
    m_window->hide();
    emit m_platform->tray->messageClicked();
    QCOMPARE(opened.size(), 1);
}

// The same reminder is sent twice, first with the window active and then with it minimised; only
// the second may make a balloon.
void TestAppSystem::noBalloonWhileTheUserLooks()
{
    AppSystem *system = make(true);
    system->attachWindow(m_window.get());
    m_window->show();
    m_window->requestActivate();
    // Both the window and the application have to be active for the first half to mean anything.
    // Where the platform cannot bring that about, the test is skipped and not failed.
    if (!QTest::qWaitForWindowActive(m_window.get()) ||
        QGuiApplication::applicationState() != Qt::ApplicationActive)
        QSKIP("this platform does not activate windows");
    system->handleReminder(QStringLiteral("Lab"), 15, 7);
    QCOMPARE(m_platform->tray->balloons.size(), 0);
    m_window->showMinimized();
    system->handleReminder(QStringLiteral("Lab"), 15, 7);
    QCOMPARE(m_platform->tray->balloons.size(), 1);
}

void TestAppSystem::closeHidesToTrayWithOneHint()
{
    AppSystem *system = make(true);
    system->attachWindow(m_window.get());
    QVERIFY(m_window->isVisible());
    QSignalSpy shown(system, &AppSystem::showRequested);

    // With a tray, close() only hides the window. The hint is the first balloon of this test, so
    // it is found at the front of the list.
    m_window->close();
    QVERIFY(!m_window->isVisible());
    QVERIFY(!system->isQuitting());
    QCOMPARE(m_platform->tray->balloons.size(), 1);
    QVERIFY(m_platform->tray->balloons.first().body.startsWith(
        QStringLiteral("Tandry is still running \u2014")));
    emit m_platform->tray->messageClicked(); // the hint does nothing
    QCOMPARE(shown.size(), 0);
    QVERIFY(!m_window->isVisible());

    system->requestShow();
    QVERIFY(m_window->isVisible());
    m_window->close();
    QCOMPARE(m_platform->tray->balloons.size(), 1); // the hint comes once
    // That the hint was shown is kept in the settings and not just in memory, so it is on file for
    // later starts too.
    QVERIFY(system->settings()->value(QStringLiteral("system/closeToTrayHintShown")).toBool());

    // With close to tray off, a close is real.
    QSignalSpy toggled(system, &AppSystem::closeToTrayChanged);
    // Setting the value it already has must emit nothing, hence two calls and one signal.
    system->setCloseToTray(false);
    system->setCloseToTray(false);
    QCOMPARE(toggled.size(), 1);
    system->requestShow();
    m_window->close();
    QVERIFY(!m_window->isVisible());
    // Quitting may begin only once the event loop has run, so this check retries, while the hiding
    // is checked straight after close().
    QTRY_VERIFY(system->isQuitting());
}

// At start the icon waits for the window's first frame; a close before that frame brings it at
// once, so the close still hides the window to the tray.
void TestAppSystem::trayWaitsForTheFirstFrame_data()
{
    QTest::addColumn<bool>("closedFirst");
    QTest::newRow("first frame") << false;
    QTest::newRow("closed before the first frame") << true;
}

void TestAppSystem::trayWaitsForTheFirstFrame()
{
    QFETCH(bool, closedFirst);
    m_trayAfterFirstFrame = true;
    AppSystem *system = make(true);
    // The platform does offer a tray; it is only the wait for the first frame that keeps it
    // unavailable here.
    QVERIFY(!system->trayAvailable());
    QSignalSpy came(system, &AppSystem::trayAvailableChanged);
    system->attachWindow(m_window.get());
    QVERIFY(m_window->isVisible());
    if (closedFirst) {
        // The checks after the close do not let the event loop run, so the icon has to come within
        // close() itself. If it came later, the close would find no tray and would quit, as in
        // closeWithoutTrayQuits().
        m_window->close();
        QVERIFY(system->trayAvailable());
        QVERIFY(!m_window->isVisible());
        QVERIFY(!system->isQuitting());
    } else {
        QTRY_VERIFY(system->trayAvailable());
    }
    // Whichever way the icon came, it was announced once.
    QCOMPARE(came.size(), 1);
    QCOMPARE(m_platform->tray->shownWith, QStringLiteral("Tandry"));
}

// Without a tray a close hides the window at once and then quits. The process of the test lives on
// after that, and the last check expects isQuitting() to fall back to false by itself within 3
// seconds.
void TestAppSystem::closeWithoutTrayQuits()
{
    AppSystem *system = make(false);
    system->attachWindow(m_window.get());
    QVERIFY(m_window->isVisible());
    m_window->close();
    QVERIFY(!m_window->isVisible());
    QTRY_VERIFY(system->isQuitting());
    // While quitting, closing is never turned into hiding.
    QTRY_VERIFY_WITH_TIMEOUT(!system->isQuitting(), 3000);
}

void TestAppSystem::restartArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("none") << QStringList{"/bin/TandryPlanner"} << QStringList{"--after-restart"};
    QTest::newRow("tray and old marker dropped")
        << QStringList{"/bin/TandryPlanner", "--tray", "--after-restart", "--mine"}
        << QStringList{"--mine", "--after-restart"};
    QTest::newRow("capitals are other words")
        << QStringList{"/bin/TandryPlanner", "--TRAY"} << QStringList{"--TRAY", "--after-restart"};
}

// The first entry is the program's own path and is dropped, as are --tray and an earlier
// --after-restart; the rest keeps its order and one fresh marker goes to the end. So path, --tray,
// --after-restart, --mine becomes --mine, --after-restart. Words are compared with case, which
// lets --TRAY through.
void TestAppSystem::restartArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, expected);
    QCOMPARE(AppSystem::restartArguments(arguments), expected);
}

void TestAppSystem::restoreRestartsWithoutTray_data()
{
    QTest::addColumn<QString>("appImage");
    QTest::newRow("plain executable") << QString();
    QTest::newRow("inside an AppImage") << QStringLiteral("/opt/Tandry.AppImage");
}

void TestAppSystem::restoreRestartsWithoutTray()
{
    QFETCH(QString, appImage);
    // The plain row clears the variable, so that one set in the environment of the test run cannot
    // change which program is expected.
    if (appImage.isEmpty())
        qunsetenv("APPIMAGE");
    else
        qputenv("APPIMAGE", appImage.toLocal8Bit());
    AppSystem *system = make(true);
    // Cleared again before the restore is asked for. The AppImage row still expects its path as
    // the started program, so the path has to be picked up while the system is made and started.
    qunsetenv("APPIMAGE");
    const QString backup = m_dir->filePath(QStringLiteral("tandry-2026-10-14.db"));
    makePlannerFile(backup);
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^Restore staged from")));
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^Restarting to restore")));
    // Given as a file URL here and as a plain path in the next test; both forms are accepted.
    QVERIFY(system->restoreBackup(QUrl::fromLocalFile(backup).toString()));
    // The restore is only staged in the data folder at this point, and the new process is meant to
    // carry it out. That is why starting the program and quitting belong to a successful
    // restoreBackup().
    QVERIFY(BackupManager::hasPendingRestore(m_dir->filePath(QStringLiteral("data"))));
    QCOMPARE(m_platform->startedProgram,
             appImage.isEmpty() ? QCoreApplication::applicationFilePath() : appImage);
    QCOMPARE(m_platform->startedArguments.last(), QStringLiteral("--after-restart"));
    QVERIFY(!m_platform->startedArguments.contains(QStringLiteral("--tray")));
    QVERIFY(system->isQuitting());
}

void TestAppSystem::restoreStaysRunningWhenRestartFails()
{
    AppSystem *system = make(true);
    // Can be set after make() because the platform reads it only when the restart is tried.
    m_platform->startSucceeds = false;
    const QString backup = m_dir->filePath(QStringLiteral("tandry-2026-10-14.db"));
    makePlannerFile(backup);
    QSignalSpy failed(system, &AppSystem::restoreFailed);
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^Restore staged from")));
    QTest::ignoreMessage(QtWarningMsg,
                         "Couldn't restart Tandry; the restore will happen on the next start");
    // False although the backup has been staged: the result tells whether the restart went ahead.
    // The staged restore is kept, as the last check shows, and the message tells the user that it
    // will happen on the next start.
    QVERIFY(!system->restoreBackup(backup));
    QVERIFY(!system->isQuitting());
    QCOMPARE(failed.size(), 1);
    QVERIFY(failed.first().first().toString().contains(QLatin1String("next time Tandry starts")));
    QVERIFY(BackupManager::hasPendingRestore(m_dir->filePath(QStringLiteral("data"))));
}

// A missing file is refused before a restart is tried: the reason reaches the user through
// restoreFailed, no program is started and the system keeps running.
void TestAppSystem::refusedRestoreSaysWhy()
{
    AppSystem *system = make(true);
    QSignalSpy failed(system, &AppSystem::restoreFailed);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Restore refused:")));
    QVERIFY(!system->restoreBackup(m_dir->filePath(QStringLiteral("missing.db"))));
    QCOMPARE(failed.first().first().toString(), QStringLiteral("The backup file doesn't exist."));
    QVERIFY(m_platform->startedArguments.isEmpty());
    QVERIFY(!system->isQuitting());
}

// keepsStored says whether the stored rectangle is used as it is. The rectangle at -5000, -5000
// touches no screen and gives way to the default place; the last row stores no rectangle at all,
// because an empty QRect is not valid.
void TestAppSystem::windowStateIsRemembered_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QRect>("stored");
    QTest::addColumn<bool>("keepsStored");
    QTest::addColumn<bool>("maximized");
    QTest::newRow("normal on screen") << "normal" << QRect(40, 50, 500, 400) << true << false;
    QTest::newRow("off every screen")
        << "normal" << QRect(-5000, -5000, 300, 300) << false << false;
    QTest::newRow("capital M is normal") << "Maximized" << QRect(40, 50, 500, 400) << true << false;
    QTest::newRow("maximized") << "maximized" << QRect() << false << true;
}

void TestAppSystem::windowStateIsRemembered()
{
    QFETCH(QString, state);
    QFETCH(QRect, stored);
    QFETCH(bool, keepsStored);
    QFETCH(bool, maximized);
    {
        // The braces end this object before make() runs. QSettings writes its pending values when
        // destroyed, so the system finds them in the file.
        QSettings settings(m_dir->filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
        settings.setValue(QStringLiteral("window/state"), state);
        if (stored.isValid())
            settings.setValue(QStringLiteral("window/normalGeometry"), stored);
    }
    AppSystem *system = make(false);
    system->attachWindow(m_window.get());
    QVERIFY(m_window->isVisible());
    QCOMPARE(bool(m_window->windowStates() & Qt::WindowMaximized), maximized);
    if (keepsStored) {
        QCOMPARE(m_window->geometry(), stored);
    } else if (!maximized) {
        // The default place: 1280 x 820 at most, 80 short of the screen, centred on the
        // screen's centre point.
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        const QRect placed = m_window->geometry();
        // On an area of 800 x 600 at 0, 0 this gives 720 x 520. QRect::center() rounds down to
        // 399, 299, and taking off half the size, 360 and 260, puts the corner at 39, 39.
        QCOMPARE(placed.size(),
                 QSize(qMin(1280, area.width() - 80), qMin(820, area.height() - 80)));
        QCOMPARE(placed.topLeft(), area.center() - QPoint(placed.width() / 2, placed.height() / 2));
    }

    // Full screen and back always lands maximized.
    QSignalSpy changed(system, &AppSystem::fullScreenChanged);
    system->setFullScreen(true);
    // A window system may confirm a state change later, so the test retries instead of reading the
    // state straight after the call.
    QTRY_VERIFY(system->fullScreen());
    QCOMPARE(changed.size(), 1);
    system->setFullScreen(false);
    QTRY_VERIFY(!system->fullScreen());
    QVERIFY(m_window->windowStates() & Qt::WindowMaximized);
}

// Both values are polled, so the saving may lag behind the window's change. What is saved has to
// reach the settings object the system itself hands out.
void TestAppSystem::windowStateIsSaved()
{
    AppSystem *system = make(false);
    system->attachWindow(m_window.get());
    QSettings *settings = system->settings();
    m_window->showNormal();
    m_window->setGeometry(QRect(60, 70, 640, 480));
    QTRY_COMPARE(settings->value(QStringLiteral("window/state")).toString(),
                 QStringLiteral("normal"));
    QTRY_COMPARE(settings->value(QStringLiteral("window/normalGeometry")).toRect(),
                 QRect(60, 70, 640, 480));

    // Maximized keeps the normal geometry for the way back.
    m_window->showMaximized();
    QTRY_COMPARE(settings->value(QStringLiteral("window/state")).toString(),
                 QStringLiteral("maximized"));
    // Read once the maximized state has been saved, so a geometry overwritten along with it would
    // show up here.
    QCOMPARE(settings->value(QStringLiteral("window/normalGeometry")).toRect(),
             QRect(60, 70, 640, 480));
}

// Sizes in device-independent pixels: a 1600 x 1000 screen at a scale of 2 is an 800 x 500 one.
void TestAppSystem::windowFit_data()
{
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QRect>("stored");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QRect>("placed");
    // The size the window is designed for. Where the area less its frame is smaller, the expected
    // minimum shrinks to that; elsewhere it stays at 900 x 600.
    const QSize designed(900, 600);
    const QMargins none;
    const QMargins titleBar(0, 38, 0, 0);
    // Centred on the area's centre point, which lies half a pixel up and left of the middle.
    QTest::newRow("large screen") << QRect(0, 0, 1920, 1040) << none << QRect() << designed
                                  << QRect(319, 109, 1280, 820);
    // 1366 - 80 is more than 1280, so the width stays at 1280, while the height is 728 - 80 = 648.
    // The centre point is 682, 363, and less half the size, 640 and 324, the corner lies at 42,
    // 39.
    QTest::newRow("laptop screen")
        << QRect(0, 0, 1366, 728) << none << QRect() << designed << QRect(42, 39, 1280, 648);
    QTest::newRow("laptop screen, no taskbar")
        << QRect(0, 0, 1366, 768) << none << QRect() << designed << QRect(42, 39, 1280, 688);
    // 80 short of this screen would be 820 x 520, below the minimum, so the minimum wins and the
    // window fills the area.
    QTest::newRow("smallest screen")
        << QRect(0, 0, 900, 600) << none << QRect() << designed << QRect(0, 0, 900, 600);
    // The placed rectangle leaves out the frame: of the 600 pixels the title bar takes 38, so 562
    // remain and the top edge lies at 38.
    QTest::newRow("smallest screen, title bar") << QRect(0, 0, 900, 600) << titleBar << QRect()
                                                << QSize(900, 562) << QRect(0, 38, 900, 562);
    QTest::newRow("scale 2") << QRect(0, 0, 800, 500) << none << QRect() << QSize(800, 500)
                             << QRect(0, 0, 800, 500);
    // An area that does not start at 0, 0: the top is 40 + 38 = 78 and the height 560 - 38 = 522,
    // while x keeps the screen's offset of 1920.
    QTest::newRow("second screen, taskbar on top")
        << QRect(1920, 40, 800, 560) << titleBar << QRect() << QSize(800, 522)
        << QRect(1920, 78, 800, 522);
    QTest::newRow("stored place fits")
        << QRect(0, 0, 1920, 1040) << none << QRect(40, 50, 1000, 700) << designed
        << QRect(40, 50, 1000, 700);
    // The bottom would lie at 300 + 700 = 1000 on a height of 728, so the window moves up to 728 -
    // 700 = 28. Its right edge, 200 + 1000 = 1200, fits, so x and the size stay as they were.
    QTest::newRow("stored place hangs off the bottom")
        << QRect(0, 0, 1366, 728) << none << QRect(200, 300, 1000, 700) << designed
        << QRect(200, 28, 1000, 700);
    // Moving alone cannot help a window larger than the area, so it is also cut down to 800 x 500.
    QTest::newRow("stored at a smaller scale")
        << QRect(0, 0, 800, 500) << none << QRect(100, 100, 1800, 1200) << QSize(800, 500)
        << QRect(0, 0, 800, 500);
}

void TestAppSystem::windowFit()
{
    QFETCH(QRect, area);
    QFETCH(QMargins, frame);
    QFETCH(QRect, stored);
    QFETCH(QSize, minimum);
    QFETCH(QRect, placed);
    const QSize fitted = WindowFit::minimumSize(QSize(900, 600), area, frame);
    QCOMPARE(fitted, minimum);
    // Follows the same choice as a start of the program: a valid stored place is kept inside the
    // area, and without one the default place is worked out from the minimum just fitted.
    const QRect result = stored.isValid() ? WindowFit::keptInside(stored, area, frame)
                                          : WindowFit::defaultGeometry(area, fitted, frame);
    QCOMPARE(result, placed);
    // Holds for every row: the window together with its frame stays within the area, whichever of
    // the two functions placed it.
    QVERIFY(area.contains(result.marginsAdded(frame)));
}

// The real window on the test screen (800 x 600, smaller than the designed 900 x 600): it
// shrinks its minimum to the screen and stays on it, whatever was stored.
void TestAppSystem::windowFitsASmallScreen_data()
{
    QTest::addColumn<QRect>("stored");
    QTest::newRow("first start") << QRect();
    QTest::newRow("stored on a bigger screen") << QRect(100, 100, 1800, 1200);
}

void TestAppSystem::windowFitsASmallScreen()
{
    QFETCH(QRect, stored);
    {
        QSettings settings(m_dir->filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
        settings.setValue(QStringLiteral("window/state"), QStringLiteral("normal"));
        if (stored.isValid())
            settings.setValue(QStringLiteral("window/normalGeometry"), stored);
    }
    // Set before the window is attached, as a minimum wider than the test screen that the system
    // has to bring down.
    m_window->setMinimumSize(QSize(900, 600));
    AppSystem *system = make(false);
    system->attachWindow(m_window.get());
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    const QRect area = m_window->screen()->availableGeometry();
    QVERIFY2(area.width() < 900, "the test screen is meant to be narrower than the window");
    // The frame is known once the window is on screen; the fit follows in the next pass.
    QTRY_VERIFY(area.contains(m_window->frameGeometry()));
    const QMargins frame = m_window->frameMargins();
    // The width must match exactly, since 900 is wider than the screen with or without a frame.
    // The height only has to fit, which also covers a screen on which the designed 600 needs no
    // shrinking.
    QCOMPARE(m_window->minimumWidth() + frame.left() + frame.right(), area.width());
    QVERIFY(m_window->minimumHeight() + frame.top() + frame.bottom() <= area.height());
}

// A row with an entry text triggers that menu entry and its reason is not used; a row with an
// empty text sends the icon's activation reason. The right click must neither show the window nor
// ask for anything.
void TestAppSystem::trayMenuAndIconReachTheirHandlers_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("reason");
    QTest::addColumn<bool>("shows");
    QTest::addColumn<QString>("request");
    QTest::newRow("Open Tandry") << "Open Tandry" << 0 << true << "";
    QTest::newRow("New event") << "New event\u2026" << 0 << true << "event";
    QTest::newRow("New task") << "New task\u2026" << 0 << true << "task";
    QTest::newRow("icon click") << "" << int(QSystemTrayIcon::Trigger) << true << "";
    QTest::newRow("icon double click") << "" << int(QSystemTrayIcon::DoubleClick) << true << "";
    QTest::newRow("icon right click") << "" << int(QSystemTrayIcon::Context) << false << "";
}

void TestAppSystem::trayMenuAndIconReachTheirHandlers()
{
    QFETCH(QString, entry);
    QFETCH(int, reason);
    QFETCH(bool, shows);
    QFETCH(QString, request);
    AppSystem *system = make(true);
    system->attachWindow(m_window.get());
    // Attaching has shown the window, so without this the visibility check below could not tell a
    // handler that shows it from one that does not.
    m_window->hide();
    QSignalSpy shown(system, &AppSystem::showRequested);
    QSignalSpy newEvent(system, &AppSystem::newEventRequested);
    QSignalSpy newTask(system, &AppSystem::newTaskRequested);
    if (entry.isEmpty()) {
        emit m_platform->tray->activated(QSystemTrayIcon::ActivationReason(reason));
    } else {
        QAction *action = nullptr;
        // Texts are compared whole, with the ellipsis. If no entry matches, action stays null and
        // the check below fails before it is used.
        for (QAction *candidate : m_platform->tray->menu->actions())
            action = candidate->text() == entry ? candidate : action;
        QVERIFY(action);
        action->trigger();
    }
    QCOMPARE(shown.size(), shows ? 1 : 0);
    QCOMPARE(m_window->isVisible(), shows);
    QCOMPARE(newEvent.size(), request == QLatin1String("event") ? 1 : 0);
    QCOMPARE(newTask.size(), request == QLatin1String("task") ? 1 : 0);
}

void TestAppSystem::automaticBackupIsScheduled_data()
{
    QTest::addColumn<bool>("autoBackup");
    QTest::newRow("on") << true;
    QTest::newRow("off") << false;
}

// The first check 10 s after start, then one every 6 hours; nothing with the setting off.
void TestAppSystem::automaticBackupIsScheduled()
{
    QFETCH(bool, autoBackup);
    AppSystem *system = make(false, autoBackup);
    // Each running timer as its interval, negative when it runs once.
    QList<int> running;
    // Only the system's own timers count, not those deeper inside objects it holds. No window is
    // attached, and any other timer left running would appear as an extra value and fail the
    // comparison.
    for (const QTimer *timer : system->findChildren<QTimer *>(Qt::FindDirectChildrenOnly)) {
        if (timer->isActive())
            running.append(timer->isSingleShot() ? -timer->interval() : timer->interval());
    }
    std::sort(running.begin(), running.end());
    // Sorting puts the negative value of the one-time timer first: -10000 for 10 s, then 21600000
    // ms for the repeating 6 hours.
    const QList<int> expected{-10000, 6 * 60 * 60 * 1000};
    QCOMPARE(running, autoBackup ? expected : QList<int>());
}

// The first start turns the entry on and notes that in the settings. Since the note stays in the
// file, the second start can tell a user's "off" from a setting that was never made.
void TestAppSystem::startWithLoginIsTurnedOnOnce()
{
    QTest::ignoreMessage(QtInfoMsg, "Start at login: turned on (first run)");
    AppSystem *first = make(false);
    QVERIFY(first->startWithWindows());
    QVERIFY(first->settings()->value(QStringLiteral("system/startWithWindowsDefaulted")).toBool());
    first->setStartWithWindows(false);
    QVERIFY(!first->startWithWindows());
    // Ends the first run completely before the second begins. make() alone would build the new
    // system while the old one still held the same settings file.
    m_system.reset();

    // The user's "off" holds across starts.
    AppSystem *second = make(false);
    QVERIFY(!second->startWithWindows());
}

// A first start writes its entry (and the settings) once the window's first frame is shown, or
// at a close that comes before that frame.
void TestAppSystem::startEntryWaitsForTheFirstFrame_data()
{
    QTest::addColumn<bool>("closedFirst");
    QTest::newRow("first frame") << false;
    QTest::newRow("closed before the first frame") << true;
}

void TestAppSystem::startEntryWaitsForTheFirstFrame()
{
    QFETCH(bool, closedFirst);
    m_startEntryAfterFirstFrame = true;
    AppSystem *system = make(false);
    // Before a window is attached, neither the entry nor the note in the settings may exist.
    QVERIFY(!system->startWithWindows());
    QVERIFY(!system->settings()->contains(QStringLiteral("system/startWithWindowsDefaulted")));
    QSignalSpy changed(system, &AppSystem::startWithWindowsChanged);
    // Announced ahead of attachWindow(), as the entry may be written at any point from there on.
    QTest::ignoreMessage(QtInfoMsg, "Start at login: turned on (first run)");
    system->attachWindow(m_window.get());
    if (closedFirst) {
        m_window->close();
        // Checked straight after close() with no wait: a close may be the last chance to write the
        // entry before the program ends.
        QVERIFY(system->startWithWindows());
    } else {
        QTRY_VERIFY(system->startWithWindows());
    }
    QVERIFY(system->settings()->value(QStringLiteral("system/startWithWindowsDefaulted")).toBool());
    QCOMPARE(changed.size(), 1);
}

void TestAppSystem::backupFailureAndFolders()
{
    AppSystem *system = make(false);
    QSignalSpy failed(system, &AppSystem::backupFailed);
    QVERIFY(!system->backupNow());
    QCOMPARE(failed.first().first().toString(), QStringLiteral("The database isn't open."));

    system->openBackupFolder();
    // The test has not made this folder itself; opening it is what creates it.
    QVERIFY(QDir(m_dir->filePath(QStringLiteral("Tandry Backups"))).exists());
    QCOMPARE(m_platform->opened.last(),
             QUrl::fromLocalFile(m_dir->filePath(QStringLiteral("Tandry Backups"))));
    // A refused open is only logged. The fake records the address before it answers, so the folder
    // can still be checked: it is the one that holds the configured log file.
    m_platform->openSucceeds = false;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Couldn't open .*logs")));
    system->openLogFolder();
    QCOMPARE(m_platform->opened.last(),
             QUrl::fromLocalFile(m_dir->filePath(QStringLiteral("data/logs"))));
}

void TestAppSystem::titleBarColoursOffWindows()
{
    // Red goes to the lowest byte and blue to the third, the reverse of the usual RRGGBB order:
    // 12, 34, 56 becomes 0x00563412. An invalid colour is not converted but gives the fixed value
    // in the next line.
    QCOMPARE(WinPlatform::colorRef(QColor(0x12, 0x34, 0x56)), 0x00563412u);
    QCOMPARE(WinPlatform::colorRef(QColor()), 0xFFFFFFFFu);
    // False means nothing was applied, which is the answer expected on the platforms this test is
    // written for.
    QVERIFY(!WinPlatform::applyTitleBarColors(m_window.get(), Qt::red, Qt::white, true));
}

// Left alone the window turns idle; input, or showing it again, wakes it.
void TestAppSystem::userIdleFollowsInput()
{
    m_idleAfter = std::chrono::milliseconds(400);
    AppSystem *system = make(false);
    QSignalSpy changed(system, &AppSystem::userIdleChanged);
    system->attachWindow(m_window.get());
    QVERIFY(!system->userIdle());
    QTRY_VERIFY(system->userIdle());
    QCOMPARE(changed.size(), 1);

    // Frames are no input.
    QEvent update(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(m_window.get(), &update);
    QVERIFY(system->userIdle());

    QMouseEvent move(QEvent::MouseMove, QPointF(10, 10), QPointF(10, 10), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    // sendEvent() delivers before it returns, so the window has to be awake on the next line, with
    // one more signal.
    QCoreApplication::sendEvent(m_window.get(), &move);
    QVERIFY(!system->userIdle());
    QCOMPARE(changed.size(), 2);

    // The quiet counts from the last input.
    QTest::qWait(150);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QCoreApplication::sendEvent(m_window.get(), &key);
    QElapsedTimer sinceKey;
    sinceKey.start();
    QTRY_VERIFY(system->userIdle());
    QVERIFY(sinceKey.elapsed() >= 400);

    m_window->hide();
    m_window->show();
    QVERIFY(!system->userIdle());

    system->attachWindow(nullptr);
    QVERIFY(!system->userIdle());
    // Waits longer than the 400 ms limit: with no window attached the system must not turn idle at
    // all.
    QTest::qWait(600);
    QVERIFY(!system->userIdle());
}

void TestAppSystem::buildDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("two-digit day") << "Oct 22 2026"
                                   << "2026-10-22";
    QTest::newRow("padded day") << "Mar  4 2026"
                                << "2026-03-04";
    QTest::newRow("not a date") << "some  text"
                                << "some text";
}

// Turns the form of the compiler's __DATE__, where a one-digit day is padded with a second space,
// into year-month-day. Text that is no date comes back as text, with its double space reduced to
// one.
void TestAppSystem::buildDate()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(AppSystem::buildDateFrom(text), expected);
}

TANDRY_TEST_MAIN(TestAppSystem)
#include "tst_app_system.moc"

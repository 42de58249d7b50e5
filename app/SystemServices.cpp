/*
 * Builds the planner's long-lived objects and connects them to each other and to the screens. The
 * identity comes first because the data folder's path is made from it; then the launch claims its
 * instance and the data folder. publishAll creates the view models, then the system object and
 * updater, then the integrations, giving each to the screens by name. Three static pointers hold
 * the instance, the lock and the system object for functions that run at other times, and they are
 * null until the matching step has run.
 */
#include "app/SystemServices.h"

#include "app/AppSystem.h"
#include "app/ContextPublisher.h"
#include "app/FileLogger.h"
#include "app/SingleInstance.h"
#include "app/StartupMemory.h"
#include "app/platform/DesktopPlatform.h"
#include "appearance/FontLibrary.h"
#include "appearance/HolidayProvider.h"
#include "appearance/ImageProviders.h"
#include "appearance/Prefs.h"
#include "appearance/SettingsManager.h"
#include "appearance/StickerCatalog.h"
#include "appearance/ThemeProvider.h"
#include "data/DataFolderLock.h"
#include "data/Database.h"
#include "data/PrivateFiles.h"
#include "integrations/IntegrationSetup.h"
#include "maintenance/BackupManager.h"
#include "maintenance/DataManager.h"
#include "maintenance/Updater.h"
#include "models/CalendarViewModel.h"
#include "models/CategoryViewModel.h"
#include "models/EventViewModel.h"
#include "models/PlannerViewModel.h"
#include "models/RightNowViewModel.h"
#include "models/SearchEngine.h"
#include "models/TaskViewModel.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickWindow>
#include <QSettings>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTimer>

#include <memory>

namespace SystemServices {

namespace {

// This object and theAppSystem are children of the application, which deletes them; the pointers
// here own nothing.
SingleInstance *theSingleInstance = nullptr;
// Never freed: the lock must outlive every object that still has the database open.
DataFolderLock *theDataFolderLock = nullptr;
AppSystem *theAppSystem = nullptr;

constexpr qint64 logLimitBytes = 1048576;
constexpr int logCopies = 3;
// The same 15 seconds SingleInstance::claim allows a restarted planner.
constexpr int restartWaitMs = 15000;
// Must stay the same word as in SingleInstance.cpp, which strips it before forwarding arguments.
const QString afterRestartWord = QStringLiteral("--after-restart");

} // namespace

void setIdentity(QApplication *application)
{
    // Qt builds the AppDataLocation path from the organization and application names, so changing
    // either moves dataFolder and leaves existing data behind.
    QCoreApplication::setOrganizationName(QStringLiteral("TandryPlanner"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("tandryplanner.app"));
    QCoreApplication::setApplicationName(QStringLiteral("Tandry Planner"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TANDRY_VERSION));
    // Closing the window must not end the program, which lives on in the tray.
    application->setQuitOnLastWindowClosed(false);
}

// On false the arguments have been handed over, or the running planner didn't respond, and this
// launch should end. The first argument is the program's own path and is not forwarded.
bool ensureSingleInstance(QApplication *application)
{
    theSingleInstance = new SingleInstance(SingleInstance::instanceKey(), application);
    return theSingleInstance->claim(application->arguments().mid(1));
}

// Guards the data itself, which the per-user claim can't do when two planners use different
// runtime folders. Call it after ensureSingleInstance, whose object supplies the socket path to
// note and does the sending. exitCode is written only when the result is false: 0 if the other
// planner took the message, 1 if it couldn't be reached.
bool claimDataFolder(const QStringList &arguments, int *exitCode)
{
    auto lock = std::make_unique<DataFolderLock>(dataFolder());
    // A restart waits for the planner it replaces, as the single-instance claim does.
    if (lock->tryLock(0) ||
        (arguments.contains(afterRestartWord) && lock->tryLock(restartWaitMs))) {
        // The note tells a later launch where to send its arguments, so it is written only when
        // something is listening there.
        if (theSingleInstance && theSingleInstance->isListening())
            lock->writeNote(QFile::encodeName(theSingleInstance->serverPath()));
        theDataFolderLock = lock.release();
        return true;
    }
    // Another planner, started with another runtime folder, uses this data folder.
    QStringList forwarded = arguments;
    forwarded.removeAll(afterRestartWord);
    const QString server = QFile::decodeName(DataFolderLock::readNote(dataFolder()));
    // An empty note gives an empty path, for which sendTo returns false at once.
    if (theSingleInstance && theSingleInstance->sendTo(server, forwarded)) {
        *exitCode = 0;
        return false;
    }
    qWarning().noquote() << "Another Tandry is using the data folder"
                         << QDir::toNativeSeparators(dataFolder()) << "- exiting";
    *exitCode = 1;
    return false;
}

void protectPrivateFiles()
{
    PrivateFiles::tighten(dataFolder(), true);
    PrivateFiles::tighten(backupFolder(), true);
    // The settings object is made only to learn where Qt keeps the file; the folder around it is
    // then tightened.
    const QString settingsFile =
        QSettings(QStringLiteral("TandryPlanner"), QStringLiteral("TandryPlanner")).fileName();
    PrivateFiles::tighten(QFileInfo(settingsFile).absolutePath(), true);
}

void startLogging()
{
    // The logger goes in before the first message, so the start line reaches the file.
    FileLogger::install(logFilePath(), logLimitBytes, logCopies);
    qInfo().noquote() << startLine(QCoreApplication::arguments());
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { qInfo() << "Tandry exiting"; });
}

QString startLine(const QStringList &arguments)
{
    const QStringList parts = {QCoreApplication::applicationName(),
                               QCoreApplication::applicationVersion(),
                               QStringLiteral("starting - Qt"),
                               QString::fromLatin1(qVersion()),
                               QStringLiteral("on"),
                               QSysInfo::prettyProductName(),
                               QStringLiteral("- args:")};
    // The program's path is left out: a launch with only --tray ends in "- args: --tray".
    return (parts + arguments.mid(1)).join(QLatin1Char(' '));
}

void registerFonts()
{
    // The families have to be registered before a font is asked for by name, or Qt would
    // substitute another. The theme may replace this font later through syncApplicationFont.
    FontLibrary::registerAll();
    QApplication::setFont(QFont(QStringLiteral("Nunito")));
}

QString dataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString backupFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
        .filePath(QStringLiteral("Tandry Backups"));
}

QString databaseFileName()
{
    return Database::fileName();
}

void applyPendingRestore()
{
    // This object never calls tryLock; it stands in when no data folder was claimed, so the
    // restore always gets a lock object whose state it can check.
    const DataFolderLock notHeld(dataFolder());
    const DataFolderLock &lock = theDataFolderLock ? *theDataFolderLock : notHeld;
    if (BackupManager::applyPendingRestore(lock, databaseFileName()))
        qInfo() << "Backup restore applied";
}

AppSystemConfig systemConfig(const QString &connectionName)
{
    AppSystemConfig config;
    config.dataFolder = dataFolder();
    config.backupFolder = backupFolder();
    config.logFile = logFilePath();
    config.connectionName = connectionName;
    config.appName = QStringLiteral("Tandry");
    config.trayEnabled = true;
    config.trayAfterFirstFrame = true;
    config.startEntryAfterFirstFrame = true;
    config.autoBackup = true;
    // Read at this moment and not followed later, so the database's state must be settled before
    // the call.
    config.databaseReadOnly = Database::instance().isReadOnly();
    return config;
}

// Makes the system object, joins it to the parts that already exist and only then starts it, so
// nothing raised during the start misses its receiver. The updater comes after it because it needs
// the system's settings. Both eventViewModel and the single instance may be absent; their
// connections are then left out.
AppSystem *createSystemObjects(ContextPublisher &publisher, QApplication *application,
                               EventViewModel *eventViewModel, const QString &connectionName,
                               const Outside &outside)
{
    AppSystemConfig config = systemConfig(connectionName);
    // These replace the defaults of systemConfig: one switch, outside.schedules, governs automatic
    // backups here and the updater's timers below.
    config.autoBackup = outside.schedules;
    if (outside.idleAfter)
        config.idleAfter = *outside.idleAfter;
    theAppSystem = new AppSystem(
        config, outside.desktop ? outside.desktop() : std::make_unique<DesktopPlatform>(),
        application);
    if (eventViewModel) {
        QObject::connect(eventViewModel, &EventViewModel::reminderFired, theAppSystem,
                         &AppSystem::handleReminder);
    }
    if (theSingleInstance) {
        QObject::connect(theSingleInstance, &SingleInstance::showRequested, theAppSystem,
                         &AppSystem::requestShow);
    }
    theAppSystem->start();
    publisher.publish(QStringLiteral("appSystem"), theAppSystem);
    UpdaterConfig updates;
    updates.startTimers = outside.schedules;
    // The hook runs after startTimers is set, so it can still override that value.
    if (outside.updates)
        outside.updates(updates);
    auto *updater = new Updater(theAppSystem->settings(), application, updates);
    QObject::connect(updater, &Updater::restartRequested, theAppSystem, &AppSystem::quitApp);
    // Once the start has settled: its worker thread would wait for the libraries the start is
    // loading on other threads, and hold up the window's thread with it.
    QTimer::singleShot(StartupMemory::kSettleMs, updater, &Updater::cleanupAfterUpdate);
    publisher.publish(QStringLiteral("appUpdater"), updater);
    return theAppSystem;
}

void linkThemeToSettings(ThemeProvider *theme)
{
    QObject::connect(SettingsManager::instance(), &SettingsManager::darkModeChanged,
                     [theme] { theme->setDarkMode(SettingsManager::instance()->darkMode()); });
    // Covers the theme as it stands now; the connection below covers later changes.
    syncApplicationFont(theme);
    QObject::connect(theme, &ThemeProvider::themeChanged, qApp,
                     [theme] { syncApplicationFont(theme); });
}

void syncApplicationFont(const ThemeProvider *theme)
{
    // Setting the application font makes Qt notify its windows and lay text out again, so a theme
    // change that keeps the same family is skipped.
    if (QGuiApplication::font().family() != theme->fontBody())
        QGuiApplication::setFont(QFont(theme->fontBody()));
}

// Each object is created just before it is published, in the fixed order.
EventViewModel *publishServices(QQmlEngine &engine, ContextPublisher &publisher,
                                QApplication *application, std::function<QDate()> today)
{
    auto *theme = new ThemeProvider(application, std::move(today));
    // The theme is linked before it is published, so the first screen to read it finds the
    // application font already matching.
    linkThemeToSettings(theme);
    publisher.publish(QStringLiteral("Theme"), theme);
    installImageProviders(engine);
    publisher.publish(QStringLiteral("Stickers"), new StickerCatalog(application));
    publisher.publish(QStringLiteral("Holidays"), new HolidayProvider(application));
    publisher.publish(QStringLiteral("planner"), new PlannerViewModel(application));
    publisher.publish(QStringLiteral("Prefs"), new Prefs(application));
    publisher.publish(QStringLiteral("SettingsManager"), SettingsManager::instance());
    SettingsManager::shareWithScripts(engine);
    publisher.publish(QStringLiteral("categoryVM"), new CategoryViewModel(application));
    // The series' top-up past what the first screen shows waits for the window (main.cpp).
    auto *eventViewModel = new EventViewModel(application, EventViewModel::SeriesTopUp::WhenShown);
    publisher.publish(QStringLiteral("eventVM"), eventViewModel);
    publisher.publish(QStringLiteral("calendarVM"), new CalendarViewModel(application));
    publisher.publish(QStringLiteral("taskVM"), new TaskViewModel(application));
    publisher.publish(QStringLiteral("rightNowVM"), new RightNowViewModel(application));
    publisher.publish(QStringLiteral("searchEngine"), new SearchEngine(application));
    // The data manager keeps the root context and looks the view models up by these published
    // names after an import, so a renamed property must also be changed in reloadViewModels.
    publisher.publish(QStringLiteral("dataManager"),
                      createDataManager(engine.rootContext(), application));
    return eventViewModel;
}

AppSystem *publishAll(QQmlEngine &engine, ContextPublisher &publisher, QApplication *application,
                      const QString &connectionName, const Outside &outside)
{
    // The view models come first because the system object connects to the reminder signal of the
    // event view model returned here.
    EventViewModel *eventViewModel = publishServices(engine, publisher, application, outside.today);
    AppSystem *system =
        createSystemObjects(publisher, application, eventViewModel, connectionName, outside);
    // The task view model is fetched back by its published name; a name that doesn't match gives a
    // null pointer, not a build error.
    auto *taskViewModel = qobject_cast<TaskViewModel *>(
        engine.rootContext()->contextProperty(QStringLiteral("taskVM")).value<QObject *>());
    // The publisher is captured by reference, so the callback is valid only while the caller's
    // publisher lives.
    registerIntegrations(
        [&publisher](const QString &name, QObject *object) { publisher.publish(name, object); },
        application, eventViewModel, taskViewModel, outside.schedules);
    publisher.publish(QStringLiteral("startHidden"),
                      QVariant(startHidden(QCoreApplication::arguments())));
    return system;
}

DataManager *createDataManager(QQmlContext *context, QObject *parent)
{
    // The system object comes later in the start-up order; it is looked up once a copy is kept.
    DataManager::SafetyCopies copies{backupFolder(), [] {
                                         if (AppSystem *system = appSystem())
                                             system->backupManager()->noteSafetyCopy();
                                     }};
    auto *manager = new DataManager(std::move(copies), parent);
    // Done here rather than on a page, so pages created later start from the new data too.
    QObject::connect(manager, &DataManager::importCompleted, parent, [context](bool success) {
        // A failed import leaves the view models as they are.
        if (success)
            reloadViewModels(context);
    });
    return manager;
}

// For callers that already have a system object: the folder comes from its own backup manager,
// which may differ from the default. The QPointer turns null when the system object is deleted, so
// a late callback does nothing. A null system gives an empty description.
DataManager::SafetyCopies safetyCopiesOf(AppSystem *system)
{
    if (!system)
        return {};
    return {system->backupManager()->backupFolder(), [held = QPointer<AppSystem>(system)] {
                if (held)
                    held->backupManager()->noteSafetyCopy();
            }};
}

// Calls each model's reload by name, in the order of the list, with categories ahead of the events
// and tasks. On the models' own thread each call finishes before the next begins. The names are
// plain text, so a renamed or no longer invokable method shows up only at run time.
void reloadViewModels(QQmlContext *context)
{
    const std::pair<const char *, const char *> steps[] = {
        {"categoryVM", "refresh"}, {"eventVM", "refresh"},
        {"taskVM", "refresh"},     {"rightNowVM", "reloadAfterDataChange"},
        {"planner", "reload"},     {"calendarVM", "refreshEvents"}};
    for (const auto &[name, method] : steps) {
        QObject *model = context->contextProperty(QString::fromLatin1(name)).value<QObject *>();
        // A name that was never published gives a null object and is passed over, so a partly
        // filled context works too.
        if (model)
            QMetaObject::invokeMethod(model, method);
    }
}

// The word is the one StartupRegistration::commandLine adds to the login entry and
// SingleInstance::answer checks before showing the window.
bool startHidden(const QStringList &arguments)
{
    return arguments.contains(QStringLiteral("--tray"));
}

void attachMainWindow(QQmlApplicationEngine &engine)
{
    if (!theAppSystem)
        return;
    for (QObject *root : engine.rootObjects()) {
        // The first root object that is a window is taken as the main one; roots of other kinds
        // are skipped.
        if (auto *window = qobject_cast<QQuickWindow *>(root)) {
            theAppSystem->attachWindow(window);
            qInfo() << "SystemServices: main window attached";
            return;
        }
    }
    qWarning() << "SystemServices: no main window to attach to";
}

// Passing null makes the system object let go of the window while it keeps running itself.
void detachMainWindow()
{
    if (theAppSystem)
        theAppSystem->attachWindow(nullptr);
}

// Null until claimDataFolder has succeeded; callers borrow the lock and must not delete it.
DataFolderLock *dataFolderLock()
{
    return theDataFolderLock;
}

SingleInstance *singleInstance()
{
    return theSingleInstance;
}

AppSystem *appSystem()
{
    return theAppSystem;
}

} // namespace SystemServices

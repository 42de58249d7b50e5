#pragma once

#include "app/AppSystemConfig.h"
#include "maintenance/DataManager.h"

#include <QDate>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class AppSystem;
class ContextPublisher;
class DataFolderLock;
class DesktopPlatform;
class EventViewModel;
class QQmlContext;
class QApplication;
class QQmlApplicationEngine;
class QQmlEngine;
class QObject;
class SingleInstance;
class ThemeProvider;
struct UpdaterConfig;

// The start-up steps of the program entry, in the order it calls them.
namespace SystemServices {

// What the services reach outside the process. The planner runs with the defaults; a test that
// builds the whole window hands in a desktop of its own and keeps the schedules still.
struct Outside
{
    // The tray, opening folders and links, starting processes; empty: the desktop's own.
    std::function<std::unique_ptr<DesktopPlatform>()> desktop;
    // The timed update check, feed sync and backup; off, they run only when asked.
    bool schedules = true;
    // How long the window goes without input before decoration rests; empty: the planner's own.
    std::optional<std::chrono::milliseconds> idleAfter;
    // Changes to where updates come from and what they are checked with (a test's own server
    // and key); empty: the build's own.
    std::function<void(UpdaterConfig &)> updates;
    // The day the theme judges its seasons by; empty: the system's date.
    std::function<QDate()> today;
};

void setIdentity(QApplication *application);
bool ensureSingleInstance(QApplication *application);
// Makes this process the one user of the data folder, for the rest of its life. False: the
// arguments went to the planner that uses it (exit code 0), or it could not be reached and a
// message says so (exit code 1).
bool claimDataFolder(const QStringList &arguments, int *exitCode);
// Takes group and other access away from the planner's existing files and folders: the data
// folder with the database, logs and imported pictures, the backups and the settings file.
void protectPrivateFiles();
void startLogging();
// The first log line of a run: name, version, Qt, system and the arguments less the program.
QString startLine(const QStringList &arguments);
// Every bundled font, before any window draws; "Nunito" becomes the application font.
void registerFonts();
void applyPendingRestore();
AppSystemConfig systemConfig(const QString &connectionName);
AppSystem *createSystemObjects(ContextPublisher &publisher, QApplication *application,
                               EventViewModel *eventViewModel, const QString &connectionName,
                               const Outside &outside = {});
bool startHidden(const QStringList &arguments);
// The theme follows the dark-mode setting; the application font follows the theme's body font.
void linkThemeToSettings(ThemeProvider *theme);
void syncApplicationFont(const ThemeProvider *theme);
// The services and view models, each created just before it is published; returns the
// event view model (none until it exists).
EventViewModel *publishServices(QQmlEngine &engine, ContextPublisher &publisher,
                                QApplication *application, std::function<QDate()> today = {});
// Every root-context object in its fixed order, "startHidden" last.
AppSystem *publishAll(QQmlEngine &engine, ContextPublisher &publisher, QApplication *application,
                      const QString &connectionName, const Outside &outside = {});
void attachMainWindow(QQmlApplicationEngine &engine);
// The export, import and erase service; a successful import or erase reloads the view models.
DataManager *createDataManager(QQmlContext *context, QObject *parent);
// Where the copies taken before an erase or an import go: the system object's backup folder,
// whose list is told of each new copy.
DataManager::SafetyCopies safetyCopiesOf(AppSystem *system);
// Every view model reloads from the database, in the order that keeps their links consistent.
void reloadViewModels(QQmlContext *context);
// Lets go of the main window before the engine destroys it.
void detachMainWindow();

QString dataFolder();
// "Tandry Backups" in the Documents folder.
QString backupFolder();
QString databaseFileName();
SingleInstance *singleInstance();
DataFolderLock *dataFolderLock();
AppSystem *appSystem();

} // namespace SystemServices

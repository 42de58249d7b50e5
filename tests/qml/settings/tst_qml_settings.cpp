/*
 * Runs the settings page's QML tests over real services kept in a private profile. SettingsSetup
 * has the view models published and adds a SettingsProbe under the name sql, through which the QML
 * side drives the test. The probe builds the services that keep settings, publishes them in the
 * root context and can tear them down and build them again, so a test can see what survives on
 * disk. Relay objects write down which view models announced a change, and a quiet desktop
 * collects what would have been opened. The main function must set up profile and application
 * names before any of this is built.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QtQuickTest>

#include "app/AppSystem.h"
#include "app/SystemServices.h"
#include "app/resources/Resources.h"
#include "appearance/HolidayProvider.h"
#include "appearance/Prefs.h"
#include "appearance/SettingsManager.h"
#include "data/Database.h"
#include "integrations/CanvasSync.h"
#include "maintenance/DataManager.h"
#include "maintenance/Updater.h"
#include "models/CalendarViewModel.h"
#include "models/CategoryViewModel.h"
#include "models/Clock.h"
#include "models/EventViewModel.h"
#include "models/PlannerViewModel.h"
#include "models/RightNowViewModel.h"
#include "models/TaskViewModel.h"
#include "tests/common/DatabaseProbe.h"
#include "tests/common/DesktopStandIn.h"
#include "tests/common/QmlTestSetup.h"
#include "tests/common/TestMain.h"

namespace {

// The export file and the backup folder are looked up anew on each use, so this relies on
// makePrivateProfile giving the same folder every time.
QString profileFolder(const char *name)
{
    return TandryTest::makePrivateProfile().filePath(QString::fromLatin1(name));
}

} // namespace

// Appends its name to a list whenever the signal it is connected to fires.
class Relay : public QObject
{
    Q_OBJECT
public:
    // The list is borrowed, so it must stay valid for as long as the connected signal can fire.
    // The parent owns the relay.
    Relay(const QString &name, QStringList *list, QObject *parent)
        : QObject(parent)
        , m_name(name)
        , m_list(list)
    {}
public slots:
    void fire() { m_list->append(m_name); }

private:
    QString m_name;
    QStringList *m_list;
};

// The shared probe, and it restarts the services that keep settings and breaks backups.
class SettingsProbe : public DatabaseProbe
{
    Q_OBJECT
    Q_PROPERTY(QStringList reloads MEMBER m_reloads)
public:
    explicit SettingsProbe(QQmlEngine *engine)
        : DatabaseProbe(engine)
        , m_context(engine->rootContext())
    {
        // The services come first because the data manager takes its safety copies from m_system,
        // which is null until startServices has run.
        startServices();
        auto *manager = SystemServices::createDataManager(m_context, this);
        manager->setSafetyCopies(SystemServices::safetyCopiesOf(m_system));
        m_context->setContextProperty(QStringLiteral("dataManager"), manager);
        recordReloads();
    }

    // Drops the services that keep settings and makes them anew over the same profile, as a new
    // start of the program would.
    Q_INVOKABLE void restartServices()
    {
        // The names are cleared before the objects go, so QML bindings see null and not an object
        // that is being destroyed.
        for (const char *name : {"appSystem", "appUpdater", "Prefs", "Holidays", "canvasSync"})
            m_context->setContextProperty(QString::fromLatin1(name), nullptr);
        // The updater was built on the settings of m_system, so it is deleted before its source.
        delete m_updater;
        delete m_system;
        delete m_prefs;
        delete m_holidays;
        delete m_canvas;
        startServices();
    }

    // A fresh reading of the native settings store.
    Q_INVOKABLE QVariant stored(const QString &key) const
    {
        // Both names are spelled out because main gives the application a name with a space in it,
        // and a default QSettings would open a different store.
        return QSettings(QStringLiteral("TandryPlanner"), QStringLiteral("TandryPlanner"))
            .value(key);
    }

    Q_INVOKABLE int backupFiles() const
    {
        // A missing folder, or a plain file in its place, lists nothing and counts as 0.
        return int(QDir(backupFolder()).entryList({QStringLiteral("tandry-*.db")}).size());
    }
    // A plain file where the backup folder should be: every backup fails.
    Q_INVOKABLE void breakBackups(bool broken)
    {
        // The path can hold a real folder or the blocking file of an earlier call. The first line
        // clears the one, the second the other, so passing false leaves the path free for backups
        // again.
        QDir(backupFolder()).removeRecursively();
        QFile::remove(backupFolder());
        if (broken) {
            // Opening for writing is enough to create the empty file, and it is closed when the
            // block ends.
            QFile blocker(backupFolder());
            blocker.open(QIODevice::WriteOnly);
        }
    }
    Q_INVOKABLE QString exportFile() const { return profileFolder("export.json"); }
    // Moves the planner's clock and lets the calendar notice a new day, as its midnight timer does.
    Q_INVOKABLE void moveClock(QObject *calendar, const QDateTime &now)
    {
        // The clock has to move first, since the day check compares against it. With an object
        // that is not a calendar model, only the clock moves.
        Clock::setNow(now);
        if (auto *model = qobject_cast<CalendarViewModel *>(calendar))
            model->checkDayChange();
    }
    // Hands over the list and leaves it empty, so each call returns just what was opened since the
    // last one.
    Q_INVOKABLE QStringList takeOpened() { return std::exchange(m_opened, {}); }
    Q_INVOKABLE void clearReloads() { m_reloads.clear(); }
    // Stands in for the PDF importers, which the page only looks up by name.
    Q_INVOKABLE void publishImporters(bool present)
    {
        // The probe itself serves as the object when the importers are present. Otherwise an
        // invalid value is set, which QML reads as undefined.
        for (const char *name : {"scheduleImporter", "syllabusImporter"})
            m_context->setContextProperty(QString::fromLatin1(name),
                                          present ? QVariant::fromValue<QObject *>(this)
                                                  : QVariant());
    }

private:
    static QString backupFolder() { return profileFolder("Tandry Backups"); }

    void startServices()
    {
        // Automatic backups and the updater's timers are switched off below, so that tests do not
        // depend on work that starts by itself.
        AppSystemConfig config;
        config.dataFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        config.backupFolder = backupFolder();
        config.logFile = profileFolder("logs/tandry.log");
        config.connectionName = Database::instance().connection().connectionName();
        config.appName = QStringLiteral("Tandry");
        config.autoBackup = false;
        // The desktop writes into lists owned by the probe, so what was recorded before a restart
        // is kept.
        m_system = new AppSystem(
            config, std::make_unique<TandryTest::QuietDesktop>(&m_opened, &m_messages), this);
        m_system->start();
        UpdaterConfig updates;
        updates.startTimers = false;
        m_updater = new Updater(m_system->settings(), this, updates);
        m_prefs = new Prefs(this);
        m_holidays = new HolidayProvider(this);
        m_canvas = new CanvasSync(this, false);
        m_context->setContextProperty(QStringLiteral("appSystem"), m_system);
        m_context->setContextProperty(QStringLiteral("appUpdater"), m_updater);
        m_context->setContextProperty(QStringLiteral("Prefs"), m_prefs);
        m_context->setContextProperty(QStringLiteral("Holidays"), m_holidays);
        m_context->setContextProperty(QStringLiteral("canvasSync"), m_canvas);
    }

    // Each view model's change signal, named, in the order they arrive.
    void recordReloads()
    {
        // The models are fetched as plain QObject pointers, so the signals are connected by their
        // text signatures. A misspelt one is found only at run time. All six names must be in the
        // context before the probe is built.
        const std::pair<const char *, const char *> signalsByModel[] = {
            {"categoryVM", SIGNAL(categoriesChanged())},
            {"eventVM", SIGNAL(eventsChanged())},
            {"taskVM", SIGNAL(tasksChanged())},
            {"rightNowVM", SIGNAL(planChanged())},
            {"planner", SIGNAL(changed())},
            {"calendarVM", SIGNAL(eventsChanged())}};
        for (const auto &[name, signal] : signalsByModel) {
            QObject *model =
                m_context->contextProperty(QString::fromLatin1(name)).value<QObject *>();
            auto *relay = new Relay(QString::fromLatin1(name), &m_reloads, this);
            connect(model, signal, relay, SLOT(fire()));
        }
    }

    QQmlContext *m_context;
    AppSystem *m_system = nullptr;
    Updater *m_updater = nullptr;
    Prefs *m_prefs = nullptr;
    HolidayProvider *m_holidays = nullptr;
    CanvasSync *m_canvas = nullptr;
    QStringList m_opened;
    QStringList m_messages;
    QStringList m_reloads;
};

// The settings page and the category dialog inside the real window, over the real services.
class SettingsSetup : public TandryTest::QmlTestSetup
{
public:
    SettingsSetup()
        : QmlTestSetup(Fakes::Page, {QStringLiteral("SettingsManager"),
                                     QStringLiteral("categoryVM"), QStringLiteral("eventVM"),
                                     QStringLiteral("calendarVM"), QStringLiteral("taskVM"),
                                     QStringLiteral("rightNowVM"), QStringLiteral("planner")})
    {}

protected:
    void publish(QQmlEngine *engine, QQmlContext *root) override
    {
        root->setContextProperty(QStringLiteral("sql"), new SettingsProbe(engine));
    }
};

// The system object builds a tray menu, which needs the widgets application.
int main(int argc, char **argv)
{
    // Comes before the application and every service, so that no path is worked out from the
    // user's own profile.
    TandryTest::makePrivateProfile();
    QApplication app(argc, argv);
    // The data folder under AppDataLocation is built from these two names, so they must be set
    // before the setup starts any service.
    QCoreApplication::setOrganizationName(QStringLiteral("TandryPlanner"));
    QCoreApplication::setApplicationName(QStringLiteral("Tandry Planner"));
    QCoreApplication::setApplicationVersion(QStringLiteral("2.1.2"));
    SettingsSetup setup;
    return TandryTest::runQmlTests(argc, argv, "tst_qml_settings", QUICK_TEST_SOURCE_DIR, &setup);
}

#include "tst_qml_settings.moc"

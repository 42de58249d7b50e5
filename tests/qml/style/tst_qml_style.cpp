#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPointer>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QThread>
#include <QtQuickTest>

#include <atomic>

#include "appearance/FontLibrary.h"
#include "appearance/HolidayProvider.h"
#include "appearance/ImageProviders.h"
#include "appearance/Prefs.h"
#include "appearance/SettingsManager.h"
#include "appearance/StickerCatalog.h"
#include "appearance/ThemeProvider.h"
#include "data/Database.h"
#include "models/CalendarViewModel.h"
#include "models/CategoryViewModel.h"
#include "models/EventViewModel.h"
#include "models/PlannerViewModel.h"
#include "models/RightNowViewModel.h"
#include "models/SearchEngine.h"
#include "models/TaskViewModel.h"
#include "resources/Resources.h"
#include "tests/common/PageFakes.h"
#include "tests/common/QmlWarningProbe.h"
#include "tests/common/TestMain.h"

namespace {

// The day the theme takes for today; invalid means the real date.
QDate pinnedToday;

} // namespace

// The appearance services of a running program, which a test can stop and start again on the
// same private profile, move to another day, and feed picture files.
class StyleServices : public QObject
{
    Q_OBJECT
public:
    explicit StyleServices(QQmlEngine *engine)
        : QObject(engine)
        , m_context(engine->rootContext())
    {
        connect(SettingsManager::instance(), &SettingsManager::darkModeChanged, this, [this] {
            if (m_theme)
                m_theme->setDarkMode(SettingsManager::instance()->darkMode());
        });
        connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, this, [this] { ++m_fontChanges; });
        start();
    }

    // How often fonts were registered (each registration empties the font cache).
    Q_INVOKABLE int fontDatabaseChanges() const { return m_fontChanges; }

    // Notes the thread the window draws its next frames on.
    Q_INVOKABLE void watchRenderThread(QQuickWindow *window)
    {
        m_renderThread = nullptr;
        connect(
            window, &QQuickWindow::afterRendering, this,
            [this] { m_renderThread = QThread::currentThread(); }, Qt::DirectConnection);
        window->update();
    }
    Q_INVOKABLE bool renderedOffTheGuiThread() const
    {
        const QThread *renderThread = m_renderThread;
        return renderThread && renderThread != thread();
    }

    // A fresh start: what the services show afterwards is what they read back from storage.
    Q_INVOKABLE void restart()
    {
        QObject *oldTheme = m_theme;
        QObject *oldPrefs = m_prefs;
        start();
        delete oldTheme;
        delete oldPrefs;
    }

    // Forgets every look setting and dark mode, as on a first run.
    Q_INVOKABLE void forgetStyle()
    {
        QSqlQuery query(Database::instance().connection());
        query.exec(QStringLiteral("DELETE FROM user_settings"));
        SettingsManager::instance()->setDarkMode(false);
        // A day outside every seasonal window, so the chosen theme is the one on screen.
        pinnedToday = QDate(2026, 5, 12);
        restart();
    }

    // "yyyy-MM-dd".
    Q_INVOKABLE void setToday(const QString &isoDay)
    {
        pinnedToday = QDate::fromString(isoDay, Qt::ISODate);
        m_theme->recheckSeason();
        emit m_theme->themeChanged();
    }

    Q_INVOKABLE QString storedStyle() const
    {
        QSqlQuery query(Database::instance().connection());
        query.exec(QStringLiteral("SELECT value FROM user_settings WHERE key = 'style'"));
        return query.next() ? query.value(0).toString() : QString();
    }

    // A small picture outside the program's folders; returns its file URL.
    Q_INVOKABLE QString makePicture(const QString &name)
    {
        const QString path = QDir(TandryTest::makePrivateProfile().path()).filePath(name);
        QImage image(64, 40, QImage::Format_RGB32);
        image.fill(QColor(QStringLiteral("#5E9FE6")));
        image.save(path);
        return QUrl::fromLocalFile(path).toString();
    }

    // A file with a picture's name that holds no picture; returns its file URL.
    Q_INVOKABLE QString makeNonPicture(const QString &name)
    {
        const QString path = QDir(TandryTest::makePrivateProfile().path()).filePath(name);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write("these are my notes, not a photo");
        return QUrl::fromLocalFile(path).toString();
    }

    Q_INVOKABLE QStringList wallpaperFiles() const
    {
        return QDir(wallpaperFolder()).entryList(QDir::Files, QDir::Name);
    }
    Q_INVOKABLE QString wallpaperFolder() const
    {
        return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
               QStringLiteral("/wallpapers");
    }
    Q_INVOKABLE bool exists(const QString &fileUrl) const
    {
        return QFile::exists(QUrl(fileUrl).toLocalFile());
    }

private:
    void start()
    {
        m_theme = new ThemeProvider(
            this, [] { return pinnedToday.isValid() ? pinnedToday : QDate::currentDate(); });
        m_prefs = new Prefs(this);
        m_context->setContextProperty(QStringLiteral("Theme"), m_theme);
        m_context->setContextProperty(QStringLiteral("Prefs"), m_prefs);
    }

    QQmlContext *m_context;
    QPointer<ThemeProvider> m_theme;
    QPointer<Prefs> m_prefs;
    int m_fontChanges = 0;
    std::atomic<QThread *> m_renderThread = nullptr;
};

class StyleSetup : public QObject
{
    Q_OBJECT
public slots:
    void applicationAvailable()
    {
        TandryTest::makePrivateProfile();
        tandryInitResources();
        // As the program does at start, before any window.
        FontLibrary::registerAll();
    }
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        QVERIFY(Database::instance().initialize());
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        new MainFakes(engine);
        // The real appearance layer in place of the window's stand-ins.
        engine->removeImageProvider(QStringLiteral("icon"));
        installImageProviders(*engine);
        QQmlContext *root = engine->rootContext();
        root->setContextProperty(QStringLiteral("Stickers"), new StickerCatalog(engine));
        root->setContextProperty(QStringLiteral("Holidays"), new HolidayProvider(engine));
        root->setContextProperty(QStringLiteral("SettingsManager"), SettingsManager::instance());
        SettingsManager::shareWithScripts(*engine);
        // The real planner model behind the other pages, which the tests visit too.
        root->setContextProperty(QStringLiteral("planner"), new PlannerViewModel(engine));
        root->setContextProperty(QStringLiteral("categoryVM"), new CategoryViewModel(engine));
        root->setContextProperty(QStringLiteral("eventVM"), new EventViewModel(engine));
        root->setContextProperty(QStringLiteral("calendarVM"), new CalendarViewModel(engine));
        root->setContextProperty(QStringLiteral("taskVM"), new TaskViewModel(engine));
        root->setContextProperty(QStringLiteral("rightNowVM"), new RightNowViewModel(engine));
        root->setContextProperty(QStringLiteral("searchEngine"), new SearchEngine(engine));
        root->setContextProperty(QStringLiteral("services"), new StyleServices(engine));
        root->setContextProperty(QStringLiteral("qmlWarnings"), new QmlWarningProbe(engine));
    }
};

QUICK_TEST_MAIN_WITH_SETUP(tst_qml_style, StyleSetup)

#include "tst_qml_style.moc"

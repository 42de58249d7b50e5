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
#include "appearance/ImageProviders.h"
#include "appearance/Prefs.h"
#include "appearance/SettingsManager.h"
#include "appearance/ThemeProvider.h"
#include "data/Database.h"
#include "tests/common/QmlTestSetup.h"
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

// The style page and its font picker inside the real window, over the real appearance layer
// and, behind the other pages, the real planner model.
class StyleSetup : public TandryTest::QmlTestSetup
{
public:
    StyleSetup()
        : QmlTestSetup(Fakes::Page, {QStringLiteral("Stickers"), QStringLiteral("Holidays"),
                                     QStringLiteral("SettingsManager"), QStringLiteral("planner"),
                                     QStringLiteral("categoryVM"), QStringLiteral("eventVM"),
                                     QStringLiteral("calendarVM"), QStringLiteral("taskVM"),
                                     QStringLiteral("rightNowVM"), QStringLiteral("searchEngine")})
    {}

protected:
    // As the program does at start, before any window.
    void prepareApplication() override { FontLibrary::registerAll(); }
    void publish(QQmlEngine *engine, QQmlContext *root) override
    {
        // The real images in place of the window's stand-ins; the theme is the services' own.
        engine->removeImageProvider(QStringLiteral("icon"));
        installImageProviders(*engine);
        root->setContextProperty(QStringLiteral("services"), new StyleServices(engine));
    }
};

TANDRY_QML_TEST_MAIN(tst_qml_style, StyleSetup)

#include "tst_qml_style.moc"

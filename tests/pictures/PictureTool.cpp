// Renders every "*Sheet.qml" of a folder to "<Sheet>-light.png" and "<Sheet>-dark.png".
// Effects only draw on a GPU-backed window, so run it under Xvfb (tools/pictures/render.sh).

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QScreen>
#include <QTest>

#include "app/WindowFit.h"
#include "resources/Resources.h"
#include "tests/common/TestMain.h"

#include "appearance/FontLibrary.h"
#include "appearance/HolidayProvider.h"
#include "appearance/ImageProviders.h"
#include "appearance/Prefs.h"
#include "appearance/SettingsManager.h"
#include "appearance/StickerCatalog.h"
#include "appearance/ThemeProvider.h"
#include "data/Database.h"
#include "integrations/IntegrationSetup.h"
#include "models/CalendarViewModel.h"
#include "models/CategoryViewModel.h"
#include "models/Clock.h"
#include "models/EventViewModel.h"
#include "models/PlannerViewModel.h"
#include "models/RightNowViewModel.h"
#include "models/SearchEngine.h"
#include "models/TaskViewModel.h"
#include <QSqlQuery>

namespace {

// The day the theme takes for today; invalid means the real date.
QDate themeToday;

// Lets a sheet seed rows the view models can't write (an imported task, say).
class SheetSql : public QObject
{
    Q_OBJECT
public:
    explicit SheetSql(ThemeProvider *theme, QObject *parent)
        : QObject(parent)
        , m_theme(theme)
    {}
    Q_INVOKABLE bool exec(const QString &sql)
    {
        QSqlQuery query(Database::instance().connection());
        return query.exec(sql);
    }
    // Stops the focus countdown at a chosen point, so a running session draws the same twice.
    Q_INVOKABLE void pinClock(int secondsAhead)
    {
        Clock::setNow(QDateTime::currentDateTime().addSecs(secondsAhead));
    }
    Q_INVOKABLE void releaseClock() { Clock::reset(); }
    // Moves the theme's calendar to a day ("yyyy-MM-dd") with seasonal themes on, so a sheet
    // can show each season in force; releaseThemeDate() returns to the real date, seasons off.
    Q_INVOKABLE void pinThemeDate(const QString &isoDay)
    {
        themeToday = QDate::fromString(isoDay, Qt::ISODate);
        m_theme->setSeasonalEnabled(true);
        m_theme->recheckSeason();
    }
    Q_INVOKABLE void releaseThemeDate()
    {
        themeToday = QDate();
        m_theme->setSeasonalEnabled(false);
        m_theme->recheckSeason();
    }

private:
    ThemeProvider *m_theme;
};

void registerFonts()
{
    FontLibrary::registerAll();
    QFont font(QStringLiteral("Nunito"));
    font.setPixelSize(15);
    QGuiApplication::setFont(font);
}

// The theme and sticker catalogue shared by every sheet; the icon provider is made per engine
// because the engine takes ownership of it.
class Services
{
public:
    Services()
    {
        Database::instance().initialize();
        m_theme = new ThemeProvider(
            qApp, [] { return themeToday.isValid() ? themeToday : QDate::currentDate(); });
        // Pictures should not change with the calendar.
        m_theme->setSeasonalEnabled(false);
        m_stickers = new StickerCatalog(qApp);
        m_holidays = new HolidayProvider(qApp);
        m_prefs = new Prefs(qApp);
        m_tasks = new TaskViewModel(qApp);
        m_categories = new CategoryViewModel(qApp);
        m_focus = new RightNowViewModel(qApp);
        m_sql = new SheetSql(m_theme, qApp);
        m_planner = new PlannerViewModel(qApp);
        m_search = new SearchEngine(qApp);
        m_calendar = new CalendarViewModel(qApp);
        m_events = new EventViewModel(qApp);
        QObject::connect(m_events, &EventViewModel::eventsChanged, m_calendar,
                         &CalendarViewModel::refreshEvents);
        registerIntegrations(
            [this](const QString &name, QObject *object) { m_integrations.insert(name, object); },
            qApp, m_events, m_tasks);
    }

    void setDark(bool dark) { m_theme->setDarkMode(dark); }

    void publish(QQmlEngine &engine)
    {
        installImageProviders(engine);
        // The rest of the appearance layer, which the cards and pages read too.
        engine.rootContext()->setContextProperty(QStringLiteral("Holidays"), m_holidays);
        engine.rootContext()->setContextProperty(QStringLiteral("Prefs"), m_prefs);
        engine.rootContext()->setContextProperty(QStringLiteral("SettingsManager"),
                                                 SettingsManager::instance());
        SettingsManager::shareWithScripts(engine);
        // The planner view models over the private picture profile.
        engine.rootContext()->setContextProperty(QStringLiteral("taskVM"), m_tasks);
        engine.rootContext()->setContextProperty(QStringLiteral("categoryVM"), m_categories);
        engine.rootContext()->setContextProperty(QStringLiteral("rightNowVM"), m_focus);
        engine.rootContext()->setContextProperty(QStringLiteral("sheetSql"), m_sql);
        engine.rootContext()->setContextProperty(QStringLiteral("planner"), m_planner);
        engine.rootContext()->setContextProperty(QStringLiteral("searchEngine"), m_search);
        engine.rootContext()->setContextProperty(QStringLiteral("calendarVM"), m_calendar);
        engine.rootContext()->setContextProperty(QStringLiteral("eventVM"), m_events);
        engine.rootContext()->setContextProperty(QStringLiteral("Theme"), m_theme);
        engine.rootContext()->setContextProperty(QStringLiteral("Stickers"), m_stickers);
        // The real PDF importers and the printed fixtures they read. The feed service stays
        // out: sheets that show it bring stand-ins, and a page without one shows its set-up.
        for (const QString &name :
             {QStringLiteral("scheduleImporter"), QStringLiteral("syllabusImporter")})
            engine.rootContext()->setContextProperty(name, m_integrations.value(name));
        engine.rootContext()->setContextProperty(
            QStringLiteral("printouts"),
            QUrl::fromLocalFile(QStringLiteral(TANDRY_PRINTOUTS_DIR "/")).toString());
    }

private:
    ThemeProvider *m_theme = nullptr;
    StickerCatalog *m_stickers = nullptr;
    HolidayProvider *m_holidays = nullptr;
    Prefs *m_prefs = nullptr;
    TaskViewModel *m_tasks = nullptr;
    CategoryViewModel *m_categories = nullptr;
    RightNowViewModel *m_focus = nullptr;
    SheetSql *m_sql = nullptr;
    PlannerViewModel *m_planner = nullptr;
    SearchEngine *m_search = nullptr;
    CalendarViewModel *m_calendar = nullptr;
    EventViewModel *m_events = nullptr;
    QHash<QString, QObject *> m_integrations;
};

// The smallest window this screen allows: the designed 900 x 600, or the whole free area of a
// smaller screen (a 1600 x 1000 screen at a scale of 2 is 800 x 500).
QSize smallestWindow()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return WindowFit::minimumSize(QSize(900, 600), screen->availableGeometry(), QMargins());
}

// `outPath` less ".png": sheets that take pictures step by step save each one beside it.
bool renderSheet(Services &services, const QString &sheetPath, bool dark, const QString &outPath)
{
    services.setDark(dark);
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    services.publish(engine);
    engine.rootContext()->setContextProperty(QStringLiteral("smallestWindow"), smallestWindow());
    engine.rootContext()->setContextProperty(QStringLiteral("pictureStem"),
                                             outPath.chopped(int(qstrlen(".png"))));

    QQuickView view(&engine, nullptr);
    view.setResizeMode(QQuickView::SizeViewToRootObject);
    view.setSource(QUrl::fromLocalFile(sheetPath));
    if (view.status() != QQuickView::Ready) {
        for (const QQmlError &error : view.errors())
            qWarning().noquote() << error.toString();
        return false;
    }
    view.show();
    if (!QTest::qWaitForWindowExposed(&view))
        return false;

    // Let the layouts settle and the sheet open its popups.
    QTest::qWait(300);
    // A sheet may name a point to hover (a function "hoverPoint()"), so one control shows its
    // hover look.
    QVariant hover;
    if (view.rootObject()->metaObject()->indexOfMethod("hoverPoint()") >= 0 &&
        QMetaObject::invokeMethod(view.rootObject(), "hoverPoint", Q_RETURN_ARG(QVariant, hover)))
        QTest::mouseMove(&view, hover.toPointF().toPoint());
    // Long enough for the slow animations and the asynchronous stickers to settle.
    QTest::qWait(900);
    // A sheet that builds its picture in steps says so through a property "busy".
    if (view.rootObject()->property("busy").isValid() &&
        !QTest::qWaitFor([&] { return !view.rootObject()->property("busy").toBool(); }, 60000))
        qWarning().noquote() << "Still busy:" << sheetPath;

    const QImage image = view.grabWindow();
    if (image.isNull() || !image.save(outPath)) {
        qWarning().noquote() << "Couldn't save" << outPath;
        return false;
    }
    qInfo().noquote() << "Wrote" << outPath;
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    TandryTest::makePrivateProfile();
    tandryInitResources();
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("TandryPlanner"));
    QCoreApplication::setApplicationName(QStringLiteral("Tandry Planner"));
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    registerFonts();

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("sheets"), QStringLiteral("Folder of *Sheet.qml files."),
                      QStringLiteral("folder")});
    parser.addOption({QStringLiteral("out"), QStringLiteral("Folder for the PNG files."),
                      QStringLiteral("folder")});
    parser.addPositionalArgument(QStringLiteral("names"),
                                 QStringLiteral("Only these sheets (e.g. ControlsSheet)."));
    parser.process(app);

    const QDir sheets(parser.value(QStringLiteral("sheets")));
    const QString outFolder = parser.value(QStringLiteral("out"));
    if (!sheets.exists() || outFolder.isEmpty() || !QDir().mkpath(outFolder)) {
        qCritical("Give an existing --sheets folder and an --out folder.");
        return 2;
    }
    const QStringList wanted = parser.positionalArguments();
    // At a scale above 1 (QT_SCALE_FACTOR) only the small-window sheets are drawn, named so.
    const qreal scale = QGuiApplication::primaryScreen()->devicePixelRatio();
    const QString scaleTag = scale > 1 ? QStringLiteral("-%1x").arg(scale) : QString();

    Services services;
    int failures = 0;
    for (const QString &file :
         sheets.entryList({QStringLiteral("*Sheet.qml")}, QDir::Files, QDir::Name)) {
        const QString name = QFileInfo(file).completeBaseName();
        if (!wanted.isEmpty() && !wanted.contains(name))
            continue;
        if (!scaleTag.isEmpty() && !name.startsWith(QLatin1String("Small")))
            continue;
        for (const bool dark : {false, true}) {
            const QString out = QDir(outFolder).filePath(
                name + scaleTag +
                (dark ? QStringLiteral("-dark.png") : QStringLiteral("-light.png")));
            if (!renderSheet(services, sheets.filePath(file), dark, out))
                ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}

#include "PictureTool.moc"

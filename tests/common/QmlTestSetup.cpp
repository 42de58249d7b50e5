#include "tests/common/QmlTestSetup.h"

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
#include "tests/common/DatabaseProbe.h"
#include "tests/common/ImageRequests.h"
#include "tests/common/PageFakes.h"
#include "tests/common/QmlWarningProbe.h"
#include "tests/common/ScriptErrorGuard.h"
#include "tests/common/TestMain.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>

#include <functional>

namespace TandryTest {

namespace {

ThemeProvider *realTheme(QQmlEngine *engine)
{
    // In place of the stand-ins' images, if any.
    for (const char *id : {"icon", "glow", "pattern", "backdrop", "shadow"})
        engine->removeImageProvider(QString::fromLatin1(id));
    installImageProviders(*engine);
    auto *theme = new ThemeProvider(engine);
    // The tests choose their own days; a season would recolour the screens by the calendar.
    theme->setSeasonalEnabled(false);
    return theme;
}

// The table of factories is built on the first call and reused for later engines. Each entry gets
// the engine its object is for. An unknown name ends the program, so a misspelt service cannot
// pass as a missing property in QML.
QObject *realService(const QString &name, QQmlEngine *engine)
{
    static const QHash<QString, std::function<QObject *(QQmlEngine *)>> make = {
        {QStringLiteral("Theme"), realTheme},
        {QStringLiteral("Stickers"), [](QQmlEngine *e) { return new StickerCatalog(e); }},
        {QStringLiteral("Holidays"), [](QQmlEngine *e) { return new HolidayProvider(e); }},
        {QStringLiteral("SettingsManager"),
         [](QQmlEngine *e) {
             // Every engine is handed the shared instance, where the other entries make a new
             // object each time.
             SettingsManager::shareWithScripts(*e);
             return SettingsManager::instance();
         }},
        {QStringLiteral("Prefs"), [](QQmlEngine *e) { return new Prefs(e); }},
        {QStringLiteral("planner"), [](QQmlEngine *e) { return new PlannerViewModel(e); }},
        {QStringLiteral("categoryVM"), [](QQmlEngine *e) { return new CategoryViewModel(e); }},
        {QStringLiteral("eventVM"), [](QQmlEngine *e) { return new EventViewModel(e); }},
        {QStringLiteral("calendarVM"), [](QQmlEngine *e) { return new CalendarViewModel(e); }},
        {QStringLiteral("taskVM"), [](QQmlEngine *e) { return new TaskViewModel(e); }},
        {QStringLiteral("rightNowVM"), [](QQmlEngine *e) { return new RightNowViewModel(e); }},
        {QStringLiteral("searchEngine"), [](QQmlEngine *e) { return new SearchEngine(e); }},
    };
    const auto it = make.constFind(name);
    if (it == make.constEnd())
        qFatal("No real service is known as %s", qPrintable(name));
    return it.value()(engine);
}

} // namespace

QmlTestSetup::QmlTestSetup(Fakes fakes, QStringList realServices)
    : m_fakes(fakes)
    , m_realServices(std::move(realServices))
{}

void QmlTestSetup::applicationAvailable()
{
    // The profile comes first so that nothing below touches the user's own files. The subclass
    // hook comes last and can rely on the resources being there.
    makePrivateProfile();
    tandryInitResources();
    prepareApplication();
}

void QmlTestSetup::qmlEngineAvailable(QQmlEngine *engine)
{
    ScriptErrorGuard::installForQuickTest(engine);
    // QVERIFY returns from this function on failure, so an engine without a database gets none of
    // the objects below.
    QVERIFY(Database::instance().initialize());
    engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    // Fakes::None matches neither branch and leaves the root context as it was.
    if (m_fakes == Fakes::Page)
        new MainFakes(engine);
    else if (m_fakes == Fakes::Appearance)
        publishAppearanceFakes(engine);
    QQmlContext *root = engine->rootContext();
    for (const QString &name : std::as_const(m_realServices))
        root->setContextProperty(name, realService(name, engine));
    root->setContextProperty(QStringLiteral("sql"), new DatabaseProbe(engine));
    root->setContextProperty(QStringLiteral("qmlWarnings"), new QmlWarningProbe(engine));
    // The engine takes ownership of an image provider, so this object needs no parent. The same
    // object serves the images and is the one tests read.
    auto *images = new ImageRequests;
    engine->addImageProvider(QStringLiteral("probe"), images);
    root->setContextProperty(QStringLiteral("imageRequests"), images);
    publish(engine, root);
}

// Does nothing by default, so a program overrides it only when it needs to.
void QmlTestSetup::prepareApplication()
{}

// Called last for each engine, so an override can replace anything published before it.
void QmlTestSetup::publish(QQmlEngine *, QQmlContext *)
{}

// The guard receives Quick Test's own exit code and returns the one the program ends with.
int runQmlTests(int argc, char **argv, const char *name, const char *sourceDir, QmlTestSetup *setup)
{
    return ScriptErrorGuard::finish(quick_test_main_with_setup(argc, argv, name, sourceDir, setup));
}

} // namespace TandryTest

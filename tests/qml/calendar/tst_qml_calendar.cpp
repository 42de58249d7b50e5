#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>

#include "CalendarTestServices.h"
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
#include "models/TaskViewModel.h"
#include "resources/Resources.h"
#include "tests/common/QmlWarningProbe.h"
#include "tests/common/TestMain.h"

class CalendarSetup : public QObject
{
    Q_OBJECT
public slots:
    void applicationAvailable()
    {
        qputenv("TZ", "America/New_York");
        TandryTest::makePrivateProfile();
        tandryInitResources();
    }
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        QVERIFY(Database::instance().initialize());
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        installImageProviders(*engine);
        auto *theme = new ThemeProvider(engine);
        theme->setSeasonalEnabled(false);
        QQmlContext *root = engine->rootContext();
        root->setContextProperty(QStringLiteral("Theme"), theme);
        root->setContextProperty(QStringLiteral("Stickers"), new StickerCatalog(engine));
        root->setContextProperty(QStringLiteral("Holidays"), new HolidayProvider(engine));
        root->setContextProperty(QStringLiteral("planner"), new PlannerViewModel(engine));
        root->setContextProperty(QStringLiteral("Prefs"), new Prefs(engine));
        root->setContextProperty(QStringLiteral("SettingsManager"), SettingsManager::instance());
        SettingsManager::shareWithScripts(*engine);
        root->setContextProperty(QStringLiteral("categoryVM"), new CategoryViewModel(engine));
        root->setContextProperty(QStringLiteral("eventVM"), new EventViewModel(engine));
        root->setContextProperty(QStringLiteral("calendarVM"), new CalendarViewModel(engine));
        root->setContextProperty(QStringLiteral("taskVM"), new TaskViewModel(engine));
        root->setContextProperty(QStringLiteral("sql"), new SqlProbe(engine));
        root->setContextProperty(QStringLiteral("qmlWarnings"), new QmlWarningProbe(engine));
        root->setContextProperty(QStringLiteral("keys"), new KeyDriver(engine));
    }
};

QUICK_TEST_MAIN_WITH_SETUP(tst_qml_calendar, CalendarSetup)

#include "tst_qml_calendar.moc"

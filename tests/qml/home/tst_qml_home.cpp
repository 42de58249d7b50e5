#include <QDateTime>
#include <QSqlQuery>
#include <QtQuickTest>

#include "../main/MainFakes.h"
#include "app/StartupMemory.h"
#include "appearance/Prefs.h"
#include "data/Database.h"
#include "models/CalendarViewModel.h"
#include "models/CategoryViewModel.h"
#include "models/Clock.h"
#include "models/EventViewModel.h"
#include "models/PlannerViewModel.h"
#include "models/RightNowViewModel.h"
#include "models/TaskViewModel.h"
#include "resources/Resources.h"
#include "tests/common/TestMain.h"

#include <ctime>

// The widgets word days and clock times: one zone for the window and the models alike.
static const bool fixedZone = [] {
    qputenv("TZ", "America/New_York");
    tzset();
    return true;
}();

// Lets the QML side read and break rows, and move the models' clock across midnight.
class HomeProbe : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    Q_INVOKABLE bool exec(const QString &sql)
    {
        QSqlQuery query(Database::instance().connection());
        return query.exec(sql);
    }
    Q_INVOKABLE int count(const QString &sql)
    {
        QSqlQuery query(Database::instance().connection());
        return query.exec(sql) && query.next() ? query.value(0).toInt() : -1;
    }
    Q_INVOKABLE void pinClock(const QDateTime &now) { Clock::setNow(now); }
    Q_INVOKABLE void resetClock() { Clock::reset(); }
    // What the calendar model's midnight timer does when it fires.
    Q_INVOKABLE void checkDay(QObject *calendar)
    {
        if (auto *model = qobject_cast<CalendarViewModel *>(calendar))
            model->checkDayChange();
    }
};

class HomeSetup : public QObject
{
    Q_OBJECT
public:
    // The window is made with the program's drawing settings.
    HomeSetup() { StartupMemory::drawWithoutStencilBuffer(); }

public slots:
    void applicationAvailable()
    {
        TandryTest::makePrivateProfile();
        tandryInitResources();
    }
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        QVERIFY(Database::instance().initialize());
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        new MainFakes(engine);
        QQmlContext *root = engine->rootContext();
        root->setContextProperty(QStringLiteral("Prefs"), new Prefs(engine));
        root->setContextProperty(QStringLiteral("categoryVM"), new CategoryViewModel(engine));
        root->setContextProperty(QStringLiteral("taskVM"), new TaskViewModel(engine));
        root->setContextProperty(QStringLiteral("eventVM"), new EventViewModel(engine));
        root->setContextProperty(QStringLiteral("calendarVM"), new CalendarViewModel(engine));
        root->setContextProperty(QStringLiteral("planner"), new PlannerViewModel(engine));
        root->setContextProperty(QStringLiteral("rightNowVM"), new RightNowViewModel(engine));
        root->setContextProperty(QStringLiteral("sql"), new HomeProbe(engine));
    }
};

QUICK_TEST_MAIN_WITH_SETUP(tst_qml_home, HomeSetup)

#include "tst_qml_home.moc"

#include <QSqlQuery>
#include <QtQuickTest>

#include "data/Database.h"
#include "models/CalendarViewModel.h"
#include "models/CategoryViewModel.h"
#include "models/EventViewModel.h"
#include "resources/Resources.h"
#include "tests/common/PageFakes.h"
#include "tests/common/TestMain.h"

#include <ctime>

// Runs before the application object, so that the window and the model share one zone with a
// spring-forward gap (Berlin moved from 02:00 to 03:00 on 29 March 2026).
static const bool berlinZone = [] {
    qputenv("TZ", "Europe/Berlin");
    tzset();
    return true;
}();

// Lets the QML side count rows and break writes in the private database.
class SqlProbe : public QObject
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
};

class NativeSetup : public QObject
{
    Q_OBJECT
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
        root->setContextProperty(QStringLiteral("categoryVM"), new CategoryViewModel(engine));
        root->setContextProperty(QStringLiteral("eventVM"), new EventViewModel(engine));
        root->setContextProperty(QStringLiteral("calendarVM"), new CalendarViewModel(engine));
        root->setContextProperty(QStringLiteral("sql"), new SqlProbe(engine));
    }
};

QUICK_TEST_MAIN_WITH_SETUP(tst_qml_main_native, NativeSetup)

#include "tst_qml_main_native.moc"

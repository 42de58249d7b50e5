#include <QDateTime>
#include <QSqlQuery>
#include <QtQuickTest>

#include "../main/MainFakes.h"
#include "data/Database.h"
#include "models/Clock.h"
#include "models/RightNowViewModel.h"
#include "resources/Resources.h"
#include "tests/common/TestMain.h"

// Lets the QML side read rows, break writes and move the focus model's clock.
class FocusProbe : public QObject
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
    Q_INVOKABLE void pinClock() { Clock::setNow(QDateTime::currentDateTime()); }
    Q_INVOKABLE void advanceClock(int seconds) { Clock::setNow(Clock::now().addSecs(seconds)); }
    Q_INVOKABLE void resetClock() { Clock::reset(); }
};

class FocusSetup : public QObject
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
        root->setContextProperty(QStringLiteral("rightNowVM"), new RightNowViewModel(engine));
        root->setContextProperty(QStringLiteral("sql"), new FocusProbe(engine));
    }
};

QUICK_TEST_MAIN_WITH_SETUP(tst_qml_focus, FocusSetup)

#include "tst_qml_focus.moc"

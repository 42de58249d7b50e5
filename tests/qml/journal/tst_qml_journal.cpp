#include <QSqlQuery>
#include <QtQuickTest>

#include "../main/MainFakes.h"
#include "data/Database.h"
#include "models/PlannerViewModel.h"
#include "resources/Resources.h"
#include "tests/common/TestMain.h"

// Lets the QML side read rows and break writes.
class JournalProbe : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    Q_INVOKABLE bool exec(const QString &sql)
    {
        QSqlQuery query(Database::instance().connection());
        return query.exec(sql);
    }
    Q_INVOKABLE QString text(const QString &sql)
    {
        QSqlQuery query(Database::instance().connection());
        return query.exec(sql) && query.next() ? query.value(0).toString() : QString();
    }
};

class JournalSetup : public QObject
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
        root->setContextProperty(QStringLiteral("planner"), new PlannerViewModel(engine));
        root->setContextProperty(QStringLiteral("sql"), new JournalProbe(engine));
    }
};

QUICK_TEST_MAIN_WITH_SETUP(tst_qml_journal, JournalSetup)

#include "tst_qml_journal.moc"

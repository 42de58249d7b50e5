#include <QKeyEvent>
#include <QSqlQuery>
#include <QtQuickTest>

#include "data/Database.h"
#include "models/CalendarViewModel.h"
#include "models/EventViewModel.h"
#include "models/PlannerViewModel.h"
#include "models/SearchEngine.h"
#include "models/TaskViewModel.h"
#include "resources/Resources.h"
#include "tests/common/ImageRequests.h"
#include "tests/common/PageFakes.h"
#include "tests/common/QmlWarningProbe.h"
#include "tests/common/TestMain.h"

// Lets the QML side write rows directly into the private database.
class SearchProbe : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    Q_INVOKABLE bool exec(const QString &sql)
    {
        QSqlQuery query(Database::instance().connection());
        return query.exec(sql);
    }
    // Delivers a key straight to an item, whatever window has the focus.
    Q_INVOKABLE void sendKey(QObject *item, int key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QCoreApplication::sendEvent(item, &press);
        QCoreApplication::sendEvent(item, &release);
    }
};

// Counts every image that rich text asks the engine for; markup in a title must ask for none.
class SearchSetup : public QObject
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
        root->setContextProperty(QStringLiteral("eventVM"), new EventViewModel(engine));
        root->setContextProperty(QStringLiteral("calendarVM"), new CalendarViewModel(engine));
        root->setContextProperty(QStringLiteral("taskVM"), new TaskViewModel(engine));
        root->setContextProperty(QStringLiteral("searchEngine"), new SearchEngine(engine));
        root->setContextProperty(QStringLiteral("sql"), new SearchProbe(engine));
        root->setContextProperty(QStringLiteral("qmlWarnings"), new QmlWarningProbe(engine));
        auto *images = new ImageRequests;
        engine->addImageProvider(QStringLiteral("probe"), images);
        root->setContextProperty(QStringLiteral("imageRequests"), images);
    }
};

QUICK_TEST_MAIN_WITH_SETUP(tst_qml_search, SearchSetup)

#include "tst_qml_search.moc"

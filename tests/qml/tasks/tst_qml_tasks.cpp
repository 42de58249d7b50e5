#include <QDateTime>
#include <QDesktopServices>
#include <QSqlQuery>
#include <QtQuickTest>
#include <utility>

#include "data/Database.h"
#include "models/CategoryViewModel.h"
#include "models/Clock.h"
#include "models/TaskViewModel.h"
#include "resources/Resources.h"
#include "tests/common/PageFakes.h"
#include "tests/common/TestMain.h"

// Lets the QML side read rows, break writes and pin the model's clock.
class TaskProbe : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~TaskProbe() override
    {
        for (const QString &scheme : schemes())
            QDesktopServices::unsetUrlHandler(scheme);
    }
    static QStringList schemes() { return {"http", "https", "file", "javascript", "mailto"}; }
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
    Q_INVOKABLE QStringList takeOpened() { return std::exchange(m_opened, {}); }

public slots:
    // Stands in for the desktop's link handler: every scheme the page might hand over.
    void open(const QUrl &url) { m_opened.append(url.toString()); }

private:
    QStringList m_opened;
};

class TasksSetup : public QObject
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
        root->setContextProperty(QStringLiteral("taskVM"), new TaskViewModel(engine));
        auto *probe = new TaskProbe(engine);
        for (const QString &scheme : TaskProbe::schemes())
            QDesktopServices::setUrlHandler(scheme, probe, "open");
        root->setContextProperty(QStringLiteral("sql"), probe);
    }
};

QUICK_TEST_MAIN_WITH_SETUP(tst_qml_tasks, TasksSetup)

#include "tst_qml_tasks.moc"

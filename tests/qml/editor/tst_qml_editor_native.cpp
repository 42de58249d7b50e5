#include <QSqlQuery>
#include <QtQuickTest>

#include "EditorServices.h"
#include "data/Database.h"
#include "models/CategoryViewModel.h"
#include "models/EventViewModel.h"
#include "resources/Resources.h"
#include "tests/common/TestMain.h"

// Lets the QML side read rows of the private database and break its writes.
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
    Q_INVOKABLE QVariantList column(const QString &sql)
    {
        QSqlQuery query(Database::instance().connection());
        QVariantList out;
        if (query.exec(sql))
            while (query.next())
                out << query.value(0);
        return out;
    }
};

// The event editor over the real planner model on a private database.
class NativeEditorSetup : public QObject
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
        publishEditorServices(engine);
        QQmlContext *root = engine->rootContext();
        root->setContextProperty(QStringLiteral("categoryVM"), new CategoryViewModel(engine));
        root->setContextProperty(QStringLiteral("eventVM"), new EventViewModel(engine));
        root->setContextProperty(QStringLiteral("sql"), new SqlProbe(engine));
    }
};

QUICK_TEST_MAIN_WITH_SETUP(tst_qml_editor_native, NativeEditorSetup)

#include "tst_qml_editor_native.moc"

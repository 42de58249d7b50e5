#include <QtQuickTest>

#include "data/Database.h"
#include "models/CalendarViewModel.h"
#include "models/EventViewModel.h"
#include "models/TaskViewModel.h"
#include "resources/Resources.h"
#include "tests/common/ImageRequests.h"
#include "tests/common/ImporterStandIns.h"
#include "tests/common/PageFakes.h"
#include "tests/common/QmlWarningProbe.h"
#include "tests/common/TestMain.h"

// Counts every image that rich text asks the engine for; markup from a PDF must ask for none.
class ImportsSetup : public QObject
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
        root->setContextProperty(QStringLiteral("eventVM"), new EventViewModel(engine));
        root->setContextProperty(QStringLiteral("calendarVM"), new CalendarViewModel(engine));
        root->setContextProperty(QStringLiteral("taskVM"), new TaskViewModel(engine));
        root->setContextProperty(QStringLiteral("scheduleImporter"), new StandInImporter(engine));
        root->setContextProperty(QStringLiteral("syllabusImporter"), new StandInImporter(engine));
        root->setContextProperty(QStringLiteral("qmlWarnings"), new QmlWarningProbe(engine));
        auto *images = new ImageRequests;
        engine->addImageProvider(QStringLiteral("probe"), images);
        root->setContextProperty(QStringLiteral("imageRequests"), images);
    }
};

QUICK_TEST_MAIN_WITH_SETUP(tst_qml_imports, ImportsSetup)

#include "tst_qml_imports.moc"

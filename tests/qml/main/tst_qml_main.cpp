#include <QtQuickTest>

#include "resources/Resources.h"
#include "tests/common/PageFakes.h"
#include "tests/common/TestMain.h"

class MainSetup : public QObject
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
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        new MainFakes(engine);
    }
};

QUICK_TEST_MAIN_WITH_SETUP(tst_qml_main, MainSetup)

#include "tst_qml_main.moc"

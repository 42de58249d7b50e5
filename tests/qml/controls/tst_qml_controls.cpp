#include <QQmlEngine>
#include <QtQuickTest>

#include "resources/Resources.h"
#include "tests/common/AppearanceFakes.h"
#include "tests/common/TestMain.h"

class ControlsSetup : public QObject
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
        TandryTest::publishAppearanceFakes(engine);
    }
};

QUICK_TEST_MAIN_WITH_SETUP(tst_qml_controls, ControlsSetup)

#include "tst_qml_controls.moc"

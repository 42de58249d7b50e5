#include <QQmlEngine>
#include <QtQuickTest>

#include "resources/Resources.h"
#include "tests/common/TestMain.h"

// Loads the module only from the compiled-in resources: the one import path added is
// "qrc:/qt/qml", as in the program.
class ModuleSetup : public QObject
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
    }
};

QUICK_TEST_MAIN_WITH_SETUP(tst_qml_module, ModuleSetup)

#include "tst_qml_module.moc"

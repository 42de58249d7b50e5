#include <QQmlEngine>
#include <QtQuickTest>

#include "appearance/SettingsManager.h"
#include "resources/Resources.h"
#include "tests/common/TestMain.h"

class UtilSetup : public QObject
{
    Q_OBJECT
public slots:
    void applicationAvailable()
    {
        TandryTest::makePrivateProfile();
        tandryInitResources();
    }
    void qmlEngineAvailable(QQmlEngine *engine) { SettingsManager::shareWithScripts(*engine); }
};

QUICK_TEST_MAIN_WITH_SETUP(tst_qml_util, UtilSetup)

#include "tst_qml_util.moc"

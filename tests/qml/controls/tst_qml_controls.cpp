#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>

#include "ControlsFakes.h"
#include "app/resources/Resources.h"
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
        engine->addImageProvider(QStringLiteral("icon"), new FakeImages);
        engine->addImageProvider(QStringLiteral("fake"), new FakeImages);
        auto *theme = new FakeTheme(false, engine);
        theme->setDurations(0, 0, 0);
        engine->rootContext()->setContextProperty(QStringLiteral("Theme"), theme);
        engine->rootContext()->setContextProperty(QStringLiteral("Stickers"),
                                                  new FakeStickers(engine));
    }
};

QUICK_TEST_MAIN_WITH_SETUP(tst_qml_controls, ControlsSetup)

#include "tst_qml_controls.moc"

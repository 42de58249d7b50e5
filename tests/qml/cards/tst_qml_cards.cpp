#include <QQmlEngine>
#include <QtQuickTest>

#include "resources/Resources.h"
#include "tests/common/AppearanceFakes.h"
#include "tests/common/PageFakes.h"
#include "tests/common/TestMain.h"

class CardsSetup : public QObject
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
        FakeTheme *theme = TandryTest::publishAppearanceFakes(engine);
        theme->insert(QStringLiteral("pattern"), QStringLiteral("dots"));
        theme->insert(QStringLiteral("particlesEnabled"), true);
        engine->rootContext()->setContextProperty(QStringLiteral("appSystem"),
                                                  new FakeAppSystem(engine));
    }
};

QUICK_TEST_MAIN_WITH_SETUP(tst_qml_cards, CardsSetup)

#include "tst_qml_cards.moc"

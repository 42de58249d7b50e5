#include <QQmlContext>
#include <QtQuickTest>

#include "tests/common/AppearanceFakes.h"
#include "tests/common/PageFakes.h"
#include "tests/common/QmlTestSetup.h"

// The cards, dialogs, pickers and toasts alone, over the appearance stand-ins.
class CardsSetup : public TandryTest::QmlTestSetup
{
public:
    CardsSetup()
        : QmlTestSetup(Fakes::None)
    {}

protected:
    void publish(QQmlEngine *engine, QQmlContext *root) override
    {
        FakeTheme *theme = TandryTest::publishAppearanceFakes(engine);
        theme->insert(QStringLiteral("pattern"), QStringLiteral("dots"));
        theme->insert(QStringLiteral("particlesEnabled"), true);
        root->setContextProperty(QStringLiteral("appSystem"), new FakeAppSystem(engine));
    }
};

TANDRY_QML_TEST_MAIN(tst_qml_cards, CardsSetup)

#include <QtQuickTest>

#include "tests/common/QmlTestSetup.h"

// The focus page and its dialogs inside the real window, over the real focus model.
class FocusSetup : public TandryTest::QmlTestSetup
{
public:
    FocusSetup()
        : QmlTestSetup(Fakes::Page, {QStringLiteral("rightNowVM")})
    {}
};

TANDRY_QML_TEST_MAIN(tst_qml_focus, FocusSetup)

#include <QtQuickTest>

#include "tests/common/QmlTestSetup.h"

// The wording library alone: its date and time rules come from the real wording module.
class UtilSetup : public TandryTest::QmlTestSetup
{
public:
    UtilSetup()
        : QmlTestSetup(Fakes::None, {QStringLiteral("SettingsManager")})
    {}
};

TANDRY_QML_TEST_MAIN(tst_qml_util, UtilSetup)

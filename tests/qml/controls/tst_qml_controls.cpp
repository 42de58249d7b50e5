#include <QtQuickTest>

#include "tests/common/QmlTestSetup.h"

// The controls alone, over the appearance stand-ins.
class ControlsSetup : public TandryTest::QmlTestSetup
{
public:
    ControlsSetup()
        : QmlTestSetup(Fakes::Appearance)
    {}
};

TANDRY_QML_TEST_MAIN(tst_qml_controls, ControlsSetup)

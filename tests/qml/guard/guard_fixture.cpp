#include <QtQuickTest>

#include "tests/common/QmlTestSetup.h"

// The shared set-up, as every QML test program has it: no main window, the page stand-ins.
class FixtureSetup : public TandryTest::QmlTestSetup
{
};

TANDRY_QML_TEST_MAIN(guard_fixture, FixtureSetup)

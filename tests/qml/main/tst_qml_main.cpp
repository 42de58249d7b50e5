#include <QtQuickTest>

#include "tests/common/QmlTestSetup.h"

// The main window over the stand-ins of every service it and its pages use.
class MainSetup : public TandryTest::QmlTestSetup
{
};

TANDRY_QML_TEST_MAIN(tst_qml_main, MainSetup)

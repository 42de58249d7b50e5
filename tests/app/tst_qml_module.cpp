#include <QtQuickTest>

#include "tests/common/QmlTestSetup.h"

// Loads the module only from the compiled-in resources: the one import path added is
// "qrc:/qt/qml", as in the program; the window's services are the shared stand-ins.
class ModuleSetup : public TandryTest::QmlTestSetup
{
};

TANDRY_QML_TEST_MAIN(tst_qml_module, ModuleSetup)

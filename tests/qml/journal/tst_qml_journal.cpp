#include <QtQuickTest>

#include "tests/common/QmlTestSetup.h"

// The journal page inside the real window, over the real day journal model.
class JournalSetup : public TandryTest::QmlTestSetup
{
public:
    JournalSetup()
        : QmlTestSetup(Fakes::Page, {QStringLiteral("planner")})
    {}
};

TANDRY_QML_TEST_MAIN(tst_qml_journal, JournalSetup)

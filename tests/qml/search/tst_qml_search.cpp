#include <QtQuickTest>

#include "tests/common/QmlTestSetup.h"

// The search overlay and page inside the real window, over the real search engine.
class SearchSetup : public TandryTest::QmlTestSetup
{
public:
    SearchSetup()
        : QmlTestSetup(Fakes::Page, {QStringLiteral("planner"), QStringLiteral("eventVM"),
                                     QStringLiteral("calendarVM"), QStringLiteral("taskVM"),
                                     QStringLiteral("searchEngine")})
    {}
};

TANDRY_QML_TEST_MAIN(tst_qml_search, SearchSetup)

#include <QtQuickTest>

#include "app/StartupMemory.h"
#include "tests/common/QmlTestSetup.h"

#include <ctime>

// The widgets word days and clock times: one zone for the window and the models alike.
static const bool fixedZone = [] {
    qputenv("TZ", "America/New_York");
    tzset();
    return true;
}();

// The home page inside the real window, over the real view models.
class HomeSetup : public TandryTest::QmlTestSetup
{
public:
    HomeSetup()
        : QmlTestSetup(Fakes::Page, {QStringLiteral("Prefs"), QStringLiteral("categoryVM"),
                                     QStringLiteral("taskVM"), QStringLiteral("eventVM"),
                                     QStringLiteral("calendarVM"), QStringLiteral("planner"),
                                     QStringLiteral("rightNowVM")})
    {
        // The window is made with the program's drawing settings.
        StartupMemory::drawWithoutStencilBuffer();
    }
};

TANDRY_QML_TEST_MAIN(tst_qml_home, HomeSetup)

#include <QtQuickTest>

#include "tests/common/QmlTestSetup.h"

#include <ctime>

// Runs before the application object, so that the window and the model share one zone with a
// spring-forward gap (Berlin moved from 02:00 to 03:00 on 29 March 2026).
static const bool berlinZone = [] {
    qputenv("TZ", "Europe/Berlin");
    tzset();
    return true;
}();

class NativeSetup : public TandryTest::QmlTestSetup
{
public:
    NativeSetup()
        : QmlTestSetup(Fakes::Page, {QStringLiteral("categoryVM"), QStringLiteral("eventVM"),
                                     QStringLiteral("calendarVM")})
    {}
};

TANDRY_QML_TEST_MAIN(tst_qml_main_native, NativeSetup)

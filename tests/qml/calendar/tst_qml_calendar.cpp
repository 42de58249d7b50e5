/*
 * Runs the calendar QML tests with a setup that asks its base for a list of named context
 * properties, fixes the time zone and adds a key sender for the test scripts.
 */
#include <QQmlContext>
#include <QtQuickTest>

#include "CalendarTestServices.h"
#include "tests/common/QmlTestSetup.h"

// The calendar page and its views alone, over the real appearance layer and planner model.
class CalendarSetup : public TandryTest::QmlTestSetup
{
public:
    CalendarSetup()
        : QmlTestSetup(Fakes::None, {QStringLiteral("Theme"), QStringLiteral("Stickers"),
                                     QStringLiteral("Holidays"), QStringLiteral("planner"),
                                     QStringLiteral("Prefs"), QStringLiteral("SettingsManager"),
                                     QStringLiteral("categoryVM"), QStringLiteral("eventVM"),
                                     QStringLiteral("calendarVM"), QStringLiteral("taskVM")})
    {}

protected:
    // Local times follow New York, daylight saving included, so hours and day boundaries don't
    // depend on the machine's zone.
    void prepareApplication() override { qputenv("TZ", "America/New_York"); }
    void publish(QQmlEngine *engine, QQmlContext *root) override
    {
        // The engine is the driver's parent and deletes it; a context property alone takes no
        // ownership.
        root->setContextProperty(QStringLiteral("keys"), new KeyDriver(engine));
    }
};

TANDRY_QML_TEST_MAIN(tst_qml_calendar, CalendarSetup)

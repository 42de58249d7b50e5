/*
 * Checks the settings object and the clock and weekday wording in DateWords that it passes on to
 * QML. All tests work on one shared SettingsManager and one native store, so their order matters:
 * the defaults and the unwritten key are checked before any test changes a value. Later tests put
 * values back through the setters. The wording tests pass the clock style and first weekday as
 * arguments and so do not depend on what is stored.
 */
#include "appearance/DateWords.h"
#include "appearance/SettingsManager.h"
#include "tests/common/TestMain.h"

#include <QSettings>
#include <QSignalSpy>

class TestSettingsManager : public QObject
{
    Q_OBJECT

private:
    SettingsManager *settings() { return SettingsManager::instance(); }

    // What another process would read from the native store.
    QVariant storedValue(const QString &key)
    {
        // Organisation and application name must match those the settings object uses, or the
        // lookup finds nothing. Within one process, QSettings objects on the same store see each
        // other's changes at once.
        QSettings store(QSettings::NativeFormat, QSettings::UserScope,
                        QStringLiteral("TandryPlanner"), QStringLiteral("TandryPlanner"));
        return store.value(key);
    }

private slots:
    void oneInstance() { QCOMPARE(SettingsManager::instance(), SettingsManager::instance()); }

    // Needs a store without these keys, so it has to come before the tests that write them.
    void defaultsOnAFreshStore()
    {
        QCOMPARE(settings()->darkMode(), false);
        QCOMPARE(settings()->firstDayOfWeek(), 1);
        QCOMPARE(settings()->use24Hour(), false);
        QCOMPARE(settings()->dateFormat(), QStringLiteral("MM/DD/YYYY"));
        QCOMPARE(settings()->notificationsEnabled(), true);
        QCOMPARE(settings()->defaultReminderMinutes(), 15);
        QCOMPARE(settings()->accentColorIndex(), 0);
    }

    void settingTheDefaultWritesNothing()
    {
        QSignalSpy spy(settings(), &SettingsManager::darkModeChanged);
        settings()->setDarkMode(false);
        QCOMPARE(spy.count(), 0);
        // Setting a value equal to the current one stops before the write, so a key that was never
        // stored stays absent. This holds only while no earlier test has changed the dark mode.
        QVERIFY(!storedValue(QStringLiteral("appearance/darkMode")).isValid());
    }

    void aChangeIsStoredAndSignalledOnce()
    {
        QSignalSpy spy(settings(), &SettingsManager::darkModeChanged);
        settings()->setDarkMode(true);
        // The repeated value is ignored, so the first two calls give one signal; switching back
        // gives the second.
        settings()->setDarkMode(true);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(settings()->darkMode(), true);
        settings()->setDarkMode(false);
        QCOMPARE(spy.count(), 2);
    }

    // Two store keys are not named after their property, as in "notifications/defaultReminder" for
    // defaultReminderMinutes. Renaming a key would lose the values users already have stored.
    void keysDifferFromPropertyNames()
    {
        settings()->setDefaultReminderMinutes(30);
        settings()->setAccentColorIndex(3);
        QCOMPARE(storedValue(QStringLiteral("notifications/defaultReminder")).toInt(), 30);
        QCOMPARE(storedValue(QStringLiteral("appearance/accentColor")).toInt(), 3);
        QCOMPARE(settings()->defaultReminderMinutes(), 30);
        QCOMPARE(settings()->accentColorIndex(), 3);
        settings()->setDefaultReminderMinutes(15);
        settings()->setAccentColorIndex(0);
    }

    void dateFormatComparesCaseSensitively()
    {
        QSignalSpy spy(settings(), &SettingsManager::dateFormatChanged);
        // Differs from the current format only in case, yet counts as a change.
        settings()->setDateFormat(QStringLiteral("mm/dd/yyyy"));
        QCOMPARE(spy.count(), 1);
        // An empty format is stored and read back as it is; the default does not take its place.
        settings()->setDateFormat(QString());
        QCOMPARE(spy.count(), 2);
        QCOMPARE(settings()->dateFormat(), QString());
        settings()->setDateFormat(QStringLiteral("MM/DD/YYYY"));
    }

    // A weekday outside 1..7 would give the month grid a 43rd cell.
    void firstDayOfWeekStaysAWeekday_data()
    {
        QTest::addColumn<int>("written");
        QTest::addColumn<int>("expected");
        QTest::newRow("Sunday") << 7 << 7;
        QTest::newRow("Monday") << 1 << 1;
        // Values are clamped to the nearest end, not wrapped round: 0 becomes 1, and 9 becomes 7
        // where a remainder would give 2. A script's 0 for Sunday would therefore turn into Monday
        // here.
        QTest::newRow("zero") << 0 << 1;
        QTest::newRow("nine") << 9 << 7;
        QTest::newRow("negative") << -3 << 1;
    }

    void firstDayOfWeekStaysAWeekday()
    {
        QFETCH(int, written);
        QFETCH(int, expected);
        settings()->setFirstDayOfWeek(written);
        QCOMPARE(settings()->firstDayOfWeek(), expected);
        // Back to Monday, the default, so that each row starts from the same value.
        settings()->setFirstDayOfWeek(1);
    }

    void outOfRangeStoredValueReadsClamped()
    {
        // As a hand-edited file or an older version may have left it.
        {
            QSettings store(QSettings::NativeFormat, QSettings::UserScope,
                            QStringLiteral("TandryPlanner"), QStringLiteral("TandryPlanner"));
            // Writes past the setter, so the 12 really is in the store and the getter has to do
            // the clamping. The block ends the store object's life, which writes out its pending
            // change.
            store.setValue(QStringLiteral("calendar/firstDayOfWeek"), 12);
        }
        QCOMPARE(settings()->firstDayOfWeek(), 7);
    }

    // Every clock text of the planner, as the models, the month chips and QML (through the
    // invokables) all word it.
    void clockTexts_data()
    {
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::addColumn<QString>("clock12");
        QTest::addColumn<QString>("clock24");
        QTest::addColumn<QString>("short12");
        QTest::addColumn<QString>("letter12");
        QTest::addColumn<QString>("hour12");
        // On the 12-hour clock hour 0 reads as 12 AM. The short forms drop the minutes at a full
        // hour, so 0:00 is "12am", while 0:05 keeps them as "12:05am".
        QTest::newRow("midnight") << 0 << 0 << "12:00 AM"
                                  << "00:00"
                                  << "12am"
                                  << "12a"
                                  << "12 AM";
        QTest::newRow("after midnight") << 0 << 5 << "12:05 AM"
                                        << "00:05"
                                        << "12:05am"
                                        << "12:05a"
                                        << "12 AM";
        QTest::newRow("morning hour") << 9 << 0 << "9:00 AM"
                                      << "09:00"
                                      << "9am"
                                      << "9a"
                                      << "9 AM";
        QTest::newRow("morning") << 9 << 5 << "9:05 AM"
                                 << "09:05"
                                 << "9:05am"
                                 << "9:05a"
                                 << "9 AM";
        // The hour form cuts the minutes off without rounding: 11:59 gives "11 AM", not "12 PM".
        QTest::newRow("before noon") << 11 << 59 << "11:59 AM"
                                     << "11:59"
                                     << "11:59am"
                                     << "11:59a"
                                     << "11 AM";
        // Noon keeps its 12 and changes to PM; from 13 on, 12 is taken off, so 13:07 reads "1:07
        // PM".
        QTest::newRow("noon") << 12 << 0 << "12:00 PM"
                              << "12:00"
                              << "12pm"
                              << "12p"
                              << "12 PM";
        QTest::newRow("after noon") << 12 << 30 << "12:30 PM"
                                    << "12:30"
                                    << "12:30pm"
                                    << "12:30p"
                                    << "12 PM";
        QTest::newRow("afternoon") << 13 << 7 << "1:07 PM"
                                   << "13:07"
                                   << "1:07pm"
                                   << "1:07p"
                                   << "1 PM";
        QTest::newRow("last minute") << 23 << 59 << "11:59 PM"
                                     << "23:59"
                                     << "11:59pm"
                                     << "11:59p"
                                     << "11 PM";
    }
    // Checks each time through DateWords and through the invokables of the settings object, so the
    // two cannot drift apart in wording.
    void clockTexts()
    {
        QFETCH(int, hour);
        QFETCH(int, minute);
        QFETCH(QString, clock12);
        QFETCH(QString, clock24);
        QFETCH(QString, short12);
        QFETCH(QString, letter12);
        QFETCH(QString, hour12);
        // Keeps the hour and colon and sets the minutes to zero: "13:07" gives "13:" and then
        // "13:00".
        const QString hour24 = clock24.left(3) + QStringLiteral("00");
        QCOMPARE(DateWords::clock(hour, minute, false), clock12);
        QCOMPARE(DateWords::clock(hour, minute, true), clock24);
        QCOMPARE(DateWords::shortClock(hour, minute, false), short12);
        // On the 24-hour clock the short form is the full one, with the leading zero and the
        // minutes kept, and the suffix style makes no difference.
        QCOMPARE(DateWords::shortClock(hour, minute, true), clock24);
        QCOMPARE(DateWords::shortClock(hour, minute, false, DateWords::Suffix::Letter), letter12);
        QCOMPARE(DateWords::shortClock(hour, minute, true, DateWords::Suffix::Letter), clock24);
        QCOMPARE(DateWords::hour(hour, false), hour12);
        QCOMPARE(DateWords::hour(hour, true), hour24);
        QCOMPARE(settings()->clockText(hour, minute, false), clock12);
        QCOMPARE(settings()->clockText(hour, minute, true), clock24);
        QCOMPARE(settings()->shortClockText(hour, minute, false), short12);
        QCOMPARE(settings()->hourText(hour, false), hour12);
        QCOMPARE(settings()->hourText(hour, true), hour24);
    }

    void weekStart_data()
    {
        QTest::addColumn<int>("firstDayOfWeek");
        QTest::addColumn<int>("weekday");
        // Counts from 0 for the first day of the week to 6 for the last.
        QTest::addColumn<int>("daysIn");
        QTest::newRow("Monday of a Monday week") << 1 << 1 << 0;
        QTest::newRow("Sunday of a Monday week") << 1 << 7 << 6;
        // Scripts number Sunday 0 where Qt uses 7. Both must land on the same column: in a Monday
        // week, 7 - 1 is 6, and 0 - 1 is -1, which is 6 again after adding 7.
        QTest::newRow("script Sunday of a Monday week") << 1 << 0 << 6;
        QTest::newRow("Sunday of a Sunday week") << 7 << 7 << 0;
        QTest::newRow("script Sunday of a Sunday week") << 7 << 0 << 0;
        // Here the plain difference is negative: 1 - 7 is -6, and adding 7 gives 1, the second
        // column.
        QTest::newRow("Monday of a Sunday week") << 7 << 1 << 1;
        QTest::newRow("Saturday of a Sunday week") << 7 << 6 << 6;
    }
    // Goes from weekday to column and back. The way back is compared by remainder of 7, because a
    // script's Sunday goes in as 0 and may come out as 7.
    void weekStart()
    {
        QFETCH(int, firstDayOfWeek);
        QFETCH(int, weekday);
        QFETCH(int, daysIn);
        QCOMPARE(DateWords::daysIntoWeek(weekday, firstDayOfWeek), daysIn);
        QCOMPARE(settings()->daysIntoWeek(weekday, firstDayOfWeek), daysIn);
        // The column of that many days in holds that weekday again.
        QCOMPARE(DateWords::weekdayAt(daysIn, firstDayOfWeek) % 7, weekday % 7);
        // Column 0 holds the first day itself, in the 1 to 7 numbering: a Sunday week gives 7, not
        // 0.
        QCOMPARE(settings()->weekdayAt(0, firstDayOfWeek), firstDayOfWeek);
    }
};

TANDRY_TEST_MAIN(TestSettingsManager)
#include "tst_settings_manager.moc"

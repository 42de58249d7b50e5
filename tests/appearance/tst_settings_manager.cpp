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
        QSettings store(QSettings::NativeFormat, QSettings::UserScope,
                        QStringLiteral("TandryPlanner"), QStringLiteral("TandryPlanner"));
        return store.value(key);
    }

private slots:
    void oneInstance() { QCOMPARE(SettingsManager::instance(), SettingsManager::instance()); }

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
        QVERIFY(!storedValue(QStringLiteral("appearance/darkMode")).isValid());
    }

    void aChangeIsStoredAndSignalledOnce()
    {
        QSignalSpy spy(settings(), &SettingsManager::darkModeChanged);
        settings()->setDarkMode(true);
        settings()->setDarkMode(true);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(settings()->darkMode(), true);
        settings()->setDarkMode(false);
        QCOMPARE(spy.count(), 2);
    }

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
        settings()->setDateFormat(QStringLiteral("mm/dd/yyyy"));
        QCOMPARE(spy.count(), 1);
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
        settings()->setFirstDayOfWeek(1);
    }

    void outOfRangeStoredValueReadsClamped()
    {
        // As a hand-edited file or an older version may have left it.
        {
            QSettings store(QSettings::NativeFormat, QSettings::UserScope,
                            QStringLiteral("TandryPlanner"), QStringLiteral("TandryPlanner"));
            store.setValue(QStringLiteral("calendar/firstDayOfWeek"), 12);
        }
        QCOMPARE(settings()->firstDayOfWeek(), 7);
    }
};

TANDRY_TEST_MAIN(TestSettingsManager)
#include "tst_settings_manager.moc"

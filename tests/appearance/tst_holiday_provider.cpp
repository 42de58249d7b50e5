/*
 * Checks the holiday dates HolidayProvider works out, the two ways to look them up and the switch
 * that turns them off. on() answers for one day with a single holiday or an empty map, while
 * inMonth() lists the holidays of a month. The switch is kept in the user_settings table, so the
 * database is opened once and the table is emptied before each test and data row; otherwise a
 * stored "0" would leave later lookups empty.
 */
#include "appearance/HolidayProvider.h"
#include "tests/appearance/AppearanceTestSupport.h"
#include "tests/common/TestMain.h"

#include <QSignalSpy>

class TestHolidayProvider : public QObject
{
    Q_OBJECT

private:
    // Keeps the provider's order, which the month tests compare.
    static QStringList names(const QVariantList &holidays)
    {
        QStringList list;
        for (const QVariant &holiday : holidays)
            list.append(holiday.toMap().value("name").toString());
        return list;
    }

private slots:
    void initTestCase() { AppearanceTest::openDatabase(); }
    void init() { AppearanceTest::clearSettings(); }

    void easter_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("2024") << 2024 << QDate(2024, 3, 31);
        QTest::newRow("2025") << 2025 << QDate(2025, 4, 20);
        QTest::newRow("2026") << 2026 << QDate(2026, 4, 5);
        QTest::newRow("2027") << 2027 << QDate(2027, 3, 28);
        QTest::newRow("2000") << 2000 << QDate(2000, 4, 23);
        // Gregorian Easter falls between 22 March and 25 April, so this row and the next hold both
        // ends of the range.
        QTest::newRow("latest possible") << 2038 << QDate(2038, 4, 25);
        QTest::newRow("earliest possible") << 2285 << QDate(2285, 3, 22);
    }

    void easter()
    {
        QFETCH(int, year);
        QFETCH(QDate, expected);
        QCOMPARE(HolidayProvider::easterSunday(year), expected);
        HolidayProvider holidays;
        // The lookup must agree with the calculation, also in years when Easter falls in March.
        QCOMPARE(holidays.on(year, expected.month(), expected.day()).value("name").toString(),
                 QStringLiteral("Easter"));
    }

    void holidayOnADay_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("sticker");
        // Most of these rows follow a weekday rule. In May 2025 the Sundays are the 4th and the
        // 11th, so the second one is Mother's Day.
        QTest::newRow("Mother's Day") << QDate(2025, 5, 11) << "Mother's Day"
                                      << "bouquet";
        QTest::newRow("Memorial Day") << QDate(2025, 5, 26) << "Memorial Day"
                                      << "star";
        QTest::newRow("Thanksgiving") << QDate(2025, 11, 27) << "Thanksgiving"
                                      << "turkey";
        QTest::newRow("Labor Day") << QDate(2025, 9, 1) << "Labor Day"
                                   << "briefcase";
        QTest::newRow("Indigenous Peoples' Day") << QDate(2025, 10, 13) << "Indigenous Peoples' Day"
                                                 << "star";
        QTest::newRow("MLK Day") << QDate(2025, 1, 20) << "Martin Luther King Jr. Day"
                                 << "star";
        // Memorial Day is the last Monday, not the fourth: in May 2027 the Mondays are 3, 10, 17,
        // 24 and 31, while in 2025 the fourth, the 26th, was also the last.
        QTest::newRow("Memorial Day on the 31st") << QDate(2027, 5, 31) << "Memorial Day"
                                                  << "star";
        // Fixed dates are never moved to an observed weekday.
        QTest::newRow("4 July on a Saturday") << QDate(2026, 7, 4) << "Independence Day"
                                              << "fireworks";
        // This Friday is the day on which the holiday would be observed, and it must stay empty.
        QTest::newRow("3 July before it") << QDate(2026, 7, 3) << ""
                                          << "";
        // 19 June 2022 is also the third Sunday of June, Father's Day. on() returns one holiday,
        // and the one earlier in the list wins.
        QTest::newRow("Juneteenth wins a shared Sunday") << QDate(2022, 6, 19) << "Juneteenth"
                                                         << "star";
        QTest::newRow("an ordinary day") << QDate(2025, 8, 12) << ""
                                         << "";
    }

    void holidayOnADay()
    {
        QFETCH(QDate, date);
        QFETCH(QString, name);
        QFETCH(QString, sticker);
        HolidayProvider holidays;
        const QVariantMap found = holidays.on(date.year(), date.month(), date.day());
        QCOMPARE(found.value("name").toString(), name);
        QCOMPARE(found.value("sticker").toString(), sticker);
        // A match holds just the name and the sticker, and no match is a map without keys, not one
        // with empty texts.
        QCOMPARE(found.size(), name.isEmpty() ? 0 : 2);
    }

    void monthsKeepListOrder()
    {
        HolidayProvider holidays;
        const QVariantList may = holidays.inMonth(2025, 5);
        QCOMPARE(names(may), (QStringList{"Mother's Day", "Memorial Day"}));
        const QVariantMap mothersDay = may.first().toMap();
        QCOMPARE(mothersDay.value("date").toString(), QStringLiteral("2025-05-11"));
        QCOMPARE(mothersDay.value("day").toInt(), 11);
        QCOMPARE(mothersDay.value("sticker").toString(), QStringLiteral("bouquet"));
        // Name, sticker, date and day: inMonth() adds the last two because its caller doesn't know
        // the date beforehand.
        QCOMPARE(mothersDay.size(), 4);

        QCOMPARE(names(holidays.inMonth(2025, 12)),
                 (QStringList{"Christmas Eve", "Christmas", "New Year's Eve"}));
        // List order, not date order: Father's Day (15th) follows Juneteenth.
        QCOMPARE(names(holidays.inMonth(2025, 6)), (QStringList{"Juneteenth", "Father's Day"}));
        // inMonth() keeps both holidays of the shared Sunday, where on() gives one. Father's Day
        // comes second and has day 19 as well.
        const QVariantList june2022 = holidays.inMonth(2022, 6);
        QCOMPARE(june2022.size(), 2);
        QCOMPARE(june2022.at(1).toMap().value("day").toInt(), 19);
    }

    void invalidInputGivesNothing()
    {
        HolidayProvider holidays;
        QVERIFY(holidays.on(2025, 2, 30).isEmpty());
        QVERIFY(holidays.inMonth(2025, 13).isEmpty());
        // QDate has no year 0, so such a date is invalid like 30 February.
        QVERIFY(holidays.inMonth(0, 5).isEmpty());
        QVERIFY(holidays.on(0, 1, 1).isEmpty());
    }

    void switchIsStoredAsPlainText()
    {
        {
            // The inner scope ends this provider's life before the next one is made, so the later
            // value can come only from the database.
            HolidayProvider holidays;
            QVERIFY(holidays.enabled());
            QSignalSpy spy(&holidays, &HolidayProvider::enabledChanged);
            // Setting the value it already has must neither signal nor write, so the default
            // leaves no row behind.
            holidays.setEnabled(true);
            QCOMPARE(spy.count(), 0);
            QVERIFY(AppearanceTest::storedText("holidays.enabled").isNull());

            holidays.setEnabled(false);
            QCOMPARE(spy.count(), 1);
            QCOMPARE(AppearanceTest::storedText("holidays.enabled"), QStringLiteral("0"));
            QVERIFY(holidays.inMonth(2025, 12).isEmpty());
            QVERIFY(holidays.on(2025, 12, 25).isEmpty());
        }
        HolidayProvider afterRestart;
        QVERIFY(!afterRestart.enabled());
        // A text other than "1" doesn't count as on, even one that reads like a yes. A new
        // provider is made for each stored text, so the checks don't depend on when the setting is
        // read.
        AppearanceTest::storeText("holidays.enabled", "yes");
        QVERIFY(!HolidayProvider().enabled());
        AppearanceTest::storeText("holidays.enabled", "1");
        QVERIFY(HolidayProvider().enabled());
    }
};

TANDRY_TEST_MAIN(TestHolidayProvider)
#include "tst_holiday_provider.moc"

/*
 * Checks the wording SystemText::minutesUntil() gives for a number of minutes, from a negative
 * count up to the largest int, with one table row for each case.
 */
#include "app/SystemText.h"
#include "tests/common/TestMain.h"

class TestSystemText : public QObject
{
    Q_OBJECT
private slots:
    void minutesUntil_data();
    void minutesUntil();
};

void TestSystemText::minutesUntil_data()
{
    QTest::addColumn<int>("minutes");
    QTest::addColumn<QString>("text");
    // From 1440 up, days are rounded to the nearest: 2159 is just under a day and a half and stays
    // "Tomorrow", 2160 becomes 2 days. Weeks appear for exact multiples of 10080 alone, so 10081
    // falls back to 7 days. The last row guards against overflow, as adding half a day to it in
    // int would wrap.
    const struct
    {
        int minutes;
        const char *text;
    } cases[] = {{-5, "Starting now"},
                 {0, "Starting now"},
                 {1, "In 1 minute"},
                 {15, "In 15 minutes"},
                 {60, "In 1 hour"},
                 {61, "In 1 hour 1 minute"},
                 {90, "In 1 hour 30 minutes"},
                 {120, "In 2 hours"},
                 {1439, "In 23 hours 59 minutes"},
                 {1440, "Tomorrow"},
                 {2159, "Tomorrow"},
                 {2160, "In 2 days"},
                 {2880, "In 2 days"},
                 {8640, "In 6 days"},
                 {10079, "In 7 days"},
                 {10080, "In 1 week"},
                 {10081, "In 7 days"},
                 {11520, "In 8 days"},
                 {20160, "In 2 weeks"},
                 {2147483647, "In 1491308 days"}};
    for (const auto &c : cases)
        QTest::addRow("%d", c.minutes) << c.minutes << QString::fromLatin1(c.text);
}

void TestSystemText::minutesUntil()
{
    QFETCH(int, minutes);
    QFETCH(QString, text);
    QCOMPARE(SystemText::minutesUntil(minutes), text);
}

TANDRY_TEST_MAIN(TestSystemText)
#include "tst_system_text.moc"

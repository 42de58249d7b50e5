/*
 * Checks the theme tables and the plain functions around them: the built-in themes, the seasonal
 * windows of a given date, the colour arithmetic and the map form of a theme. No database or
 * provider is involved; the tests pass in fixed dates and colours and compare the results. The
 * table tests also tie the two lists together, since a window refers to its themes only by id.
 */
#include "appearance/ThemeCatalog.h"
#include "tests/common/TestMain.h"

class TestThemeCatalog : public QObject
{
    Q_OBJECT

private slots:
    void builtinGroups()
    {
        const QList<ThemeDef> themes = builtinThemes();
        QCOMPARE(themes.size(), 24);
        QCOMPARE(themes.first().id, QStringLiteral("blossom"));
        QCOMPARE(themes.last().id, QStringLiteral("midnight-sparkle"));
        QMap<QString, int> groups;
        int dark = 0;
        QSet<QString> ids;
        for (const ThemeDef &theme : themes) {
            // The three group counts checked below add up to 24, so a theme in a fourth group
            // would make one of them fail.
            ++groups[theme.group];
            dark += theme.dark ? 1 : 0;
            ids.insert(theme.id);
            // An unparsable colour string gives an invalid QColor, so this catches a mistyped
            // entry and names its theme.
            for (const QColor &color :
                 {theme.accent, theme.secondary, theme.bgTop, theme.bgBottom, theme.bgGlow,
                  theme.surface, theme.text, theme.textSecondary, theme.textMuted})
                QVERIFY2(color.isValid() && color.alpha() == 255, qPrintable(theme.id));
        }
        QCOMPARE(ids.size(), 24);
        QCOMPARE(groups.value(QStringLiteral("signature")), 6);
        QCOMPARE(groups.value(QStringLiteral("dark")), 3);
        QCOMPARE(groups.value(QStringLiteral("seasonal")), 15);
        // The dark flag is separate from the dark group: that group has three members, so at least
        // three dark themes belong to other groups.
        QCOMPARE(dark, 6);
    }

    void everyWindowNamesExistingThemes()
    {
        QSet<QString> ids;
        QSet<QString> darkIds;
        for (const ThemeDef &theme : builtinThemes()) {
            ids.insert(theme.id);
            if (theme.dark)
                darkIds.insert(theme.id);
        }
        const QList<SeasonWindow> windows = seasonalWindows(QDate(2026, 6, 1));
        QCOMPARE(windows.size(), 14);
        for (const SeasonWindow &window : windows) {
            // A window's day theme must not be dark. Its night theme may be left empty, but if
            // named it must be dark.
            QVERIFY2(ids.contains(window.themeId) && !darkIds.contains(window.themeId),
                     qPrintable(window.label));
            QVERIFY2(window.darkThemeId.isEmpty() || darkIds.contains(window.darkThemeId),
                     qPrintable(window.label));
            QVERIFY(window.from <= window.to);
        }
        // Easter 2026 falls on 5 April, so its window runs from six days before to the day after.
        // The fall window ends the day after Thanksgiving, which is 26 November that year.
        QCOMPARE(windows.at(4).from, QDate(2026, 3, 30));
        QCOMPARE(windows.at(4).to, QDate(2026, 4, 6));
        QCOMPARE(windows.at(12).to, QDate(2026, 11, 27));
    }

    // An empty label stands for a day outside every window. Where windows overlap, the row shows
    // which one wins.
    void windowLookupPrecedence_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("label");
        QTest::newRow("4th of July over summer") << QDate(2025, 7, 2) << "the 4th of July";
        QTest::newRow("summer after the 4th") << QDate(2025, 7, 5) << "summer";
        QTest::newRow("New Year's Eve over the holidays") << QDate(2025, 12, 31) << "New Year";
        QTest::newRow("the holidays") << QDate(2025, 12, 30) << "the holidays";
        QTest::newRow("New Year's second day") << QDate(2026, 1, 2) << "New Year";
        QTest::newRow("winter begins") << QDate(2026, 1, 3) << "winter";
        QTest::newRow("Easter over spring") << QDate(2026, 4, 1) << "Easter";
        // Easter 2008 was 23 March, so its window opens on the 17th, the day it shares with St.
        // Patrick's. The next day belongs to Easter alone.
        QTest::newRow("St. Patrick's over an early Easter")
            << QDate(2008, 3, 17) << "St. Patrick's";
        QTest::newRow("early Easter after St. Patrick's") << QDate(2008, 3, 18) << "Easter";
        QTest::newRow("day after Thanksgiving") << QDate(2025, 11, 28) << "fall";
        QTest::newRow("end of November") << QDate(2025, 11, 29) << "";
        QTest::newRow("1 May") << QDate(2025, 5, 1) << "";
        QTest::newRow("mid September") << QDate(2025, 9, 10) << "";
        QTest::newRow("late February") << QDate(2025, 2, 20) << "";
        // Winter hands over to Valentine's with no day between and none shared.
        QTest::newRow("winter's last day") << QDate(2026, 2, 6) << "winter";
        QTest::newRow("Valentine's first day") << QDate(2026, 2, 7) << "Valentine's";
        QTest::newRow("Valentine's last day") << QDate(2026, 2, 14) << "Valentine's";
        QTest::newRow("after Valentine's") << QDate(2026, 2, 15) << "";
    }

    void windowLookupPrecedence()
    {
        QFETCH(QDate, date);
        QFETCH(QString, label);
        // The list stays in a local variable because the pointer returned next may refer to one of
        // its elements.
        const QList<SeasonWindow> windows = seasonalWindows(date);
        const SeasonWindow *window = firstWindowContaining(windows, date);
        // No match comes back as a null pointer, read here as the empty label.
        QCOMPARE(window ? window->label : QString(), label);
    }

    void seasonKeyHoldsTheEndDate()
    {
        const QList<SeasonWindow> windows = seasonalWindows(QDate(2026, 12, 31));
        // Label and end date together tell one year's season from the next. For a date in December
        // the New Year window ends on the 31st, while the days in January have a window of their
        // own.
        QCOMPARE(windows.first().seasonKey(), QStringLiteral("New Year2026-12-31"));
    }

    void colourMath()
    {
        // Channels are kept in 16 bits: 0.5 is 32768 / 65535.
        const auto near = [](float actual, double expected) {
            return qAbs(actual - expected) < 1e-4;
        };
        const QColor grey = mixColors(Qt::white, Qt::black, 0.5);
        QVERIFY(near(grey.redF(), 0.5) && near(grey.greenF(), 0.5) && near(grey.blueF(), 0.5));
        QColor halfRed(Qt::red);
        halfRed.setAlphaF(0.5f);
        // Alpha is mixed like the other channels: halfway between 1.0 and 0.5 is 0.75.
        QVERIFY(near(mixColors(Qt::blue, halfRed, 0.5).alphaF(), 0.75));
        // Weight 0 gives the first colour back exactly, with no rounding drift.
        QCOMPARE(mixColors(Qt::blue, halfRed, 0.0), QColor(Qt::blue));
        QCOMPARE(relativeLuminance(Qt::white), 1.0);
        QCOMPARE(relativeLuminance(Qt::black), 0.0);
        // The ratio is (lighter + 0.05) / (darker + 0.05), so 1.05 / 0.05 = 21, whichever
        // luminance is passed first.
        QCOMPARE(contrastRatio(1.0, 0.0), 21.0);
        QCOMPARE(contrastRatio(0.0, 1.0), 21.0);
    }

    void mapFormRoundTrip()
    {
        const ThemeDef blossom = builtinThemes().first();
        const QVariantMap map = themeToMap(blossom);
        QCOMPARE(map.size(), 16);
        QCOMPARE(map.value("accent").toString(), QStringLiteral("#e36f98"));
        QCOMPARE(map.value("particles").toStringList().size(), 3);
        QCOMPARE(map.value("dark").toBool(), false);

        const ThemeDef back = themeFromMap(map);
        // The group does not survive the round trip: a theme read from a map always counts as
        // custom.
        QCOMPARE(back.group, QStringLiteral("custom"));
        QCOMPARE(back.accent, blossom.accent);
        QCOMPARE(back.textMuted, blossom.textMuted);
        QCOMPARE(back.particles, blossom.particles);
        QCOMPARE(back.pattern, blossom.pattern);
    }

    void mapFormOfDamagedEntries()
    {
        const ThemeDef theme = themeFromMap({{"id", "custom-1"}, {"accent", "not a colour"}});
        QVERIFY(!theme.accent.isValid());
        // The damaged colour stays invalid in the struct, but it is written out as black. After
        // one save and reload it can no longer be told from a real black.
        QCOMPARE(themeToMap(theme).value("accent").toString(), QStringLiteral("#000000"));
    }
};

TANDRY_TEST_MAIN(TestThemeCatalog)
#include "tst_theme_catalog.moc"

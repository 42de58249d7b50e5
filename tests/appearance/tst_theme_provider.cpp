/*
 * Drives the theme provider through its public interface and checks the colours, fonts, radii and
 * durations it hands to the user interface. What is active follows from the chosen light or dark
 * theme, the season of the day, a paused season and the user's overrides, and most tests change
 * one of these and read the tokens back. The day comes from a test member through an injected
 * clock; after moving it, a test calls recheckSeason() to have the season resolved again. State is
 * saved in the settings database, so building a second provider plays the part of a restart. The
 * wallpaper tests work with real files in the application's data folder.
 */
#include "appearance/SettingsManager.h"
#include "appearance/ThemeProvider.h"
#include "tests/appearance/AppearanceTestSupport.h"
#include "tests/common/TestMain.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

// The database, the SettingsManager singleton and m_today outlive a single test, so init() puts
// all three back to a known state.
class TestThemeProvider : public QObject
{
    Q_OBJECT

private:
    // Read by the providers through a callback, so a test can move the date while a provider is
    // alive.
    QDate m_today;

    // A provider wired the way start-up wires it: it follows the dark-mode setting.
    std::unique_ptr<ThemeProvider> makeProvider()
    {
        // The clock captures this and not a copy of the date; with a copy, later changes to
        // m_today would go unnoticed.
        auto provider = std::make_unique<ThemeProvider>(nullptr, [this] { return m_today; });
        ThemeProvider *raw = provider.get();
        // The provider is the context object of the connection, so Qt drops the connection when
        // the provider is destroyed. The settings singleton lives on, and without that its next
        // signal would call into a dead provider. The lambda holds the plain pointer because the
        // unique_ptr is moved out to the caller.
        connect(SettingsManager::instance(), &SettingsManager::darkModeChanged, raw,
                [raw] { raw->setDarkMode(SettingsManager::instance()->darkMode()); });
        return provider;
    }

    // Keeps the order of the schedule, which is part of what the tests check.
    static QStringList labels(const QVariantList &schedule)
    {
        QStringList list;
        for (const QVariant &entry : schedule)
            list.append(entry.toMap().value("label").toString());
        return list;
    }

    // A tiny PNG: wallpapers must be pictures the program can read.
    static QByteArray pictureBytes()
    {
        QImage image(2, 2, QImage::Format_RGB32);
        image.fill(Qt::white);
        QByteArray bytes;
        // The buffer writes straight into bytes, so the array holds the whole PNG once save()
        // returns.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }

    // Gives back the path so that calls can be nested, or an empty string if the file cannot be
    // opened. The file is closed on return, so its content is complete before anyone reads it.
    static QString writeFile(const QString &path, const QByteArray &bytes = pictureBytes())
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write(bytes);
        return path;
    }

    // Has to name the same folder that the provider copies into, because the tests place files
    // there and compare paths with it.
    static QString wallpaperFolder()
    {
        return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
               QStringLiteral("/wallpapers");
    }

private slots:
    void initTestCase() { AppearanceTest::openDatabase(); }

    void init()
    {
        AppearanceTest::clearSettings();
        // The setting sits in a singleton that an earlier test may have left dark, so it is reset
        // explicitly. It comes before any provider is built, since a provider starts out with the
        // mode it finds.
        SettingsManager::instance()->setDarkMode(false);
        m_today = QDate(2025, 5, 1); // no season
    }

    // With an empty settings store every value here is a default. Several later tests rely on
    // them, above all on blossom and midnight-tandry as the chosen pair.
    void firstStartTokens()
    {
        auto theme = makeProvider();
        QCOMPARE(theme->lightThemeId(), QStringLiteral("blossom"));
        QCOMPARE(theme->darkThemeId(), QStringLiteral("midnight-tandry"));
        QVERIFY(theme->seasonalEnabled());
        QVERIFY(theme->overrides().isEmpty());
        QCOMPARE(theme->themes().size(), 24);
        QCOMPARE(theme->activeThemeId(), QStringLiteral("blossom"));
        QCOMPARE(theme->activeThemeName(), QStringLiteral("Blossom"));
        QCOMPARE(theme->accent(), QColor("#E36F98"));
        // The rose property gives the same colour as the accent.
        QCOMPARE(theme->property("rose").value<QColor>(), theme->accent());
        QCOMPARE(theme->surface(), QColor("#FFFFFF"));
        QCOMPARE(theme->cardOpacity(), 0.78);
        // The card is the surface colour with cardOpacity as its alpha. QColor returns alpha as a
        // float, hence the f suffix; comparing with the double 0.78 would fail.
        QCOMPARE(theme->card().alphaF(), 0.78f);
        QCOMPARE(theme->card().rgb(), QColor("#FFFFFF").rgb());
        QCOMPARE(theme->textScale(), 1.0);
        QCOMPARE(theme->body().pixelSize(), 15);
        QCOMPARE(theme->body().weight(), QFont::Medium);
        QCOMPARE(theme->body().family(), QStringLiteral("Nunito"));
        QCOMPARE(theme->display().pixelSize(), 34);
        QCOMPARE(theme->display().weight(), QFont::DemiBold);
        QCOMPARE(theme->display().family(), QStringLiteral("Fredoka"));
        QCOMPARE(theme->radiusMedium(), 14);
        QCOMPARE(theme->animNormal(), 260);
        QCOMPARE(theme->success(), QColor("#4FB37E"));
        QCOMPARE(theme->eventPalette().size(), 12);
        // The event palette starts with the current accent, so it changes with the theme and with
        // an accent override.
        QCOMPARE(theme->eventPalette().first().value<QColor>(), theme->accent());
    }

    void darkModeTokens()
    {
        SettingsManager::instance()->setDarkMode(true);
        auto theme = makeProvider();
        QVERIFY(theme->darkMode());
        QCOMPARE(theme->activeThemeId(), QStringLiteral("midnight-tandry"));
        QCOMPARE(theme->cardOpacity(), 0.82);
        // An 8-bit channel widens to 16 bits by the factor 257, so alpha 22 is stored as 5654 and
        // full red as 65535.
        QCOMPARE(theme->cardBorder().rgba64().alpha(), quint16(22 * 257));
        QCOMPARE(theme->cardBorder().rgba64().red(), quint16(65535));
        QCOMPARE(theme->priorityColors().first().value<QColor>(), QColor("#F28B8B"));
        QCOMPARE(theme->scrim().rgb(), QColor(8, 4, 12).rgb());
        QCOMPARE(theme->scrim().alphaF(), 0.55f);
        QCOMPARE(theme->error(), QColor("#F29494"));
    }

    // An empty label means that no season is in force, so the chosen theme of the current mode is
    // expected.
    void seasonalResolution_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("active");
        QTest::addColumn<QString>("label");
        QTest::newRow("Halloween, light") << QDate(2025, 10, 31) << false << "spooky-cute"
                                          << "Halloween";
        QTest::newRow("Halloween, dark") << QDate(2025, 10, 31) << true << "haunted-night"
                                         << "Halloween";
        QTest::newRow("no season, light") << QDate(2025, 5, 1) << false << "blossom"
                                          << "";
        QTest::newRow("no season, dark") << QDate(2025, 5, 1) << true << "midnight-tandry"
                                         << "";
        // The date lies inside the window, but without a night theme the season does not count as
        // active in dark mode, and the chosen dark theme stays.
        QTest::newRow("Valentine's has no night theme")
            << QDate(2025, 2, 10) << true << "midnight-tandry"
            << "";
        QTest::newRow("Valentine's, light") << QDate(2025, 2, 10) << false << "be-mine"
                                            << "Valentine's";
        QTest::newRow("4th of July over summer") << QDate(2025, 7, 2) << false << "sparklers"
                                                 << "the 4th of July";
        QTest::newRow("New Year's Eve, dark") << QDate(2025, 12, 31) << true << "midnight-sparkle"
                                              << "New Year";
        QTest::newRow("winter, dark") << QDate(2026, 1, 20) << true << "silent-night"
                                      << "winter";
    }

    void seasonalResolution()
    {
        QFETCH(QDate, date);
        QFETCH(bool, dark);
        QFETCH(QString, active);
        QFETCH(QString, label);
        // Date and mode are both set before the provider is built, so this checks the theme it
        // resolves at start-up, without a recheck.
        m_today = date;
        SettingsManager::instance()->setDarkMode(dark);
        auto theme = makeProvider();
        QCOMPARE(theme->activeThemeId(), active);
        QCOMPARE(theme->activeSeason().value("label").toString(), label);
        QCOMPARE(theme->activeSeason().isEmpty(), label.isEmpty());
    }

    void halloweenSeasonMap()
    {
        m_today = QDate(2025, 10, 31);
        auto theme = makeProvider();
        // The until entry is the last day of the window, still part of the season. The map is
        // compared whole, so an extra key fails too.
        const QVariantMap expected{{"id", "spooky-cute"},
                                   {"name", "Spooky Cute"},
                                   {"emoji", "jack-o-lantern"},
                                   {"label", "Halloween"},
                                   {"until", "2025-10-31"}};
        QCOMPARE(theme->activeSeason(), expected);
        QCOMPARE(theme->pattern(), QStringLiteral("stars"));
    }

    void seasonalSwitchOff()
    {
        m_today = QDate(2025, 10, 31);
        auto theme = makeProvider();
        QSignalSpy spy(theme.get(), &ThemeProvider::themeChanged);
        theme->setSeasonalEnabled(false);
        QCOMPARE(theme->activeThemeId(), QStringLiteral("blossom"));
        // Setting the value it already has must not emit, so the count below stays at one.
        theme->setSeasonalEnabled(false);
        QCOMPARE(spy.count(), 1);
    }

    void themePickedDuringASeasonStaysUntilItEnds()
    {
        m_today = QDate(2025, 10, 15);
        auto theme = makeProvider();
        QCOMPARE(theme->activeThemeId(), QStringLiteral("spooky-cute"));

        // Choosing a theme while a season is showing pauses that season; otherwise the choice
        // would be saved but stay invisible until the season ended.
        theme->applyTheme(QStringLiteral("lilac"));
        QCOMPARE(theme->activeThemeId(), QStringLiteral("lilac"));
        QVERIFY(theme->activeSeason().isEmpty());
        QCOMPARE(theme->pausedSeason().value("label").toString(), QStringLiteral("Halloween"));

        QSignalSpy spy(theme.get(), &ThemeProvider::themeChanged);
        m_today = QDate(2025, 10, 31);
        // Still the same Halloween window, on its last day, so the pause holds and nothing is
        // announced.
        theme->recheckSeason();
        QCOMPARE(theme->activeThemeId(), QStringLiteral("lilac"));
        QCOMPARE(spy.count(), 0);

        // The next season shows again on its own.
        m_today = QDate(2025, 11, 1);
        // The pause covers only the Halloween window, so the fall theme appears with no action by
        // the user.
        theme->recheckSeason();
        QCOMPARE(theme->activeThemeId(), QStringLiteral("pumpkin-spice"));
        QCOMPARE(spy.count(), 1);

        // And next year's Halloween is not paused by this year's choice.
        m_today = QDate(2026, 10, 1);
        // This window ends on 2026-10-31, while the pause was recorded for the one ending on
        // 2025-10-31. Label and end date must both match, so the season shows.
        theme->recheckSeason();
        QCOMPARE(theme->activeThemeId(), QStringLiteral("spooky-cute"));
    }

    void pausedSeasonSurvivesARestartAndEndsWithItsWindow()
    {
        m_today = QDate(2025, 12, 31);
        {
            // The inner scope destroys this provider before the next one is built, so whatever the
            // second one knows must come from the database.
            auto theme = makeProvider();
            QCOMPARE(theme->activeThemeId(), QStringLiteral("champagne"));
            QSignalSpy spy(theme.get(), &ThemeProvider::themeChanged);
            theme->pauseSeason();
            QCOMPARE(spy.count(), 1);
            QCOMPARE(theme->activeThemeId(), QStringLiteral("blossom"));
            QCOMPARE(theme->pausedSeason().value("label").toString(), QStringLiteral("New Year"));
            QCOMPARE(theme->pausedSeason().value("until").toString(), QStringLiteral("2025-12-31"));
            // With the season already paused there is nothing to pause, and the call must neither
            // emit nor replace the recorded pause.
            theme->pauseSeason(); // nothing in force any more
            QCOMPARE(spy.count(), 1);
        }
        auto theme = makeProvider();
        QCOMPARE(theme->activeThemeId(), QStringLiteral("blossom"));
        QVERIFY(!theme->pausedSeason().isEmpty());

        // 1 January belongs to the window that ends on 2 January: not paused.
        m_today = QDate(2026, 1, 1);
        // The label is New Year on both days, but the window in force now ends on 2026-01-02 and
        // not on 2025-12-31, so the old pause no longer applies and pausedSeason() turns empty.
        theme->recheckSeason();
        QCOMPARE(theme->activeThemeId(), QStringLiteral("champagne"));
        QVERIFY(theme->pausedSeason().isEmpty());
    }

    void resumingAndTheSeasonalSwitchClearAPause()
    {
        m_today = QDate(2025, 10, 20);
        auto theme = makeProvider();
        theme->pauseSeason();
        // A pause is not an override: clearing the overrides leaves it in place, and the chosen
        // theme stays.
        theme->clearOverrides();
        QCOMPARE(theme->activeThemeId(), QStringLiteral("blossom"));

        QSignalSpy spy(theme.get(), &ThemeProvider::themeChanged);
        theme->resumeSeason();
        QCOMPARE(theme->activeThemeId(), QStringLiteral("spooky-cute"));
        // The second call finds nothing paused and stays silent, so one signal is expected for the
        // pair.
        theme->resumeSeason();
        QCOMPARE(spy.count(), 1);

        theme->pauseSeason();
        // Switching the seasons off also forgets the pause. Switching them on again therefore
        // shows Halloween at once instead of leaving it paused.
        theme->setSeasonalEnabled(false);
        QVERIFY(theme->pausedSeason().isEmpty());
        theme->setSeasonalEnabled(true);
        QCOMPARE(theme->activeThemeId(), QStringLiteral("spooky-cute"));
    }

    void accentOverrideGivesWayToASeason()
    {
        m_today = QDate(2025, 9, 10);
        auto theme = makeProvider();
        // Set on a day without a season, so nothing is paused and the override takes effect right
        // away.
        theme->setOverride(QStringLiteral("accent"), QStringLiteral("#5E9FE6"));
        QCOMPARE(theme->accent(), QColor("#5E9FE6"));
        QCOMPARE(theme->eventPalette().first().value<QColor>(), QColor("#5E9FE6"));

        m_today = QDate(2025, 10, 5);
        theme->recheckSeason();
        // The season's own accent wins while it is in force. The override is only hidden, not
        // deleted, as the pause below shows by bringing it back.
        QCOMPARE(theme->accent(), QColor("#EF7A2A"));

        theme->pauseSeason();
        QCOMPARE(theme->accent(), QColor("#5E9FE6"));
    }

    void settingAnAccentDuringASeasonPausesIt()
    {
        m_today = QDate(2025, 10, 5);
        auto theme = makeProvider();
        // Unlike an accent chosen before the season, one set during it has to be visible at once,
        // so the season is paused and blossom becomes active under the new accent.
        theme->setOverride(QStringLiteral("accent"), QStringLiteral("#5E9FE6"));
        QCOMPARE(theme->activeThemeId(), QStringLiteral("blossom"));
        QCOMPARE(theme->accent(), QColor("#5E9FE6"));
        QCOMPARE(theme->pausedSeason().value("label").toString(), QStringLiteral("Halloween"));
        // An unparsable colour is kept but not used.
        theme->setOverride(QStringLiteral("accent"), QStringLiteral("pinkish"));
        // Falls back to the accent of the active theme, blossom, and not to the previous override.
        QCOMPARE(theme->accent(), QColor("#E36F98"));
    }

    void applyingANightThemeSwitchesDarkMode()
    {
        auto theme = makeProvider();
        theme->setOverride(QStringLiteral("accent"), QStringLiteral("#5E9FE6"));
        theme->setOverride(QStringLiteral("textScale"), 1.1);
        QSignalSpy spy(theme.get(), &ThemeProvider::themeChanged);

        // Dark mode is off at this point. A night theme goes into the dark slot, leaves the light
        // choice alone and turns on the dark-mode setting, which the connection made in
        // makeProvider() carries back to the provider.
        theme->applyTheme(QStringLiteral("starry-night"));
        // Theme and mode both change here, so more than one signal is allowed.
        QVERIFY(spy.count() >= 1);
        QCOMPARE(theme->darkThemeId(), QStringLiteral("starry-night"));
        QCOMPARE(theme->lightThemeId(), QStringLiteral("blossom"));
        QVERIFY(SettingsManager::instance()->darkMode());
        QVERIFY(theme->darkMode());
        QCOMPARE(theme->activeThemeId(), QStringLiteral("starry-night"));
        // An accent override would hide the colours of the theme just chosen, so applying a theme
        // drops it. Text size has nothing to do with the theme and is kept.
        QVERIFY(!theme->overrides().contains("accent"));
        QVERIFY(theme->overrides().contains("textScale"));

        spy.clear();
        // An unknown id is ignored: no signal, and the previous theme stays.
        theme->applyTheme(QStringLiteral("no-such-theme"));
        QCOMPARE(spy.count(), 0);
        QCOMPARE(theme->activeThemeId(), QStringLiteral("starry-night"));
    }

    void aChosenIdOfTheOtherModeFallsBack()
    {
        // Written before the provider exists, as if left by an earlier run: a light choice that
        // cannot serve in light mode and a dark choice that names no theme.
        AppearanceTest::storeText("style", "{\"v\":{\"light\":\"hot-cocoa\",\"dark\":\"gone\"}}");
        auto theme = makeProvider();
        QCOMPARE(theme->activeThemeId(), QStringLiteral("blossom"));
        // The stored choice is still reported unchanged; only the theme in force falls back to the
        // default of its mode.
        QCOMPARE(theme->lightThemeId(), QStringLiteral("hot-cocoa"));
        SettingsManager::instance()->setDarkMode(true);
        QCOMPARE(theme->activeThemeId(), QStringLiteral("midnight-tandry"));
    }

    // Readable text on a background: white unless the dark text beats it by 35 %.
    void readableTextColour_data()
    {
        QTest::addColumn<QString>("themeId");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("white, day theme") << "blossom" << QColor("#FFFFFF") << QColor("#3B2236");
        QTest::newRow("black") << "blossom" << QColor("#000000") << QColor("#FFFFFF");
        // By the usual contrast formula white reaches about 3.0 on this pink and the dark text
        // about 4.8. That is some 59 % more, well past the margin, so the dark text wins.
        QTest::newRow("blossom accent") << "blossom" << QColor("#E36F98") << QColor("#3B2236");
        // White reaches about 3.7 here, so dark text would need more than about 5.0 to be
        // preferred.
        QTest::newRow("lilac accent, white by the margin")
            << "lilac" << QColor("#8E72E0") << QColor("#FFFFFF");
        // Night themes have light text, which could not serve as the dark alternative on white, so
        // a separate ink colour is expected.
        QTest::newRow("white, night theme uses its own ink")
            << "midnight-tandry" << QColor("#FFFFFF") << QColor("#1D1420");
        // Nearly transparent white is judged as if it were solid white.
        QTest::newRow("alpha is ignored")
            << "blossom" << QColor(255, 255, 255, 10) << QColor("#3B2236");
    }

    void readableTextColour()
    {
        QFETCH(QString, themeId);
        QFETCH(QColor, background);
        QFETCH(QColor, expected);
        auto theme = makeProvider();
        // The theme has to be applied first because the dark alternative depends on it; for
        // midnight-tandry this also switches to dark mode.
        theme->applyTheme(themeId);
        QCOMPARE(theme->textOn(background), expected);
        // In the rows whose background is the theme's own accent, onAccent() has to agree with
        // textOn().
        if (background == theme->accent())
            QCOMPARE(theme->onAccent(), expected);
    }

    // The base sizes are 15, 12 and 10 pixels. They are multiplied by the scale and rounded, and
    // the scale is held between 0.85 and 1.4.
    void textScaling_data()
    {
        QTest::addColumn<QVariant>("scale");
        QTest::addColumn<int>("body");
        QTest::addColumn<int>("caption");
        QTest::addColumn<int>("px10");
        // An invalid QVariant means no override, so the scale is 1.
        QTest::newRow("default") << QVariant() << 15 << 12 << 10;
        // 15 * 1.3 = 19.5 gives 20, and 12 * 1.3 = 15.6 gives 16.
        QTest::newRow("1.3 rounds half up") << QVariant(1.3) << 20 << 16 << 13;
        QTest::newRow("too large reads 1.4") << QVariant(2.0) << 21 << 17 << 14;
        // Held at 0.85: 12.75 gives 13, 10.2 gives 10 and 8.5 gives 9.
        QTest::newRow("too small reads 0.85") << QVariant(0.5) << 13 << 10 << 9;
        // Text that is not a number converts to 0, which the lower bound then lifts to 0.85.
        QTest::newRow("not a number reads 0.85") << QVariant("big") << 13 << 10 << 9;
    }

    void textScaling()
    {
        QFETCH(QVariant, scale);
        QFETCH(int, body);
        QFETCH(int, caption);
        QFETCH(int, px10);
        auto theme = makeProvider();
        theme->setOverride(QStringLiteral("textScale"), scale);
        QCOMPARE(theme->body().pixelSize(), body);
        QCOMPARE(theme->bodyStrong().pixelSize(), body);
        QCOMPARE(theme->caption().pixelSize(), caption);
        QCOMPARE(theme->px(10), px10);
    }

    // The radii are listed from small to extra large. The medium one is 14 by default, so 1.6
    // gives 22.4, rounded to 22, and 0.4 gives 5.6, rounded to 6. A scale of 3 is held at 1.6.
    void cornerScaling_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<QList<int>>("radii");
        QTest::newRow("1.6") << 1.6 << QList<int>{13, 22, 32, 45};
        QTest::newRow("0.4") << 0.4 << QList<int>{3, 6, 8, 11};
        QTest::newRow("3 reads 1.6") << 3.0 << QList<int>{13, 22, 32, 45};
    }

    void cornerScaling()
    {
        QFETCH(double, scale);
        QFETCH(QList<int>, radii);
        auto theme = makeProvider();
        theme->setOverride(QStringLiteral("cornerScale"), scale);
        // The extra parentheses are needed: QCOMPARE is a macro and would otherwise split the
        // braced list at its commas.
        QCOMPARE((QList<int>{theme->radiusSmall(), theme->radiusMedium(), theme->radiusLarge(),
                             theme->radiusXLarge()}),
                 radii);
    }

    void motionAndParticles()
    {
        auto theme = makeProvider();
        theme->setOverride(QStringLiteral("particles"), false);
        QVERIFY(!theme->particlesEnabled());
        // The theme's list of particles stays available while they are switched off; only the
        // enabled flag tells whether to show them.
        QCOMPARE(theme->particles().size(), 3);

        theme->setOverride(QStringLiteral("particles"), true);
        // Reduced motion overrules particles that are explicitly switched on, and it sets the
        // durations to zero.
        theme->setOverride(QStringLiteral("reduceMotion"), true);
        QVERIFY(!theme->particlesEnabled());
        QCOMPARE(theme->animFast(), 0);
        QCOMPARE(theme->animNormal(), 0);
        QCOMPARE(theme->animSlow(), 0);
        QCOMPARE(theme->property("animPageTransition").toInt(), 0);

        // An invalid QVariant removes the override. The particles return without being set again,
        // because their own override was never touched.
        theme->setOverride(QStringLiteral("reduceMotion"), QVariant());
        QVERIFY(theme->particlesEnabled());
        QCOMPARE(theme->property("animPageTransition").toInt(), 420);
    }

    void patternAndFontOverrides()
    {
        m_today = QDate(2025, 9, 10);
        auto theme = makeProvider();
        // Set outside any season. Like the accent, a pattern override gives way once a season
        // begins, here to Halloween's stars.
        theme->setOverride(QStringLiteral("pattern"), QStringLiteral("none"));
        QCOMPARE(theme->pattern(), QStringLiteral("none"));
        m_today = QDate(2025, 10, 10);
        theme->recheckSeason();
        QCOMPARE(theme->pattern(), QStringLiteral("stars"));

        // An empty string removes a font override instead of storing an empty family name.
        theme->setOverride(QStringLiteral("fontBody"), QString());
        QCOMPARE(theme->fontBody(), QStringLiteral("Nunito"));
        QVERIFY(!theme->overrides().contains("fontBody"));
        // The display font covers the display style and the three headings, while title() stays
        // with the body font.
        theme->setOverride(QStringLiteral("fontDisplay"), QStringLiteral("Caveat"));
        for (const QFont &font : {theme->display(), theme->headingLarge(), theme->headingMedium(),
                                  theme->headingSmall()})
            QCOMPARE(font.family(), QStringLiteral("Caveat"));
        QCOMPARE(theme->title().family(), QStringLiteral("Nunito"));
    }

    void overridesAndCustomThemesPersistAcrossARestart()
    {
        QString customId;
        {
            // Destroyed at the end of this block, so the second provider can only know what was
            // written to the database.
            auto theme = makeProvider();
            theme->setOverride(QStringLiteral("textScale"), 1.2);
            theme->setOverride(QStringLiteral("cornerScale"), 0.6);
            theme->setOverride(QStringLiteral("reduceMotion"), true);
            theme->setOverride(QStringLiteral("fontBody"), QStringLiteral("Quicksand"));
            theme->setOverride(QStringLiteral("accent"), QStringLiteral("#5E9FE6"));
            theme->setSeasonalEnabled(false);
            // Saves the current look, accent override included, and also selects it. Light mode is
            // on, so it becomes the light theme.
            customId = theme->saveCustomTheme(QStringLiteral("Sky"), QStringLiteral("cloud"));
        }
        // The state is one wrapped JSON row.
        const QJsonObject row =
            QJsonDocument::fromJson(AppearanceTest::storedText("style").toUtf8()).object();
        // The state sits under a single key, v, in the same wrapping that other tests write by
        // hand with storeText().
        QCOMPARE(row.keys(), QStringList{"v"});

        auto theme = makeProvider();
        QCOMPARE(theme->textScale(), 1.2);
        QCOMPARE(theme->cornerScale(), 0.6);
        QVERIFY(theme->reduceMotion());
        QCOMPARE(theme->fontBody(), QStringLiteral("Quicksand"));
        QVERIFY(!theme->seasonalEnabled());
        // The 24 built-in themes plus the saved one, which is listed last.
        QCOMPARE(theme->themes().size(), 25);
        QCOMPARE(theme->lightThemeId(), customId);
        QCOMPARE(theme->activeThemeId(), customId);
        QCOMPARE(theme->accent(), QColor("#5E9FE6"));
        QCOMPARE(theme->themes().last().toMap().value("group").toString(),
                 QStringLiteral("custom"));
    }

    void customThemes()
    {
        auto theme = makeProvider();
        // An override in force when the look is saved has to end up in the saved theme; this
        // pattern is looked for below.
        theme->setOverride(QStringLiteral("pattern"), QStringLiteral("grid"));
        QSignalSpy catalogue(theme.get(), &ThemeProvider::catalogueChanged);
        QSignalSpy changed(theme.get(), &ThemeProvider::themeChanged);

        // The name is trimmed, and an empty emoji is replaced by a default one.
        const QString id = theme->saveCustomTheme(QStringLiteral("  Pink Latte  "), QString());
        QVERIFY(id.startsWith("custom-"));
        QCOMPARE(catalogue.count(), 1);
        // Saving also activates the theme, so themeChanged may come more than once, while the
        // catalogue changes exactly once.
        QVERIFY(changed.count() >= 1);
        const QVariantMap saved = theme->themes().last().toMap();
        QCOMPARE(saved.value("id").toString(), id);
        QCOMPARE(saved.value("name").toString(), QStringLiteral("Pink Latte"));
        QCOMPARE(saved.value("emoji").toString(), QStringLiteral("sparkling_heart"));
        QCOMPARE(saved.value("group").toString(), QStringLiteral("custom"));
        QCOMPARE(saved.value("pattern").toString(), QStringLiteral("grid"));
        QCOMPARE(theme->activeThemeId(), id);

        // Saved in quick succession, each look keeps an id of its own.
        const QString second = theme->saveCustomTheme(QString(), QStringLiteral("cloud"));
        QVERIFY(second != id);
        QCOMPARE(theme->themes().last().toMap().value("name").toString(),
                 QStringLiteral("My Theme"));

        catalogue.clear();
        changed.clear();
        theme->deleteCustomTheme(second);
        // Deleting the theme in use returns to the default, not to the custom theme that was
        // active before it.
        QCOMPARE(theme->lightThemeId(), QStringLiteral("blossom"));
        QCOMPARE(catalogue.count(), 1);
        QCOMPARE(changed.count(), 1);
        // The 24 built-in themes plus the first custom one, which is still there.
        QCOMPARE(theme->themes().size(), 25);
        // Built-in themes cannot be deleted: the call is ignored, and the catalogue signal stays
        // at one.
        theme->deleteCustomTheme(QStringLiteral("blossom"));
        QCOMPARE(catalogue.count(), 1);
        QCOMPARE(theme->themes().size(), 25);
    }

    void storedCustomThemeAlwaysReadsAsCustom()
    {
        // The stored entry claims a built-in group and leaves out many fields. It must still load
        // and be usable, but with the group set to custom.
        AppearanceTest::storeText(
            "style", "{\"v\":{\"light\":\"custom-7\",\"custom\":[{\"id\":\"custom-7\",\"name\":"
                     "\"Mine\",\"group\":\"signature\",\"accent\":\"#112233\",\"surface\":\"#"
                     "FFFFFF\",\"text\":\"#000000\",\"dark\":false}]}}");
        auto theme = makeProvider();
        QCOMPARE(theme->activeThemeId(), QStringLiteral("custom-7"));
        QCOMPARE(theme->accent(), QColor("#112233"));
        QCOMPARE(theme->themes().last().toMap().value("group").toString(),
                 QStringLiteral("custom"));
    }

    void seasonSchedule()
    {
        m_today = QDate(2025, 12, 30);
        auto theme = makeProvider();
        // The argument limits the number of entries. Starting on 30 December, the list runs on
        // into the windows of the next year.
        const QVariantList schedule = theme->seasonSchedule(5);
        QCOMPARE(labels(schedule), (QStringList{"the holidays", "New Year", "winter", "Valentine's",
                                                "St. Patrick's"}));
        const QVariantMap holidays = schedule.at(0).toMap();
        QVERIFY(holidays.value("active").toBool());
        const QVariantMap newYear = schedule.at(1).toMap();
        // The lookup treats 31 December and 1 to 2 January as two windows; the schedule joins them
        // into one entry across the turn of the year.
        QCOMPARE(newYear.value("from").toString(), QStringLiteral("2025-12-31"));
        QCOMPARE(newYear.value("to").toString(), QStringLiteral("2026-01-02"));
        QVERIFY(!newYear.value("active").toBool());

        // Listed side by side, even where only one of them dresses the interface.
        m_today = QDate(2025, 7, 2);
        const QVariantList july = theme->seasonSchedule(2);
        // The schedule follows the start dates, so summer comes first, although the 4th of July
        // has precedence when a theme is resolved.
        QCOMPARE(labels(july), (QStringList{"summer", "the 4th of July"}));
        QVERIFY(july.at(0).toMap().value("active").toBool());
        QVERIFY(july.at(1).toMap().value("active").toBool());

        // In dark mode a window without a night theme lists its day theme.
        m_today = QDate(2025, 2, 10);
        // Moves the provider to dark mode through the connected setting. The next lines then show
        // the difference: no season is active for the theme, yet the schedule marks the window
        // active because the date lies in it.
        SettingsManager::instance()->setDarkMode(true);
        QVERIFY(theme->activeSeason().isEmpty());
        const QVariantMap valentines = theme->seasonSchedule(1).first().toMap();
        QCOMPARE(valentines.value("themeId").toString(), QStringLiteral("be-mine"));
        QVERIFY(valentines.value("active").toBool());
    }

    void hourlyCheckAcrossMidnight()
    {
        m_today = QDate(2025, 9, 30);
        auto theme = makeProvider();
        QCOMPARE(theme->activeThemeId(), QStringLiteral("pumpkin-spice"));
        QSignalSpy spy(theme.get(), &ThemeProvider::themeChanged);
        // The date has not changed, so the check must stay silent; a signal here would make the
        // interface refresh on each check for nothing.
        theme->recheckSeason();
        QCOMPARE(spy.count(), 0);
        m_today = QDate(2025, 10, 1);
        // September's fall theme gives way to Halloween on the first of October, with exactly one
        // signal.
        theme->recheckSeason();
        QCOMPARE(theme->activeThemeId(), QStringLiteral("spooky-cute"));
        QCOMPARE(spy.count(), 1);
    }

    void importedWallpaperReplacesTheOldCopy()
    {
        QTemporaryDir pictures;
        const QString source = writeFile(pictures.filePath("Beach.PNG"));
        auto theme = makeProvider();
        // A source that does not exist makes the import fail and leaves the wallpaper unset.
        QVERIFY(!theme->importWallpaper(QUrl::fromLocalFile(pictures.filePath("none.png"))));
        QVERIFY(theme->wallpaper().isEmpty());

        QVERIFY(theme->importWallpaper(QUrl::fromLocalFile(source)));
        // The provider stores a URL, which has to be turned into a file path before it can be
        // looked up on disk.
        const QString first = QUrl(theme->wallpaper()).toLocalFile();
        QVERIFY(first.startsWith(wallpaperFolder() + "/wallpaper-"));
        // The source ends in .PNG; the copy gets the suffix in lower case.
        QVERIFY(first.endsWith(".png"));
        QVERIFY(QFile::exists(first));

        QTest::qWait(2); // a new millisecond, a new name
        QVERIFY(theme->importWallpaper(QUrl::fromLocalFile(source)));
        const QString second = QUrl(theme->wallpaper()).toLocalFile();
        QVERIFY(second != first);
        QVERIFY(QFile::exists(second));
        // A successful import removes the copy it replaces, so the folder does not grow with each
        // change of wallpaper.
        QVERIFY(!QFile::exists(first));

        // Clearing the override leaves the picture on disk.
        theme->setOverride(QStringLiteral("wallpaper"), QString());
        QVERIFY(theme->wallpaper().isEmpty());
        QVERIFY(QFile::exists(second));
        // The user's own picture is only copied, so it is still there after both imports.
        QVERIFY(QFile::exists(source));
    }

    // A stored wallpaper may come from an imported file: only our own copies are deleted.
    void importNeverDeletesOutsideItsFolder_data()
    {
        QTest::addColumn<QString>("how");
        // Each row names a way for the stored wallpaper to point at something that is not one of
        // the provider's own copies.
        QTest::newRow("a file elsewhere") << "elsewhere";
        QTest::newRow("climbing out with ..") << "dotdot";
        QTest::newRow("through a linked folder inside") << "link";
        QTest::newRow("the folder itself") << "folder";
    }

    void importNeverDeletesOutsideItsFolder()
    {
        QFETCH(QString, how);
        QTemporaryDir outside;
        const QString victim = writeFile(outside.filePath("victim.png"));
        // The folder may not exist yet, and the link and the relative path below both need it.
        QDir().mkpath(wallpaperFolder());
        QString stored;
        if (how == "elsewhere") {
            stored = QUrl::fromLocalFile(victim).toString();
        } else if (how == "dotdot") {
            const QString relative = QDir(wallpaperFolder()).relativeFilePath(victim);
            // Joined as plain text so that the .. parts stay in. The result begins with the
            // wallpaper folder but leads out of it, so comparing only the start of the path would
            // take it for one of our own copies.
            stored = QStringLiteral("file://") + wallpaperFolder() + "/" + relative;
        } else if (how == "link") {
            const QString link = wallpaperFolder() + "/linked";
            // Removes a link left by an earlier run, because QFile::link() fails if the name is
            // taken. Only the link goes, not the folder behind it.
            QFile::remove(link);
            QVERIFY(QFile::link(outside.path(), link));
            // This path has no .. in it and lies inside the folder by its text; only resolving the
            // link shows that the file is elsewhere.
            stored = QUrl::fromLocalFile(link + "/victim.png").toString();
        } else {
            // Here the stored value is a directory, which must not be taken for an old picture.
            stored = QUrl::fromLocalFile(wallpaperFolder()).toString();
        }
        auto theme = makeProvider();
        // Stored as the current wallpaper, so the next import sees it as the old copy to clean up.
        theme->setOverride(QStringLiteral("wallpaper"), stored);

        // The import has to succeed, since replacing the wallpaper is what triggers the clean-up.
        // The source holds PNG data under a .jpg name, so the suffix need not match the content.
        QVERIFY(
            theme->importWallpaper(QUrl::fromLocalFile(writeFile(outside.filePath("new.jpg")))));
        QVERIFY(QFile::exists(victim));
        // The folder itself has to survive in every row, not only in the one that names it.
        QVERIFY(QDir(wallpaperFolder()).exists());
    }
};

TANDRY_TEST_MAIN(TestThemeProvider)
#include "tst_theme_provider.moc"

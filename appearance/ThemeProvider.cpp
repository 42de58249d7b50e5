/*
 * Decides which theme is in force and derives from it the colours, fonts and measures of the
 * interface. The inputs are a chosen theme for light and one for dark mode, the user's overrides,
 * the season of the day and the pause key; refresh() resolves them into the active theme, the
 * active season and the effective accents, which the token getters read. A change usually follows
 * one path: alter the inputs, save them, refresh, then emit themeChanged. Steps that depend on the
 * season still in force, such as pausing it, must come before the refresh. An hourly timer
 * resolves again so that a season can begin or end while the program runs.
 */
#include "appearance/ThemeProvider.h"

#include "appearance/ImportedFiles.h"
#include "appearance/QmlValue.h"
#include "appearance/SettingsManager.h"
#include "data/KeyValueStore.h"

#include <QDateTime>
#include <QFile>
#include <QImageReader>
#include <QtMath>

#include <algorithm>

namespace {

// All of the state sits under this one key; with another key, saved choices and custom themes
// would no longer be found.
const QString kStateKey = QStringLiteral("style");
// The two fallbacks must be built-in themes of the matching darkness, because refresh() takes them
// without a second check.
const QString kDefaultLight = QStringLiteral("blossom");
const QString kDefaultDark = QStringLiteral("midnight-tandry");
constexpr int kHourMs = 60 * 60 * 1000;

QColor hex(const char *text)
{
    return QColor::fromString(QLatin1String(text));
}

QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

// Multiplying by 257 spreads an 8-bit value evenly over 16 bits: 0 stays 0 and 255 becomes 65535,
// so full strength stays full.
QColor from16Bit(int red, int green, int blue, int alpha255)
{
    return QColor::fromRgba64(quint16(red * 257), quint16(green * 257), quint16(blue * 257),
                              quint16(alpha255 * 257));
}

// "label" and "until" are more than display text: pauseCurrentSeason() joins them to rebuild the
// window's key, so they must stay in the form that seasonKey() uses.
QVariantMap seasonMap(const ThemeDef &theme, const SeasonWindow &window)
{
    return {{QStringLiteral("id"), theme.id},
            {QStringLiteral("name"), theme.name},
            {QStringLiteral("emoji"), theme.emoji},
            {QStringLiteral("label"), window.label},
            {QStringLiteral("until"), window.to.toString(Qt::ISODate)}};
}

// Only a missing value, a null or an empty string counts as "no override". Zero and false are real
// choices, such as a wallpaperDim of 0, and must be kept.
bool isEmptyOverride(const QVariant &value)
{
    return !value.isValid() || value.isNull() ||
           (value.typeId() == QMetaType::QString && value.toString().isEmpty());
}

} // namespace

// The mode and the saved state must be in place before refresh(), which reads both. No signal is
// emitted here; the getters already give resolved values once construction ends.
ThemeProvider::ThemeProvider(QObject *parent, DateSource today)
    : QObject(parent)
    , m_today(std::move(today))
    , m_builtins(builtinThemes())
{
    m_darkMode = SettingsManager::instance()->darkMode();
    loadState();
    refresh();
    m_hourlyTimer.setInterval(kHourMs);
    connect(&m_hourlyTimer, &QTimer::timeout, this, &ThemeProvider::recheckSeason);
    m_hourlyTimer.start();
}

// An injected source replaces the system clock for every season decision; without one the local
// date is used.
QDate ThemeProvider::today() const
{
    return m_today ? m_today() : QDate::currentDate();
}

// Searches saved themes before built-in ones, so a saved theme would win if they shared an id.
// Returns a copy, or an empty theme for an unknown id, which callers test with isEmpty().
ThemeDef ThemeProvider::findTheme(const QString &id) const
{
    for (const QList<ThemeDef> *list : {&m_customThemes, &m_builtins}) {
        for (const ThemeDef &theme : *list) {
            if (theme.id == id)
                return theme;
        }
    }
    return {};
}

// Recomputes everything derived from the inputs, starting from the chosen theme, then the season,
// then the accent overrides. It neither saves nor signals, so callers do both as needed.
void ThemeProvider::refresh()
{
    ThemeDef base = findTheme(m_darkMode ? m_darkThemeId : m_lightThemeId);
    // Covers an id that no longer exists as well as a theme of the wrong darkness. The stored
    // choice is left as it is; only the resolved theme falls back.
    if (base.isEmpty() || base.dark != m_darkMode)
        base = findTheme(m_darkMode ? kDefaultDark : kDefaultLight);
    m_active = base;
    // Cleared first so that every path without a season leaves it empty; pattern() and the pausing
    // methods take an empty map to mean that no season is in force.
    m_activeSeason.clear();

    if (m_seasonalEnabled) {
        const QDate date = today();
        // Held in a local because the window found below points into this list.
        const QList<SeasonWindow> windows = seasonalWindows(date);
        const SeasonWindow *window = firstWindowContaining(windows, date);
        // A paused window does not give way to a later overlapping one: pausing "the 4th of July"
        // brings back the chosen theme, not summer.
        if (window && window->seasonKey() != m_pausedSeasonKey) {
            // In dark mode a season without a dark theme gives an empty id, and the chosen dark
            // theme stays in force.
            const QString seasonalId = m_darkMode ? window->darkThemeId : window->themeId;
            const ThemeDef seasonal = seasonalId.isEmpty() ? ThemeDef() : findTheme(seasonalId);
            if (!seasonal.isEmpty()) {
                // While a season is in force its own colours win over the accent overrides.
                m_active = seasonal;
                m_activeSeason = seasonMap(seasonal, *window);
                m_effectiveAccent = seasonal.accent;
                m_effectiveSecondary = seasonal.secondary;
                return;
            }
        }
    }

    m_effectiveAccent = m_active.accent;
    m_effectiveSecondary = m_active.secondary;
    // Text that is absent or cannot be parsed gives an invalid colour, so the theme's own accent
    // stays.
    const QColor accentOverride = QColor::fromString(overrideText(QStringLiteral("accent"), {}));
    if (accentOverride.isValid())
        m_effectiveAccent = accentOverride;
    const QColor secondaryOverride =
        QColor::fromString(overrideText(QStringLiteral("secondary"), {}));
    if (secondaryOverride.isValid())
        m_effectiveSecondary = secondaryOverride;
}

// Records the season as of the last refresh(), so it must run before the next one. It only sets
// the key; the caller has to save, refresh and signal. Without an active season an earlier pause
// is kept.
void ThemeProvider::pauseCurrentSeason()
{
    if (m_activeSeason.isEmpty())
        return;
    m_pausedSeasonKey = m_activeSeason.value(QStringLiteral("label")).toString() +
                        m_activeSeason.value(QStringLiteral("until")).toString();
}

// Makes a theme the choice for its own darkness, leaves the other mode's choice alone, and
// switches the mode to match. An unknown id changes nothing.
void ThemeProvider::applyTheme(const QString &id)
{
    const ThemeDef theme = findTheme(id);
    if (theme.isEmpty())
        return;
    if (theme.dark)
        m_darkThemeId = id;
    else
        m_lightThemeId = id;
    // Without the pause, the running season would go on covering the theme just picked.
    pauseCurrentSeason();
    // Old accent overrides would recolour the new theme, so they go; other overrides, such as the
    // pattern or the text scale, stay.
    m_overrides.remove(QStringLiteral("accent"));
    m_overrides.remove(QStringLiteral("secondary"));
    saveState();
    // Start-up links the setting back to setDarkMode(), which re-resolves at once.
    if (theme.dark != m_darkMode)
        SettingsManager::instance()->setDarkMode(theme.dark);
    // Needed when the mode was already right, since then nothing else has resolved the new choice.
    refresh();
    emit themeChanged();
}

// The mode is not part of the state saved here; the constructor reads it from SettingsManager. The
// early return keeps a repeated value from causing another refresh and signal.
void ThemeProvider::setDarkMode(bool on)
{
    if (on == m_darkMode)
        return;
    m_darkMode = on;
    refresh();
    emit themeChanged();
}

void ThemeProvider::setSeasonalEnabled(bool on)
{
    if (on == m_seasonalEnabled)
        return;
    m_seasonalEnabled = on;
    // Switching seasons on is taken as a wish to see them, so an earlier pause is dropped.
    // Switching them off leaves the key in place.
    if (on)
        m_pausedSeasonKey.clear();
    saveState();
    refresh();
    emit themeChanged();
}

void ThemeProvider::pauseSeason()
{
    if (m_activeSeason.isEmpty())
        return;
    pauseCurrentSeason();
    saveState();
    refresh();
    emit themeChanged();
}

// Clears the key even if it belongs to a season already over; in that case the refresh simply
// resolves to the same theme.
void ThemeProvider::resumeSeason()
{
    if (m_pausedSeasonKey.isEmpty())
        return;
    m_pausedSeasonKey.clear();
    saveState();
    refresh();
    emit themeChanged();
}

// An empty value removes the key, so the getter returns to its default rather than reading an
// empty setting.
void ThemeProvider::setOverride(const QString &key, const QVariant &jsValue)
{
    const QVariant value = QmlValue::toPlain(jsValue);
    if (isEmptyOverride(value))
        m_overrides.remove(key);
    else
        m_overrides.insert(key, value);
    // An active season hides these three overrides, so the change would not show unless the season
    // were paused. This also holds when the override is being removed.
    if (key == QLatin1String("accent") || key == QLatin1String("secondary") ||
        key == QLatin1String("pattern"))
        pauseCurrentSeason();
    saveState();
    refresh();
    emit themeChanged();
}

// Resets all overrides, wallpaper, fonts and scales included, but leaves the chosen themes and a
// paused season alone.
void ThemeProvider::clearOverrides()
{
    m_overrides.clear();
    saveState();
    refresh();
    emit themeChanged();
}

// The old wallpaper is removed only once the new file has been checked and copied, so a failed
// import returns false and leaves the current one in use.
bool ThemeProvider::importWallpaper(const QUrl &file)
{
    const QString source = ImportedFiles::sourcePath(file);
    // A file that is no picture would leave an empty backdrop and cost the previous wallpaper.
    if (!QFile::exists(source) || !QImageReader(source).canRead())
        return false;
    const QString folder = ImportedFiles::folder(QStringLiteral("wallpapers"));
    const QString copy = ImportedFiles::copyInto(
        source, folder, QStringLiteral("wallpaper-%1").arg(QDateTime::currentMSecsSinceEpoch()));
    if (copy.isEmpty())
        return false;
    // Must come before setOverride(), after which wallpaper() would name the new copy. The folder
    // and prefix limit the removal to imported wallpapers.
    ImportedFiles::removeIfInside(wallpaper(), folder, QStringLiteral("wallpaper"));
    setOverride(QStringLiteral("wallpaper"), QUrl::fromLocalFile(copy).toString());
    return true;
}

QString ThemeProvider::uniqueCustomId() const
{
    // Two saves within one millisecond must not share an id.
    qint64 stamp = QDateTime::currentMSecsSinceEpoch();
    QString id;
    do {
        // If "custom-1000" is taken, the next round tries "custom-1001", until findTheme() knows
        // no such id among saved or built-in themes.
        id = QStringLiteral("custom-%1").arg(stamp++);
    } while (!findTheme(id).isEmpty());
    return id;
}

// Saves the look now in force, a season's included, as a new theme and applies it. The theme must
// be in the list before applyTheme(), which looks it up by id and also does the saving.
QString ThemeProvider::saveCustomTheme(const QString &name, const QString &emoji)
{
    ThemeDef theme = m_active;
    theme.id = uniqueCustomId();
    theme.name = name.trimmed().isEmpty() ? QStringLiteral("My Theme") : name.trimmed();
    theme.emoji = emoji.isEmpty() ? QStringLiteral("sparkling_heart") : emoji;
    theme.group = QStringLiteral("custom");
    // The effective accents are written into the theme itself because applyTheme() removes the
    // overrides they may come from.
    theme.accent = m_effectiveAccent;
    theme.secondary = m_effectiveSecondary;
    theme.pattern = pattern();
    m_customThemes.append(theme);
    emit catalogueChanged();
    applyTheme(theme.id);
    return theme.id;
}

// Searches saved themes only, so the id of a built-in theme is ignored.
void ThemeProvider::deleteCustomTheme(const QString &id)
{
    const auto found = std::find_if(m_customThemes.begin(), m_customThemes.end(),
                                    [&](const ThemeDef &theme) { return theme.id == id; });
    if (found == m_customThemes.end())
        return;
    m_customThemes.erase(found);
    // A slot that named the deleted theme returns to its default, so no dead id is saved.
    if (m_lightThemeId == id)
        m_lightThemeId = kDefaultLight;
    if (m_darkThemeId == id)
        m_darkThemeId = kDefaultDark;
    saveState();
    refresh();
    emit catalogueChanged();
    emit themeChanged();
}

// Lists current and coming seasons by start date, at most count of them; zero or less gives an
// empty list. Overlapping windows are all listed, so two entries may be active on one day.
QVariantList ThemeProvider::seasonSchedule(int count) const
{
    const QDate date = today();
    // Next year's windows are added so that the list does not run dry towards the end of December.
    QList<SeasonWindow> windows = seasonalWindows(date) + seasonalWindows(date.addYears(1));
    std::stable_sort(windows.begin(), windows.end(),
                     [](const SeasonWindow &a, const SeasonWindow &b) { return a.from < b.from; });

    QList<SeasonWindow> entries;
    for (const SeasonWindow &window : windows) {
        if (window.to < date)
            continue;
        // Joins windows with the same label that follow each other without a gap: New Year on 31
        // December and 1 to 2 January becomes one entry ending on the 2nd. The two "fall" windows
        // stay apart, as October lies between them.
        if (!entries.isEmpty() && entries.last().label == window.label &&
            window.from == entries.last().to.addDays(1))
            entries.last().to = window.to;
        else
            entries.append(window);
    }

    QVariantList result;
    for (const SeasonWindow &entry : entries) {
        if (result.size() >= count)
            break;
        // A season without a dark theme is listed under its light one here, whereas refresh()
        // would keep the chosen dark theme. "active" below speaks of the date alone, not of
        // whether the season is paused or switched off.
        const bool useDark = m_darkMode && !entry.darkThemeId.isEmpty();
        const ThemeDef theme = findTheme(useDark ? entry.darkThemeId : entry.themeId);
        result.append(QVariantMap{{QStringLiteral("themeId"), theme.id},
                                  {QStringLiteral("name"), theme.name},
                                  {QStringLiteral("emoji"), theme.emoji},
                                  {QStringLiteral("label"), entry.label},
                                  {QStringLiteral("from"), entry.from.toString(Qt::ISODate)},
                                  {QStringLiteral("to"), entry.to.toString(Qt::ISODate)},
                                  {QStringLiteral("active"), entry.contains(date)}});
    }
    return result;
}

// Gives the season that would apply today had it not been paused, or an empty map. A key left from
// a season already over matches no current window and so reports nothing.
QVariantMap ThemeProvider::pausedSeason() const
{
    if (!m_seasonalEnabled || m_pausedSeasonKey.isEmpty())
        return {};
    const QDate date = today();
    const QList<SeasonWindow> windows = seasonalWindows(date);
    const SeasonWindow *window = firstWindowContaining(windows, date);
    if (!window || window->seasonKey() != m_pausedSeasonKey)
        return {};
    const bool useDark = m_darkMode && !window->darkThemeId.isEmpty();
    return seasonMap(findTheme(useDark ? window->darkThemeId : window->themeId), *window);
}

// Run by the hourly timer, so a change of season may show up to an hour after midnight. The signal
// goes out only if the active theme's id has changed, which spares needless updates.
void ThemeProvider::recheckSeason()
{
    const QString before = m_active.id;
    refresh();
    if (m_active.id != before)
        emit themeChanged();
}

// Writes the whole state as one value, so each save replaces everything, and a field left out here
// would be lost at the next start.
void ThemeProvider::saveState() const
{
    QVariantList custom;
    for (const ThemeDef &theme : m_customThemes)
        custom.append(themeToMap(theme));
    const QVariantMap state{{QStringLiteral("light"), m_lightThemeId},
                            {QStringLiteral("dark"), m_darkThemeId},
                            {QStringLiteral("seasonal"), m_seasonalEnabled},
                            {QStringLiteral("overrides"), m_overrides},
                            {QStringLiteral("custom"), custom},
                            {QStringLiteral("pausedSeason"), m_pausedSeasonKey}};
    KeyValueStore::setValue(kStateKey, QVariant(state));
}

// On a first start the theme ids keep the values they already hold, seasons are on, and the rest
// is empty.
void ThemeProvider::loadState()
{
    const QVariantMap state = KeyValueStore::value(kStateKey, QVariant()).toMap();
    m_lightThemeId = state.value(QStringLiteral("light"), m_lightThemeId).toString();
    m_darkThemeId = state.value(QStringLiteral("dark"), m_darkThemeId).toString();
    m_seasonalEnabled = state.value(QStringLiteral("seasonal"), true).toBool();
    m_overrides = state.value(QStringLiteral("overrides")).toMap();
    m_pausedSeasonKey = state.value(QStringLiteral("pausedSeason")).toString();
    m_customThemes.clear();
    for (const QVariant &entry : state.value(QStringLiteral("custom")).toList())
        m_customThemes.append(themeFromMap(entry.toMap()));
}

QVariantList ThemeProvider::themes() const
{
    QVariantList list;
    for (const ThemeDef &theme : m_builtins)
        list.append(themeToMap(theme));
    for (const ThemeDef &theme : m_customThemes)
        list.append(themeToMap(theme));
    return list;
}

// --- design tokens ---

QVariant ThemeProvider::overrideValue(const QString &key) const
{
    return m_overrides.value(key);
}

// A stored value that is not a number reads as 0 rather than the fallback; the getters that clamp
// then raise it to their lower bound.
double ThemeProvider::overrideNumber(const QString &key, double fallback) const
{
    const QVariant value = overrideValue(key);
    return value.isValid() ? value.toDouble() : fallback;
}

QString ThemeProvider::overrideText(const QString &key, const QString &fallback) const
{
    const QString text = overrideValue(key).toString();
    return text.isEmpty() ? fallback : text;
}

// Sizes are in pixels and rounded after scaling: 15 at a text scale of 1.2 gives 18.
QFont ThemeProvider::scaledFont(const QString &family, int size, int weight) const
{
    QFont font;
    font.setFamily(family);
    font.setPixelSize(qRound(textScale() * size));
    font.setWeight(QFont::Weight(weight));
    return font;
}

int ThemeProvider::scaledCorner(int size) const
{
    return qRound(cornerScale() * size);
}

// Tints the opaque surface with a little accent, more in dark mode, where a faint tint is harder
// to see. On a white surface at 0.14, an accent channel of 0 gives 0.86.
QColor ThemeProvider::accentSoft() const
{
    return mixColors(m_active.surface, m_effectiveAccent, m_darkMode ? 0.24 : 0.14);
}

// Moves the accent away from the background in either mode: about 15 percent brighter on dark, and
// its brightness divided by 1.28 on light.
QColor ThemeProvider::accentStrong() const
{
    return m_darkMode ? m_effectiveAccent.lighter(115) : m_effectiveAccent.darker(128);
}

QColor ThemeProvider::secondarySoft() const
{
    return mixColors(m_active.surface, m_effectiveSecondary, m_darkMode ? 0.24 : 0.14);
}

QColor ThemeProvider::surfaceAlt() const
{
    return mixColors(m_active.surface, m_effectiveAccent, m_darkMode ? 0.08 : 0.045);
}

QColor ThemeProvider::card() const
{
    return withAlpha(m_active.surface, cardOpacity());
}

QColor ThemeProvider::cardBorder() const
{
    return from16Bit(255, 255, 255, m_darkMode ? 22 : 190);
}

QColor ThemeProvider::divider() const
{
    return withAlpha(m_active.text, m_darkMode ? 0.10 : 0.07);
}

// On light themes the veil is the text colour taken 40 percent towards black, so it keeps the
// theme's hue; dark themes share one fixed near-black.
QColor ThemeProvider::scrim() const
{
    if (m_darkMode)
        return withAlpha(QColor(8, 4, 12), 0.55);
    return withAlpha(mixColors(m_active.text, QColor(Qt::black), 0.4), 0.32);
}

QColor ThemeProvider::success() const
{
    return hex(m_darkMode ? "#7FD3A2" : "#4FB37E");
}

QColor ThemeProvider::warning() const
{
    return hex(m_darkMode ? "#F2CB7A" : "#E3A63B");
}

QColor ThemeProvider::error() const
{
    return hex(m_darkMode ? "#F29494" : "#E06A6A");
}

QColor ThemeProvider::info() const
{
    return hex(m_darkMode ? "#8DBEF2" : "#5B95E0");
}

QColor ThemeProvider::shadowColor() const
{
    return m_darkMode ? from16Bit(0, 0, 0, 90) : from16Bit(80, 40, 70, 30);
}

QVariantList ThemeProvider::priorityColors() const
{
    const char *const dark[] = {"#F28B8B", "#F2B079", "#8DB8F2", "#8FD3A8"};
    const char *const light[] = {"#E5646A", "#E9984A", "#5B95E0", "#58B47E"};
    QVariantList colors;
    // Both arrays must have the same length: only then does the choice between them remain an
    // array that the loop can walk.
    for (const char *text : m_darkMode ? dark : light)
        colors.append(hex(text));
    return colors;
}

// The first two entries follow the theme and the other ten are fixed, so a colour remembered by
// position changes with the theme only at 0 and 1.
QVariantList ThemeProvider::eventPalette() const
{
    QVariantList colors{m_effectiveAccent, m_effectiveSecondary};
    for (const char *text : {"#F2A1B3", "#C5B8E8", "#FFB59A", "#F7C873", "#8FD3A8", "#7FC3E8",
                             "#A9B8F5", "#E8A6D9", "#9ADBD0", "#D9B38C"})
        colors.append(hex(text));
    return colors;
}

QColor ThemeProvider::coral() const
{
    return mixColors(m_effectiveAccent, hex("#FF9F80"), 0.45);
}

QColor ThemeProvider::peach() const
{
    return mixColors(m_effectiveSecondary, hex("#FFD8B8"), 0.5);
}

// During a season its own pattern wins over the override, in step with the accents in refresh().
QString ThemeProvider::pattern() const
{
    if (!m_activeSeason.isEmpty())
        return m_active.pattern;
    return overrideText(QStringLiteral("pattern"), m_active.pattern);
}

// On unless switched off, and reduceMotion() has the last word even over an explicit yes.
bool ThemeProvider::particlesEnabled() const
{
    const QVariant value = overrideValue(QStringLiteral("particles"));
    return (value.isValid() ? value.toBool() : true) && !reduceMotion();
}

QString ThemeProvider::wallpaper() const
{
    return overrideValue(QStringLiteral("wallpaper")).toString();
}

double ThemeProvider::wallpaperBlur() const
{
    return overrideNumber(QStringLiteral("wallpaperBlur"), 0.35);
}

double ThemeProvider::wallpaperDim() const
{
    return overrideNumber(QStringLiteral("wallpaperDim"), 0.2);
}

// The bounds hold whatever was stored: 0.2 gives 0.4, so cards never fade out entirely.
double ThemeProvider::cardOpacity() const
{
    return qBound(0.4, overrideNumber(QStringLiteral("cardOpacity"), m_darkMode ? 0.82 : 0.78),
                  1.0);
}

double ThemeProvider::cornerScale() const
{
    return qBound(0.4, overrideNumber(QStringLiteral("cornerScale"), 1.0), 1.6);
}

bool ThemeProvider::reduceMotion() const
{
    return overrideValue(QStringLiteral("reduceMotion")).toBool();
}

double ThemeProvider::textScale() const
{
    return qBound(0.85, overrideNumber(QStringLiteral("textScale"), 1.0), 1.4);
}

QString ThemeProvider::fontDisplay() const
{
    return overrideText(QStringLiteral("fontDisplay"), QStringLiteral("Fredoka"));
}

QString ThemeProvider::fontBody() const
{
    return overrideText(QStringLiteral("fontBody"), QStringLiteral("Nunito"));
}

// Picks white or a dark text by contrast, leaning towards white. On a background of luminance
// 0.25, white reaches 3.5 and a dark text of luminance 0.02 about 4.3; 3.5 * 1.35 = 4.7 is more,
// so white is used. At 0.3 it is 3.0 * 1.35 = 4.05 against 5.0, and the dark text wins.
QColor ThemeProvider::textOn(const QColor &background) const
{
    const QColor light(Qt::white);
    // A dark theme's own text colour is light, so a fixed dark shade takes its place there.
    const QColor darkText = m_active.dark ? hex("#1D1420") : m_active.text;
    const double backgroundLuminance = relativeLuminance(background);
    const double ratioLight = contrastRatio(backgroundLuminance, relativeLuminance(light));
    const double ratioDark = contrastRatio(backgroundLuminance, relativeLuminance(darkText));
    // White is favoured: the dark text must beat it by more than a third.
    return ratioLight * 1.35 >= ratioDark ? light : darkText;
}

int ThemeProvider::px(int size) const
{
    return qRound(size * textScale());
}

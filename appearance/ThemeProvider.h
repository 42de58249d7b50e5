/*
 * Holds one resolved theme, m_active, with two effective colours and a map of overrides beside it,
 * and turns them into the colours, fonts, radii and durations that QML reads. Some getters hand
 * back a stored field, others work their value out at each read, so they keep no second copy that
 * could fall out of step. Apart from the theme list and five fixed metrics, the properties share a
 * single change signal, so one emission makes the bound screens read their tokens again. The
 * stored state therefore has to be complete before that signal goes out.
 */
#pragma once

#include "appearance/ThemeCatalog.h"

#include <QColor>
#include <QDate>
#include <QFont>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

// Decides how the planner looks: the chosen day and night themes, the user's custom themes,
// the look overrides and the seasonal themes that take over by date. Its properties are the
// design tokens that every screen binds to (published to QML as "Theme").
class ThemeProvider : public QObject
{
    Q_OBJECT
    // Theme state
    Q_PROPERTY(bool darkMode READ darkMode WRITE setDarkMode NOTIFY themeChanged)
    Q_PROPERTY(QVariantList themes READ themes NOTIFY catalogueChanged)
    Q_PROPERTY(QString lightThemeId READ lightThemeId NOTIFY themeChanged)
    Q_PROPERTY(QString darkThemeId READ darkThemeId NOTIFY themeChanged)
    Q_PROPERTY(QString activeThemeId READ activeThemeId NOTIFY themeChanged)
    Q_PROPERTY(QString activeThemeName READ activeThemeName NOTIFY themeChanged)
    Q_PROPERTY(
        bool seasonalEnabled READ seasonalEnabled WRITE setSeasonalEnabled NOTIFY themeChanged)
    Q_PROPERTY(QVariantMap activeSeason READ activeSeason NOTIFY themeChanged)
    Q_PROPERTY(QVariantMap pausedSeason READ pausedSeason NOTIFY themeChanged)
    Q_PROPERTY(QVariantMap overrides READ overrides NOTIFY themeChanged)
    // Colours
    Q_PROPERTY(QColor accent READ accent NOTIFY themeChanged)
    Q_PROPERTY(QColor accentSoft READ accentSoft NOTIFY themeChanged)
    Q_PROPERTY(QColor accentStrong READ accentStrong NOTIFY themeChanged)
    Q_PROPERTY(QColor onAccent READ onAccent NOTIFY themeChanged)
    Q_PROPERTY(QColor secondary READ secondary NOTIFY themeChanged)
    Q_PROPERTY(QColor secondarySoft READ secondarySoft NOTIFY themeChanged)
    Q_PROPERTY(QColor background READ background NOTIFY themeChanged)
    Q_PROPERTY(QColor bgTop READ bgTop NOTIFY themeChanged)
    Q_PROPERTY(QColor bgBottom READ bgBottom NOTIFY themeChanged)
    Q_PROPERTY(QColor bgGlow READ bgGlow NOTIFY themeChanged)
    Q_PROPERTY(QColor surface READ surface NOTIFY themeChanged)
    Q_PROPERTY(QColor surfaceAlt READ surfaceAlt NOTIFY themeChanged)
    Q_PROPERTY(QColor card READ card NOTIFY themeChanged)
    Q_PROPERTY(QColor cardBorder READ cardBorder NOTIFY themeChanged)
    Q_PROPERTY(QColor divider READ divider NOTIFY themeChanged)
    Q_PROPERTY(QColor scrim READ scrim NOTIFY themeChanged)
    Q_PROPERTY(QColor textPrimary READ textPrimary NOTIFY themeChanged)
    Q_PROPERTY(QColor textSecondary READ textSecondary NOTIFY themeChanged)
    Q_PROPERTY(QColor textMuted READ textMuted NOTIFY themeChanged)
    Q_PROPERTY(QColor success READ success NOTIFY themeChanged)
    Q_PROPERTY(QColor warning READ warning NOTIFY themeChanged)
    Q_PROPERTY(QColor error READ error NOTIFY themeChanged)
    Q_PROPERTY(QColor info READ info NOTIFY themeChanged)
    Q_PROPERTY(QColor shadowColor READ shadowColor NOTIFY themeChanged)
    Q_PROPERTY(QVariantList priorityColors READ priorityColors NOTIFY themeChanged)
    Q_PROPERTY(QVariantList eventPalette READ eventPalette NOTIFY themeChanged)
    Q_PROPERTY(QColor rose READ accent NOTIFY themeChanged)
    Q_PROPERTY(QColor roseLight READ accentSoft NOTIFY themeChanged)
    Q_PROPERTY(QColor lavender READ secondary NOTIFY themeChanged)
    Q_PROPERTY(QColor lavenderLight READ secondarySoft NOTIFY themeChanged)
    Q_PROPERTY(QColor coral READ coral NOTIFY themeChanged)
    Q_PROPERTY(QColor peach READ peach NOTIFY themeChanged)
    // Look settings
    Q_PROPERTY(double glassOpacity READ cardOpacity NOTIFY themeChanged)
    Q_PROPERTY(QString pattern READ pattern NOTIFY themeChanged)
    Q_PROPERTY(QStringList particles READ particles NOTIFY themeChanged)
    Q_PROPERTY(bool particlesEnabled READ particlesEnabled NOTIFY themeChanged)
    Q_PROPERTY(QString wallpaper READ wallpaper NOTIFY themeChanged)
    Q_PROPERTY(double wallpaperBlur READ wallpaperBlur NOTIFY themeChanged)
    Q_PROPERTY(double wallpaperDim READ wallpaperDim NOTIFY themeChanged)
    Q_PROPERTY(double cardOpacity READ cardOpacity NOTIFY themeChanged)
    Q_PROPERTY(double cornerScale READ cornerScale NOTIFY themeChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion NOTIFY themeChanged)
    Q_PROPERTY(double textScale READ textScale NOTIFY themeChanged)
    Q_PROPERTY(QString fontDisplay READ fontDisplay NOTIFY themeChanged)
    Q_PROPERTY(QString fontBody READ fontBody NOTIFY themeChanged)
    // Fonts
    Q_PROPERTY(QFont display READ display NOTIFY themeChanged)
    Q_PROPERTY(QFont headingLarge READ headingLarge NOTIFY themeChanged)
    Q_PROPERTY(QFont headingMedium READ headingMedium NOTIFY themeChanged)
    Q_PROPERTY(QFont headingSmall READ headingSmall NOTIFY themeChanged)
    Q_PROPERTY(QFont title READ title NOTIFY themeChanged)
    Q_PROPERTY(QFont body READ body NOTIFY themeChanged)
    Q_PROPERTY(QFont bodyStrong READ bodyStrong NOTIFY themeChanged)
    Q_PROPERTY(QFont bodySmall READ bodySmall NOTIFY themeChanged)
    Q_PROPERTY(QFont label READ label NOTIFY themeChanged)
    Q_PROPERTY(QFont caption READ caption NOTIFY themeChanged)
    // Metrics
    Q_PROPERTY(int radiusSmall READ radiusSmall NOTIFY themeChanged)
    Q_PROPERTY(int radiusMedium READ radiusMedium NOTIFY themeChanged)
    Q_PROPERTY(int radiusLarge READ radiusLarge NOTIFY themeChanged)
    Q_PROPERTY(int radiusXLarge READ radiusXLarge NOTIFY themeChanged)
    Q_PROPERTY(int touchTarget READ touchTarget CONSTANT)
    Q_PROPERTY(int shadowBlur READ shadowBlur CONSTANT)
    Q_PROPERTY(int shadowOffset READ shadowOffset CONSTANT)
    Q_PROPERTY(int animFast READ animFast NOTIFY themeChanged)
    Q_PROPERTY(int animNormal READ animNormal NOTIFY themeChanged)
    Q_PROPERTY(int animSlow READ animSlow NOTIFY themeChanged)
    Q_PROPERTY(int animPageTransition READ animSlow NOTIFY themeChanged)
    Q_PROPERTY(int glassBlur READ glassBlur CONSTANT)
    Q_PROPERTY(int navRailWidth READ navRailWidth CONSTANT)

public:
    // Where "today" comes from; tests replace it to travel through the seasons.
    using DateSource = std::function<QDate()>;

    // Both arguments may be left out. The default date source is an empty std::function, which
    // throws std::bad_function_call when called, so it has to be tested or replaced before use.
    explicit ThemeProvider(QObject *parent = nullptr, DateSource today = {});

    Q_INVOKABLE void applyTheme(const QString &id);
    // Key and value are checked by no compiler: the key is a plain string and the value a variant.
    // The calendar benchmark calls this method by name at run time, with "particles" and false, to
    // stop the drifting stickers, so renaming the method or that key would still build but leave
    // the benchmark measuring the stickers too.
    Q_INVOKABLE void setOverride(const QString &key, const QVariant &value);
    Q_INVOKABLE void clearOverrides();
    Q_INVOKABLE bool importWallpaper(const QUrl &file);
    Q_INVOKABLE QString saveCustomTheme(const QString &name, const QString &emoji);
    Q_INVOKABLE void deleteCustomTheme(const QString &id);
    Q_INVOKABLE QVariantList seasonSchedule(int count) const;
    Q_INVOKABLE void pauseSeason();
    Q_INVOKABLE void resumeSeason();
    // A QML binding does not track what an invokable reads. A binding that calls textOn() or px()
    // runs again only when a property it also reads, such as the colour passed in, signals a
    // change.
    Q_INVOKABLE QColor textOn(const QColor &background) const;
    Q_INVOKABLE int px(int size) const;

    // The hourly re-evaluation: signals only when the active theme changed.
    void recheckSeason();

    bool darkMode() const { return m_darkMode; }
    void setDarkMode(bool on);
    // Announced by catalogueChanged alone: a change to the list that emits only themeChanged
    // leaves the bound theme pickers showing the old entries.
    QVariantList themes() const;
    QString lightThemeId() const { return m_lightThemeId; }
    QString darkThemeId() const { return m_darkThemeId; }
    // Taken from the resolved theme, not from the two chosen ids above, so it can differ from both
    // while a seasonal theme is in force.
    QString activeThemeId() const { return m_active.id; }
    QString activeThemeName() const { return m_active.name; }
    bool seasonalEnabled() const { return m_seasonalEnabled; }
    void setSeasonalEnabled(bool on);
    QVariantMap activeSeason() const { return m_activeSeason; }
    QVariantMap pausedSeason() const;
    // Returned by value: a script that edits the map changes its own copy, and only setOverride()
    // and clearOverrides() are offered to QML for changing the stored one.
    QVariantMap overrides() const { return m_overrides; }

    // The effective colour, held apart from m_active, so code that needs the accent on screen
    // should ask here rather than read the theme definition. The property "rose" reads this getter
    // too, as "roseLight" reads accentSoft().
    QColor accent() const { return m_effectiveAccent; }
    QColor accentSoft() const;
    QColor accentStrong() const;
    // Worked out from the effective accent at each read, so the text colour follows the accent
    // without a field of its own to update.
    QColor onAccent() const { return textOn(m_effectiveAccent); }
    QColor secondary() const { return m_effectiveSecondary; }
    QColor secondarySoft() const;
    // The same value as bgTop: a flat background takes the colour of the gradient's top end, and
    // bgBottom plays no part in it.
    QColor background() const { return m_active.bgTop; }
    QColor bgTop() const { return m_active.bgTop; }
    QColor bgBottom() const { return m_active.bgBottom; }
    QColor bgGlow() const { return m_active.bgGlow; }
    QColor surface() const { return m_active.surface; }
    QColor surfaceAlt() const;
    QColor card() const;
    QColor cardBorder() const;
    QColor divider() const;
    QColor scrim() const;
    QColor textPrimary() const { return m_active.text; }
    QColor textSecondary() const { return m_active.textSecondary; }
    QColor textMuted() const { return m_active.textMuted; }
    QColor success() const;
    QColor warning() const;
    QColor error() const;
    QColor info() const;
    QColor shadowColor() const;
    QVariantList priorityColors() const;
    QVariantList eventPalette() const;
    QColor coral() const;
    QColor peach() const;

    QString pattern() const;
    // The theme's own list, returned whether or not particles are enabled; a screen has to read
    // particlesEnabled as well before it draws them.
    QStringList particles() const { return m_active.particles; }
    bool particlesEnabled() const;
    QString wallpaper() const;
    double wallpaperBlur() const;
    double wallpaperDim() const;
    // Serves two properties, cardOpacity and glassOpacity, so the two cannot be given different
    // values without a second getter.
    double cardOpacity() const;
    double cornerScale() const;
    bool reduceMotion() const;
    double textScale() const;
    QString fontDisplay() const;
    QString fontBody() const;

    // The sizes here and below are the ones before scaling; scaledFont() gets them with the family
    // and weight. The display family serves this font and the three headings, the body family the
    // rest, from title down to caption.
    QFont display() const { return scaledFont(fontDisplay(), 34, 600); }
    QFont headingLarge() const { return scaledFont(fontDisplay(), 27, 600); }
    QFont headingMedium() const { return scaledFont(fontDisplay(), 22, 500); }
    QFont headingSmall() const { return scaledFont(fontDisplay(), 18, 500); }
    QFont title() const { return scaledFont(fontBody(), 16, 700); }
    QFont body() const { return scaledFont(fontBody(), 15, 500); }
    QFont bodyStrong() const { return scaledFont(fontBody(), 15, 700); }
    QFont bodySmall() const { return scaledFont(fontBody(), 13, 500); }
    QFont label() const { return scaledFont(fontBody(), 13, 700); }
    QFont caption() const { return scaledFont(fontBody(), 12, 600); }

    // Base radii, passed through scaledCorner() at each read, which is why these four notify on
    // themeChanged while the metrics after them do not.
    int radiusSmall() const { return scaledCorner(8); }
    int radiusMedium() const { return scaledCorner(14); }
    int radiusLarge() const { return scaledCorner(20); }
    int radiusXLarge() const { return scaledCorner(28); }
    // This and the four other plain metrics below are declared CONSTANT, so QML reads them without
    // listening for changes. One that is to vary at run time needs a NOTIFY signal first, or bound
    // screens keep the old number.
    int touchTarget() const { return m_touchTarget; }
    int shadowBlur() const { return m_shadowBlur; }
    int shadowOffset() const { return m_shadowOffset; }
    int glassBlur() const { return m_glassBlur; }
    int navRailWidth() const { return m_navRailWidth; }
    // Durations in milliseconds, each through motion(): normally 150, 260 and 420, and 0 for all
    // three under reduced motion. The page transition reads animSlow, so it is 420 or 0 as well.
    int animFast() const { return motion(150); }
    int animNormal() const { return motion(260); }
    int animSlow() const { return motion(420); }

signals:
    // Directly connected bindings read their properties inside the emit, so m_active, the
    // effective colours and m_activeSeason must already agree with one another; emitting halfway
    // would show a mix of two themes.
    void themeChanged();
    void catalogueChanged();

private:
    // Returns a copy, so the result stays valid when the custom themes are later added to or
    // deleted.
    ThemeDef findTheme(const QString &id) const;
    void refresh();
    void pauseCurrentSeason();
    void loadState();
    void saveState() const;
    QDate today() const;
    QString uniqueCustomId() const;

    QVariant overrideValue(const QString &key) const;
    double overrideNumber(const QString &key, double fallback) const;
    QString overrideText(const QString &key, const QString &fallback) const;
    QFont scaledFont(const QString &family, int size, int weight) const;
    int scaledCorner(int size) const;
    // A duration of 0 makes an animation jump to its end value, so screens need no separate branch
    // for reduced motion: 260 becomes 0, and the setting is asked for again at each call.
    int motion(int milliseconds) const { return reduceMotion() ? 0 : milliseconds; }

    DateSource m_today;
    QList<ThemeDef> m_builtins;
    QList<ThemeDef> m_customThemes;
    // One id is kept for each mode, so flipping m_darkMode does not overwrite the other mode's
    // choice. These initial values stand until something assigns others.
    QString m_lightThemeId = QStringLiteral("blossom");
    QString m_darkThemeId = QStringLiteral("midnight-tandry");
    bool m_darkMode = false;
    bool m_seasonalEnabled = true;
    QVariantMap m_overrides;
    // A copy, not a pointer into the lists above, so growing or shrinking them cannot leave it
    // dangling. The other side of this is that editing a list entry does not reach the screen
    // until the entry is copied here again.
    ThemeDef m_active;
    // A default QColor is invalid, so both effective colours need a value before accent(),
    // onAccent() or secondary() is first read.
    QColor m_effectiveAccent;
    QColor m_effectiveSecondary;
    QVariantMap m_activeSeason;
    QString m_pausedSeasonKey;
    // Fires only while this object's thread runs an event loop; as a member it stops when the
    // provider is destroyed.
    QTimer m_hourlyTimer;
    const int m_touchTarget = 48;
    const int m_shadowBlur = 18;
    const int m_shadowOffset = 4;
    const int m_glassBlur = 24;
    const int m_navRailWidth = 88;
};

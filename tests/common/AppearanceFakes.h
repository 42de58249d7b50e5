#pragma once

#include <QColor>
#include <QObject>
#include <QQmlPropertyMap>
#include <QQuickImageProvider>
#include <QStringList>

class QQmlEngine;

// Stand-ins for the appearance services, shared by every QML test program, so controls, cards
// and pages are tested (and drawn) without the real theme, sticker files or icon set.

// The design tokens with values close to the default theme. Writing "darkMode" from QML swaps
// the palette and writing "textScale" resizes the fonts, as the real theme does. Every token is
// a property of the real ThemeProvider (a test keeps them from drifting apart).
class FakeTheme : public QQmlPropertyMap
{
    Q_OBJECT
public:
    explicit FakeTheme(QObject *parent = nullptr);

    Q_INVOKABLE int px(int size) const;
    // White or the dark ink, whichever reads better on the colour.
    Q_INVOKABLE QColor textOn(const QColor &background) const;
    Q_INVOKABLE void setOverride(const QString &key, const QVariant &value);
    Q_INVOKABLE void clearOverrides();
    Q_INVOKABLE void applyTheme(const QString &id);
    // The style page's own operations, which change nothing here: no wallpaper is taken, no
    // theme is saved, and no season ever comes (the schedule is empty).
    Q_INVOKABLE bool importWallpaper(const QUrl &file);
    Q_INVOKABLE QString saveCustomTheme(const QString &name, const QString &emoji);
    Q_INVOKABLE void deleteCustomTheme(const QString &id);
    Q_INVOKABLE QVariantList seasonSchedule(int count) const;
    Q_INVOKABLE void pauseSeason();
    Q_INVOKABLE void resumeSeason();

    void setDark(bool dark);
    void setTextScale(double scale);
    // Motion durations; tests run with 0 so that every look change is immediate.
    void setDurations(int fast, int normal, int slow);

signals:
    void themeChanged();

private:
    void insertFonts();
};

// A small catalogue: three categories and a recent list that markUsed keeps. Unknown ids have
// no address, as with the real catalogue.
class FakeStickers : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariantList recent READ recent NOTIFY recentChanged)
    Q_PROPERTY(QVariantList categories READ categories CONSTANT)
public:
    using QObject::QObject;

    QVariantList recent() const;
    QVariantList categories() const;
    Q_INVOKABLE QVariantList stickers(const QString &category) const;
    Q_INVOKABLE QVariantList search(const QString &text) const;
    Q_INVOKABLE void markUsed(const QString &id);
    Q_INVOKABLE void clearRecent();
    Q_INVOKABLE QString url(const QString &id) const;

signals:
    void recentChanged();

private:
    QStringList m_recent;
};

// Serves a square of the requested size for any id: clear for icons, a visible colour for
// stickers so a picture shows where one would be.
class BlankImages : public QQuickImageProvider
{
public:
    BlankImages();
    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;
};

namespace TandryTest {

// Publishes "Theme", "Stickers" and "SettingsManager" (dark mode off, 12-hour clock, weeks from
// Monday) and the "icon" and "blank" image providers; returns the theme for further tokens.
// Scripts get the real date and time wording (SettingsManager::shareWithScripts).
FakeTheme *publishAppearanceFakes(QQmlEngine *engine);

} // namespace TandryTest

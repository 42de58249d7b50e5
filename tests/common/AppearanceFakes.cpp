/*
 * Supplies in-memory replacements for the theme, sticker catalogue, settings and image sources
 * that QML screens look up by name. publishAppearanceFakes attaches them to an engine before
 * screens load. The theme keeps its state in the property map itself: the font, size and ink
 * calculations read textScale, darkMode and textPrimary back from it, so those keys must be
 * inserted first. A mode or scale change comes either from C++ through a setter or from QML
 * through the valueChanged handler, and both routes end in the same inserts. Sticker addresses
 * lead back to one of the image providers registered here, which paints a plain rectangle.
 */
#include "tests/common/AppearanceFakes.h"

#include "appearance/SettingsManager.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace {

// One colour token with its value for each mode; setDark picks the column and writes it under the
// token's key.
struct Shade
{
    const char *token;
    QColor light;
    QColor dark;
};

// The default rose palette in both modes.
const QList<Shade> &palette()
{
    // Some colours appear under two keys, such as accent and rose or secondary and lavender.
    // Change both rows together to keep them equal.
    static const QList<Shade> shades{
        {"accent", QColor("#F2A1B3"), QColor("#F4A3BE")},
        {"rose", QColor("#F2A1B3"), QColor("#F4A3BE")},
        {"accentSoft", QColor("#FCE4EA"), QColor("#5A3A4C")},
        {"roseLight", QColor("#FCE4EA"), QColor("#5A3A4C")},
        {"accentStrong", QColor("#C2577A"), QColor("#F8BCD0")},
        {"onAccent", QColor("#FFFFFF"), QColor("#2A1420")},
        {"secondary", QColor("#C5B8E8"), QColor("#B7A6F0")},
        {"lavender", QColor("#C5B8E8"), QColor("#B7A6F0")},
        {"coral", QColor("#F8A09A"), QColor("#F8A29F")},
        {"peach", QColor("#E2C8D0"), QColor("#DBBFD4")},
        {"bgTop", QColor("#FFF4F7"), QColor("#1C1620")},
        {"bgBottom", QColor("#FBE3EC"), QColor("#140F18")},
        {"bgGlow", QColor("#FFD1DF"), QColor("#3A2540")},
        {"surface", QColor("#FFFFFF"), QColor("#2A2130")},
        {"surfaceAlt", QColor("#FFF6F8"), QColor("#33283A")},
        {"card", QColor(255, 255, 255, 200), QColor(42, 33, 48, 200)},
        {"cardBorder", QColor(255, 255, 255, 230), QColor(255, 255, 255, 28)},
        {"divider", QColor(0, 0, 0, 20), QColor(255, 255, 255, 26)},
        {"scrim", QColor(40, 20, 30, 90), QColor(0, 0, 0, 140)},
        {"shadowColor", QColor(120, 60, 80, 60), QColor(0, 0, 0, 90)},
        {"textPrimary", QColor("#3A2B33"), QColor("#F6EEF3")},
        {"textSecondary", QColor("#6E5A66"), QColor("#CDBFC8")},
        {"textMuted", QColor("#A08C98"), QColor("#9A8B95")},
        {"success", QColor("#4FB37E"), QColor("#7FD3A2")},
        {"warning", QColor("#E3A63B"), QColor("#F0C06A")},
        {"error", QColor("#E06A6A"), QColor("#F29494")},
    };
    return shades;
}

// Builds one row of the "themes" list. Only the id, group and dark flag vary; the preview colours
// are the same for every entry, including the dark one.
QVariantMap themeEntry(const char *id, const char *group, bool dark)
{
    return {{"id", id},
            {"name", id},
            {"group", group},
            {"dark", dark},
            {"emoji", "heart"},
            {"accent", QColor("#F2A1B3")},
            {"secondary", QColor("#C5B8E8")},
            {"bgTop", QColor("#FFF4F7")},
            {"bgBottom", QColor("#FBE3EC")},
            {"surface", QColor("#FFFFFF")},
            {"text", QColor("#3A2E39")}};
}

// Sticker ids by category. A new category must also be added to categories() and to the fixed list
// in search(), which don't read the keys from here.
const QHash<QString, QStringList> &catalogue()
{
    static const QHash<QString, QStringList> byCategory{
        {"love", {"heart", "rose", "kiss"}},
        {"nature", {"leaf", "sunflower", "cloud", "rainbow"}},
        {"food", {"cake", "cookie"}},
    };
    return byCategory;
}

// Relative luminance as WCAG defines it: each channel is made linear, then weighted by how bright
// it looks. Black gives 0 and white gives 1; alpha is ignored.
double luminance(const QColor &color)
{
    const auto channel = [](double value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) +
           0.0722 * channel(color.blueF());
}

double contrast(const QColor &a, const QColor &b)
{
    const double x = luminance(a);
    const double y = luminance(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// Derives the display name from the id, so "heart" becomes "Heart". The id must not be empty,
// because its first character is indexed.
QVariantMap stickerRecord(const QString &id)
{
    QString name = id;
    name[0] = name[0].toUpper();
    return {{"id", id}, {"name", name}};
}

} // namespace

FakeTheme::FakeTheme(QObject *parent)
    : QQmlPropertyMap(this, parent)
{
    // The type of each literal matters, since the theme test compares it with the real property's
    // type: 8 is stored as an int and 1.0 as a double, so shortening 1.0 to 1 would change the
    // token's type.
    insert(QVariantHash{
        {"textScale", 1.0},
        {"fontBody", QStringLiteral("Nunito")},
        {"fontDisplay", QStringLiteral("Fredoka")},
        {"radiusSmall", 8},
        {"radiusMedium", 14},
        {"radiusLarge", 20},
        {"radiusXLarge", 28},
        {"navRailWidth", 88},
        {"overrides", QVariantMap()},
        {"pattern", QStringLiteral("none")},
        {"particles", QStringList{"heart", "star", "cloud"}},
        {"particlesEnabled", false},
        {"wallpaper", QString()},
        {"wallpaperBlur", 0.35},
        {"wallpaperDim", 0.2},
        {"priorityColors",
         QVariantList{QColor("#E5646A"), QColor("#E9984A"), QColor("#5B95E0"), QColor("#58B47E")}},
        {"eventPalette", QVariantList{QColor("#F2A1B3"), QColor("#C5B8E8"), QColor("#FFB59A")}},
        {"lightThemeId", QStringLiteral("blossom")},
        {"darkThemeId", QStringLiteral("midnight-tandry")},
        {"seasonalEnabled", true},
        {"activeSeason", QVariantMap()},
        {"pausedSeason", QVariantMap()},
        {"activeThemeId", QStringLiteral("blossom")},
        {"cardOpacity", 0.85},
        {"cornerScale", 1.0},
        {"reduceMotion", false},
        {"themes", QVariantList{themeEntry("blossom", "signature", false),
                                themeEntry("lilac", "signature", false),
                                themeEntry("midnight-tandry", "dark", true),
                                themeEntry("pumpkin", "seasonal", false)}},
    });
    setDurations(0, 0, 0);
    setDark(false);
    // Needs textScale from the insert above; a missing value would read as 0 and give every font a
    // size of 0.
    insertFonts();
    // valueChanged is emitted for writes from QML but not for insert(), so the inserts made by
    // this handler don't call it again. For the same reason, C++ code has to use setDark and
    // setTextScale rather than insert these two keys directly.
    connect(this, &QQmlPropertyMap::valueChanged, this, [this](const QString &key) {
        if (key == QLatin1String("darkMode"))
            setDark(value(key).toBool());
        else if (key == QLatin1String("textScale"))
            insertFonts();
    });
}

// Scales a design size and rounds to whole pixels: at a textScale of 1.3, 34 becomes 44.2 and so
// 44.
int FakeTheme::px(int size) const
{
    return qRound(size * value(QStringLiteral("textScale")).toDouble());
}

QColor FakeTheme::textOn(const QColor &background) const
{
    const QColor light(Qt::white);
    // In dark mode textPrimary is a pale colour, so a fixed dark ink takes its place as the
    // alternative to white.
    const QColor dark = value(QStringLiteral("darkMode")).toBool()
                            ? QColor("#1D1420")
                            : value(QStringLiteral("textPrimary")).value<QColor>();
    // The factor favours white: it wins once its ratio reaches about 74% of the dark ink's. With
    // 4.0 for white and 5.0 for dark, 5.4 >= 5.0 picks white.
    return contrast(background, light) * 1.35 >= contrast(background, dark) ? light : dark;
}

void FakeTheme::setOverride(const QString &key, const QVariant &value)
{
    // toMap() yields a copy, so the changed map has to be inserted again to take effect. Setting
    // the same key twice keeps the later value.
    QVariantMap overrides = this->value(QStringLiteral("overrides")).toMap();
    overrides.insert(key, value);
    insert(QStringLiteral("overrides"), overrides);
}

void FakeTheme::clearOverrides()
{
    insert(QStringLiteral("overrides"), QVariantMap());
}

bool FakeTheme::importWallpaper(const QUrl &)
{
    return false;
}

QString FakeTheme::saveCustomTheme(const QString &, const QString &)
{
    return {};
}

void FakeTheme::deleteCustomTheme(const QString &)
{}

QVariantList FakeTheme::seasonSchedule(int) const
{
    return {};
}

void FakeTheme::pauseSeason()
{}

void FakeTheme::resumeSeason()
{}

// Records the id without looking it up in "themes"; the palette and activeThemeId stay as they
// are.
void FakeTheme::applyTheme(const QString &id)
{
    insert(QStringLiteral("lightThemeId"), id);
    emit themeChanged();
}

void FakeTheme::setDark(bool dark)
{
    insert(QStringLiteral("darkMode"), dark);
    for (const Shade &shade : palette())
        insert(QLatin1String(shade.token), dark ? shade.dark : shade.light);
}

void FakeTheme::setTextScale(double scale)
{
    // The scale goes in first because insertFonts reads it back through px().
    insert(QStringLiteral("textScale"), scale);
    insertFonts();
}

void FakeTheme::setDurations(int fast, int normal, int slow)
{
    insert(QStringLiteral("animFast"), fast);
    insert(QStringLiteral("animNormal"), normal);
    insert(QStringLiteral("animSlow"), slow);
}

// Rebuilds every font token. A stored QFont holds a fixed pixel size, so it doesn't follow
// textScale until it is replaced here.
void FakeTheme::insertFonts()
{
    const auto font = [this](const char *family, int size, int weight) {
        QFont f(QString::fromLatin1(family));
        f.setPixelSize(px(size));
        f.setWeight(QFont::Weight(weight));
        return f;
    };
    insert(QVariantHash{
        {"display", font("Fredoka", 34, 600)},
        {"headingLarge", font("Fredoka", 27, 600)},
        {"headingMedium", font("Fredoka", 22, 600)},
        {"headingSmall", font("Fredoka", 18, 500)},
        {"title", font("Nunito", 16, 700)},
        {"body", font("Nunito", 15, 500)},
        {"bodyStrong", font("Nunito", 15, 700)},
        {"bodySmall", font("Nunito", 13, 500)},
        {"caption", font("Nunito", 12, 600)},
        {"label", font("Nunito", 12, 700)},
    });
}

QVariantList FakeStickers::recent() const
{
    QVariantList out;
    for (const QString &id : m_recent)
        out << stickerRecord(id);
    return out;
}

QVariantList FakeStickers::categories() const
{
    const auto category = [](const char *id, const char *name, const char *cover) {
        return QVariantMap{{"id", id}, {"name", name}, {"cover", cover}};
    };
    // Each cover is an id from the same category in catalogue(), so url() can resolve it.
    return {category("love", "Love", "heart"), category("nature", "Nature", "leaf"),
            category("food", "Food", "cake")};
}

QVariantList FakeStickers::stickers(const QString &category) const
{
    // "recent" is not a key of the catalogue but stands for the used list. Any other unknown
    // category gives an empty list.
    if (category == QLatin1String("recent"))
        return recent();
    QVariantList out;
    for (const QString &id : catalogue().value(category))
        out << stickerRecord(id);
    return out;
}

QVariantList FakeStickers::search(const QString &text) const
{
    const QString needle = text.trimmed().toLower();
    QVariantList out;
    // An empty needle is contained in every id, so without this exit blank input would list the
    // whole catalogue.
    if (needle.isEmpty())
        return out;
    // The categories are named in a fixed order because QHash iteration order is unspecified.
    // Searching for " OW " thus gives sunflower, then rainbow.
    for (const char *category : {"love", "nature", "food"})
        for (const QString &id : catalogue().value(QLatin1String(category)))
            if (id.contains(needle))
                out << stickerRecord(id);
    return out;
}

void FakeStickers::markUsed(const QString &id)
{
    // Removing the id first keeps it unique and moves it to the front: with a, b in the list,
    // using b gives b, a.
    m_recent.removeAll(id);
    m_recent.prepend(id);
    emit recentChanged();
}

void FakeStickers::clearRecent()
{
    m_recent.clear();
    emit recentChanged();
}

QString FakeStickers::url(const QString &id) const
{
    for (const QStringList &ids : catalogue())
        if (ids.contains(id))
            return QStringLiteral("image://blank/") + id;
    return {};
}

BlankImages::BlankImages()
    : QQuickImageProvider(QQuickImageProvider::Image)
{}

QImage BlankImages::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    // Each dimension falls back to 32 on its own, so a request of 64 by 0 gives 64 by 32.
    const QSize s(requestedSize.width() > 0 ? requestedSize.width() : 32,
                  requestedSize.height() > 0 ? requestedSize.height() : 32);
    if (size)
        *size = s;
    QImage image(s, QImage::Format_ARGB32_Premultiplied);
    // The id arrives without the provider name, so icons are recognised by their style prefix
    // alone, whichever provider serves them.
    const bool icon = id.startsWith(QLatin1String("regular/")) ||
                      id.startsWith(QLatin1String("fill/")) ||
                      id.startsWith(QLatin1String("duotone/"));
    image.fill(icon ? QColor(Qt::transparent) : QColor(240, 200, 120));
    return image;
}

namespace TandryTest {

FakeTheme *publishAppearanceFakes(QQmlEngine *engine)
{
    // The engine takes ownership of each provider, so every name needs its own instance.
    engine->addImageProvider(QStringLiteral("icon"), new BlankImages);
    engine->addImageProvider(QStringLiteral("glow"), new BlankImages);
    engine->addImageProvider(QStringLiteral("pattern"), new BlankImages);
    engine->addImageProvider(QStringLiteral("backdrop"), new BlankImages);
    engine->addImageProvider(QStringLiteral("blank"), new BlankImages);
    engine->addImageProvider(QStringLiteral("shadow"), new BlankImages);
    auto *settings = new QQmlPropertyMap(engine);
    // This darkMode is separate from the theme's token of that name; changing one does not update
    // the other.
    settings->insert({{"darkMode", false}, {"use24Hour", false}, {"firstDayOfWeek", 1}});
    // The engine is the parent, so the returned theme lives as long as the engine and callers must
    // not delete it.
    auto *theme = new FakeTheme(engine);
    QQmlContext *root = engine->rootContext();
    root->setContextProperty(QStringLiteral("Theme"), theme);
    root->setContextProperty(QStringLiteral("Stickers"), new FakeStickers(engine));
    root->setContextProperty(QStringLiteral("SettingsManager"), settings);
    // The date and time wording is the real one, with the fake's choices passed in.
    SettingsManager::shareWithScripts(*engine);
    return theme;
}

} // namespace TandryTest

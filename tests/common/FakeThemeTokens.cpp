/*
 * Builds a fixed map of theme values and picks white or dark text for a background by comparing
 * contrast ratios. By day the dark candidate is read back from the token map, so a change to
 * textPrimary there also moves the choice of text colour. No state is kept between calls.
 */
#include "tests/common/FakeThemeTokens.h"

#include <QColor>
#include <QFont>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace TandryTest {

QVariantMap lightThemeTokens()
{
    // Sizes are in pixels, so they do not follow the screen's DPI. The weight is a plain number on
    // Qt's 1 to 1000 scale, where 700 is bold.
    const auto font = [](int size, int weight) {
        QFont f(QStringLiteral("Nunito"));
        f.setPixelSize(size);
        f.setWeight(QFont::Weight(weight));
        return f;
    };
    return QVariantMap{
        {"darkMode", false},
        {"accent", QColor("#F2A1B3")},
        {"rose", QColor("#F2A1B3")},
        {"secondary", QColor("#C5B8E8")},
        {"accentSoft", QColor("#FCE4EA")},
        {"roseLight", QColor("#FCE4EA")},
        {"accentStrong", QColor("#C2577A")},
        {"onAccent", QColor("#FFFFFF")},
        {"bgTop", QColor("#FFF4F7")},
        {"bgBottom", QColor("#FBE3EC")},
        {"bgGlow", QColor("#FFD1DF")},
        {"surface", QColor("#FFFFFF")},
        {"surfaceAlt", QColor("#FFF6F8")},
        {"card", QColor(255, 255, 255, 200)},
        {"cardBorder", QColor(255, 255, 255, 230)},
        {"divider", QColor(0, 0, 0, 20)},
        {"scrim", QColor(40, 20, 30, 90)},
        {"shadowColor", QColor(120, 60, 80, 60)},
        {"textPrimary", QColor("#3A2B33")},
        {"textSecondary", QColor("#6E5A66")},
        {"textMuted", QColor("#A08C98")},
        {"success", QColor("#4FB37E")},
        {"warning", QColor("#E3A63B")},
        {"error", QColor("#E06A6A")},
        {"display", font(34, 600)},
        {"headingLarge", font(27, 600)},
        {"headingMedium", font(22, 600)},
        {"headingSmall", font(18, 500)},
        {"title", font(16, 700)},
        {"body", font(15, 500)},
        {"bodyStrong", font(15, 700)},
        {"bodySmall", font(13, 500)},
        {"caption", font(12, 600)},
        {"label", font(12, 700)},
        {"priorityColors",
         QVariantList{QColor("#E5646A"), QColor("#E9984A"), QColor("#5B95E0"), QColor("#58B47E")}},
        {"eventPalette", QVariantList{QColor("#F2A1B3"), QColor("#C5B8E8"), QColor("#FFB59A")}},
        {"fontBody", QStringLiteral("Nunito")},
        {"fontDisplay", QStringLiteral("Fredoka")},
        {"activeSeason", QVariantMap{}},
        {"radiusSmall", 8},
        {"radiusMedium", 14},
        {"radiusLarge", 20},
        {"radiusXLarge", 28},
        {"animFast", 0},
        {"animNormal", 0},
        {"navRailWidth", 88},
        {"wallpaper", QString()},
        {"wallpaperBlur", 0.35},
        {"wallpaperDim", 0.2},
        {"particles", QStringList{"heart", "star", "cloud"}},
    };
}

namespace {

// WCAG relative luminance, 0 for black and 1 for white. Alpha is left out, so a translucent colour
// counts as if it were opaque.
double luminance(const QColor &color)
{
    const auto channel = [](double value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) +
           0.0722 * channel(color.blueF());
}

// The order of the two colours does not matter. The ratio runs from 1 to 21, and the 0.05 keeps
// black from dividing by zero.
double contrast(const QColor &a, const QColor &b)
{
    const double x = luminance(a);
    const double y = luminance(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

} // namespace

QColor readableTextOn(const QColor &background, bool darkMode)
{
    const QColor light(Qt::white);
    const QColor dark =
        darkMode ? QColor("#1D1420") : lightThemeTokens().value("textPrimary").value<QColor>();
    // The factor favours white in close calls. On #E06A6A white reaches about 3.3 and the daytime
    // dark about 4.1, but 3.3 * 1.35 is about 4.4, so white is chosen. On #F2A1B3 it is 2.0 * 1.35
    // = 2.7 against 6.7, so dark wins.
    return contrast(background, light) * 1.35 >= contrast(background, dark) ? light : dark;
}

} // namespace TandryTest

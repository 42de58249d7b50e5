/*
 * Supplies theme tokens, sticker addresses and pictures to QML controls. The theme is a property
 * map: its constructor fills the scale, family, radius and duration tokens, then setDark derives
 * the colours and fonts, and a later setDark call switches the same object to the other mode. px
 * and textOn read the stored tokens at each call, so they follow later changes. A sticker address
 * leads back to the image provider, which paints a plain square for it.
 */
#include "ControlsFakes.h"

#include "tests/common/FakeThemeTokens.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QtMath>

namespace {

QFont themeFont(const QString &family, int size, int weight)
{
    QFont font(family);
    font.setPixelSize(size);
    font.setWeight(QFont::Weight(weight));
    return font;
}

// Blends each channel, alpha included, in a straight line: t = 0 gives base and t = 1 gives
// toward, and t must stay between them to keep the channels in range. White mixed 0.14 towards
// #E97A9A has red 255 * 0.86 + 233 * 0.14, about 252.
QColor mixed(const QColor &base, const QColor &toward, double t)
{
    return QColor::fromRgbF(
        base.redF() * (1 - t) + toward.redF() * t, base.greenF() * (1 - t) + toward.greenF() * t,
        base.blueF() * (1 - t) + toward.blueF() * t, base.alphaF() * (1 - t) + toward.alphaF() * t);
}

} // namespace

// Passing this to the base constructor builds the map on the derived type, which keeps the
// invokable methods callable from QML beside the tokens.
FakeTheme::FakeTheme(bool dark, QObject *parent)
    : QQmlPropertyMap(this, parent)
{
    insert(QStringLiteral("textScale"), 1.0);
    insert(QStringLiteral("fontBody"), QStringLiteral("Nunito"));
    insert(QStringLiteral("fontDisplay"), QStringLiteral("Fredoka"));
    insert(QStringLiteral("radiusSmall"), 8);
    insert(QStringLiteral("radiusMedium"), 14);
    insert(QStringLiteral("radiusLarge"), 20);
    insert(QStringLiteral("radiusXLarge"), 28);
    insert(QStringLiteral("overrides"), QVariantMap());
    setDurations(150, 260, 420);
    // Must follow the textScale insert: setDark multiplies its font sizes by that token, and a
    // missing one would read as 0.
    setDark(dark);
}

int FakeTheme::px(int size) const
{
    // Rounds to the nearest whole pixel: with a scale of 1.25, size 15 gives 18.75 and so 19.
    return qRound(size * value(QStringLiteral("textScale")).toDouble());
}

QColor FakeTheme::textOn(const QColor &background) const
{
    return TandryTest::readableTextOn(background, value(QStringLiteral("darkMode")).toBool());
}

void FakeTheme::setOverride(const QString &key, const QVariant &value)
{
    // value() hands back a copy, so the changed map has to be inserted again to take effect.
    // Earlier overrides stay, a repeated key is replaced, and the token of the same name is left
    // alone.
    QVariantMap overrides = this->value(QStringLiteral("overrides")).toMap();
    overrides.insert(key, value);
    insert(QStringLiteral("overrides"), overrides);
}

void FakeTheme::setDurations(int fast, int normal, int slow)
{
    insert(QStringLiteral("animFast"), fast);
    insert(QStringLiteral("animNormal"), normal);
    insert(QStringLiteral("animSlow"), slow);
}

void FakeTheme::setDark(bool dark)
{
    const QColor accent = dark ? QColor("#F4A3BE") : QColor("#E97A9A");
    const QColor secondary = dark ? QColor("#B7A6F0") : QColor("#A892E6");
    const QColor card = dark ? QColor("#2A2130") : QColor("#FFFFFF");
    const QColor ink = dark ? QColor("#FFFFFF") : QColor("#2E1F2B");
    QColor divider = ink;
    divider.setAlphaF(dark ? 0.10 : 0.07);
    QColor glass = card;
    // Only the "card" token is see-through; the mixes below start from the opaque card colour, so
    // their results are opaque too.
    glass.setAlphaF(0.78);
    QColor rim = dark ? QColor(255, 255, 255, 28) : QColor(255, 255, 255, 200);
    const QColor accentSoft = mixed(card, accent, dark ? 0.24 : 0.14);

    insert(QStringLiteral("darkMode"), dark);
    insert(QStringLiteral("accent"), accent);
    insert(QStringLiteral("rose"), accent);
    insert(QStringLiteral("accentSoft"), accentSoft);
    insert(QStringLiteral("roseLight"), accentSoft);
    insert(QStringLiteral("accentStrong"), dark ? accent.lighter(115) : accent.darker(128));
    insert(QStringLiteral("onAccent"), QColor(dark ? "#2A1420" : "#FFFFFF"));
    insert(QStringLiteral("secondary"), secondary);
    insert(QStringLiteral("lavender"), secondary);
    insert(QStringLiteral("coral"), mixed(accent, QColor("#FF9F80"), 0.45));
    insert(QStringLiteral("peach"), mixed(secondary, QColor("#FFD8B8"), 0.5));
    insert(QStringLiteral("bgTop"), QColor(dark ? "#1C1620" : "#FFF4F8"));
    insert(QStringLiteral("surface"), QColor(dark ? "#2A2130" : "#FFFFFF"));
    insert(QStringLiteral("surfaceAlt"), mixed(card, accent, dark ? 0.08 : 0.045));
    insert(QStringLiteral("card"), glass);
    insert(QStringLiteral("cardBorder"), rim);
    insert(QStringLiteral("divider"), divider);
    insert(QStringLiteral("textPrimary"), QColor(dark ? "#F6EEF3" : "#2E1F2B"));
    insert(QStringLiteral("textSecondary"), QColor(dark ? "#CDBFC8" : "#6B5966"));
    insert(QStringLiteral("textMuted"), QColor(dark ? "#9A8B95" : "#A08E9A"));
    insert(QStringLiteral("success"), QColor(dark ? "#7FD3A2" : "#4FB37E"));
    insert(QStringLiteral("error"), QColor(dark ? "#F29494" : "#E06A6A"));
    insert(QStringLiteral("shadowColor"), dark ? QColor(0, 0, 0, 90) : QColor(80, 40, 70, 30));

    // The fonts take their scale here, once. After a change of textScale they keep their old sizes
    // until setDark runs again, while px follows at once.
    const double scale = value(QStringLiteral("textScale")).toDouble();
    const auto sized = [scale](int size) { return qRound(size * scale); };
    insert(QStringLiteral("body"), themeFont(QStringLiteral("Nunito"), sized(15), 500));
    insert(QStringLiteral("bodyStrong"), themeFont(QStringLiteral("Nunito"), sized(15), 700));
    insert(QStringLiteral("bodySmall"), themeFont(QStringLiteral("Nunito"), sized(13), 500));
    insert(QStringLiteral("caption"), themeFont(QStringLiteral("Nunito"), sized(12), 600));
    insert(QStringLiteral("headingSmall"), themeFont(QStringLiteral("Fredoka"), sized(18), 500));
}

QString FakeStickers::url(const QString &id) const
{
    static const QStringList known{QStringLiteral("cherry_blossom"), QStringLiteral("sparkles"),
                                   QStringLiteral("party_popper")};
    return known.contains(id) ? QStringLiteral("image://fake/") + id : QString();
}

FakeImages::FakeImages()
    : QQuickImageProvider(QQuickImageProvider::Image)
{}

QImage FakeImages::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    // Each side falls back to 48 on its own: a request for 30 by 0 yields 30 by 48.
    const QSize s(requestedSize.width() > 0 ? requestedSize.width() : 48,
                  requestedSize.height() > 0 ? requestedSize.height() : 48);
    // The caller may pass null when it has no use for the size.
    if (size)
        *size = s;
    // A new QImage holds uninitialised pixels, so the fill has to run for transparent pictures as
    // well.
    QImage image(s, QImage::Format_ARGB32_Premultiplied);
    // Stickers get a visible square so a picture shows where one would be.
    image.fill(id.startsWith(QLatin1String("regular")) || id.startsWith(QLatin1String("fill")) ||
                       id.startsWith(QLatin1String("duotone"))
                   ? QColor(Qt::transparent)
                   : QColor(240, 200, 120));
    return image;
}

#include "appearance/ShadowImageProvider.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>

#include <cmath>

namespace {

constexpr int kLargestRadius = 200;
constexpr qreal kOuterStrength = 0.35;

// A card just big enough that its corners and sides do not meet: the band's middle column and
// the hairlines' lowest row are then the same as on any larger card.
QSize modelCard(int radius)
{
    return {2 * ShadowImageProvider::cornerPatchWidth(radius) -
                2 * ShadowImageProvider::kSideReach + 1,
            ShadowImageProvider::sideCurveHeight(radius) + radius + 2};
}

// Where the shadow shows on a card of that size: below it, the hairlines at its sides above the
// rounded corners, and at each lower corner the part it rounds off, reaching a little past the
// curve. In card coordinates.
QPainterPath showingArea(QSizeF card, int radius)
{
    const qreal w = card.width();
    const qreal h = card.height();
    const qreal side = ShadowImageProvider::kSideReach;
    const qreal reach = std::ceil(0.3 * radius) + 1;
    const qreal cornerTop = h - radius;
    QPainterPath area;
    area.addRect(QRectF(-side, h, w + 2 * side, ShadowImageProvider::kBelowReach));
    area.addRect(QRectF(-side, 0, side, cornerTop));
    area.addRect(QRectF(w, 0, side, cornerTop));
    area.addRect(QRectF(-side, cornerTop, reach + side, radius));
    area.addRect(QRectF(reach, h - reach, radius - reach, reach));
    area.addRect(QRectF(w - reach, cornerTop, reach + side, radius));
    area.addRect(QRectF(w - radius, h - reach, radius - reach, reach));
    area.setFillRule(Qt::WindingFill);
    return area;
}

// The shadow of a model card, cut to where it shows, for the part of it in `part` (in the
// shadow's coordinates, whose origin is kSideReach left of the card's top-left corner), painted
// into a picture of `pixels`.
QImage paintShadowPart(const QColor &color, int radius, const QRectF &part, QSize pixels)
{
    const QSize card = modelCard(radius);
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.scale(pixels.width() / part.width(), pixels.height() / part.height());
    painter.translate(ShadowImageProvider::kSideReach - part.x(), -part.y());
    painter.setClipPath(showingArea(card, radius));
    const QRectF inner(4, 6, card.width() - 8, card.height() + 4);
    painter.setBrush(color);
    painter.drawRoundedRect(inner, radius + 4, radius + 4);
    QColor outer = color;
    outer.setAlphaF(color.alphaF() * kOuterStrength);
    painter.setBrush(outer);
    painter.drawRoundedRect(inner.adjusted(-6, -6, 6, 6), radius + 10, radius + 10);
    return image;
}

QImage emptyPicture(QSize *size)
{
    if (size)
        *size = QSize(1, 1);
    QImage empty(1, 1, QImage::Format_ARGB32_Premultiplied);
    empty.fill(Qt::transparent);
    return empty;
}

} // namespace

ShadowImageProvider::ShadowImageProvider()
    : QQuickImageProvider(QQuickImageProvider::Image)
{}

int ShadowImageProvider::cornerPatchWidth(int radius)
{
    // The outer layer's corner ends radius + 10 in from the shadow's edge.
    return radius + 12;
}

int ShadowImageProvider::sideCurveHeight(int radius)
{
    // The outer layer's top corner ends radius + 10 down.
    return radius + 10;
}

QImage ShadowImageProvider::requestImage(const QString &id, QSize *size, const QSize &)
{
    static const QRegularExpression pattern(QStringLiteral(
        "^([0-9A-Fa-f]{6})/(\\d{1,3})/(\\d{1,3})/(\\d(?:\\.\\d{1,2})?)/(band|left|right)$"));
    const QRegularExpressionMatch match = pattern.match(id);
    const int alpha = match.hasMatch() ? match.captured(2).toInt() : -1;
    const int radius = match.hasMatch() ? match.captured(3).toInt() : -1;
    const double scale = match.hasMatch() ? match.captured(4).toDouble() : 0;
    if (alpha < 0 || alpha > 255 || radius < 0 || radius > kLargestRadius || scale < 1)
        return emptyPicture(size);
    QColor color(QLatin1Char('#') + match.captured(1));
    color.setAlpha(alpha);
    const QSize card = modelCard(radius);
    const qreal shadowWidth = card.width() + 2 * kSideReach;
    const QString part = match.captured(5);
    QRectF area;
    if (part == QLatin1String("band"))
        area = QRectF(0, card.height() - radius, shadowWidth, radius + kBelowReach);
    else if (part == QLatin1String("left"))
        area = QRectF(0, 0, kSideReach, sideCurveHeight(radius) + 1);
    else
        area = QRectF(shadowWidth - kSideReach, 0, kSideReach, sideCurveHeight(radius) + 1);
    const QImage image = paintShadowPart(color, radius, area, (area.size() * scale).toSize());
    if (size)
        *size = image.size();
    return image;
}

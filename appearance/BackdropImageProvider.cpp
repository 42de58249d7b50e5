#include "appearance/BackdropImageProvider.h"

#include "appearance/PatternImageProvider.h"

#include <QBrush>
#include <QColor>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kLargestSide = 16384;

struct Glow
{
    double x; // centre, as fractions of the area
    double y;
    double radius; // as a fraction of the area's longer side
};

constexpr Glow kGlow{0.82, 0.08, 0.55};
constexpr Glow kSecondGlow{0.08, 0.92, 0.45};

void paintGlow(QPainter &painter, const QSizeF &area, const Glow &glow, const QColor &color)
{
    if (color.alpha() == 0)
        return;
    QRadialGradient gradient(QPointF(area.width() * glow.x, area.height() * glow.y),
                             std::max(area.width(), area.height()) * glow.radius);
    gradient.setColorAt(0.0, color);
    gradient.setColorAt(1.0, Qt::transparent);
    painter.fillRect(QRectF(QPointF(0, 0), area), gradient);
}

QImage emptyPicture(QSize *size)
{
    if (size)
        *size = QSize(1, 1);
    QImage empty(1, 1, QImage::Format_RGB32);
    empty.fill(Qt::black);
    return empty;
}

// The small picture stretched over the area, as the window's renderer stretches it (each pixel
// sampled at its centre, between the four nearest pixels of the picture), and the pattern laid
// over it: one repeat tiled from the top-left corner, or drawn whole where it never repeats.
QImage withPattern(const QImage &small, const QSize &area, const QString &patternId)
{
    QImage whole(area, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&whole);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QRect(QPoint(0, 0), area), small);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    PatternImageProvider patterns;
    QSize tileSize;
    const QImage tile = patterns.requestImage(patternId, &tileSize, QSize());
    painter.fillRect(QRect(QPoint(0, 0), area), QBrush(tile));
    painter.end();
    return whole;
}

} // namespace

BackdropImageProvider::BackdropImageProvider()
    : QQuickImageProvider(QQuickImageProvider::Image)
{}

QImage BackdropImageProvider::requestImage(const QString &id, QSize *size, const QSize &)
{
    static const QRegularExpression pattern(
        QStringLiteral("^([0-9A-Fa-f]{6})/([0-9A-Fa-f]{6})/([0-9A-Fa-f]{8})/([0-9A-Fa-f]{8})/"
                       "(\\d{1,5})x(\\d{1,5})(?:/(.+))?$"));
    const QRegularExpressionMatch match = pattern.match(id);
    if (!match.hasMatch())
        return emptyPicture(size);
    const QSizeF area(match.captured(5).toInt(), match.captured(6).toInt());
    if (area.isEmpty() || area.width() > kLargestSide || area.height() > kLargestSide)
        return emptyPicture(size);
    const auto color = [&match](int field) {
        return QColor(QLatin1Char('#') + match.captured(field));
    };

    // Opaque: drawn first and under everything, it needs no blending.
    QImage image(int(std::ceil(area.width() / kScale)), int(std::ceil(area.height() / kScale)),
                 QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.scale(image.width() / area.width(), image.height() / area.height());
    QLinearGradient gradient(0, 0, 0, area.height());
    gradient.setColorAt(0.0, color(1));
    gradient.setColorAt(1.0, color(2));
    painter.fillRect(QRectF(QPointF(0, 0), area), gradient);
    paintGlow(painter, area, kGlow, color(3));
    paintGlow(painter, area, kSecondGlow, color(4));
    painter.end();
    const QString patternId = match.captured(7);
    if (!patternId.isEmpty())
        image = withPattern(image, area.toSize(), patternId);
    if (size)
        *size = image.size();
    return image;
}

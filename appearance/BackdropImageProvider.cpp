#include "appearance/BackdropImageProvider.h"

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

} // namespace

BackdropImageProvider::BackdropImageProvider()
    : QQuickImageProvider(QQuickImageProvider::Image)
{}

QImage BackdropImageProvider::requestImage(const QString &id, QSize *size, const QSize &)
{
    static const QRegularExpression pattern(
        QStringLiteral("^([0-9A-Fa-f]{6})/([0-9A-Fa-f]{6})/([0-9A-Fa-f]{8})/([0-9A-Fa-f]{8})/"
                       "(\\d{1,5})x(\\d{1,5})$"));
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
    if (size)
        *size = image.size();
    return image;
}

#include "appearance/GlowImageProvider.h"

#include <QColor>
#include <QPainter>
#include <QRegularExpression>

#include <cmath>
#include <vector>

namespace {

// A 14 px blur radius; the deviation follows the usual (radius + 1) / 3.33 rule.
constexpr int kBlurRadius = 14;
constexpr double kDeviation = (kBlurRadius + 1) / 3.3333;
constexpr int kLargestSide = 4096;

std::vector<float> gaussianKernel()
{
    std::vector<float> kernel(2 * kBlurRadius + 1);
    float sum = 0;
    for (int i = -kBlurRadius; i <= kBlurRadius; ++i) {
        const float weight = float(std::exp(-(i * i) / (2 * kDeviation * kDeviation)));
        kernel[size_t(i + kBlurRadius)] = weight;
        sum += weight;
    }
    for (float &weight : kernel)
        weight /= sum;
    return kernel;
}

// One pass of the separable blur over a coverage mask of width x height, along x or along y.
std::vector<float> blurPass(const std::vector<float> &mask, int width, int height, bool alongX)
{
    static const std::vector<float> kernel = gaussianKernel();
    std::vector<float> out(mask.size(), 0.0f);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float sum = 0;
            for (int k = -kBlurRadius; k <= kBlurRadius; ++k) {
                const int sx = alongX ? x + k : x;
                const int sy = alongX ? y : y + k;
                if (sx < 0 || sy < 0 || sx >= width || sy >= height)
                    continue;
                sum += mask[size_t(sy * width + sx)] * kernel[size_t(k + kBlurRadius)];
            }
            out[size_t(y * width + x)] = sum;
        }
    }
    return out;
}

std::vector<float> pillCoverage(int width, int height, int pillWidth, int pillHeight)
{
    QImage shape(width, height, QImage::Format_Alpha8);
    shape.fill(Qt::transparent);
    {
        QPainter painter(&shape);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        const qreal radius = pillHeight / 2.0;
        painter.drawRoundedRect(
            QRectF(GlowImageProvider::margin(), GlowImageProvider::margin(), pillWidth, pillHeight),
            radius, radius);
    }
    std::vector<float> coverage(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y) {
        const uchar *line = shape.constScanLine(y);
        for (int x = 0; x < width; ++x)
            coverage[size_t(y * width + x)] = line[x] / 255.0f;
    }
    return coverage;
}

} // namespace

GlowImageProvider::GlowImageProvider()
    : QQuickImageProvider(QQuickImageProvider::Image)
{}

int GlowImageProvider::margin()
{
    return kBlurRadius;
}

QImage GlowImageProvider::requestImage(const QString &id, QSize *size, const QSize &)
{
    static const QRegularExpression pattern(
        QStringLiteral("^([0-9A-Fa-f]{6})/(\\d{1,4})x(\\d{1,4})$"));
    const QRegularExpressionMatch match = pattern.match(id);
    const int pillWidth = match.hasMatch() ? match.captured(2).toInt() : 0;
    const int pillHeight = match.hasMatch() ? match.captured(3).toInt() : 0;
    if (pillWidth <= 0 || pillHeight <= 0 || pillWidth > kLargestSide ||
        pillHeight > kLargestSide) {
        if (size)
            *size = QSize(1, 1);
        QImage empty(1, 1, QImage::Format_ARGB32_Premultiplied);
        empty.fill(Qt::transparent);
        return empty;
    }
    const QColor color(QLatin1Char('#') + match.captured(1));
    const int width = pillWidth + 2 * margin();
    const int height = pillHeight + 2 * margin();
    const std::vector<float> glow =
        blurPass(blurPass(pillCoverage(width, height, pillWidth, pillHeight), width, height, true),
                 width, height, false);

    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int alpha = qBound(0, int(std::lround(glow[size_t(y * width + x)] * 255)), 255);
            line[x] = qRgba(color.red() * alpha / 255, color.green() * alpha / 255,
                            color.blue() * alpha / 255, alpha);
        }
    }
    if (size)
        *size = image.size();
    return image;
}

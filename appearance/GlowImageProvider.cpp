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

// The blur of a window of taps that all read the same value `value`: the taps' products summed in
// their order, as blurPass() sums them.
float uniformSum(float value, const std::vector<float> &kernel)
{
    float sum = 0;
    for (const float weight : kernel)
        sum += value * weight;
    return sum;
}

// Whether the lines of `length` values that start at `a` and at `b`, `step` apart, are equal.
bool sameLine(const std::vector<float> &values, size_t a, size_t b, size_t step, int length)
{
    for (int i = 0; i < length; ++i) {
        if (values[a + size_t(i) * step] != values[b + size_t(i) * step])
            return false;
    }
    return true;
}

// One pass of the separable blur over a coverage mask of width x height, along x or along y.
// A pill's mask repeats itself: along its straight middle every line across it is the same, so
// such a line takes the result of the one before; and most of a line is a run of one value
// (nothing outside, full cover inside), where a window of taps that lies wholly inside the run
// sums the same products in the same order as any other there, so it takes that sum, worked
// out once per run. Either way each result is exactly the one summed tap by tap.
std::vector<float> blurPass(const std::vector<float> &mask, int width, int height, bool alongX)
{
    static const std::vector<float> kernel = gaussianKernel();
    std::vector<float> out(mask.size(), 0.0f);
    const int lines = alongX ? height : width;
    const int length = alongX ? width : height;
    const size_t step = alongX ? 1 : size_t(width);
    std::vector<int> runEnd(static_cast<size_t>(length));
    const size_t lineStep = alongX ? size_t(width) : 1;
    for (int line = 0; line < lines; ++line) {
        const size_t first = size_t(line) * lineStep;
        const auto at = [&](int i) { return mask[first + size_t(i) * step]; };
        if (line > 0 && sameLine(mask, first - lineStep, first, step, length)) {
            for (int i = 0; i < length; ++i)
                out[first + size_t(i) * step] = out[first - lineStep + size_t(i) * step];
            continue;
        }
        // Where the run of equal values each place belongs to ends.
        runEnd[size_t(length - 1)] = length - 1;
        for (int i = length - 2; i >= 0; --i)
            runEnd[size_t(i)] = at(i) == at(i + 1) ? runEnd[size_t(i + 1)] : i;
        float runValue = 0;
        float runSum = 0;
        bool runSummed = false;
        for (int i = 0; i < length; ++i) {
            float sum = 0;
            if (i >= kBlurRadius && i + kBlurRadius < length &&
                runEnd[size_t(i - kBlurRadius)] >= i + kBlurRadius) {
                const float value = at(i);
                if (!runSummed || value != runValue) {
                    runValue = value;
                    runSum = uniformSum(value, kernel);
                    runSummed = true;
                }
                sum = runSum;
            } else {
                for (int k = -kBlurRadius; k <= kBlurRadius; ++k) {
                    if (i + k < 0 || i + k >= length)
                        continue;
                    sum += at(i + k) * kernel[size_t(k + kBlurRadius)];
                }
            }
            out[first + size_t(i) * step] = sum;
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

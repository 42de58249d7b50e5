#include "appearance/StickerImageProvider.h"

#include <QDebug>
#include <QImage>
#include <QImageReader>
#include <QList>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

using Texel = std::array<float, 4>;

// One level's texel (x, y), the edge repeated beyond it (clamped, as the renderer samples).
Texel texelAt(const QImage &level, int x, int y)
{
    x = std::clamp(x, 0, level.width() - 1);
    y = std::clamp(y, 0, level.height() - 1);
    const QRgb value = reinterpret_cast<const QRgb *>(level.constScanLine(y))[x];
    return {float(qRed(value)), float(qGreen(value)), float(qBlue(value)), float(qAlpha(value))};
}

// Linear sampling at (u, v), in texels of the level: the four nearest texel centres weighed.
Texel sampleAt(const QImage &level, float u, float v)
{
    const float x = u - 0.5f;
    const float y = v - 0.5f;
    const int x0 = int(std::floor(x));
    const int y0 = int(std::floor(y));
    const float fx = x - float(x0);
    const float fy = y - float(y0);
    const Texel a = texelAt(level, x0, y0);
    const Texel b = texelAt(level, x0 + 1, y0);
    const Texel c = texelAt(level, x0, y0 + 1);
    const Texel d = texelAt(level, x0 + 1, y0 + 1);
    Texel result{};
    for (size_t i = 0; i < result.size(); ++i) {
        const float top = a[i] + (b[i] - a[i]) * fx;
        const float bottom = c[i] + (d[i] - c[i]) * fx;
        result[i] = top + (bottom - top) * fy;
    }
    return result;
}

QRgb toPixel(const Texel &texel)
{
    const auto channel = [](float value) { return std::clamp(int(std::lround(value)), 0, 255); };
    return qRgba(channel(texel[0]), channel(texel[1]), channel(texel[2]), channel(texel[3]));
}

// A level of even sides halved: each pixel the rounded mean of its two by two, as the linear
// sampling at their common corner gives it.
void halved(const QImage &above, QImage &level)
{
    const int width = level.width();
    const int height = level.height();
    for (int y = 0; y < height; ++y) {
        const auto *top = reinterpret_cast<const QRgb *>(above.constScanLine(2 * y));
        const auto *bottom = reinterpret_cast<const QRgb *>(above.constScanLine(2 * y + 1));
        auto *line = reinterpret_cast<QRgb *>(level.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb a = top[2 * x], b = top[2 * x + 1], c = bottom[2 * x], d = bottom[2 * x + 1];
            // Two channels at a time, each in 16 bits of its own: four bytes and the 2 that
            // rounds fit without reaching the other.
            const auto mean = [&](int shift) {
                const auto pair = [shift](QRgb value) { return (value >> shift) & 0x00ff00ffu; };
                return ((pair(a) + pair(b) + pair(c) + pair(d) + 0x00020002u) >> 2) & 0x00ff00ffu;
            };
            line[x] = mean(0) | (mean(8) << 8);
        }
    }
}

// Each level after the first is the one above halved, sampled linearly at the centre of each
// new pixel: two by two pixels averaged where the sides are even.
QList<QImage> mipmapLevels(const QImage &picture, int deepest)
{
    QList<QImage> levels{picture};
    while (levels.size() <= deepest) {
        const QImage &above = levels.constLast();
        if (above.width() == 1 && above.height() == 1)
            break;
        QImage level(std::max(1, above.width() / 2), std::max(1, above.height() / 2),
                     QImage::Format_ARGB32_Premultiplied);
        if (above.width() % 2 == 0 && above.height() % 2 == 0) {
            halved(above, level);
            levels.append(level);
            continue;
        }
        const float sx = float(above.width()) / float(level.width());
        const float sy = float(above.height()) / float(level.height());
        for (int y = 0; y < level.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(level.scanLine(y));
            for (int x = 0; x < level.width(); ++x)
                line[x] = toPixel(sampleAt(above, (float(x) + 0.5f) * sx, (float(y) + 0.5f) * sy));
        }
        levels.append(level);
    }
    return levels;
}

// Where the pixels of a picture drawn at `drawn` sample one level, worked out once per column
// and per row rather than per pixel: for each, the two texels around its centre (clamped at the
// edge) and the weight of the second. The same sums as sampleAt() at each pixel's centre.
class LevelTaps
{
public:
    LevelTaps(const QImage &level, const QSize &drawn)
        : m_level(level)
        , m_columns(taps(drawn.width(), level.width()))
        , m_rows(taps(drawn.height(), level.height()))
    {}

    // One output row's two level rows and the weight of the second.
    struct Row
    {
        const QRgb *top;
        const QRgb *bottom;
        float weight;
    };

    Row row(int y) const
    {
        const Tap &tap = m_rows[size_t(y)];
        return {reinterpret_cast<const QRgb *>(m_level.constScanLine(tap.first)),
                reinterpret_cast<const QRgb *>(m_level.constScanLine(tap.second)), tap.weight};
    }

    Texel sample(const Row &row, int x) const
    {
        const Tap &column = m_columns[size_t(x)];
        const Texel a = texel(row.top[column.first]);
        const Texel b = texel(row.top[column.second]);
        const Texel c = texel(row.bottom[column.first]);
        const Texel d = texel(row.bottom[column.second]);
        Texel result{};
        for (size_t i = 0; i < result.size(); ++i) {
            const float upper = a[i] + (b[i] - a[i]) * column.weight;
            const float lower = c[i] + (d[i] - c[i]) * column.weight;
            result[i] = upper + (lower - upper) * row.weight;
        }
        return result;
    }

private:
    struct Tap
    {
        int first;
        int second;
        float weight;
    };

    static Texel texel(QRgb value)
    {
        return {float(qRed(value)), float(qGreen(value)), float(qBlue(value)),
                float(qAlpha(value))};
    }

    // Output pixel i of n, at its centre in a level `texels` wide.
    static std::vector<Tap> taps(int n, int texels)
    {
        std::vector<Tap> result(size_t(std::max(0, n)));
        for (int i = 0; i < n; ++i) {
            const float centre = (float(i) + 0.5f) / float(n) * float(texels) - 0.5f;
            const int first = int(std::floor(centre));
            result[size_t(i)] = {std::clamp(first, 0, texels - 1),
                                 std::clamp(first + 1, 0, texels - 1), centre - float(first)};
        }
        return result;
    }

    const QImage &m_level;
    std::vector<Tap> m_columns;
    std::vector<Tap> m_rows;
};

} // namespace

StickerImageProvider::StickerImageProvider()
    : QQuickImageProvider(QQuickImageProvider::Image)
{}

QImage StickerImageProvider::drawnAt(const QImage &source, const QSize &target)
{
    if (source.isNull() || target.isEmpty())
        return source;
    const QImage picture = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QSize drawn = picture.size().scaled(target, Qt::KeepAspectRatio).expandedTo({1, 1});
    // The scale of the larger side picks the levels, as the renderer's does.
    const float scale = std::max(float(picture.width()) / float(drawn.width()),
                                 float(picture.height()) / float(drawn.height()));
    const float lod = std::max(0.0f, std::log2(scale));
    const int upper = int(std::floor(lod));
    const QList<QImage> levels = mipmapLevels(picture, upper + 1);
    const float between = lod - float(upper);
    const LevelTaps fine(levels.at(std::min<qsizetype>(upper, levels.size() - 1)), drawn);
    const LevelTaps coarse(levels.at(std::min<qsizetype>(upper + 1, levels.size() - 1)), drawn);

    QImage result(drawn, QImage::Format_ARGB32_Premultiplied);
    const int width = drawn.width();
    for (int y = 0; y < drawn.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(result.scanLine(y));
        const LevelTaps::Row fineRow = fine.row(y);
        const LevelTaps::Row coarseRow = coarse.row(y);
        for (int x = 0; x < width; ++x) {
            const Texel a = fine.sample(fineRow, x);
            if (between <= 0.0f) {
                line[x] = toPixel(a);
                continue;
            }
            const Texel b = coarse.sample(coarseRow, x);
            Texel mixed{};
            for (size_t i = 0; i < mixed.size(); ++i)
                mixed[i] = a[i] + (b[i] - a[i]) * between;
            line[x] = toPixel(mixed);
        }
    }
    return result;
}

QImage StickerImageProvider::requestImage(const QString &id, QSize *size,
                                          const QSize &requestedSize)
{
    QImageReader reader(QLatin1Char(':') + id);
    const QImage picture = reader.read();
    if (picture.isNull())
        qWarning().noquote() << "No sticker picture" << id << "-" << reader.errorString();
    const QImage result = drawnAt(picture, requestedSize);
    if (size)
        *size = result.size();
    return result;
}

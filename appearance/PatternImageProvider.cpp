/*
 * Turns a textual request into a faint pattern on a transparent picture. The request is checked
 * and split into kind, colours and strength; a kind that repeats is painted as one tile, the
 * others at the size asked. Dots, petals, hearts and stars are drawn cell by cell on a lattice,
 * gingham and grid as straight bands or lines. Lattice periods, the modulo arithmetic that varies
 * the cells and the tile size depend on each other: change them together, or seams appear between
 * tiles.
 */
#include "appearance/PatternImageProvider.h"

#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>

#include <cmath>
#include <functional>

namespace {

constexpr int kLargestSide = 8192;
constexpr double kPi = 3.14159265358979323846;

// One lattice of cells: rows `step * rowFactor` apart, odd rows shifted by half a step.
struct Lattice
{
    double step;
    double rowFactor;
    int rowPeriod; // rows after which colours and sizes repeat (0: they never do)
    int columnPeriod;
};

// A repeating lattice needs an even row period, because odd rows are shifted, and one that holds
// whole colour and size cycles. Dots change colour in cycles of 3, hence 6 rows and 3 columns. A
// zero step marks a kind not made of cells.
Lattice latticeOf(const QString &kind)
{
    if (kind == QLatin1String("dots"))
        return {34, 1, 6, 3};
    if (kind == QLatin1String("petals"))
        return {120, 0.9, 6, 2};
    if (kind == QLatin1String("hearts"))
        return {90, 0.85, 2, 2};
    if (kind == QLatin1String("stars"))
        return {96, 0.8, 0, 0};
    return {0, 0, 0, 0};
}

int wrapped(int value, int period)
{
    // In C++ the remainder of a negative value is not positive, so the period is added and reduced
    // again: -1 with period 6 gives 5.
    return period > 0 ? ((value % period) + period) % period : value;
}

QColor withAlpha(const QColor &color, double alpha)
{
    QColor out = color;
    // Some cells scale the strength by up to 1.2, which can take it past 1.
    out.setAlphaF(float(std::clamp(alpha, 0.0, 1.0)));
    return out;
}

void flower(QPainter &p, double x, double y, double r)
{
    // The five circles overlap and are drawn one by one, so a translucent brush gets denser where
    // neighbours meet. They reach 1.04 * r from the centre.
    for (int i = 0; i < 5; ++i) {
        const double a = i * 2 * kPi / 5;
        QPainterPath petal;
        petal.addEllipse(QRectF(x + std::cos(a) * r * 0.62 - r * 0.42,
                                y + std::sin(a) * r * 0.62 - r * 0.42, r * 0.84, r * 0.84));
        p.drawPath(petal);
    }
}

// Here `y` is the top of the shape's box, not its centre: the tip lies at y + s, so a heart of 16
// hangs 16 below its lattice point.
void heart(QPainter &p, double x, double y, double s)
{
    QPainterPath path(QPointF(x, y + 0.35 * s));
    path.cubicTo(x, y, x - 0.5 * s, y, x - 0.5 * s, y + 0.35 * s);
    path.cubicTo(x - 0.5 * s, y + 0.65 * s, x, y + 0.8 * s, x, y + s);
    path.cubicTo(x, y + 0.8 * s, x + 0.5 * s, y + 0.65 * s, x + 0.5 * s, y + 0.35 * s);
    path.cubicTo(x + 0.5 * s, y, x, y, x, y + 0.35 * s);
    p.drawPath(path);
}

void sparkle(QPainter &p, double x, double y, double s)
{
    QPainterPath path(QPointF(x, y - s));
    path.quadTo(x, y, x + s, y);
    path.quadTo(x, y, x, y + s);
    path.quadTo(x, y, x - s, y);
    path.quadTo(x, y, x, y - s);
    p.drawPath(path);
}

// Draws one cell; `row` and `col` are the cell's place in the lattice, which picks its colour,
// size and offset.
void drawCell(QPainter &p, const QString &kind, int row, int col, double x, double y,
              const QColor &ink, const QColor &ink2, double alpha)
{
    p.setPen(Qt::NoPen);
    if (kind == QLatin1String("dots")) {
        p.setBrush(withAlpha((row + col) % 3 == 0 ? ink2 : ink, alpha));
        QPainterPath dot;
        dot.addEllipse(QRectF(x - 3.5, y - 3.5, 7, 7));
        p.drawPath(dot);
    } else if (kind == QLatin1String("petals")) {
        p.setBrush(withAlpha((row + col) % 2 == 1 ? ink2 : ink, alpha));
        // `col * 3` drops out modulo 3, so the size follows the row alone: 9, 11 and 13 for rows
        // 0, 1 and 2. That is why a column period of 2 is enough.
        flower(p, x, y, 9 + ((row * 7 + col * 3) % 3) * 2);
    } else if (kind == QLatin1String("hearts")) {
        p.setBrush(withAlpha((row + col) % 2 == 1 ? ink2 : ink, alpha * 1.1));
        heart(p, x, y, 16);
    } else if (kind == QLatin1String("stars")) {
        p.setBrush(withAlpha((row + col) % 3 != 0 ? ink : ink2, alpha * 1.2));
        // The offsets stay within 11 across and 9 down only for non-negative indices, which holds
        // because stars are painted from row and column 0.
        sparkle(p, x + ((row * 13 + col * 29) % 23) - 11, y + ((row * 17 + col * 7) % 19) - 9,
                5 + ((row + col * 2) % 3) * 3);
    }
}

// Cells from `firstRow`/`firstCol` until the area is covered; indices wrap by the lattice's
// periods so a tile's edges continue into the next tile.
void paintLattice(QPainter &p, const QString &kind, const Lattice &lattice, const QSizeF &area,
                  int firstRow, int firstCol, const QColor &ink, const QColor &ink2, double alpha)
{
    const double step = lattice.step;
    // The bound runs one step past the area so that shapes centred beyond the edge still show
    // their near part: a dots tile 102 wide gets columns -1 to 3.
    for (int row = firstRow; row * step * lattice.rowFactor < area.height() + step; ++row) {
        const int r = wrapped(row, lattice.rowPeriod);
        for (int col = firstCol; col * step < area.width() + step; ++col) {
            const int c = wrapped(col, lattice.columnPeriod);
            // The wrapped row is tested because -1 % 2 is -1, which would leave row -1 unshifted.
            // The position itself uses the unwrapped indices.
            const double x = col * step + (r % 2 == 1 ? step / 2 : 0);
            drawCell(p, kind, r, c, x, row * step * lattice.rowFactor, ink, ink2, alpha);
        }
    }
}

void paintStripes(QPainter &p, const QString &kind, const QSizeF &area, const QColor &ink,
                  double alpha)
{
    if (kind == QLatin1String("gingham")) {
        const QColor fill = withAlpha(ink, alpha * 0.65);
        // The two directions are painted over each other, so their crossings come out denser: two
        // layers at 0.13 give about 0.24.
        for (double x = 0; x < area.width(); x += 44)
            p.fillRect(QRectF(x, 0, 22, area.height()), fill);
        for (double y = 0; y < area.height(); y += 44)
            p.fillRect(QRectF(0, y, area.width(), 22), fill);
    } else if (kind == QLatin1String("grid")) {
        p.setPen(QPen(withAlpha(ink, alpha * 1.1), 1));
        QPainterPath lines;
        // The half pixel centres the 1-pixel pen on a pixel, which keeps the lines sharp under
        // antialiasing. Stroking them as one path keeps the crossings from being painted twice.
        for (double x = 0.5; x < area.width(); x += 30) {
            lines.moveTo(x, 0);
            lines.lineTo(x, area.height());
        }
        for (double y = 0.5; y < area.height(); y += 30) {
            lines.moveTo(0, y);
            lines.lineTo(area.width(), y);
        }
        p.drawPath(lines);
    }
}

// The size of one repeat of the pattern, or an empty size where it never repeats.
QSize tileOf(const QString &kind)
{
    if (kind == QLatin1String("gingham"))
        return {44, 44};
    if (kind == QLatin1String("grid"))
        return {30, 30};
    const Lattice lattice = latticeOf(kind);
    if (lattice.rowPeriod == 0)
        return {};
    // Rounding keeps an inexact product such as 90 * 0.85 * 2 from losing a pixel to truncation;
    // hearts give 180 by 153.
    return {int(std::lround(lattice.step * lattice.columnPeriod)),
            int(std::lround(lattice.step * lattice.rowFactor * lattice.rowPeriod))};
}

QImage blankImage(const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// The pattern over `area`; drawing from row and column `first` (-1 for a tile, whose
// neighbours' shapes run across its edges).
QImage paint(const QString &kind, const QColor &ink, const QColor &ink2, double alpha,
             const QSize &area, int first)
{
    QImage image = blankImage(area);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const Lattice lattice = latticeOf(kind);
    if (lattice.step > 0)
        paintLattice(painter, kind, lattice, area, first, first, ink, ink2, alpha);
    else
        paintStripes(painter, kind, area, ink, alpha);
    return image;
}

} // namespace

PatternImageProvider::PatternImageProvider()
    : QQuickImageProvider(QQuickImageProvider::Image)
{}

QImage PatternImageProvider::paintWhole(const QString &kind, const QColor &ink, const QColor &ink2,
                                        double alpha, const QSize &size)
{
    return paint(kind, ink, ink2, alpha, size, 0);
}

QImage PatternImageProvider::requestImage(const QString &id, QSize *size, const QSize &)
{
    static const QRegularExpression pattern(
        QStringLiteral("^(dots|petals|hearts|stars|gingham|grid)/([0-9A-Fa-f]{6})/([0-9A-Fa-f]{6})/"
                       "(\\d{1,4})/(\\d{1,5})x(\\d{1,5})$"));
    const QRegularExpressionMatch match = pattern.match(id);
    const QSize area =
        match.hasMatch() ? QSize(match.captured(5).toInt(), match.captured(6).toInt()) : QSize();
    // The expression admits sides from 0 to 99999, so both ends are tested here, for tiled kinds
    // too although their tile ignores the size.
    if (area.isEmpty() || area.width() > kLargestSide || area.height() > kLargestSide) {
        if (size)
            *size = QSize(1, 1);
        return blankImage(QSize(1, 1));
    }
    const QString kind = match.captured(1);
    const QColor ink(QLatin1Char('#') + match.captured(2));
    const QColor ink2(QLatin1Char('#') + match.captured(3));
    // Four digits allow up to 9999, hence the cap: 120 gives 0.12 and 1500 gives 1.
    const double alpha = std::min(1.0, match.captured(4).toInt() / 1000.0);
    const QSize tile = tileOf(kind);
    const QImage image = tile.isEmpty() ? paint(kind, ink, ink2, alpha, area, 0)
                                        : paint(kind, ink, ink2, alpha, tile, -1);
    if (size)
        *size = image.size();
    return image;
}

#include "qml/components/MonthDayChips.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QQuickWindow>

#include <algorithm>
#include <cmath>

namespace {

constexpr qreal kChipHeight = 16;
constexpr qreal kChipStep = 18;   // a chip and the gap below it
constexpr qreal kMoreHeight = 13; // the "+N more" line
constexpr qreal kChipRadius = 5;
constexpr qreal kIconSize = 11;
constexpr qreal kStickerSize = 13;
constexpr qreal kGap = 4;
// The cell keeps 4 px below its chips; the item starts where they do.
constexpr qreal kBottomMargin = 4;

// Where a chip's row puts its parts, left to right: the task's mark or the event's sticker, the
// start time (its width, or -1 where none shows), the title.
struct RowPlaces
{
    qreal mark = -1;
    qreal time = -1;
    qreal title = 0;
};

RowPlaces rowPlaces(const MonthChipSource::Chip &chip, qreal timeWidth)
{
    RowPlaces places;
    qreal x = !chip.task && !chip.allDay ? 7 : 5;
    if (chip.task || !chip.icon.isEmpty()) {
        places.mark = x;
        x += (chip.task ? kIconSize : kStickerSize) + kGap;
    }
    if (timeWidth >= 0) {
        places.time = x;
        x += timeWidth + kGap;
    }
    places.title = x;
    return places;
}

} // namespace

qreal MonthDayChips::titleRoom(MonthChipSource *source, const MonthChipSource::Chip &chip,
                               const QString &time, qreal chipWidth)
{
    const qreal timeWidth = time.isEmpty() ? -1 : source->timeWidth(time);
    return std::max<qreal>(0, chipWidth - kGap - rowPlaces(chip, timeWidth).title);
}

MonthDayChips::MonthDayChips(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void MonthDayChips::setSource(MonthChipSource *source)
{
    if (m_source == source)
        return;
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (m_source) {
        connect(m_source, &MonthChipSource::changed, this, &MonthDayChips::invalidate);
        connect(m_source, &MonthChipSource::lookChanged, this, [this] {
            invalidate();
            update();
        });
    }
    emit sourceChanged();
    invalidate();
}

void MonthDayChips::setDay(int day)
{
    if (m_day == day)
        return;
    m_day = day;
    emit dayChanged();
    invalidate();
}

void MonthDayChips::setChipWidth(qreal width)
{
    if (m_chipWidth == width)
        return;
    m_chipWidth = width;
    emit chipWidthChanged();
    update();
}

void MonthDayChips::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.height() != oldGeometry.height())
        invalidate();
    else if (newGeometry.width() != oldGeometry.width())
        update();
}

// Many changes land together on a switch (the day, the month's entries): the chips are laid
// out once, before the frame, or at once when read.
void MonthDayChips::invalidate()
{
    m_dirty = true;
    polish();
}

void MonthDayChips::updatePolish()
{
    const Shown before = m_shown;
    const Shown &now = shown();
    const QString more = moreText();
    setImplicitWidth(more.isEmpty() || !m_source ? 0 : kGap + m_source->timeWidth(more));
    if (now == before)
        return;
    update();
    emit shownChanged();
}

const MonthDayChips::Shown &MonthDayChips::shown() const
{
    if (m_dirty) {
        m_shown = layOut();
        m_dirty = false;
    }
    return m_shown;
}

MonthDayChips::Shown MonthDayChips::layOut() const
{
    Shown out;
    const MonthChipSource::Day *entries = m_source && m_day > 0 ? m_source->day(m_day) : nullptr;
    if (!entries)
        return out;
    // All fit, or as many as leave room for the "+N more" line.
    const qreal room = height() - kBottomMargin;
    const int total = entries->total;
    const int fit =
        total * kChipStep <= room
            ? total
            : std::max(0, static_cast<int>(std::floor((room - kMoreHeight) / kChipStep)));
    const int drawn = std::min<int>(fit, entries->chips.size());
    out.chips = entries->chips.mid(0, drawn);
    for (const MonthChipSource::Chip &chip : std::as_const(out.chips))
        out.times.append(m_source->shownTime(chip));
    out.more = total - fit;
    return out;
}

QStringList MonthDayChips::titles() const
{
    QStringList out;
    for (const MonthChipSource::Chip &chip : shown().chips)
        out.append(chip.title);
    return out;
}

QStringList MonthDayChips::times() const
{
    QStringList out;
    for (const QString &time : shown().times) {
        if (!time.isEmpty())
            out.append(time);
    }
    return out;
}

QString MonthDayChips::moreText() const
{
    const int more = shown().more;
    return more > 0 ? QStringLiteral("+%1 more").arg(more) : QString();
}

QString MonthDayChips::spoken() const
{
    QStringList parts;
    const Shown &now = shown();
    for (qsizetype i = 0; i < now.chips.size(); ++i)
        parts.append(now.times.at(i).isEmpty()
                         ? now.chips.at(i).title
                         : now.times.at(i) + QLatin1Char(' ') + now.chips.at(i).title);
    const QString more = moreText();
    if (!more.isEmpty())
        parts.append(more);
    return parts.join(QStringLiteral(", "));
}

void MonthDayChips::paint(QPainter *painter)
{
    if (!m_source)
        return;
    const Shown &now = shown();
    m_source->noteChipWidth(m_chipWidth);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    for (qsizetype i = 0; i < now.chips.size(); ++i)
        paintChip(painter, now.chips.at(i), now.times.at(i), i * kChipStep);
    if (now.more > 0) {
        // In the time font, so it is kept shaped with the times: most days of a busy month
        // say the same few counts.
        painter->setPen(m_source->textSecondary());
        const QPointF top(kGap, now.chips.size() * kChipStep);
        for (const QGlyphRun &run : m_source->timeRuns(moreText()).runs)
            painter->drawGlyphRun(top, run);
    }
}

// Where the chip lands on whole pixels of the item's picture, its ground is the kept picture
// of that tint and width; elsewhere (a scaled or fractional place) it is drawn as a path.
void MonthDayChips::paintGround(QPainter *painter, const QColor &tint, qreal y)
{
    const QTransform &device = painter->deviceTransform();
    const QPointF at = device.map(QPointF(0, y));
    const bool wholePixels = device.type() <= QTransform::TxTranslate &&
                             at.x() == std::round(at.x()) && at.y() == std::round(at.y());
    if (wholePixels) {
        painter->drawImage(QPointF(0, y),
                           m_source->chipGround(tint, m_chipWidth, kChipHeight, kChipRadius));
        return;
    }
    painter->setPen(Qt::NoPen);
    painter->setBrush(tint);
    painter->drawRoundedRect(QRectF(0, y, m_chipWidth, kChipHeight), kChipRadius, kChipRadius);
}

void MonthDayChips::paintChip(QPainter *painter, const MonthChipSource::Chip &chip,
                              const QString &time, qreal y)
{
    const bool dark = m_source->darkMode();
    const bool timed = !chip.task && !chip.allDay;
    const QColor color = m_source->chipColor(chip);
    QColor tint = color;
    tint.setAlphaF(chip.allDay ? (dark ? 0.42 : 0.30) : (dark ? 0.24 : 0.15));
    paintGround(painter, tint, y);
    if (timed)
        painter->fillRect(QRectF(0, y, 3, kChipHeight), color);

    const qreal middle = y + kChipHeight / 2;
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const RowPlaces places = rowPlaces(chip, time.isEmpty() ? -1 : m_source->timeWidth(time));
    if (chip.task) {
        const QImage icon = m_source->taskIcon(chip.completed, kIconSize, ratio);
        painter->drawImage(QRectF(places.mark, middle - kIconSize / 2, kIconSize, kIconSize), icon);
    } else if (!chip.icon.isEmpty()) {
        const QImage sticker = m_source->sticker(chip.icon, kStickerSize, ratio);
        if (!sticker.isNull()) {
            const QSizeF size =
                QSizeF(sticker.size()).scaled(kStickerSize, kStickerSize, Qt::KeepAspectRatio);
            painter->drawImage(QRectF(places.mark + (kStickerSize - size.width()) / 2,
                                      middle - size.height() / 2, size.width(), size.height()),
                               sticker);
        }
    }
    if (places.time >= 0) {
        painter->setPen(dark ? color.lighter(120) : color.darker(135));
        const QPointF top(places.time, middle - QFontMetricsF(m_source->timeFont()).height() / 2);
        for (const QGlyphRun &run : m_source->timeRuns(time).runs)
            painter->drawGlyphRun(top, run);
    }
    const qreal x = places.title;
    const qreal room = titleRoom(m_source, chip, time, m_chipWidth);
    if (room <= 0)
        return;
    if (chip.task && chip.completed) {
        // A done task's line is struck through as a line of text strikes it.
        QFont font = m_source->titleFont();
        font.setStrikeOut(true);
        const QFontMetricsF metrics(font);
        painter->setFont(font);
        painter->setPen(m_source->textMuted());
        painter->drawText(QPointF(x, middle - metrics.height() / 2 + metrics.ascent()),
                          metrics.elidedText(chip.title, Qt::ElideRight, room));
        return;
    }
    painter->setPen(m_source->textPrimary());
    // The runs are laid out from the line's top, their baseline at the font's ascent.
    const QPointF top(x, middle - QFontMetricsF(m_source->titleFont()).height() / 2);
    for (const QGlyphRun &run : m_source->titleRuns(chip.title, room))
        painter->drawGlyphRun(top, run);
}

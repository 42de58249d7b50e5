#include "app/WindowFit.h"

#include <algorithm>

namespace {

constexpr int defaultWidth = 1280;
constexpr int defaultHeight = 820;
constexpr int defaultMargin = 80;

// The client area left inside `area` once the frame is drawn around the window.
QRect clientArea(const QRect &area, const QMargins &frame)
{
    return area.marginsRemoved(frame);
}

} // namespace

QSize WindowFit::minimumSize(QSize designed, const QRect &area, const QMargins &frame)
{
    const QRect room = clientArea(area, frame);
    return designed.boundedTo(QSize(std::max(1, room.width()), std::max(1, room.height())));
}

QRect WindowFit::defaultGeometry(const QRect &area, QSize minimum, const QMargins &frame)
{
    const QRect room = clientArea(area, frame);
    const QSize least = minimum.boundedTo(room.size());
    const int w = std::max(std::min(defaultWidth, area.width() - defaultMargin), least.width());
    const int h = std::max(std::min(defaultHeight, area.height() - defaultMargin), least.height());
    // Centred on the area's centre point; on an even-sized area that point lies half a pixel
    // up and left of the middle, so the window does too.
    const QPoint centre = area.center();
    return keptInside(QRect(centre.x() - w / 2, centre.y() - h / 2, w, h), area, frame);
}

QRect WindowFit::keptInside(const QRect &geometry, const QRect &area, const QMargins &frame)
{
    const QRect room = clientArea(area, frame);
    if (room.isEmpty())
        return geometry;
    const int w = std::min(geometry.width(), room.width());
    const int h = std::min(geometry.height(), room.height());
    const int x = std::clamp(geometry.x(), room.left(), room.left() + room.width() - w);
    const int y = std::clamp(geometry.y(), room.top(), room.top() + room.height() - h);
    return QRect(x, y, w, h);
}

#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

// Keeps the main window on the screen it shows on. All sizes are in device-independent pixels;
// `area` is the screen's free area (less the taskbar) and `frame` the window manager's
// decoration around the window's client area (empty before the window is first shown).
class WindowFit
{
public:
    // The smallest client size the window may take: the designed one, but never more than the
    // free area leaves once the frame is drawn around it.
    static QSize minimumSize(QSize designed, const QRect &area, const QMargins &frame);

    // Where a first start puts the window: 1280 x 820 at most, 80 short of the area and never
    // smaller than `minimum`, centred on the area's centre point.
    static QRect defaultGeometry(const QRect &area, QSize minimum, const QMargins &frame);

    // A client geometry shrunk and moved as little as needed so that the window, frame
    // included, lies inside the area.
    static QRect keptInside(const QRect &geometry, const QRect &area, const QMargins &frame);

private:
    WindowFit() = delete;
};

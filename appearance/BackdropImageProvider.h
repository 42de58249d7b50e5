#pragma once

#include <QQuickImageProvider>

// Serves "image://backdrop/<top RRGGBB>/<bottom RRGGBB>/<glow AARRGGBB>/<second glow AARRGGBB>/
// <W>x<H>": the window's backdrop for an area of W x H, the theme's gradient from top to bottom
// under two soft radial glows (the first in the top-right corner, the second in the bottom-left),
// painted at a quarter of the size and meant to be stretched over the area. Nothing in it is
// sharper than a few pixels, so the stretched picture looks the same as one painted at full
// size, at a sixteenth of the memory; a window-sized offscreen layer with its depth buffer cost
// 8 MB on a software rasteriser.
//
// "image://backdrop/<as above>/<a pattern id of PatternImageProvider>" is the whole backdrop at
// the area's own size: the stretched picture as the window draws it, with the pattern laid
// over it from the top-left corner. Drawn as one opaque picture, pixel for pixel and with no
// filtering, it is a fraction of the work of a stretched picture and a blended pattern at every
// frame of a software rasteriser; it costs a window-sized picture.
class BackdropImageProvider : public QQuickImageProvider
{
public:
    BackdropImageProvider();

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

    // How many times smaller than the area the picture is painted.
    static constexpr int kScale = 4;
};

#pragma once

#include <QQuickImageProvider>

// Serves "image://backdrop/<top RRGGBB>/<bottom RRGGBB>/<glow AARRGGBB>/<second glow AARRGGBB>/
// <W>x<H>": the window's backdrop for an area of W x H, the theme's gradient from top to bottom
// under two soft radial glows (the first in the top-right corner, the second in the bottom-left),
// painted at a quarter of the size and meant to be stretched over the area. Nothing in it is
// sharper than a few pixels, so the stretched picture looks the same as one painted at full
// size, at a sixteenth of the memory; a window-sized offscreen layer with its depth buffer cost
// 8 MB on a software rasteriser.
class BackdropImageProvider : public QQuickImageProvider
{
public:
    BackdropImageProvider();

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

    // How many times smaller than the area the picture is painted.
    static constexpr int kScale = 4;
};

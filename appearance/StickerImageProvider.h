#pragma once

#include <QQuickImageProvider>

// Serves "image://sticker/<path of a picture in the resources>" at the requested size, as the
// scene graph would draw the full picture mipmapped at that size: its mipmap levels are made
// here, each two by two pixels averaged from the one above, and every pixel of the answer is
// sampled from the two levels that bracket its scale, linearly within each and between them.
// Drawn one to one it looks as the mipmapped picture does, and the renderer makes no mipmaps
// (the software renderer makes them, with a shader of their own, in the frame after the
// picture arrives). The engine may call it from its image-loading thread; it keeps nothing.
class StickerImageProvider : public QQuickImageProvider
{
public:
    StickerImageProvider();

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

    // The picture as drawn mipmapped at `target` pixels (its aspect kept within them).
    static QImage drawnAt(const QImage &picture, const QSize &target);
};

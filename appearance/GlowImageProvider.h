#pragma once

#include <QQuickImageProvider>

// Serves "image://glow/<RRGGBB>/<width>x<height>": a pill of that size and colour, softly
// blurred, with a margin of `margin()` on every side for the blur to fade out in. A button
// draws it under itself as its glow: a picture made once costs far less than a live shadow
// effect, which builds and compiles its blur shaders at run time.
class GlowImageProvider : public QQuickImageProvider
{
public:
    GlowImageProvider();

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

    static int margin();
};

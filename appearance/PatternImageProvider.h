#pragma once

#include <QQuickImageProvider>

// Serves "image://pattern/<kind>/<ink RRGGBB>/<second ink RRGGBB>/<strength in thousandths>/<WxH>":
// the backdrop's faint pattern ("dots", "petals", "hearts", "stars", "gingham" or "grid"). A
// pattern that repeats comes as one tile, to be tiled from the top-left corner; the scattered
// stars come at the size asked (WxH matters only for them). A tile costs a fraction of a
// window-sized picture.
class PatternImageProvider : public QQuickImageProvider
{
public:
    PatternImageProvider();

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

    // The pattern drawn over the whole of an area of the given size, never as a tile.
    static QImage paintWhole(const QString &kind, const QColor &ink, const QColor &ink2,
                             double alpha, const QSize &size);
};

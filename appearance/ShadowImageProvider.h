#pragma once

#include <QQuickImageProvider>

// Serves "image://shadow/<RRGGBB>/<alpha>/<radius>/<pixel ratio>/<part>": the parts of a card's
// soft shadow that show around the card, cut to where they show, in the shadow's colour. The shadow
// is two rounded layers under the card (the inner one 4 px in and 6 px down, the outer one fainter
// and 6 px wider all round); only a band below the card with its lower corners and a 2 px hairline
// at each side are not covered by the card. "band" is that lower band, from the top of the
// rounded corners to the shadow's bottom, drawn as three patches (the middle column stretches
// across the card); "left" and "right" are the hairlines, whose last row stretches down the
// card's side. One small picture per colour, corner and pixel ratio serves every card, with no
// clipping.
class ShadowImageProvider : public QQuickImageProvider
{
public:
    ShadowImageProvider();

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

    // Where the shadow reaches past the card: to each side and below.
    static constexpr int kSideReach = 2;
    static constexpr int kBelowReach = 16;
    // The band's fixed corner patches, each this wide (from the shadow's outer edge); the
    // column between them is the same all along the card.
    static int cornerPatchWidth(int radius);
    // The hairlines' rows down to this one follow the shadow's rounded top; below it they are
    // the same all the way down.
    static int sideCurveHeight(int radius);
};

#include "appearance/ImageProviders.h"

#include "appearance/BackdropImageProvider.h"
#include "appearance/GlowImageProvider.h"
#include "appearance/IconImageProvider.h"
#include "appearance/PatternImageProvider.h"
#include "appearance/ShadowImageProvider.h"
#include "appearance/StickerImageProvider.h"

#include <QQmlEngine>

void installImageProviders(QQmlEngine &engine)
{
    // The engine takes ownership of each provider, so none is deleted here. Register them before
    // loading QML that requests their pictures.
    engine.addImageProvider(QStringLiteral("icon"), new IconImageProvider);
    engine.addImageProvider(QStringLiteral("glow"), new GlowImageProvider);
    engine.addImageProvider(QStringLiteral("pattern"), new PatternImageProvider);
    engine.addImageProvider(QStringLiteral("backdrop"), new BackdropImageProvider);
    engine.addImageProvider(QStringLiteral("shadow"), new ShadowImageProvider);
    engine.addImageProvider(QStringLiteral("sticker"), new StickerImageProvider);
}

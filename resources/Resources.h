#pragma once

#include <QStringList>

// Registers the compiled-in fonts, icons, stickers, images and migrations. The trees live in
// a static library, so nothing would pull their initialisers in without this call.
void tandryInitResources();

// The resource paths of the bundled fonts (":/fonts/…ttf").
QStringList tandryFontFiles();

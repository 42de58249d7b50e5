#pragma once

#include <QColor>
#include <QVariantMap>

namespace TandryTest {

// The light design tokens the QML stand-in themes start from: the default rose palette, the
// body font family at fixed sizes and animations switched off.
QVariantMap lightThemeTokens();

// The real theme's readable-colour rule for the stand-ins' textOn: white unless the dark text
// ("#1D1420" at night, the light tokens' text by day) is more than a third more legible.
QColor readableTextOn(const QColor &background, bool darkMode);

} // namespace TandryTest

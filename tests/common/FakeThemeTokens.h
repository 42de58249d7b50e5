#pragma once

#include <QVariantMap>

namespace TandryTest {

// The light design tokens the QML stand-in themes start from: the default rose palette, the
// body font family at fixed sizes and animations switched off.
QVariantMap lightThemeTokens();

} // namespace TandryTest

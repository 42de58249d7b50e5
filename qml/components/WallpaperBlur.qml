import QtQuick
import Qt5Compat.GraphicalEffects as Effects

// The blurred wallpaper of the backdrop.
Effects.FastBlur {
    objectName: "wallpaperBlur"
    radius: Theme.wallpaperBlur * 64
    transparentBorder: false
}

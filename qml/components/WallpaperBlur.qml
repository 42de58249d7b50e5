import QtQuick
import Qt5Compat.GraphicalEffects

// The blurred wallpaper of the backdrop. A file of its own, loaded only when a wallpaper is
// blurred, so the effects module stays out of every other start.
FastBlur {
    objectName: "wallpaperBlur"
    radius: Theme.wallpaperBlur * 64
    transparentBorder: false
}

import QtQuick
import "../widgets/util.js" as U

// The layered backdrop of the window: theme gradient, two soft glows, a faint pattern, the
// user's blurred wallpaper and drifting stickers. Everything follows Theme by binding.
Item {
    id: root

    // The drifting stickers join once the window has shown what it opened for: their pictures
    // load and their frames run only after that.
    property bool stickersWanted: true
    // Set where the backdrop is drawn scaled, as a grab made smaller than the window is.
    property bool drawnScaled: false
    readonly property bool _hasWallpaper: Theme.wallpaper !== ""
    // The software scene graph draws no shader effects: show the plain wallpaper there.
    readonly property bool _canBlur: GraphicsInfo.api !== GraphicsInfo.Software
    readonly property bool _blurOn: _canBlur && Theme.wallpaperBlur > 0.01
    readonly property bool _wallpaperReady: _hasWallpaper && wallpaperImage.status === Image.Ready

    function _hexArgb(c, alpha) {
        return ("0" + Math.round(alpha * 255).toString(16)).slice(-2) + U.hexRgb(c)
    }

    // The gradient and the two soft glows change only with the theme or the window's size: one
    // picture, painted small and stretched (nothing in it is sharp), drawn first and opaque.
    // Every frame of a scroll or an animation draws it as a single picture, and it costs a
    // fraction of the memory of a window-sized offscreen layer.
    Item {
        id: backdrop
        objectName: "backdrop"
        anchors.fill: parent

        readonly property string _area: Math.ceil(width) + "x" + Math.ceil(height)
        readonly property bool _sized: width >= 1 && height >= 1

        // The stretched picture and the tiled pattern, drawn until the whole backdrop below has
        // been painted, and again while it is painted anew at another size.
        Item {
            anchors.fill: parent
            opacity: wholeBackdrop.ready ? 0 : 1

            Image {
                id: gradientGlows
                objectName: "gradientGlows"

                readonly property string _glow: root._hasWallpaper ? "00000000"
                                                : root._hexArgb(Theme.bgGlow, 0.9)
                readonly property string _secondGlow: root._hasWallpaper ? "00000000"
                                                      : root._hexArgb(Theme.secondary, Theme.darkMode ? 0.14 : 0.16)
                readonly property string _id: U.hexRgb(Theme.bgTop) + "/" + U.hexRgb(Theme.bgBottom)
                                              + "/" + _glow + "/" + _secondGlow + "/" + backdrop._area

                anchors.fill: parent
                cache: false
                source: backdrop._sized ? "image://backdrop/" + _id : ""
            }

            // The faint pattern: a picture of one repeat, tiled from the top-left corner. Only the
            // scattered stars never repeat; they come at the window's size.
            Image {
                id: pattern
                objectName: "pattern"

                readonly property string kind: Theme.pattern
                readonly property bool _repeats: kind !== "stars"
                readonly property int _strength: Math.round((Theme.darkMode ? 0.07 : 0.085) * 1000)
                readonly property string _id: kind + "/" + U.hexRgb(Theme.accent) + "/" + U.hexRgb(Theme.secondary)
                                              + "/" + _strength + "/" + (_repeats ? "1x1" : backdrop._area)

                anchors.fill: parent
                visible: !root._hasWallpaper && kind !== "none"
                fillMode: Image.Tile
                horizontalAlignment: Image.AlignLeft
                verticalAlignment: Image.AlignTop
                source: !visible || !backdrop._sized ? "" : "image://pattern/" + _id
            }
        }

        // The same backdrop as one opaque picture of the window's size, the pattern laid in: a
        // software rasteriser draws it pixel for pixel, without filtering, at a fraction of the
        // cost of the two above at every frame of a scroll or an animation.
        Image {
            id: wholeBackdrop
            objectName: "wholeBackdrop"

            readonly property bool ready: status === Image.Ready && source != ""

            anchors.fill: parent
            asynchronous: true
            cache: false
            // Drawn pixel for pixel (it is painted at the window's size, and hidden while it is
            // painted anew at another), so each pixel is its picture's own and filtering would
            // only blend every pixel with itself: unfiltered, a software rasteriser copies it
            // at about three quarters of the cost, at every frame. Filtered where the whole
            // backdrop is drawn scaled.
            smooth: root.drawnScaled
            // Only on a screen of one device pixel per pixel, where it is drawn pixel for pixel:
            // on a denser one the pattern would be stretched.
            visible: ready
            source: pattern.visible && backdrop._sized && Screen.devicePixelRatio === 1
                    ? "image://backdrop/" + gradientGlows._id + "/" + pattern._id : ""
        }
    }

    Image {
        id: wallpaperImage
        objectName: "wallpaperImage"
        anchors.fill: parent
        source: Theme.wallpaper
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        sourceSize.width: 1920
        // Only the blur's source, unless there is no blur to draw.
        visible: root._wallpaperReady && !root._blurOn
    }

    // The blur, and the effects module it comes from, load only while a wallpaper is blurred.
    Loader {
        anchors.fill: parent
        active: root._wallpaperReady && root._blurOn
        source: "WallpaperBlur.qml"
        onLoaded: item.source = wallpaperImage
    }

    Rectangle {
        anchors.fill: parent
        visible: root._hasWallpaper
        color: Theme.bgTop
        opacity: Theme.wallpaperDim
    }

    Item {
        id: particles
        objectName: "particles"

        // Drifting only while the planner is in front and shown; a minimised or hidden window
        // draws nothing. While the user leaves the window alone the stickers hold still where
        // they are and drift on from there with the next input, so an idle window needs no
        // frames.
        readonly property bool running: motion.running
        readonly property bool resting: motion.resting

        anchors.fill: parent
        visible: Theme.particlesEnabled && Theme.particles.length > 0

        AmbientMotion {
            id: motion
        }

        Repeater {
            model: particles.visible && root.stickersWanted ? 9 : 0

            delegate: Sticker {
                id: floater

                required property int index
                readonly property real _seed: (index * 0.6180339) % 1
                property real _progress
                property real _phase: _seed

                sticker: Theme.particles.length > 0 ? Theme.particles[index % Theme.particles.length] : ""
                size: 26 + _seed * 22
                atOnce: true
                opacity: Theme.darkMode ? 0.32 : 0.42
                x: particles.width * ((index + 0.5) / 9 + (_seed - 0.5) * 0.08)
                   + Math.sin(_phase * 2 * Math.PI) * 30
                y: particles.height + 60 - ((_progress + _seed) % 1) * (particles.height + 120)
                rotation: Math.sin(_phase * 2 * Math.PI + index) * 18

                NumberAnimation on _progress {
                    from: 0
                    to: 1
                    duration: Math.floor(38000 + floater._seed * 26000)
                    loops: Animation.Infinite
                    running: particles.running
                    paused: running && particles.resting
                }

                NumberAnimation on _phase {
                    from: 0
                    to: 1
                    duration: Math.floor(9000 + floater._seed * 5000)
                    loops: Animation.Infinite
                    running: particles.running
                    paused: running && particles.resting
                }
            }
        }
    }
}

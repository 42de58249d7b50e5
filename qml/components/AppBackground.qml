import QtQuick
import QtQuick.Shapes as Shapes

// The layered backdrop of the window: theme gradient, two soft glows, a faint pattern, the
// user's blurred wallpaper and drifting stickers. Everything follows Theme by binding.
Item {
    id: root

    readonly property bool _hasWallpaper: Theme.wallpaper !== ""
    // The software scene graph draws no shader effects: show the plain wallpaper there.
    readonly property bool _canBlur: GraphicsInfo.api !== GraphicsInfo.Software
    readonly property bool _blurOn: _canBlur && Theme.wallpaperBlur > 0.01
    readonly property bool _wallpaperReady: _hasWallpaper && wallpaperImage.status === Image.Ready

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: Theme.bgTop }
            GradientStop { position: 1.0; color: Theme.bgBottom }
        }
    }

    Repeater {
        model: [
            { x: 0.82, y: 0.08, r: 0.55, c: "glow" },
            { x: 0.08, y: 0.92, r: 0.45, c: "secondary" }
        ]

        delegate: Shapes.Shape {
            id: glow
            required property var modelData

            anchors.fill: parent
            visible: !root._hasWallpaper

            Shapes.ShapePath {
                strokeWidth: 0
                strokeColor: "transparent"
                startX: 0
                startY: 0
                fillGradient: Shapes.RadialGradient {
                    centerX: root.width * glow.modelData.x
                    centerY: root.height * glow.modelData.y
                    centerRadius: Math.max(root.width, root.height) * glow.modelData.r
                    focalX: centerX
                    focalY: centerY
                    GradientStop {
                        position: 0.0
                        color: glow.modelData.c === "glow"
                            ? Qt.rgba(Theme.bgGlow.r, Theme.bgGlow.g, Theme.bgGlow.b, 0.9)
                            : Qt.rgba(Theme.secondary.r, Theme.secondary.g, Theme.secondary.b,
                                      Theme.darkMode ? 0.14 : 0.16)
                    }
                    GradientStop { position: 1.0; color: "transparent" }
                }

                PathLine { x: root.width; y: 0 }
                PathLine { x: root.width; y: root.height }
                PathLine { x: 0; y: root.height }
                PathLine { x: 0; y: 0 }
            }
        }
    }

    Canvas {
        id: pattern
        objectName: "pattern"

        property string kind: Theme.pattern
        property color ink: Theme.accent
        property color ink2: Theme.secondary
        property real alpha: Theme.darkMode ? 0.07 : 0.085

        anchors.fill: parent
        visible: !root._hasWallpaper && kind !== "none"
        renderStrategy: Canvas.Cooperative

        // Repaints only on these four; colour-only changes of ink2 or alpha wait for the next.
        onKindChanged: requestPaint()
        onInkChanged: requestPaint()
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()

        function rgba(c, a) {
            return Qt.rgba(c.r, c.g, c.b, a)
        }

        function flower(ctx, x, y, r) {
            for (let i = 0; i < 5; ++i) {
                const a = i * 2 * Math.PI / 5
                ctx.beginPath()
                ctx.ellipse(x + Math.cos(a) * r * 0.62 - r * 0.42, y + Math.sin(a) * r * 0.62 - r * 0.42,
                            r * 0.84, r * 0.84)
                ctx.fill()
            }
        }

        function heart(ctx, x, y, s) {
            ctx.beginPath()
            ctx.moveTo(x, y + 0.35 * s)
            ctx.bezierCurveTo(x, y, x - 0.5 * s, y, x - 0.5 * s, y + 0.35 * s)
            ctx.bezierCurveTo(x - 0.5 * s, y + 0.65 * s, x, y + 0.8 * s, x, y + s)
            ctx.bezierCurveTo(x, y + 0.8 * s, x + 0.5 * s, y + 0.65 * s, x + 0.5 * s, y + 0.35 * s)
            ctx.bezierCurveTo(x + 0.5 * s, y, x, y, x, y + 0.35 * s)
            ctx.fill()
        }

        function sparkle(ctx, x, y, s) {
            ctx.beginPath()
            ctx.moveTo(x, y - s)
            ctx.quadraticCurveTo(x, y, x + s, y)
            ctx.quadraticCurveTo(x, y, x, y + s)
            ctx.quadraticCurveTo(x, y, x - s, y)
            ctx.quadraticCurveTo(x, y, x, y - s)
            ctx.fill()
        }

        function lattice(ctx, w, h, step, f, drawCell) {
            for (let row = 0; row * step * f < h + step; ++row) {
                for (let col = 0; col * step < w + step; ++col) {
                    const x = col * step + (row % 2 === 1 ? step / 2 : 0)
                    drawCell(row, col, x, row * step * f)
                }
            }
        }

        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            const w = width
            const h = height
            switch (kind) {
            case "dots":
                lattice(ctx, w, h, 34, 1, (row, col, x, y) => {
                    ctx.fillStyle = rgba((row + col) % 3 === 0 ? ink2 : ink, alpha)
                    ctx.beginPath()
                    ctx.ellipse(x - 3.5, y - 3.5, 7, 7)
                    ctx.fill()
                })
                break
            case "petals":
                lattice(ctx, w, h, 120, 0.9, (row, col, x, y) => {
                    ctx.fillStyle = rgba((row + col) % 2 === 1 ? ink2 : ink, alpha)
                    flower(ctx, x, y, 9 + ((row * 7 + col * 3) % 3) * 2)
                })
                break
            case "hearts":
                lattice(ctx, w, h, 90, 0.85, (row, col, x, y) => {
                    ctx.fillStyle = rgba((row + col) % 2 === 1 ? ink2 : ink, alpha * 1.1)
                    heart(ctx, x, y, 16)
                })
                break
            case "stars":
                lattice(ctx, w, h, 96, 0.8, (row, col, x, y) => {
                    ctx.fillStyle = rgba((row + col) % 3 !== 0 ? ink : ink2, alpha * 1.2)
                    sparkle(ctx, x + ((row * 13 + col * 29) % 23) - 11, y + ((row * 17 + col * 7) % 19) - 9,
                            5 + ((row + col * 2) % 3) * 3)
                })
                break
            case "gingham":
                ctx.fillStyle = rgba(ink, alpha * 0.65)
                for (let x = 0; x < w; x += 44)
                    ctx.fillRect(x, 0, 22, h)
                for (let y = 0; y < h; y += 44)
                    ctx.fillRect(0, y, w, 22)
                break
            case "grid":
                ctx.strokeStyle = rgba(ink, alpha * 1.1)
                ctx.lineWidth = 1
                ctx.beginPath()
                for (let x = 0.5; x < w; x += 30) {
                    ctx.moveTo(x, 0)
                    ctx.lineTo(x, h)
                }
                for (let y = 0.5; y < h; y += 30) {
                    ctx.moveTo(0, y)
                    ctx.lineTo(w, y)
                }
                ctx.stroke()
                break
            default:
                break
            }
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

        readonly property bool running: visible && Application.state === Qt.ApplicationActive

        anchors.fill: parent
        visible: Theme.particlesEnabled && Theme.particles.length > 0

        Repeater {
            model: particles.visible ? 9 : 0

            delegate: Sticker {
                id: floater

                required property int index
                readonly property real _seed: (index * 0.6180339) % 1
                property real _progress
                property real _phase: _seed

                sticker: Theme.particles.length > 0 ? Theme.particles[index % Theme.particles.length] : ""
                size: 26 + _seed * 22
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
                }

                NumberAnimation on _phase {
                    from: 0
                    to: 1
                    duration: Math.floor(9000 + floater._seed * 5000)
                    loops: Animation.Infinite
                    running: particles.running
                }
            }
        }
    }
}

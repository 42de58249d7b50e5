import QtQuick
import "../widgets/util.js" as U

// Frosted card surface: translucent fill, 1 px rim, light-mode sheen and a two-layer soft shadow.
Item {
    id: root

    default property alias content: contentArea.data
    property real radius: Theme.radiusLarge
    property real padding: 18
    property bool hoverable: false
    property bool elevated: true
    property color fill: Theme.card
    property alias contentItem: contentArea
    readonly property bool hovered: hoverable && (pointer.item?.hovered ?? false)
    readonly property Item _first: contentArea.children.length > 0 ? contentArea.children[0] : null

    signal clicked()

    implicitWidth: (_first ? _first.implicitWidth : 0) + 2 * padding
    implicitHeight: (_first ? _first.implicitHeight : 0) + 2 * padding

    // The soft shadow shows below the card, around its lower corners and in a hairline at its
    // sides; beneath the frosted body it would only darken the card by a shade. So it is drawn
    // from small pictures of just the parts that show (one set per colour and corner, shared
    // by every card): a band below and a hairline down each side, no clipping and no
    // card-sized layers.
    readonly property real _shadowOpacity: hovered ? 0.55 : 0.32
    readonly property string _shadowSource: "image://shadow/" + U.hexRgb(Theme.shadowColor) + "/"
                                            + Math.round(255 * Theme.shadowColor.a) + "/"
                                            + Math.round(radius) + "/"
                                            + Math.round(100 * Screen.devicePixelRatio) / 100 + "/"

    // The shade the shadow gave the frosted body from beneath, mixed into the body's own colour
    // (the two layers over each other, as one colour), so the card looks as it did.
    function _overShadow(fill) {
        if (!elevated)
            return fill
        const s = Theme.shadowColor
        const inner = s.a * _shadowOpacity
        const shade = 1 - (1 - inner) * (1 - inner * 0.35)
        const through = (1 - fill.a) * shade
        const a = fill.a + through
        if (a <= 0)
            return fill
        return Qt.rgba((fill.r * fill.a + s.r * through) / a, (fill.g * fill.a + s.g * through) / a,
                       (fill.b * fill.a + s.b * through) / a, a)
    }

    // Pointing and tapping, made only for a card that answers them. Beneath the content, so the
    // content's own buttons take their taps first, as they would from the card itself.
    Loader {
        id: pointer
        anchors.fill: parent
        active: root.hoverable
        sourceComponent: Item {
            id: pointerArea
            readonly property bool hovered: hoverHandler.hovered
            // Pressed with the pointer still on the card: the tap handler stays pressed while
            // the pointer is dragged off, and the hover may too, so the press point decides.
            readonly property bool pressed: tapHandler.pressed
                                            && pointerArea.contains(tapHandler.point.position)

            HoverHandler {
                id: hoverHandler
                cursorShape: Qt.PointingHandCursor
            }
            TapHandler {
                id: tapHandler
                gesturePolicy: TapHandler.ReleaseWithinBounds
                onTapped: root.clicked()
            }
        }
    }

    Item {
        id: shadow
        anchors.fill: parent
        visible: root.elevated
        opacity: root._shadowOpacity
        Behavior on opacity { NumberAnimation { duration: Theme.animNormal } }

        // The pictures' sizes, fixed by the corner: see the "shadow" picture provider. A window at
        // a higher pixel ratio gets pictures drawn at that ratio.
        // Asked for by `elevated`, not by being shown, so a page built ahead has them when shown.
        readonly property int _sideReach: 2
        readonly property int _corner: Math.round(root.radius) + 12
        readonly property int _curve: Math.round(root.radius) + 10

        BorderImage {
            x: -shadow._sideReach
            y: root.height - Math.round(root.radius)
            width: root.width + 2 * shadow._sideReach
            height: Math.round(root.radius) + 16
            border.left: shadow._corner
            border.right: shadow._corner
            source: root.elevated ? root._shadowSource + "band" : ""
        }
        BorderImage {
            x: -shadow._sideReach
            width: shadow._sideReach
            height: root.height - Math.round(root.radius)
            border.top: shadow._curve
            source: root.elevated ? root._shadowSource + "left" : ""
        }
        BorderImage {
            x: root.width
            width: shadow._sideReach
            height: root.height - Math.round(root.radius)
            border.top: shadow._curve
            source: root.elevated ? root._shadowSource + "right" : ""
        }
    }

    Rectangle {
        id: body
        objectName: "cardBody"

        // The body's colour, faded to a new one as the theme or the hover changes.
        property color _shown: root._overShadow(root.fill)
        // The sheen (white at 0.45 at the top, clear a third of the way down, in light mode)
        // is part of the body's own gradient: the same colours as a sheen laid over the body,
        // in one pass instead of two, since a colour laid over at a linearly fading alpha
        // makes a linear gradient itself.
        readonly property real _sheenTop: 1 / Math.max(1, height)
        readonly property real _sheenClear: (1 + 0.35 * (height - 2)) / Math.max(1, height)

        function _underSheen(c) {
            const a = 0.45 + c.a * 0.55
            return Qt.rgba((0.45 + c.r * c.a * 0.55) / a, (0.45 + c.g * c.a * 0.55) / a,
                           (0.45 + c.b * c.a * 0.55) / a, a)
        }

        anchors.fill: parent
        radius: root.radius
        color: _shown
        gradient: Theme.darkMode ? undefined : sheened
        border.width: 1
        border.color: Theme.cardBorder
        scale: root.hovered && (pointer.item?.pressed ?? false) ? 0.985 : 1.0
        Behavior on scale { NumberAnimation { duration: Theme.animFast; easing.type: Easing.OutCubic } }
        Behavior on _shown { ColorAnimation { duration: Theme.animNormal } }

        Gradient {
            id: sheened
            GradientStop { position: 0.0; color: body._underSheen(body._shown) }
            GradientStop { position: body._sheenTop; color: body._underSheen(body._shown) }
            GradientStop { position: body._sheenClear; color: body._shown }
            GradientStop { position: 1.0; color: body._shown }
        }

        // The tint under the pointer, made only for a card that answers it.
        Loader {
            anchors.fill: parent
            active: root.hoverable
            sourceComponent: Rectangle {
                radius: root.radius
                color: Theme.accent
                opacity: root.hovered ? 0.05 : 0
                Behavior on opacity { NumberAnimation { duration: Theme.animFast } }
            }
        }
    }

    Item {
        id: contentArea
        anchors.fill: parent
        anchors.margins: root.padding
    }

}

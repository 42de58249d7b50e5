import QtQuick

// Round, label-less button: an icon (or a glyph) on a circle, with an optional hover tooltip.
Item {
    id: root

    property string icon: ""
    property string iconText: ""
    property string iconWeight: "regular"
    property real size: 40
    property real iconSize: Math.round(size * 0.5)
    property color iconColor: Theme.textSecondary
    property string variant: "ghost"
    property bool active: false
    property string tooltip: ""

    signal clicked()

    readonly property bool _hovered: hoverHandler.hovered
    readonly property bool _pressed: tapHandler.pressed
    readonly property color _fg: variant === "filled" ? Theme.onAccent
                                 : (active || _hovered) ? Theme.accentStrong
                                 : iconColor

    implicitWidth: size
    implicitHeight: size
    opacity: enabled ? 1.0 : 0.4
    scale: _pressed ? 0.9 : 1.0

    Behavior on scale { NumberAnimation { duration: Theme.animFast; easing.type: Easing.OutCubic } }

    Rectangle {
        id: bg
        anchors.fill: parent
        radius: width / 2
        color: {
            if (root.variant === "filled")
                return root._pressed ? Qt.darker(Theme.accent, 1.1) : Theme.accent
            if (root.active || root.variant === "tonal")
                return root._hovered ? Qt.darker(Theme.accentSoft, Theme.darkMode ? 0.9 : 1.04) : Theme.accentSoft
            if (root._pressed)
                return Theme.accentSoft
            if (root._hovered)
                return Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.09)
            return "transparent"
        }
        Behavior on color { ColorAnimation { duration: Theme.animFast } }
    }

    Icon {
        anchors.centerIn: parent
        visible: root.icon !== ""
        name: root.icon
        weight: root.active ? "fill" : root.iconWeight
        size: root.iconSize
        color: root._fg
    }

    // The glyph, made only for a button that shows one instead of an icon.
    Loader {
        anchors.centerIn: parent
        active: root.icon === ""
        sourceComponent: Text {
            text: root.iconText
            font.pixelSize: Math.max(1, Math.floor(root.size * 0.42))
            color: root._fg
        }
    }

    // Made on the first hover: a screen holds dozens of these buttons and few are pointed at.
    property bool _tipWanted: false
    readonly property var _tip: tipLoader.item

    Loader {
        id: tipLoader
        active: root._tipWanted
        sourceComponent: TandryToolTip {
            text: root.tooltip
            // Bound once made, so showing it goes through the tooltip's delay.
            Component.onCompleted: visible = Qt.binding(() => root.tooltip !== "" && root._hovered && !root._pressed)
        }
    }

    TapHandler {
        id: tapHandler
        enabled: root.enabled
        gesturePolicy: TapHandler.ReleaseWithinBounds
        onTapped: {
            Qt.inputMethod.hide()
            root.clicked()
        }
    }

    HoverHandler {
        id: hoverHandler
        cursorShape: root.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        onHoveredChanged: {
            if (hovered && root.tooltip !== "")
                root._tipWanted = true
        }
    }
}

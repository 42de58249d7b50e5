import QtQuick
import "../widgets/util.js" as U

// Pill-shaped labelled action button in four variants: primary, secondary, ghost, danger.
Item {
    id: root

    property string text: ""
    property string variant: "primary"
    property string icon: ""
    property string iconText: ""
    property bool compact: false

    signal clicked()

    readonly property bool _hovered: hoverHandler.hovered
    readonly property bool _pressed: tapHandler.pressed
    readonly property color _fg: {
        switch (variant) {
        case "danger": return Theme.textOn(Theme.error)
        case "secondary": return Theme.accentStrong
        case "ghost": return _hovered ? Theme.textPrimary : Theme.textSecondary
        default: return Theme.onAccent
        }
    }
    readonly property color _base: _pressed ? Qt.darker(Theme.accent, 1.08) : Theme.accent

    implicitWidth: contentRow.implicitWidth + (compact ? 28 : 40)
    implicitHeight: compact ? 38 : 44
    opacity: enabled ? 1.0 : 0.45
    scale: enabled && _pressed ? 0.96 : 1.0

    Behavior on scale { NumberAnimation { duration: Theme.animFast; easing.type: Easing.OutCubic } }
    Behavior on opacity { NumberAnimation { duration: Theme.animFast } }

    // Soft accent glow under a primary button, drawn from a picture made once per size and
    // colour; only where the GPU draws the rest.
    Image {
        id: glow
        objectName: "buttonGlow"
        readonly property int margin: 14
        readonly property int pillWidth: Math.round(root.width)
        readonly property int pillHeight: Math.round(root.height)
        // Read while hidden too, so that a page built ahead has its glow when it is shown.
        readonly property bool wanted: root.variant === "primary" && root.enabled && pillWidth > 0
                                       && pillHeight > 0 && root.GraphicsInfo.api !== GraphicsInfo.Software
        visible: wanted
        x: -margin
        y: -margin + 3
        width: pillWidth + 2 * margin
        height: pillHeight + 2 * margin
        source: wanted ? "image://glow/" + U.hexRgb(Theme.accent) + "/" + pillWidth + "x" + pillHeight : ""
        opacity: root._hovered ? 0.45 : 0.3
    }

    Rectangle {
        id: bg
        anchors.fill: parent
        radius: height / 2
        border.width: root.variant === "secondary" ? 1 : 0
        border.color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.18)
        gradient: root.variant === "primary" ? primaryGradient : null
        color: {
            switch (root.variant) {
            case "secondary":
                return root._hovered ? Qt.darker(Theme.accentSoft, Theme.darkMode ? 0.9 : 1.03) : Theme.accentSoft
            case "ghost":
                if (root._pressed)
                    return Theme.accentSoft
                return root._hovered ? Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.08) : "transparent"
            case "danger":
                return root._pressed ? Qt.darker(Theme.error, 1.1) : Theme.error
            default:
                return Theme.accent
            }
        }
        Behavior on color { ColorAnimation { duration: Theme.animFast } }

        Gradient {
            id: primaryGradient
            orientation: Gradient.Horizontal
            GradientStop { position: 0.0; color: root._base }
            GradientStop {
                position: 1.0
                color: Qt.tint(root._base, Qt.rgba(Theme.secondary.r, Theme.secondary.g, Theme.secondary.b, 0.45))
            }
        }

        Rectangle {
            anchors.fill: parent
            radius: bg.radius
            color: "#FFFFFF"
            visible: root.variant === "primary" || root.variant === "danger"
            opacity: root._hovered && !root._pressed ? 0.12 : 0
            Behavior on opacity { NumberAnimation { duration: Theme.animFast } }
        }
    }

    Row {
        id: contentRow
        anchors.centerIn: parent
        spacing: 8

        Icon {
            anchors.verticalCenter: parent.verticalCenter
            visible: root.icon !== ""
            name: root.icon
            size: root.compact ? 16 : 18
            color: root._fg
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            visible: root.icon === "" && root.iconText !== ""
            text: root.iconText
            font.pixelSize: 16
            color: root._fg
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            visible: root.text !== ""
            text: root.text
            font.family: Theme.fontBody
            font.pixelSize: Theme.px(root.compact ? 13 : 14)
            font.bold: true
            color: root._fg
            Behavior on color { ColorAnimation { duration: Theme.animFast } }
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
    }
}

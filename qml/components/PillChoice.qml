import QtQuick

// One finger-sized choice pill; controlled: it reports a pick and shows `on` as given.
Rectangle {
    id: root

    property string text: ""
    property string fontFamily: Theme.fontBody
    property bool on: false

    signal picked()

    width: label.implicitWidth + 32
    height: 44
    radius: 22
    color: on ? Theme.accentSoft : hoverHandler.hovered ? Theme.surfaceAlt : "transparent"
    border.width: on ? 2 : 1
    border.color: on ? Theme.accent : Theme.divider
    Behavior on color { ColorAnimation { duration: Theme.animFast } }

    Text {
        id: label
        anchors.centerIn: parent
        text: root.text
        font.family: root.fontFamily
        font.pixelSize: Theme.px(15)
        font.weight: root.on ? Font.Bold : Font.DemiBold
        color: root.on ? Theme.accentStrong : Theme.textPrimary
    }

    HoverHandler {
        id: hoverHandler
        cursorShape: Qt.PointingHandCursor
    }

    TapHandler {
        gesturePolicy: TapHandler.ReleaseWithinBounds
        onTapped: root.picked()
    }
}

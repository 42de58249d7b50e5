import QtQuick
import TandryPlanner

// A rounded choice that is on or off (a weekday, a reminder preset).
Rectangle {
    id: pill
    property string label: ""
    property bool selected: false
    property int weight: Font.Medium
    signal tapped()

    radius: Theme.radiusXLarge
    color: selected ? Theme.rose : pillHover.hovered ? Theme.surfaceAlt : "transparent"
    border.width: selected ? 0 : 1
    border.color: Qt.rgba(Theme.textMuted.r, Theme.textMuted.g, Theme.textMuted.b, 0.3)
    Behavior on color { ColorAnimation { duration: Theme.animFast } }

    Text {
        id: pillLabel
        anchors.centerIn: parent
        text: pill.label
        font.family: Theme.fontBody
        font.pixelSize: 12
        font.weight: pill.weight
        color: pill.selected ? "#FFFFFF" : Theme.textSecondary
        Behavior on color { ColorAnimation { duration: Theme.animFast } }
    }
    HoverHandler { id: pillHover; cursorShape: Qt.PointingHandCursor }
    TapHandler { onTapped: pill.tapped() }
}

import QtQuick

// The themed frame of every text input and drop-down: a thin border that thickens and turns rose
// while `active`, darkens while `hovered`, with a soft rose ring just outside it while active.
Item {
    id: root

    property bool active: false
    property bool hovered: false

    Rectangle {
        id: frame
        anchors.fill: parent
        radius: Theme.radiusMedium
        color: Theme.surfaceAlt
        border.width: root.active ? 2 : 1
        border.color: root.active ? Theme.rose
                    : root.hovered ? Theme.textMuted
                    : Qt.rgba(Theme.textMuted.r, Theme.textMuted.g, Theme.textMuted.b, 0.3)
        Behavior on border.width { NumberAnimation { duration: Theme.animFast } }
        Behavior on border.color { ColorAnimation { duration: Theme.animNormal } }
    }

    Rectangle {
        anchors.fill: frame
        anchors.margins: -3
        radius: frame.radius + 3
        color: "transparent"
        visible: root.active
        border.width: root.active ? 3 : 0
        border.color: Qt.rgba(Theme.rose.r, Theme.rose.g, Theme.rose.b, 0.2)
        Behavior on border.width { NumberAnimation { duration: Theme.animNormal } }
    }
}

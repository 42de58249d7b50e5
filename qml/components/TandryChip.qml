import QtQuick

// Small tinted tag: selectable (filled) and optionally closable with a mark on its right.
Item {
    id: root

    property string text: ""
    property color chipColor: Theme.rose
    property bool selected: false
    property bool closable: false

    signal clicked()
    signal closeClicked()

    implicitWidth: label.implicitWidth + 20 + (closable ? 22 : 0)
    implicitHeight: 28

    Rectangle {
        id: bg
        anchors.fill: parent
        radius: Theme.radiusXLarge
        color: root.selected ? root.chipColor : Qt.rgba(root.chipColor.r, root.chipColor.g, root.chipColor.b, 0.15)
        border.width: root.selected ? 0 : 1
        border.color: Qt.rgba(root.chipColor.r, root.chipColor.g, root.chipColor.b, 0.3)
        Behavior on color { ColorAnimation { duration: Theme.animFast } }

        Rectangle {
            anchors.fill: parent
            radius: bg.radius
            color: "#FFFFFF"
            opacity: chipHover.hovered ? 0.12 : 0
            Behavior on opacity { NumberAnimation { duration: Theme.animFast } }
        }
    }

    Row {
        anchors.centerIn: parent
        anchors.horizontalCenterOffset: root.closable ? -8 : 0
        spacing: 0

        Text {
            id: label
            anchors.verticalCenter: parent.verticalCenter
            text: root.text
            font.family: Theme.fontBody
            font.pixelSize: 12
            font.weight: Font.Medium
            color: root.selected ? "#FFFFFF" : root.chipColor
            Behavior on color { ColorAnimation { duration: Theme.animFast } }
        }
    }

    TapHandler {
        gesturePolicy: TapHandler.ReleaseWithinBounds
        onTapped: root.clicked()
    }

    HoverHandler {
        id: chipHover
        cursorShape: Qt.PointingHandCursor
    }

    Item {
        id: closeArea
        width: 18
        height: 18
        anchors.right: parent.right
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        visible: root.closable

        Text {
            anchors.centerIn: parent
            text: "\u2715"
            font.pixelSize: 10
            font.bold: true
            color: root.selected ? Qt.rgba(1, 1, 1, 0.8) : root.chipColor
            opacity: closeHover.hovered ? 1.0 : 0.7
            Behavior on opacity { NumberAnimation { duration: Theme.animFast } }
        }

        TapHandler {
            gesturePolicy: TapHandler.ReleaseWithinBounds
            onTapped: root.closeClicked()
        }

        HoverHandler {
            id: closeHover
            cursorShape: Qt.PointingHandCursor
        }
    }
}

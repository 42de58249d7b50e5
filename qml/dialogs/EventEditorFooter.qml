import QtQuick
import TandryPlanner

// The event editor's foot: a failed write explained, then Delete, Cancel and Create or Save.
Column {
    id: bar

    property bool editing: false
    property bool canSave: false
    property string error: ""

    signal deleteRequested()
    signal cancelRequested()
    signal saveRequested()

    width: parent ? parent.width : 0
    spacing: 0

    Rectangle {
        width: parent.width
        height: 1
        color: Qt.rgba(Theme.textMuted.r, Theme.textMuted.g, Theme.textMuted.b, 0.12)
    }

    Text {
        objectName: "saveError"
        width: parent.width
        visible: bar.error !== ""
        topPadding: 10
        leftPadding: 24
        rightPadding: 24
        wrapMode: Text.Wrap
        text: bar.error
        font: Theme.bodySmall
        color: Theme.error
    }

    Item {
        width: parent.width
        height: 64

        Item {
            id: _deleteBtn
            objectName: "deleteButton"
            visible: bar.editing
            anchors.left: parent.left
            anchors.leftMargin: 24
            anchors.verticalCenter: parent.verticalCenter
            width: deleteText.implicitWidth + 32
            height: 44
            Rectangle {
                anchors.fill: parent
                radius: Theme.radiusMedium
                color: deleteHover.hovered ? Qt.rgba(Theme.error.r, Theme.error.g, Theme.error.b, 0.1) : "transparent"
                Behavior on color { ColorAnimation { duration: Theme.animFast } }
            }
            Text {
                id: deleteText
                anchors.centerIn: parent
                text: "Delete"
                font.family: Theme.fontBody
                font.pixelSize: 14
                font.weight: Font.Medium
                color: Theme.error
            }
            HoverHandler { id: deleteHover; cursorShape: Qt.PointingHandCursor }
            TapHandler {
                gesturePolicy: TapHandler.ReleaseWithinBounds
                onTapped: bar.deleteRequested()
            }
        }

        Row {
            anchors.right: parent.right
            anchors.rightMargin: 24
            anchors.verticalCenter: parent.verticalCenter
            spacing: 12
            TandryButton {
                objectName: "cancelButton"
                text: "Cancel"
                variant: "ghost"
                onClicked: bar.cancelRequested()
            }
            TandryButton {
                objectName: "saveButton"
                text: bar.editing ? "Save" : "Create"
                variant: "primary"
                enabled: bar.canSave
                onClicked: bar.saveRequested()
            }
        }
    }
}

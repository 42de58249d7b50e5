import QtQuick
import TandryPlanner

// The name and count of one due bucket in the task list, with a rule to the right.
Item {
    id: bucketHeader
    property var row: ({})
    height: 40

    Row {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 22
        anchors.rightMargin: 22
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8

        Text {
            id: bucketName
            anchors.verticalCenter: parent.verticalCenter
            text: bucketHeader.row.name || ""
            font: Theme.label
            color: bucketHeader.row.name === "Overdue" ? Theme.error
                 : bucketHeader.row.name === "Today" ? Theme.accentStrong : Theme.textMuted
        }
        Rectangle {
            id: badge
            anchors.verticalCenter: parent.verticalCenter
            height: 20
            radius: 10
            width: countLabel.implicitWidth + 12
            color: Theme.surfaceAlt
            Text {
                id: countLabel
                anchors.centerIn: parent
                text: bucketHeader.row.count !== undefined ? bucketHeader.row.count : ""
                font: Theme.caption
                color: Theme.textSecondary
            }
        }
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - bucketName.width - badge.width - 16
            height: 1
            color: Theme.divider
        }
    }
}

import QtQuick

// Stands in for the Tasks page until it is built.
Item {
    id: page

    function newTask() {}
    function openTask(taskId) {}

    Column {
        anchors.centerIn: parent
        spacing: 6

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Tasks"
            font: Theme.headingLarge
            color: Theme.textPrimary
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Coming soon"
            font: Theme.body
            color: Theme.textMuted
        }
    }
}

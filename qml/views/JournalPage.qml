import QtQuick

// Stands in for the Journal page until it is built.
Item {
    id: page

    function showDay(y, m, d) {}

    Column {
        anchors.centerIn: parent
        spacing: 6

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Journal"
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

import QtQuick

// Stands in for the Home page until it is built.
Item {
    id: page

    Column {
        anchors.centerIn: parent
        spacing: 6

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Home"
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

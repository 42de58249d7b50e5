import QtQuick

// Stands in for the Style page until it is built.
Item {
    id: page

    Column {
        anchors.centerIn: parent
        spacing: 6

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Style"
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

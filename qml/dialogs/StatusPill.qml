import QtQuick

// The pill at the end of a row of the PDF import dialogs' review lists.
Rectangle {
    id: pill

    property alias text: label.text
    property color fill: Theme.surfaceAlt
    property color textColor: Theme.textSecondary

    objectName: "statusPill"
    implicitWidth: label.implicitWidth + 18
    implicitHeight: 24
    radius: 12
    color: fill

    Text {
        id: label
        anchors.centerIn: parent
        textFormat: Text.PlainText
        font: Theme.label
        color: pill.textColor
    }
}

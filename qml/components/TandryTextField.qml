import QtQuick
import QtQuick.Controls

// One-line text input in the themed input frame; `text` mirrors the editor both ways.
Item {
    id: root

    property string text: ""
    property string placeholderText: ""
    property alias validator: editor.validator
    property alias echoMode: editor.echoMode
    property alias field: editor
    property bool hovered: hoverHandler.hovered

    implicitWidth: 280
    implicitHeight: 44

    onTextChanged: if (editor.text !== text) editor.text = text
    Component.onCompleted: if (editor.text !== text) editor.text = text

    Rectangle {
        id: frame
        anchors.fill: parent
        radius: Theme.radiusMedium
        color: Theme.surfaceAlt
        border.width: editor.activeFocus ? 2 : 1
        border.color: editor.activeFocus ? Theme.rose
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
        visible: editor.activeFocus
        border.width: editor.activeFocus ? 3 : 0
        border.color: Qt.rgba(Theme.rose.r, Theme.rose.g, Theme.rose.b, 0.2)
        Behavior on border.width { NumberAnimation { duration: Theme.animNormal } }
    }

    TextField {
        id: editor
        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        verticalAlignment: TextInput.AlignVCenter
        font: Theme.body
        color: Theme.textPrimary
        placeholderText: root.placeholderText
        placeholderTextColor: Theme.textMuted
        selectByMouse: true
        selectionColor: Qt.rgba(Theme.rose.r, Theme.rose.g, Theme.rose.b, 0.3)
        selectedTextColor: Theme.textPrimary
        background: Item {}

        onTextChanged: if (root.text !== text) root.text = text
        onEditingFinished: Qt.inputMethod.hide()
    }

    HoverHandler {
        id: hoverHandler
    }
}

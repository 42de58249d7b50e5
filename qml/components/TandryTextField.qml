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

    InputFrame {
        anchors.fill: parent
        active: editor.activeFocus
        hovered: root.hovered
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

import QtQuick
import QtQuick.Controls

// One-line search input with a magnifier in front and a clear button at the end.
Item {
    id: root

    property string text: ""
    property string placeholderText: "Search..."
    property bool hovered: hoverHandler.hovered
    // The inner text field, so an owner can give it the keyboard focus.
    readonly property alias field: editor

    signal searchTriggered(string query)
    signal searchTextChanged(string text)

    implicitWidth: 280
    implicitHeight: 44

    onTextChanged: if (editor.text !== text) editor.text = text
    Component.onCompleted: if (editor.text !== text) editor.text = text

    InputFrame {
        anchors.fill: parent
        active: editor.activeFocus
        hovered: root.hovered
    }

    Text {
        x: 14
        anchors.verticalCenter: parent.verticalCenter
        text: "\uD83D\uDD0D"
        font.pixelSize: 14
        opacity: editor.activeFocus ? 1.0 : 0.6
        color: editor.activeFocus ? Theme.rose : Theme.textMuted
        Behavior on opacity { NumberAnimation { duration: Theme.animFast } }
        Behavior on color { ColorAnimation { duration: Theme.animFast } }
    }

    TextField {
        id: editor
        anchors.fill: parent
        anchors.leftMargin: 38
        anchors.rightMargin: clearButton.visible ? 36 : 14
        verticalAlignment: TextInput.AlignVCenter
        font: Theme.body
        color: Theme.textPrimary
        placeholderText: root.placeholderText
        placeholderTextColor: Theme.textMuted
        selectByMouse: true
        selectionColor: Qt.rgba(Theme.rose.r, Theme.rose.g, Theme.rose.b, 0.3)
        selectedTextColor: Theme.textPrimary
        background: Item {}

        onTextChanged: {
            if (root.text !== text) {
                root.text = text
                root.searchTextChanged(text)
            }
        }
        Keys.onReturnPressed: (event) => {
            event.accepted = true
            root.searchTriggered(text)
        }
        Keys.onEnterPressed: (event) => {
            event.accepted = true
            root.searchTriggered(text)
        }
    }

    TandryIconButton {
        id: clearButton
        anchors.right: parent.right
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        size: 32
        iconText: "\u2715"
        iconColor: Theme.textMuted
        visible: root.text !== ""
        opacity: visible ? 1.0 : 0.0
        Behavior on opacity { NumberAnimation { duration: Theme.animFast } }

        onClicked: {
            root.text = ""
            editor.text = ""
            editor.forceActiveFocus()
            root.searchTextChanged("")
        }
    }

    HoverHandler {
        id: hoverHandler
    }
}

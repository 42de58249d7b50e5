import QtQuick
import TandryPlanner

// A question with several answers. Every opening ends in exactly one of chosen(key) or
// cancelled().
Item {
    id: root

    property string title: ""
    property string message: ""
    property var choices: []
    property bool _answered: false

    readonly property alias dialogVisible: frame.dialogVisible

    signal chosen(string key)
    signal cancelled()

    function open() {
        _answered = false
        frame.open()
    }

    function close() {
        frame.close()
    }

    anchors.fill: parent

    TandryDialog {
        id: frame
        title: root.title
        dialogWidth: 420

        onClosed: {
            if (!root._answered)
                root.cancelled()
        }

        Column {
            width: parent.width
            spacing: 0

            Item {
                width: parent.width
                height: messageText.implicitHeight + (root.message !== "" ? 36 : 12)

                Text {
                    id: messageText
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.leftMargin: 24
                    anchors.rightMargin: 24
                    anchors.topMargin: 18
                    visible: root.message !== ""
                    text: root.message
                    textFormat: Text.PlainText
                    font: Theme.body
                    color: Theme.textSecondary
                    wrapMode: Text.Wrap
                    lineHeight: 1.3
                    lineHeightMode: Text.ProportionalHeight
                }
            }

            Column {
                id: buttonColumn
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.leftMargin: 24
                anchors.rightMargin: 24
                spacing: 10

                Repeater {
                    model: root.choices
                    delegate: TandryButton {
                        required property var modelData
                        objectName: "choice_" + modelData.key
                        width: buttonColumn.width
                        text: modelData.text
                        variant: modelData.variant ? modelData.variant : "secondary"
                        onClicked: {
                            const key = modelData.key
                            root._answered = true
                            frame.close()
                            root.chosen(key)
                        }
                    }
                }

                TandryButton {
                    objectName: "cancelButton"
                    width: buttonColumn.width
                    text: "Cancel"
                    variant: "ghost"
                    onClicked: frame.close()
                }
            }

            Item {
                width: 1
                height: 20
            }
        }
    }
}

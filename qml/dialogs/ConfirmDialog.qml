import QtQuick
import TandryPlanner

// A yes-or-no question. Every opening ends in exactly one of confirmed() or cancelled().
Item {
    id: root

    property string title: "Confirm"
    property string message: "Are you sure?"
    property string confirmText: "Confirm"
    property string cancelText: "Cancel"
    property string confirmVariant: "primary"
    property bool _wasConfirmed: false

    readonly property alias dialogVisible: frame.dialogVisible

    signal confirmed()
    signal cancelled()

    function open() {
        frame.open()
    }

    function close() {
        frame.close()
    }

    anchors.fill: parent

    TandryDialog {
        id: frame
        title: root.title
        dialogWidth: 400

        onClosed: {
            const wasConfirmed = root._wasConfirmed
            root._wasConfirmed = false
            if (!wasConfirmed)
                root.cancelled()
        }

        Column {
            width: parent.width
            spacing: 0

            Item {
                width: parent.width
                height: messageText.implicitHeight + 40

                Text {
                    id: messageText
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.leftMargin: 24
                    anchors.rightMargin: 24
                    anchors.topMargin: 20
                    text: root.message
                    textFormat: Text.PlainText
                    font: Theme.body
                    color: Theme.textSecondary
                    wrapMode: Text.Wrap
                    lineHeight: 1.4
                    lineHeightMode: Text.ProportionalHeight
                }
            }

            Rectangle {
                width: parent.width
                height: 1
                color: Qt.rgba(Theme.textMuted.r, Theme.textMuted.g, Theme.textMuted.b, 0.12)
            }

            Item {
                width: parent.width
                height: 64

                Row {
                    anchors.right: parent.right
                    anchors.rightMargin: 24
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 12

                    TandryButton {
                        objectName: "cancelButton"
                        text: root.cancelText
                        variant: "ghost"
                        onClicked: {
                            root._wasConfirmed = false
                            frame.close()
                        }
                    }
                    TandryButton {
                        objectName: "confirmButton"
                        text: root.confirmText
                        variant: root.confirmVariant
                        onClicked: {
                            root._wasConfirmed = true
                            root.confirmed()
                            frame.close()
                        }
                    }
                }
            }
        }
    }
}

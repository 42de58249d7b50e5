import QtQuick
import QtQuick.Layouts

// Snackbar at the bottom centre of its parent. It goes away by itself after `duration` ms unless
// the pointer rests on it, and tells its owner how it went: actionTriggered or dismissed.
Item {
    id: root

    property string message: ""
    property string type: "info"
    property string actionText: ""
    property int duration: 3000

    signal actionTriggered()
    signal dismissed()

    function show(msg, toastType, action) {
        message = msg
        type = toastType ? toastType : "info"
        actionText = (action === undefined || action === null) ? "" : action
        card.shown = true
        dismissTimer.restart()
    }

    function hide() {
        card.shown = false
    }

    function typeColor() {
        switch (type) {
        case "success": return Theme.success
        case "warning": return Theme.warning
        case "error": return Theme.error
        default: return Theme.accent
        }
    }

    function typeIcon() {
        switch (type) {
        case "success": return "check-circle"
        case "warning": return "warning"
        case "error": return "warning-circle"
        default: return "bell-ringing"
        }
    }

    anchors.fill: parent
    z: 2000

    Timer {
        id: dismissTimer
        interval: root.duration
        repeat: false
        onTriggered: {
            root.hide()
            root.dismissed()
        }
    }

    Rectangle {
        id: card
        objectName: "card"

        property bool shown: false

        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: shown ? 28 : -height - 20
        width: Math.min(row.implicitWidth + 28, root.width - 48)
        // One line is a 56 px pill; a longer message wraps and the card grows with it, so a
        // reason at the end of an error is never cut off.
        height: Math.max(56, row.implicitHeight + 20)
        radius: 28
        color: Theme.darkMode ? Qt.lighter(Theme.surface, 1.25) : Theme.textPrimary
        opacity: shown ? 1 : 0
        visible: opacity > 0

        Behavior on anchors.bottomMargin {
            NumberAnimation { duration: Theme.animNormal; easing.type: Easing.OutBack }
        }
        Behavior on opacity {
            NumberAnimation { duration: Theme.animNormal }
        }

        Rectangle {
            anchors.fill: parent
            anchors.topMargin: 6
            anchors.bottomMargin: -6
            z: -1
            radius: card.radius
            color: Theme.shadowColor
            opacity: 0.8
        }

        HoverHandler {
            id: cardHover
            onHoveredChanged: {
                if (hovered)
                    dismissTimer.stop()
                else if (card.shown)
                    dismissTimer.restart()
            }
        }

        RowLayout {
            id: row
            objectName: "row"
            x: 18
            anchors.verticalCenter: parent.verticalCenter
            // Wrap the message, not the buttons, when the parent is narrow.
            width: Math.min(implicitWidth, card.width - 28)
            spacing: 12

            Icon {
                Layout.preferredWidth: 22
                Layout.preferredHeight: 22
                size: 22
                name: root.typeIcon()
                weight: "fill"
                color: root.typeColor()
            }

            Text {
                objectName: "messageText"
                Layout.fillWidth: true
                Layout.maximumWidth: 520
                text: root.message
                // Messages quote names the user typed or imported: never read them as markup.
                textFormat: Text.PlainText
                font: Theme.bodyStrong
                color: Theme.darkMode ? Theme.textPrimary : Theme.surface
                wrapMode: Text.Wrap
            }

            TandryButton {
                objectName: "actionButton"
                visible: root.actionText !== ""
                text: root.actionText
                variant: "secondary"
                compact: true
                onClicked: {
                    dismissTimer.stop()
                    root.hide()
                    root.actionTriggered()
                }
            }

            TandryIconButton {
                objectName: "dismissButton"
                Layout.preferredWidth: 36
                Layout.preferredHeight: 36
                size: 36
                icon: "x"
                iconColor: Theme.darkMode ? Theme.textSecondary
                    : Qt.rgba(Theme.surface.r, Theme.surface.g, Theme.surface.b, 0.7)
                tooltip: "Dismiss"
                onClicked: {
                    dismissTimer.stop()
                    root.hide()
                    root.dismissed()
                }
            }
        }
    }
}

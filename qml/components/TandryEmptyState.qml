import QtQuick

// Friendly placeholder for an empty list or screen: a floating emoji, a title, an optional line
// of explanation and an optional action. The owning screen decides when it shows.
Item {
    id: root

    property string icon: "\uD83D\uDCCB"
    property string title: "Nothing here yet"
    property string subtitle: ""
    property string actionText: ""

    signal actionClicked()

    // Without a width from its owner the column gets its full 320 px, so lines stay readable.
    implicitWidth: 320 + 48
    implicitHeight: column.implicitHeight

    Column {
        id: column
        anchors.centerIn: parent
        width: Math.min(320, root.width - 48)
        spacing: 12

        Text {
            objectName: "iconText"
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.icon
            font.pixelSize: 56

            // Floats only while shown, and holds still while the user leaves the window
            // alone, as the backdrop does: otherwise the window would draw for it forever.
            AmbientMotion {
                id: motion
            }

            transform: Translate {
                NumberAnimation on y {
                    running: motion.running
                    paused: running && motion.resting
                    from: -3
                    to: 3
                    duration: 2000
                    easing.type: Easing.InOutSine
                    loops: Animation.Infinite
                }
            }
        }

        Item {
            width: 1
            height: 4
        }

        Text {
            objectName: "titleText"
            width: parent.width
            text: root.title
            font: Theme.headingSmall
            color: Theme.textPrimary
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
        }

        Text {
            objectName: "subtitleText"
            width: parent.width
            visible: root.subtitle !== ""
            text: root.subtitle
            font: Theme.body
            color: Theme.textSecondary
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            lineHeight: 1.4
            lineHeightMode: Text.ProportionalHeight
        }

        Item {
            width: 1
            height: 8
        }

        TandryButton {
            objectName: "actionButton"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: root.actionText !== ""
            text: root.actionText
            variant: "secondary"
            onClicked: root.actionClicked()
        }
    }
}

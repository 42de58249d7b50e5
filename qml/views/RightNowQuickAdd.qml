import QtQuick
import QtQuick.Controls
import TandryPlanner
import "focusIcons.js" as FocusIcons

// The plan builder's quick-add column: one tap on a preset adds it to the plan at its default
// length. It changes nothing itself; the page decides what a locked plan allows.
Rectangle {
    id: root

    property bool planLocked: false

    signal addToPlan(int presetId, int durationMinutes)
    signal createPreset()

    color: Theme.card
    radius: Theme.radiusLarge
    enabled: !planLocked
    opacity: planLocked ? 0.5 : 1.0

    Rectangle {
        anchors.right: parent.right
        width: 1
        height: parent.height
        color: Qt.rgba(Theme.textMuted.r, Theme.textMuted.g, Theme.textMuted.b, 0.08)
    }

    Column {
        anchors.fill: parent
        anchors.margins: 12
        spacing: 8

        Text {
            id: quickAddCaption
            text: "Quick Add"
            font.family: Theme.fontBody
            font.pixelSize: 12
            font.weight: Font.DemiBold
            color: Theme.textSecondary
        }

        ListView {
            id: quickList
            objectName: "quickList"
            // No highlight glides after the current row: it would draw frames with nothing to show.
            highlightFollowsCurrentItem: false
            width: parent.width
            height: parent.height - quickAddCaption.height - parent.spacing
            clip: true
            spacing: 4
            boundsBehavior: Flickable.StopAtBounds
            model: rightNowVM.presetTasks
            ScrollBar.vertical: ScrollBar {
                policy: quickList.contentHeight > quickList.height ? ScrollBar.AlwaysOn
                                                                   : ScrollBar.AlwaysOff
                contentItem: Rectangle {
                    implicitWidth: 3
                    radius: 1.5
                    color: Theme.textMuted
                    opacity: 0.3
                }
            }

            delegate: Rectangle {
                id: quickRow

                required property var modelData
                readonly property color _tint: modelData.color ? modelData.color : Theme.rose

                objectName: "quickRow_" + modelData.id
                width: quickList.width
                height: 42
                radius: Theme.radiusSmall
                color: quickHover.hovered ? Theme.surfaceAlt : "transparent"
                Behavior on color { ColorAnimation { duration: Theme.animFast } }

                Rectangle {
                    id: quickFlash
                    anchors.fill: parent
                    radius: parent.radius
                    color: quickRow._tint
                    opacity: 0
                }

                Row {
                    anchors.fill: parent
                    anchors.leftMargin: 8
                    anchors.rightMargin: 8
                    spacing: 8

                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 6
                        height: 6
                        radius: 3
                        color: quickRow._tint
                    }
                    Text {
                        objectName: "quickEmoji"
                        anchors.verticalCenter: parent.verticalCenter
                        text: FocusIcons.emojiFor(quickRow.modelData.iconName)
                        color: Theme.textPrimary
                        font.pixelSize: 13
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 6 - 13 - quickMinutes.width - 4 * parent.spacing
                        text: quickRow.modelData.name || ""
                        font.family: Theme.fontBody
                        font.pixelSize: 12
                        font.weight: Font.Medium
                        color: Theme.textPrimary
                        elide: Text.ElideRight
                    }
                    Text {
                        id: quickMinutes
                        anchors.verticalCenter: parent.verticalCenter
                        text: (quickRow.modelData.defaultMinutes || 25) + "m"
                        font: Theme.caption
                        color: Theme.textMuted
                    }
                }

                HoverHandler {
                    id: quickHover
                    cursorShape: Qt.PointingHandCursor
                }
                TapHandler {
                    onTapped: {
                        root.addToPlan(quickRow.modelData.id, quickRow.modelData.defaultMinutes || 25)
                        quickFlashAnim.restart()
                    }
                }
                SequentialAnimation {
                    id: quickFlashAnim
                    NumberAnimation { target: quickFlash; property: "opacity"; to: 0.25; duration: 100 }
                    NumberAnimation {
                        target: quickFlash; property: "opacity"; to: 0; duration: 250
                        easing.type: Easing.OutCubic
                    }
                }
            }
        }
    }

    Column {
        anchors.centerIn: parent
        spacing: 6
        visible: quickList.count === 0

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "\uD83C\uDFAF"
            font.pixelSize: 28
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "No presets"
            font: Theme.bodySmall
            color: Theme.textMuted
        }
        TandryButton {
            anchors.horizontalCenter: parent.horizontalCenter
            variant: "ghost"
            text: "Create"
            onClicked: root.createPreset()
        }
    }
}

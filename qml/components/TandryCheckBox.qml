import QtQuick

// Check box that owns its state: a tap flips `checked`, reports it, and celebrates a tick.
Item {
    id: root

    property bool checked: false
    property string text: ""
    readonly property var particleColors: [Theme.rose, Theme.lavender, Theme.coral, Theme.peach,
        Theme.rose, Theme.lavender, Theme.coral, Theme.peach, Theme.rose, Theme.lavender]

    signal toggled(bool checked)

    implicitWidth: row.implicitWidth
    implicitHeight: Math.max(40, row.implicitHeight)

    Row {
        id: row
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10

        Item {
            id: boxArea
            width: 22
            height: 22
            anchors.verticalCenter: parent.verticalCenter

            Repeater {
                id: dots
                model: 10

                Rectangle {
                    id: dot

                    required property int index
                    property real offsetX: 0
                    property real offsetY: 0
                    readonly property real angle: index * 36 * Math.PI / 180

                    function burst() {
                        offsetX = 0
                        offsetY = 0
                        opacity = 1
                        scale = 1.2
                        flyX.to = Math.cos(angle) * (30 + 20 * Math.random())
                        flyY.to = Math.sin(angle) * (30 + 20 * Math.random())
                        flight.restart()
                    }

                    width: 6
                    height: 6
                    radius: 3
                    x: boxArea.width / 2 - 3 + offsetX
                    y: boxArea.height / 2 - 3 + offsetY
                    color: root.particleColors[index]
                    opacity: 0
                    scale: 0
                    visible: opacity > 0

                    ParallelAnimation {
                        id: flight
                        NumberAnimation {
                            id: flyX
                            target: dot; property: "offsetX"; from: 0
                            duration: Theme.animSlow + 100; easing.type: Easing.OutCubic
                        }
                        NumberAnimation {
                            id: flyY
                            target: dot; property: "offsetY"; from: 0
                            duration: Theme.animSlow + 100; easing.type: Easing.OutCubic
                        }
                        NumberAnimation {
                            target: dot; property: "opacity"; from: 1; to: 0
                            duration: Theme.animSlow + 200; easing.type: Easing.InQuad
                        }
                        NumberAnimation {
                            target: dot; property: "scale"; from: 1.2; to: 0
                            duration: Theme.animSlow + 200; easing.type: Easing.InQuad
                        }
                    }
                }
            }

            Rectangle {
                id: box
                anchors.fill: parent
                radius: Theme.radiusSmall - 2
                border.width: 2
                color: root.checked ? Theme.rose : "transparent"
                border.color: root.checked ? Theme.rose : Theme.textMuted
                Behavior on color { ColorAnimation { duration: Theme.animFast } }
                Behavior on border.color { ColorAnimation { duration: Theme.animFast } }

                Text {
                    anchors.centerIn: parent
                    text: "\u2713"
                    font.pixelSize: 14
                    font.bold: true
                    color: "#FFFFFF"
                    opacity: root.checked ? 1 : 0
                    scale: root.checked ? 1.0 : 0.3
                    Behavior on opacity { NumberAnimation { duration: Theme.animFast } }
                    Behavior on scale {
                        NumberAnimation { duration: Theme.animNormal; easing.type: Easing.OutBack; easing.overshoot: 2.5 }
                    }
                }
            }
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            visible: root.text !== ""
            text: root.text
            font: Theme.body
            color: Theme.textPrimary
            opacity: root.checked ? 0.65 : 1.0
            Behavior on opacity { NumberAnimation { duration: Theme.animNormal } }
        }
    }

    // Fixed durations: the bounce plays even with reduced motion.
    SequentialAnimation {
        id: bounce
        NumberAnimation { target: box; property: "scale"; to: 1.25; duration: 120; easing.type: Easing.OutQuad }
        NumberAnimation {
            target: box; property: "scale"; to: 1.0; duration: 180
            easing.type: Easing.OutBack; easing.overshoot: 2.0
        }
    }

    TapHandler {
        onTapped: {
            const wasChecked = root.checked
            root.checked = !root.checked
            root.toggled(root.checked)
            // Read again: a handler that unticked the box cancels the celebration.
            if (!wasChecked && root.checked) {
                bounce.restart()
                for (let i = 0; i < dots.count; ++i)
                    dots.itemAt(i).burst()
            }
        }
    }

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }
}

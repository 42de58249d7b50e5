import QtQuick

// Count badge: hidden at zero, pops whenever the count changes to a positive value.
Item {
    id: root

    property int count: 0
    property color badgeColor: Theme.rose
    readonly property string displayText: count > 99 ? "99+" : String(count)
    readonly property real minSize: 20
    readonly property real computedWidth: Math.max(minSize, label.implicitWidth + 10)

    implicitWidth: computedWidth
    implicitHeight: minSize
    visible: count > 0
    opacity: count > 0 ? 1.0 : 0.0
    Behavior on opacity { NumberAnimation { duration: Theme.animFast } }

    onCountChanged: if (count > 0) pop.restart()

    // Fixed durations: the pop plays even with reduced motion.
    SequentialAnimation {
        id: pop
        NumberAnimation { target: root; property: "scale"; from: 0.5; to: 1.15; duration: 150; easing.type: Easing.OutQuad }
        NumberAnimation {
            target: root; property: "scale"; from: 1.15; to: 1.0; duration: 120
            easing.type: Easing.OutBack; easing.overshoot: 2.0
        }
    }

    Rectangle {
        anchors.centerIn: parent
        width: root.computedWidth
        height: root.minSize
        radius: root.minSize / 2
        color: root.badgeColor

        Text {
            id: label
            anchors.centerIn: parent
            text: root.displayText
            font.family: Theme.fontBody
            font.pixelSize: 11
            font.bold: true
            color: "#FFFFFF"
        }
    }
}

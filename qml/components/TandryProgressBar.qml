import QtQuick

// Thin rounded bar showing a fraction from 0 to 1 with a gradient fill and a soft shine.
Item {
    id: root

    property real value: 0.0
    property color barColor: Theme.rose
    property real barHeight: 8

    // Fill steps below this many pixels are drawn at once.
    readonly property real _smallestAnimatedStep: 4

    implicitWidth: 200
    implicitHeight: barHeight

    Rectangle {
        id: track
        anchors.fill: parent
        radius: root.barHeight / 2
        color: Theme.surfaceAlt
    }

    Rectangle {
        id: fill
        // Not-a-number and negative values fail the comparison and show an empty bar.
        readonly property real _fraction: root.value > 0 ? Math.min(1, root.value) : 0

        height: parent.height
        width: root.width * _fraction
        radius: track.radius
        visible: root.value > 0
        // Animated only where it shows, and only for a step the eye can follow: a running
        // session's growth of a pixel or two each second is drawn in that second's frame
        // instead of a quarter second of frames.
        Behavior on width {
            enabled: root.visible && Math.abs(targetValue - fill.width) >= root._smallestAnimatedStep
            NumberAnimation { duration: Theme.animNormal; easing.type: Easing.OutCubic }
        }

        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0.0; color: root.barColor }
            GradientStop { position: 1.0; color: Theme.lavender }
        }

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            gradient: Gradient {
                GradientStop { position: 0.0; color: Qt.rgba(1, 1, 1, 0.2) }
                GradientStop { position: 0.5; color: Qt.rgba(1, 1, 1, 0.05) }
                GradientStop { position: 1.0; color: "transparent" }
            }
        }
    }
}

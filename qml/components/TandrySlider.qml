import QtQuick
import QtQuick.Controls

// The Basic slider with a themed track and a large, finger-friendly handle.
Slider {
    id: root

    implicitHeight: 40
    leftPadding: 12
    rightPadding: 12

    background: Rectangle {
        x: root.leftPadding
        y: root.topPadding + root.availableHeight / 2 - 4
        width: root.availableWidth
        height: 8
        radius: 4
        color: Theme.darkMode ? Qt.rgba(1, 1, 1, 0.12)
                              : Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.16)

        Rectangle {
            width: root.visualPosition * parent.width
            height: parent.height
            radius: 4
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0.0; color: Theme.accent }
                GradientStop {
                    position: 1.0
                    color: Qt.tint(Theme.accent, Qt.rgba(Theme.secondary.r, Theme.secondary.g, Theme.secondary.b, 0.5))
                }
            }
        }
    }

    handle: Rectangle {
        x: root.leftPadding + root.visualPosition * (root.availableWidth - width)
        y: root.topPadding + root.availableHeight / 2 - height / 2
        width: 26
        height: 26
        radius: 13
        color: "#FFFFFF"
        border.width: 3
        border.color: Theme.accent
        scale: root.pressed ? 1.15 : 1.0
        Behavior on scale { NumberAnimation { duration: Theme.animFast } }
    }
}

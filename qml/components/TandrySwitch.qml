import QtQuick

// Controlled on/off switch: a tap only asks for the other state; the owner feeds `checked` back.
Item {
    id: root

    property bool checked: false

    signal toggled(bool checked)

    implicitWidth: 52
    implicitHeight: 32
    opacity: enabled ? 1.0 : 0.45

    Rectangle {
        id: track
        anchors.centerIn: parent
        width: 48
        height: 28
        radius: 14
        color: root.checked ? Theme.accent
             : Theme.darkMode ? Qt.rgba(1, 1, 1, 0.16)
             : Qt.rgba(Theme.textMuted.r, Theme.textMuted.g, Theme.textMuted.b, 0.45)
        Behavior on color { ColorAnimation { duration: Theme.animFast } }

        Rectangle {
            x: knob.x
            y: knob.y + 2
            width: knob.width
            height: knob.height
            radius: 11
            color: Qt.rgba(0, 0, 0, 0.12)
        }

        Rectangle {
            id: knob
            width: 22
            height: 22
            radius: 11
            anchors.verticalCenter: parent.verticalCenter
            x: root.checked ? track.width - width - 3 : 3
            color: "#FFFFFF"
            Behavior on x { NumberAnimation { duration: Theme.animNormal; easing.type: Easing.OutBack } }
        }
    }

    TapHandler {
        enabled: root.enabled
        gesturePolicy: TapHandler.ReleaseWithinBounds
        onTapped: root.toggled(!root.checked)
    }

    HoverHandler {
        cursorShape: root.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
    }
}

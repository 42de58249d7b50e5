import QtQuick
import QtQuick.Controls
import TandryPlanner

// The event editor's on/off switch: a rose track with a sliding knob.
Switch {
    id: sw
    text: ""
    indicator: Rectangle {
        implicitWidth: 44
        implicitHeight: 24
        x: sw.leftPadding
        y: (sw.height - height) / 2
        radius: 12
        color: sw.checked ? Theme.rose : Theme.textMuted
        Behavior on color { ColorAnimation { duration: Theme.animFast } }
        Rectangle {
            width: 18
            height: 18
            radius: 9
            y: 3
            x: sw.checked ? parent.width - width - 3 : 3
            color: "#FFFFFF"
            Behavior on x { NumberAnimation { duration: Theme.animNormal; easing.type: Easing.InOutCubic } }
        }
    }
    HoverHandler { cursorShape: Qt.PointingHandCursor }
}

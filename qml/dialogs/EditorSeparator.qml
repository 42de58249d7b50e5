import QtQuick
import TandryPlanner

// The faint line between the event editor's sections, inset from both edges.
Item {
    width: parent ? parent.width : 0
    height: 1
    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width - 48
        height: 1
        color: Qt.rgba(Theme.textMuted.r, Theme.textMuted.g, Theme.textMuted.b, 0.08)
    }
}

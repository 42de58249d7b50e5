import QtQuick
import TandryPlanner

// A row that keeps its place while hidden: 0 px high, clipped and out of reach.
Item {
    property bool shown: false
    property real openHeight: 0
    width: parent ? parent.width : 0
    height: shown ? openHeight : 0
    visible: height > 0
    clip: true
    Behavior on height { NumberAnimation { duration: Theme.animNormal; easing.type: Easing.OutCubic } }
}

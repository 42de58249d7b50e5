import QtQuick
import QtQuick.Controls

ToolTip {
    id: root

    property int showDelay: 500

    delay: showDelay
    timeout: 4000
    topPadding: 8
    bottomPadding: 8
    leftPadding: 12
    rightPadding: 12

    contentItem: Text {
        text: root.text
        font: Theme.bodySmall
        color: Theme.textPrimary
        wrapMode: Text.WordWrap
        maximumLineCount: 3
    }

    background: Rectangle {
        radius: Theme.radiusSmall
        color: Theme.surface
        border.width: 1
        border.color: Qt.rgba(Theme.textMuted.r, Theme.textMuted.g, Theme.textMuted.b, 0.12)

        Rectangle {
            z: -1
            anchors.fill: parent
            anchors.leftMargin: -4
            anchors.rightMargin: -4
            anchors.bottomMargin: -4
            anchors.topMargin: 2
            radius: Theme.radiusSmall + 4
            color: Theme.shadowColor
            opacity: 0.08
        }
        Rectangle {
            z: -2
            anchors.fill: parent
            anchors.leftMargin: -8
            anchors.rightMargin: -8
            anchors.bottomMargin: -8
            anchors.topMargin: 4
            radius: Theme.radiusSmall + 8
            color: Theme.shadowColor
            opacity: 0.04
        }
    }

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0.0; to: 1.0; duration: Theme.animFast; easing.type: Easing.OutCubic }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1.0; to: 0.0; duration: Theme.animFast; easing.type: Easing.InCubic }
    }
}

import QtQuick
import QtQuick.Layouts
import TandryPlanner

// A section's title line in the day panel: its name, an optional count and an optional add
// button.
Item {
    id: header

    property string text: ""
    property string count: ""
    property string actionIcon: ""
    property int topGap: 0

    signal action()

    width: parent ? parent.width : 0
    height: 34 + topGap

    RowLayout {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 34
        spacing: 6

        Text {
            text: header.text
            font.family: Theme.fontBody
            font.pixelSize: Theme.px(12)
            font.weight: Font.ExtraBold
            font.letterSpacing: 1.1
            color: Theme.textMuted
        }
        Text {
            visible: header.count !== ""
            text: header.count
            font: Theme.caption
            color: Theme.accentStrong
        }
        Item {
            Layout.fillWidth: true
        }
        // Made only for a section that has one.
        Loader {
            active: header.actionIcon !== ""
            visible: active
            sourceComponent: TandryIconButton {
                icon: header.actionIcon
                size: 32
                tooltip: "Add"
                onClicked: header.action()
            }
        }
    }
}

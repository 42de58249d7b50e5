import QtQuick
import QtQuick.Layouts
import TandryPlanner

// A radio-style option row; its extra controls show only while it is picked.
Rectangle {
    id: option
    property string label: ""
    property bool selected: false
    property real fixedHeight: 0
    default property alias extras: extrasRow.data
    signal picked()

    width: parent ? parent.width : 0
    height: fixedHeight > 0 ? fixedHeight : optionLayout.implicitHeight + 16
    radius: Theme.radiusMedium
    color: selected ? Theme.roseLight : optionHover.hovered ? Theme.surfaceAlt : "transparent"
    border.width: selected ? 1.5 : 0
    border.color: Theme.rose
    Behavior on color { ColorAnimation { duration: Theme.animFast } }

    RowLayout {
        id: optionLayout
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10

        Rectangle {
            Layout.alignment: Qt.AlignVCenter
            implicitWidth: 18
            implicitHeight: 18
            radius: 9
            color: "transparent"
            border.width: 2
            border.color: option.selected ? Theme.rose : Theme.textMuted
            Behavior on border.color { ColorAnimation { duration: Theme.animFast } }
            Rectangle {
                anchors.centerIn: parent
                width: 10
                height: 10
                radius: 5
                color: Theme.rose
                visible: option.selected
            }
        }
        Text {
            Layout.alignment: Qt.AlignVCenter
            text: option.label
            font: Theme.body
            color: Theme.textPrimary
        }
        RowLayout {
            id: extrasRow
            Layout.alignment: Qt.AlignVCenter
            spacing: 10
            visible: option.selected
        }
        Item { Layout.fillWidth: true }
    }
    HoverHandler { id: optionHover; cursorShape: Qt.PointingHandCursor }
    TapHandler { onTapped: option.picked() }
}

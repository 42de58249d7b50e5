import QtQuick
import QtQuick.Layouts
import TandryPlanner

// A collapsible section's header row in the event editor: title, a summary of what is set,
// and an arrow that turns when the section opens.
Item {
    id: header
    property string title: ""
    property string summary: ""
    property color summaryColor: Theme.textMuted
    property real summaryMaxWidth: Infinity
    property bool expanded: false
    signal toggled()

    width: parent ? parent.width : 0
    height: 52

    RowLayout {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 24
        anchors.rightMargin: 24
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12

        EditorFieldLabel {
            text: header.title
            Layout.fillWidth: true
            elide: Text.ElideRight
        }
        Text {
            objectName: "summary"
            text: header.summary
            textFormat: Text.PlainText
            font: Theme.bodySmall
            color: header.summaryColor
            elide: Text.ElideRight
            Layout.maximumWidth: header.summaryMaxWidth
        }
        Text {
            text: "\u25B6"
            font.pixelSize: 10
            color: Theme.textMuted
            rotation: header.expanded ? 90 : 0
            Behavior on rotation { NumberAnimation { duration: Theme.animNormal; easing.type: Easing.OutCubic } }
        }
    }
    TapHandler { onTapped: header.toggled() }
    HoverHandler { cursorShape: Qt.PointingHandCursor }
}

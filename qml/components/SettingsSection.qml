import QtQuick
import QtQuick.Layouts

// A titled glass card that stacks its children in a column.
GlassCard {
    id: root

    property string title: ""
    property string icon: ""
    property string subtitle: ""
    default property alias body: secBody.data

    radius: Theme.radiusXLarge
    padding: 20
    Layout.fillWidth: true
    // Equal preferred widths: sections side by side split a row evenly.
    Layout.preferredWidth: 1
    Layout.preferredHeight: secCol.implicitHeight + 40

    ColumnLayout {
        id: secCol
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        spacing: 14

        RowLayout {
            Layout.fillWidth: true
            spacing: 10

            Icon {
                Layout.alignment: Qt.AlignVCenter
                name: root.icon
                weight: "duotone"
                size: 24
                color: Theme.accent
            }

            Column {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignVCenter

                Text {
                    text: root.title
                    font: Theme.headingSmall
                    color: Theme.textPrimary
                    wrapMode: Text.NoWrap
                }
                Text {
                    width: parent.width
                    visible: root.subtitle !== ""
                    text: root.subtitle
                    font: Theme.bodySmall
                    color: Theme.textSecondary
                    wrapMode: Text.WordWrap
                }
            }
        }

        ColumnLayout {
            id: secBody
            Layout.fillWidth: true
            spacing: 12
        }
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The floor: a bare Qt Quick Controls window with a toolbar and a list of 50 rows.
ApplicationWindow {
    width: 1280
    height: 800
    visible: true
    title: "Floor"

    header: ToolBar {
        RowLayout {
            anchors.fill: parent
            ToolButton { text: "Today" }
            ToolButton { text: "New" }
            Label {
                text: "Floor"
                Layout.fillWidth: true
                horizontalAlignment: Qt.AlignHCenter
            }
            ToolButton { text: "Settings" }
        }
    }

    ListView {
        anchors.fill: parent
        model: 50
        delegate: ItemDelegate {
            required property int index
            width: ListView.view.width
            text: "Row " + (index + 1)
        }
    }
}

import QtQuick
import QtQuick.Layouts
import TandryPlanner

// The sticker tile beside an import's description on the settings page.
Rectangle {
    property string sticker: ""
    Layout.alignment: Qt.AlignTop
    implicitWidth: 56
    implicitHeight: 56
    radius: 18
    color: Theme.accentSoft
    Sticker {
        anchors.centerIn: parent
        sticker: parent.sticker
        size: 38
    }
}

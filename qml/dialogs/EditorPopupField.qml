import QtQuick
import QtQuick.Controls
import TandryPlanner

// A field that shows a value and opens its popup (a date or time picker) when tapped.
Item {
    id: pf
    property string text: ""
    property bool centred: false
    property Popup popup: null
    readonly property bool popupOpen: popup !== null && popup.opened

    implicitHeight: 44
    Rectangle {
        anchors.fill: parent
        radius: Theme.radiusMedium
        color: Theme.surfaceAlt
        border.width: pf.popupOpen ? 2 : 1
        border.color: pf.popupOpen ? Theme.rose
                    : pfHover.hovered ? Theme.textMuted
                    : Qt.rgba(Theme.textMuted.r, Theme.textMuted.g, Theme.textMuted.b, 0.3)
        Behavior on border.color { ColorAnimation { duration: Theme.animNormal } }
    }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        x: pf.centred ? (parent.width - width) / 2 : 14
        text: pf.text
        font: Theme.body
        color: Theme.textPrimary
    }
    HoverHandler { id: pfHover; cursorShape: Qt.PointingHandCursor }
    TapHandler {
        onTapped: {
            if (pf.popupOpen)
                pf.popup.close()
            else
                pf.popup.open()
        }
    }
}

import QtQuick
import QtQuick.Controls
import TandryPlanner

// The dropdown panel under an editor field, with a soft shadow.
FocusPopup {
    y: parent ? parent.height + 4 : 0
    padding: 8
    modal: false
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
    background: Item {
        Rectangle {
            anchors.fill: parent
            anchors.leftMargin: -6
            anchors.rightMargin: -6
            anchors.bottomMargin: -6
            anchors.topMargin: 4
            radius: Theme.radiusMedium + 6
            color: Theme.shadowColor
            opacity: 0.12
        }
        Rectangle {
            anchors.fill: parent
            radius: Theme.radiusMedium
            color: Theme.surface
            border.width: 1
            border.color: Qt.rgba(Theme.textMuted.r, Theme.textMuted.g, Theme.textMuted.b, 0.12)
        }
    }
}

import QtQuick
import QtQuick.Controls

// Themed pop-up menu for right-click and long-press actions; entries are Action objects.
Menu {
    id: root

    // Only a declared boolean true marks a destructive entry. `danger` is the entry's own
    // property, which the Action type does not declare.
    function _isDanger(entry) {
        return entry !== null && entry.danger === true
    }

    padding: 6
    // Kept this far from the window's edges, so the shadow that reaches past the panel stays in
    // the window too: opened at the window's edge, the panel alone would fit and its shadow be cut.
    margins: 8
    modal: true
    // No dimming to see, but a shield over the window so a press beside the menu only closes it.
    dim: true
    Overlay.modal: InputShield {}

    background: Rectangle {
        implicitWidth: 220
        radius: Theme.radiusMedium + 2
        color: Theme.surface
        border.width: 1
        border.color: Theme.divider

        Rectangle {
            z: -1
            anchors.fill: parent
            anchors.leftMargin: -8
            anchors.rightMargin: -8
            anchors.bottomMargin: -8
            anchors.topMargin: -2
            radius: parent.radius + 8
            color: Theme.shadowColor
            opacity: 0.5
        }
    }

    delegate: MenuItem {
        id: menuItem

        readonly property bool danger: root._isDanger(action)

        implicitHeight: 42
        leftPadding: 12
        rightPadding: 12

        contentItem: Row {
            spacing: 12

            Icon {
                anchors.verticalCenter: parent.verticalCenter
                visible: name !== ""
                name: menuItem.icon.name
                size: 18
                color: menuItem.danger ? Theme.error
                     : menuItem.highlighted ? Theme.accentStrong
                     : Theme.textSecondary
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: menuItem.text
                font: Theme.bodyStrong
                color: menuItem.danger ? Theme.error
                     : !menuItem.enabled ? Theme.textMuted
                     : Theme.textPrimary
            }
        }

        background: Rectangle {
            radius: Theme.radiusSmall + 2
            color: menuItem.danger ? (menuItem.highlighted ? Qt.rgba(Theme.error.r, Theme.error.g, Theme.error.b, 0.10) : "transparent")
                 : menuItem.highlighted ? Theme.accentSoft
                 : "transparent"
        }
    }

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0.0; to: 1.0; duration: Theme.animFast }
        NumberAnimation { property: "scale"; from: 0.94; to: 1.0; duration: Theme.animFast; easing.type: Easing.OutCubic }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1.0; to: 0.0; duration: Theme.animFast }
    }
}

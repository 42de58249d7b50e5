import QtQuick
import QtQuick.Controls
import TandryPlanner

// The modal frame every dialog is built on: a scrim over the parent and a centred panel with a
// title bar, a close button and scrolling content. While open it sits on the window's dialog
// stack, so the window's Esc closes the topmost one, and owns the input (ModalFrame).
ModalFrame {
    id: root

    property string title: ""
    default property alias content: contentArea.data
    property bool dialogVisible: false
    property real dialogWidth: 480
    property bool closeOnOverlayTap: true
    readonly property real maxContentHeight: Math.max(120, height - 32 - 57)

    signal closed()

    function open() {
        dialogVisible = true
    }

    function close() {
        dialogVisible = false
        closed()
    }

    anchors.fill: parent
    z: 1000
    // Stay drawn until the fade-out has ended, but stop taking input at once.
    visible: dialogVisible || fadeOutAnim.running || overlay.opacity > 0
    enabled: dialogVisible
    owning: dialogVisible

    onDialogVisibleChanged: {
        if (dialogVisible)
            MainActions.dialogOpened(root)
        else
            MainActions.dialogClosed(root)
    }

    // A frame destroyed while open leaves the stack at once, so the window's shortcuts return.
    Component.onDestruction: {
        if (dialogVisible)
            MainActions.dialogClosed(root)
    }

    Rectangle {
        id: overlay
        objectName: "overlay"
        anchors.fill: parent
        color: Theme.scrim
        opacity: root.dialogVisible ? 1.0 : 0.0

        Behavior on opacity {
            NumberAnimation {
                id: fadeOutAnim
                duration: Theme.animNormal
                easing.type: Easing.OutCubic
            }
        }

        MouseArea {
            anchors.fill: parent
            onClicked: {
                if (root.closeOnOverlayTap)
                    root.close()
            }
        }
    }

    Rectangle {
        id: panel
        objectName: "panel"
        anchors.centerIn: parent
        width: Math.min(root.dialogWidth, root.width - 40)
        height: panelColumn.implicitHeight
        color: Theme.surface
        radius: Theme.radiusXLarge
        border.width: 1
        border.color: Theme.cardBorder
        opacity: root.dialogVisible ? 1.0 : 0.0
        scale: root.dialogVisible ? 1.0 : 0.9
        // While it zooms the panel is drawn as one picture; its parts drawn scaled would each
        // need their own shader set on a software renderer.
        layer.enabled: root.visible && scale !== 1.0
        layer.smooth: true
        // The soft shadow reaches past the panel's edges.
        layer.sourceRect: Qt.rect(-10, -2, width + 20, height + 12)

        Behavior on opacity {
            NumberAnimation { duration: Theme.animNormal; easing.type: Easing.OutCubic }
        }
        Behavior on scale {
            NumberAnimation { duration: Theme.animNormal; easing.type: Easing.OutCubic }
        }

        Rectangle {
            anchors.fill: parent
            anchors.margins: -2
            z: -1
            color: "transparent"
            radius: panel.radius + 2

            Rectangle {
                anchors.fill: parent
                anchors.leftMargin: -8
                anchors.rightMargin: -8
                anchors.bottomMargin: -8
                anchors.topMargin: 4
                color: Theme.shadowColor
                opacity: 0.12
                radius: parent.radius + 8
            }
        }

        // Clicks on the panel's empty parts never reach the scrim.
        MouseArea {
            anchors.fill: parent
        }

        Column {
            id: panelColumn
            width: parent.width
            spacing: 0

            Item {
                width: parent.width
                height: 56

                Text {
                    x: 24
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.title
                    font: Theme.headingSmall
                    color: Theme.textPrimary
                }

                TandryIconButton {
                    objectName: "closeButton"
                    anchors.right: parent.right
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    size: 40
                    icon: "x"
                    iconColor: Theme.textMuted
                    tooltip: "Close (Esc)"
                    onClicked: root.close()
                }
            }

            Rectangle {
                width: parent.width
                height: 1
                color: Qt.rgba(Theme.textMuted.r, Theme.textMuted.g, Theme.textMuted.b, 0.12)
            }

            Flickable {
                id: contentFlick
                objectName: "contentFlick"
                width: parent.width
                height: Math.min(contentArea.implicitHeight, root.maxContentHeight)
                contentWidth: width
                contentHeight: contentArea.implicitHeight
                clip: true
                interactive: contentHeight > height
                boundsBehavior: Flickable.StopAtBounds

                ScrollBar.vertical: ScrollBar {
                    policy: contentFlick.interactive ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff
                }

                Item {
                    id: contentArea
                    objectName: "contentArea"
                    width: contentFlick.width
                    // The bottom of the lowest child, so a first child placed lower is not cut.
                    implicitHeight: childrenRect.y + childrenRect.height
                }
            }
        }
    }
}

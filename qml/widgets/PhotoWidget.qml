import QtQuick
import QtQuick.Controls
import Qt5Compat.GraphicalEffects
import TandryPlanner

// One picture of the user's choice, filling the card. Only the planner's own local copy is
// shown: a stored address that is not a local file shows nothing.
WidgetFrame {
    id: widget

    readonly property string _photo: {
        Prefs.revision
        const stored = Prefs.get("image.home-photo", "")
        return typeof stored === "string" ? stored : ""
    }
    readonly property bool _local: /^file:\/\//i.test(_photo)
    readonly property bool _software: GraphicsInfo.api === GraphicsInfo.Software

    title: ""
    icon: "image"

    Item {
        id: area
        objectName: "photoArea"
        anchors.fill: parent
        anchors.leftMargin: -12
        anchors.rightMargin: -12
        anchors.bottomMargin: -12
        anchors.topMargin: -8

        Image {
            id: picture
            objectName: "picture"
            anchors.fill: parent
            // The software renderer cannot run the mask: it shows the picture square instead.
            visible: widget._software && widget._photo !== ""
            source: widget._local ? widget._photo : ""
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
            sourceSize.width: 900
        }
        Rectangle {
            id: mask
            anchors.fill: parent
            radius: Theme.radiusLarge
            visible: false
        }
        OpacityMask {
            anchors.fill: parent
            visible: !widget._software && widget._photo !== ""
            source: picture
            maskSource: mask
        }

        Column {
            objectName: "emptyState"
            anchors.centerIn: parent
            spacing: 8
            visible: widget._photo === ""
            Icon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: "camera"
                weight: "duotone"
                size: 40
                color: Theme.accent
            }
            TandryButton {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Add a photo"
                variant: "secondary"
                compact: true
                onClicked: fileDialog.open()
            }
        }

        TapHandler {
            acceptedButtons: Qt.RightButton
            acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
            onTapped: menu.popup()
        }
        TapHandler {
            enabled: widget._photo !== ""
            onLongPressed: menu.popup()
        }
    }

    ContextMenu {
        id: menu
        objectName: "photoMenu"
        Action {
            text: "Change photo"
            icon.name: "image"
            onTriggered: fileDialog.open()
        }
        Action {
            property bool danger: true
            text: "Remove photo"
            icon.name: "trash"
            onTriggered: Prefs.set("image.home-photo", "")
        }
    }

    FileChooser {
        id: fileDialog
        title: "Choose a photo"
        nameFilters: ["Images (*.png *.jpg *.jpeg *.webp *.bmp *.gif)"]
        onAccepted: Prefs.importImage(selectedFile, "home-photo")
    }
}

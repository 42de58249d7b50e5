import QtQuick

// One sticker picture by id, always decoded at the picture's full 160 px: one decode serves
// every display size and pixel ratio, and a size that animates keeps its picture.
Item {
    id: root

    property string sticker: ""
    property real size: 32
    property alias status: image.status

    implicitWidth: size
    implicitHeight: size

    Image {
        id: image
        objectName: "picture"
        anchors.fill: parent
        source: root.sticker === "" ? "" : Stickers.url(root.sticker)
        sourceSize.width: 160
        sourceSize.height: 160
        fillMode: Image.PreserveAspectFit
        smooth: true
        mipmap: true
        asynchronous: true
    }
}

import QtQuick

// One sticker picture by id. Small stickers share one decode at 64 px and larger ones one at the
// picture's full 160 px, so a size that animates between two values keeps its picture.
Item {
    id: root

    property string sticker: ""
    property real size: 32
    property alias status: image.status

    readonly property int _decodeSide: size <= 64 ? 64 : 160

    implicitWidth: size
    implicitHeight: size

    Image {
        id: image
        objectName: "picture"
        anchors.fill: parent
        source: root.sticker === "" ? "" : Stickers.url(root.sticker)
        sourceSize.width: root._decodeSide
        sourceSize.height: root._decodeSide
        fillMode: Image.PreserveAspectFit
        smooth: true
        mipmap: true
        asynchronous: true
    }
}

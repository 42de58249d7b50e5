import QtQuick

// One sticker picture by id; decoded once at full size so any display size reuses it.
Item {
    id: root

    property string sticker: ""
    property real size: 32
    property alias status: image.status

    implicitWidth: size
    implicitHeight: size

    Image {
        id: image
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

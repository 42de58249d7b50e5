import QtQuick

// One sticker picture by id, made at the size it is drawn in the screen's pixels as the full
// 160 px picture mipmapped would be drawn (see StickerImageProvider), so the renderer makes no
// mipmaps: the software renderer would make them, with a shader of their own, in the frame
// after the picture arrives.
Item {
    id: root

    property string sticker: ""
    property real size: 32
    // The largest size it is drawn at, where a press or a hover animates its size: the picture
    // is made once, at that size.
    property real pictureSize: size
    // Read before the frame that shows it, for the first screen's stickers, which would
    // otherwise come a frame after the page; elsewhere read beside the window.
    property bool atOnce: false
    property alias status: image.status

    readonly property string _url: sticker === "" ? "" : Stickers.url(sticker)
    readonly property bool _fromProvider: _url.startsWith("qrc:/")
    // Qt asks an image provider for the source size times the screen's pixel ratio itself; a
    // plain picture file is read at the source size as given.
    readonly property int _pixels: Math.ceil(pictureSize * (_fromProvider ? 1 : Screen.devicePixelRatio))

    implicitWidth: size
    implicitHeight: size

    Image {
        id: image
        objectName: "picture"
        anchors.fill: parent
        // A size not laid out yet reads nothing.
        source: root._url === "" || root._pixels <= 0 ? ""
                : root._fromProvider ? "image://sticker/" + root._url.slice(4)
                : root._url
        sourceSize.width: root._pixels
        sourceSize.height: root._pixels
        fillMode: Image.PreserveAspectFit
        smooth: true
        asynchronous: !root.atOnce
    }
}

import QtQuick
import QtTest
import TandryPlanner

Item {
    id: root
    width: 300
    height: 300

    Component {
        id: stickerComponent
        Sticker { sticker: "heart" }
    }

    SignalSpy {
        id: statusSpy
        signalName: "statusChanged"
    }

    TestCase {
        name: "Sticker"
        when: windowShown

        // Made at the size drawn, in the screen's pixels, so it is drawn one to one without
        // mipmaps; the largest size of one whose size animates, once.
        function test_madeAtTheDrawnSize_data() {
            return [
                {tag: "smallest", size: 13, picture: 13},
                {tag: "row", size: 44, picture: 44},
                {tag: "fraction", size: 26.5, picture: 26.5},
                {tag: "picker cell", size: 50, picture: 54},
                {tag: "empty state", size: 72, picture: 72},
                {tag: "full size", size: 160, picture: 160}
            ]
        }

        function test_madeAtTheDrawnSize(data) {
            const sticker = createTemporaryObject(stickerComponent, root,
                                                  {size: data.size, pictureSize: data.picture})
            tryCompare(sticker, "status", Image.Ready)
            const picture = findChild(sticker, "picture")
            const pixels = Math.ceil(data.picture * Screen.devicePixelRatio)
            compare(picture.sourceSize.width, pixels)
            compare(picture.implicitWidth, pixels)
            compare(picture.implicitHeight, pixels)
            verify(!picture.mipmap)
        }

        // A sticker that grows on hover or shrinks on press keeps its picture on screen: no
        // reload, which would blank it for a moment.
        // Each with the largest size it is drawn at, as the picker's cells and the day's
        // stickers give it.
        function test_resizingKeepsThePicture_data() {
            return [
                {tag: "picker cell hover", from: 50, to: 54, largest: 54},
                {tag: "picker cell press", from: 50, to: 44, largest: 54},
                {tag: "day sticker press", from: 42, to: 36, largest: 42},
                {tag: "growing past 64", from: 60, to: 72, largest: 72}
            ]
        }

        function test_resizingKeepsThePicture(data) {
            const sticker = createTemporaryObject(stickerComponent, root,
                                                  {size: data.from, pictureSize: data.largest})
            tryCompare(sticker, "status", Image.Ready)
            statusSpy.target = sticker
            statusSpy.clear()
            sticker.size = data.to
            waitForRendering(sticker)
            compare(statusSpy.count, 0)
            compare(sticker.status, Image.Ready)
        }
    }
}

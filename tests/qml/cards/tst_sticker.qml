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

        function shownAt(size) {
            const sticker = createTemporaryObject(stickerComponent, root, {size: size})
            tryCompare(sticker, "status", Image.Ready)
            return sticker
        }

        // Never decoded smaller than drawn (blurred), and a small sticker not at the picture's
        // full size.
        function test_decodedForItsSize_data() {
            return [
                {tag: "month chip", size: 14, most: 64},
                {tag: "row", size: 44, most: 64},
                {tag: "largest small", size: 64, most: 64},
                {tag: "empty state", size: 72, most: 160},
                {tag: "full size", size: 160, most: 160}
            ]
        }

        function test_decodedForItsSize(data) {
            const picture = findChild(shownAt(data.size), "picture")
            verify(picture.implicitWidth >= data.size, picture.implicitWidth)
            verify(picture.implicitWidth <= data.most, picture.implicitWidth)
        }

        // A sticker that grows on hover or shrinks on press keeps its picture on screen: no
        // reload, which would blank it for a moment.
        function test_resizingKeepsThePicture_data() {
            return [
                {tag: "picker cell hover", from: 50, to: 54},
                {tag: "picker cell press", from: 50, to: 44},
                {tag: "day sticker press", from: 42, to: 36}
            ]
        }

        function test_resizingKeepsThePicture(data) {
            const sticker = shownAt(data.from)
            statusSpy.target = sticker
            statusSpy.clear()
            sticker.size = data.to
            waitForRendering(sticker)
            compare(statusSpy.count, 0)
            compare(sticker.status, Image.Ready)
        }
    }
}

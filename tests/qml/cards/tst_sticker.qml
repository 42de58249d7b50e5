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

        // Always decoded at the picture's full 160 px, whatever the size drawn: sharp at any
        // pixel ratio, and one decode for every size.
        function test_decodedAtFullSize_data() {
            return [
                {tag: "smallest", size: 13},
                {tag: "row", size: 44},
                {tag: "picker cell", size: 64},
                {tag: "empty state", size: 72},
                {tag: "full size", size: 160}
            ]
        }

        function test_decodedAtFullSize(data) {
            const picture = findChild(shownAt(data.size), "picture")
            compare(picture.sourceSize.width, 160)
            compare(picture.implicitWidth, 160)
            compare(picture.implicitHeight, 160)
        }

        // A sticker that grows on hover or shrinks on press keeps its picture on screen: no
        // reload, which would blank it for a moment.
        function test_resizingKeepsThePicture_data() {
            return [
                {tag: "picker cell hover", from: 50, to: 54},
                {tag: "picker cell press", from: 50, to: 44},
                {tag: "day sticker press", from: 42, to: 36},
                {tag: "growing past 64", from: 60, to: 72}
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

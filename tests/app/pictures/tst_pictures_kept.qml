import QtQuick
import QtTest

Rectangle {
    id: root
    width: 200
    height: 120
    color: "white"

    // A sticker as a picture of its own and a small one, which shares the picture atlas.
    Image {
        id: large
        x: 10
        y: 10
        width: 96
        height: 96
        source: "qrc:/stickers/love/blue_heart.png"
        mipmap: true
    }

    Image {
        id: small
        x: 130
        y: 10
        width: 40
        height: 40
        source: "qrc:/stickers/love/blue_heart.png"
        sourceSize: Qt.size(40, 40)
    }

    TestCase {
        name: "PicturesKept"
        when: windowShown

        function centres() {
            const shot = grabImage(root)
            return [shot.pixel(58, 58), shot.pixel(150, 30)]
        }

        // Closing the window to the tray hides it; shown again, it still draws every picture
        // although their decoded copies are gone.
        function test_picturesComeBackWithTheWindow() {
            tryCompare(large, "status", Image.Ready)
            tryCompare(small, "status", Image.Ready)
            waitForRendering(root)
            const before = centres()
            for (const colour of before)
                verify(!Qt.colorEqual(colour, "white"), colour)

            const window = root.Window.window
            window.hide()
            tryCompare(window, "visible", false)
            window.show()
            tryCompare(window, "visible", true)
            waitForRendering(root)
            const after = centres()
            for (let i = 0; i < before.length; ++i)
                verify(Qt.colorEqual(after[i], before[i]), after[i] + " was " + before[i])
        }
    }
}

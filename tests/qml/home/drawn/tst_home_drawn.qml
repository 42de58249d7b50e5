import QtQuick
import QtTest
import TandryPlanner

// Drawn by the program's own renderer (OpenGL, a window without a stencil buffer).
Rectangle {
    id: root
    width: 400
    height: 320
    color: "white"

    WidgetFrame {
        id: frame
        x: 100
        y: 40
        width: 200
        height: 120
        elevated: false

        // Content that runs far past the frame's foot, clipped as the widgets' lists are.
        Item {
            anchors.fill: parent
            clip: true

            Rectangle {
                width: parent.width
                height: 1000
                color: "red"
            }
        }
    }

    TestCase {
        name: "HomeDrawn"
        when: windowShown

        function isRed(colour) { return colour.r > colour.g + 0.15 }

        // A widget wiggles while the page is customised; turned, what it clips stays inside.
        function test_customisingKeepsClippedContentInside() {
            frame.editing = true
            tryVerify(() => Math.abs(frame.rotation) > 0.2, 2000, "wiggling")
            waitForRendering(root)
            const shot = grabImage(root)
            verify(isRed(shot.pixel(130, 70)), "the content shows: " + shot.pixel(130, 70))
            for (const y of [200, 260, 310])
                verify(!isRed(shot.pixel(130, y)), "nothing below the frame at " + y + ": "
                       + shot.pixel(130, y))
        }
    }
}

import QtQuick
import QtTest

// The window hidden to the tray, left alone there and shown again: the drifting stickers stop
// and start again without a word in the log.
Item {
    width: 200
    height: 100

    TestCase {
        name: "HiddenAndShown"
        when: windowShown

        property var win: null

        function initTestCase() {
            Prefs.set("welcome.seen", true)
            win = realWindow.open(1280, 800)
            verify(win)
        }
        function cleanupTestCase() {
            realWindow.close(win)
        }

        function test_hiddenLeftAloneAndShownLogsNothing() {
            // Any warning on the way fails the test.
            failOnWarning(/./)
            const particles = findChild(win.contentItem, "particles")
            verify(particles, "no drifting stickers")
            verify(particles.visible, "the stickers are switched off")
            tryVerify(() => particles.running, 3000, "the stickers do not drift")

            win.hide()
            tryVerify(() => !particles.running, 3000, "still drifting while hidden")
            // Left alone in the tray for longer than the window takes to count as idle.
            tryVerify(() => appSystem.userIdle, 5000, "never idle")
            wait(200)

            appSystem.showWindow()
            tryVerify(() => win.visible && particles.running, 3000, "not drifting again")
            tryVerify(() => appSystem.userIdle, 5000, "never idle again")
            wait(200)
        }
    }
}

import QtQuick
import QtTest
import TandryPlanner

Item {
    id: root
    width: 800
    height: 400

    Component {
        id: toastComponent
        TandryToast { duration: 600 }
    }

    SignalSpy {
        id: dismissedSpy
        signalName: "dismissed"
    }

    SignalSpy {
        id: actionSpy
        signalName: "actionTriggered"
    }

    TestCase {
        name: "Toast"
        when: windowShown

        property var toast: null
        property var card: null

        function init() {
            toast = createTemporaryObject(toastComponent, root)
            card = findChild(toast, "card")
            dismissedSpy.clear()
            dismissedSpy.target = toast
            actionSpy.clear()
            actionSpy.target = toast
            mouseMove(root, 5, 5)
        }

        function showAndSettle(msg, type, action) {
            toast.show(msg, type, action)
            waitForItemPolished(findChild(card, "row"))
            tryVerify(() => card.visible && card.anchors.bottomMargin === 28)
        }

        function test_types_data() {
            return [
                { tag: "plain", args: ["Saved"], type: "info", icon: "bell-ringing", color: "accent" },
                { tag: "empty type", args: ["Saved", "", ""], type: "info", icon: "bell-ringing", color: "accent" },
                { tag: "unknown type", args: ["Saved", "notice"], type: "notice", icon: "bell-ringing", color: "accent" },
                { tag: "success", args: ["Done", "success"], type: "success", icon: "check-circle", color: "success" },
                { tag: "warning", args: ["Careful", "warning"], type: "warning", icon: "warning", color: "warning" },
                { tag: "error", args: ["Failed", "error"], type: "error", icon: "warning-circle", color: "error" },
            ]
        }

        function test_types(data) {
            toast.show.apply(toast, data.args)
            compare(toast.type, data.type)
            compare(toast.typeIcon(), data.icon)
            verify(Qt.colorEqual(toast.typeColor(), Theme[data.color]))
            compare(toast.actionText, "")
            verify(!findChild(toast, "actionButton").visible)
        }

        function test_timesOut() {
            showAndSettle("Saved")
            verify(card.visible)
            tryCompare(dismissedSpy, "count", 1)
            verify(!card.visible)
            wait(700)
            compare(dismissedSpy.count, 1)
            compare(actionSpy.count, 0)
        }

        function test_actionButton() {
            showAndSettle("Task deleted", "info", "Undo")
            mouseClick(findChild(toast, "actionButton"))
            compare(actionSpy.count, 1)
            verify(!card.visible)
            mouseMove(root, 5, 5)
            wait(800)
            compare(dismissedSpy.count, 0)
            compare(actionSpy.count, 1)
        }

        function test_dismissButton() {
            showAndSettle("Saved")
            mouseClick(findChild(toast, "dismissButton"))
            compare(dismissedSpy.count, 1)
            verify(!card.visible)
            mouseMove(root, 5, 5)
            wait(800)
            compare(dismissedSpy.count, 1)
        }

        function test_showReplacesSilently() {
            showAndSettle("First", "info", "Undo")
            wait(350)
            toast.show("Second", "error")
            compare(toast.message, "Second")
            compare(toast.actionText, "")
            // The countdown restarted: past the first one's end the toast is still up.
            wait(350)
            verify(card.visible)
            compare(dismissedSpy.count, 0)
            tryCompare(dismissedSpy, "count", 1)
            compare(actionSpy.count, 0)
        }

        function test_hoverHolds() {
            showAndSettle("Saved")
            wait(350)
            mouseMove(card, card.width / 2, card.height / 2)
            wait(900)
            verify(card.visible)
            compare(dismissedSpy.count, 0)
            mouseMove(root, 5, 5)
            // Leaving starts a full new countdown, not what was left of the old one.
            wait(350)
            verify(card.visible)
            tryCompare(dismissedSpy, "count", 1)
            dismissedSpy.clear()

            // show() restarts the countdown even under the pointer.
            showAndSettle("Again")
            mouseMove(card, card.width / 2, card.height / 2)
            toast.show("Once more")
            tryCompare(dismissedSpy, "count", 1)
            verify(!card.visible)
        }

        function test_ownerHideStillDismissesLater() {
            showAndSettle("Saved")
            toast.hide()
            verify(!card.visible)
            compare(dismissedSpy.count, 0)
            tryCompare(dismissedSpy, "count", 1)
        }

        function test_tapsOutsideButtonsPassThrough() {
            let taps = 0
            const area = Qt.createQmlObject("import QtQuick; MouseArea { anchors.fill: parent }", root)
            area.clicked.connect(() => ++taps)
            toast.destroy()
            toast = createTemporaryObject(toastComponent, root, { duration: 5000 })
            card = findChild(toast, "card")
            showAndSettle("Saved")
            mouseClick(card, 30, card.height / 2)
            mouseClick(findChild(toast, "messageText"))
            compare(taps, 2)
            verify(card.visible)
            area.destroy()
        }

        // A long message wraps inside the card and can be read whole, also in a narrow window;
        // a short one keeps the one-line pill.
        function test_longMessageReadsWhole_data() {
            return [{ tag: "wide parent", width: 800 }, { tag: "narrow parent", width: 300 }]
        }
        function test_longMessageReadsWhole(data) {
            root.width = data.width
            showAndSettle("Short")
            const row = findChild(card, "row")
            compare(card.height, 56)
            verify(card.width <= Math.min(row.implicitWidth + 28, data.width - 48))
            const message = findChild(toast, "messageText")
            toast.show("Nothing was erased: the backup before erasing failed. Couldn't create the "
                       + "folder for backups in the profile, so nothing could be saved there.", "error")
            waitForItemPolished(row)
            verify(message.width <= 520)
            verify(!message.truncated)
            verify(message.lineCount > 1)
            const inCard = item => {
                const p = item.mapToItem(card, 0, 0)
                return p.x >= 0 && p.y >= 0 && p.x + item.width <= card.width + 0.5
                        && p.y + item.height <= card.height + 0.5
            }
            verify(inCard(message), "the message inside the card")
            verify(inCard(findChild(toast, "dismissButton")), "the close button inside the card")
            verify(card.width <= data.width - 48)
            root.width = 800
        }
    }
}

import QtQuick
import QtQuick.Controls
import QtTest
import TandryPlanner

Item {
    id: root
    width: 400
    height: 300

    // A window offering the same dialog-stack functions as the main window.
    Component {
        id: windowComponent

        ApplicationWindow {
            id: win

            property var _dialogStack: []
            property int closedCalls: 0
            property alias first: first
            property alias second: second
            property alias under: under

            function _dialogOpened(d) {
                const stack = _dialogStack.filter(x => x !== d)
                stack.push(d)
                _dialogStack = stack
            }
            function _dialogClosed(d) {
                ++closedCalls
                _dialogStack = _dialogStack.filter(x => x !== d)
            }
            // Dialogs reach a window's stack through the one route every control uses.
            Component.onCompleted: MainActions.attach(win)
            Component.onDestruction: MainActions.detach(win)

            width: 800
            height: 600
            visible: true

            Shortcut {
                sequence: "Esc"
                enabled: win._dialogStack.length > 0
                onActivated: win._dialogStack[win._dialogStack.length - 1].close()
            }

            MouseArea {
                id: under
                property int taps: 0
                anchors.fill: parent
                onClicked: ++taps
            }

            TandryDialog {
                id: first
                title: "First"
                Rectangle {
                    objectName: "offsetChild"
                    y: 20
                    width: parent.width
                    height: 300
                }
            }

            TandryDialog {
                id: second
                title: "Second"
            }
        }
    }

    Component {
        id: bareComponent
        Item {
            property alias dialog: dialog
            anchors.fill: parent
            TandryDialog { id: dialog }
        }
    }

    SignalSpy {
        id: closedSpy
        signalName: "closed"
    }

    TestCase {
        name: "Dialog"
        when: windowShown

        property var win: null

        function init() {
            win = createTemporaryObject(windowComponent, root)
            waitForRendering(win.contentItem)
            closedSpy.clear()
            closedSpy.target = win.first
        }

        function cleanup() {
            Theme.animNormal = 0
        }

        function test_openAndCloseReports() {
            const d = win.first
            d.open()
            verify(d.visible && d.enabled)
            compare(win._dialogStack, [d])
            compare(closedSpy.count, 0)

            d.open()
            compare(win._dialogStack, [d])

            d.close()
            d.close()
            compare(closedSpy.count, 2)
            compare(win.closedCalls, 1)
            compare(win._dialogStack, [])
            verify(!d.visible)

            // Closing directly through the property unregisters without a report.
            d.open()
            d.dialogVisible = false
            compare(closedSpy.count, 2)
            compare(win.closedCalls, 2)
            compare(win._dialogStack, [])
        }

        function test_escClosesOnlyTheTopmost() {
            win.requestActivate()
            tryVerify(() => win.active)
            win.first.open()
            win.second.open()
            compare(win._dialogStack, [win.first, win.second])

            keyClick(Qt.Key_Escape)
            verify(!win.second.dialogVisible)
            verify(win.first.dialogVisible)
            compare(closedSpy.count, 0)

            keyClick(Qt.Key_Escape)
            verify(!win.first.dialogVisible)
            compare(closedSpy.count, 1)

            // Nothing is open: Esc does nothing more.
            keyClick(Qt.Key_Escape)
            compare(closedSpy.count, 1)
        }

        function test_reopenMovesToTop() {
            win.first.open()
            win.second.open()
            win.first.open()
            compare(win._dialogStack, [win.first, win.second])
            win.first.dialogVisible = false
            win.first.open()
            compare(win._dialogStack, [win.second, win.first])
        }

        function test_scrimTap_data() {
            return [
                { tag: "closes", closeOnOverlayTap: true, closed: 1 },
                { tag: "kept open", closeOnOverlayTap: false, closed: 0 },
            ]
        }

        function test_scrimTap(data) {
            const d = win.first
            d.closeOnOverlayTap = data.closeOnOverlayTap
            d.open()
            const overlay = findChild(d, "overlay")
            mouseClick(overlay, 10, 10)
            compare(closedSpy.count, data.closed)
            compare(d.dialogVisible, data.closed === 0)
            // The scrim takes the press either way.
            compare(win.under.taps, 0)
        }

        function test_panelTapKeepsDialogOpen() {
            const d = win.first
            d.open()
            const panel = findChild(d, "panel")
            mouseClick(panel, panel.width - 30, panel.height - 4)
            mouseClick(panel, 10, 28)
            verify(d.dialogVisible)
            compare(closedSpy.count, 0)
            compare(win.under.taps, 0)
        }

        function test_closeButton() {
            win.first.open()
            mouseClick(findChild(win.first, "closeButton"))
            compare(closedSpy.count, 1)
            verify(!win.first.dialogVisible)
        }

        function test_tapDuringFadeOutReachesBeneath() {
            Theme.animNormal = 2000
            const d = win.first
            d.open()
            d.close()
            verify(d.visible)
            verify(!d.enabled)
            mouseClick(win.contentItem, 10, 10)
            compare(win.under.taps, 1)
            Theme.animNormal = 0
            d.open()
            d.dialogVisible = false
            tryVerify(() => !d.visible)
        }

        function test_contentSizing() {
            const d = win.first
            d.open()
            const flick = findChild(d, "contentFlick")
            const panel = findChild(d, "panel")
            // The lowest child ends at 20 + 300: its offset counts.
            compare(findChild(d, "contentArea").implicitHeight, 320)
            compare(flick.height, 320)
            verify(!flick.interactive)
            compare(panel.height, 57 + 320)
            compare(panel.width, 480)
            compare(d.maxContentHeight, 600 - 89)

            win.height = 300
            tryCompare(d, "maxContentHeight", 211)
            compare(flick.height, 211)
            verify(flick.interactive)
            win.height = 150
            tryCompare(d, "maxContentHeight", 120)
            win.width = 400
            tryCompare(panel, "width", 360)

            compare(findChild(win.second, "panel").height, 57)
        }

        function test_worksWithoutDialogStack() {
            const holder = createTemporaryObject(bareComponent, root)
            closedSpy.target = holder.dialog
            holder.dialog.open()
            verify(holder.dialog.visible)
            holder.dialog.close()
            compare(closedSpy.count, 1)
            verify(!holder.dialog.visible)
        }
    }
}

import QtQuick
import QtQuick.Controls
import QtTest
import TandryPlanner

// The controls draw from the theme: its dark palette, its error colour and its text scale.
Item {
    id: root
    width: 600
    height: 500

    Component {
        id: buttonComponent
        TandryButton { text: "Save" }
    }
    Component {
        id: menuComponent
        ContextMenu {
            Action { text: "Edit" }
            Action { property bool danger: true; text: "Delete" }
        }
    }
    Component {
        id: tipComponent
        TandryToolTip { text: "Saved"; showDelay: 0 }
    }

    TestCase {
        name: "ThemeUse"
        when: windowShown

        function cleanup() {
            Theme.darkMode = false
            Theme.textScale = 1.0
        }

        function labelOf(item, text) {
            if (item.text === text && item.wrapMode !== undefined && item.color !== undefined)
                return item
            for (let i = 0; i < item.children.length; ++i) {
                const found = labelOf(item.children[i], text)
                if (found)
                    return found
            }
            return null
        }

        function test_darkModeRecolours_data() {
            return [
                { tag: "secondary", variant: "secondary", token: "accentStrong" },
                { tag: "primary", variant: "primary", token: "onAccent" },
            ]
        }
        function test_darkModeRecolours(data) {
            const button = createTemporaryObject(buttonComponent, root, { variant: data.variant })
            const label = labelOf(button, "Save")
            verify(label !== null)
            // A copy: reading the token gives a reference that follows later changes.
            const light = String(Theme[data.token])
            verify(Qt.colorEqual(label.color, light))
            Theme.darkMode = true
            verify(!Qt.colorEqual(Theme[data.token], light))
            tryVerify(() => Qt.colorEqual(label.color, Theme[data.token]))
        }

        function test_dangerEntryUsesTheErrorColour() {
            const menu = createTemporaryObject(menuComponent, root)
            mouseMove(root, 100, 100)
            menu.popup()
            tryVerify(() => menu.opened)
            const plain = labelOf(menu.itemAt(0), "Edit")
            const danger = labelOf(menu.itemAt(1), "Delete")
            verify(Qt.colorEqual(plain.color, Theme.textPrimary))
            verify(Qt.colorEqual(danger.color, Theme.error))
            Theme.darkMode = true
            tryVerify(() => Qt.colorEqual(danger.color, Theme.error))
            menu.close()
        }

        function test_textScaleSizesTheButtonLabel_data() {
            return [
                { tag: "normal", scale: 1.0, size: 14 },
                { tag: "larger", scale: 1.5, size: 21 },
                { tag: "smaller", scale: 0.85, size: 12 },
            ]
        }
        function test_textScaleSizesTheButtonLabel(data) {
            Theme.textScale = data.scale
            const button = createTemporaryObject(buttonComponent, root)
            compare(labelOf(button, "Save").font.pixelSize, data.size)
        }

        // A tip goes by itself after four seconds.
        function test_toolTipTimesOut() {
            const tip = createTemporaryObject(tipComponent, root)
            compare(tip.timeout, 4000)
            tip.open()
            tryVerify(() => tip.visible)
            tryVerify(() => !tip.visible, 15000)
        }
    }
}

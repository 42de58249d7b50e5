import QtQuick
import QtTest
import TandryPlanner

Item {
    id: root
    width: 600
    height: 400

    Component {
        id: buttonComponent
        TandryButton {}
    }
    Component {
        id: iconButtonComponent
        TandryIconButton {}
    }
    Component {
        id: spyComponent
        SignalSpy {}
    }

    TestCase {
        name: "Buttons"
        when: windowShown

        function make(component, props) {
            const item = createTemporaryObject(component, root, props)
            verify(item !== null)
            return item
        }
        function spyOn(target, signal) {
            return createTemporaryObject(spyComponent, root, { target: target, signalName: signal })
        }

        function test_buttonSizes_data() {
            return [
                { tag: "icon only", props: { icon: "plus" }, width: 58, height: 44 },
                { tag: "icon only, compact", props: { icon: "plus", compact: true }, width: 44, height: 38 },
                { tag: "empty", props: {}, width: 40, height: 44 },
                { tag: "empty, compact", props: { compact: true }, width: 28, height: 38 },
                { tag: "icon wins over glyph", props: { icon: "plus", iconText: "\u2605" }, width: 58, height: 44 },
            ]
        }
        function test_buttonSizes(data) {
            const button = make(buttonComponent, data.props)
            compare(button.implicitWidth, data.width)
            compare(button.implicitHeight, data.height)
        }

        function test_buttonLabelWidensWithText() {
            const plain = make(buttonComponent, { text: "Save" })
            const glyph = make(buttonComponent, { text: "Save", iconText: "\u2605" })
            verify(plain.implicitWidth > 40)
            verify(glyph.implicitWidth > plain.implicitWidth + 8)
        }

        function test_buttonClicks_data() {
            return [
                { tag: "primary", variant: "primary" },
                { tag: "secondary", variant: "secondary" },
                { tag: "ghost", variant: "ghost" },
                { tag: "danger", variant: "danger" },
            ]
        }
        function test_buttonClicks(data) {
            const button = make(buttonComponent, { text: "Go", variant: data.variant })
            const spy = spyOn(button, "clicked")
            mouseClick(button)
            compare(spy.count, 1)
        }

        // Night themes have a light error fill, on which white is hard to read.
        function test_dangerLabelFollowsTheReadableColourRule() {
            const day = Qt.rgba(Theme.error.r, Theme.error.g, Theme.error.b, 1)
            const button = make(buttonComponent, { text: "Delete", variant: "danger" })
            Theme.darkMode = true
            Theme.error = Qt.rgba(0xF2 / 255, 0x94 / 255, 0x94 / 255, 1)
            const readable = Theme.textOn(Theme.error)
            verify(!Qt.colorEqual(readable, "white"))
            verify(Qt.colorEqual(button._fg, readable), String(button._fg))
            Theme.darkMode = false
            Theme.error = day
            verify(Qt.colorEqual(button._fg, Theme.textOn(day)), String(button._fg))
        }

        function test_disabledButtonIgnoresTaps() {
            const button = make(buttonComponent, { text: "Go", enabled: false })
            const spy = spyOn(button, "clicked")
            mousePress(button)
            compare(button.scale, 1.0)
            mouseRelease(button)
            compare(spy.count, 0)
            compare(button.opacity, 0.45)
        }

        function test_pressedButtonShrinksAndReleaseOutsideDoesNotCount() {
            const button = make(buttonComponent, { text: "Go", x: 100, y: 100 })
            const spy = spyOn(button, "clicked")
            mousePress(button, button.width / 2, button.height / 2)
            compare(button.scale, 0.96)
            mouseMove(button, button.width + 60, button.height / 2)
            mouseRelease(button, button.width + 60, button.height / 2)
            compare(spy.count, 0)
            compare(button.scale, 1.0)
        }

        function test_iconButtonSizes_data() {
            return [
                { tag: "24", size: 24, icon: 12 },
                { tag: "35 rounds up", size: 35, icon: 18 },
                { tag: "38", size: 38, icon: 19 },
                { tag: "40", size: 40, icon: 20 },
            ]
        }
        function test_iconButtonSizes(data) {
            const button = make(iconButtonComponent, { icon: "x", size: data.size })
            compare(button.implicitWidth, data.size)
            compare(button.iconSize, data.icon)
        }

        function test_iconButtonClickAndDisabled() {
            const button = make(iconButtonComponent, { icon: "x", x: 50, y: 50 })
            const spy = spyOn(button, "clicked")
            mouseClick(button)
            compare(spy.count, 1)
            button.enabled = false
            mouseClick(button)
            compare(spy.count, 1)
            compare(button.opacity, 0.4)
        }

        function test_iconButtonReleaseOutside() {
            const button = make(iconButtonComponent, { iconText: "+", x: 50, y: 50 })
            const spy = spyOn(button, "clicked")
            mousePress(button)
            compare(button.scale, 0.9)
            mouseMove(button, button.width + 40, button.height + 40)
            mouseRelease(button, button.width + 40, button.height + 40)
            compare(spy.count, 0)
            compare(button.scale, 1.0)
        }

        function test_iconButtonTooltipFollowsHoverAfterDelay() {
            const button = make(iconButtonComponent, { icon: "x", tooltip: "Close", x: 200, y: 200 })
            verify(!button._tip)
            mouseMove(button, button.width / 2, button.height / 2)
            verify(button._hovered)
            const tip = button._tip
            verify(tip && tip.showDelay !== undefined)
            wait(200)
            verify(!tip.opened)
            tryVerify(() => tip.opened, 2000)
            mouseMove(root, 5, 5)
            tryVerify(() => !tip.visible, 2000)
        }

        function test_iconButtonWithoutTooltipNeverShowsOne() {
            const button = make(iconButtonComponent, { icon: "x", x: 200, y: 200 })
            mouseMove(button, button.width / 2, button.height / 2)
            wait(700)
            verify(!button._tip)
        }
    }
}

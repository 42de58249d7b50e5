import QtQuick
import QtTest
import TandryPlanner

Item {
    id: root
    width: 600
    height: 400

    Component {
        id: switchComponent
        TandrySwitch {}
    }
    Component {
        id: checkBoxComponent
        TandryCheckBox {}
    }
    Component {
        id: sliderComponent
        TandrySlider { width: 200 }
    }
    Component {
        id: progressComponent
        TandryProgressBar { width: 200 }
    }
    Component {
        id: ownedSwitchComponent
        // An owner that stores the value and feeds it back, as the settings screens do.
        Item {
            property bool stored: false
            property alias toggle: toggle
            width: 100
            height: 50
            TandrySwitch {
                id: toggle
                checked: parent.stored
                onToggled: (value) => parent.stored = value
            }
        }
    }
    Component {
        id: spyComponent
        SignalSpy {}
    }
    Component {
        id: groundedSwitchComponent
        // The switch on a ground of a known colour, so its translucent track can be judged.
        Rectangle {
            property alias toggle: toggle
            width: 72
            height: 52
            color: "#2B3040"
            TandrySwitch {
                id: toggle
                x: 10
                y: 10
            }
        }
    }

    TestCase {
        name: "Toggles"
        when: windowShown

        function cleanup() {
            Theme.animNormal = 0
            Theme.darkMode = false
        }

        function make(component, props) {
            const item = createTemporaryObject(component, root, props)
            verify(item !== null)
            return item
        }
        function spyOn(target, signal) {
            return createTemporaryObject(spyComponent, root, { target: target, signalName: signal })
        }

        function blend(under, over, alpha) {
            return Qt.rgba(under.r + (over.r - under.r) * alpha, under.g + (over.g - under.g) * alpha,
                           under.b + (over.b - under.b) * alpha, 1)
        }
        function near(a, b) {
            return Math.max(Math.abs(a.r - b.r), Math.abs(a.g - b.g), Math.abs(a.b - b.b)) < 0.02
        }

        // The track as drawn: off, the muted text at 0.45 in light mode and white at 0.16 in
        // dark mode over what lies beneath; on, the accent in both.
        function test_switchTrackColour_data() {
            return [
                { tag: "off, light", dark: false, on: false, track: g => blend(g, Theme.textMuted, 0.45) },
                { tag: "off, dark", dark: true, on: false, track: g => blend(g, Qt.rgba(1, 1, 1, 1), 0.16) },
                { tag: "on, light", dark: false, on: true, track: () => Theme.accent },
                { tag: "on, dark", dark: true, on: true, track: () => Theme.accent }
            ]
        }
        function test_switchTrackColour(row) {
            Theme.darkMode = row.dark
            const grounded = make(groundedSwitchComponent, { x: 20, y: 20 })
            grounded.toggle.checked = row.on
            wait(Theme.animFast + 50)
            const image = grabImage(grounded)
            // Beside the knob, which sits at the track's left while off and at its right while on.
            const at = row.on ? image.pixel(10 + 12, 10 + 16) : image.pixel(10 + 42, 10 + 16)
            const expected = row.track(grounded.color)
            verify(near(at, expected), "the track is " + at + ", not " + expected)
        }

        function test_switchIsControlled() {
            const toggle = make(switchComponent, { x: 20, y: 20 })
            const spy = spyOn(toggle, "toggled")
            mouseClick(toggle)
            compare(spy.count, 1)
            compare(spy.signalArguments[0][0], true)
            compare(toggle.checked, false)
            toggle.checked = true
            compare(spy.count, 1)
            mouseClick(toggle)
            compare(spy.signalArguments[1][0], false)
            compare(toggle.checked, true)
        }

        function test_switchFollowsItsOwner() {
            const owner = make(ownedSwitchComponent, { x: 20, y: 20 })
            mouseClick(owner.toggle)
            verify(owner.stored)
            verify(owner.toggle.checked)
            mouseClick(owner.toggle)
            verify(!owner.stored)
            verify(!owner.toggle.checked)
        }

        function test_switchMovedPressStillCountsInside() {
            const toggle = make(switchComponent, { x: 20, y: 20 })
            const spy = spyOn(toggle, "toggled")
            mousePress(toggle, 5, 16)
            mouseMove(toggle, 45, 16)
            mouseRelease(toggle, 45, 16)
            compare(spy.count, 1)
            mousePress(toggle, 26, 16)
            mouseMove(toggle, 120, 16)
            mouseRelease(toggle, 120, 16)
            compare(spy.count, 1)
        }

        function test_switchInDisabledParentIgnoresTaps() {
            const owner = make(ownedSwitchComponent, { x: 20, y: 20, enabled: false })
            const spy = spyOn(owner.toggle, "toggled")
            mouseClick(owner.toggle)
            compare(spy.count, 0)
            compare(owner.toggle.opacity, 0.45)
            owner.enabled = true
            compare(owner.toggle.opacity, 1.0)
            mouseClick(owner.toggle)
            compare(spy.count, 1)
        }

        function test_checkBoxFlipsThenEmits() {
            const box = make(checkBoxComponent, { x: 20, y: 20, text: "Remember me" })
            let seenInHandler = null
            box.toggled.connect((value) => seenInHandler = box.checked)
            const spy = spyOn(box, "toggled")
            mouseClick(box, 10, box.height / 2)
            verify(box.checked)
            compare(seenInHandler, true)
            compare(spy.signalArguments[0][0], true)
            mouseClick(box, 10, box.height / 2)
            verify(!box.checked)
            compare(spy.count, 2)
            compare(spy.signalArguments[1][0], false)
        }

        function test_checkBoxHandlerCanUntick() {
            const box = make(checkBoxComponent, { x: 20, y: 20 })
            box.toggled.connect((value) => { if (value) box.checked = false })
            mouseClick(box, 10, box.height / 2)
            verify(!box.checked)
        }

        function visibleDots(box) {
            const area = box.children[0].children[0]
            let count = 0
            for (let i = 0; i < area.children.length; ++i)
                if (area.children[i].width === 6 && area.children[i].visible)
                    ++count
            return count
        }

        function test_onlyATickByTapCelebrates() {
            const box = make(checkBoxComponent, { x: 20, y: 20 })
            box.checked = true
            compare(visibleDots(box), 0)
            box.checked = false
            mouseClick(box, 10, box.height / 2)
            compare(visibleDots(box), 10)
            // The burst and the bounce keep their own durations under reduced motion.
            const area = box.children[0].children[0]
            const frame = area.children[area.children.length - 1]
            compare(frame.border.width, 2)
            tryVerify(() => frame.scale > 1.05, 500)
            tryCompare(frame, "scale", 1.0)
            tryVerify(() => visibleDots(box) === 0, 2000)
            mouseClick(box, 10, box.height / 2)
            compare(visibleDots(box), 0)
        }

        function test_checkBoxSize() {
            const bare = make(checkBoxComponent, {})
            compare(bare.implicitWidth, 22)
            compare(bare.implicitHeight, 40)
            const labelled = make(checkBoxComponent, { text: "Label" })
            verify(labelled.implicitWidth > 32)
        }

        function test_sliderMovesItselfAndReportsMoves() {
            const slider = make(sliderComponent, { x: 20, y: 20 })
            const spy = spyOn(slider, "moved")
            mouseClick(slider, 100, slider.height / 2)
            compare(spy.count, 1)
            fuzzyCompare(slider.value, 0.5, 0.02)
            slider.value = 0.2
            compare(spy.count, 1)
        }

        function test_sliderSnapsToSteps() {
            const slider = make(sliderComponent, { x: 20, y: 20, from: 0.85, to: 1.3, stepSize: 0.05,
                                                  snapMode: 1 /* Slider.SnapAlways */ })
            mouseClick(slider, 90, slider.height / 2)
            const steps = (slider.value - 0.85) / 0.05
            fuzzyCompare(steps, Math.round(steps), 1e-6)
        }

        function test_progressFill_data() {
            return [
                { tag: "zero", value: 0, visible: false, width: 0 },
                { tag: "negative", value: -0.3, visible: false, width: 0 },
                { tag: "not a number", value: NaN, visible: false, width: 0 },
                { tag: "half", value: 0.5, visible: true, width: 100 },
                { tag: "above one", value: 1.7, visible: true, width: 200 },
            ]
        }
        function test_progressFill(data) {
            const bar = make(progressComponent, { value: data.value })
            const fill = bar.children[1]
            compare(fill.visible, data.visible)
            compare(fill.width, data.width)
            compare(bar.implicitHeight, 8)
        }

        // A step the eye can follow grows over the animation; a step of a pixel, such as a
        // second of a running session, and any step while the bar is hidden show at once.
        function test_progressFillAnimatesOnlyVisibleSteps_data() {
            return [
                { tag: "a long step while shown", from: 0.2, to: 0.5, shown: true, animates: true },
                { tag: "a pixel's step", from: 0.5, to: 0.505, shown: true, animates: false },
                { tag: "a long step while hidden", from: 0.2, to: 0.5, shown: false, animates: false },
            ]
        }
        function test_progressFillAnimatesOnlyVisibleSteps(data) {
            Theme.animNormal = 260
            const bar = make(progressComponent, { value: data.from })
            const fill = bar.children[1]
            compare(fill.width, 200 * data.from)
            bar.visible = data.shown
            bar.value = data.to
            if (data.animates) {
                verify(fill.width < 200 * data.to, "the fill jumped to " + fill.width)
                tryCompare(fill, "width", 200 * data.to)
            } else {
                compare(fill.width, 200 * data.to)
            }
        }
    }
}

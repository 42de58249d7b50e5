import QtQuick
import QtTest
import TandryPlanner

Item {
    id: root
    width: 700
    height: 400

    Component {
        id: segmentedComponent
        SegmentedControl { model: ["Month", "Week", "Day"] }
    }
    Component {
        id: pillComponent
        PillChoice { text: "Petals" }
    }
    Component {
        id: chipComponent
        TandryChip { text: "5 min before" }
    }
    Component {
        id: spyComponent
        SignalSpy {}
    }

    TestCase {
        name: "Choices"
        when: windowShown

        function make(component, props) {
            const item = createTemporaryObject(component, root, props)
            verify(item !== null)
            return item
        }
        function spyOn(target, signal) {
            return createTemporaryObject(spyComponent, root, { target: target, signalName: signal })
        }
        function findSegment(control, index) {
            const row = control.children[3]
            return row.children[index]
        }

        function test_segmentedIsControlled() {
            const control = make(segmentedComponent, { x: 10, y: 10 })
            const spy = spyOn(control, "activated")
            mouseClick(findSegment(control, 2))
            compare(spy.count, 1)
            compare(spy.signalArguments[0][0], 2)
            compare(control.currentIndex, 0)
            mouseClick(findSegment(control, 0))
            compare(spy.signalArguments[1][0], 0)
        }

        function test_segmentedThumbFollowsCurrent() {
            const control = make(segmentedComponent, { x: 10, y: 10, currentIndex: 1 })
            const second = findSegment(control, 1)
            compare(control._currentSeg, second)
            control.currentIndex = -1
            compare(control._currentSeg, null)
            control.currentIndex = 3
            compare(control._currentSeg, null)
            const spy = spyOn(control, "activated")
            mouseClick(findSegment(control, 1))
            compare(spy.signalArguments[0][0], 1)
        }

        function test_segmentedSizes() {
            const empty = make(segmentedComponent, { model: [] })
            compare(empty.implicitWidth, 8)
            compare(empty.implicitHeight, 44)
            const compact = make(segmentedComponent, { compact: true })
            compare(compact.implicitHeight, 38)
            compare(findSegment(compact, 0).height, 30)
        }

        function test_segmentedReleaseOnOtherSegmentDoesNotCount() {
            const control = make(segmentedComponent, { x: 10, y: 10 })
            const spy = spyOn(control, "activated")
            const first = findSegment(control, 0)
            const third = findSegment(control, 2)
            mousePress(first)
            const p = third.mapToItem(first, third.width / 2, third.height / 2)
            mouseMove(first, p.x, p.y)
            mouseRelease(first, p.x, p.y)
            compare(spy.count, 0)
        }

        function test_pillIsControlled() {
            const pill = make(pillComponent, { x: 10, y: 10 })
            const spy = spyOn(pill, "picked")
            mouseClick(pill)
            compare(spy.count, 1)
            verify(!pill.on)
            pill.on = true
            mouseClick(pill)
            compare(spy.count, 2)
            compare(pill.height, 44)
        }

        function test_pillReleaseOutside() {
            const pill = make(pillComponent, { x: 10, y: 10 })
            const spy = spyOn(pill, "picked")
            mousePress(pill)
            mouseMove(pill, pill.width + 30, 10)
            mouseRelease(pill, pill.width + 30, 10)
            compare(spy.count, 0)
        }

        function test_chipTaps() {
            const chip = make(chipComponent, { x: 10, y: 10, closable: true, selected: true })
            const clicks = spyOn(chip, "clicked")
            const closes = spyOn(chip, "closeClicked")
            mouseClick(chip, chip.width - 15, chip.height / 2)
            compare(closes.count, 1)
            compare(clicks.count, 0)
            mouseClick(chip, 12, chip.height / 2)
            compare(clicks.count, 1)
            compare(closes.count, 1)
            verify(chip.selected)
        }

        function test_chipStaysHoveredOverItsCloseMark() {
            const chip = make(chipComponent, { x: 10, y: 10, closable: true })
            const hoverLayer = chip.children[0].children[0]
            mouseMove(chip, 12, chip.height / 2)
            compare(hoverLayer.opacity, 0.12)
            mouseMove(chip, chip.width - 15, chip.height / 2)
            compare(hoverLayer.opacity, 0.12)
        }

        function test_chipWithoutCloseMarkClicksAtItsEnd() {
            const chip = make(chipComponent, { x: 10, y: 10 })
            const clicks = spyOn(chip, "clicked")
            const closes = spyOn(chip, "closeClicked")
            mouseClick(chip, chip.width - 5, chip.height / 2)
            compare(clicks.count, 1)
            compare(closes.count, 0)
            mousePress(chip)
            mouseMove(chip, chip.width + 40, 5)
            mouseRelease(chip, chip.width + 40, 5)
            compare(clicks.count, 1)
        }

        function test_chipSizes() {
            const empty = make(chipComponent, { text: "" })
            compare(empty.implicitWidth, 20)
            compare(empty.implicitHeight, 28)
            empty.closable = true
            compare(empty.implicitWidth, 42)
        }
    }
}

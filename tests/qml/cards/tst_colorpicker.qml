import QtQuick
import QtTest
import TandryPlanner

Item {
    id: root
    width: 400
    height: 300

    Component {
        id: pickerComponent
        TandryColorPicker {}
    }

    SignalSpy {
        id: selectedSpy
        signalName: "colorSelected"
    }

    TestCase {
        name: "ColorPicker"
        when: windowShown

        function makePicker(props) {
            const picker = createTemporaryObject(pickerComponent, root, props || {})
            selectedSpy.clear()
            selectedSpy.target = picker
            return picker
        }

        function cells(picker) {
            const grid = picker.children[0]
            const out = []
            for (let i = 0; i < grid.children.length; ++i) {
                if (grid.children[i].modelData !== undefined)
                    out.push(grid.children[i])
            }
            compare(out.length, 12)
            return out
        }

        function selectedIndices(picker) {
            return cells(picker).map((c, i) => c._isSelected ? i : -1).filter(i => i >= 0)
        }

        function circleScale(cell) {
            return cell.children[0].scale
        }

        function test_selection_data() {
            return [
                { tag: "default is rose", color: undefined, expected: [0] },
                { tag: "lower-case rose", color: "#f2a1b3", expected: [0] },
                { tag: "blue", color: "#6BACE8", expected: [5] },
                { tag: "no preset", color: "#333333", expected: [] },
                { tag: "rose with other alpha", color: "#80F2A1B3", expected: [] },
            ]
        }

        function test_selection(data) {
            const picker = makePicker(data.color === undefined ? {} : { selectedColor: data.color })
            compare(selectedIndices(picker), data.expected)
            const all = cells(picker)
            for (let i = 0; i < all.length; ++i) {
                const selected = data.expected.indexOf(i) >= 0
                compare(circleScale(all[i]), selected ? 1.15 : 1.0, "scale of swatch " + i)
                compare(findChild(all[i], "innerRing").opacity, selected ? 1 : 0)
            }
        }

        function test_tapReportsWithoutChangingSelection() {
            const picker = makePicker({ selectedColor: "#F2A1B3" })
            const lavender = cells(picker)[1]
            mouseClick(lavender)
            compare(selectedSpy.count, 1)
            verify(Qt.colorEqual(selectedSpy.signalArguments[0][0], "#C5B8E8"))
            // The owner ignored the report: the highlight stays on rose.
            compare(selectedIndices(picker), [0])

            mouseClick(cells(picker)[0])
            compare(selectedSpy.count, 2)
            verify(Qt.colorEqual(selectedSpy.signalArguments[1][0], "#F2A1B3"))
        }

        function test_ownerBindingMovesHighlight() {
            const picker = makePicker()
            picker.colorSelected.connect(c => picker.selectedColor = c)
            mouseClick(cells(picker)[7])
            compare(selectedIndices(picker), [7])
        }

        function test_releaseOutsideOrBetweenCellsPicksNothing() {
            const picker = makePicker()
            const cell = cells(picker)[5]
            mousePress(cell, 22, 22)
            mouseMove(cell, 80, 22)
            mouseRelease(cell, 80, 22)
            // The band between the circle and the cell's edge counts for the cell.
            mouseClick(cell, 2, 2)
            compare(selectedSpy.count, 1)
            // The gap between two cells counts for none.
            mouseClick(cell, 44 + 3, 22)
            compare(selectedSpy.count, 1)
        }
    }
}

import QtQuick
import QtTest
import TandryPlanner

Item {
    id: root
    width: 600
    height: 500

    property int ownerIndex: 1

    Component {
        id: comboComponent
        TandryComboBox { width: 240 }
    }
    Component {
        id: boundComponent
        TandryComboBox { width: 240; model: ["a", "b", "c"]; currentIndex: root.ownerIndex }
    }
    Component {
        id: listModelComponent
        ListModel {
            ListElement { name: "Work" }
            ListElement { name: "School" }
        }
    }
    Component {
        id: spyComponent
        SignalSpy {}
    }

    TestCase {
        name: "ComboBox"
        when: windowShown

        function make(component, props) {
            const item = createTemporaryObject(component, root, props)
            verify(item !== null)
            return item
        }
        function spyOn(target, signal) {
            return createTemporaryObject(spyComponent, root, { target: target, signalName: signal })
        }
        function popupOf(combo) {
            for (let i = 0; i < combo.data.length; ++i)
                if (combo.data[i].closePolicy !== undefined)
                    return combo.data[i]
            return null
        }
        function open(combo) {
            mouseClick(combo)
            const popup = popupOf(combo)
            tryVerify(() => popup.opened)
            return popup
        }
        function clickRow(combo, index) {
            const list = popupOf(combo).contentItem
            list.positionViewAtIndex(index, 0)
            const row = list.itemAtIndex(index)
            verify(row !== null)
            mouseClick(row)
        }

        function test_clickSetsIndexThenEmits() {
            const combo = make(comboComponent, { x: 10, y: 10, model: ["minutes", "hours", "days"] })
            compare(combo.currentText, "")
            let indexInHandler = -2
            let textInHandler = ""
            combo.activated.connect(() => { indexInHandler = combo.currentIndex; textInHandler = combo.currentText })
            const spy = spyOn(combo, "activated")
            open(combo)
            clickRow(combo, 1)
            compare(spy.count, 1)
            compare(spy.signalArguments[0][0], 1)
            compare(indexInHandler, 1)
            compare(textInHandler, "hours")
            tryVerify(() => !popupOf(combo).visible)
        }

        function test_clickingCurrentRowEmitsAgain() {
            const combo = make(comboComponent, { x: 10, y: 10, model: ["a", "b"], currentIndex: 0 })
            compare(combo.currentText, "a")
            const spy = spyOn(combo, "activated")
            open(combo)
            clickRow(combo, 0)
            compare(spy.count, 1)
            compare(spy.signalArguments[0][0], 0)
        }

        function test_clickReplacesOwnerBinding() {
            const combo = make(boundComponent, { x: 10, y: 10 })
            compare(combo.currentText, "b")
            open(combo)
            clickRow(combo, 2)
            compare(combo.currentIndex, 2)
            root.ownerIndex = 0
            compare(combo.currentIndex, 2)
            root.ownerIndex = 1
        }

        function test_displayText_data() {
            return [
                { tag: "strings ignore the role", model: ["x", "y"], role: "name", index: 1, text: "y" },
                { tag: "maps by role", model: [{ id: -1, name: "No category" }, { id: 4, name: "Work" }], role: "name", index: 1, text: "Work" },
                { tag: "numbers", model: [1, 2, 3], role: "", index: 2, text: "3" },
                { tag: "out of range", model: ["x"], role: "", index: 1, text: "" },
                { tag: "none", model: ["x"], role: "", index: -1, text: "" },
            ]
        }
        function test_displayText(data) {
            const combo = make(comboComponent, { model: data.model, displayRole: data.role })
            combo.currentIndex = data.index
            compare(combo.currentText, data.text)
        }

        function test_listModelEntries() {
            const model = createTemporaryObject(listModelComponent, root)
            const combo = make(comboComponent, { x: 10, y: 10, model: model, displayRole: "name" })
            compare(combo._modelCount, 2)
            combo.currentIndex = 1
            compare(combo.currentText, "School")
            const spy = spyOn(combo, "activated")
            open(combo)
            clickRow(combo, 0)
            compare(spy.signalArguments[0][0], 0)
            compare(combo.currentText, "Work")
        }

        function test_indexSetBeforeEntriesArrive() {
            const combo = make(comboComponent, { model: [] })
            combo.currentIndex = 1
            combo.model = ["a", "b"]
            compare(combo.currentText, "")
        }

        function test_popupHeight_data() {
            return [
                { tag: "empty", count: 0, height: 8 },
                { tag: "four", count: 4, height: 184 },
                { tag: "five is capped", count: 5, height: 200 },
            ]
        }
        function test_popupHeight(data) {
            const entries = []
            for (let i = 0; i < data.count; ++i)
                entries.push("entry " + i)
            const combo = make(comboComponent, { x: 10, y: 10, model: entries })
            const popup = open(combo)
            compare(popup.contentHeight, data.height)
            popup.close()
            tryVerify(() => !popup.visible)
        }

        function test_tapOnControlClosesAndPressOutsideCloses() {
            const combo = make(comboComponent, { x: 10, y: 10, model: ["a", "b"] })
            const popup = open(combo)
            mouseClick(combo)
            tryVerify(() => !popup.visible)
            open(combo)
            mouseClick(root, root.width - 5, root.height - 5)
            tryVerify(() => !popup.visible)
        }
    }
}

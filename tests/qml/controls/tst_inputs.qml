import QtQuick
import QtTest
import TandryPlanner

Item {
    id: root
    width: 600
    height: 400

    Component {
        id: fieldComponent
        TandryTextField {}
    }
    Component {
        id: areaComponent
        TandryTextArea {}
    }
    Component {
        id: searchComponent
        TandrySearchBar {}
    }
    Component {
        id: validatorComponent
        IntValidator { bottom: 1; top: 9999 }
    }
    Component {
        id: spyComponent
        SignalSpy {}
    }

    TestCase {
        name: "Inputs"
        when: windowShown

        function make(component, props) {
            const item = createTemporaryObject(component, root, props)
            verify(item !== null)
            return item
        }
        function spyOn(target, signal) {
            return createTemporaryObject(spyComponent, root, { target: target, signalName: signal })
        }
        function typeText(text) {
            for (let i = 0; i < text.length; ++i)
                keyClick(text[i])
        }
        function searchEditor(bar) {
            for (let i = 0; i < bar.children.length; ++i)
                if (bar.children[i].placeholderText !== undefined && bar.children[i].cursorPosition !== undefined)
                    return bar.children[i]
            return null
        }

        function test_textFieldMirrorsBothWays() {
            const input = make(fieldComponent, { x: 10, y: 10, text: "Start" })
            compare(input.field.text, "Start")
            input.text = "Assigned"
            compare(input.field.text, "Assigned")
            input.field.forceActiveFocus()
            input.field.text = ""
            typeText("ab")
            compare(input.text, "ab")
        }

        function test_hoverReachesTheControlOverItsEditor() {
            const input = make(fieldComponent, { x: 10, y: 10 })
            verify(!input.hovered)
            mouseMove(input, input.width / 2, input.height / 2)
            verify(input.hovered)
            mouseMove(root, root.width - 5, root.height - 5)
            verify(!input.hovered)
        }

        function test_controlFocusIsNotEditorFocus() {
            const input = make(fieldComponent, { x: 10, y: 10 })
            input.forceActiveFocus()
            verify(!input.field.activeFocus)
            input.field.forceActiveFocus()
            verify(input.field.activeFocus)
        }

        function test_validatorActsOnTypingOnly() {
            const input = make(fieldComponent, { x: 10, y: 10 })
            input.validator = createTemporaryObject(validatorComponent, root)
            input.field.forceActiveFocus()
            typeText("12a345")
            compare(input.text, "1234")
            input.text = "hello"
            compare(input.field.text, "hello")
        }

        function test_textAreaReturnKeys() {
            const input = make(areaComponent, { x: 10, y: 10, minimumHeight: 72 })
            input.area.forceActiveFocus()
            typeText("a")
            keyClick(Qt.Key_Return)
            compare(input.text, "a")
            keyClick(Qt.Key_Return, Qt.ShiftModifier)
            typeText("b")
            compare(input.text, "a\nb")
            keyClick(Qt.Key_Enter, Qt.KeypadModifier)
            compare(input.text, "a\nb\n")
        }

        function test_textAreaGrowsWithItsText() {
            const input = make(areaComponent, { x: 10, y: 10, minimumHeight: 60, text: "one line" })
            compare(input.implicitHeight, 60)
            input.text = "1\n2\n3\n4\n5\n6"
            verify(input.implicitHeight > 60)
            compare(input.implicitHeight, input.area.contentHeight + 24)
            compare(input.area.text, input.text)
        }

        function test_searchAssignmentEmitsNothing() {
            const bar = make(searchComponent, { x: 10, y: 10 })
            const changed = spyOn(bar, "searchTextChanged")
            const triggered = spyOn(bar, "searchTriggered")
            bar.text = "held elsewhere"
            bar.text = "held elsewhere"
            compare(changed.count, 0)
            compare(triggered.count, 0)
            compare(searchEditor(bar).text, "held elsewhere")
        }

        function test_searchTypingAndReturn() {
            const bar = make(searchComponent, { x: 10, y: 10 })
            const changed = spyOn(bar, "searchTextChanged")
            const triggered = spyOn(bar, "searchTriggered")
            mouseClick(bar, 100, bar.height / 2)
            typeText("q")
            compare(bar.text, "q")
            compare(changed.count, 1)
            compare(changed.signalArguments[0][0], "q")
            keyClick(Qt.Key_Return)
            compare(triggered.count, 1)
            compare(triggered.signalArguments[0][0], "q")
            keyClick(Qt.Key_Enter, Qt.KeypadModifier)
            compare(triggered.count, 2)
        }

        function test_searchClearButton() {
            const bar = make(searchComponent, { x: 10, y: 10, text: "exam" })
            const editor = searchEditor(bar)
            const changed = spyOn(bar, "searchTextChanged")
            compare(editor.anchors.rightMargin, 36)
            mouseClick(bar, bar.width - 20, bar.height / 2)
            compare(bar.text, "")
            compare(editor.text, "")
            verify(editor.activeFocus)
            compare(changed.count, 1)
            compare(changed.signalArguments[0][0], "")
            compare(editor.anchors.rightMargin, 14)
        }
    }
}

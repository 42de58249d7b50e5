import QtQuick
import QtTest
import TandryPlanner

Item {
    id: root
    width: 600
    height: 500

    Component {
        id: emptyComponent
        TandryEmptyState {}
    }

    // Stands for a page the placeholder sits on.
    Item {
        id: page
        anchors.fill: parent
    }

    SignalSpy {
        id: actionSpy
        signalName: "actionClicked"
    }

    TestCase {
        name: "EmptyState"
        when: windowShown

        function test_defaultsAndParts() {
            const empty = createTemporaryObject(emptyComponent, root, { width: 600, height: 400 })
            compare(findChild(empty, "iconText").text, "\uD83D\uDCCB")
            compare(findChild(empty, "titleText").text, "Nothing here yet")
            verify(!findChild(empty, "subtitleText").visible)
            verify(!findChild(empty, "actionButton").visible)
            compare(findChild(empty, "titleText").width, 320)

            empty.width = 300
            compare(findChild(empty, "titleText").width, 252)
        }

        function test_rhythm() {
            const empty = createTemporaryObject(emptyComponent, root,
                { width: 600, subtitle: "Add one", actionText: "Create" })
            const title = findChild(empty, "titleText")
            const subtitle = findChild(empty, "subtitleText")
            const button = findChild(empty, "actionButton")
            waitForItemPolished(title.parent)
            compare(subtitle.y, title.y + title.height + 12)
            compare(button.y, subtitle.y + subtitle.height + 32)

            empty.subtitle = ""
            waitForItemPolished(title.parent)
            compare(button.y, title.y + title.height + 32)
        }

        // The glyph floats while the placeholder shows and holds still while its page is
        // hidden: a hidden page's placeholder would keep the window drawing.
        function test_floatsOnlyWhileShown() {
            const empty = createTemporaryObject(emptyComponent, page, { width: 600, height: 400 })
            const shift = findChild(empty, "iconText").transform[0]
            const start = shift.y
            tryVerify(() => shift.y !== start, 3000, "floating")

            page.visible = false
            const held = shift.y
            wait(150)
            compare(shift.y, held)

            page.visible = true
            tryVerify(() => shift.y !== held, 3000, "floating again")
        }

        function test_actionClicked() {
            const empty = createTemporaryObject(emptyComponent, root,
                { width: 600, height: 400, actionText: "Plan something" })
            actionSpy.target = empty
            waitForItemPolished(findChild(empty, "titleText").parent)
            mouseClick(findChild(empty, "actionButton"))
            mouseClick(findChild(empty, "actionButton"))
            compare(actionSpy.count, 2)
            verify(empty.visible)
        }
    }
}

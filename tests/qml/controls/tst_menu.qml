import QtQuick
import QtQuick.Controls
import QtTest
import TandryPlanner

Item {
    id: root
    width: 600
    height: 500

    property var chosen: []

    Component {
        id: menuComponent
        ContextMenu {
            Action { text: "Edit"; icon.name: "pencil-simple"; onTriggered: root.chosen.push("edit") }
            Action { text: "Open in Canvas"; icon.name: "arrow-square-out"; enabled: false; onTriggered: root.chosen.push("open") }
            Action { property bool danger: true; text: "Delete"; icon.name: "trash"; onTriggered: root.chosen.push("delete") }
            Action { property string danger: "yes"; text: "Plain" }
        }
    }

    TestCase {
        name: "ContextMenu"
        when: windowShown

        function openMenu() {
            root.chosen = []
            const menu = createTemporaryObject(menuComponent, root)
            verify(menu !== null)
            mouseMove(root, 100, 100)
            menu.popup()
            tryVerify(() => menu.opened)
            return menu
        }

        function test_entriesFollowActions() {
            const menu = openMenu()
            compare(menu.count, 4)
            compare(menu.itemAt(0).text, "Edit")
            compare(menu.itemAt(0).icon.name, "pencil-simple")
            compare(menu.itemAt(0).implicitHeight, 42)
            verify(!menu.itemAt(0).danger)
            verify(menu.itemAt(2).danger)
            verify(!menu.itemAt(3).danger)
            verify(menu.width >= 220)
            menu.close()
        }

        function test_choosingAnEntryRunsItAndCloses() {
            const menu = openMenu()
            mouseClick(menu.itemAt(2))
            compare(root.chosen, ["delete"])
            tryVerify(() => !menu.visible)
        }

        function test_disabledEntryCannotBeChosen() {
            const menu = openMenu()
            mouseClick(menu.itemAt(1))
            compare(root.chosen, [])
            menu.close()
        }

        function test_pressOutsideClosesWithoutAction() {
            const menu = openMenu()
            mouseClick(root, root.width - 5, root.height - 5)
            tryVerify(() => !menu.visible)
            compare(root.chosen, [])
        }

        function test_escapeCloses() {
            const menu = openMenu()
            keyClick(Qt.Key_Escape)
            tryVerify(() => !menu.visible)
            compare(root.chosen, [])
        }
    }
}

import QtQuick
import QtTest

Item {
    id: root
    width: 400
    height: 300

    TestCase {
        name: "CategoryDialog"
        when: windowShown

        property var win: null
        property var page: null
        property var dialog: null

        function part(name) { return findChild(dialog, name) }
        function chip(name) {
            const flow = findChild(page, "categoryChips")
            for (let i = 0; i < flow.children.length; ++i) {
                const c = flow.children[i]
                if (c.objectName === "categoryChip" && c.modelData.name === name)
                    return c
            }
            return null
        }
        // A new chip is placed in the flow on the next layout pass.
        function placedChip(name) {
            tryVerify(() => chip(name) !== null && (chip(name).x > 0 || chip(name).y > 0))
            return chip(name)
        }
        function reveal(item) {
            const scroller = findChild(page, "settingsScroller")
            const y = item.mapToItem(scroller.contentItem, 0, 0).y
            scroller.contentY = Math.max(0, Math.min(y - 60, scroller.contentHeight - scroller.height))
        }
        function swatch(color) {
            const picker = part("colorPicker")
            const stack = [picker]
            while (stack.length > 0) {
                const item = stack.pop()
                if (item.modelData === color)
                    return item
                for (let i = 0; i < item.children.length; ++i)
                    stack.push(item.children[i])
            }
            return null
        }
        function highlighted() {
            return ["#F2A1B3", "#C5B8E8", "#FFCAB5", "#FFE0CC", "#7EC8A0", "#6BACE8", "#E8A86B",
                    "#E86B6B", "#D4879C", "#9B8EC4", "#B8D4E3", "#F0C878"]
                    .filter(c => swatch(c)._isSelected)
        }
        function typeName(text) {
            const field = part("nameField")
            field.text = ""
            field.field.insert(0, text)
        }
        function stored(name) {
            return sql.count("SELECT COUNT(*) FROM categories WHERE name = '" + name + "'")
        }

        function init() {
            failOnWarning(/./)
            sql.exec("DELETE FROM categories WHERE name LIKE 'Test %'")
            categoryVM.refresh()
            Prefs.set("welcome.seen", true)
            win = Qt.createComponent("qrc:/qt/qml/TandryPlanner/qml/Main.qml").createObject(null)
            verify(win !== null)
            win.visible = true
            win.navigate(6)
            page = findChild(win.contentItem, "settingsPage")
            dialog = findChild(page, "categoryDialog")
            verify(dialog !== null)
        }
        function cleanup() {
            win.destroy()
            win = null
            wait(0)
        }

        function test_createTrimsTheNameAndKeepsTheColour() {
            const button = findChild(page, "newCategoryButton")
            reveal(button)
            mouseClick(button)
            verify(dialog.dialogVisible)
            compare(findChild(dialog, "categoryFrame").title, "New Category")
            compare(part("saveButton").text, "Create")
            compare(highlighted(), ["#F2A1B3"])

            typeName("   ")
            compare(part("saveButton").enabled, false)
            mouseClick(part("saveButton"))
            verify(dialog.dialogVisible)

            typeName("  Test Gym  ")
            mouseClick(swatch("#7EC8A0"))
            compare(highlighted(), ["#7EC8A0"])
            mouseClick(part("saveButton"))
            verify(!dialog.dialogVisible)
            compare(sql.count("SELECT COUNT(*) FROM categories WHERE name = 'Test Gym' AND color = '#7EC8A0'"), 1)
            verify(chip("Test Gym") !== null)
        }

        function test_tapOnAChipEditsIt() {
            categoryVM.createCategory("Test Choir", "#123456")
            const c = placedChip("Test Choir")
            reveal(c)
            mouseClick(c)
            verify(dialog.dialogVisible)
            compare(findChild(dialog, "categoryFrame").title, "Edit Category")
            compare(part("saveButton").text, "Save")
            compare(part("nameField").text, "Test Choir")
            // A colour outside the presets highlights nothing and survives a save without a tap.
            compare(highlighted(), [])
            typeName("Test Chorus ")
            mouseClick(part("saveButton"))
            compare(sql.count("SELECT COUNT(*) FROM categories WHERE name = 'Test Chorus' AND color = '#123456'"), 1)
            compare(stored("Test Choir"), 0)
        }

        function test_categoryWithoutColourShowsTheAccent() {
            verify(sql.exec("INSERT INTO categories (name, color, sort_order) VALUES ('Test Plain', '', 90)"))
            categoryVM.refresh()
            const c = placedChip("Test Plain")
            const dot = c.children[0].children[0]
            verify(Qt.colorEqual(dot.color, Theme.accent))
            reveal(c)
            mouseClick(c)
            verify(dialog.dialogVisible)
            compare(highlighted(), [])
            mouseClick(part("saveButton"))
            compare(sql.count("SELECT COUNT(*) FROM categories WHERE name = 'Test Plain' AND color = ''"), 1)
        }

        function test_cancelAndOverlayKeepNothing() {
            dialog.openCreate()
            typeName("Test Draft")
            mouseClick(swatch("#6BACE8"))
            // A tap beside the panel leaves the dialog open with what was typed.
            mouseClick(findChild(dialog, "overlay"), 5, 5)
            verify(dialog.dialogVisible)
            compare(part("nameField").text, "Test Draft")
            mouseClick(part("cancelButton"))
            verify(!dialog.dialogVisible)
            compare(stored("Test Draft"), 0)

            dialog.openCreate()
            compare(part("nameField").text, "")
            compare(highlighted(), ["#F2A1B3"])
            dialog.close()
        }

        function test_menuDeletesAfterAsking() {
            categoryVM.createCategory("Test Chess", "#E8A86B")
            const c = placedChip("Test Chess")
            reveal(c)
            mouseClick(c, c.width / 2, c.height / 2, Qt.RightButton)
            const menu = findChild(page, "categoryMenu")
            tryCompare(menu, "opened", true)
            compare(menu.categoryName, "Test Chess")
            menu.actionAt(1).trigger()
            const confirm = findChild(page, "deleteCategoryDialog")
            verify(confirm.dialogVisible)
            compare(stored("Test Chess"), 1)
            mouseClick(findChild(confirm, "confirmButton"))
            compare(stored("Test Chess"), 0)
            compare(chip("Test Chess"), null)
        }
    }
}

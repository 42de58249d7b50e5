import QtQuick
import QtTest

// In the real window: the pages' buttons open the picker or file chooser they name, and the
// "Add a step" field keeps the focus, so a second step typed right away is kept too.
Item {
    width: 200
    height: 100

    TestCase {
        name: "PageButtons"
        when: windowShown

        property var win: null

        function pageItem(index) {
            win.navigate(index)
            const page = win._pageItem(index)
            waitForRendering(page)
            return page
        }
        // Scrolls the page's scroll area until the item is on screen.
        function bringIntoView(item) {
            for (let at = item.parent; at; at = at.parent) {
                if ("contentY" in at && "flickableDirection" in at) {
                    const top = item.mapToItem(at.contentItem, 0, 0).y
                    at.contentY = Math.max(0, Math.min(top - 40, at.contentHeight - at.height))
                    waitForRendering(at)
                    return
                }
            }
        }
        function stickerPickers() {
            return realWindow.openPopups(win).filter(p => String(p).startsWith("StickerPicker"))
        }

        function initTestCase() {
            Prefs.set("welcome.seen", true)
            win = realWindow.open(1280, 800)
            verify(win)
        }
        function cleanupTestCase() {
            realWindow.close(win)
        }
        function cleanup() {
            realWindow.closeAll(win)
            compare(realWindow.warnings(), [])
        }

        function test_buttonOpensItsChooser_data() {
            return [
                { tag: "home: the journal widget's sticker", page: 0, within: "cell_6",
                  button: "headerAction" },
                { tag: "journal: add a sticker", page: 3, button: "addSticker" },
                { tag: "style: the saved look's sticker", page: 5, button: "lookSticker" },
                { tag: "style: choose a photo", page: 5, button: "choosePhoto",
                  chooser: "Choose a wallpaper" }
            ]
        }
        function test_buttonOpensItsChooser(row) {
            const page = pageItem(row.page)
            const button = findChild(row.within ? findChild(page, row.within) : page, row.button)
            verify(button, "no " + row.button)
            bringIntoView(button)
            const filesBefore = realWindow.fileDialogs.length
            mouseClick(button)
            if (row.chooser) {
                tryCompare(realWindow.fileDialogs, "length", filesBefore + 1)
                compare(realWindow.fileDialogs[filesBefore].title, row.chooser)
            } else {
                tryVerify(() => stickerPickers().length === 1, 1000, "no sticker picker opened")
            }
        }

        // The picture chosen becomes the wallpaper, through the stand-in for the file chooser.
        function test_chosenPhotoBecomesTheWallpaper() {
            const button = findChild(pageItem(5), "choosePhoto")
            bringIntoView(button)
            realWindow.answerFileDialog([Qt.resolvedUrl("../../../images/tandry_logo_192.png")])
            mouseClick(button)
            tryVerify(() => Theme.wallpaper !== "", 2000, "no wallpaper was set")
            Theme.setOverride("wallpaper", "")
        }

        function test_stepFieldKeepsTheFocusForTheNextStep() {
            const page = pageItem(2)
            taskVM.createTask({ title: "Groceries" })
            const id = realWindow.count("SELECT id FROM tasks WHERE title = 'Groceries'")
            verify(id > 0)
            page._setExpanded(id, true)
            waitForRendering(page)
            const field = findChild(page, "stepInput")
            verify(field, "no step field")
            mouseClick(field)
            const steps = "SELECT title FROM tasks WHERE parent_task_id = " + id + " ORDER BY id"

            realWindow.type(win, "Milk")
            realWindow.key(win, Qt.Key_Return)
            compare(realWindow.rows(steps), ["Milk"])
            tryVerify(() => win.activeFocusItem && win.activeFocusItem.objectName === "stepInput",
                      1000, "the step field lost the focus")
            compare(win.activeFocusItem.text, "")

            realWindow.type(win, "Eggs")
            realWindow.key(win, Qt.Key_Return)
            compare(realWindow.rows(steps), ["Milk", "Eggs"])
            // A blank step adds nothing, and the field keeps the focus all the same.
            realWindow.key(win, Qt.Key_Return)
            compare(realWindow.rows(steps), ["Milk", "Eggs"])
            verify(win.activeFocusItem && win.activeFocusItem.objectName === "stepInput")
            taskVM.deleteTask(id)
        }
    }
}

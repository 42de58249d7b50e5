import QtQuick
import QtTest

// In the real window: a file the import refuses changes nothing. The window says the import
// failed with nothing changed, the pages go on showing the planner's own data, and the log
// names what in the file was wrong.
Item {
    width: 200
    height: 100

    TestCase {
        name: "RefusedFiles"
        when: windowShown

        property var win: null

        function pageItem(index) {
            win.navigate(index)
            const page = win._pageItem(index)
            waitForRendering(page)
            return page
        }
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
        function listedTasks() {
            const list = findChild(pageItem(2), "taskList")
            verify(list, "no task list")
            waitForRendering(list)
            return realWindow.shownTexts(list.contentItem, "taskTitle")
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

        function test_aRefusedFileChangesNothing_data() {
            return [
                { tag: "a first-row member that is no column", file: "first-row-member-no-column.json",
                  logged: /^Import failed for tasks: "colour" is not a column$/ }
            ]
        }
        function test_aRefusedFileChangesNothing(row) {
            verify(realWindow.exec("INSERT INTO tasks (id, title) VALUES (1, 'Mine')"))
            taskVM.refresh()
            compare(listedTasks(), ["Mine"])
            const before = realWindow.snapshot()
            // The file picked in the settings page's Import.
            const button = findChild(pageItem(6), "importButton")
            verify(button, "no import button")
            bringIntoView(button)
            ignoreWarning(row.logged)
            realWindow.answerFileDialog([Qt.resolvedUrl("files/" + row.file)])
            mouseClick(button)
            tryVerify(() => !dataManager.busy && !dataManager.replacing, 20000)

            const toaster = findChild(win.contentItem, "toaster")
            tryVerify(() => toaster.visible && toaster.type === "error", 2000, "no error toast")
            compare(toaster.message, "Import failed - data was not changed")
            compare(realWindow.snapshot(), before)
            compare(listedTasks(), ["Mine"])
        }
    }
}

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
        function fixture(name) {
            return String(Qt.resolvedUrl("files/" + name)).replace(/^file:\/\//, "")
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
            // As the settings page's Import does once a file is chosen.
            pageItem(6)
            ignoreWarning(row.logged)
            verify(dataManager.importFromJson(fixture(row.file)))
            tryCompare(dataManager, "replacing", false, 20000)

            const toaster = findChild(win.contentItem, "toaster")
            tryVerify(() => toaster.visible && toaster.type === "error", 2000, "no error toast")
            compare(toaster.message, "Import failed - data was not changed")
            compare(realWindow.snapshot(), before)
            compare(listedTasks(), ["Mine"])
        }
    }
}

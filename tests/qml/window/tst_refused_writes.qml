import QtQuick
import QtTest

// In the real window, with the database refusing one kind of write: the task editor, the quick
// add field, the step field and the journal keep what was typed, nothing is stored, and the
// window says so with an error toast instead of carrying on as if it had been saved.
Item {
    width: 200
    height: 100

    TestCase {
        name: "RefusedWrites"
        when: windowShown

        property var win: null

        function page(index) {
            win.navigate(index)
            const item = win._pageItem(index)
            waitForRendering(item)
            return item
        }
        function child(parentItem, name) {
            const found = findChild(parentItem, name)
            verify(found, "no " + name)
            return found
        }
        function refuse(operation, table) {
            verify(realWindow.exec("CREATE TEMP TRIGGER refuse_" + operation + " BEFORE " + operation
                                   + " ON " + table + " BEGIN SELECT RAISE(ABORT, 'disk refused'); END"))
        }
        function toldAboutIt() {
            const toaster = child(win.contentItem, "toaster")
            tryVerify(() => toaster.visible && toaster.type === "error", 1000,
                      "no error toast; the toast says \u201C" + toaster.message + "\u201D")
        }
        function typeInto(item, text) {
            mouseClick(item)
            realWindow.type(win, text)
        }

        SignalSpy {
            id: savedSpy
            signalName: "saved"
        }

        function initTestCase() {
            realWindow.pinClock("2026-03-10T09:00:00")
            Prefs.set("welcome.seen", true)
            win = realWindow.open(1280, 800)
            verify(win)
        }
        function cleanupTestCase() {
            realWindow.close(win)
        }
        function cleanup() {
            for (const operation of ["INSERT", "UPDATE"])
                realWindow.exec("DROP TRIGGER IF EXISTS temp.refuse_" + operation)
            realWindow.closeAll(win)
            realWindow.exec("DELETE FROM tasks")
            realWindow.exec("DELETE FROM day_entries")
            compare(realWindow.warnings(), [])
        }

        function test_taskEditorKeepsWhatWasTyped_data() {
            return [{ tag: "new task", refused: "INSERT" }, { tag: "edited task", refused: "UPDATE" }]
        }
        function test_taskEditorKeepsWhatWasTyped(row) {
            const tasks = page(2)
            if (row.refused === "UPDATE") {
                taskVM.createTask({ title: "Essay" })
                win.openTask(realWindow.count("SELECT id FROM tasks WHERE title = 'Essay'"))
            } else {
                win.openNewTask()
            }
            const editor = child(tasks, "taskDialog")
            savedSpy.target = editor
            savedSpy.clear()
            const title = child(editor, "titleField")
            tryVerify(() => child(editor, "taskFrame").dialogVisible)
            refuse(row.refused, "tasks")
            const before = realWindow.snapshot()
            typeInto(title, " draft two")
            mouseClick(child(editor, "confirmButton"))

            toldAboutIt()
            verify(child(editor, "taskFrame").dialogVisible, "the editor closed")
            compare(savedSpy.count, 0)
            compare(title.text, row.refused === "UPDATE" ? "Essay draft two" : " draft two")
            compare(realWindow.snapshot(), before)
        }

        function test_quickAddKeepsItsText() {
            const tasks = page(2)
            refuse("INSERT", "tasks")
            const field = child(tasks, "quickInput")
            typeInto(field, "Call the dentist")
            realWindow.key(win, Qt.Key_Return)
            toldAboutIt()
            compare(field.text, "Call the dentist")
            compare(realWindow.count("SELECT COUNT(*) FROM tasks"), 0)
        }

        function test_stepFieldKeepsItsText() {
            const tasks = page(2)
            taskVM.createTask({ title: "Groceries" })
            const id = realWindow.count("SELECT id FROM tasks WHERE title = 'Groceries'")
            tasks._setExpanded(id, true)
            waitForRendering(tasks)
            refuse("INSERT", "tasks")
            const field = child(child(tasks, "taskRow_" + id), "stepInput")
            typeInto(field, "Milk")
            realWindow.key(win, Qt.Key_Return)
            toldAboutIt()
            compare(field.text, "Milk")
            compare(realWindow.count("SELECT COUNT(*) FROM tasks WHERE parent_task_id = " + id), 0)
        }

        function test_journalKeepsItsText() {
            const journal = page(3)
            refuse("INSERT", "day_entries")
            const editor = child(journal, "editor")
            typeInto(editor, "A long day")
            // The note saves itself after a pause in typing.
            tryVerify(() => journal._saveFailed, 2000, "the save was not tried")
            toldAboutIt()
            compare(editor.text, "A long day")
            compare(realWindow.count("SELECT COUNT(*) FROM day_entries"), 0)
        }
    }
}

import QtQuick
import QtTest

// In the real window: a JSON import replaces everything, so from the moment it starts until it
// ends the window takes no edits. Whatever the user tries meanwhile (new, changed or deleted
// events and tasks, by tap, key, tray or notification) is turned away before it begins, by the
// busy state over the window; afterwards the data is exactly the file's, and edits land on the
// imported rows they name. An editor open when the import starts closes unsaved, and the change
// waiting on the undo bar is written before the import, never after it.
Item {
    width: 200
    height: 100

    TestCase {
        name: "EditsDuringImport"
        when: windowShown

        property var win: null
        readonly property string file: realWindow.file("import.json")
        readonly property string today: Qt.formatDate(new Date(), "yyyy-MM-dd")

        function rows(sql) { return realWindow.rows(sql) }
        function events() { return rows("SELECT id || ':' || title FROM events ORDER BY id") }
        function tasks() { return rows("SELECT id || ':' || title FROM tasks ORDER BY id") }
        function put(eventTitles, taskTitles) {
            verify(realWindow.exec("DELETE FROM events"))
            verify(realWindow.exec("DELETE FROM tasks"))
            eventTitles.forEach((title, i) => {
                const at = today + "T" + String(9 + i).padStart(2, "0")
                verify(realWindow.exec("INSERT INTO events (id, title, start_time, end_time) VALUES ("
                                       + (i + 1) + ", '" + title + "', '" + at + ":00:00', '" + at
                                       + ":30:00')"))
            })
            taskTitles.forEach((title, i) => verify(realWindow.exec(
                "INSERT INTO tasks (id, title) VALUES (" + (i + 1) + ", '" + title + "')")))
            eventVM.refresh()
            taskVM.refresh()
            calendarVM.refreshEvents()
        }
        function page(index) {
            win.navigate(index)
            const item = win._pageItem(index)
            waitForRendering(item)
            return item
        }
        function overlay() {
            const loader = findChild(win, "busyLoader")
            return loader ? loader.item : null
        }
        function eventEditor() {
            const loader = findChild(win, "eventDialogLoader")
            return loader.item ? findChild(loader.item, "eventPanel") : null
        }
        function editorOpen() {
            const editor = eventEditor()
            return win._dialogStack.length > 0 || (editor !== null && editor.dialogVisible)
        }
        function startHeldImport() {
            verify(realWindow.holdWrites(), "the write lock was not taken")
            verify(dataManager.importFromJson(file))
            verify(dataManager.replacing)
            tryCompare(dataManager, "step", "Writing the imported data\u2026", 10000)
        }
        function finishImport() {
            realWindow.releaseWrites()
            tryCompare(dataManager, "replacing", false, 20000)
        }

        // The file holds two events and two tasks; the planner holds others under the same ids.
        function initTestCase() {
            Prefs.set("welcome.seen", true)
            put(["Imported lab", "Imported talk"], ["Imported essay", "Imported notes"])
            verify(dataManager.exportToJson(file))
            tryCompare(dataManager, "busy", false)
            win = realWindow.open(1280, 800)
            verify(win)
        }
        function cleanupTestCase() {
            realWindow.releaseWrites()
            realWindow.close(win)
        }
        function init() {
            put(["My lab"], ["My essay", "My notes"])
        }
        function cleanup() {
            realWindow.releaseWrites()
            tryCompare(dataManager, "replacing", false, 20000)
            realWindow.closeAll(win)
            compare(realWindow.warnings(), [])
        }

        function test_editsTriedDuringTheImportAreTurnedAwayBeforeTheyBegin() {
            const tasksPage = page(2)
            startHeldImport()
            // What the window says while it takes no edits.
            const busy = overlay()
            verify(busy && busy.visible, "no busy state over the window")
            compare(findChild(busy, "busyTitle").text, "Importing your data\u2026")
            verify(findChild(busy, "busyStep").text.startsWith("Writing the imported data\u2026"))

            // A new task typed into the quick-add field, by tap and by its shortcut.
            mouseClick(findChild(tasksPage, "quickInput"))
            realWindow.key(win, Qt.Key_L, Qt.ControlModifier)
            realWindow.type(win, "Buy milk")
            realWindow.key(win, Qt.Key_Return)
            mouseClick(findChild(tasksPage, "newTaskButton"))
            // A new event and an edit, from the keyboard, the tray and a reminder's notification.
            realWindow.key(win, Qt.Key_N, Qt.ControlModifier)
            appSystem.newEventRequested()
            appSystem.newTaskRequested()
            appSystem.openEventRequested(1)
            win.openEditEvent(1)
            wait(50)
            verify(!editorOpen(), "an editor opened during the import")
            // A delete and a move from an event's menu, had one been open.
            win.deleteEventWithUndo(1)
            win.moveEventBy(1, 1, 0)
            compare(rows("SELECT COUNT(*) FROM tasks WHERE title = 'Buy milk'"), ["0"])

            finishImport()
            verify(!overlay(), "the busy state stayed")
            compare(events(), ["1:Imported lab", "2:Imported talk"])
            compare(tasks(), ["1:Imported essay", "2:Imported notes"])
            compare(rows("SELECT substr(start_time, 12, 5) FROM events WHERE id = 1"), ["09:00"])

            // Afterwards edits go through again, each to the row it names.
            win.openEditEvent(2)
            const editor = eventEditor()
            verify(editor.dialogVisible)
            compare(findChild(editor, "titleField").text, "Imported talk")
            findChild(editor, "titleField").text = "Talk, moved"
            // Once it has zoomed in, so the tap finds the button where it is drawn.
            tryCompare(findChild(editor, "panel"), "scale", 1.0)
            mouseClick(findChild(editor, "saveButton"))
            tryVerify(() => !editor.dialogVisible)
            page(2)
            mouseClick(findChild(tasksPage, "quickInput"))
            realWindow.type(win, "Buy milk")
            realWindow.key(win, Qt.Key_Return)
            compare(events(), ["1:Imported lab", "2:Talk, moved"])
            compare(rows("SELECT title FROM tasks ORDER BY id"), ["Imported essay", "Imported notes", "Buy milk"])
        }

        // An editor open when the import starts closes without saving: its event's id now names
        // an imported row, which must not take the editor's text.
        function test_anEditorOpenWhenTheImportStartsClosesUnsaved_data() {
            return [
                { tag: "event editor", open: () => { win.openEditEvent(1); return eventEditor() },
                  field: "titleField" },
                { tag: "task editor", open: () => { win.openTask(1); return findChild(page(2), "taskFrame") },
                  field: "titleField" }
            ]
        }
        function test_anEditorOpenWhenTheImportStartsClosesUnsaved(row) {
            const editor = row.open()
            verify(editor && editor.dialogVisible)
            findChild(editor, row.field).text = "Typed, not saved"
            startHeldImport()
            verify(!editor.dialogVisible, "the editor stayed open")
            compare(win._dialogStack.length, 0)
            finishImport()
            compare(events(), ["1:Imported lab", "2:Imported talk"])
            compare(tasks(), ["1:Imported essay", "2:Imported notes"])
            verify(!editor.dialogVisible)
        }

        // A task deleted with Undo on offer is deleted before the import, so the imported task
        // that now has its id stays.
        function test_theUndoBarsChangeIsWrittenBeforeTheImport() {
            const tasksPage = page(2)
            tasksPage._deleteWithUndo(taskVM.getTask(2))
            compare(tasks(), ["1:My essay", "2:My notes"])
            verify(dataManager.importFromJson(file))
            compare(tasks(), ["1:My essay"])
            tryCompare(dataManager, "replacing", false, 20000)
            compare(tasks(), ["1:Imported essay", "2:Imported notes"])
            // An Undo tapped now has nothing left to act on.
            win._runUndo()
            win._flushUndo()
            compare(tasks(), ["1:Imported essay", "2:Imported notes"])
        }

        // The journal shows the file's days once it is imported: a day the file does not hold is
        // gone from the page and from its list, and nothing the page showed before comes back.
        function test_journalDaysTheFileLacksLeaveTheJournal() {
            const daysFile = realWindow.file("one-day.json")
            verify(realWindow.exec("DELETE FROM day_entries"))
            verify(realWindow.exec("INSERT INTO day_entries (date, journal) VALUES ('2026-03-02', 'From the file')"))
            verify(dataManager.exportToJson(daysFile))
            tryCompare(dataManager, "busy", false)
            verify(realWindow.exec("DELETE FROM day_entries"))
            verify(realWindow.exec("INSERT INTO day_entries (date, journal) VALUES ('2026-03-01', 'Only here'), "
                                   + "('2026-03-02', 'Old text')"))
            planner.reload()
            const journal = page(3)
            win.openJournalDay(2026, 3, 1)
            const note = findChild(journal, "editor")
            compare(note.text, "Only here")

            verify(dataManager.importFromJson(daysFile))
            tryCompare(dataManager, "replacing", false, 20000)
            compare(note.text, "")
            waitForRendering(journal)
            verify(!findChild(journal, "entryRow_2026-03-01"), "the lost day is still listed")
            verify(findChild(journal, "entryRow_2026-03-02"), "the file's day is not listed")
            win.openJournalDay(2026, 3, 2)
            compare(note.text, "From the file")
            win.openJournalDay(2026, 3, 1)
            page(2)
            compare(rows("SELECT date || '=' || journal FROM day_entries"), ["2026-03-02=From the file"])
            verify(realWindow.exec("DELETE FROM day_entries"))
            planner.reload()
        }
    }
}

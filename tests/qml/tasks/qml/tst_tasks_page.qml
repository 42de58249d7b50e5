import QtQuick
import QtTest

Item {
    id: root
    width: 400
    height: 300

    TestCase {
        name: "TasksPage"
        when: windowShown

        property var win: null
        property var page: null

        function pad(n) { return n < 10 ? "0" + n : "" + n }
        function isoDay(d) { return d.getFullYear() + "-" + pad(d.getMonth() + 1) + "-" + pad(d.getDate()) }
        function dayFromToday(offset) {
            const t = page.today
            return isoDay(new Date(t.getFullYear(), t.getMonth(), t.getDate() + offset))
        }
        function addTask(title, due) {
            const before = taskVM.revision
            taskVM.createTask(due === undefined ? { title: title } : { title: title, dueDate: due })
            verify(taskVM.revision > before)
            return sql.count("SELECT MAX(id) FROM tasks")
        }
        function rowsSummary() {
            return page._rows.rows().map(r => r.kind === "header" ? "#" + r.name + ":" + r.count : r.task.title)
        }
        function toaster() { return findChild(win.contentItem, "toaster") }
        function failWrites(table, op) {
            verify(sql.exec("CREATE TEMP TRIGGER fail_write BEFORE " + op + " ON " + table
                            + " BEGIN SELECT RAISE(FAIL, 'disk full'); END"))
        }

        function init() {
            sql.exec("DROP TRIGGER IF EXISTS temp.fail_write")
            sql.exec("DELETE FROM tasks")
            taskVM.refresh()
            sql.takeOpened()
            Prefs.set("welcome.seen", true)
            win = Qt.createComponent("qrc:/qt/qml/TandryPlanner/qml/Main.qml").createObject(null)
            verify(win !== null)
            win.navigate(2)
            page = findChild(win.contentItem, "tasksPage")
            verify(page !== null)
        }
        function cleanup() {
            if (win)
                win.destroy()
            win = null
            page = null
            wait(0)
        }

        function test_dueBuckets() {
            const offsets = [31, 8, 30, 7, 2, 1, 0, -1]
            for (const offset of offsets)
                addTask("in " + offset, dayFromToday(offset))
            addTask("undated")
            compare(rowsSummary(), ["#Overdue:1", "in -1", "#Today:1", "in 0", "#Tomorrow:1", "in 1",
                                    "#This week:2", "in 2", "in 7", "#This month:2", "in 8", "in 30",
                                    "#Later:1", "in 31", "#Someday:1", "undated"])

            page.filter = "week"
            compare(rowsSummary(), ["#Overdue:1", "in -1", "#Today:1", "in 0", "#Tomorrow:1", "in 1",
                                    "#This week:2", "in 2", "in 7"])
            page.filter = "today"
            compare(rowsSummary(), ["#Overdue:1", "in -1", "#Today:1", "in 0"])
            compare(findChild(page, "summary").text, "9 to do  \u00B7  2 due today or overdue")
        }

        function test_overdueChipSaysYesterday() {
            const id = addTask("Essay", dayFromToday(-1))
            waitForRendering(page)
            const row = findChild(page, "taskRow_" + id)
            verify(row !== null)
            compare(findChild(row, "dueText").text, "Overdue \u00B7 Yesterday")
        }

        function test_midnightMovesTheBuckets() {
            addTask("Due today", dayFromToday(0))
            addTask("Due tomorrow", dayFromToday(1))
            compare(rowsSummary(), ["#Today:1", "Due today", "#Tomorrow:1", "Due tomorrow"])
            const t = page.today
            page.today = new Date(t.getFullYear(), t.getMonth(), t.getDate() + 1)
            compare(rowsSummary(), ["#Overdue:1", "Due today", "#Today:1", "Due tomorrow"])
        }

        function test_quickAddTomorrowOnNewYearsEve() {
            page.today = new Date(2026, 11, 31)
            page._quickDue = "tomorrow"
            const input = findChild(page, "quickInput")
            input.text = "  Buy planner  "
            page._quickAdd()
            compare(sql.count("SELECT COUNT(*) FROM tasks WHERE title = 'Buy planner' AND due_date = '2027-01-01'"), 1)
            compare(input.text, "")
            compare(page._quickDue, "tomorrow")
        }

        function test_quickAddBlankOrFailedKeepsTheText() {
            const input = findChild(page, "quickInput")
            input.text = "   "
            page._quickAdd()
            compare(sql.count("SELECT COUNT(*) FROM tasks"), 0)
            compare(input.text, "   ")

            failWrites("tasks", "INSERT")
            input.text = "Read chapter 4"
            page._quickAdd()
            compare(sql.count("SELECT COUNT(*) FROM tasks"), 0)
            compare(input.text, "Read chapter 4")
            verify(toaster().visible)
        }

        function test_quickAddInCategoryList() {
            verify(sql.exec("INSERT INTO categories (name, color, sort_order) VALUES ('Uni', '#C5B8E8', 0)"))
            const catId = sql.count("SELECT MAX(id) FROM categories")
            page.filter = "cat:" + catId
            findChild(page, "quickInput").text = "Lab report"
            page._quickAdd()
            compare(sql.count("SELECT category_id FROM tasks WHERE title = 'Lab report'"), catId)
            compare(rowsSummary(), ["#Someday:1", "Lab report"])
        }

        function test_deleteWithUndoWritesNothing() {
            const id = addTask("Keep me")
            taskVM.addSubtask(id, "step")
            page._deleteWithUndo(taskVM.getTask(id))
            compare(rowsSummary(), [])
            toaster().actionTriggered()
            compare(sql.count("SELECT COUNT(*) FROM tasks"), 2)
            compare(rowsSummary(), ["#Someday:1", "Keep me"])
        }

        function test_deletionsCommit() {
            const a = addTask("A")
            taskVM.addSubtask(a, "step of A")
            const b = addTask("B")
            page._deleteWithUndo(taskVM.getTask(a))
            compare(sql.count("SELECT COUNT(*) FROM tasks"), 3)
            // A second deletion carries out the first.
            page._deleteWithUndo(taskVM.getTask(b))
            compare(sql.count("SELECT COUNT(*) FROM tasks WHERE id = " + a + " OR parent_task_id = " + a), 0)
            compare(sql.count("SELECT COUNT(*) FROM tasks WHERE id = " + b), 1)
            // Quitting carries out the one still pending.
            win.destroy()
            win = null
            wait(0)
            compare(sql.count("SELECT COUNT(*) FROM tasks"), 0)
        }

        function test_completeUndoRestoresTheStateBefore() {
            const id = addTask("Essay")
            page._toggle(taskVM.getTask(id))
            verify(taskVM.getTask(id).isCompleted)
            toaster().actionTriggered()
            verify(!taskVM.getTask(id).isCompleted)

            // Complete, reopen elsewhere, then Undo: it must stay open.
            page._toggle(taskVM.getTask(id))
            taskVM.toggleCompleted(id)
            verify(!taskVM.getTask(id).isCompleted)
            toaster().actionTriggered()
            verify(!taskVM.getTask(id).isCompleted)
        }

        function test_reopenShowsNoUndo() {
            const id = addTask("Done already")
            taskVM.toggleCompleted(id)
            toaster().dismissed()
            page._toggle(taskVM.getTask(id))
            verify(!taskVM.getTask(id).isCompleted)
            compare(win._undoFn, null)
        }

        function test_removeStepCanBeUndone() {
            const id = addTask("Project")
            taskVM.addSubtask(id, "Outline")
            const step = taskVM.subtasksFor(id)[0]
            page._setExpanded(id, true)
            page._removeStepWithUndo(step)
            waitForRendering(page)
            compare(findChild(page, "step_" + step.id), null)
            toaster().actionTriggered()
            compare(sql.count("SELECT COUNT(*) FROM tasks WHERE id = " + step.id), 1)
            waitForRendering(page)
            verify(findChild(page, "step_" + step.id) !== null)

            page._removeStepWithUndo(step)
            toaster().dismissed()
            compare(sql.count("SELECT COUNT(*) FROM tasks WHERE id = " + step.id), 0)
        }

        function test_onlyWebLinksAreOpened_data() {
            return [
                { tag: "https", url: "https://school.example/courses/1/assignments/9", opened: true },
                { tag: "http", url: "HTTP://school.example/a", opened: true },
                { tag: "file", url: "file:///etc/passwd", opened: false },
                { tag: "script", url: "javascript:alert(1)", opened: false },
                { tag: "relative", url: "assignments/9", opened: false },
                { tag: "script ending in a web address", url: "javascript:alert(1)//http://x", opened: false },
                { tag: "file ending in a web address", url: "file:///home/me/http://x", opened: false }
            ]
        }
        function test_onlyWebLinksAreOpened(data) {
            page._openLink(data.url)
            compare(sql.takeOpened().length, data.opened ? 1 : 0)
        }

        // The titles of the task rows on screen, top to bottom.
        function shownTitles() {
            const list = findChild(page, "taskList")
            waitForRendering(list)
            const rows = []
            const items = list.contentItem.children
            for (let i = 0; i < items.length; ++i) {
                const row = items[i].item
                if (row && row.t !== undefined && row.t.id !== undefined && items[i].visible)
                    rows.push({ y: items[i].y, title: row.t.title })
            }
            return rows.sort((a, b) => a.y - b.y).map(r => r.title)
        }
        function deleteFromMenu(id) {
            const row = findChild(page, "taskRow_" + id)
            verify(row !== null, "row of task " + id)
            mouseClick(findChild(row, "moreButton"))
            const menu = findChild(page, "taskMenu")
            tryCompare(menu, "opened", true)
            menu.actionAt(4).trigger()
            tryCompare(menu, "visible", false)
        }

        // Once a deletion is carried out the row stays gone, with nothing else touched.
        function test_deletedTaskLeavesTheList_data() {
            return [{ tag: "snackbar closed", next: false }, { tag: "another deletion", next: true }]
        }
        function test_deletedTaskLeavesTheList(data) {
            const a = addTask("Essay")
            const b = addTask("Lab")
            addTask("Reading")
            compare(shownTitles(), ["Essay", "Lab", "Reading"])
            deleteFromMenu(a)
            compare(shownTitles(), ["Lab", "Reading"])
            if (data.next)
                deleteFromMenu(b)
            else
                toaster().dismissed()
            compare(sql.count("SELECT COUNT(*) FROM tasks WHERE id = " + a), 0)
            compare(shownTitles(), data.next ? ["Reading"] : ["Lab", "Reading"])
            compare(findChild(page, "taskRow_" + a), null)
        }

        // Finished tasks are listed by when they were finished, latest first, whatever their
        // due dates or the order they were made in.
        function test_doneListsTheLatestFirst() {
            const finished = [["Essay", "2026-01-10", "2026-03-01 09:00:00"],
                              ["Lab", "2026-01-11", "2026-03-02 08:00:00"],
                              ["Quiz", "2026-01-12", "2026-02-28 23:00:00"],
                              ["Reading", "2026-01-09", "2026-03-01 09:30:00"]]
            for (const [title, due, at] of finished) {
                const id = addTask(title, due)
                verify(sql.exec("UPDATE tasks SET is_completed = 1, completed_at = '" + at + "' WHERE id = " + id))
            }
            addTask("Still open")
            taskVM.refresh()
            page.filter = "done"
            compare(shownTitles(), ["Lab", "Reading", "Essay", "Quiz"])
        }

        // The link button of a task row hands over only a whole web address.
        function test_rowLinkOpensOnlyWebAddresses_data() {
            return [
                { tag: "https", url: "https://school.example/courses/1/assignments/9", opened: true },
                { tag: "script ending in a web address", url: "javascript:alert(1)//http://x", opened: false },
                { tag: "file ending in a web address", url: "file:///home/me/http://x", opened: false },
                { tag: "web address with a blank", url: "https://school.example/a b", opened: false },
                { tag: "scheme only", url: "https://", opened: false },
            ]
        }
        function test_rowLinkOpensOnlyWebAddresses(data) {
            const id = addTask("Essay")
            verify(sql.exec("UPDATE tasks SET url = '" + data.url + "', course = 'BIO 101' WHERE id = " + id))
            taskVM.refresh()
            waitForRendering(page)
            const button = findChild(findChild(page, "taskRow_" + id), "linkButton")
            verify(button.visible)
            mouseClick(button)
            compare(sql.takeOpened(), data.opened ? [data.url] : [])
        }

        function test_importedTitleShownAsPlainText() {
            const id = addTask("<img src=\"file:///x.png\"><b>Quiz</b>")
            waitForRendering(page)
            const title = findChild(findChild(page, "taskRow_" + id), "taskTitle")
            compare(title.textFormat, Text.PlainText)
        }

        function test_emptyStates() {
            compare(findChild(page, "emptyState").visible, true)
            compare(findChild(page, "summary").text, "Nothing to do \u2014 enjoy it!")
            page.filter = "done"
            compare(findChild(page, "summary").text, "0 finished")
            compare(findChild(page, "filterTitle").text, "Done")
        }
    }
}

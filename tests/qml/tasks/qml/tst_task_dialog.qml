import QtQuick
import QtTest

Item {
    id: root
    width: 400
    height: 300

    TestCase {
        name: "TaskDialog"
        when: windowShown

        property var win: null
        property var page: null
        property var dialog: null

        SignalSpy {
            id: savedSpy
            signalName: "saved"
        }

        function failWrites(op) {
            verify(sql.exec("CREATE TEMP TRIGGER fail_write BEFORE " + op
                            + " ON tasks BEGIN SELECT RAISE(FAIL, 'disk full'); END"))
        }
        function type(name, text) {
            const control = findChild(dialog, name)
            control.text = text
        }
        function clickConfirm() {
            const button = findChild(dialog, "confirmButton")
            verify(button.enabled)
            button.clicked()
        }

        function init() {
            sql.exec("DROP TRIGGER IF EXISTS temp.fail_write")
            sql.exec("DELETE FROM tasks")
            taskVM.refresh()
            SettingsManager.use24Hour = false
            Prefs.set("welcome.seen", true)
            win = Qt.createComponent("qrc:/qt/qml/TandryPlanner/qml/Main.qml").createObject(null)
            verify(win !== null)
            win.navigate(2)
            page = findChild(win.contentItem, "tasksPage")
            dialog = findChild(page, "taskDialog")
            verify(dialog !== null)
            savedSpy.target = dialog
            savedSpy.clear()
        }
        function cleanup() {
            win.destroy()
            win = null
            wait(0)
        }

        // True when the whole of `item` can be seen: inside the window and every clipping item
        // above it.
        function shownWhole(item) {
            for (let p = item.parent; p && p !== win.contentItem.parent; p = p.parent) {
                if (!p.clip && p !== win.contentItem)
                    continue
                const r = item.mapToItem(p, 0, 0)
                if (r.x < -0.5 || r.y < -0.5 || r.x + item.width > p.width + 0.5
                        || r.y + item.height > p.height + 0.5)
                    return false
            }
            return item.visible
        }

        function centreShown(item) {
            for (let p = item.parent; p && p !== win.contentItem.parent; p = p.parent) {
                if (!p.clip)
                    continue
                const c = item.mapToItem(p, item.width / 2, item.height / 2)
                if (c.x < 0 || c.y < 0 || c.x > p.width || c.y > p.height)
                    return false
            }
            return true
        }

        // The page of a 900 x 600 window, and of a 1600 x 1000 screen at a scale of 2: the buttons
        // stay in view and the wheel, over any field, scrolls the form to its end.
        function test_smallWindowKeepsTheButtonsInView_data() {
            return [
                { tag: "900 x 600", width: 900, height: 600 },
                { tag: "800 x 500", width: 800, height: 500 },
            ]
        }
        function test_smallWindowKeepsTheButtonsInView(row) {
            win.minimumWidth = 0
            win.minimumHeight = 0
            win.width = row.width
            win.height = row.height
            win.visible = true
            tryCompare(page, "height", row.height - 24)
            page.newTask()
            waitForRendering(page)
            for (const name of ["cancelButton", "confirmButton"])
                verify(shownWhole(findChild(dialog, name)), name + " in view")
            const notes = findChild(dialog, "notesArea")
            verify(!shownWhole(notes), "the form is taller than the window")
            // The wheel over the lowest field in sight: text boxes pass it on to the form.
            const fields = ["notesArea", "descriptionArea", "tagsField", "categoryBox", "titleField"]
            for (let i = 0; i < 20 && !shownWhole(notes); ++i) {
                const over = fields.map(name => findChild(dialog, name)).find(f => centreShown(f))
                mouseWheel(over, over.width / 2, over.height / 2, 0, -120)
                wait(100)
            }
            verify(shownWhole(notes), "the wheel brought the last field into view")
            for (const name of ["cancelButton", "confirmButton"])
                verify(shownWhole(findChild(dialog, name)), name + " still in view")
        }

        function test_createSendsTheTrimmedMap() {
            page.newTask()
            verify(dialog.dialogVisible)
            compare(findChild(dialog, "confirmButton").text, "Create")
            type("titleField", "   ")
            verify(!findChild(dialog, "confirmButton").enabled)
            type("titleField", "  Read  chapter 3 ")
            type("tagsField", " uni, reading ")
            type("notesArea", "  bring the book  ")
            dialog._dueDate = new Date(2027, 0, 5)
            dialog._hasDueDate = true
            dialog._dueTime = "07:05"
            clickConfirm()

            compare(savedSpy.count, 1)
            compare(savedSpy.signalArguments[0][0], -1)
            verify(!dialog.dialogVisible)
            compare(sql.count("SELECT COUNT(*) FROM tasks WHERE title = 'Read  chapter 3' AND tags = 'uni, reading'"
                              + " AND notes = 'bring the book' AND due_date = '2027-01-05' AND due_time = '07:05'"
                              + " AND priority = 2 AND category_id IS NULL"), 1)
        }

        function test_editKeepsCompletionAndEmitsItsId() {
            taskVM.createTask({ title: "Lab", dueDate: "2027-02-01", priority: 0 })
            const id = sql.count("SELECT MAX(id) FROM tasks")
            taskVM.toggleCompleted(id)
            page.openTask(id)
            verify(dialog.dialogVisible)
            compare(findChild(dialog, "confirmButton").text, "Save")
            compare(findChild(dialog, "dateText").text, "February 1, 2027")
            type("titleField", "Lab report")
            findChild(dialog, "clearDateButton").clicked()
            clickConfirm()
            compare(savedSpy.signalArguments[0][0], id)
            const task = taskVM.getTask(id)
            compare(task.title, "Lab report")
            compare(task.dueDate, "")
            compare(task.priority, 0)
            verify(task.isCompleted)
        }

        // An edit keeps the due time picked in the editor, whether or not the day changed too.
        function test_editKeepsAChangedDueTime_data() {
            return [
                { tag: "time moved", was: "09:00", pick: [14, 30], day: null, due: "2027-02-01", time: "14:30", shown: "2:30 PM" },
                { tag: "time added", was: "", pick: [7, 5], day: null, due: "2027-02-01", time: "07:05", shown: "7:05 AM" },
                { tag: "day and time moved", was: "09:00", pick: [23, 45], day: new Date(2027, 1, 3),
                  due: "2027-02-03", time: "23:45", shown: "11:45 PM" },
                { tag: "day moved, time kept", was: "09:00", pick: null, day: new Date(2027, 1, 3),
                  due: "2027-02-03", time: "09:00", shown: "9:00 AM" },
            ]
        }
        function test_editKeepsAChangedDueTime(data) {
            taskVM.createTask({ title: "Lab", dueDate: "2027-02-01", dueTime: data.was })
            const id = sql.count("SELECT MAX(id) FROM tasks")
            page.openTask(id)
            if (data.day)
                findChild(dialog, "datePicker").dateSelected(data.day)
            if (data.pick)
                findChild(dialog, "timePicker").timeChanged(data.pick[0], data.pick[1])
            clickConfirm()
            verify(!dialog.dialogVisible)
            const task = taskVM.getTask(id)
            compare([task.dueDate, task.dueTime], [data.due, data.time])
            page.openTask(id)
            compare(findChild(dialog, "timeText").text, data.shown)
        }

        function test_openEditOfMissingTaskStaysClosed() {
            page.openTask(987654)
            verify(!dialog.dialogVisible)
        }

        function test_failedSaveKeepsTheEditorAndTheText_data() {
            return [{ tag: "create", op: "INSERT" }, { tag: "update", op: "UPDATE" }]
        }
        function test_failedSaveKeepsTheEditorAndTheText(data) {
            if (data.op === "UPDATE") {
                taskVM.createTask({ title: "Old title" })
                page.openTask(sql.count("SELECT MAX(id) FROM tasks"))
            } else {
                page.newTask()
            }
            failWrites(data.op)
            type("titleField", "Typed with care")
            clickConfirm()
            verify(dialog.dialogVisible)
            compare(savedSpy.count, 0)
            compare(findChild(dialog, "titleField").text, "Typed with care")
            // The model says why, as for an event; the editor adds nothing of its own.
            const toaster = findChild(win.contentItem, "toaster")
            verify(toaster.visible)
            compare(toaster.type, "error")
            verify(!findChild(dialog, "saveError").visible)
        }

        function test_scrimTapKeepsTypedText() {
            page.newTask()
            const frame = findChild(dialog, "taskFrame")
            verify(frame.closeOnOverlayTap)
            type("titleField", "Half a thought")
            verify(!frame.closeOnOverlayTap)
        }

        function test_timeFieldIsTwelveHourWhateverTheWheels_data() {
            return [
                { tag: "24-hour wheels", use24: true, h: 14, m: 30, shown: "2:30 PM", stored: "14:30" },
                { tag: "12-hour wheels", use24: false, h: 0, m: 5, shown: "12:05 AM", stored: "00:05" },
                { tag: "noon", use24: true, h: 12, m: 0, shown: "12:00 PM", stored: "12:00" }
            ]
        }
        function test_timeFieldIsTwelveHourWhateverTheWheels(data) {
            SettingsManager.use24Hour = data.use24
            page.newTask()
            dialog._dueDate = new Date(2027, 2, 1)
            dialog._hasDueDate = true
            const picker = findChild(dialog, "timePicker")
            picker.timeChanged(data.h, data.m)
            compare(findChild(dialog, "timeText").text, data.shown)
            compare(dialog._taskMap().dueTime, data.stored)
        }

        function test_hiddenWithThePageButNotClosed() {
            page.newTask()
            type("titleField", "Draft")
            win.navigate(0)
            verify(!page.visible)
            verify(dialog.dialogVisible)
            win.navigate(2)
            compare(findChild(dialog, "titleField").text, "Draft")
        }
    }
}

import QtQuick
import QtTest

// The shared frame of the calendar tests: a fresh database, the real main window on the
// calendar page, an event editor that records how it was opened, and no QML warning allowed.
TestCase {
    id: testCase

    when: windowShown

    property var win: null
    property var page: null
    property var editorCalls: []

    Component {
        id: recordingEditor
        Item {
            function openCreate(day, hour, minute) {
                testCase.editorCalls.push({ kind: "create", day: day, hour: hour, minute: minute })
            }
            function openEdit(eventId) {
                testCase.editorCalls.push({ kind: "edit", id: eventId })
            }
        }
    }

    function pad(n) { return n < 10 ? "0" + n : "" + n }
    function iso(d) {
        return d.getFullYear() + "-" + pad(d.getMonth() + 1) + "-" + pad(d.getDate()) + "T"
                + pad(d.getHours()) + ":" + pad(d.getMinutes()) + ":" + pad(d.getSeconds())
    }
    function dayKey(d) { return d.getFullYear() + "-" + pad(d.getMonth() + 1) + "-" + pad(d.getDate()) }
    function at(y, m, d, h, min) { return new Date(y, m - 1, d, h || 0, min || 0) }

    function addEvent(title, start, end, extra) {
        const data = Object.assign({ title: title, startTime: iso(start), endTime: iso(end) }, extra || {})
        const id = eventVM.createEvent(data)
        verify(id > 0, "event " + title + " stored")
        return id
    }
    function addTask(title, due, dueTime, extra) {
        taskVM.createTask(Object.assign({ title: title, dueDate: dayKey(due), dueTime: dueTime || "" }, extra || {}))
        const id = sql.value("SELECT MAX(id) FROM tasks")
        verify(id > 0, "task " + title + " stored")
        return id
    }

    // Links and courses come only from imports, so fixtures write them straight to the store.
    function setTaskSource(id, url, course) {
        const quote = text => "'" + String(text).replace(/'/g, "''") + "'"
        verify(sql.exec("UPDATE tasks SET url = " + quote(url) + ", course = " + quote(course)
                        + " WHERE id = " + id))
        taskVM.refresh()
    }

    function find(name, from) {
        const item = findChild(from || win.contentItem, name)
        verify(item !== null, "found " + name)
        return item
    }

    // Finds the visible descendants whose objectName is `name`.
    function findAll(item, name, out) {
        out = out || []
        for (let i = 0; i < item.children.length; ++i) {
            const child = item.children[i]
            if (child.objectName === name && child.visible)
                out.push(child)
            findAll(child, name, out)
        }
        return out
    }

    function selectDay(y, m, d) { calendarVM.selectDate(y, m, d) }

    // A view is built the first time it is shown: shows it once, back to the mode before.
    function view(name) {
        const mode = calendarVM.viewMode
        calendarVM.viewMode = ["monthView", "weekView", "dayView", "yearView", "agendaView"].indexOf(name)
        calendarVM.viewMode = mode
        return find(name, page)
    }

    // Every write of a day's entry fails until the next test.
    function breakJournalWrites() {
        verify(sql.exec("CREATE TEMP TRIGGER fail_journal_insert BEFORE INSERT ON day_entries "
                        + "BEGIN SELECT RAISE(FAIL, 'disk full'); END"))
        verify(sql.exec("CREATE TEMP TRIGGER fail_journal_update BEFORE UPDATE ON day_entries "
                        + "BEGIN SELECT RAISE(FAIL, 'disk full'); END"))
    }

    function init() {
        sql.exec("DROP TRIGGER IF EXISTS temp.fail_task_write")
        sql.exec("DROP TRIGGER IF EXISTS temp.fail_journal_insert")
        sql.exec("DROP TRIGGER IF EXISTS temp.fail_journal_update")
        sql.exec("DELETE FROM day_entries")
        sql.exec("DELETE FROM reminders")
        sql.exec("DELETE FROM events")
        sql.exec("DELETE FROM tasks")
        eventVM.refresh()
        taskVM.refresh()
        planner.reload()
        Holidays.enabled = true
        SettingsManager.firstDayOfWeek = 1
        SettingsManager.use24Hour = false
        calendarVM.viewMode = 0
        Prefs.set("welcome.seen", true)
        editorCalls = []
        openWindow()
    }

    // One window serves the tests of a file; a test that changes it for good drops it, and one
    // that needs the page built over its own data drops it and opens another.
    function openWindow() {
        if (!win) {
            // Over the calendar's services alone: the other pages are not built ahead.
            win = Qt.createComponent("qrc:/qt/qml/TandryPlanner/qml/Main.qml")
                    .createObject(null, { buildPagesAhead: false })
            verify(win !== null)
            find("eventDialogLoader").sourceComponent = recordingEditor
        }
        win.navigate(1)
        page = find("calendarPage")
        waitForRendering(win.contentItem)
    }

    function dropWindow() {
        if (win) {
            win.destroy()
            win = null
        }
        wait(0)
    }

    function cleanup() {
        compare(qmlWarnings.take(), [], "no QML warnings")
    }

    function cleanupTestCase() {
        dropWindow()
        compare(qmlWarnings.take(), [], "no QML warnings")
    }
}

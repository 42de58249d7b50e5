import QtQuick
import QtTest

Item {
    id: root
    width: 400
    height: 300

    TestCase {
        name: "EventActionsOnTheModel"
        when: windowShown

        property var win: null

        function pad(n) { return n < 10 ? "0" + n : "" + n }
        function iso(d) {
            return d.getFullYear() + "-" + pad(d.getMonth() + 1) + "-" + pad(d.getDate()) + "T"
                    + pad(d.getHours()) + ":" + pad(d.getMinutes()) + ":" + pad(d.getSeconds())
        }
        function dayAt(offset, h, m, s) {
            const now = new Date()
            return new Date(now.getFullYear(), now.getMonth(), now.getDate() + offset, h || 0, m || 0, s || 0)
        }
        function toaster() { return findChild(win.contentItem, "toaster") }
        function addEvent(title, start, end) {
            const id = eventVM.createEvent({ title: title, startTime: iso(start), endTime: iso(end) })
            verify(id > 0)
            return id
        }

        function init() {
            sql.exec("DROP TRIGGER IF EXISTS temp.fail_write")
            sql.exec("DELETE FROM reminders")
            sql.exec("DELETE FROM events")
            eventVM.refresh()
            Prefs.set("welcome.seen", true)
            win = Qt.createComponent("qrc:/qt/qml/TandryPlanner/qml/Main.qml").createObject(null)
            verify(win !== null)
        }
        function cleanup() {
            win.destroy()
            win = null
            wait(0)
        }

        function test_deleteAndUndoBringsRemindersBack() {
            const start = dayAt(3, 10, 0)
            const id = addEvent("Lab", start, dayAt(3, 11, 0))
            eventVM.setRemindersForEvent(id, [15, 60], iso(start))

            win.deleteEventWithUndo(id)
            compare(sql.count("SELECT COUNT(*) FROM events"), 0)
            compare(sql.count("SELECT COUNT(*) FROM reminders"), 0)

            toaster().actionTriggered()
            compare(sql.count("SELECT COUNT(*) FROM events WHERE title = 'Lab'"), 1)
            const newId = sql.count("SELECT id FROM events")
            verify(newId !== id)
            compare(eventVM.getEvent(newId).startTime, iso(start))
            compare(eventVM.getRemindersForEvent(newId), [60, 15])
        }

        function test_deleteWithoutUndoStaysDeleted() {
            const id = addEvent("Gym", dayAt(1, 7), dayAt(1, 8))
            win.deleteEventWithUndo(id)
            toaster().dismissed()
            toaster().actionTriggered()
            compare(sql.count("SELECT COUNT(*) FROM events"), 0)
        }

        function test_moveAcrossMidnightAndUndo() {
            const oldStart = iso(dayAt(0, 0, 15, 30))
            const oldEnd = iso(dayAt(0, 1, 0, 30))
            const id = addEvent("Night shift", dayAt(0, 0, 15, 30), dayAt(0, 1, 0, 30))
            const revision = calendarVM.revision

            win.moveEventBy(id, 0, -30)
            compare(eventVM.getEvent(id).startTime, iso(dayAt(-1, 23, 45)))
            compare(eventVM.getEvent(id).endTime, iso(dayAt(0, 0, 30)))
            verify(calendarVM.revision > revision)
            compare(toaster().message, "Moved \u201CNight shift\u201D to Yesterday 11:45 PM")

            toaster().actionTriggered()
            compare(eventVM.getEvent(id).startTime, oldStart)
            compare(eventVM.getEvent(id).endTime, oldEnd)
        }

        // The window's clock arithmetic skips the spring-forward gap as the model does
        // (the program runs in Berlin time, which moved from 02:00 to 03:00 on 29 March 2026).
        function test_moveAndResizeIntoTheSpringGap() {
            const id = eventVM.createEvent({ title: "Night bus", startTime: "2026-03-29T01:30:00",
                                             endTime: "2026-03-29T01:45:00" })
            verify(id > 0)
            win.moveEventBy(id, 0, 60)
            compare(eventVM.getEvent(id).startTime, "2026-03-29T03:30:00")
            compare(eventVM.getEvent(id).endTime, "2026-03-29T03:45:00")
            compare(toaster().message, "Moved \u201CNight bus\u201D to Mar 29 3:30 AM")
            toaster().actionTriggered()
            compare(eventVM.getEvent(id).startTime, "2026-03-29T01:30:00")

            win.resizeEventBy(id, 45)
            compare(eventVM.getEvent(id).endTime, "2026-03-29T03:30:00")
            compare(toaster().message, "\u201CNight bus\u201D now ends at 3:30 AM")
            compare(toaster().actionText, "Undo")
            toaster().actionTriggered()
            compare(eventVM.getEvent(id).endTime, "2026-03-29T01:45:00")
        }

        function test_moveThatIsNotStoredIsNotAnnounced() {
            const id = addEvent("Shift", dayAt(1, 9), dayAt(1, 17))
            verify(sql.exec("CREATE TEMP TRIGGER fail_write BEFORE UPDATE ON events "
                            + "BEGIN SELECT RAISE(ABORT, 'refused'); END"))
            win.moveEventBy(id, 1, 0)
            compare(toaster().type, "error")
            compare(toaster().actionText, "")
            compare(eventVM.getEvent(id).startTime, iso(dayAt(1, 9)))
        }
    }
}

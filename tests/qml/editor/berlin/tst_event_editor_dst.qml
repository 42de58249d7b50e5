import QtQuick
import QtTest

// Runs with TZ=Europe/Berlin: the clocks go forward at 02:00 on 29 March 2026.
Item {
    id: root
    width: 640
    height: 1400

    TestCase {
        name: "EventEditorAcrossTheClockChange"
        when: windowShown

        property var editor: null

        function init() {
            sql.exec("DELETE FROM reminders")
            sql.exec("DELETE FROM events")
            eventVM.refresh()
            editor = Qt.createComponent("qrc:/qt/qml/TandryPlanner/qml/dialogs/EventDialog.qml").createObject(root)
            verify(editor !== null)
        }
        function cleanup() {
            editor.destroy()
            editor = null
            wait(0)
        }

        function saveAndRead() {
            editor._save()
            verify(!findChild(editor, "eventPanel").dialogVisible)
            return sql.column("SELECT start_time || ' ' || end_time FROM events")
        }

        function test_timedEventMovedOntoTheChangeKeepsItsLength() {
            verify(new Date(2026, 2, 29, 12).getTimezoneOffset() !== new Date(2026, 2, 28, 12).getTimezoneOffset(),
                   "needs TZ=Europe/Berlin")
            editor.openCreate(new Date(2026, 2, 22), 1)
            editor._title = "Night run"
            editor._setEnd(new Date(2026, 2, 22), 3, 0)
            editor._setStart(new Date(2026, 2, 29), 1, 0)
            compare(saveAndRead(), ["2026-03-29T01:00:00 2026-03-29T04:00:00"])
        }

        function test_oneDayAllDayEventStaysOneDay() {
            const id = eventVM.createEvent({ title: "Holiday", allDay: true, startTime: "2026-03-22T00:00:00",
                                             endTime: "2026-03-22T23:59:00" })
            verify(id > 0)
            editor.openEdit(id)
            editor._setStart(new Date(2026, 2, 29), editor._startHour, editor._startMinute)
            compare(editor._endDate.getDate(), 29)
            compare(saveAndRead(), ["2026-03-29T00:00:00 2026-03-29T23:59:00"])
        }

        function test_startInsideTheGapLandsPastIt() {
            editor.openCreate(new Date(2026, 2, 29), 2, 30)
            editor._title = "Early train"
            compare(editor._eventData().startTime, "2026-03-29T03:30:00")
            compare(saveAndRead(), ["2026-03-29T03:30:00 2026-03-29T04:30:00"])
        }
    }
}

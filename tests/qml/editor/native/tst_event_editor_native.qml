import QtQuick
import QtTest

// The event editor over the real planner model on a private database.
Item {
    id: root
    width: 640
    height: 1400

    TestCase {
        name: "EventEditorOnTheModel"
        when: windowShown

        property var editor: null

        function part(name, from) { return findChild(from || editor, name) }
        function click(name, from) {
            const item = part(name, from)
            verify(item !== null, name)
            wait(20)
            mouseClick(item)
            wait(20)
        }

        function init() {
            sql.exec("DROP TRIGGER IF EXISTS temp.fail_write")
            sql.exec("DELETE FROM reminders")
            sql.exec("DELETE FROM events")
            sql.exec("DELETE FROM recurrence_rules")
            eventVM.refresh()
            SettingsManager.defaultReminderMinutes = 15
            editor = Qt.createComponent("qrc:/qt/qml/TandryPlanner/qml/dialogs/EventDialog.qml").createObject(root)
            verify(editor !== null)
        }
        function cleanup() {
            editor.destroy()
            editor = null
            wait(0)
        }

        function createWeekly(title) {
            editor.openCreate(new Date(2026, 2, 3), 10)
            part("titleField").text = title
            click("repeatHeader")
            click("freq_weekly")
            click("endAfter")
            findChild(editor, "repeatEndCountInput").text = "6"
            click("saveButton")
        }

        function test_newWeeklySeriesRemindsOnEveryOccurrence() {
            createWeekly("Lab")
            verify(!part("eventPanel").dialogVisible)
            compare(sql.column("SELECT substr(start_time, 1, 10) FROM events ORDER BY start_time"),
                    ["2026-03-03", "2026-03-10", "2026-03-17", "2026-03-24", "2026-03-31", "2026-04-07"])
            compare(sql.column("SELECT COUNT(DISTINCT recurrence_id) FROM events"), [1])
            // Every row has exactly its 15-minute reminder, due a quarter hour before it starts.
            compare(sql.column("SELECT COUNT(*) FROM events e WHERE (SELECT COUNT(*) FROM reminders r "
                               + "WHERE r.event_id = e.id AND r.offset_minutes = 15 "
                               + "AND r.remind_at = strftime('%Y-%m-%dT%H:%M:%S', e.start_time, '-15 minutes')) = 1"),
                    [6])
            compare(sql.column("SELECT COUNT(*) FROM reminders"), [6])
        }

        function test_refusedSeriesLeavesNothingBehind() {
            sql.exec("CREATE TEMP TRIGGER fail_write BEFORE INSERT ON events "
                     + "WHEN NEW.start_time > '2026-03-05' BEGIN SELECT RAISE(ABORT, 'disk full'); END")
            createWeekly("Lab")
            verify(part("eventPanel").dialogVisible)
            compare(part("titleField").text, "Lab")
            compare(sql.column("SELECT COUNT(*) FROM events"), [0])
            compare(sql.column("SELECT COUNT(*) FROM recurrence_rules"), [0])
            compare(sql.column("SELECT COUNT(*) FROM reminders"), [0])
        }

        function test_followingMovedEarlierLeavesNoOldOccurrenceBetween() {
            createWeekly("Lab")
            const fourth = sql.column("SELECT id FROM events ORDER BY start_time")[3]
            editor.openEdit(fourth)
            editor._setStart(new Date(2026, 2, 12), 10, 0)
            click("saveButton")
            click("choice_following", part("scopeDialog"))
            verify(!part("eventPanel").dialogVisible)
            // The old 17 March stands no more beside the new series' first Tuesday.
            compare(sql.column("SELECT substr(start_time, 1, 10) FROM events ORDER BY start_time"),
                    ["2026-03-03", "2026-03-10", "2026-03-12", "2026-03-17", "2026-03-24", "2026-03-31",
                     "2026-04-07", "2026-04-14"])
            compare(sql.column("SELECT COUNT(DISTINCT recurrence_id) FROM events WHERE start_time > '2026-03-11'"), [1])
        }

        function storedReminders(eventId) {
            return sql.column("SELECT offset_minutes || ' ' || remind_at FROM reminders WHERE event_id = "
                              + eventId + " ORDER BY offset_minutes")
        }

        // A custom reminder counts its amount in the unit chosen: days of 1440 minutes, hours of 60.
        function test_customReminderIsStoredInMinutes_data() {
            return [
                { tag: "45 minutes", amount: "45", unit: 0, stored: ["45 2026-03-03T09:15:00"] },
                { tag: "3 hours", amount: "3", unit: 1, stored: ["180 2026-03-03T07:00:00"] },
                { tag: "1 day", amount: "1", unit: 2, stored: ["1440 2026-03-02T10:00:00"] },
                { tag: "2 days", amount: "2", unit: 2, stored: ["2880 2026-03-01T10:00:00"] },
            ]
        }
        function test_customReminderIsStoredInMinutes(data) {
            SettingsManager.defaultReminderMinutes = 0
            editor.openCreate(new Date(2026, 2, 3), 10)
            part("titleField").text = "Exam"
            click("remindersHeader")
            click("reminderCustomSwitch")
            part("reminderCustomValue").text = data.amount
            part("reminderUnitCombo")._choose(data.unit)
            click("reminderAddButton")
            click("saveButton")
            verify(!part("eventPanel").dialogVisible)
            const id = sql.column("SELECT id FROM events")[0]
            compare(storedReminders(id), data.stored)
        }

        // Saving a stored one-off event stores its reminders as edited, not only its fields.
        function test_editedOneOffSavesItsReminders_data() {
            return [
                { tag: "one added", taps: ["preset_60"], stored: ["15 2026-03-03T09:45:00", "60 2026-03-03T09:00:00"] },
                { tag: "the only one removed", taps: ["preset_15"], stored: [] },
                { tag: "one swapped for another", taps: ["preset_15", "preset_1440"], stored: ["1440 2026-03-02T10:00:00"] },
            ]
        }
        function test_editedOneOffSavesItsReminders(data) {
            editor.openCreate(new Date(2026, 2, 3), 10)
            part("titleField").text = "Dentist"
            click("saveButton")
            const id = sql.column("SELECT id FROM events")[0]
            compare(storedReminders(id), ["15 2026-03-03T09:45:00"])

            editor.openEdit(id)
            click("remindersHeader")
            for (const tap of data.taps)
                click(tap)
            click("saveButton")
            verify(!part("eventPanel").dialogVisible)
            compare(storedReminders(id), data.stored)
            editor.openEdit(id)
            compare(part("summary", part("remindersHeader")).text,
                    data.stored.length > 0 ? data.stored.length + " set" : "None")
        }
    }
}

import QtQuick
import QtTest

// The event editor in the real window, driven as a user drives it: what is picked in its fields
// is what is stored, its time fields read as the clock setting says, and a reopened editor
// starts from its defaults.
Item {
    width: 200
    height: 100

    TestCase {
        name: "EventEditor"
        when: windowShown

        property var win: null

        function child(parentItem, name) {
            const found = findChild(parentItem, name)
            verify(found, "no " + name)
            return found
        }
        function dialog() {
            return child(win, "eventDialogLoader").item
        }
        function editor() {
            return child(dialog(), "eventPanel")
        }
        function part(name) {
            return child(editor(), name)
        }
        // Scrolls the editor until the item is in view, then taps it.
        // Sections open and rows show with an animation: a tap waits for it to end.
        function openSection(name) {
            tap(part(name))
            wait(Theme.animNormal + 100)
        }
        function tap(item) {
            const flick = part("flickable")
            const top = item.mapToItem(flick.contentItem, 0, 0).y
            if (top < flick.contentY || top + item.height > flick.contentY + flick.height)
                flick.contentY = Math.max(0, Math.min(top - 40, flick.contentHeight - flick.height))
            waitForRendering(flick)
            mouseClick(item)
        }
        function openPopup() {
            let popups = []
            tryVerify(() => (popups = realWindow.openPopups(win)).length === 1 && popups[0].opened,
                      1000, "no popup opened")
            return popups[0]
        }
        function newEvent(title, hour) {
            win.openNewEvent(new Date(2026, 2, 11), hour)
            tryVerify(() => editor().dialogVisible)
            mouseClick(part("titleField"))
            realWindow.type(win, title)
        }
        function save() {
            mouseClick(part("saveButton"))
            tryVerify(() => !editor().dialogVisible, 1000, "the editor did not save")
        }
        function stored(column, title) {
            return realWindow.rows("SELECT " + column + " FROM events WHERE title = '" + title + "'")
        }

        function initTestCase() {
            realWindow.pinClock("2026-03-10T09:00:00")
            Prefs.set("welcome.seen", true)
            SettingsManager.defaultReminderMinutes = 0
            // Categories listed in an order other than their ids: a list position is no id.
            realWindow.exec("UPDATE categories SET sort_order = 100 - id")
            categoryVM.refresh()
            win = realWindow.open(1280, 800)
            verify(win)
            win.navigate(1)
        }
        function cleanupTestCase() {
            realWindow.close(win)
        }
        function cleanup() {
            realWindow.closeAll(win)
            SettingsManager.use24Hour = false
            realWindow.exec("DELETE FROM events")
            compare(realWindow.warnings(), [])
        }

        function test_pickedCategoryIsStoredById_data() {
            return [{ tag: "first in the list", position: 1 }, { tag: "second", position: 2 }]
        }
        function test_pickedCategoryIsStoredById(row) {
            const listed = categoryVM.categories
            const picked = listed[row.position - 1]
            verify(picked.id !== row.position, "the list follows the ids")
            newEvent("Standup", 10)
            tap(part("categoryCB"))
            const list = openPopup().contentItem
            tryVerify(() => list.itemAtIndex(row.position) !== null)
            mouseClick(list.itemAtIndex(row.position))
            compare(part("categoryCB").currentText, picked.name)
            tryVerify(() => realWindow.openPopups(win).length === 0)
            save()
            compare(stored("category_id", "Standup"), [String(picked.id)])
        }

        function test_timeFieldsReadTheClock_data() {
            return [
                { tag: "noon, 12-hour", hour: 12, use24: false, start: "12:00 PM", end: "1:00 PM" },
                { tag: "noon, 24-hour", hour: 12, use24: true, start: "12:00", end: "13:00" },
                { tag: "before midnight, 12-hour", hour: 23, use24: false, start: "11:00 PM",
                  end: "12:00 AM" }
            ]
        }
        function test_timeFieldsReadTheClock(row) {
            SettingsManager.use24Hour = row.use24
            win.openNewEvent(new Date(2026, 2, 11), row.hour)
            tryVerify(() => editor().dialogVisible)
            compare(part("startTimeField").text, row.start)
            compare(part("endTimeField").text, row.end)
        }

        function test_pickedStartHourIsStored() {
            newEvent("Gym", 14)
            tap(part("startTimeField"))
            const wheel = child(openPopup(), "hourWheel")
            const step = wheel.height / wheel.visibleItemCount
            // From 2 to 4 PM: the wheel dragged up by two of its items, let go, come to rest.
            mouseDrag(wheel, wheel.width / 2, wheel.height / 2, 0, -2 * step, Qt.LeftButton,
                      Qt.NoModifier, 40)
            tryVerify(() => !wheel.moving && dialog()._startHour !== 14, 3000,
                      "the wheel reported nothing")
            compare(dialog()._startHour, 16)
            realWindow.key(win, Qt.Key_Escape)
            tryVerify(() => realWindow.openPopups(win).length === 0)
            save()
            compare(stored("start_time", "Gym"), ["2026-03-11T16:00:00"])
            compare(stored("end_time", "Gym"), ["2026-03-11T17:00:00"])
        }

        function test_reopenedEditorCountsCustomRemindersInMinutes() {
            newEvent("Exam", 10)
            openSection("remindersHeader")
            openSection("reminderCustomSwitch")
            tap(part("reminderUnitCombo"))
            const units = openPopup().contentItem
            tryVerify(() => units.itemAtIndex(2) !== null)
            mouseClick(units.itemAtIndex(2))
            compare(part("reminderUnitCombo").currentText, "days")
            tryVerify(() => realWindow.openPopups(win).length === 0)
            mouseClick(part("cancelButton"))
            tryVerify(() => !editor().dialogVisible)

            newEvent("Exam", 10)
            openSection("remindersHeader")
            openSection("reminderCustomSwitch")
            compare(part("reminderUnitCombo").currentText, "minutes")
            tap(part("reminderAddButton"))
            save()
            compare(realWindow.rows("SELECT r.offset_minutes FROM reminders r JOIN events e "
                                    + "ON e.id = r.event_id WHERE e.title = 'Exam'"), ["10"])
        }
    }
}

import QtQuick
import QtTest

Item {
    id: root
    width: 400
    height: 300

    SignalSpy { id: writes; target: planner; signalName: "changed" }

    TestCase {
        name: "JournalPage"
        when: windowShown

        property var win: null
        property var page: null

        function editor() { return findChild(page, "editor") }
        function status() { return findChild(page, "saveStatus").text }
        function stored(iso) {
            return sql.text("SELECT journal FROM day_entries WHERE date = '" + iso + "'")
        }
        function typeText(s) {
            for (const c of s)
                editor().insert(editor().length, c)
        }
        function failWrites() {
            for (const op of ["INSERT", "UPDATE", "DELETE"])
                verify(sql.exec("CREATE TEMP TRIGGER fail_" + op + " BEFORE " + op
                                + " ON day_entries BEGIN SELECT RAISE(FAIL, 'disk full'); END"))
        }

        function init() {
            for (const op of ["INSERT", "UPDATE", "DELETE"])
                sql.exec("DROP TRIGGER IF EXISTS temp.fail_" + op)
            sql.exec("DELETE FROM day_entries")
            planner.reload()
            Prefs.set("welcome.seen", true)
            win = Qt.createComponent("qrc:/qt/qml/TandryPlanner/qml/Main.qml").createObject(null)
            verify(win !== null)
            win.navigate(3)
            page = findChild(win.contentItem, "journalPage")
            verify(page !== null)
            page.showDay(2026, 1, 31)
            writes.clear()
        }
        function cleanup() {
            sql.resetClock()
            if (win)
                win.destroy()
            win = null
            page = null
            wait(0)
        }

        // Just after midnight the list words its days from the new date, and the day shown is
        // no longer today.
        function test_dayWordsMoveAtMidnight() {
            let now = new Date(2026, 0, 31, 23, 59)
            page.clock = () => now
            planner.setJournal(2026, 1, 31, "Late night")
            planner.setJournal(2026, 1, 30, "Friday")
            win.visible = true
            tryVerify(() => findChild(page, "entryRow_2026-01-31") !== null && findChild(page, "entryRow_2026-01-30") !== null)
            const day = date => findChild(findChild(page, "entryRow_" + date), "rowDay").text
            compare([day("2026-01-31"), day("2026-01-30")], ["Today", "Yesterday"])
            verify(page._isToday)

            now = new Date(2026, 1, 1, 0, 0, 5)
            sql.pinClock(now)
            sql.checkDay(calendarVM)
            compare([day("2026-01-31"), day("2026-01-30")], ["Yesterday", "Friday"])
            verify(!page._isToday)
        }

        function test_savesOnceAfterThePause() {
            typeText("Rain")
            compare(status(), "Saving\u2026")
            wait(400)
            typeText(" all day")
            wait(400)
            // The pause restarts with every key, so nothing is stored yet.
            compare(writes.count, 0)
            compare(stored("2026-01-31"), "")
            tryCompare(writes, "count", 1, 1000)
            compare(stored("2026-01-31"), "Rain all day")
            verify(status().startsWith("Saved at "))
            wait(900)
            compare(writes.count, 1)
            compare(findChild(page, "wordCount").text, "3 words")
        }

        function test_pendingTextGoesToTheOldDay_data() {
            return [
                { tag: "next-day arrow", act: () => mouseClick(findChild(page, "nextDay")),
                  shown: [2026, 2, 1] },
                { tag: "open another day", act: () => win.openJournalDay(2025, 12, 24),
                  shown: [2025, 12, 24] },
                { tag: "leave the page", act: () => win.navigate(0), shown: [2026, 1, 31] },
            ]
        }
        function test_pendingTextGoesToTheOldDay(data) {
            typeText("Snow day")
            data.act()
            compare(writes.count, 1)
            compare(stored("2026-01-31"), "Snow day")
            compare([page._y, page._m, page._d], data.shown)
            wait(900)
            compare(writes.count, 1)
        }

        function test_pendingTextSavedWhenThePageGoes() {
            typeText("Last words")
            win.destroy()
            win = null
            wait(0)
            compare(stored("2026-01-31"), "Last words")
        }

        function test_failedSaveKeepsTheText() {
            failWrites()
            typeText("Keep me")
            tryCompare(page, "_saveFailed", true, 1500)
            compare(writes.count, 0)
            compare(editor().text, "Keep me")
            verify(status().startsWith("Couldn't save"))
            compare(findChild(win.contentItem, "toaster").visible, true)

            // Moving away would drop the text, so the day stays until the store takes it.
            page._shift(1)
            compare([page._y, page._m, page._d], [2026, 1, 31])
            compare(editor().text, "Keep me")

            for (const op of ["INSERT", "UPDATE", "DELETE"])
                sql.exec("DROP TRIGGER temp.fail_" + op)
            page._shift(1)
            compare(stored("2026-01-31"), "Keep me")
            compare([page._y, page._m, page._d], [2026, 2, 1])
            compare(page._saveFailed, false)
        }

        function test_searchShowsNotesAsPlainText() {
            planner.setJournal(2026, 1, 10, "<b>bold</b>\n\nplan <img src=x>")
            planner.setJournal(2026, 1, 11, "nothing here")
            const search = findChild(page, "searchInput")
            search.text = "  <b>bold "
            const list = findChild(page, "entryList")
            tryCompare(list, "count", 1)
            waitForRendering(list)
            const row = findChild(list, "entryRow_2026-01-10")
            verify(row !== null)
            const note = findChild(row, "rowNote")
            compare(note.textFormat, Text.PlainText)
            compare(note.text, "<b>bold</b> plan <img src=x>")

            search.text = " <i>none</i>"
            tryCompare(list, "count", 0)
            const empty = findChild(page, "emptyText")
            compare(empty.textFormat, Text.PlainText)
            compare(empty.text, "Nothing matches \u201C <i>none</i>\u201D")
        }
    }
}

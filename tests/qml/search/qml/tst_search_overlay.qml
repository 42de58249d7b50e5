import QtQuick
import QtTest

Item {
    id: root
    width: 400
    height: 300

    TestCase {
        name: "SearchOverlay"
        when: windowShown

        property var win: null
        property var overlay: null

        function pad(n) { return n < 10 ? "0" + n : "" + n }
        function isoAt(offsetDays, h, m) {
            const now = new Date()
            const d = new Date(now.getFullYear(), now.getMonth(), now.getDate() + offsetDays, h, m || 0)
            return d.getFullYear() + "-" + pad(d.getMonth() + 1) + "-" + pad(d.getDate()) + "T"
                    + pad(d.getHours()) + ":" + pad(d.getMinutes()) + ":00"
        }
        function dayAt(offsetDays) { return isoAt(offsetDays, 0).substring(0, 10) }
        function addEvent(title, offsetDays, h, location) {
            verify(sql.exec("INSERT INTO events (title, start_time, end_time, location) VALUES ('"
                            + title + "', '" + isoAt(offsetDays, h) + "', '" + isoAt(offsetDays, h + 1)
                            + "', " + (location ? "'" + location + "'" : "NULL") + ")"))
        }
        function addTask(title, due, done) {
            verify(sql.exec("INSERT INTO tasks (title, due_date, is_completed) VALUES ('" + title + "', "
                            + (due ? "'" + due + "'" : "NULL") + ", " + (done ? 1 : 0) + ")"))
        }
        function type(text) {
            findChild(overlay, "searchField").text = text
        }
        function key(k) {
            sql.sendKey(findChild(overlay, "searchField"), k)
        }
        function titles() {
            return overlay._rows.map(r => r.kind === "header" ? r.label : overlay._firstLine(r))
        }

        function init() {
            sql.exec("DELETE FROM events")
            sql.exec("DELETE FROM tasks")
            sql.exec("DELETE FROM day_entries")
            planner.reload()
            SettingsManager.use24Hour = true
            Prefs.set("welcome.seen", true)
            win = Qt.createComponent("qrc:/qt/qml/TandryPlanner/qml/Main.qml").createObject(null)
            verify(win !== null)
            win.openSearch()
            overlay = findChild(win.contentItem, "searchPanel").parent
            verify(overlay.shown)
        }
        function cleanup() {
            win.destroy()
            win = null
            wait(0)
        }

        function test_shortTextShowsNothing() {
            addEvent("Lab", 1, 9)
            type(" L ")
            compare(overlay._rows.length, 0)
            verify(!findChild(overlay, "results").visible)
            verify(!findChild(overlay, "noResults").visible)
            type("zz")
            verify(findChild(overlay, "noResults").visible)
        }

        function test_eventsUpcomingFirstThenMostRecent() {
            addEvent("Shift yesterday", -1, 9)
            addEvent("Shift next week", 6, 9)
            addEvent("Shift tomorrow", 1, 9)
            type("Shift")
            compare(titles(), ["Events  \u00B7  3", "Shift tomorrow", "Shift next week", "Shift yesterday"])
        }

        // A weekly class from a year back to a year ahead has more lectures to come than the
        // hits the search keeps: the next lecture still comes first, and Enter opens it.
        function test_nextLectureOfALongClassComesFirst() {
            sql.exec("BEGIN")
            for (let week = -60; week <= 60; ++week)
                addEvent("Chem lecture", week * 7 + 1, 10, "Hall B")
            sql.exec("COMMIT")
            type("chem")
            compare(overlay._rows[0].label, "Events  \u00B7  50")
            compare(overlay._rows[1].item.startTime, isoAt(1, 10))
            compare(overlay._rows[2].item.startTime, isoAt(8, 10))
            compare(overlay._secondLine(overlay._rows[1]).split("  \u00B7  ").slice(1), ["10:00", "Hall B"])
            key(Qt.Key_Return)
            verify(!overlay.shown)
            compare(win.currentPage, 1)
            compare(calendarVM.currentDay, new Date(new Date().getTime() + 86400000).getDate())
        }

        function test_groupsAreCappedButCountAll() {
            for (let i = 0; i < 12; ++i)
                addEvent("Quiz " + i, i + 1, 9)
            type("quiz")
            compare(overlay._rows[0].label, "Events  \u00B7  12")
            compare(overlay._rows.length, 9)
        }

        function test_tasksOpenFirstUndatedLast() {
            addTask("Essay done", dayAt(0), true)
            addTask("Essay undated", null, false)
            addTask("Essay next month", dayAt(31), false)
            addTask("Essay soon", dayAt(2), false)
            type("essay")
            compare(titles(), ["Tasks  \u00B7  4", "Essay soon", "Essay next month", "Essay undated", "Essay done"])
        }

        function test_keysMoveWithinHitsAndEnterOpens() {
            addEvent("Lab one", 1, 9)
            addEvent("Lab two", 2, 14, "Room 4")
            type("lab")
            compare(overlay._index, 0)
            key(Qt.Key_Up)
            compare(overlay._index, 0)
            key(Qt.Key_Down)
            key(Qt.Key_Down)
            compare(overlay._index, 1)
            compare(overlay._secondLine(overlay._selectedRow()).split("  \u00B7  ").slice(1),
                    ["14:00", "Room 4"])
            key(Qt.Key_Return)
            verify(!overlay.shown)
            compare(win.currentPage, 1)
            compare(calendarVM.currentDay, new Date(new Date().getTime() + 2 * 86400000).getDate())
        }

        function test_taskHitOpensItsEditorOnTheTasksPage() {
            addTask("Essay draft", dayAt(3), false)
            type("essay")
            key(Qt.Key_Return)
            verify(!overlay.shown)
            compare(win.currentPage, 2)
            const editor = findChild(win.contentItem, "taskDialog")
            verify(editor.dialogVisible)
            compare(findChild(editor, "titleField").text, "Essay draft")
        }

        function test_enterWithoutHitsDoesNothing() {
            type("nothing here")
            key(Qt.Key_Return)
            verify(overlay.shown)
            key(Qt.Key_Escape)
            verify(!overlay.shown)
        }

        function test_journalHitOpensItsDay() {
            const today = new Date()
            planner.setJournal(today.getFullYear(), today.getMonth() + 1, today.getDate(),
                               "Long morning. Then the chemistry exam went better than feared.")
            type("chemistry")
            compare(overlay._rows[0].label, "Journal  \u00B7  1")
            key(Qt.Key_Enter)
            compare(win.currentPage, 3)
        }

        function test_snippet_data() {
            const note = "Lorem ipsum dolor sit amet consectetur adipiscing elit sed do eiusmod tempor "
                       + "incididunt ut labore et dolore magna aliqua chemistry at the end of it all"
            return [
                { tag: "match near the start", text: "The  chemistry\nexam", q: "chem", expected: "The chemistry exam" },
                { tag: "match further on", text: note, q: "chemistry",
                  expected: "\u2026" + note.substring(note.indexOf("chemistry") - 30, note.indexOf("chemistry") + 70) },
                { tag: "no match", text: note, q: "a  b", expected: note.substring(0, 90) }
            ]
        }
        function test_snippet(data) {
            compare(overlay._snippet(data.text, data.q), data.expected)
        }

        function test_markupInTitlesIsShownAsText() {
            addEvent("<img src=x>Lab", 1, 9)
            type("lab")
            waitForRendering(overlay)
            const first = findChild(overlay, "firstLine")
            compare(first.textFormat, Text.PlainText)
            compare(first.text, "<img src=x>Lab")
        }

        function test_reopenStartsEmptyAndBlocksShortcuts() {
            addEvent("Lab", 1, 9)
            type("lab")
            verify(win._dialogStack.length > 0)
            overlay.close()
            compare(win._dialogStack.length, 0)
            win.openSearch()
            compare(findChild(overlay, "searchField").text, "")
            compare(overlay._rows.length, 0)
        }
    }
}

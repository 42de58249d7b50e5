import QtQuick
import QtTest

Item {
    width: 200
    height: 100

    CalendarTestCase {
        name: "CalendarPage"

        function title() { return find("titleMain", page).text + " | " + find("titleSub", page).text }

        function test_titles_data() {
            return [
                { tag: "month", mode: 0, first: 1, y: 2025, m: 3, d: 5, want: "March | 2025" },
                { tag: "week inside a month", mode: 1, first: 1, y: 2025, m: 3, d: 5, want: "Mar 3 \u2013 9 | 2025" },
                { tag: "week from Sunday", mode: 1, first: 7, y: 2025, m: 3, d: 5, want: "Mar 2 \u2013 8 | 2025" },
                { tag: "week across months", mode: 1, first: 1, y: 2025, m: 4, d: 1, want: "Mar 31 \u2013 Apr 6 | 2025" },
                { tag: "week across the year", mode: 1, first: 1, y: 2025, m: 12, d: 31, want: "Dec 29 \u2013 Jan 4 | 2026" },
                { tag: "week across the year from Sunday", mode: 1, first: 7, y: 2026, m: 1, d: 3, want: "Dec 28 \u2013 Jan 3 | 2026" },
                { tag: "week starting the year", mode: 1, first: 7, y: 2023, m: 1, d: 1, want: "Jan 1 \u2013 7 | 2023" },
                { tag: "day", mode: 2, first: 1, y: 2025, m: 3, d: 4, want: "Tuesday | March 4, 2025" },
                { tag: "year", mode: 3, first: 1, y: 2025, m: 3, d: 4, want: "2025 | Year at a glance" },
                { tag: "agenda", mode: 4, first: 1, y: 2025, m: 3, d: 4, want: "Upcoming | Your next few weeks" },
            ]
        }
        function test_titles(data) {
            SettingsManager.firstDayOfWeek = data.first
            calendarVM.viewMode = data.mode
            selectDay(data.y, data.m, data.d)
            compare(title(), data.want)
        }

        function test_stepsByMode_data() {
            return [
                { tag: "month", mode: 0, back: [2025, 2, 1], forward: [2025, 4, 1] },
                { tag: "week", mode: 1, back: [2025, 3, 24], forward: [2025, 4, 7] },
                { tag: "day", mode: 2, back: [2025, 3, 30], forward: [2025, 4, 1] },
                { tag: "year", mode: 3, back: [2024, 3, 1], forward: [2026, 3, 1] },
                { tag: "agenda", mode: 4, back: [2025, 3, 31], forward: [2025, 3, 31] },
            ]
        }
        function test_stepsByMode(data) {
            calendarVM.viewMode = data.mode
            selectDay(2025, 3, 31)
            keys.click(win, Qt.Key_Left)
            compare([calendarVM.currentYear, calendarVM.currentMonth, calendarVM.currentDay], data.back)
            selectDay(2025, 3, 31)
            keys.click(win, Qt.Key_Right)
            compare([calendarVM.currentYear, calendarVM.currentMonth, calendarVM.currentDay], data.forward)
            compare(find("previousButton", page).visible, data.mode !== 4)
        }

        function test_letterKeysOnlyWhileShownAndNoDialog() {
            keys.click(win, Qt.Key_W)
            compare(calendarVM.viewMode, 1)
            keys.click(win, Qt.Key_A)
            compare(calendarVM.viewMode, 4)
            selectDay(2020, 1, 1)
            keys.click(win, Qt.Key_T)
            const now = new Date()
            compare(calendarVM.currentYear, now.getFullYear())

            const dialog = Qt.createQmlObject("import QtQuick; Item {}", win.contentItem)
            win._dialogOpened(dialog)
            keys.click(win, Qt.Key_M)
            compare(calendarVM.viewMode, 4, "a dialog is open")
            win._dialogClosed(dialog)
            dialog.destroy()

            win.navigate(2)
            keys.click(win, Qt.Key_M)
            compare(calendarVM.viewMode, 4, "another page is shown")
            win.navigate(1)
            keys.click(win, Qt.Key_M)
            compare(calendarVM.viewMode, 0)
        }

        function test_typingInTheJournalKeepsTheLetters() {
            selectDay(2020, 1, 1)
            const journal = find("journal", page)
            journal.area.forceActiveFocus()
            keys.type(win, "tm")
            compare(journal.text, "tm")
            compare(calendarVM.currentYear, 2020)
            compare(calendarVM.viewMode, 0)
        }

        function test_compactToolbar() {
            const viewSwitch = find("viewSwitch", page)
            const newEvent = find("newEventButton", page)
            win.width = 1600
            tryCompare(page, "_compact", false)
            compare(viewSwitch.model, ["Month", "Week", "Day", "Year", "Agenda"])
            compare(newEvent.text, "New event")
            page.width = 1049
            compare(viewSwitch.model, ["M", "W", "D", "Y", "A"])
            compare(newEvent.text, "")
            dropWindow()
        }

        function test_newEventButtonLeavesTheTimeToTheEditor() {
            selectDay(2025, 3, 4)
            mouseClick(find("newEventButton", page))
            compare(editorCalls.length, 1)
            compare(editorCalls[0].kind, "create")
            compare(dayKey(editorCalls[0].day), "2025-03-04")
            compare(editorCalls[0].hour, undefined, "the editor picks the start")
        }

        function test_viewRequestsReachTheEditorUnchanged() {
            const week = view("weekView")
            week.createEventOnDate(new Date(2025, 2, 4), 14.5)
            week.openEventDialog(42)
            compare(editorCalls.length, 2)
            compare(dayKey(editorCalls[0].day), "2025-03-04")
            compare([editorCalls[0].hour, editorCalls[0].minute], [14, 30])
            compare(editorCalls[1], { kind: "edit", id: 42 })
        }

        // The page opens with the view on show; each other view is built when first shown and
        // then kept, state and all, while hidden.
        function test_viewsAreBuiltWhenFirstShown() {
            dropWindow()
            init()
            const names = ["monthView", "weekView", "dayView", "yearView", "agendaView"]
            const built = () => names.filter(name => findChild(page, name) !== null)
            compare(built(), ["monthView"])
            calendarVM.viewMode = 1
            compare(built(), ["monthView", "weekView"])
            const week = find("weekView", page)
            mouseClick(find("weekTapArea", page), 10, 70)
            compare(week._pendingSlot, 2)
            calendarVM.viewMode = 4
            compare(built(), ["monthView", "weekView", "agendaView"])
            calendarVM.viewMode = 1
            verify(find("weekView", page) === week, "the same week view")
            compare(week._pendingSlot, 2, "keeps its marker")
            dropWindow()
        }

        function test_swipeOf80PixelsNavigates() {
            calendarVM.viewMode = 2
            selectDay(2025, 3, 10)
            const area = find("viewStack", page)
            const y = area.height / 2
            function swipe(dx) {
                const x = area.width / 2
                let seq = touchEvent(area)
                seq.press(0, area, x, y).commit()
                for (let step = 1; step <= 10; ++step) {
                    seq = touchEvent(area)
                    seq.move(0, area, x + dx * step / 10, y).commit()
                }
                touchEvent(area).release(0, area, x + dx, y).commit()
            }
            swipe(-79)
            compare(calendarVM.currentDay, 10, "79 px does nothing")
            swipe(-80)
            compare(calendarVM.currentDay, 11, "a leftward swipe goes forward")
            swipe(80)
            compare(calendarVM.currentDay, 10, "a rightward swipe goes back")
            mouseDrag(area, area.width / 2, y, -200, 0)
            compare(calendarVM.currentDay, 10, "a mouse never swipes")
        }
    }
}

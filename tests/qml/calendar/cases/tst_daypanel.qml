import QtQuick
import QtTest

Item {
    width: 200
    height: 100

    CalendarTestCase {
        name: "DayPanel"

        function panel() { return find("dayPanel", page) }
        function journal() { return find("journal", page) }
        function type(text) {
            journal().area.forceActiveFocus()
            keys.type(win, text)
        }
        function note(y, m, d) { return planner.entry(y, m, d).journal }

        // The panel keeps a day's unsaved note and its wait; each test starts with a new one.
        function cleanup() {
            dropWindow()
            compare(qmlWarnings.take(), [], "no QML warnings")
        }

        SignalSpy {
            id: stored
            target: planner
            signalName: "changed"
        }

        function test_oneSave700msAfterTheLastKey() {
            selectDay(2025, 3, 4)
            stored.clear()
            type("Went ")
            wait(400)
            type("well")
            wait(500)
            compare(stored.count, 0, "the wait restarts with each key")
            tryCompare(stored, "count", 1, 1000)
            wait(800)
            compare(stored.count, 1, "exactly one save")
            compare(note(2025, 3, 4), "Went well")
        }

        function test_dayChangeInsideTheWaitSavesToTheOldDay() {
            planner.setJournal(2025, 3, 5, "Dentist")
            selectDay(2025, 3, 4)
            type("Gym")
            stored.clear()
            selectDay(2025, 3, 5)
            compare(stored.count, 1)
            compare(note(2025, 3, 4), "Gym")
            compare(journal().text, "Dentist")
            wait(900)
            compare(stored.count, 1, "nothing is written to the new day")
            compare(note(2025, 3, 5), "Dentist")
        }

        function test_monthChangeInsideTheWaitSavesOnlyToTheTypedDay() {
            selectDay(2025, 1, 31)
            type("Exam")
            stored.clear()
            selectDay(2025, 2, 28)
            compare(stored.count, 1)
            compare(note(2025, 1, 31), "Exam")
            compare(journal().text, "")
            wait(900)
            compare(stored.count, 1)
        }

        function test_pendingNoteIsSavedWhenThePanelGoes() {
            selectDay(2025, 3, 4)
            type("Late thought")
            dropWindow()
            compare(note(2025, 3, 4), "Late thought")
        }

        function test_failedSaveSaysSoAndKeepsTheText() {
            selectDay(2025, 3, 4)
            breakJournalWrites()
            ignoreWarning(new RegExp("PlannerViewModel::write failed"))
            type("Keep me")
            const toaster = find("toaster")
            tryCompare(toaster, "message", "Couldn't save the journal note for March 4, 2025.", 1500)
            compare(toaster.type, "error")
            compare(journal().text, "Keep me")

            // Moving away and back brings the unsaved text back, and it is tried again.
            journal().area.focus = false
            selectDay(2025, 3, 6)
            compare(journal().text, "")
            sql.exec("DROP TRIGGER temp.fail_journal_insert")
            sql.exec("DROP TRIGGER temp.fail_journal_update")
            stored.clear()
            selectDay(2025, 3, 4)
            compare(journal().text, "Keep me")
            tryCompare(stored, "count", 1, 1500)
            compare(note(2025, 3, 4), "Keep me")
        }

        function test_stickerGoesToTheDayThePickerOpenedFor() {
            selectDay(2025, 3, 4)
            panel().pickSticker()
            const picker = find("stickerPicker", page)
            tryCompare(picker, "opened", true)
            selectDay(2025, 3, 9)
            picker.picked("red_heart")
            compare(planner.entry(2025, 3, 4).stickers, ["red_heart"])
            compare(planner.entry(2025, 3, 9).stickers, [])
            picker.close()
        }

        function test_taskLinksOpenOnlyWebAddresses_data() {
            return [
                { tag: "https", url: "https://canvas.example.edu/courses/1", shown: true },
                { tag: "http", url: "http://example.edu/a", shown: true },
                { tag: "javascript", url: "javascript:alert(1)", shown: false },
                { tag: "file", url: "file:///etc/passwd", shown: false },
                { tag: "command", url: "calc.exe", shown: false },
                { tag: "none", url: "", shown: false },
            ]
        }
        function test_taskLinksOpenOnlyWebAddresses(data) {
            selectDay(2025, 3, 4)
            const id = addTask("Essay", at(2025, 3, 4), "09:05")
            setTaskSource(id, data.url, "<i>BIO 101</i>")
            tryCompare(panel()._tasks, "length", 1)
            compare(findAll(page, "taskLink").length, data.shown ? 1 : 0)
            compare(panel()._isWebLink(data.url), data.shown)
        }

        // The time lines in 12-hour and, once the setting changes, in 24-hour form.
        function test_eventRowTimes_data() {
            return [
                { tag: "morning to noon", s: [4, 0, 5], e: [4, 12, 30], label: "12:05 AM", sub: "12:30 PM",
                  label24: "00:05", sub24: "12:30" },
                { tag: "from yesterday", s: [3, 22, 0], e: [4, 10, 30], label: "Until", sub: "10:30 AM",
                  label24: "Until", sub24: "10:30" },
                { tag: "into tomorrow", s: [4, 22, 0], e: [5, 2, 0], label: "10:00 PM", sub: "Next day",
                  label24: "22:00", sub24: "Next day" },
                { tag: "to midnight", s: [4, 22, 0], e: [5, 0, 0], label: "10:00 PM", sub: "12:00 AM",
                  label24: "22:00", sub24: "00:00" },
                { tag: "across the day", s: [3, 22, 0], e: [5, 2, 0], label: "All day", sub: "",
                  label24: "All day", sub24: "" },
                { tag: "all-day event", s: [4, 0, 0], e: [4, 0, 0], allDay: true, label: "All day", sub: "",
                  label24: "All day", sub24: "" },
            ]
        }
        function test_eventRowTimes(data) {
            selectDay(2025, 3, 4)
            addEvent("<b>Shift</b>", at(2025, 3, data.s[0], data.s[1], data.s[2]),
                     at(2025, 3, data.e[0], data.e[1], data.e[2]),
                     { location: "<a href='x'>Store</a>", allDay: data.allDay === true })
            const rows = findAll(page, "eventRow")
            compare(rows.length, 1)
            const times = () => {
                const sub = findAll(rows[0], "timeSubLabel")
                return [findAll(rows[0], "timeLabel")[0].text, sub.length ? sub[0].text : ""]
            }
            compare(times(), [data.label, data.sub])
            const title = findAll(rows[0], "eventTitle")[0]
            compare([title.text, title.textFormat], ["<b>Shift</b>", Text.PlainText])
            compare(findAll(rows[0], "eventLocation")[0].textFormat, Text.PlainText)
            SettingsManager.use24Hour = true
            compare(times(), [data.label24, data.sub24])
        }

        // A day with more events than the panel shows builds the rows in view, the others as
        // they are scrolled to, its tasks and the note's box below them too; the count, the
        // order and the note are the day's from the start.
        function test_rowsBelowTheViewComeWhenScrolledTo() {
            for (let i = 0; i < 40; ++i)
                addEvent("Event " + i, at(2025, 3, 4, 6, i), at(2025, 3, 4, 7, i))
            for (let j = 0; j < 3; ++j)
                addTask("Task " + j, at(2025, 3, 4), "0" + (j + 1) + ":00")
            planner.setJournal(2025, 3, 4, "Busy day")
            selectDay(2025, 3, 4)
            // The panel is first built on the busy day.
            dropWindow()
            openWindow()
            const scroll = find("panelScroll", page)
            const titles = () => findAll(page, "eventTitle").map(t => t.text)
            const tasks = () => findAll(page, "taskRow").map(t => t.task.title)
            const built = titles().length
            verify(built > 0 && built < 40, built + " rows built")
            compare(find("scheduleHeader", page).count, "40")
            compare(titles(), Array.from({ length: built }, (_, i) => "Event " + i))
            compare(tasks(), [], "the tasks are out of view")
            compare(findAll(page, "journal").length, 0, "the note's box is out of view")
            verify(scroll.contentHeight > 40 * 58 + 3 * 52, "room for every row")
            panel().focusJournal()
            compare(titles().length, 40)
            compare(titles()[39], "Event 39")
            compare(tasks(), ["Task 0", "Task 1", "Task 2"])
            const journalTop = journal().mapToItem(scroll.contentItem, 0, 0).y
            verify(journalTop < scroll.contentY + scroll.height, "the journal is in view")
            compare(journal().text, "Busy day")
            verify(journal().area.activeFocus)
            scroll.contentY = 0
            selectDay(2025, 3, 5)
            selectDay(2025, 3, 4)
            verify(titles().length < 40, "a new day builds only the rows in view")
            compare(titles()[0], "Event 0")
            compare(find("scheduleHeader", page).count, "40")
            waitForRendering(page)
            verify(scroll.contentHeight > 40 * 58 + 3 * 52, "room for every row")
        }

        // An event row's menu, made on its first right click, acts on that row's event.
        function test_eventMenuOpensItsEvent() {
            addEvent("First", at(2025, 3, 4, 8), at(2025, 3, 4, 9))
            const id = addEvent("Second", at(2025, 3, 4, 10), at(2025, 3, 4, 11))
            selectDay(2025, 3, 4)
            const row = findAll(page, "eventRow")[1]
            mouseClick(row, row.width / 2, row.height / 2, Qt.RightButton)
            const menu = find("eventMenu", page)
            tryCompare(menu, "opened", true)
            menu.actionAt(0).trigger()
            compare(editorCalls, [{ kind: "edit", id: id }])
            tryCompare(menu, "visible", false)
        }

        // Rows are kept from day to day: each shows the new day's event or task, an event in its
        // colour at once, and a shorter day keeps none of the longer day's rows.
        function test_keptRowsShowTheNewDay() {
            for (let i = 0; i < 3; ++i)
                addEvent("Long " + i, at(2025, 3, 4, 8 + i), at(2025, 3, 4, 9 + i), { color: "#ff0000" })
            addEvent("Short", at(2025, 3, 5, 8), at(2025, 3, 5, 9), { color: "#0000ff" })
            addTask("Due A", at(2025, 3, 4), "09:00")
            addTask("Due B", at(2025, 3, 4), "10:00")
            addTask("Due C", at(2025, 3, 5), "", { isCompleted: true })
            const rows = () => findAll(page, "eventRow")
            const titles = () => findAll(page, "eventTitle").map(t => t.text)
            const tasks = () => findAll(page, "taskRow").map(t => [t.task.title, t.dueText, t._done])
            selectDay(2025, 3, 4)
            compare(titles(), ["Long 0", "Long 1", "Long 2"])
            compare(tasks(), [["Due A", "Due 9:00 AM", false], ["Due B", "Due 10:00 AM", false]])
            selectDay(2025, 3, 5)
            compare(titles(), ["Short"])
            compare(tasks(), [["Due C", "Due today", true]])
            const row = rows()[0]
            compare([row.color.r, row.color.g, row.color.b], [0, 0, 1])
            selectDay(2025, 3, 4)
            compare(titles(), ["Long 0", "Long 1", "Long 2"])
            compare(rows()[0].color.r, 1)
            compare(tasks().length, 2)
        }

        // "Nothing planned" shows on a day without events only, also when the panel comes back
        // to such a day after a busy one and leaves it again.
        function test_nothingPlannedOnlyOnAnEmptyDay() {
            addEvent("Lecture", at(2025, 3, 5, 8), at(2025, 3, 5, 9))
            const empty = () => findAll(page, "emptySchedule").length
            selectDay(2025, 3, 4)
            compare(empty(), 1)
            selectDay(2025, 3, 5)
            compare(empty(), 0)
            compare(findAll(page, "eventTitle").map(t => t.text), ["Lecture"])
            selectDay(2025, 3, 6)
            compare(empty(), 1)
            compare(findAll(page, "eventTitle").length, 0)
            selectDay(2025, 3, 5)
            compare(empty(), 0)
        }

        // A switch moves the selection to the first of the next month (of the next year, too):
        // the whole panel shows that day, none of the day it left.
        function test_monthSwitchShowsTheFirstOfTheMonth_data() {
            return [
                { tag: "next month", from: [2025, 1, 31], to: [2025, 2, 1], heading: "February 2025" },
                { tag: "next year", from: [2025, 12, 15], to: [2026, 1, 1], heading: "January 2026" },
            ]
        }

        function test_monthSwitchShowsTheFirstOfTheMonth(data) {
            const [y, m, d] = data.from
            const [ny, nm] = data.to
            addEvent("Left behind", at(y, m, d, 9), at(y, m, d, 10))
            addTask("Old task", at(y, m, d), "")
            planner.setJournal(y, m, d, "Old note")
            planner.addSticker(y, m, d, "red_heart")
            addEvent("Fresh start", at(ny, nm, 1, 9), at(ny, nm, 1, 10))
            addTask("New task", at(ny, nm, 1), "")
            planner.setJournal(ny, nm, 1, "New note")
            selectDay(y, m, d)
            panel().focusJournal()
            calendarVM.navigateMonth(1)
            compare(find("dayNumber", page).text, "1")
            compare(findAll(page, "eventTitle").map(t => t.text), ["Fresh start"])
            compare(findAll(page, "taskRow").map(t => t.task.title), ["New task"])
            compare(journal().text, "New note")
            compare(findAll(page, "stripSticker").length, 0, "no sticker of the day left")
            const heading = findAll(page, "monthYear").map(t => t.text)
            compare(heading, [data.heading])
        }

        // The strip's stickers name themselves when pointed at.
        function test_stripStickerTooltipOnHover() {
            planner.addSticker(2025, 3, 4, "red_heart")
            selectDay(2025, 3, 4)
            const cell = find("stripSticker", page)
            mouseMove(cell, cell.width / 2, cell.height / 2)
            const tip = () => findChild(cell, "stripStickerTip")
            tryVerify(() => tip() && tip().item && tip().item.opened, 2000)
            compare(tip().item.text, Stickers.name("red_heart") + " \u2014 right-click or hold to remove")
        }
    }
}

import QtQuick
import QtTest

Item {
    width: 200
    height: 100

    CalendarTestCase {
        name: "YearAndAgenda"

        function monthBlock(month) {
            const blocks = findAll(page, "miniMonth")
            compare(blocks.length, 12)
            return blocks[month - 1]
        }
        function validDays(block) { return findAll(block, "yearDay").filter(c => c._valid) }

        function test_heatBands() {
            calendarVM.viewMode = 3
            selectDay(2025, 3, 1)
            const perDay = [0, 1, 2, 3, 5, 6, 9]
            for (let d = 0; d < perDay.length; ++d) {
                for (let i = 0; i < perDay[d]; ++i)
                    addEvent("E", at(2025, 3, 10 + d, 8 + i), at(2025, 3, 10 + d, 8 + i, 30))
            }
            const days = validDays(monthBlock(3))
            const alphas = [0, 0.16, 0.16, 0.34, 0.34, 0.7, 0.7]
            for (let k = 0; k < perDay.length; ++k) {
                const cell = days[9 + k]
                compare(cell._count, perDay[k], "count of March " + (10 + k))
                const heat = findAll(cell, "heat")[0]
                fuzzyCompare(heat.color.a, alphas[k], 0.01, "band of " + perDay[k] + " events")
            }
        }

        function test_februaryDays_data() {
            return [{ tag: "leap year", year: 2024, days: 29 }, { tag: "common year", year: 2025, days: 28 }]
        }
        function test_februaryDays(data) {
            calendarVM.viewMode = 3
            selectDay(data.year, 6, 1)
            compare(validDays(monthBlock(2)).length, data.days)
        }

        // The first showing of the year view, in a window too low for all three rows of months,
        // brings today's month into sight.
        function test_firstShowingScrollsToTodaysMonth() {
            dropWindow()
            init()
            win.height = 600
            const now = new Date()
            selectDay(now.getFullYear(), now.getMonth() + 1, now.getDate())
            waitForRendering(win.contentItem)
            calendarVM.viewMode = 3
            const flick = find("yearFlick", page)
            tryVerify(() => findAll(page, "miniMonth").length === 12)
            const block = monthBlock(now.getMonth() + 1)
            const inView = () => {
                const y = block.mapToItem(flick, 0, 0).y
                return y >= -0.5 && y + block.height <= flick.height + 0.5
            }
            tryVerify(() => flick.contentHeight > flick.height, 3000, "the months are taller than the view")
            waitForRendering(page)
            tryVerify(inView, 3000, "today's month in view")
            dropWindow()
        }

        function test_tapOnADayOpensItInTheMonthView() {
            calendarVM.viewMode = 3
            selectDay(2025, 6, 1)
            waitForRendering(page)
            const day = validDays(monthBlock(6))[14]
            find("yearFlick", page).contentY = 0
            waitForRendering(page)
            mouseClick(day)
            compare([calendarVM.currentMonth, calendarVM.currentDay, calendarVM.viewMode], [6, 15, 0])
        }

        // ---- Agenda ----

        function today(offset, h, m) {
            const now = new Date()
            return new Date(now.getFullYear(), now.getMonth(), now.getDate() + (offset || 0), h || 0, m || 0)
        }
        function showAgenda() {
            Holidays.enabled = false
            calendarVM.viewMode = 4
            waitForRendering(page)
        }
        function taskTitles() { return findAll(page, "agendaTaskTitle").map(t => t.text) }
        function completed(id) { return taskVM.getTask(id).isCompleted }

        function test_tickWithUndoRestoresTheOldState() {
            showAgenda()
            const id = addTask("Essay", today(1))
            tryCompare(findAll(page, "agendaCheck"), "length", 1)
            mouseClick(findAll(page, "agendaCheck")[0])
            compare(completed(id), true)
            const toaster = find("toaster")
            compare(toaster.message, "Done: \u201CEssay\u201D")
            compare(taskTitles(), [])

            toaster.actionTriggered()
            compare(completed(id), false)
            compare(taskTitles(), ["Essay"])
        }

        function test_undoDoesNotUndoAChangeMadeMeanwhile() {
            showAgenda()
            const id = addTask("Essay", today(1))
            mouseClick(findAll(page, "agendaCheck")[0])
            compare(completed(id), true)
            taskVM.toggleCompleted(id)
            compare(completed(id), false)
            find("toaster").actionTriggered()
            compare(completed(id), false, "undo puts back the state from before, not a flip")
        }

        function test_failedTickSaysSo() {
            showAgenda()
            const id = addTask("Essay", today(2))
            verify(sql.exec("CREATE TEMP TRIGGER fail_task_write BEFORE UPDATE ON tasks "
                            + "BEGIN SELECT RAISE(FAIL, 'disk full'); END"))
            ignoreWarning(new RegExp("TaskRepository::setCompleted failed"))
            mouseClick(findAll(page, "agendaCheck")[0])
            compare(completed(id), false)
            const toaster = find("toaster")
            compare(toaster.message, "Couldn't mark \u201CEssay\u201D as done. Please try again.")
            compare(toaster.type, "error")
            compare(toaster.actionText, "", "no Undo for a change that did not happen")
            compare(taskTitles(), ["Essay"])
        }

        function test_thirtyMoreDaysPerTap() {
            showAgenda()
            compare(find("agendaEmptyMessage", page).text, "Nothing planned for the next 30 days.")
            mouseClick(find("moreDaysButton", page))
            compare(find("agendaEmptyMessage", page).text, "Nothing planned for the next 60 days.")

            addEvent("Far away", today(45, 9), today(45, 10))
            addEvent("Further", today(75, 9), today(75, 10))
            compare(findAll(page, "agendaEventTitle").map(t => t.text), ["Far away"])
            mouseClick(find("moreDaysButton", page))
            compare(findAll(page, "agendaEventTitle").map(t => t.text), ["Far away", "Further"])
        }

        function test_rowsByDay() {
            showAgenda()
            addEvent("Lab", today(0, 9), today(0, 10))
            addEvent("Trip", today(0), today(0, 23, 59), { allDay: true, recurrenceId: -1 })
            addTask("Done already", today(1), "", {})
            const doneId = sql.value("SELECT MAX(id) FROM tasks")
            taskVM.toggleCompleted(doneId)
            addTask("Read", today(1), "23:59")
            compare(findAll(page, "agendaDayTitle").map(t => t.text), ["Today", "Tomorrow"])
            compare(findAll(page, "agendaEventTime").map(t => t.text), ["All day", "9:00 AM"])
            compare(taskTitles(), ["Read"])
        }
    }
}

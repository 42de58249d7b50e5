import QtQuick
import QtTest

Item {
    width: 200
    height: 100

    CalendarTestCase {
        name: "MonthView"

        function cells() {
            const grid = find("monthGrid", page)
            const out = []
            for (let i = 0; i < grid.children.length; ++i) {
                if (grid.children[i]._day !== undefined)
                    out.push(grid.children[i])
            }
            compare(out.length, 42)
            return out
        }
        function cellOf(y, m, d) {
            const all = cells()
            for (let i = 0; i < all.length; ++i) {
                if (all[i]._year === y && all[i]._month === m && all[i]._day === d)
                    return all[i]
            }
            fail("no cell for " + y + "-" + m + "-" + d)
        }
        function chipTitles(cell) { return findAll(cell, "chipTitle").map(t => t.text) }
        function moreLine(cell) {
            const line = findAll(cell, "moreLine")
            return line.length ? line[0].text : ""
        }

        function test_chipRoom_data() {
            return [
                { tag: "100 px, 3 of 3", height: 100, entries: 3, chips: 3, more: "" },
                { tag: "100 px, 4 entries", height: 100, entries: 4, chips: 2, more: "+2 more" },
                { tag: "76 px, 2 of 2", height: 76, entries: 2, chips: 2, more: "" },
                { tag: "76 px, 3 entries", height: 76, entries: 3, chips: 1, more: "+2 more" },
                { tag: "50 px, 1 entry", height: 50, entries: 1, chips: 0, more: "+1 more" },
                { tag: "240 px, 9 of 9", height: 240, entries: 9, chips: 9, more: "" },
            ]
        }
        function test_chipRoom(data) {
            selectDay(2025, 3, 1)
            for (let i = 0; i < data.entries - 1; ++i)
                addEvent("Event " + i, at(2025, 3, 12, 9 + i), at(2025, 3, 12, 10 + i))
            addTask("Task", at(2025, 3, 12))
            const cell = cellOf(2025, 3, 12)
            cell.height = data.height
            compare(chipTitles(cell).length, data.chips)
            compare(moreLine(cell), data.more)
            if (data.chips > 0)
                compare(chipTitles(cell)[0], data.entries > 1 ? "Event 0" : "Task", "events before tasks")
            dropWindow()
        }

        function test_overnightChipShowsItsTimeOnTheFirstDayOnly() {
            selectDay(2025, 3, 1)
            addEvent("Night shift", at(2025, 3, 12, 22), at(2025, 3, 13, 2))
            const first = cellOf(2025, 3, 12)
            const second = cellOf(2025, 3, 13)
            compare(chipTitles(first), ["Night shift"])
            compare(chipTitles(second), ["Night shift"])
            compare(findAll(first, "chipTime").map(t => t.text), ["10p"])
            compare(findAll(second, "chipTime").length, 0)
            SettingsManager.use24Hour = true
            compare(findAll(first, "chipTime").map(t => t.text), ["22:00"])
        }

        function test_tapOnACellOfAnotherMonthSelectsIt() {
            selectDay(2025, 3, 12)
            const outside = cells()[0]
            compare([outside._year, outside._month, outside._day, outside._inMonth], [2025, 2, 24, false])
            mouseClick(outside)
            compare([calendarVM.currentYear, calendarVM.currentMonth, calendarVM.currentDay], [2025, 2, 24])
            compare(cellOf(2025, 2, 24)._inMonth, true, "the grid shows February")
            compare(editorCalls.length, 0)
        }

        function test_longPressOnACellOfAnotherMonthCreatesThere() {
            selectDay(2025, 3, 12)
            const outside = cells()[41]
            compare([outside._month, outside._day], [4, 6])
            mousePress(outside)
            wait(1000)
            // The release carries the held time, as a real one would.
            mouseRelease(outside, outside.width / 2, outside.height / 2, Qt.LeftButton, Qt.NoModifier, 1000)
            compare([calendarVM.currentMonth, calendarVM.currentDay], [4, 6])
            compare(editorCalls.length, 1)
            compare(dayKey(editorCalls[0].day), "2025-04-06")
            compare(editorCalls[0].hour, undefined)
        }

        function test_doubleTapCreatesOnTheDay() {
            selectDay(2025, 3, 12)
            const cell = cellOf(2025, 3, 20)
            for (let tap = 0; tap < 2; ++tap) {
                touchEvent(cell).press(0, cell, cell.width / 2, cell.height / 2).commit()
                touchEvent(cell).release(0, cell, cell.width / 2, cell.height / 2).commit()
            }
            compare(calendarVM.currentDay, 20)
            compare(editorCalls.length, 1)
            compare(dayKey(editorCalls[0].day), "2025-03-20")
        }

        function test_dayMenuOfAnotherMonthCellWorksOnItsDate() {
            selectDay(2025, 3, 12)
            const outside = cells()[0]
            mouseClick(outside, outside.width / 2, outside.height / 2, Qt.RightButton)
            const menu = find("dayMenu", page)
            tryCompare(menu, "opened", true)
            const monthView = find("monthView", page)
            compare(monthView._menuDay, { year: 2025, month: 2, day: 24 })
            menu.actionAt(0).trigger()
            compare(editorCalls.length, 1)
            compare(dayKey(editorCalls[0].day), "2025-02-24")
            tryCompare(menu, "visible", false)
        }

        // However narrow the cell (a 900 x 600 window gives about 57 x 66), the stickers never
        // cover the day number or the journal mark; fewer of them show instead.
        function test_stickersKeepClearOfTheDayNumber_data() {
            return [
                { tag: "57 x 66, journal", width: 57, height: 66, journal: true, shown: 0 },
                { tag: "57 x 66", width: 57, height: 66, journal: false, shown: 0 },
                { tag: "75 x 66, journal", width: 75, height: 66, journal: true, shown: 1 },
                { tag: "90 x 76, journal", width: 90, height: 76, journal: true, shown: 2 },
                { tag: "90 x 100", width: 90, height: 100, journal: false, shown: 2 },
                { tag: "120 x 100, journal", width: 120, height: 100, journal: true, shown: 3 },
            ]
        }
        function test_stickersKeepClearOfTheDayNumber(data) {
            selectDay(2025, 7, 1)
            if (data.journal)
                planner.setJournal(2025, 7, 10, "Good day")
            for (const sticker of ["red_heart", "star", "sun"])
                planner.addSticker(2025, 7, 10, sticker)
            const cell = cellOf(2025, 7, 10)
            cell.width = data.width
            cell.height = data.height
            compare(cell._stickers.length, data.shown)
            const mark = findAll(cell, "journalMark")[0]
            const badgeRight = 6 + 26
            const clearOf = data.journal ? mark.x + mark.width : badgeRight
            const row = findAll(cell, "stickerRow")[0]
            wait(0)
            for (let i = 0; i < row.children.length; ++i) {
                const sticker = row.children[i]
                if (sticker.width > 0)
                    verify(sticker.mapToItem(cell, 0, 0).x >= clearOf,
                           "sticker " + i + " at " + sticker.mapToItem(cell, 0, 0).x)
            }
            dropWindow()
        }

        function test_decorationsAndPlainTitles() {
            selectDay(2025, 7, 1)
            addEvent("<b>Lab</b>", at(2025, 7, 10, 9), at(2025, 7, 10, 10))
            planner.setJournal(2025, 7, 10, "Good day")
            planner.addSticker(2025, 7, 10, "red_heart")
            planner.addSticker(2025, 7, 10, "star")
            planner.addSticker(2025, 7, 10, "sun")
            const holiday = cellOf(2025, 7, 4)
            compare(findAll(holiday, "journalMark").length, 0)
            holiday.width = 120
            compare(holiday._stickers, [Holidays.on(2025, 7, 4).sticker])
            const decorated = cellOf(2025, 7, 10)
            compare(findAll(decorated, "journalMark").length, 1)
            decorated.width = 120
            compare(decorated._stickers, ["red_heart", "star", "sun"])
            decorated.width = 100
            compare(decorated._stickers, ["red_heart", "star"])
            const title = findAll(decorated, "chipTitle")[0]
            compare(title.text, "<b>Lab</b>")
            compare(title.textFormat, Text.PlainText)
            dropWindow()
        }

        // A holiday names itself on hover; a cell's tooltip is made only then.
        function test_holidayTooltipOnHover() {
            selectDay(2025, 7, 1)
            const plain = cellOf(2025, 7, 9)
            mouseMove(plain, plain.width / 2, plain.height / 2)
            wait(50)
            verify(!plain._tip, "no tooltip for a plain day")
            const holiday = cellOf(2025, 7, 4)
            verify(!holiday._tip, "none before the first hover")
            mouseMove(holiday, holiday.width / 2, holiday.height / 2)
            tryVerify(() => holiday._tip && holiday._tip.opened, 2000)
            compare(holiday._tip.text, Holidays.on(2025, 7, 4).name)
            mouseMove(plain, plain.width / 2, plain.height / 2)
            tryVerify(() => !holiday._tip.visible, 2000)
            dropWindow()
        }
    }
}

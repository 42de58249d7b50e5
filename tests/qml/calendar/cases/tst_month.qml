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
        function chips(cell) { return findAll(cell, "dayChips")[0] }
        function chipTitles(cell) { return chips(cell).titles }
        function moreLine(cell) { return chips(cell).moreText }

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

        // Saturday and Sunday are shaded, in the header and in the grid, wherever the week
        // starts; no other day is.
        function test_weekendShadingFollowsTheFirstDayOfTheWeek_data() {
            return [
                { tag: "Monday first", firstDay: 1, header: ["MON", "TUE", "WED", "THU", "FRI", "SAT", "SUN"] },
                { tag: "Sunday first", firstDay: 7, header: ["SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"] },
                { tag: "Saturday first", firstDay: 6, header: ["SAT", "SUN", "MON", "TUE", "WED", "THU", "FRI"] },
            ]
        }
        function test_weekendShadingFollowsTheFirstDayOfTheWeek(data) {
            SettingsManager.firstDayOfWeek = data.firstDay
            selectDay(2025, 3, 1)
            mouseMove(win.contentItem, 1, 1)
            waitForRendering(page)
            const weekend = text => text === "SAT" || text === "SUN"
            const headers = []
            const headerRow = find("monthGrid", page).parent.children[0]
            for (let i = 0; i < headerRow.children.length; ++i) {
                const label = headerRow.children[i]
                if (label.text !== undefined)
                    headers.push(label)
            }
            compare(headers.map(t => t.text), data.header)
            for (const label of headers)
                compare(Qt.colorEqual(label.color, Theme.accent), weekend(label.text), label.text)

            const tint = Qt.rgba(Theme.secondary.r, Theme.secondary.g, Theme.secondary.b, Theme.darkMode ? 0.07 : 0.06)
            for (const cell of cells()) {
                if (!cell._inMonth || cell._isSelected)
                    continue
                const fill = cell.children[0]
                compare([fill.width, fill.height], [cell.width, cell.height], "the cell's fill")
                const day = new Date(cell._year, cell._month - 1, cell._day).getDay()
                // Fills fade over a moment when the week's start moves.
                tryVerify(() => Qt.colorEqual(fill.color, tint) === (day === 0 || day === 6), 1000,
                          "March " + cell._day)
            }
        }

        // A task due on the last day of a month shows in that day's cell like any other.
        function test_taskDueOnTheLastDayShows_data() {
            return [
                { tag: "31 January", y: 2025, m: 1, last: 31 },
                { tag: "28 February", y: 2025, m: 2, last: 28 },
                { tag: "29 February of a leap year", y: 2024, m: 2, last: 29 },
                { tag: "30 April", y: 2025, m: 4, last: 30 },
                { tag: "31 December", y: 2025, m: 12, last: 31 },
            ]
        }
        function test_taskDueOnTheLastDayShows(data) {
            selectDay(data.y, data.m, 1)
            addTask("Essay", at(data.y, data.m, data.last))
            addTask("Quiz", at(data.y, data.m, data.last - 1))
            waitForRendering(page)
            compare(chipTitles(cellOf(data.y, data.m, data.last)), ["Essay"])
            compare(chipTitles(cellOf(data.y, data.m, data.last - 1)), ["Quiz"])
        }

        // In a narrow cell "+N more" runs past the chips' edge, as a line of text would,
        // rather than being cut off.
        function test_moreLineIsNotCutInANarrowCell() {
            selectDay(2025, 3, 1)
            for (let i = 0; i < 3; ++i)
                addEvent("Event " + i, at(2025, 3, 12, 9 + i), at(2025, 3, 12, 10 + i))
            const cell = cellOf(2025, 3, 12)
            cell.width = 50
            cell.height = 50
            const face = chips(cell)
            compare(face.moreText, "+3 more")
            tryVerify(() => face.implicitWidth > face.chipWidth, 1000, "the line is wider than the chips")
            compare(face.width, face.implicitWidth)
            dropWindow()
        }

        function test_overnightChipShowsItsTimeOnTheFirstDayOnly() {
            selectDay(2025, 3, 1)
            addEvent("Night shift", at(2025, 3, 12, 22), at(2025, 3, 13, 2))
            const first = cellOf(2025, 3, 12)
            const second = cellOf(2025, 3, 13)
            compare(chipTitles(first), ["Night shift"])
            compare(chipTitles(second), ["Night shift"])
            compare(chips(first).times, ["10p"])
            compare(chips(second).times, [])
            SettingsManager.use24Hour = true
            compare(chips(first).times, ["22:00"])
        }

        // One cell is marked, the selected day's, as the selection moves inside the month, to a
        // day shown from the next month, and back through a day shown from the one before.
        function test_onlyTheSelectedDayIsMarked() {
            const steps = [[2025, 3, 12], [2025, 3, 20], [2025, 4, 1], [2025, 3, 31], [2025, 3, 12]]
            for (const [y, m, d] of steps) {
                selectDay(y, m, d)
                const marked = cells().filter(c => c._isSelected)
                compare(marked.length, 1, "marked after " + [y, m, d])
                compare([marked[0]._year, marked[0]._month, marked[0]._day], [y, m, d])
            }
        }

        // Every cell shows its own day's number after a move to another month, drawn by
        // whichever of the two the renderer uses.
        function test_cellsShowTheirDayAfterASwitch() {
            selectDay(2025, 3, 12)
            selectDay(2025, 4, 3)
            for (const cell of cells()) {
                const painted = find("cellNumber", cell)
                const text = find("cellNumberText", cell)
                verify(painted.visible !== text.visible, "one of the two shows")
                compare((painted.visible ? painted : text).text, String(cell._day))
            }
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
                if (sticker.visible && sticker.width > 0)
                    verify(sticker.mapToItem(cell, 0, 0).x >= clearOf,
                           "sticker " + i + " at " + sticker.mapToItem(cell, 0, 0).x)
            }
            dropWindow()
        }

        // A month's cells show only that month's stickers and notes: the 1st of the next
        // month (or of the one before) does not decorate day 1 or the last day.
        function test_decorationsStayInTheirMonth_data() {
            return [
                { tag: "next month's 1st", own: false, y: 2025, m: 8, d: 1, shown: [] },
                { tag: "next month's 1st beside our own", own: true, y: 2025, m: 8, d: 1, shown: ["star"] },
                { tag: "next year's 1 January", own: false, y: 2026, m: 1, d: 1, shown: [], month: 12 },
                { tag: "last day of the month before", own: false, y: 2025, m: 6, d: 30, shown: [] },
            ]
        }
        function test_decorationsStayInTheirMonth(data) {
            Holidays.enabled = false
            const month = data.month || 7
            selectDay(2025, month, 15)
            if (data.own)
                planner.addSticker(2025, month, 1, "star")
            planner.addSticker(data.y, data.m, data.d, "sun")
            planner.setJournal(data.y, data.m, data.d, "Elsewhere")
            for (const cell of cells()) {
                if (!cell._inMonth)
                    continue
                cell.width = 120
                cell.height = 100
                const own = data.own && cell._day === 1 ? data.shown : []
                compare(cell._stickers, own, "stickers of day " + cell._day)
                compare(findAll(cell, "journalMark").length, 0, "note mark of day " + cell._day)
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
            // Drawn as it stands, never read as markup.
            compare(chipTitles(decorated), ["<b>Lab</b>"])
            dropWindow()
        }

        // A cell's pictures follow its stickers, also when as many others take their place.
        function test_cellStickersFollowTheDay() {
            selectDay(2025, 7, 1)
            planner.addSticker(2025, 7, 10, "red_heart")
            const cell = cellOf(2025, 7, 10)
            cell.width = 120
            cell.height = 100
            const shown = () => {
                const row = findAll(cell, "stickerRow")[0]
                const out = []
                for (let i = 0; i < row.children.length; ++i) {
                    if (row.children[i].sticker !== undefined && row.children[i].visible)
                        out.push(row.children[i].sticker)
                }
                return out
            }
            compare(shown(), ["red_heart"])
            // The same cell shows a day of August after the switch; that day has a star.
            calendarVM.navigateMonth(1)
            compare(shown(), [])
            planner.addSticker(2025, 8, cell._day, "star")
            calendarVM.navigateMonth(-1)
            compare(shown(), ["red_heart"])
            calendarVM.navigateMonth(1)
            compare(shown(), ["star"])
            dropWindow()
        }

        // A month shown again shows what changed while another was shown: its holidays turned
        // off, another first day of the week, a sticker added.
        function test_monthShownAgainShowsWhatChangedMeanwhile_data() {
            return [
                { tag: "holidays turned off", change: "holidays", before: [true, [6, 30], []], after: [false, [6, 30], []] },
                { tag: "week starts on Sunday", change: "week", before: [true, [6, 30], []], after: [true, [6, 29], []] },
                { tag: "sticker added", change: "sticker", before: [true, [6, 30], []], after: [true, [6, 30], ["star"]] },
            ]
        }
        function test_monthShownAgainShowsWhatChangedMeanwhile(data) {
            const shown = () => {
                const first = cells()[0]
                const decor = cellOf(2025, 7, 10)._decor
                return [cellOf(2025, 7, 4)._holiday !== undefined, [first._month, first._day],
                        decor && decor.stickers ? decor.stickers : []]
            }
            selectDay(2025, 7, 15)
            compare(shown(), data.before)
            calendarVM.navigateMonth(1)
            if (data.change === "holidays")
                Holidays.enabled = false
            else if (data.change === "week")
                SettingsManager.firstDayOfWeek = 7
            else
                planner.addSticker(2025, 7, 10, "star")
            calendarVM.navigateMonth(-1)
            compare(shown(), data.after)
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

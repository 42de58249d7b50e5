import QtQuick
import QtTest

Item {
    width: 200
    height: 100

    CalendarTestCase {
        name: "HourGrids"

        function week() { return view("weekView") }
        function blocks() { return findAll(page, "eventBlock") }
        function blockTitled(title) {
            const all = blocks()
            for (let i = 0; i < all.length; ++i) {
                if (all[i].ev.title === title)
                    return all[i]
            }
            fail("no block " + title)
        }
        function showWeek() {
            calendarVM.viewMode = 1
            selectDay(2025, 3, 5)
            waitForRendering(page)
        }
        function hours(h, m) { return h + (m || 0) / 60 }

        // The worked example of the overlap layout: three clusters, columns reused inside one.
        function test_overlapLayout_data() {
            return [
                { tag: "Q", col: 0, cols: 3 }, { tag: "P", col: 1, cols: 3 }, { tag: "R", col: 2, cols: 3 },
                { tag: "S", col: 1, cols: 3 }, { tag: "T", col: 0, cols: 1 }, { tag: "U", col: 0, cols: 2 },
                { tag: "V", col: 1, cols: 2 },
            ]
        }
        function test_overlapLayout(data) {
            const events = [
                { title: "P", startHour: 9, endHour: 10, durationMinutes: 60 },
                { title: "Q", startHour: 9, endHour: 11, durationMinutes: 120 },
                { title: "R", startHour: 9.5, endHour: 10, durationMinutes: 30 },
                { title: "S", startHour: 10, endHour: 10.5, durationMinutes: 30 },
                { title: "T", startHour: 11, endHour: 12, durationMinutes: 60 },
                { title: "U", startHour: 14, endHour: 14.25, durationMinutes: 15 },
                { title: "V", startHour: hours(14, 20), endHour: 15, durationMinutes: 40 },
            ]
            const items = week()._layoutColumn(events)
            compare(items.map(r => r.data.title).join(""), "QPRSTUV")
            const item = items.filter(r => r.data.title === data.tag)[0]
            compare([item.col, item.totalCols], [data.col, data.cols])
            verify(item.data === events.filter(e => e.title === data.tag)[0], "the very map passed in")
            compare(view("dayView")._layoutEvents(events).map(r => r.col + "/" + r.totalCols),
                    items.map(r => r.col + "/" + r.totalCols), "both grids lay out alike")
        }

        function test_overlapLayoutEdges() {
            const layout = week()._layoutColumn
            compare(layout(null), [])
            compare(layout([]), [])
            const touching = layout([{ startHour: 10, endHour: 11 }, { startHour: 11, endHour: 12 }])
            compare(touching.map(r => r.totalCols), [1, 1])
            const chain = layout([{ startHour: 9, endHour: 10 }, { startHour: 9.5, endHour: 10.5 },
                                  { startHour: hours(10, 15), endHour: 11 }])
            compare(chain.map(r => r.col + "/" + r.totalCols), ["0/2", "1/2", "0/2"])
            const noEnd = layout([{ startHour: 8, durationMinutes: 0 }, { startHour: 23.75, endHour: 23.75 }])
            compare(noEnd.map(r => r.endH), [8.5, 24.25])
        }

        function test_quarterHourSnap_data() {
            return [
                { tag: "7 px down", px: 7, mins: 0 }, { tag: "7.5 px down", px: 7.5, mins: 15 },
                { tag: "8 px down", px: 8, mins: 15 }, { tag: "7.5 px up", px: -7.5, mins: 0 },
                { tag: "8 px up", px: -8, mins: -15 }, { tag: "22.5 px up", px: -22.5, mins: -15 },
                { tag: "an hour", px: 60, mins: 60 },
            ]
        }
        function test_quarterHourSnap(data) {
            showWeek()
            addEvent("Lab", at(2025, 3, 4, 9), at(2025, 3, 4, 10))
            compare(blockTitled("Lab")._snap(data.px), data.mins)
        }

        // Scrolls the grid so the block is on screen, where the pointer can reach it.
        function reveal(block) {
            const grid = find(calendarVM.viewMode === 1 ? "weekGrid" : "dayGrid", page)
            grid.contentY = Math.max(0, Math.min(block.y - 100, grid.contentHeight - grid.height))
            waitForRendering(page)
        }

        // Presses on the block and moves relative to its column, which stays put while the
        // block is drawn displaced.
        function dragBlock(block, fromY, dx, dy, release) {
            reveal(block)
            const col = block.parent
            const x = block.x + 10
            const y = block.y + fromY
            mousePress(col, x, y)
            mouseMove(col, x + dx, y + dy)
            if (release !== false)
                mouseRelease(col, x + dx, y + dy)
        }

        function test_mouseDragArmsPastFivePixels() {
            showWeek()
            addEvent("Lab", at(2025, 3, 4, 9), at(2025, 3, 4, 10))
            const block = blockTitled("Lab")
            reveal(block)
            const col = block.parent
            mousePress(col, block.x + 10, block.y + 10)
            mouseMove(col, block.x + 15, block.y + 15)
            compare(block._active, false, "5 px on both axes stays armed")
            mouseMove(col, block.x + 16, block.y + 10)
            compare(block._active, true, "6 px along one axis drags")
            compare(col.z, 20, "the dragged day lies above the others")
            mouseRelease(col, block.x + 16, block.y + 10)
            compare(eventVM.getEvent(block.ev.id).startTime, "2025-03-04T09:00:00", "no change, no request")
        }

        // The text of the blocks is drawn above all of them; a dragged block carries its own.
        function test_titleTravelsWithADraggedBlock_data() {
            return [
                { tag: "week", mode: 1, name: "eventBlock" },
                { tag: "day", mode: 2, name: "dayEventBlock" },
            ]
        }
        function test_titleTravelsWithADraggedBlock(data) {
            calendarVM.viewMode = data.mode
            selectDay(2025, 3, 4)
            addEvent("Lab", at(2025, 3, 4, 9), at(2025, 3, 4, 10))
            waitForRendering(page)
            const block = findAll(page, data.name).filter(b => b.ev.title === "Lab")[0]
            const title = findChild(block, "blockTitle")
            const onBlock = () => {
                const p = title.mapToItem(block, 0, 0)
                return [p.x, p.y]
            }
            const atRest = onBlock()
            dragBlock(block, 10, 0, 60, false)
            verify(block._active)
            compare(onBlock(), atRest, "the title moves with the block")
            mouseRelease(block.parent, block.x + 10, block.y + 70)
        }

        function test_smallDragsStoreNothing() {
            showWeek()
            const id = addEvent("Lab", at(2025, 3, 4, 9), at(2025, 3, 4, 10))
            dragBlock(blockTitled("Lab"), 10, 0, 7)
            compare(eventVM.getEvent(id).startTime, "2025-03-04T09:00:00")
            dragBlock(blockTitled("Lab"), 10, 0, 8)
            compare(eventVM.getEvent(id).startTime, "2025-03-04T09:15:00")
            compare(editorCalls.length, 0, "a drag opens nothing")
        }

        function test_moveAcrossDaysStoresAndUndoes() {
            showWeek()
            const id = addEvent("Lab", at(2025, 3, 4, 9), at(2025, 3, 4, 10))
            const block = blockTitled("Lab")
            const colW = block.columnWidth
            dragBlock(block, 10, colW, 30, false)
            compare(block._dayDelta, 1)
            compare(find("dropLabel", block).text, "+1d 9:30am")
            mouseRelease(block.parent, block.x + 10 + colW, block.y + 40)
            compare(eventVM.getEvent(id).startTime, "2025-03-05T09:30:00")
            compare(eventVM.getEvent(id).endTime, "2025-03-05T10:30:00")
            compare(blockTitled("Lab").columnIndex, 2, "the grid shows it on Wednesday")

            find("toaster").actionTriggered()
            compare(eventVM.getEvent(id).startTime, "2025-03-04T09:00:00")
            compare(blockTitled("Lab").columnIndex, 1)
        }

        function test_dayOffsetRoundsAndStopsAtTheWeek_data() {
            return [
                { tag: "1.5 right", day: 4, columns: 1.52, days: 2 },
                { tag: "1.5 left", day: 4, columns: -1.5, days: -1 },
                { tag: "past the last day", day: 8, columns: 3, days: 1 },
                { tag: "past the first day", day: 4, columns: -3, days: -1 },
            ]
        }
        function test_dayOffsetRoundsAndStopsAtTheWeek(data) {
            showWeek()
            addEvent("Lab", at(2025, 3, data.day, 9), at(2025, 3, data.day, 10))
            const block = blockTitled("Lab")
            dragBlock(block, 10, data.columns * block.columnWidth, 0, false)
            compare(block._dayDelta, data.days)
            mouseRelease(block.parent, block.x + 10 + data.columns * block.columnWidth, block.y + 10)
        }

        // Past midnight the pill shows only the clock; the day prefix counts the columns crossed.
        function test_moveLabelPastMidnightShowsTheClock_data() {
            return [
                { tag: "down an hour", columns: 0, label: "12:30am", stored: "2025-03-05T00:30:00" },
                { tag: "and a day on", columns: 1, label: "+1d 12:30am", stored: "2025-03-06T00:30:00" },
            ]
        }
        function test_moveLabelPastMidnightShowsTheClock(data) {
            showWeek()
            const id = addEvent("Late", at(2025, 3, 4, 23, 30), at(2025, 3, 4, 23, 45))
            const block = blockTitled("Late")
            const dx = data.columns * block.columnWidth
            dragBlock(block, 8, dx, 60, false)
            compare(find("dropLabel", block).text, data.label)
            mouseRelease(block.parent, block.x + 10 + dx, block.y + 68)
            compare(eventVM.getEvent(id).startTime, data.stored)
        }

        // Resized down to a quarter hour, a block is shorter than its landing pill: the pill
        // shows whole, just below the block, also in the last hour of the day.
        function test_landingPillShowsWholeOnAQuarterHour_data() {
            return [
                { tag: "morning", from: 9, minutes: 60 },
                { tag: "last hour", from: 23.25, minutes: 45 },
            ]
        }
        function test_landingPillShowsWholeOnAQuarterHour(data) {
            showWeek()
            const h = Math.floor(data.from)
            const m = (data.from - h) * 60
            addEvent("Call", at(2025, 3, 4, h, m), at(2025, 3, 4, h, m + data.minutes))
            const block = blockTitled("Call")
            const bottom = block.height - 4
            dragBlock(block, bottom, 0, 15 - data.minutes, false)
            compare(block.height, 15, "a quarter hour on screen")
            const pill = find("landingPill", block)
            verify(pill.visible)
            const top = pill.mapToItem(block, 0, 0).y
            if (block.clip)
                verify(top >= 0 && top + pill.height <= block.height, "pill cut at " + top)
            const inDay = pill.mapToItem(block.parent, 0, 0).y
            verify(inDay >= 0 && inDay + pill.height <= 24 * block.hourHeight, "pill off the day at " + inDay)
            mouseRelease(block.parent, block.x + 10, block.y + bottom + 15 - data.minutes)
        }

        // The pill shows the end that will be stored: a resize keeps at least a quarter hour.
        function test_resizeUpwardStopsAtAQuarterHour() {
            showWeek()
            const id = addEvent("Lab", at(2025, 3, 4, 9), at(2025, 3, 4, 10))
            const block = blockTitled("Lab")
            const bottom = block.height - 4
            dragBlock(block, bottom, 0, -75, false)
            compare(find("dropLabel", block).text, "ends 9:15am", "the end that will be stored")
            compare(block.height, 15, "a quarter hour on screen")
            mouseRelease(block.parent, block.x + 10, block.y + bottom - 75)
            compare(eventVM.getEvent(id).endTime, "2025-03-04T09:15:00")
            compare(eventVM.getEvent(id).startTime, "2025-03-04T09:00:00")

            const later = blockTitled("Lab")
            dragBlock(later, later.height - 3, 0, 45)
            compare(eventVM.getEvent(id).endTime, "2025-03-04T10:00:00")
        }

        function test_tapOpensTheEvent() {
            showWeek()
            const id = addEvent("Lab", at(2025, 3, 4, 9), at(2025, 3, 4, 10))
            mouseClick(blockTitled("Lab"), 20, 10)
            compare(editorCalls, [{ kind: "edit", id: id }])
        }

        function test_twoTapCreateInTheWeek() {
            showWeek()
            const grid = find("weekGrid", page)
            grid.contentY = 540
            const tapArea = find("weekTapArea", page)
            const colW = grid._colW
            mouseClick(tapArea, colW * 3 + 10, 640)
            compare([week()._pendingCol, week()._pendingSlot], [3, 21])
            compare(find("markerText", page).text, "+ 10:30am")
            mouseClick(tapArea, colW * 3 + 10, 655)
            compare(editorCalls.length, 1)
            compare(dayKey(editorCalls[0].day), "2025-03-06")
            compare([editorCalls[0].hour, editorCalls[0].minute], [10, 30])
            compare(week()._pendingSlot, -1)

            mouseClick(tapArea, colW * 1 + 10, 640)
            mouseClick(tapArea, colW * 2 + 10, 640)
            compare([week()._pendingCol, week()._pendingSlot], [2, 21], "another day moves the marker")
            selectDay(2025, 3, 6)
            compare(week()._pendingSlot, -1, "a new selection clears it")
        }

        function test_twoTapCreateInTheDay() {
            calendarVM.viewMode = 2
            selectDay(2025, 3, 5)
            waitForRendering(page)
            const grid = find("dayGrid", page)
            grid.contentY = 0
            const tapArea = find("dayTapArea", page)
            mouseClick(tapArea, 100, 70)
            compare(find("dayView", page)._pendingSlot, 2)
            compare(find("dayMarkerText", page).text, "+  New event at 1:00 AM")
            mouseClick(tapArea, 100, 160)
            compare(find("dayView", page)._pendingSlot, 5)
            mouseClick(find("dayMarker", page), 200, 15)
            compare(editorCalls.length, 1)
            compare(dayKey(editorCalls[0].day), "2025-03-05")
            compare([editorCalls[0].hour, editorCalls[0].minute], [2, 30])
        }

        // A timed event that runs past midnight is drawn on its first day only down to the
        // bottom of the grid, and goes on at the top of the next day's column.
        function test_overnightBlocksStayInTheirDay_data() {
            return [
                { tag: "22:00 to 02:00", from: [4, 22, 0], to: [5, 2, 0],
                  blocks: [{ col: 1, y: 1321, height: 118 }, { col: 2, y: 1, height: 118 }] },
                { tag: "night shift 20:00 to 08:00", from: [4, 20, 0], to: [5, 8, 0],
                  blocks: [{ col: 1, y: 1201, height: 238 }, { col: 2, y: 1, height: 478 }] },
                { tag: "10 minutes from 23:45", from: [4, 23, 45], to: [4, 23, 55],
                  blocks: [{ col: 1, y: 1426, height: 22 }] },
                { tag: "Sunday night into the next week", from: [9, 21, 0], to: [10, 1, 0],
                  blocks: [{ col: 6, y: 1261, height: 178 }] },
            ]
        }
        function test_overnightBlocksStayInTheirDay(data) {
            showWeek()
            addEvent("Shift", at(2025, 3, data.from[0], data.from[1], data.from[2]),
                     at(2025, 3, data.to[0], data.to[1], data.to[2]))
            const drawn = blocks().filter(b => b.ev.title === "Shift")
                                  .sort((a, b) => a.columnIndex - b.columnIndex)
            compare(drawn.map(b => ({ col: b.columnIndex, y: b.y, height: b.height })), data.blocks)
        }

        // The day view's marker and hour labels around noon and midnight, in both clocks.
        function test_dayViewClockTexts_data() {
            return [
                { tag: "midnight", h24: false, slot: 0, marker: "12:00 AM" },
                { tag: "half past midnight", h24: false, slot: 1, marker: "12:30 AM" },
                { tag: "11:30", h24: false, slot: 23, marker: "11:30 AM" },
                { tag: "noon", h24: false, slot: 24, marker: "12:00 PM" },
                { tag: "half past noon", h24: false, slot: 25, marker: "12:30 PM" },
                { tag: "last slot", h24: false, slot: 46, marker: "11:00 PM" },
                { tag: "midnight, 24-hour", h24: true, slot: 0, marker: "00:00" },
                { tag: "noon, 24-hour", h24: true, slot: 24, marker: "12:00" },
            ]
        }
        function test_dayViewClockTexts(data) {
            SettingsManager.use24Hour = data.h24
            calendarVM.viewMode = 2
            selectDay(2025, 3, 4)
            selectDay(2025, 3, 5)
            waitForRendering(page)
            const grid = find("dayGrid", page)
            grid.contentY = Math.max(0, Math.min(data.slot * 30 - 100, grid.contentHeight - grid.height))
            waitForRendering(page)
            mouseClick(find("dayTapArea", page), 100, data.slot * 30 + 10)
            compare(find("dayMarkerText", page).text, "+  New event at " + data.marker)

            const labels = findAll(grid, "hourLabel").map(t => t.text)
            compare(labels.length, 23, "midnight has no label")
            const expected = data.h24 ? ["01:00", "11:00", "12:00", "13:00", "23:00"]
                                      : ["1 AM", "11 AM", "12 PM", "1 PM", "11 PM"]
            compare([labels[0], labels[10], labels[11], labels[12], labels[22]], expected)
        }

        function test_headerTapOpensTheDay() {
            showWeek()
            const cells = findAll(page, "weekHeaderCell")
            compare(cells.length, 7)
            mouseClick(cells[6])
            compare([calendarVM.currentMonth, calendarVM.currentDay, calendarVM.viewMode], [3, 9, 2])
        }

        // A hidden week reads nothing while the selection moves elsewhere, and is current again
        // the moment it is shown.
        function test_hiddenWeekCatchesUpWhenShown() {
            showWeek()
            addEvent("Lab", at(2025, 4, 15, 9), at(2025, 4, 15, 10))
            calendarVM.viewMode = 0
            selectDay(2025, 4, 16)
            compare(find("weekView", page)._weekDates[0].getDate(), 3, "still the week last shown")
            calendarVM.viewMode = 1
            compare(week()._weekDates[0].getMonth(), 3)
            compare(week()._weekDates[0].getDate(), 14)
            compare(blocks().map(b => b.ev.title), ["Lab"])
        }

        function test_allDayStrip() {
            showWeek()
            compare(find("allDayStrip", page).height, 0)
            for (let i = 0; i < 3; ++i)
                addEvent("Trip " + i, at(2025, 3, 4), at(2025, 3, 4, 23, 59), { allDay: true })
            addEvent("Fair", at(2025, 3, 6), at(2025, 3, 6, 23, 59), { allDay: true })
            tryCompare(find("allDayStrip", page), "height", 86)
            const more = findAll(page, "allDayMore")
            compare(more.map(t => t.text), ["+1 more"])
            mouseClick(more[0])
            compare([calendarVM.currentDay, calendarVM.viewMode], [4, 2])
        }
    }
}

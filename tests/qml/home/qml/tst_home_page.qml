import QtQuick
import QtTest

Item {
    id: root
    width: 400
    height: 300

    Component {
        id: spyComponent
        SignalSpy {}
    }

    TestCase {
        name: "HomePage"
        when: windowShown

        property var win: null
        property var page: null
        property var fakeNow: null

        function pad(n) { return n < 10 ? "0" + n : "" + n }
        function stamp(d) {
            return d.getFullYear() + "-" + pad(d.getMonth() + 1) + "-" + pad(d.getDate()) + "T"
                    + pad(d.getHours()) + ":" + pad(d.getMinutes()) + ":00"
        }
        function dayText(d) { return stamp(d).slice(0, 10) }
        function at(dayOffset, h, m) {
            const t = new Date()
            return new Date(t.getFullYear(), t.getMonth(), t.getDate() + dayOffset, h, m || 0)
        }
        function addEvent(title, start, end, extra) {
            const e = extra || {}
            verify(sql.exec("INSERT INTO events (title, start_time, end_time, all_day, source, icon) VALUES ('"
                            + title + "', '" + stamp(start) + "', '" + stamp(end) + "', "
                            + (e.allDay ? 1 : 0) + ", " + (e.source ? "'" + e.source + "'" : "NULL")
                            + ", " + (e.icon ? "'" + e.icon + "'" : "NULL") + ")"))
            calendarVM.refreshEvents()
            return sql.count("SELECT MAX(id) FROM events")
        }
        function addTask(title, due) {
            taskVM.createTask({ title: title, dueDate: due })
            return sql.count("SELECT MAX(id) FROM tasks")
        }
        // Pins "now" for the page, its widgets and the models together.
        function pinNow(d) {
            fakeNow = d
            sql.pinClock(d)
            page.clock = () => fakeNow
        }
        function widgetOf(type) {
            for (let i = 0; i < page._layout.length; ++i) {
                if (page._layout[i].type === type)
                    return findChild(page, "cell_" + i).item
            }
            return null
        }
        // The titles the due widget lists, read from its rows.
        function dueTitles(w) {
            const list = findChild(w, "dueList")
            list.forceLayout()
            const titles = []
            for (let i = 0; i < list.count; ++i)
                titles.push(findChild(findChild(list, "dueRow_" + i), "taskTitle").text)
            return titles
        }
        function layoutTypes() { return page._layout.map(e => e.type + " " + e.w + "x" + e.h) }
        function storedLayout() { return Prefs.get("home.layout", null) }

        function openWindow() {
            win = Qt.createComponent("qrc:/qt/qml/TandryPlanner/qml/Main.qml").createObject(null)
            verify(win !== null)
            win.navigate(0)
            page = findChild(win.contentItem, "homePage")
            verify(page !== null)
        }

        function init() {
            sql.resetClock()
            sql.exec("DELETE FROM events")
            sql.exec("DELETE FROM tasks")
            sql.exec("DELETE FROM user_settings WHERE key LIKE 'pref.home.%'")
            calendarVM.refreshEvents()
            taskVM.refresh()
            Prefs.set("welcome.seen", true)
            openWindow()
        }
        function cleanup() {
            if (win)
                win.destroy()
            win = null
            page = null
            sql.resetClock()
            wait(0)
        }

        function test_columnsFollowTheWidth_data() {
            return [
                { tag: "before the first layout", width: 0, columns: 2 },
                { tag: "795", width: 795, columns: 2 },
                { tag: "796", width: 796, columns: 3 },
                { tag: "1065", width: 1065, columns: 3 },
                { tag: "1066", width: 1066, columns: 4 },
                { tag: "very wide", width: 3000, columns: 4 },
            ]
        }
        function test_columnsFollowTheWidth(row) {
            compare(page.columnsFor(row.width), row.columns)
            compare(findChild(page, "widgetGrid").columns, page.columnsFor(page.width))
        }

        // Every column gets the same width, whatever the layout went through before, and the
        // cells flow as a grid would place them (rows and columns counted from 0).
        function test_gridCellsTakeEqualColumns_data() {
            // Every type at its first size, in catalogue order.
            const all = [["today", 2, 2], ["upnext", 1, 1], ["due", 1, 2], ["shift", 1, 1],
                         ["calendar", 1, 2], ["journal", 2, 1], ["countdown", 1, 1], ["photo", 1, 1],
                         ["quote", 1, 1], ["focus", 1, 1]].map(e => ({ type: e[0], w: e[1], h: e[2] }))
            return [
                { tag: "default, 4 columns", width: 1100, columns: 4, layout: null,
                  places: [[0, 0], [0, 2], [0, 3], [1, 2], [1, 3], [2, 0], [2, 2]] },
                { tag: "default, 3 columns", width: 796, columns: 3, layout: null,
                  places: [[0, 0], [0, 2], [1, 2], [2, 0], [2, 1], [3, 0], [4, 0]] },
                { tag: "default, 2 columns", width: 700, columns: 2, layout: null,
                  places: [[0, 0], [2, 0], [2, 1], [3, 0], [3, 1], [4, 0], [5, 0]] },
                { tag: "all ten, 4 columns", width: 1480, columns: 4, layout: all,
                  places: [[0, 0], [0, 2], [0, 3], [1, 2], [2, 0], [2, 1], [2, 3], [3, 1], [3, 2], [3, 3]] },
            ]
        }
        function test_gridCellsTakeEqualColumns(row) {
            if (row.layout) {
                win.destroy()
                Prefs.set("home.layout", row.layout)
                openWindow()
            }
            const grid = findChild(page, "widgetGrid")
            // The page of a window that wide (the rail and the margins take the rest).
            const pageWidth = width => {
                win.minimumWidth = 0
                win.visible = true
                win.width = width + page.mapToItem(win.contentItem, 0, 0).x + 14
                tryCompare(page, "width", width)
                waitForRendering(page)
            }
            // A detour through other widths first: the result must not depend on it.
            pageWidth(row.width === 1480 ? 796 : 1480)
            pageWidth(row.width)
            compare(page._columns, row.columns)
            const column = (grid.width - (row.columns - 1) * 14) / row.columns
            verify(column >= 200, "column of " + column + " px")
            row.places.forEach((place, i) => {
                const cell = findChild(page, "cell_" + i)
                const tag = page._layout[i].type
                fuzzyCompare(cell.width, column * cell._w + (cell._w - 1) * 14, 0.5, tag + " width")
                fuzzyCompare(cell.x, place[1] * (column + 14), 0.5, tag + " column")
                compare(cell.y, place[0] * (196 + 14), tag + " row")
                verify(cell.x + cell.width <= grid.width + 0.5, tag + " inside the grid")
                if (cell.item)
                    fuzzyCompare(cell.item.width, cell.width, 0.5, tag + " widget fills its cell")
            })
        }

        // The page's scroll bar runs beside the page, not over its cards and buttons.
        function test_scrollBarLeavesTheCardsFree() {
            tryVerify(() => findChild(page, "homeScrollBar").visible)
            const bar = findChild(page, "homeScrollBar")
            const customize = findChild(page, "customizeButton")
            const barLeft = bar.mapToItem(page, 0, 0).x
            verify(barLeft >= page.width, "bar at " + barLeft)
            verify(customize.mapToItem(page, customize.width, 0).x <= barLeft)
        }

        // Left alone, the page draws nothing: a list's highlight gliding after its current row
        // (an empty one: nothing to see) or a scroll bar's fade once the bar is off would keep
        // the window drawing frame after frame.
        function test_nothingMovesOnItsOwn() {
            addEvent("Lecture", at(0, 9), at(0, 10))
            addTask("Essay", dayText(at(0, 0)))
            const lists = [findChild(widgetOf("today"), "todayList"), findChild(widgetOf("due"), "dueList")]
            tryVerify(() => lists.every(list => list.count > 0), 5000, "rows")
            wait(100)
            for (const list of lists)
                compare(list.highlightItem ? list.highlightItem.width : 0, 0, list.objectName)

            const bar = findChild(page, "homeScrollBar")
            tryVerify(() => bar.visible, 5000, "bar")
            const fades = createTemporaryObject(spyComponent, root,
                                                { target: bar.contentItem, signalName: "opacityChanged" })
            // Everything fits: the bar goes, and nothing fades where it was.
            win.visible = true
            win.height = 4000
            tryVerify(() => !bar.visible)
            wait(700)
            compare(fades.count, 0)
        }

        // A clip costs the renderer pipelines of its own: the page and the journal clip only
        // while their content runs past their edge; the today and due lists, at rest at their
        // top, hide the rows that do not fit whole instead, and clip only once scrolled.
        function test_clipsOnlyWhatOverflows() {
            addEvent("Lecture", at(0, 9), at(0, 10))
            addTask("Essay", dayText(at(0, 0)))
            const note = findChild(widgetOf("journal"), "note")
            const areas = [findChild(page, "homeScroller"), findChild(widgetOf("today"), "todayList"),
                           findChild(widgetOf("due"), "dueList"),
                           findChild(note, "textScroller").contentItem]
            tryVerify(() => areas[1].count > 0 && areas[2].count > 0, 5000, "rows")
            win.visible = true
            win.height = 4000
            tryVerify(() => areas[0].contentHeight <= areas[0].height, 5000, "page fits")
            for (const area of areas)
                verify(!area.clip, (area.objectName || "journal text") + " fits")

            for (let i = 0; i < 12; ++i)
                addTask("Reading " + i, dayText(at(0, 0)))
            note.text = Array(40).fill("A line of the day").join("\n")
            win.height = 500
            for (const area of areas) {
                tryVerify(() => area.contentHeight > area.height, 5000, (area.objectName || "journal text") + " overflows")
                const resting = area === areas[1] || area === areas[2]
                verify(area.clip !== resting, (area.objectName || "journal text") + " overflows")
            }

            for (const [list, rowName] of [[areas[1], "todayRow_"], [areas[2], "dueRow_"]]) {
                const shown = () => {
                    list.forceLayout()
                    const rows = []
                    for (let i = 0; i < list.count; ++i) {
                        const row = findChild(list, rowName + i)
                        if (row && row.visible)
                            rows.push({ top: row.y - list.contentY, bottom: row.y - list.contentY + row.height })
                    }
                    return rows
                }
                const resting = shown()
                verify(resting.length > 0, list.objectName + ": rows that fit are shown")
                for (const row of resting)
                    verify(row.top >= 0 && row.bottom <= list.height,
                           list.objectName + ": a shown row fits whole: " + JSON.stringify(row))
                list.contentY = list.originY + 30
                verify(list.clip, list.objectName + ": scrolled, the list clips")
                verify(shown().some(row => row.top < 0 || row.bottom > list.height),
                       list.objectName + ": scrolled, rows run past its edges")
                list.contentY = list.originY
                verify(!list.clip, list.objectName + ": back at its top")
            }
        }

        function test_defaultLayoutLoadsItsWidgets() {
            compare(layoutTypes(), ["today 2x2", "upnext 1x1", "shift 1x1", "countdown 1x1",
                                    "quote 1x1", "due 2x1", "journal 2x1"])
            compare(storedLayout(), null)
            for (const type of ["today", "upnext", "due"])
                verify(widgetOf(type) !== null, type)
        }

        // Only a stored list is an arrangement, and every span the grid sees is one it can draw.
        function test_storedLayoutIsChecked_data() {
            return [
                { tag: "a text", stored: "today", types: 7, spans: [] },
                { tag: "a map", stored: { type: "today", w: 2, h: 2 }, types: 7, spans: [] },
                { tag: "a number", stored: 3, types: 7, spans: [] },
                { tag: "an empty list", stored: [], types: 0, spans: [] },
                { tag: "zero spans", stored: [{ type: "upnext", w: 0, h: 0 }], types: 1, spans: [[1, 1]] },
                { tag: "missing spans", stored: [{ type: "upnext" }], types: 1, spans: [[1, 1]] },
                { tag: "spans that are not numbers", stored: [{ type: "upnext", w: "wide", h: null }], types: 1, spans: [[1, 1]] },
                { tag: "too wide and too tall", stored: [{ type: "today", w: 9, h: 7 }], types: 1, spans: [[-1, 2]] },
                { tag: "an unknown widget keeps its place", stored: [{ type: "weather", w: 1, h: 1 }, { type: "due", w: 1, h: 1 }], types: 2, spans: [[1, 1], [1, 1]] },
            ]
        }
        function test_storedLayoutIsChecked(row) {
            win.destroy()
            Prefs.set("home.layout", row.stored)
            openWindow()
            compare(page._layout.length, row.types)
            waitForRendering(page)
            row.spans.forEach((span, i) => {
                const cell = findChild(page, "cell_" + i)
                compare(cell._w, span[0] < 0 ? page._columns : span[0])
                compare(cell._h, span[1])
                tryCompare(cell, "height", 196 * span[1] + 14 * (span[1] - 1))
            })
            if (row.tag === "an unknown widget keeps its place") {
                compare(findChild(page, "cell_0").item, null)
                verify(findChild(page, "cell_1").item !== null)
                page.editing = true
                verify(!page._missing.includes("weather"))
            }
        }

        function test_arrangementChangesAreStored() {
            page.editing = true
            const before = Prefs.revision
            page.move(0, -1)
            page.move(page._layout.length - 1, 1)
            compare(Prefs.revision, before, "a move past either end stores nothing")

            page.move(0, 1)
            compare(layoutTypes().slice(0, 2), ["upnext 1x1", "today 2x2"])
            compare(storedLayout()[1].type, "today")

            const due = page._layout.findIndex(e => e.type === "due")
            const sizes = []
            for (let i = 0; i < 4; ++i) {
                page.resize(due)
                sizes.push(page._layout[due].w + "x" + page._layout[due].h)
            }
            compare(sizes, ["2x2", "1x1", "1x2", "2x1"])

            page.remove(0)
            verify(page._missing.includes("upnext"))
            page.add("upnext")
            compare(layoutTypes()[page._layout.length - 1], "upnext 1x1")
            compare(storedLayout().length, 7)

            page.resetLayout()
            compare(storedLayout()[0].type, "today")
            compare(storedLayout().length, 7)
        }

        function test_frameRequestsReachThePage() {
            page.editing = true
            waitForRendering(page)
            const frame = widgetOf("upnext")
            verify(frame.editing)
            mouseClick(findChild(frame, "moveEarlier"))
            compare(layoutTypes()[0], "upnext 1x1")
            const focusFrame = (page.add("focus"), widgetOf("focus"))
            verify(!focusFrame.canResize)
            verify(!findChild(focusFrame, "changeSize").visible)
            tryCompare(findChild(focusFrame, "editBar"), "width", 98)
            verify(widgetOf("today").canResize)
            tryCompare(findChild(widgetOf("today"), "editBar"), "width", 142)
            mouseClick(findChild(widgetOf("focus"), "removeBadge"))
            verify(widgetOf("focus") === null)
            page.editing = false
            verify(!widgetOf("today").editing)
        }

        // A header shows its widget's action, if the widget has one, and not while the page is
        // customised; a header without one keeps no room for it.
        function test_headerActionOnlyWhereThereIsOne_data() {
            return [
                { tag: "today", action: true }, { tag: "upnext", action: false },
                { tag: "shift", action: false }, { tag: "countdown", action: true },
                { tag: "quote", action: false }, { tag: "due", action: true },
                { tag: "journal", action: true },
            ]
        }
        function test_headerActionOnlyWhereThereIsOne(row) {
            win.visible = true
            const w = widgetOf(row.tag)
            const header = findChild(w, "frameHeader")
            const title = findChild(w, "frameTitle")
            const button = findChild(w, "headerAction")
            const titleEndsAt = end => tryVerify(() => Math.abs(title.x + title.width - end) < 0.5, 5000,
                                                 "title ends at " + (title.x + title.width) + ", not " + end)
            if (!row.action) {
                compare(button, null)
                titleEndsAt(header.width)
                return
            }
            verify(button.visible)
            titleEndsAt(header.width - header.spacing - button.width)
            page.editing = true
            verify(!button.visible)
            titleEndsAt(header.width)
            page.editing = false
            verify(button.visible)
            titleEndsAt(header.width - header.spacing - button.width)
        }

        // An import or an erase rewrites the row behind the page's back; the page follows.
        function test_layoutIsReadAgainAfterAnImport() {
            verify(sql.exec("INSERT OR REPLACE INTO user_settings (key, value) VALUES "
                            + "('pref.home.layout', '{\"v\":[{\"type\":\"due\",\"w\":1,\"h\":2}]}')"))
            planner.reload()
            compare(layoutTypes(), ["due 1x2"])
            verify(sql.exec("DELETE FROM user_settings WHERE key = 'pref.home.layout'"))
            planner.reload()
            compare(page._layout.length, 7)
        }

        function test_greetingAndSummary() {
            pinNow(at(0, 4, 59))
            compare(findChild(page, "greeting").text, "Hey there")
            compare(page._greetingSticker, "crescent_moon")
            verify(findChild(page, "dateLine").text.endsWith("   \u2022   Nothing scheduled today"))
            Prefs.set("profile.name", "  ")
            compare(findChild(page, "greeting").text, "Hey   ")
            Prefs.set("profile.name", "Mia")
            compare(findChild(page, "greeting").text, "Hey Mia")

            pinNow(at(0, 12, 0))
            compare(page._greetingSticker, "sunflower")
            addEvent("Lab", at(0, 13), at(0, 14))
            for (const due of [0, 3, 7])
                addTask("Essay " + due, dayText(at(due, 0)))
            addTask("Too far", dayText(at(8, 0)))
            compare(page._summary, "1 thing today  \u00B7  3 due this week")
        }

        function test_upNextPrefersTheRunningEvent() {
            pinNow(at(0, 10, 30))
            addEvent("Over already", at(0, 9), at(0, 10, 30))
            addEvent("Shift", at(0, 9), at(0, 17))
            addEvent("Meeting", at(0, 10), at(0, 11))
            addEvent("Holiday", at(0, 0), at(0, 23, 59), { allDay: true })
            const w = widgetOf("upnext")
            compare(findChild(w, "eventTitle").text, "Shift")
            compare(findChild(w, "countdownLine").text, "Happening now")
            compare(findChild(w, "details").text, "Today \u00B7 9:00 AM \u2013 5:00 PM")

            pinNow(at(0, 17, 0))
            calendarVM.refreshEvents()
            compare(findChild(w, "emptyState").visible, true)
            addEvent("Tomorrow early", at(1, 9), at(1, 10))
            compare(findChild(w, "countdownLine").text, "in 16h")
        }

        function test_todayListsEventsThenTasks() {
            pinNow(at(0, 10, 0))
            const today = widgetOf("today")
            verify(findChild(today, "emptyState").visible)
            addEvent("Night shift", at(-1, 22), at(0, 2))
            addEvent("Lecture", at(0, 9, 30), at(0, 11))
            addEvent("Trip", at(0, 0), at(0, 23, 59), { allDay: true })
            const id = addTask("<b>Read</b>", dayText(at(0, 0)))
            const list = findChild(today, "todayList")
            compare(today._items.map(r => r.data.title), ["Trip", "Night shift", "Lecture", "<b>Read</b>"])
            waitForRendering(list)
            const label = i => findChild(findChild(list, "todayRow_" + i), "timeLabel").text
            compare([label(0), label(1), label(2), label(3)], ["All day", "10:00 PM", "9:30 AM", "Today"])
            verify(findChild(findChild(list, "todayRow_2"), "nowBadge").visible)
            compare(findChild(list, "todayRow_1").opacity, 0.55)
            compare(findChild(findChild(list, "todayRow_3"), "rowTitle").textFormat, Text.PlainText)

            mouseClick(findChild(findChild(list, "todayRow_3"), "doneToggle"))
            compare(sql.count("SELECT is_completed FROM tasks WHERE id = " + id), 1)
            waitForRendering(list)
            verify(findChild(findChild(list, "todayRow_3"), "rowTitle").font.strikeout)
        }

        function test_dueSoonTicksAndLinks() {
            const w = widgetOf("due")
            verify(findChild(w, "emptyState").visible)
            const late = addTask("Late", dayText(at(-1, 0)))
            addTask("Soon", dayText(at(0, 0)))
            verify(sql.exec("UPDATE tasks SET course = 'BIO 101', url = 'javascript:alert(1)' WHERE id = " + late))
            taskVM.refresh()
            const list = findChild(w, "dueList")
            waitForRendering(list)
            const line = findChild(findChild(list, "dueRow_0"), "dueLine")
            compare(line.text, "Overdue \u00B7 Yesterday  \u00B7  BIO 101")
            compare(line.color, Theme.error)
            verify(!findChild(findChild(list, "dueRow_0"), "openLink").enabled)
            verify(!findChild(findChild(list, "dueRow_1"), "openLink").visible)

            findChild(findChild(list, "dueRow_0"), "tick").clicked()
            compare(dueTitles(w), ["Soon"])
        }

        // Behind another page the due list is not read for every change; it catches up as
        // soon as home shows again.
        function test_hiddenHomeCatchesUpWhenShown() {
            const w = widgetOf("due")
            addTask("Soon", dayText(at(0, 0)))
            compare(dueTitles(w), ["Soon"])
            win.navigate(2)
            addTask("Later today", dayText(at(0, 0)))
            compare(dueTitles(w), ["Soon"])
            win.navigate(0)
            compare(dueTitles(w), ["Soon", "Later today"])
            verify(page._summary.endsWith("2 due this week"))
        }

        function test_isWebLink_data() {
            return [
                { tag: "https", url: "https://canvas.example.edu/courses/1", web: true },
                { tag: "http", url: "http://example.org", web: true },
                { tag: "javascript", url: "javascript:alert(1)", web: false },
                { tag: "file", url: "file:///etc/passwd", web: false },
                { tag: "empty", url: "", web: false },
                { tag: "spaces inside", url: "https://a b", web: false },
            ]
        }
        function test_isWebLink(row) {
            compare(widgetOf("due").isWebLink(row.url), row.web)
        }

        // Just after midnight every widget moves to the new day without any user action.
        function test_midnightMovesEveryWidget() {
            pinNow(at(0, 23, 59))
            addEvent("Tonight", at(0, 20), at(0, 21))
            addEvent("Tomorrow", at(1, 9), at(1, 10))
            addTask("Next week", dayText(at(8, 0)))
            const dateLine = findChild(page, "dateLine").text
            compare(widgetOf("today")._items.map(r => r.data.title), ["Tonight"])
            compare(dueTitles(widgetOf("due")), [])

            fakeNow = at(1, 0, 0)
            fakeNow.setSeconds(5)
            sql.pinClock(fakeNow)
            sql.checkDay(calendarVM)
            compare(widgetOf("today")._items.map(r => r.data.title), ["Tomorrow"])
            compare(dueTitles(widgetOf("due")), ["Next week"])
            verify(findChild(page, "dateLine").text !== dateLine)
            verify(findChild(page, "dateLine").text.startsWith(page._days[fakeNow.getDay()] + ", "))
        }
    }
}

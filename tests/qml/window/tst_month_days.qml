import QtQuick
import QtTest

// The month view in the real window: today's mark moves at midnight, also in a month shown
// before midnight and kept since, the cells' grounds change at once with the month and fade
// with a hover or a selection, and the selected day's number is drawn bold under the software
// renderer, which paints the numbers itself.
Item {
    width: 200
    height: 100

    TestCase {
        name: "MonthDays"
        when: windowShown

        property var win: null
        property var month: null

        function child(parentItem, name) {
            const found = findChild(parentItem, name)
            verify(found, "no " + name)
            return found
        }
        function show(year, monthNumber, day) {
            calendarVM.selectDate(year, monthNumber, day)
            tryVerify(() => cellOf(day) !== null && cellOf(day)._month === monthNumber, 2000,
                      "the month did not show")
            // Once the page's fade and the cells' colour changes have run.
            wait(Theme.animSlow + 100)
        }
        // The cell of the month on show that holds this day.
        function cellOf(day) {
            const grid = child(month, "monthGrid")
            for (let i = 0; i < grid.children.length; ++i) {
                const cell = grid.children[i]
                if (cell._inMonth && cell._day === day)
                    return cell
            }
            return null
        }
        // The window as drawn, and a point of it in a cell's own coordinates.
        function drawn() {
            return grabImage(win.contentItem)
        }
        function pixelOf(image, cell, x, y) {
            const at = cell.mapToItem(win.contentItem, x, y)
            return image.pixel(Math.round(at.x), Math.round(at.y))
        }
        function near(a, b) {
            return Math.max(Math.abs(a.r - b.r), Math.abs(a.g - b.g), Math.abs(a.b - b.b)) < 0.1
        }
        // Today's badge is filled with the accent; a point inside it, left of the number.
        function markedToday(cell) {
            return near(pixelOf(drawn(), cell, 10, 19), Theme.accent)
        }
        // How much of the badge the number covers, in whole pixels: each pixel counts by how far
        // it lies from the bare badge toward the number's own colour, so the colour plays no part.
        function ink(cell) {
            const image = drawn()
            const origin = cell.mapToItem(win.contentItem, 0, 0)
            const at = (x, y) => image.pixel(Math.round(origin.x + x), Math.round(origin.y + y))
            const bare = at(7, 7)
            const away = []
            for (let y = 6; y < 32; ++y) {
                for (let x = 6; x < 32; ++x) {
                    const p = at(x, y)
                    away.push(Math.abs(p.r - bare.r) + Math.abs(p.g - bare.g) + Math.abs(p.b - bare.b))
                }
            }
            const full = Math.max(...away)
            return full > 0 ? away.reduce((sum, d) => sum + d / full, 0) : 0
        }

        function initTestCase() {
            Prefs.set("welcome.seen", true)
            win = realWindow.open(1280, 800)
            verify(win)
            calendarVM.viewMode = 0
            win.navigate(1)
            month = child(win._pageItem(1), "monthView")
            verify(month._paintedNumbers, "the numbers are not painted here")
        }
        function cleanupTestCase() {
            realWindow.close(win)
        }
        function cleanup() {
            compare(realWindow.warnings(), [])
        }

        function test_monthSeenBeforeMidnightMarksTheNewToday() {
            realWindow.moveClockTo("2026-03-31T23:59:30")
            show(2026, 3, 31)
            verify(markedToday(cellOf(31)), "31 March is not marked as today")
            show(2026, 4, 15)
            verify(!markedToday(cellOf(1)))
            show(2026, 3, 20)

            realWindow.moveClockTo("2026-04-01T00:00:05")
            tryVerify(() => !markedToday(cellOf(31)), 1000, "31 March is still marked")
            show(2026, 4, 15)
            verify(markedToday(cellOf(1)), "1 April, shown before midnight, is not marked as today")
        }

        // A cell's ground by its state, as the month view's colour rule gives it.
        function groundOf(cell, hovered) {
            if (cell._isSelected)
                return Theme.accentSoft
            if (!cell._inMonth)
                return Qt.rgba(0, 0, 0, 0)
            if (hovered)
                return Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.07)
            if (cell._isWeekend)
                return Qt.rgba(Theme.secondary.r, Theme.secondary.g, Theme.secondary.b, Theme.darkMode ? 0.07 : 0.06)
            return Qt.rgba(1, 1, 1, Theme.darkMode ? 0.035 : 0.55)
        }
        function fillOf(cell) {
            return cell.children[0]
        }
        // The ground a cell shows: a hidden ground shows none.
        function shownGround(cell) {
            const fill = fillOf(cell)
            return fill.opacity === 0 ? Qt.rgba(0, 0, 0, 0) : fill.color
        }
        function cells() {
            const grid = child(month, "monthGrid")
            const out = []
            for (let i = 0; i < grid.children.length; ++i) {
                if (grid.children[i]._day !== undefined)
                    out.push(grid.children[i])
            }
            return out
        }

        // A switch to another month shows every cell's ground for its new day in the switch's
        // own frame, as cells made for that month would, by key and by a tap on a day of the
        // next month; a hover and a new selection inside the month fade to theirs.
        function test_groundsOfAnotherMonthShowAtOnce_data() {
            return [
                { tag: "a month on", step: () => calendarVM.navigateMonth(1), to: [2026, 4] },
                { tag: "a month back", step: () => calendarVM.navigateMonth(-1), to: [2026, 2] },
                { tag: "a tap on a day of the next month", to: [2026, 4],
                  step: () => { const last = cells()[41]; mouseClick(last, 4, last.height - 4) } },
            ]
        }
        function test_groundsOfAnotherMonthShowAtOnce(data) {
            realWindow.moveClockTo("2026-03-10T09:00:00")
            show(2026, 3, 12)
            mouseMove(win.contentItem, 1, 1)
            wait(Theme.animFast + 100)
            data.step()
            compare([calendarVM.currentYear, calendarVM.currentMonth], data.to)
            for (const cell of cells()) {
                verify(Qt.colorEqual(shownGround(cell), groundOf(cell, false)),
                       cell._year + "-" + cell._month + "-" + cell._day + " shows " + shownGround(cell)
                       + " instead of " + groundOf(cell, false))
            }
        }

        function test_hoverAndSelectionInsideTheMonthFade() {
            realWindow.moveClockTo("2026-03-10T09:00:00")
            show(2026, 3, 12)
            mouseMove(win.contentItem, 1, 1)
            wait(Theme.animFast + 100)
            const pointed = cellOf(18)
            mouseMove(pointed, pointed.width / 2, pointed.height / 2)
            verify(!Qt.colorEqual(shownGround(pointed), groundOf(pointed, true)), "the hover tint fades in")
            tryVerify(() => Qt.colorEqual(shownGround(pointed), groundOf(pointed, true)), 1000)
            const tinted = () => cells().filter(c => Qt.colorEqual(shownGround(c), groundOf(c, true))
                                                    && !Qt.colorEqual(groundOf(c, true), groundOf(c, false)))
            compare(tinted(), [pointed], "only the pointed cell is tinted")
            // Between two cells none is pointed at.
            mouseMove(pointed, pointed.width + 3, pointed.height / 2)
            tryVerify(() => tinted().length === 0, 1000, "a cell stays tinted in the gap")
            mouseMove(pointed, pointed.width / 2, pointed.height / 2)
            tryVerify(() => Qt.colorEqual(shownGround(pointed), groundOf(pointed, true)), 1000)

            const left = cellOf(12)
            calendarVM.selectDate(2026, 3, 20)
            const chosen = cellOf(20)
            verify(chosen._isSelected)
            verify(!Qt.colorEqual(shownGround(chosen), groundOf(chosen, false)), "the selection fades in")
            verify(!Qt.colorEqual(shownGround(left), groundOf(left, false)), "the old selection fades out")
            tryVerify(() => Qt.colorEqual(shownGround(chosen), groundOf(chosen, false))
                      && Qt.colorEqual(shownGround(left), groundOf(left, false)), 1000)
            mouseMove(win.contentItem, 1, 1)
        }

        // The month beside the shown one is read and laid out ahead while the shown one waits
        // for input; what is added to it meanwhile shows after the switch all the same.
        function test_switchShowsWhatWasAddedToTheNextMonthMeanwhile_data() {
            return [
                { tag: "a task due", title: "Essay draft",
                  add: () => taskVM.createTask({ title: "Essay draft", dueDate: "2026-04-10", dueTime: "" }) },
                { tag: "an event", title: "Lab meeting",
                  add: () => eventVM.createEvent({ title: "Lab meeting", startTime: "2026-04-10T09:00:00",
                                                   endTime: "2026-04-10T10:00:00" }) },
            ]
        }
        function test_switchShowsWhatWasAddedToTheNextMonthMeanwhile(data) {
            realWindow.moveClockTo("2026-03-10T09:00:00")
            // Long enough for April to be read and laid out ahead.
            show(2026, 3, 12)
            data.add()
            calendarVM.navigateMonth(1)
            compare(calendarVM.currentMonth, 4)
            verify(child(cellOf(10), "dayChips").titles.indexOf(data.title) >= 0,
                   "10 April shows " + child(cellOf(10), "dayChips").titles)
        }

        // The next month's stickers are made while the shown month waits for input: a switch
        // shows them in its own frame instead of a frame or more later.
        function test_switchShowsTheNextMonthsStickersAtOnce() {
            realWindow.moveClockTo("2026-03-10T09:00:00")
            // Cells wide enough for a sticker beside the day's number.
            const size = [win.width, win.height]
            win.width = 1400
            win.height = 900
            planner.addSticker(2026, 4, 14, "trophy")
            show(2026, 3, 12)
            wait(400)
            calendarVM.navigateMonth(1)
            compare(calendarVM.currentMonth, 4)
            const row = child(cellOf(14), "stickerRow")
            const shown = []
            for (let i = 0; i < row.children.length; ++i) {
                if (row.children[i].visible && row.children[i].sticker !== undefined)
                    shown.push(row.children[i])
            }
            compare(shown.map(s => s.sticker), ["trophy"])
            compare(shown[0].status, Image.Ready, "the sticker's picture is still being made")
            win.width = size[0]
            win.height = size[1]
        }

        function test_selectedNumberIsDrawnBold() {
            realWindow.moveClockTo("2026-03-10T09:00:00")
            show(2026, 3, 12)
            const selected = ink(cellOf(12))
            show(2026, 3, 13)
            const plain = ink(cellOf(12))
            verify(selected > plain * 1.05, "the selected 12 covers " + selected
                   + " pixels, the same number unselected " + plain)
        }
    }
}

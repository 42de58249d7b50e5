import QtQuick
import QtTest

// The home page's widgets in the real window, over stored events, with the page's clock moved
// by hand (the program runs in New York time, so its clocks change in March and November):
// the shift week's edges, the mini calendar's month, the countdown across a clock change, an
// event at its very end, and the season the page names on the first and last days of its theme.
Item {
    width: 200
    height: 100

    TestCase {
        name: "HomeWidgets"
        when: windowShown

        property var win: null
        property var home: null
        property var fakeNow: null

        function pad(n) { return n < 10 ? "0" + n : "" + n }
        function stamp(d) {
            return d.getFullYear() + "-" + pad(d.getMonth() + 1) + "-" + pad(d.getDate()) + "T"
                    + pad(d.getHours()) + ":" + pad(d.getMinutes()) + ":00"
        }
        function addEvent(title, start, end, extra) {
            const e = extra || {}
            verify(realWindow.exec("INSERT INTO events (title, start_time, end_time, all_day, source) VALUES ('"
                                   + title + "', '" + stamp(start) + "', '" + stamp(end) + "', "
                                   + (e.allDay ? 1 : 0) + ", " + (e.source ? "'" + e.source + "'" : "NULL") + ")"))
            calendarVM.refreshEvents()
        }
        function shift(start, end) {
            addEvent("Shift", start, end, { source: "starbucks" })
        }
        // The planner's "now" and the home page's, together.
        function setNow(d) {
            fakeNow = d
            realWindow.moveClockTo(stamp(d))
            home.clock = () => fakeNow
        }
        function widgetOf(type) {
            const i = home._layout.findIndex(e => e.type === type)
            verify(i >= 0, "no " + type + " widget")
            const cell = findChild(home, "cell_" + i)
            tryVerify(() => cell.item !== null, 2000, "the " + type + " widget was not made")
            return cell.item
        }
        function shown(parentItem, name) {
            const found = findChild(parentItem, name)
            verify(found, "no " + name)
            return found
        }

        // The first text drawn inside the item.
        function textIn(item) {
            for (let i = 0; i < item.children.length; ++i) {
                const child = item.children[i]
                if (typeof child.text === "string" && child.text !== "")
                    return child.text
                const inner = textIn(child)
                if (inner !== "")
                    return inner
            }
            return ""
        }

        function initTestCase() {
            Prefs.set("welcome.seen", true)
            Prefs.set("home.layout", [{ type: "shift", w: 2, h: 1 }, { type: "countdown", w: 2, h: 1 },
                                      { type: "today", w: 2, h: 2 }, { type: "calendar", w: 2, h: 2 }])
            win = realWindow.open(1280, 800)
            verify(win)
            win.navigate(0)
            home = win._pageItem(0)
            verify(home)
        }
        function cleanupTestCase() {
            realWindow.close(win)
        }
        function cleanup() {
            realWindow.exec("DELETE FROM events")
            calendarVM.refreshEvents()
            SettingsManager.firstDayOfWeek = 1
            compare(realWindow.warnings(), [])
        }

        // Wednesday 11 March 2026: the week runs from Monday 9 March (or Sunday 8 March) to the
        // next week's first midnight, which belongs to the next week.
        function test_weekHoursKeepToTheWeek_data() {
            return [
                { tag: "Monday weeks", first: 1, hours: "9" },
                { tag: "Sunday weeks", first: 7, hours: "10" }
            ]
        }
        function test_weekHoursKeepToTheWeek(row) {
            SettingsManager.firstDayOfWeek = row.first
            setNow(new Date(2026, 2, 11, 8, 0))
            shift(new Date(2026, 2, 8, 10, 0), new Date(2026, 2, 8, 13, 0))   // Sunday, 3 h
            shift(new Date(2026, 2, 12, 9, 0), new Date(2026, 2, 12, 14, 0))  // Thursday, 5 h
            shift(new Date(2026, 2, 14, 18, 0), new Date(2026, 2, 14, 20, 0)) // Saturday, 2 h
            shift(new Date(2026, 2, 15, 0, 0), new Date(2026, 2, 15, 2, 0))   // Sunday midnight, 2 h
            shift(new Date(2026, 2, 16, 0, 0), new Date(2026, 2, 16, 4, 0))   // Monday midnight, 4 h
            const hours = shown(widgetOf("shift"), "weekHours")
            tryCompare(hours, "text", "This week: " + row.hours + " hrs")
        }

        function test_miniCalendarShowsItsMonthsDays_data() {
            return [
                { tag: "February", now: new Date(2026, 1, 10, 9), days: 28 },
                { tag: "leap February", now: new Date(2028, 1, 10, 9), days: 29 },
                { tag: "April", now: new Date(2026, 3, 10, 9), days: 30 },
                { tag: "March", now: new Date(2026, 2, 10, 9), days: 31 }
            ]
        }
        function test_miniCalendarShowsItsMonthsDays(row) {
            setNow(row.now)
            const grid = shown(widgetOf("calendar"), "dayGrid")
            tryVerify(() => findChild(grid, "day_" + row.days) !== null, 1000,
                      "the month's last day is missing")
            verify(findChild(grid, "day_" + (row.days + 1)) === null,
                   "a day " + (row.days + 1) + " is shown")
        }

        // Three calendar days ahead, whether the nights between are 23 or 25 hours long.
        function test_countdownCountsCalendarDaysAcrossAClockChange_data() {
            return [
                { tag: "clocks go forward", now: new Date(2026, 2, 7, 12), on: new Date(2026, 2, 10) },
                { tag: "clocks go back", now: new Date(2026, 9, 31, 12), on: new Date(2026, 10, 3) }
            ]
        }
        function test_countdownCountsCalendarDaysAcrossAClockChange(row) {
            setNow(row.now)
            addEvent("Trip", row.on, new Date(row.on.getFullYear(), row.on.getMonth(), row.on.getDate(), 23, 59),
                     { allDay: true })
            const countdown = widgetOf("countdown")
            tryCompare(shown(countdown, "untilLine"), "text", "until Trip")
            compare(shown(countdown, "dayCount").text, "3")
            compare(shown(countdown, "dayUnit").text, "days")
        }

        // At the minute it ends an event is not over yet; a minute later it is.
        function test_eventEndingNowIsNotYetPast() {
            setNow(new Date(2026, 2, 11, 10, 0))
            addEvent("Lecture", new Date(2026, 2, 11, 9, 0), new Date(2026, 2, 11, 10, 0))
            const today = widgetOf("today")
            let row = null
            tryVerify(() => (row = findChild(today, "todayRow_0")) !== null && row._d.title === "Lecture")
            compare(row.opacity, 1)
            setNow(new Date(2026, 2, 11, 10, 1))
            tryCompare(findChild(today, "todayRow_0"), "opacity", 0.55)
        }

        // The home page names the season whose theme is on, by the day: winter's ends on
        // 6 February, Valentine's runs from 7 February to the end of the 14th.
        function test_seasonChipKeepsToTheSeasonsDays_data() {
            return [
                { tag: "6 February", now: new Date(2026, 1, 6, 23, 30), chip: "Snow Day theme" },
                { tag: "7 February", now: new Date(2026, 1, 7, 0, 30), chip: "Be Mine theme" },
                { tag: "14 February", now: new Date(2026, 1, 14, 23, 30), chip: "Be Mine theme" },
                { tag: "15 February", now: new Date(2026, 1, 15, 0, 30), chip: "" }
            ]
        }
        function test_seasonChipKeepsToTheSeasonsDays(row) {
            setNow(row.now)
            const chip = shown(home, "seasonChip")
            tryCompare(chip, "visible", row.chip !== "")
            if (row.chip !== "")
                compare(textIn(chip), row.chip)
        }
    }
}

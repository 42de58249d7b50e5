import QtQuick
import QtTest
import "qrc:/qt/qml/TandryPlanner/qml/widgets/util.js" as U

Item {
    id: root
    width: 400
    height: 300

    TestCase {
        name: "HomeWidgets"
        when: windowShown

        property var win: null
        property var page: null
        property var fakeNow: null

        function pad(n) { return n < 10 ? "0" + n : "" + n }
        function stamp(d) {
            return d.getFullYear() + "-" + pad(d.getMonth() + 1) + "-" + pad(d.getDate()) + "T"
                    + pad(d.getHours()) + ":" + pad(d.getMinutes()) + ":00"
        }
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
        function pinNow(d) {
            fakeNow = d
            sql.pinClock(d)
            page.clock = () => fakeNow
        }
        // A fresh window over the given arrangement, laid out before the test looks at it.
        function show(types) {
            win.destroy()
            Prefs.set("home.layout", types.map(t => ({ type: t, w: 2, h: 1 })))
            openWindow()
            tryVerify(() => findChild(page, "cell_0").height === 196)
        }
        function openWindow() {
            win = Qt.createComponent("qrc:/qt/qml/TandryPlanner/qml/Main.qml").createObject(null)
            verify(win !== null)
            win.navigate(0)
            page = findChild(win.contentItem, "homePage")
            verify(page !== null)
        }
        function widgetOf(type) {
            const i = page._layout.findIndex(e => e.type === type)
            return i < 0 ? null : findChild(page, "cell_" + i).item
        }
        function journalToday() {
            const d = fakeNow || new Date()
            return planner.entry(d.getFullYear(), d.getMonth() + 1, d.getDate()).journal || ""
        }

        function init() {
            sql.resetClock()
            sql.exec("DROP TRIGGER IF EXISTS temp.fail_write")
            sql.exec("DELETE FROM events")
            sql.exec("DELETE FROM day_entries")
            sql.exec("DELETE FROM user_settings WHERE key LIKE 'pref.home.%'")
            calendarVM.refreshEvents()
            planner.reload()
            Prefs.set("welcome.seen", true)
            openWindow()
        }
        function cleanup() {
            if (win)
                win.destroy()
            win = null
            page = null
            fakeNow = null
            sql.resetClock()
            wait(0)
        }

        function test_journalSavesOnceAfterTyping() {
            show(["journal"])
            const note = findChild(widgetOf("journal"), "note")
            const before = planner.revision
            note.text = "a"
            wait(300)
            note.text = "ab"
            wait(500)
            compare(journalToday(), "", "no save while typing goes on")
            tryCompare(planner, "revision", before + 1, 1000)
            compare(journalToday(), "ab")
            wait(800)
            compare(planner.revision, before + 1)

            note.text = "abc"
            note.text = "ab"
            wait(900)
            compare(planner.revision, before + 1, "typing back to the stored note writes nothing")
        }

        // Rearranging the page rebuilds every widget: a pending note must not go with it.
        function test_journalSavesWhenDestroyed() {
            show(["journal", "focus"])
            findChild(widgetOf("journal"), "note").text = "written just before"
            page.move(0, 1)
            tryVerify(() => journalToday() === "written just before", 1000)
            findChild(widgetOf("journal"), "note").text = "and before closing"
            win.destroy()
            win = null
            tryVerify(() => journalToday() === "and before closing", 1000)
        }

        function test_journalSaysWhenTheSaveFails() {
            show(["journal"])
            const w = widgetOf("journal")
            verify(sql.exec("CREATE TEMP TRIGGER fail_write BEFORE INSERT ON day_entries "
                            + "BEGIN SELECT RAISE(FAIL, 'disk full'); END"))
            findChild(w, "note").text = "lost?"
            tryCompare(findChild(w, "saveError"), "visible", true, 1500)
            compare(findChild(w, "note").text, "lost?")
            const toaster = findChild(win.contentItem, "toaster")
            verify(toaster.visible)
            compare(toaster.type, "error")
        }

        function test_journalStreakAndStickers() {
            show(["journal"])
            for (const back of [1, 2, 3]) {
                const d = at(-back, 12)
                planner.setJournal(d.getFullYear(), d.getMonth() + 1, d.getDate(), "day " + back)
            }
            const w = widgetOf("journal")
            compare(findChild(w, "streak").text, "\uD83D\uDD25 3-day streak")
            const d = new Date()
            planner.addSticker(d.getFullYear(), d.getMonth() + 1, d.getDate(), "sunflower")
            compare(w._entry.stickers, ["sunflower"])
        }

        function test_weekHours_data() {
            return [
                { tag: "two shifts of one day", shifts: [[9, 0, 13, 15], [13, 30, 17, 0]], hours: 7.75 },
                { tag: "past midnight counts whole", shifts: [[17, 0, 24, 30]], hours: 7.5 },
                { tag: "none", shifts: [], hours: 0 },
            ]
        }
        function test_weekHours(row) {
            show(["shift"])
            const w = widgetOf("shift")
            const weekStart = at(0, 0)
            const shifts = row.shifts.map(s => ({
                startTime: stamp(at(1, s[0], s[1])),
                endTime: stamp(at(1 + Math.floor(s[2] / 24), s[2] % 24, s[3]))
            }))
            compare(w.weekHours(shifts, weekStart), row.hours)
            compare(w.hoursText(row.hours), String(row.hours))
        }

        function test_nextShiftFromTheCalendar() {
            show(["shift"])
            SettingsManager.firstDayOfWeek = new Date().getDay() === 0 ? 7 : new Date().getDay()
            pinNow(at(0, 8, 0))
            addEvent("Shift", at(0, 9), at(0, 13, 15), { source: "starbucks" })
            addEvent("Shift", at(0, 13, 30), at(0, 17), { source: "starbucks" })
            addEvent("Close", at(1, 17), at(2, 0, 30), { source: "starbucks" })
            addEvent("Time off", at(2, 0), at(2, 23, 59), { source: "starbucks", allDay: true })
            addEvent("Work meeting", at(0, 10), at(0, 11))
            const w = widgetOf("shift")
            compare(findChild(w, "shiftRange").text, "9:00 AM \u2013 1:15 PM")
            compare(findChild(w, "shiftCountdown").text, "in 1h")
            compare(findChild(w, "weekHours").text, "This week: 15.25 hrs")
            SettingsManager.firstDayOfWeek = 1
        }

        // Just after midnight the due lines word the new day, though the list holds the same tasks.
        function test_dueSoonWordingMovesAtMidnight() {
            sql.exec("DELETE FROM tasks")
            const day = offset => stamp(at(offset, 0)).slice(0, 10)
            taskVM.createTask({ title: "Essay", dueDate: day(0) })
            taskVM.createTask({ title: "Quiz", dueDate: day(1), dueTime: "09:30" })
            taskVM.createTask({ title: "Lab", dueDate: day(2) })
            show(["due"])
            win.visible = true
            pinNow(at(0, 23, 59))
            const w = widgetOf("due")
            tryVerify(() => findChild(w, "dueRow_2") !== null)
            const lines = () => ["dueRow_0", "dueRow_1", "dueRow_2"].map(
                              name => findChild(findChild(w, name), "dueLine").text)
            const overdue = () => ["dueRow_0", "dueRow_1", "dueRow_2"].map(
                                name => findChild(findChild(w, name), "dueLine").color === Theme.error)
            compare(lines(), ["Today", "Tomorrow 9:30 AM", U.dayShort[at(2, 0).getDay()]])
            compare(overdue(), [false, false, false])

            fakeNow = at(1, 0, 0)
            fakeNow.setSeconds(5)
            sql.pinClock(fakeNow)
            sql.checkDay(calendarVM)
            waitForRendering(w)
            compare(lines(), ["Overdue \u00B7 Yesterday", "Today 9:30 AM", "Tomorrow"])
            compare(overdue(), [true, false, false])
            sql.exec("DELETE FROM tasks")
            taskVM.refresh()
        }

        function test_countdownNeverGoesNegative() {
            show(["countdown"])
            pinNow(at(0, 12, 0))
            const w = widgetOf("countdown")
            const trip = addEvent("Trip", at(-1, 0), at(3, 23, 59), { allDay: true })
            verify(findChild(w, "emptyState").visible, "an event under way is not counted down to")
            Prefs.set("home.countdownEvent", trip)
            verify(findChild(w, "emptyState").visible)

            const later = addEvent("Dinner", at(0, 19), at(0, 21))
            Prefs.set("home.countdownEvent", later)
            compare(findChild(w, "dayCount").text, "0")
            compare(findChild(w, "dayUnit").text, "days")

            addEvent("Dentist", at(1, 9), at(1, 10))
            addEvent("Birthday", at(10, 0), at(10, 23, 59), { allDay: true })
            addEvent("Shift", at(2, 9), at(2, 17), { source: "starbucks", icon: "coffee" })
            Prefs.set("home.countdownEvent", -1)
            compare(findChild(w, "untilLine").text, "until Birthday")
            compare(findChild(w, "dayCount").text, "10")
            verify(!w._upcoming.some(e => e.title === "Shift"))

            // The chooser is made when first asked for, and lists what is coming but shifts.
            verify(findChild(w, "chooser") === null, "no chooser before it is asked for")
            w.headerAction()
            const chooser = findChild(w, "chooser")
            verify(chooser !== null && chooser.visible)
            const titles = w._upcoming.map(e => e.title)
            verify(titles.includes("Birthday") && titles.includes("Dentist"), titles.join())
            verify(!titles.includes("Shift"))
            chooser.close()
            tryVerify(() => w._upcoming.length === 0)
            w.headerAction()
            verify(chooser.visible, "the same chooser opens again")
        }

        // Fixed days give fixed rows, and a block of days shows every row once.
        function test_affirmationOfFixedDays_data() {
            return [
                { tag: "1 January 1970", day: 0, row: 162 },
                { tag: "2 January 1970", day: 1, row: 174 },
                { tag: "5 January 1970", day: 4, row: 163 },
                { tag: "31 December 1969", day: -1, row: 121 },
                { tag: "1 January 2025", day: 20089, row: 101 },
                { tag: "1 January 2025 after a tap", day: 20090, row: 76 },
                { tag: "12 March 2025", day: 20159, row: 141 },
                { tag: "13 March 2025", day: 20160, row: 169 },
                { tag: "25 April 2154", day: 67319, row: 113 },
                { tag: "26 April 2154", day: 67320, row: 113 },
            ]
        }
        function test_affirmationOfFixedDays(row) {
            show(["quote"])
            compare(widgetOf("quote").pick(row.day), row.row)
        }

        function test_affirmationBlockShowsEveryRow() {
            show(["quote"])
            const w = widgetOf("quote")
            compare(w._quotes.length, 180)
            const seen = {}
            for (let day = 180 * 111; day < 180 * 112; ++day)
                seen[w.pick(day)] = true
            compare(Object.keys(seen).length, 180)
            compare(w.dayNumber(new Date(2025, 0, 1, 23, 30)), 20089)
            w._offset = 1
            compare(findChild(w, "quoteText").text, w._quotes[w.pick(w.dayNumber(new Date()) + 1)][0])
        }

        // The stickers of the list: which ids, and how many of them serve more than one row.
        function test_affirmationStickers() {
            show(["quote"])
            const quotes = widgetOf("quote")._quotes
            const uses = {}
            for (const row of quotes)
                uses[row[1]] = (uses[row[1]] || 0) + 1
            const expected = [
                "alarm_clock", "artist_palette", "avocado", "backpack", "balloon", "bathtub",
                "bed", "books", "bouquet", "brain", "bubble_tea", "bubbles", "butterfly",
                "camera", "candle", "cat_face", "chart_increasing", "check_mark_button",
                "cherries", "cherry_blossom", "clapper_board", "cloud", "coin", "confetti_ball",
                "cookie", "couch_and_lamp", "crayon", "crown", "cup_with_straw", "cupcake",
                "desert_island", "dolphin", "doughnut", "dress", "droplet",
                "face_with_tears_of_joy", "fire", "four_leaf_clover", "fox", "frog",
                "full_moon_face", "gem_stone", "glowing_star", "graduation_cap",
                "growing_heart", "hatching_chick", "heart_with_ribbon", "herb", "honeybee",
                "hot_beverage", "hourglass_done", "house_with_garden", "hugging_face",
                "hundred_points", "hyacinth", "ice_cream", "kite", "laptop", "light_bulb",
                "lollipop", "lotion_bottle", "lotus", "love_letter", "maple_leaf", "megaphone",
                "memo", "mirror", "mobile_phone", "money_bag", "movie_camera", "musical_notes",
                "nail_polish", "notebook", "notebook_with_decorative_cover", "open_book", "owl",
                "pancakes", "panda", "party_popper", "peach", "pencil", "penguin", "pineapple",
                "pink_heart", "pizza", "popcorn", "potted_plant", "purple_heart", "rabbit_face",
                "rainbow", "red_heart", "revolving_hearts", "ribbon", "round_pushpin",
                "running_shoe", "saluting_face", "scarf", "seedling", "shooting_star",
                "sleeping_face", "smiling_face_with_halo", "smiling_face_with_hearts",
                "smiling_face_with_smiling_eyes", "snail", "sparkles", "sparkling_heart",
                "speech_balloon", "sports_medal", "star", "strawberry", "sun",
                "sun_behind_cloud", "sun_with_face", "sunflower", "sunglasses",
                "teacup_without_handle", "teddy_bear", "trophy", "tropical_fish", "tulip",
                "turtle", "two_hearts", "umbrella_with_rain_drops", "unicorn", "waffle",
                "water_wave", "watermelon", "white_flower", "woman_in_lotus_position",
                "wrapped_gift", "zzz"
            ]
            compare(Object.keys(uses).sort(), expected)
            compare(Object.keys(uses).filter(id => uses[id] > 1).length, 37)
            compare(uses["fire"], 5)
            const samples = { 3: "glowing_star", 15: "snail", 42: "check_mark_button", 74: "books",
                              92: "cup_with_straw", 100: "pancakes", 124: "doughnut",
                              151: "revolving_hearts", 161: "tulip" }
            for (const at in samples)
                compare(quotes[at][1], samples[at], "row " + at)
        }

        function test_focusTimeText_data() {
            return [
                { tag: "25 minutes", s: 1500, text: "25:00" },
                { tag: "under ten minutes", s: 307, text: "5:07" },
                { tag: "last minute", s: 59, text: "0:59" },
                { tag: "over an hour", s: 4500, text: "75:00" },
            ]
        }
        function test_focusTimeText(row) {
            show(["focus"])
            const w = widgetOf("focus")
            compare(w._mmss(row.s), row.text)
            compare(findChild(w, "focusTitle").text, "Ready to focus?")
            compare(findChild(w, "focusButton").text, "Start focusing")
        }

        // With nothing to show, each widget says so in words of its own (made only when needed).
        function test_emptyStatesSaySo_data() {
            return [
                { tag: "today", words: "Your day is wide open" },
                { tag: "upnext", words: "Nothing coming up" },
                { tag: "countdown", words: "Nothing to count down to yet" },
                { tag: "shift", words: "No shifts coming up" },
                { tag: "due", words: "All caught up!" },
            ]
        }
        function test_emptyStatesSaySo(row) {
            show([row.tag])
            const empty = findChild(widgetOf(row.tag), "emptyState")
            verify(empty.visible)
            const texts = []
            const collect = item => {
                if (item.text !== undefined && item.visible)
                    texts.push(item.text)
                for (let i = 0; i < item.children.length; ++i)
                    collect(item.children[i])
            }
            collect(empty)
            verify(texts.includes(row.words), JSON.stringify(texts))
        }

        // Only the planner's own local copy is drawn; a remote address shows nothing.
        function test_photoShowsOnlyLocalFiles_data() {
            return [
                { tag: "local copy", stored: String(Qt.resolvedUrl("../../../../images/tandry_logo_192.png")),
                  source: String(Qt.resolvedUrl("../../../../images/tandry_logo_192.png")) },
                { tag: "remote", stored: "https://example.com/track.png", source: "" },
                { tag: "removed", stored: "", source: "" },
            ]
        }
        function test_photoShowsOnlyLocalFiles(row) {
            show(["photo"])
            Prefs.set("image.home-photo", row.stored)
            const w = widgetOf("photo")
            compare(String(findChild(w, "picture").source), row.source)
            compare(findChild(w, "emptyState").visible, row.stored === "")
        }

        function test_miniCalendarMarksTodayAndOpensADay() {
            show(["calendar"])
            pinNow(at(0, 12))
            const w = widgetOf("calendar")
            addEvent("Lab", at(0, 9), at(0, 10))
            const first = new Date(fakeNow.getFullYear(), fakeNow.getMonth(), 1)
            compare(w._lead, (first.getDay() - 1 + 7) % 7)
            const todayCell = findChild(w, "day_" + fakeNow.getDate())
            verify(todayCell._isToday)
            verify(!findChild(todayCell, "dot").visible)
            waitForRendering(w)
            mouseClick(findChild(w, "day_1"))
            compare(calendarVM.currentDay, 1)
        }
    }
}

import QtQuick
import QtTest

// Every dialog over every page that opens it, in the real window: taps, double taps, wheel
// turns and Tab with typing go to the dialog and nowhere else. The page beneath receives
// nothing, the database does not change and the dialog stays open.
Item {
    id: root
    width: 200
    height: 100

    TestCase {
        name: "DialogsOwnTheirInput"
        when: windowShown

        property var win: null
        // A day in the month on show, so the month view has its cells and the editor its date.
        readonly property date day: new Date(2026, 2, 11, 9, 0)

        function page(index) {
            win.navigate(index)
            return win._pageItem(index)
        }
        function child(parentItem, name) {
            const found = findChild(parentItem, name)
            verify(found, "no " + name)
            return found
        }
        function loaded(loaderName) {
            return child(win, loaderName).item
        }

        // Dialog x page: how to open it over that page, its frame, and the controls inside it
        // that the user taps (section headers and fields that toggle or open something).
        function rows() {
            const calendar = view => () => {
                calendarVM.viewMode = view
                page(1)
                win.openNewEvent(day)
                return child(loaded("eventDialogLoader"), "eventPanel")
            }
            const editorTargets = ["optionalHeader", "repeatHeader", "startTimeField", "titleField"]
            const editorOver = index => () => {
                page(index)
                win.openNewEvent(day)
                return child(loaded("eventDialogLoader"), "eventPanel")
            }
            const search = index => () => {
                page(index)
                win.openSearch()
                return loaded("searchLoader")
            }
            const settings = open => () => open(page(6))
            // An import dialog with a printed fixture read, so its list of rows is on show.
            const review = (open, loaderName, file) => settings(() => {
                open()
                const dialog = loaded(loaderName)
                dialog._load([Qt.resolvedUrl("../../integrations/printouts/" + file)])
                verify(dialog._ok, "the printout was not read")
                return dialog
            })
            return [
                { tag: "event editor over the month view", open: calendar(0), targets: editorTargets },
                { tag: "event editor over the week view", open: calendar(1), targets: editorTargets },
                { tag: "event editor over the day view", open: calendar(2), targets: editorTargets },
                { tag: "event editor over the home page", open: editorOver(0), targets: editorTargets },
                { tag: "event editor over the tasks page", open: editorOver(2), targets: editorTargets },
                { tag: "event editor over the journal page", open: editorOver(3), targets: editorTargets },
                { tag: "search over the month view", open: () => { calendarVM.viewMode = 0; return search(1)() },
                  targets: ["searchField"] },
                { tag: "search over the home page", open: search(0), targets: ["searchField"] },
                { tag: "task editor over the tasks page", targets: ["titleField", "dateField"],
                  open: () => { page(2).newTask(); return child(page(2), "taskFrame") } },
                { tag: "category dialog over the settings page", targets: ["nameField", "colorPicker"],
                  open: settings(p => { child(p, "categoryDialog").openCreate(); return child(p, "categoryFrame") }) },
                { tag: "erase question over the settings page", targets: [],
                  open: settings(p => { const d = child(p, "eraseDialog"); d.open(); return child(d, "panel").parent }) },
                { tag: "schedule import over the settings page", targets: ["dropZone"],
                  open: settings(() => { win.openScheduleImport(); return loaded("scheduleImportLoader") }) },
                { tag: "syllabus import over the settings page", targets: ["dropZone"],
                  open: settings(() => { win.openSyllabusImport(); return loaded("syllabusImportLoader") }) },
                { tag: "schedule review over the settings page", targets: ["shiftList"],
                  open: review(() => win.openScheduleImport(), "scheduleImportLoader",
                               "schedule-name-and-day-apart-chromium.pdf") },
                { tag: "syllabus review over the settings page", targets: ["itemList"],
                  open: review(() => win.openSyllabusImport(), "syllabusImportLoader",
                               "syllabus-wrapped-links-chromium.pdf") },
                { tag: "font picker over the style page", targets: ["fontTabHint"],
                  open: () => { const p = page(5); const d = child(p, "fontPicker"); d.openFor(1); return d } },
                { tag: "preset editor over the focus page", targets: ["nameField", "minutesInput"],
                  open: () => { const p = page(4); child(p, "presetDialog").openCreate(); return child(p, "presetFrame") } },
                { tag: "welcome over the home page", targets: ["welcomeName", "welcomeNext"],
                  open: () => {
                      page(0)
                      Prefs.set("welcome.seen", false)
                      win._maybeWelcome()
                      return loaded("welcomeLoader")
                  } }
            ]
        }

        // ---- What stays the same ---------------------------------------------------------

        property var _before: ({})

        function openRow(row) {
            const frame = row.open()
            verify(frame && frame.visible, "the dialog did not open")
            wait(350)
            // A title typed first must still be there after the input (a double tap that
            // reached the month view used to open the editor afresh and wipe it).
            const title = findChild(frame, "titleField")
            if (title) {
                mouseClick(title)
                realWindow.type(win, "Gym")
            }
            _before = { page: win.currentPage, date: calendarVM.selectedDate,
                        view: calendarVM.viewMode, data: realWindow.snapshot(),
                        title: title ? title.text : "" }
            realWindow.watchBeneath(win, frame)
            return frame
        }

        function verifyNothingBeneathChanged(frame, typed) {
            wait(50)
            const title = findChild(frame, "titleField")
            if (title && !typed)
                compare(title.text, _before.title, "the title was lost")
            compare(realWindow.leaks(), [], "input reached the page beneath")
            compare(win.currentPage, _before.page)
            compare(calendarVM.selectedDate, _before.date)
            compare(calendarVM.viewMode, _before.view)
            compare(changedRows(_before.data, realWindow.snapshot()), [], "the database changed")
            verify(frame.visible, "the dialog closed")
        }

        // The rows of a snapshot that differ from another's, each marked with its table.
        function changedRows(before, after) {
            const mark = text => {
                let table = ""
                return text.split("\n").map(line => {
                    if (line.startsWith("== "))
                        table = line
                    return table + " " + line
                })
            }
            const old = mark(before)
            const now = mark(after)
            return now.filter(line => old.indexOf(line) < 0)
                    .concat(old.filter(line => now.indexOf(line) < 0).map(line => "gone: " + line))
        }

        // A point on the panel that no control covers (the title bar beside the title), then
        // each of the row's controls.
        function tapPoints(frame, row) {
            const points = []
            const panel = findChild(frame, "panel") || findChild(frame, "searchPanel")
            if (panel)
                points.push({ item: panel, x: panel.width - 70, y: 28 })
            for (const name of row.targets) {
                const target = child(frame, name)
                points.push({ item: target, x: Math.min(20, target.width / 2), y: target.height / 2 })
            }
            return points
        }

        // ---- Set-up ----------------------------------------------------------------------

        function initTestCase() {
            realWindow.pinClock("2026-03-10T09:00:00")
            Prefs.set("welcome.seen", true)
            win = realWindow.open(1280, 800)
            verify(win)
        }
        function cleanupTestCase() {
            realWindow.close(win)
        }
        function cleanup() {
            realWindow.closeAll(win)
            win.width = 1280
            win.height = 800
            Prefs.set("welcome.seen", true)
            calendarVM.viewMode = 0
            compare(realWindow.warnings(), [])
        }

        // ---- The table: one input per function, every dialog over every page -----------

        function test_taps_data() { return rows() }
        function test_taps(row) {
            const frame = openRow(row)
            for (const point of tapPoints(frame, row))
                mouseClick(point.item, point.x, point.y)
            mouseClick(frame, frame.width - 8, frame.height - 8, Qt.RightButton)
            verifyNothingBeneathChanged(frame)
        }

        function test_doubleTaps_data() { return rows() }
        function test_doubleTaps(row) {
            const frame = openRow(row)
            for (const point of tapPoints(frame, row)) {
                mouseDoubleClickSequence(point.item, point.x, point.y)
                wait(300)
            }
            verifyNothingBeneathChanged(frame)
        }

        function test_wheel_data() { return rows() }
        function test_wheel(row) {
            const frame = openRow(row)
            for (const point of tapPoints(frame, row)) {
                mouseWheel(point.item, point.x, point.y, 0, -360)
                mouseWheel(point.item, point.x, point.y, 0, 360)
            }
            // The scrim beside the panel.
            mouseWheel(frame, 6, frame.height / 2, 0, -360)
            verifyNothingBeneathChanged(frame)
        }

        function test_tabAndType_data() { return rows() }
        function test_tabAndType(row) {
            const frame = openRow(row)
            for (let i = 0; i < 4; ++i) {
                realWindow.key(win, Qt.Key_Tab)
                verify(isInside(win.activeFocusItem, frame),
                       "Tab took the focus to " + win.activeFocusItem)
            }
            realWindow.key(win, Qt.Key_Tab, Qt.ShiftModifier)
            verify(isInside(win.activeFocusItem, frame), "Shift+Tab left the dialog")
            realWindow.type(win, "zq")
            verifyNothingBeneathChanged(frame, true)
        }

        // ---- The smallest window ---------------------------------------------------------

        // True when the whole of `item` is in sight: inside the window and inside every item
        // above it that clips.
        function shownWhole(item) {
            for (let p = item.parent; p && p !== win.contentItem.parent; p = p.parent) {
                if (!p.visible)
                    return false
                if (!p.clip && p !== win.contentItem)
                    continue
                const r = item.mapToItem(p, 0, 0)
                if (r.x < -0.5 || r.y < -0.5 || r.x + item.width > p.width + 0.5
                        || r.y + item.height > p.height + 0.5)
                    return false
            }
            return item.visible
        }

        // The buttons of the dialog's last row (Cancel and Create, Back and Next, ...).
        function lowestButtons(frame) {
            const all = []
            const walk = item => {
                if (!item.visible)
                    return
                if (String(item).startsWith("TandryButton") && item.width > 0)
                    all.push(item)
                for (let i = 0; i < item.children.length; ++i)
                    walk(item.children[i])
            }
            walk(frame)
            const bottom = b => b.mapToItem(frame, 0, b.height).y
            const lowest = Math.max(...all.map(bottom))
            return all.filter(b => bottom(b) > lowest - 8)
        }

        // The window of a 1600 x 1000 screen at a scale of 2: the wheel over the middle of
        // the dialog brings its last row of buttons wholly into sight.
        function test_wheelReachesTheButtons_data() { return rows() }
        function test_wheelReachesTheButtons(row) {
            win.minimumWidth = 0
            win.minimumHeight = 0
            win.width = 800
            win.height = 500
            tryCompare(win.contentItem, "height", 500)
            const frame = openRow(row)
            const buttons = lowestButtons(frame)
            const panel = findChild(frame, "panel") || findChild(frame, "searchPanel") || frame
            const middle = () => {
                const p = panel.mapToItem(win.contentItem, 0, 0)
                const top = Math.max(0, p.y)
                const bottom = Math.min(win.contentItem.height, p.y + panel.height)
                return { x: p.x + panel.width / 2, y: (top + bottom) / 2 }
            }
            for (let i = 0; i < 30 && !buttons.every(shownWhole); ++i) {
                const m = middle()
                mouseWheel(win.contentItem, m.x, m.y, 0, -120)
                wait(40)
            }
            for (const button of buttons)
                verify(shownWhole(button), "\u201C" + button.text + "\u201D in sight")
        }

        function isInside(item, owner) {
            for (let at = item; at; at = at.parent) {
                if (at === owner)
                    return true
            }
            return false
        }
    }
}

import QtQuick
import QtTest
import TandryPlanner

// In the real window: the window's actions are reached alike from every kind of object the
// screens are made of (tap handlers inside delegates, the actions of a menu, a panel built by a
// loader), and an action with no window to run in says so.
Item {
    width: 200
    height: 100

    TestCase {
        name: "ActionRoute"
        when: windowShown

        property var win: null
        property int lectureId: -1
        property int shiftId: -1

        function child(parentItem, name) {
            const found = findChild(parentItem, name)
            verify(found, "no " + name)
            return found
        }
        function page(index) {
            win.navigate(index)
            const item = win._pageItem(index)
            waitForRendering(item)
            return item
        }
        function widget(type) {
            const home = page(0)
            const layout = home._layout
            for (let i = 0; i < layout.length; ++i) {
                if (layout[i].type === type)
                    return child(home, "cell_" + i).item
            }
            fail("no " + type + " widget")
        }
        // Scrolls every scroll area the item lies in until the item is on screen.
        function bringIntoView(item) {
            for (let at = item.parent; at; at = at.parent) {
                if ("contentY" in at && "flickableDirection" in at) {
                    const top = item.mapToItem(at.contentItem, 0, 0).y
                    if (top < at.contentY || top + item.height > at.contentY + at.height)
                        at.contentY = Math.max(0, Math.min(top - 40, at.contentHeight - at.height))
                }
            }
            waitForRendering(item)
        }
        function editor() {
            return child(win, "eventDialogLoader").item
        }
        function editorOpenedOn(id) {
            tryVerify(() => editor() && editor().editId === id && win._dialogStack.length === 1, 2000,
                      "the editor did not open on event " + id)
        }
        function addEvent(title, start, end, source) {
            verify(realWindow.exec("INSERT INTO events (title, start_time, end_time, all_day, source) VALUES ('"
                                   + title + "', '" + start + "', '" + end + "', 0, "
                                   + (source ? "'" + source + "'" : "NULL") + ")"))
            eventVM.refresh()
            return realWindow.count("SELECT MAX(id) FROM events")
        }
        function menuEntry(menu, text) {
            for (let i = 0; i < menu.count; ++i) {
                const entry = menu.itemAt(i)
                if (entry && entry.text === text)
                    return entry
            }
            fail("no menu entry " + text)
        }

        function initTestCase() {
            realWindow.pinClock("2026-03-10T09:00:00")
            Prefs.set("welcome.seen", true)
            Prefs.set("home.layout", [{ type: "today", w: 2, h: 2 }, { type: "upnext", w: 1, h: 1 },
                                      { type: "shift", w: 1, h: 1 }, { type: "calendar", w: 1, h: 2 }])
            lectureId = addEvent("Lecture", "2026-03-10T10:00:00", "2026-03-10T11:00:00")
            shiftId = addEvent("Shift", "2026-03-11T13:00:00", "2026-03-11T21:00:00", "starbucks")
            win = realWindow.open(1280, 800)
            verify(win)
            const home = page(0)
            home.clock = () => new Date(2026, 2, 10, 9, 0)
            waitForRendering(home)
        }
        function cleanupTestCase() {
            realWindow.close(win)
        }
        function cleanup() {
            realWindow.closeAll(win)
            calendarVM.viewMode = 0
        }

        // ---- Tap handlers of the home widgets ----------------------------------------------

        function test_widgetTapOpensTheEvent_data() {
            return [
                { tag: "a row of today's list", target: () => child(widget("today"), "todayRow_0"),
                  event: () => lectureId },
                { tag: "the next event", target: () => child(widget("upnext"), "eventTitle"),
                  event: () => lectureId },
                { tag: "the next shift", target: () => child(widget("shift"), "shiftRange"),
                  event: () => shiftId }
            ]
        }
        function test_widgetTapOpensTheEvent(row) {
            const target = row.target()
            bringIntoView(target)
            mouseClick(target)
            editorOpenedOn(row.event())
        }

        function test_miniCalendarDayOpensTheCalendarOnIt() {
            const day = child(widget("calendar"), "day_14")
            calendarVM.viewMode = 2
            bringIntoView(day)
            mouseClick(day)
            tryCompare(win, "currentPage", 1)
            compare(calendarVM.viewMode, 0)
            compare([calendarVM.currentYear, calendarVM.currentMonth, calendarVM.currentDay], [2026, 3, 14])
        }

        // ---- Actions of a menu -------------------------------------------------------------

        function test_dayPanelMenuDuplicatesAndDeletes() {
            calendarVM.selectDate(2026, 3, 10)
            const panel = child(page(1), "dayPanel")
            const row = child(panel, "eventRow")
            const titled = "SELECT COUNT(*) FROM events WHERE title = 'Lecture'"

            mouseClick(row, row.width / 2, row.height / 2, Qt.RightButton)
            let menu = realWindow.openPopups(win).find(p => p.objectName === "eventMenu")
            verify(menu, "no event menu")
            tryVerify(() => menu.opened)
            mouseClick(menuEntry(menu, "Duplicate"))
            tryVerify(() => realWindow.count(titled) === 2, 1000, "nothing was duplicated")

            const copy = realWindow.count("SELECT MAX(id) FROM events WHERE title = 'Lecture'")
            verify(copy !== lectureId)
            panel._openEventMenu(eventVM.getEvent(copy))
            menu = realWindow.openPopups(win).find(p => p.objectName === "eventMenu")
            tryVerify(() => menu.opened)
            mouseClick(menuEntry(menu, "Delete"))
            tryVerify(() => realWindow.count(titled) === 1, 1000, "the copy was not deleted")
            compare(realWindow.count("SELECT COUNT(*) FROM events WHERE id = " + copy), 0)
        }

        // ---- Tap handler in the year view ------------------------------------------------

        function test_yearViewMonthNameOpensTheMonth() {
            calendarVM.selectDate(2026, 3, 10)
            calendarVM.viewMode = 3
            const year = child(page(1), "yearView")
            waitForRendering(year)
            const july = findMonthName(year, "July")
            verify(july, "no July")
            bringIntoView(july)
            mouseClick(july)
            tryCompare(calendarVM, "viewMode", 0)
            compare([calendarVM.currentYear, calendarVM.currentMonth, calendarVM.currentDay], [2026, 7, 1])
        }
        function findMonthName(item, text) {
            if (item.objectName === "monthName" && item.text === text)
                return item
            for (let i = 0; i < item.children.length; ++i) {
                const found = findMonthName(item.children[i], text)
                if (found)
                    return found
            }
            return null
        }

        // ---- A panel built by a loader ---------------------------------------------------

        function test_searchResultOpensTheEvent() {
            page(0)
            realWindow.key(win, Qt.Key_F, Qt.ControlModifier)
            tryCompare(win._dialogStack, "length", 1)
            realWindow.type(win, "Lecture")
            wait(400)
            realWindow.key(win, Qt.Key_Return)
            tryCompare(win, "currentPage", 1)
            editorOpenedOn(lectureId)
        }

        // ---- Faults that show ------------------------------------------------------------

        function test_dialogThatCannotBeBuiltSaysSo() {
            ignoreWarning(/^The window cannot build dialogs\/Missing\.qml: .+/)
            compare(win._component("dialogs/Missing.qml"), null)
        }

        // ---- No window ----------------------------------------------------------------------

        function test_actionWithoutAWindowSaysSo() {
            MainActions.detach(win)
            ignoreWarning("The action \u201Cnavigate\u201D cannot run: no main window is open")
            MainActions.navigate(3)
            MainActions.attach(win)
            compare(win.currentPage, 0)
        }
    }
}

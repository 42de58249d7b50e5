import QtQuick
import QtTest

// In the real window: a press outside a menu or picker closes it and reaches nothing beneath;
// an open time picker holds the keyboard; Tab stays inside a dialog; and whatever opens over the
// page gives the keyboard focus back where it was when it closes.
Item {
    width: 200
    height: 100

    TestCase {
        name: "PopupsAndFocus"
        when: windowShown

        property var win: null

        function page(index) {
            win.navigate(index)
            const item = win._pageItem(index)
            waitForRendering(item)
            return item
        }
        function child(parentItem, name) {
            const found = findChild(parentItem, name)
            verify(found, "no " + name)
            return found
        }
        function isInside(item, owner) {
            for (let at = item; at; at = at.parent) {
                if (at === owner)
                    return true
            }
            return false
        }
        function popupsNamed(prefix) {
            return realWindow.openPopups(win).filter(p => String(p).startsWith(prefix))
        }
        function editor() {
            return child(child(win, "eventDialogLoader").item, "eventPanel")
        }
        function taskId(title) {
            taskVM.createTask({ title: title })
            return realWindow.count("SELECT id FROM tasks WHERE title = '" + title + "'")
        }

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
            calendarVM.viewMode = 0
            compare(realWindow.warnings(), [])
        }

        // ---- A press outside a menu or picker ------------------------------------------

        function test_pressOutsideReachesNothing_data() {
            return [
                { tag: "task menu over its row", open: () => {
                      const id = taskId("Laundry")
                      const tasks = page(2)
                      tasks._openMenu(taskVM.getTask(id))
                      // The row's own menu button, which would open the menu again.
                      const more = child(child(tasks, "taskRow_" + id), "moreButton")
                      return { popup: popupsNamed("ContextMenu")[0], item: more,
                               x: more.width / 2, y: more.height / 2 }
                  } },
                { tag: "day menu over the month", open: () => {
                      calendarVM.viewMode = 0
                      const month = child(page(1), "monthView")
                      month._openDayMenu(2026, 3, 11)
                      const grid = child(month, "monthGrid")
                      return { popup: popupsNamed("ContextMenu")[0], item: grid,
                               x: grid.width - 60, y: grid.height / 2 }
                  } },
                { tag: "preset menu over its card", open: () => {
                      const library = child(page(4), "presetLibrary")
                      verify(rightNowVM.presetTasks.length > 0, "no presets")
                      const card = child(library, "presetCard_" + rightNowVM.presetTasks[0].id)
                      card._openMenu()
                      const add = child(card, "addButton")
                      return { popup: realWindow.openPopups(win).find(p => p.objectName === "presetMenu"), item: add,
                               x: add.width / 2, y: add.height / 2 }
                  } },
                // Beside the picker, which stands in the middle of the window.
                { tag: "sticker picker over the journal", open: () => {
                      mouseClick(child(page(3), "addSticker"))
                      return { popup: popupsNamed("StickerPicker")[0], item: win.contentItem,
                               x: win.width - 60, y: win.height / 2 }
                  } }
            ]
        }
        function test_pressOutsideReachesNothing(row) {
            const opened = row.open()
            verify(opened.popup, "nothing opened")
            tryVerify(() => opened.popup.opened)
            const before = { date: calendarVM.selectedDate, data: realWindow.snapshot() }
            realWindow.watchBeneath(win, opened.popup)
            mouseClick(opened.item, opened.x, opened.y)
            tryVerify(() => !opened.popup.visible, 1000, "the press outside left it open")
            wait(50)
            compare(realWindow.leaks(), [])
            compare(win._dialogStack.length, 0)
            compare(calendarVM.selectedDate, before.date)
            compare(realWindow.snapshot(), before.data)
        }

        // ---- The keyboard ----------------------------------------------------------------

        function test_openTimePickerHoldsTheKeyboard() {
            page(1)
            win.openNewEvent(new Date(2026, 2, 11))
            const panel = editor()
            const title = child(panel, "titleField")
            mouseClick(title)
            tryVerify(() => isInside(win.activeFocusItem, title))
            realWindow.type(win, "Gym")
            mouseClick(child(panel, "startTimeField"))
            tryVerify(() => realWindow.openPopups(win).length === 1, 1000, "no time picker")

            realWindow.key(win, Qt.Key_A, Qt.ControlModifier)
            realWindow.type(win, "10")
            compare(title.text, "Gym")

            // Esc closes the picker only, and the title has the keyboard again.
            realWindow.key(win, Qt.Key_Escape)
            tryVerify(() => realWindow.openPopups(win).length === 0)
            verify(panel.dialogVisible)
            tryVerify(() => isInside(win.activeFocusItem, title), 1000,
                      "the focus went to " + win.activeFocusItem)
            realWindow.type(win, "!")
            compare(title.text, "Gym!")
        }

        function test_tabGoesRound_data() {
            return [
                { tag: "event editor", open: () => {
                      page(1)
                      win.openNewEvent(new Date(2026, 2, 11))
                      return editor()
                  } },
                { tag: "sticker picker", open: () => {
                      mouseClick(child(page(3), "addSticker"))
                      tryVerify(() => popupsNamed("StickerPicker").length === 1)
                      const picker = popupsNamed("StickerPicker")[0]
                      tryVerify(() => picker.opened)
                      return picker.contentItem.parent
                  } }
            ]
        }
        function test_tabGoesRound(row) {
            const owner = row.open()
            realWindow.key(win, Qt.Key_Tab)
            const first = win.activeFocusItem
            verify(isInside(first, owner), "Tab went to " + first)
            const seen = []
            for (let i = 0; i < 40 && (seen.length === 0 || win.activeFocusItem !== first); ++i) {
                realWindow.key(win, Qt.Key_Tab)
                verify(isInside(win.activeFocusItem, owner), "Tab went to " + win.activeFocusItem)
                seen.push(win.activeFocusItem)
            }
            compare(win.activeFocusItem, first, "Tab never came round")
            // Shift+Tab goes back the same way (the picker has its search field alone).
            realWindow.key(win, Qt.Key_Tab, Qt.ShiftModifier)
            compare(win.activeFocusItem, seen.length > 1 ? seen[seen.length - 2] : first)
        }

        // ---- The focus goes back -----------------------------------------------------------

        function test_focusGoesBackWhereItWas_data() {
            return [
                { tag: "event editor over the journal", page: 3, field: "editor",
                  open: () => realWindow.key(win, Qt.Key_N, Qt.ControlModifier) },
                { tag: "search over the journal", page: 3, field: "editor",
                  open: () => realWindow.key(win, Qt.Key_F, Qt.ControlModifier) },
                { tag: "sticker picker over the journal", page: 3, field: "editor",
                  open: journal => mouseClick(child(journal, "addSticker")) },
                { tag: "task menu over the tasks", page: 2, field: "quickInput",
                  open: tasks => tasks._openMenu(taskVM.getTask(taskId("Ironing"))) }
            ]
        }
        function test_focusGoesBackWhereItWas(row) {
            // Going to a page drops the focus, so the page is shown before the field takes it.
            const shown = page(row.page)
            const field = child(shown, row.field)
            field.forceActiveFocus()
            verify(field.activeFocus)
            row.open(shown)
            tryVerify(() => !isInside(win.activeFocusItem, field), 1000, "nothing took the focus")
            wait(300)
            realWindow.key(win, Qt.Key_Escape)
            tryVerify(() => field.activeFocus, 1000, "the focus went to " + win.activeFocusItem)
        }
    }
}

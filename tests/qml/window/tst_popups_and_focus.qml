import QtQuick
import QtTest

// In the real window: a press outside a menu or picker closes it and reaches nothing beneath;
// an open time picker holds the keyboard; Tab stays inside a dialog, inside the top one of two,
// and visits only what can be seen and used; and whatever opens over the page gives the keyboard
// focus back where it was when it closes, also when one of its own fields had it.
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
        function eventId(title) {
            return eventVM.createEvent({ title: title, startTime: "2026-03-11T10:00:00",
                                         endTime: "2026-03-11T11:00:00" })
        }
        // In sight and usable: shown, enabled, and not cut away by a clipping item above it
        // (the body of a closed section is 0 px high, a scroll area shows only a part).
        function canBeUsed(item) {
            if (!item.visible || !item.enabled || item.width <= 0 || item.height <= 0)
                return false
            for (let at = item.parent; at; at = at.parent) {
                if (!at.clip && at !== win.contentItem)
                    continue
                const r = item.mapToItem(at, 0, 0)
                if (r.y < -0.5 || r.x < -0.5 || r.x + item.width > at.width + 0.5
                        || r.y + item.height > at.height + 0.5)
                    return false
            }
            return true
        }
        // Tab round the ring once from where the focus is; every stop must be inside `owner`
        // and, with `inSight`, in sight and usable when Tab has reached it.
        function tabRing(owner, inSight) {
            const stops = []
            for (let i = 0; i < 40; ++i) {
                realWindow.key(win, Qt.Key_Tab)
                const now = win.activeFocusItem
                verify(isInside(now, owner), "Tab went to " + now + " outside " + owner)
                if (stops.indexOf(now) >= 0)
                    break
                if (inSight)
                    verify(canBeUsed(now), "Tab went to " + now + " (" + now.parent.objectName
                           + "), which cannot be seen or used")
                stops.push(now)
            }
            return stops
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

        // Two frames open: the lower one's Tab is off, so the focus never goes down to it.
        function test_tabStaysInTheTopFrame_data() {
            return [
                { tag: "delete question over the event editor", open: () => {
                      page(1)
                      win.openEditEvent(eventId("Dentist"))
                      const below = editor()
                      mouseClick(child(below, "titleField"))
                      mouseClick(child(below, "deleteButton"))
                      const question = child(child(win, "eventDialogLoader").item, "deleteConfirm")
                      tryVerify(() => child(question, "panel").parent.dialogVisible)
                      return { top: child(question, "panel").parent, below: below }
                  } },
                { tag: "search over the task editor", open: () => {
                      page(2).newTask()
                      const below = child(page(2), "taskFrame")
                      tryVerify(() => below.dialogVisible)
                      // The task editor covers its page only: the rail's search stays in reach.
                      mouseClick(child(win, "railSearch"))
                      const search = child(win, "searchLoader").item
                      tryVerify(() => search.shown)
                      return { top: search, below: below, field: child(search, "searchField") }
                  } }
            ]
        }
        function test_tabStaysInTheTopFrame(row) {
            const frames = row.open()
            compare(win._dialogStack.length, 2)
            tryVerify(() => isInside(win.activeFocusItem, frames.top), 1000,
                      "the top frame did not take the focus: " + win.activeFocusItem)
            if (frames.field) {
                // From the frame itself Tab reaches the top frame's field, and nothing else.
                frames.top.forceActiveFocus()
                realWindow.key(win, Qt.Key_Tab)
                compare(win.activeFocusItem, frames.field)
            }
            tabRing(frames.top)
            realWindow.key(win, Qt.Key_Tab, Qt.ShiftModifier)
            verify(isInside(win.activeFocusItem, frames.top), "Shift+Tab went to " + win.activeFocusItem)
        }

        // Every stop of Tab is something the user can see and use: not a field of a closed
        // section or a hidden time field, and one below the fold is scrolled into sight; a
        // multi-line box passes Tab on instead of keeping it as text.
        function test_tabVisitsOnlyWhatCanBeUsed_data() {
            return [
                { tag: "event editor, sections closed", open: () => {
                      page(1)
                      win.openNewEvent(new Date(2026, 2, 11))
                      return editor()
                  } },
                { tag: "all-day event with its times hidden", open: () => {
                      page(1)
                      win.openNewEvent(new Date(2026, 2, 11))
                      mouseClick(child(editor(), "allDaySwitch"))
                      tryVerify(() => !child(editor(), "startTimeField").visible)
                      return editor()
                  } },
                { tag: "task editor", open: () => {
                      page(2).newTask()
                      const frame = child(page(2), "taskFrame")
                      tryVerify(() => frame.dialogVisible)
                      return frame
                  } },
                { tag: "search", open: () => {
                      page(0)
                      win.openSearch()
                      return child(win, "searchLoader").item
                  } }
            ]
        }
        function test_tabVisitsOnlyWhatCanBeUsed(row) {
            const owner = row.open()
            wait(300)
            const stops = tabRing(owner, true)
            verify(stops.length > 0, "Tab found nothing")
        }

        // ---- The focus goes back -----------------------------------------------------------

        // The dialog's own field has the focus when it closes, by its button or by Esc.
        function test_focusGoesBackFromAFieldOfTheDialog_data() {
            return [
                { tag: "event editor closed by Cancel", page: 3, field: "editor",
                  open: () => { win.openNewEvent(new Date(2026, 2, 11)); return editor() },
                  inner: "titleField", close: frame => mouseClick(child(frame, "cancelButton")) },
                { tag: "task editor closed by Esc", page: 2, field: "quickInput",
                  open: tasks => { tasks.newTask(); return child(tasks, "taskFrame") },
                  inner: "tagsField", close: () => realWindow.key(win, Qt.Key_Escape) },
                { tag: "search closed by Esc", page: 3, field: "editor",
                  open: () => { win.openSearch(); return child(win, "searchLoader").item },
                  inner: "searchField", close: () => realWindow.key(win, Qt.Key_Escape) }
            ]
        }
        function test_focusGoesBackFromAFieldOfTheDialog(row) {
            const shown = page(row.page)
            const field = child(shown, row.field)
            field.forceActiveFocus()
            verify(field.activeFocus)
            const frame = row.open(shown)
            wait(300)
            const inner = child(frame, row.inner)
            mouseClick(inner)
            tryVerify(() => isInside(win.activeFocusItem, inner), 1000,
                      "the dialog's field did not take the focus: " + win.activeFocusItem)
            row.close(frame)
            tryVerify(() => field.activeFocus, 1000, "the focus went to " + win.activeFocusItem)
        }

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

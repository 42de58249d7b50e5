import QtQuick
import QtTest
import TandryPlanner

Item {
    id: root
    width: 400
    height: 720

    // Stand-ins for the editor and the search panel, which are built on their own.
    Component {
        id: fakeEditor
        Item {
            property var calls: []
            function openCreate(day, hour, minute) {
                calls = calls.concat([{ kind: "create", day: day, hour: hour, minute: minute, args: arguments.length }])
            }
            function openEdit(eventId) {
                calls = calls.concat([{ kind: "edit", id: eventId }])
            }
        }
    }
    Component {
        id: fakeSearch
        Item {
            property int opened: 0
            function open() { opened += 1 }
        }
    }
    Component {
        id: frameComponent
        TandryDialog {}
    }
    Component {
        id: railComponent
        NavigationRail { height: 700 }
    }
    SignalSpy {
        id: railSpy
        signalName: "navigationChanged"
    }

    TestCase {
        id: tc
        name: "MainWindow"
        when: windowShown

        property var win: null

        function pad(n) { return n < 10 ? "0" + n : "" + n }
        function iso(d) {
            return d.getFullYear() + "-" + pad(d.getMonth() + 1) + "-" + pad(d.getDate()) + "T"
                    + pad(d.getHours()) + ":" + pad(d.getMinutes()) + ":" + pad(d.getSeconds())
        }
        function dayAt(offset, h, m, s) {
            const now = new Date()
            return new Date(now.getFullYear(), now.getMonth(), now.getDate() + offset, h || 0, m || 0, s || 0)
        }

        function openWindow() {
            const component = Qt.createComponent("qrc:/qt/qml/TandryPlanner/qml/Main.qml")
            compare(component.status, Component.Ready, component.errorString())
            const w = component.createObject(null)
            verify(w !== null)
            w.visible = true
            w.requestActivate()
            tryCompare(w, "active", true)
            return w
        }
        function key(k, modifiers) {
            testDriver.keyClick(win, k, modifiers || Qt.NoModifier)
        }
        function part(name) {
            const found = findChild(win.contentItem, name)
            verify(found !== null, name)
            return found
        }
        function useFakeEditor() {
            part("eventDialogLoader").sourceComponent = fakeEditor
            return part("eventDialogLoader").item
        }

        function init() {
            Prefs.clear()
            Prefs.set("welcome.seen", true)
            eventVM.reset()
            SettingsManager.use24Hour = false
            testDriver.setSystem(true)
            win = openWindow()
        }
        function cleanup() {
            if (win)
                win.destroy()
            win = null
            wait(0)
        }

        function test_ctrlDigitsSwitchPages() {
            const pages = part("pages")
            for (let n = 7; n >= 1; --n) {
                key(Qt.Key_0 + n, Qt.ControlModifier)
                compare(win.currentPage, n - 1)
                compare(pages.currentIndex, n - 1)
            }
            key(Qt.Key_4, Qt.ControlModifier)
            verify(findChild(win.contentItem, "navItem3").isActive)
            verify(!findChild(win.contentItem, "navItem0").isActive)
        }

        function test_escClosesOnlyTheTopmostDialog() {
            const lower = frameComponent.createObject(win.contentItem)
            const upper = frameComponent.createObject(win.contentItem)
            lower.open()
            upper.open()
            win._dialogOpened(lower)   // reporting again moves it to the top, never listed twice
            compare(win._dialogStack.length, 2)
            verify(win._dialogStack[1] === lower)

            key(Qt.Key_Escape)
            verify(!lower.dialogVisible)
            verify(upper.dialogVisible)
            compare(win._dialogStack.length, 1)

            key(Qt.Key_Escape)
            verify(!upper.dialogVisible)
            compare(win._dialogStack.length, 0)
            lower.destroy()
            upper.destroy()
        }

        function test_destroyedDialogsLeaveTheStack_data() {
            return [
                { tag: "frame destroyed while open", frame: true },
                { tag: "entry that never reported its end", frame: false },
            ]
        }
        function test_destroyedDialogsLeaveTheStack(data) {
            failOnWarning(/TypeError/)
            const editor = useFakeEditor()
            part("searchLoader").sourceComponent = fakeSearch
            const search = part("searchLoader").item
            const lower = frameComponent.createObject(win.contentItem)
            lower.open()
            const gone = data.frame ? frameComponent.createObject(win.contentItem)
                                    : Qt.createQmlObject("import QtQml; QtObject { function close() {} }", win)
            if (data.frame)
                gone.open()
            else
                win._dialogOpened(gone)
            compare(win._dialogStack.length, 2)
            gone.destroy()
            wait(0)

            key(Qt.Key_Escape)   // closes the frame still open, not the husk
            verify(!lower.dialogVisible)
            compare(win._dialogStack.length, 0)
            key(Qt.Key_N, Qt.ControlModifier)
            key(Qt.Key_F, Qt.ControlModifier)
            compare(editor.calls.length, 1)
            compare(search.opened, 1)
            lower.destroy()
        }

        // The smallest window the designed minimum allows, and the whole of a 1600 x 1000
        // screen at a scale of 2.
        function test_railEntriesReachableInTheSmallestWindow_data() {
            return [
                { tag: "900 x 600", width: 900, height: 600 },
                { tag: "800 x 500", width: 800, height: 500 }
            ]
        }
        function test_railEntriesReachableInTheSmallestWindow(row) {
            win.minimumWidth = 0
            win.minimumHeight = 0
            win.width = row.width
            win.height = row.height
            wait(0)
            const railBottom = win.height - 12
            const names = ["railLogo", "railSearch", "railDarkSwitch"]
            for (let i = 0; i < 7; ++i)
                names.push("navItem" + i)
            for (const name of names) {
                const entry = part(name)
                if (!entry.visible)
                    continue
                const bottom = entry.mapToItem(win.contentItem, 0, entry.childrenRect.y + entry.childrenRect.height).y
                verify(bottom <= railBottom, name + " ends at " + bottom)
                verify(entry.mapToItem(win.contentItem, 0, 0).y >= 12, name)
            }
            for (let page = 6; page >= 0; --page) {
                mouseClick(part("navItem" + page))
                compare(win.currentPage, page)
            }
            const dark = SettingsManager.darkMode
            mouseClick(part("railDarkSwitch"))
            compare(SettingsManager.darkMode, !dark)
            SettingsManager.darkMode = dark
        }

        function test_newEventAndSearchShortcutsWaitForDialogs() {
            const editor = useFakeEditor()
            part("searchLoader").sourceComponent = fakeSearch
            const search = part("searchLoader").item
            const frame = frameComponent.createObject(win.contentItem)
            frame.open()

            key(Qt.Key_N, Qt.ControlModifier)
            key(Qt.Key_F, Qt.ControlModifier)
            compare(editor.calls.length, 0)
            compare(search.opened, 0)
            key(Qt.Key_2, Qt.ControlModifier)   // page keys still work under a dialog
            compare(win.currentPage, 1)

            frame.close()
            key(Qt.Key_N, Qt.ControlModifier)
            key(Qt.Key_F, Qt.ControlModifier)
            compare(editor.calls.length, 1)
            compare(editor.calls[0].kind, "create")
            compare(search.opened, 1)
            frame.destroy()
        }

        function test_openNewEventTimes_data() {
            return [
                { tag: "editor picks", hour: -1, minute: undefined, args: 1 },
                { tag: "half hour", hour: 9.5, minute: undefined, args: 3, h: 9, m: 30 },
                { tag: "minute wins", hour: 9.5, minute: 0, args: 3, h: 9, m: 0 },
                { tag: "given minute", hour: 9, minute: 15, args: 3, h: 9, m: 15 },
                { tag: "afternoon", hour: 14.5, minute: undefined, args: 3, h: 14, m: 30 },
            ]
        }
        function test_openNewEventTimes(data) {
            const editor = useFakeEditor()
            const day = dayAt(3)
            win.openNewEvent(day, data.hour, data.minute)
            compare(editor.calls.length, 1)
            compare(editor.calls[0].args, data.args)
            compare(editor.calls[0].day.getTime(), day.getTime())
            if (data.args === 3) {
                compare(editor.calls[0].hour, data.h)
                compare(editor.calls[0].minute, data.m)
            }
        }

        function test_trayRequests() {
            const editor = useFakeEditor()
            appSystem.openEventRequested(42)
            compare(win.currentPage, 1)
            compare(editor.calls[0].kind, "edit")
            compare(editor.calls[0].id, 42)

            appSystem.newTaskRequested()
            compare(win.currentPage, 2)

            appSystem.backupFailed("The backup folder is full.")
            const toaster = part("toaster")
            compare(toaster.message, "The backup folder is full.")
            compare(toaster.type, "error")
        }

        function test_readOnlyDatabaseIsToldOnce() {
            win.destroy()
            wait(0)
            appSystem.databaseReadOnly = true
            try {
                win = openWindow()
                const toaster = part("toaster")
                tryCompare(toaster, "message",
                           "Tandry can't save changes: its database file is read-only.")
                compare(toaster.type, "error")
                toaster.show("Backup saved", "success")
                win.visible = false
                win.visible = true
                wait(50)
                compare(toaster.message, "Backup saved")
            } finally {
                appSystem.databaseReadOnly = false
            }
        }

        function test_titleBarFollowsTheme() {
            const before = appSystem.titleBarCalls
            Theme.themeChanged()
            compare(appSystem.titleBarCalls, before + 1)
        }

        function test_deleteWithUndoRestoresEventAndReminders() {
            const start = dayAt(2, 10, 0)
            const id = eventVM.addEvent({ title: "Lab", startTime: iso(start), endTime: iso(dayAt(2, 11, 0)),
                                          location: "Room 4", source: "canvas" })
            eventVM.setRemindersForEvent(id, [60, 15], iso(start))

            win.deleteEventWithUndo(id)
            compare(eventVM.count(), 0)
            const toaster = part("toaster")
            compare(toaster.message, "Deleted \u201CLab\u201D")
            compare(toaster.actionText, "Undo")

            toaster.actionTriggered()
            compare(eventVM.count(), 1)
            const newId = eventVM.ids()[0]
            verify(newId !== id)
            const back = eventVM.getEvent(newId)
            compare(back.title, "Lab")
            compare(back.location, "Room 4")
            compare(back.startTime, iso(start))
            compare(back.recurrenceId, -1)
            compare(eventVM.getRemindersForEvent(newId), [60, 15])

            // Undo is spent: dismissing afterwards changes nothing.
            toaster.dismissed()
            compare(eventVM.count(), 1)
        }

        function test_deleteWithoutUndoStaysDeleted() {
            const id = eventVM.addEvent({ title: "Gym", startTime: iso(dayAt(1, 7)), endTime: iso(dayAt(1, 8)) })
            win.deleteEventWithUndo(id)
            const toaster = part("toaster")
            toaster.dismissed()
            toaster.actionTriggered()   // too late: nothing left to undo
            compare(eventVM.count(), 0)
        }

        function test_deleteOccurrenceOpensEditor() {
            const editor = useFakeEditor()
            const id = eventVM.addEvent({ title: "Lecture", startTime: iso(dayAt(1, 9)), endTime: iso(dayAt(1, 10)),
                                          recurrenceId: 5 })
            win.deleteEventWithUndo(id)
            compare(eventVM.count(), 1)
            compare(editor.calls[0].kind, "edit")
            compare(editor.calls[0].id, id)
        }

        function test_moveAcrossMidnightAndUndo() {
            const oldStart = iso(dayAt(0, 0, 15, 30))
            const oldEnd = iso(dayAt(0, 1, 0, 30))
            const id = eventVM.addEvent({ title: "Night shift", startTime: oldStart, endTime: oldEnd })
            const revision = calendarVM.revision

            win.moveEventBy(id, 0, -30)
            const moved = eventVM.getEvent(id)
            compare(moved.startTime, iso(dayAt(-1, 23, 45)))
            compare(moved.endTime, iso(dayAt(0, 0, 30)))
            verify(calendarVM.revision > revision)
            const toaster = part("toaster")
            compare(toaster.message, "Moved \u201CNight shift\u201D to Yesterday 11:45 PM")
            compare(toaster.actionText, "Undo")

            toaster.actionTriggered()
            compare(eventVM.getEvent(id).startTime, oldStart)
            compare(eventVM.getEvent(id).endTime, oldEnd)
        }

        function test_resizeKeepsFifteenMinutes() {
            const id = eventVM.addEvent({ title: "Call", startTime: iso(dayAt(1, 9)), endTime: iso(dayAt(1, 9, 30)) })
            win.resizeEventBy(id, -45)
            compare(eventVM.getEvent(id).endTime, iso(dayAt(1, 9, 15)))
            compare(part("toaster").message, "\u201CCall\u201D now ends at 9:15 AM")

            const late = eventVM.addEvent({ title: "Late", startTime: iso(dayAt(1, 23)), endTime: iso(dayAt(1, 23, 45)) })
            win.resizeEventBy(late, 30)
            compare(eventVM.getEvent(late).endTime, iso(dayAt(2, 0, 15)))
        }

        function test_eventsChangedRefreshesTheCalendar() {
            const before = calendarVM.revision
            eventVM.createEvent({ title: "Lab", startTime: iso(dayAt(1, 9)), endTime: iso(dayAt(1, 10)) })
            compare(calendarVM.revision, before + 1)
        }

        function test_f11TogglesFullScreen() {
            key(Qt.Key_F11)
            verify(appSystem.fullScreen)
            appSystem.fullScreen = false

            // Without the system services the window switches itself.
            win.destroy()
            testDriver.setSystem(false)
            win = openWindow()
            key(Qt.Key_F11)
            tryCompare(win, "visibility", Window.FullScreen)
            key(Qt.Key_F11)
            tryCompare(win, "visibility", Window.Maximized)
        }

        function test_refusedMoveShowsErrorWithoutUndo() {
            const id = eventVM.addEvent({ title: "Shift", startTime: iso(dayAt(1, 9)), endTime: iso(dayAt(1, 17)) })
            eventVM.refuseMoves = true
            win.moveEventBy(id, 1, 0)
            const toaster = part("toaster")
            compare(toaster.type, "error")
            compare(toaster.actionText, "")
            verify(toaster.message.indexOf("Moved") < 0)

            win.resizeEventBy(id, 30)
            compare(toaster.type, "error")
            verify(toaster.message.indexOf("now ends at") < 0)
            compare(eventVM.getEvent(id).endTime, iso(dayAt(1, 17)))
        }

        function test_duplicate() {
            const id = eventVM.addEvent({ title: "Study", startTime: iso(dayAt(1, 14)), endTime: iso(dayAt(1, 15)),
                                          recurrenceId: 3 })
            win.duplicateEvent(id)
            compare(eventVM.count(), 2)
            const copyId = eventVM.ids()[1]
            compare(eventVM.getEvent(copyId).startTime, iso(dayAt(1, 14)))
            compare(eventVM.getEvent(copyId).recurrenceId, -1)
            compare(part("toaster").message, "Duplicated \u201CStudy\u201D")
            compare(part("toaster").type, "success")
        }

        function test_secondUndoableCommitsTheFirst() {
            const log = []
            win.undoable("first", () => log.push("undo 1"), () => log.push("commit 1"))
            compare(log, [])
            win.undoable("second", () => log.push("undo 2"), () => log.push("commit 2"))
            compare(log, ["commit 1"])
            part("toaster").actionTriggered()
            compare(log, ["commit 1", "undo 2"])

            win.undoable("third", () => log.push("undo 3"), () => log.push("commit 3"))
            win.toast("Saved")
            compare(log, ["commit 1", "undo 2", "commit 3"])
            compare(part("toaster").actionText, "")
        }

        function test_operationFailureKeepsPendingUntilDismissed() {
            const log = []
            win.undoable("Task deleted", () => log.push("undo"), () => log.push("commit"))
            eventVM.operationFailed("Couldn't save the event. Please try again.")
            const toaster = part("toaster")
            compare(toaster.message, "Couldn't save the event. Please try again.")
            compare(log, [])
            toaster.dismissed()
            compare(log, ["commit"])
        }

        function test_reminderText_data() {
            return [
                { tag: "now", offset: 0, text: "Lecture is starting now" },
                { tag: "1", offset: 1, text: "Lecture in 1 minute" },
                { tag: "15", offset: 15, text: "Lecture in 15 minutes" },
                { tag: "60", offset: 60, text: "Lecture in 1 hour" },
                { tag: "90", offset: 90, text: "Lecture in 1h 30m" },
                { tag: "120", offset: 120, text: "Lecture in 2 hours" },
                { tag: "1440", offset: 1440, text: "Lecture tomorrow" },
                { tag: "1500", offset: 1500, text: "Lecture in 25 hours" },
                { tag: "2880", offset: 2880, text: "Lecture in 2 days" },
            ]
        }
        function test_reminderText(data) {
            win.undoable("pending", null, null)
            eventVM.reminderFired("Lecture", data.offset, 7)
            const reminder = part("reminderToast")
            compare(reminder.message, data.text)
            compare(reminder.duration, 12000)
            compare(part("toaster").actionText, "Undo")   // the snackbar is left alone
        }

        function fixtureWeek() {
            const ev = (offset, h1, m1, dayEnd, h2, m2, extra) => Object.assign({
                title: "Shift", allDay: false, continuesBefore: false, source: "", categoryId: -1,
                startTime: iso(dayAt(offset, h1, m1)), endTime: iso(dayAt(offset + dayEnd, h2, m2))
            }, extra)
            const key = offset => { const d = dayAt(offset); return d.getFullYear() + "-" + (d.getMonth() + 1) + "-" + d.getDate() }
            const days = {}
            days[key(0)] = [ev(0, 13, 0, 0, 21, 30, { source: "starbucks" }),
                            ev(0, 9, 0, 0, 17, 30, { categoryId: 7 }),
                            ev(0, 8, 0, 0, 9, 0, { categoryId: 3, title: "Not work" })]
            days[key(1)] = [ev(1, 0, 0, 1, 0, 0, { allDay: true, categoryId: 7, title: "Vacation - Time Off" })]
            days[key(2)] = [ev(2, 22, 0, 1, 6, 30, { source: "starbucks" })]
            days[key(3)] = [ev(2, 22, 0, 1, 6, 30, { source: "starbucks", continuesBefore: true })]
            days[key(4)] = [ev(4, 0, 0, 1, 0, 0, { allDay: true, categoryId: 7, title: "Training" }),
                            ev(4, 12, 0, 0, 18, 0, { categoryId: 7 })]
            days[key(7)] = [ev(7, 6, 15, 0, 11, 45, { source: "starbucks" })]
            calendarVM.days = days
            categoryVM.categories = [{ id: 3, name: "WORK" }, { id: 5, name: "Home" }, { id: 7, name: "Work" }]
        }
        function dayLabel(offset) {
            const names = ["Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"]
            const d = dayAt(offset)
            return names[d.getDay()] + " " + (d.getMonth() + 1) + "/" + d.getDate() + ": "
        }

        function test_workScheduleText() {
            fixtureWeek()
            win.copyWorkSchedule()
            const expected = ["Work schedule \u2615",
                              dayLabel(0) + "9:00 AM\u20135:30 PM, 1:00\u20139:30 PM",
                              dayLabel(1) + "Off",
                              dayLabel(2) + "10:00 PM\u20136:30 AM",
                              dayLabel(3) + "Off",
                              dayLabel(4) + "12:00\u20136:00 PM, Training",
                              dayLabel(5) + "Off",
                              dayLabel(6) + "Off",
                              dayLabel(7) + "6:15\u201311:45 AM"].join("\n")
            compare(Prefs.copied, expected)
            compare(part("toaster").message, "Schedule copied")
            compare(part("toaster").type, "success")

            SettingsManager.use24Hour = true
            win.copyWorkSchedule()
            const lines = Prefs.copied.split("\n")
            compare(lines[1], dayLabel(0) + "09:00\u201317:30, 13:00\u201321:30")
            compare(lines[3], dayLabel(2) + "22:00\u201306:30")
        }

        function test_welcomeShownOnce() {
            win.destroy()
            Prefs.clear()
            Prefs.set("profile.name", "Sam")
            testDriver.setSystem(false)
            win = openWindow()
            tryCompare(win._dialogStack, "length", 1)
            const welcome = win._dialogStack[0]
            compare(welcome.step, 0)
            key(Qt.Key_Escape)
            compare(win._dialogStack.length, 0)
            compare(Prefs.get("welcome.seen", false), true)
            compare(Prefs.get("profile.name", ""), "Sam")

            win.destroy()
            win = openWindow()
            wait(50)
            compare(win._dialogStack.length, 0)
        }

        function test_railEntriesEmitTheirIndex() {
            const rail = createTemporaryObject(railComponent, root)
            railSpy.target = rail
            railSpy.clear()
            for (let i = 6; i >= 0; --i) {
                mouseClick(findChild(rail, "navItem" + i))
                compare(railSpy.count, 7 - i)
                compare(railSpy.signalArguments[6 - i][0], i)
                compare(rail.currentIndex, i)
            }
            railSpy.target = null
        }

        function test_railButtonsReachTheirServices() {
            const search = part("searchLoader")
            search.sourceComponent = fakeSearch
            mouseClick(part("railSearch"))
            compare(search.item.opened, 1)

            const dark = SettingsManager.darkMode
            mouseClick(part("railDarkSwitch"))
            compare(SettingsManager.darkMode, !dark)
            mouseClick(part("railDarkSwitch"))
            compare(SettingsManager.darkMode, dark)

            const exit = part("railExitFullScreen")
            verify(!exit.visible)
            appSystem.fullScreen = true
            tryCompare(exit, "visible", true)
            mouseClick(exit)
            verify(!appSystem.fullScreen)
        }

        function test_welcomeLaterPages() {
            win.destroy()
            Prefs.clear()
            testDriver.setSystem(false)
            win = openWindow()
            tryCompare(win._dialogStack, "length", 1)
            const welcome = win._dialogStack[0]
            part("welcomeName").text = "  Sam  "
            mouseClick(part("welcomeNext"))
            compare(welcome.step, 1)

            // The scrim does not close the greeting.
            mouseClick(win.contentItem, 4, win.height - 4)
            compare(win._dialogStack.length, 1)

            mouseClick(part("look_lilac"))
            compare(Theme.lightThemeId, "lilac")
            mouseClick(part("welcomeNext"))
            compare(welcome.step, 2)

            const importer = part("syllabusImportLoader")
            importer.sourceComponent = fakeSearch
            mouseClick(part("import_syllabus"))
            compare(importer.item.opened, 1)
            compare(win._dialogStack.length, 0)
            compare(Prefs.get("profile.name", ""), "Sam")
            compare(Prefs.get("welcome.seen", false), true)
            Theme.applyTheme("blossom")
        }

        function test_startsVisibleOnlyWithoutSystem() {
            const component = Qt.createComponent("qrc:/qt/qml/TandryPlanner/qml/Main.qml")
            const withSystem = component.createObject(null)
            verify(!withSystem.visible)
            withSystem.destroy()
            testDriver.setSystem(false)
            const alone = component.createObject(null)
            verify(alone.visible)
            alone.destroy()
        }
    }
}

import QtQuick
import QtTest

Item {
    id: root
    width: 400
    height: 300

    TestCase {
        name: "FocusPage"
        when: windowShown

        property var win: null
        property var page: null

        function addPreset(name, minutes, iconName) {
            rightNowVM.createPreset({ name: name, defaultMinutes: minutes, color: "#7EC8A0",
                                      iconName: iconName === undefined ? "book" : iconName })
            return sql.count("SELECT MAX(id) FROM preset_tasks")
        }
        function planNames() {
            return rightNowVM.currentPlan.map(item => item.name + ":" + item.durationMinutes)
        }
        function toast() { return findChild(page, "focusToast") }
        function click(parentItem, name) {
            tryVerify(() => findChild(parentItem, name) !== null, 2000, name)
            const item = findChild(parentItem, name)
            waitForRendering(item)
            mouseClick(item)
        }
        function planRow(i) { return findChild(page, "planRow_" + i) }
        function showPlanBuilder() {
            page._currentTab = 1
            waitForRendering(page)
        }
        function buildPlan(presetIds) {
            showPlanBuilder()
            for (const id of presetIds)
                click(page, "quickRow_" + id)
        }

        // Keys go to the main window, where the focused field is.
        function key(k, modifiers) {
            testDriver.keyClick(win, k, modifiers || Qt.NoModifier)
        }
        function typeText(text) {
            for (const ch of text) {
                const upper = ch.toUpperCase()
                key(ch === " " ? Qt.Key_Space : upper.charCodeAt(0),
                    ch !== upper || !/[A-Z]/.test(ch) ? Qt.NoModifier : Qt.ShiftModifier)
            }
        }

        function init() {
            if (rightNowVM.isSessionActive)
                rightNowVM.abandonSession()
            sql.exec("DROP TRIGGER IF EXISTS temp.fail_write")
            sql.exec("DELETE FROM plan_templates")
            sql.exec("DELETE FROM plan_sessions")
            sql.exec("DELETE FROM preset_tasks")
            rightNowVM.refreshAll()
            rightNowVM.clearPlan()
            sql.pinClock()
            Prefs.set("welcome.seen", true)
            win = Qt.createComponent("qrc:/qt/qml/TandryPlanner/qml/Main.qml").createObject(null)
            verify(win !== null)
            win.visible = true
            win.requestActivate()
            tryCompare(win, "active", true)
            win.navigate(4)
            page = findChild(win.contentItem, "rightNowPage")
            verify(page !== null)
        }
        function cleanup() {
            if (win)
                win.destroy()
            win = null
            page = null
            sql.resetClock()
            wait(0)
        }

        function test_buildReorderStartPauseSkipAbandon() {
            const deep = addPreset("Deep Work", 45)
            const mail = addPreset("Email", 30, "mail")
            const walk = addPreset("Walk", 15, "activity")
            buildPlan([deep, mail, walk])
            compare(planNames(), ["Deep Work:45", "Email:30", "Walk:15"])
            compare(findChild(page, "pillText").text, "3 tasks  \u00B7  1h 30m")
            compare(findChild(page, "totalText").text, "1h 30m")
            verify(!findChild(planRow(0), "upButton").enabled)
            verify(!findChild(planRow(2), "downButton").enabled)

            click(planRow(0), "downButton")
            compare(planNames(), ["Email:30", "Deep Work:45", "Walk:15"])
            compare(findChild(planRow(0), "rowName").text, "Email")
            click(planRow(2), "upButton")
            compare(planNames(), ["Email:30", "Walk:15", "Deep Work:45"])
            click(planRow(1), "removeButton")
            compare(planNames(), ["Email:30", "Deep Work:45"])

            click(page, "startButton")
            verify(rightNowVM.isSessionActive)
            compare(page._currentTab, 2)
            compare(findChild(page, "headerSubtitle").text, "Session running \u2014 you've got this")
            compare(findChild(page, "startButton").text, "Session Running")
            verify(!findChild(page, "startButton").enabled)

            const session = findChild(page, "sessionScreen")
            compare(findChild(session, "clockText").text, "30:00")
            compare(findChild(session, "positionText").text, "Task 1 of 2")
            compare(findChild(session, "nextName").text, "Deep Work")

            page._currentTab = 0
            rightNowVM.pauseSession()
            compare(page._currentTab, 2)
            click(session, "pauseButton")
            verify(!rightNowVM.isPaused)
            click(session, "pauseButton")
            verify(rightNowVM.isPaused)
            verify(findChild(session, "pausedBanner").visible)
            compare(findChild(session, "pauseButton").text, "Resume")

            click(session, "skipButton")
            compare(rightNowVM.currentTaskIndex, 1)
            verify(rightNowVM.isPaused)
            verify(!findChild(session, "upNextCard").visible)
            verify(findChild(findChild(session, "queueRow_0"), "queueName").font.strikeout)
            verify(!findChild(findChild(session, "queueRow_1"), "queueName").font.strikeout)

            click(session, "abandonButton")
            const abandon = findChild(page, "abandonDialog")
            compare(abandon.message,
                    "Time spent on the current task so far is saved. An abandoned session can't be resumed.")
            verify(abandon.dialogVisible)
            click(abandon, "confirmButton")
            verify(!rightNowVM.isSessionActive)
            compare(page._currentTab, 2)
            verify(findChild(session, "summaryView").visible)
            compare(findChild(session, "summaryTitle").text, "Session Ended")
            compare(findChild(session, "summaryEmoji").text, "\uD83C\uDF31")
            compare(findChild(session, "completedStat").text, "0/2")
            compare(findChild(session, "skippedStat").text, "2")
            compare(sql.count("SELECT COUNT(*) FROM plan_sessions WHERE status = 'abandoned'"), 1)

            click(session, "newSessionButton")
            compare(page._currentTab, 1)
            verify(findChild(page, "startButton").enabled)
        }

        // A page left behind draws nothing: its start glow and the paused banner's pulse stop
        // while another page shows and go on when it comes back.
        function test_nothingMovesOnceLeft() {
            const glow = findChild(page, "startGlow")
            const holds = (read, name) => {
                const held = read()
                wait(150)
                compare(read(), held, name + " held")
            }
            const moves = (read, name) => {
                const start = read()
                tryVerify(() => read() !== start, 3000, name + " moving")
            }
            addPreset("Email", 30, "mail")
            buildPlan([sql.count("SELECT MAX(id) FROM preset_tasks")])
            moves(() => glow.glowAlpha, "glow")
            win.navigate(0)
            holds(() => glow.glowAlpha, "glow")
            win.navigate(4)
            moves(() => glow.glowAlpha, "glow")

            click(page, "startButton")
            rightNowVM.pauseSession()
            const banner = findChild(findChild(page, "sessionScreen"), "pausedBanner")
            moves(() => banner.opacity, "banner")
            win.navigate(0)
            holds(() => banner.opacity, "banner")
            win.navigate(4)
            moves(() => banner.opacity, "banner")
        }

        function test_abandonMessageCountsTheItemsLeft_data() {
            return [
                { tag: "one left", items: 2, text: " and the remaining task is marked skipped" },
                { tag: "three left", items: 4, text: " and the remaining 3 tasks are marked skipped" }
            ]
        }
        function test_abandonMessageCountsTheItemsLeft(data) {
            const id = addPreset("Read", 20)
            for (let i = 0; i < data.items; ++i)
                rightNowVM.addToPlan(id, 20)
            rightNowVM.startSession()
            click(findChild(page, "sessionScreen"), "abandonButton")
            const abandon = findChild(page, "abandonDialog")
            compare(abandon.message, "Time spent on the current task so far is saved" + data.text
                    + ". An abandoned session can't be resumed.")
            click(abandon, "cancelButton")
            verify(rightNowVM.isSessionActive)
        }

        function test_completionToastsAndSummary() {
            const deep = addPreset("Deep Work", 40)
            const brk = addPreset("Break", 20, "coffee")
            rightNowVM.addToPlan(deep, 40)
            rightNowVM.addToPlan(brk, 20)
            rightNowVM.startSession()
            const session = findChild(page, "sessionScreen")

            // The first item runs out of time unattended.
            sql.advanceClock(40 * 60 + 1)
            tryCompare(rightNowVM, "currentTaskIndex", 1)
            compare(toast().message, "Deep Work complete. Up next: Break")
            compare(toast().type, "success")

            sql.advanceClock(10 * 60)
            tryCompare(findChild(session, "clockText"), "text", "10:00")
            click(session, "completeButton")
            compare(toast().message, "Break complete")
            verify(findChild(session, "summaryView").visible)
            compare(findChild(session, "summaryTitle").text, "Session Complete!")
            compare(findChild(session, "totalTime").text, "50m")
            compare(findChild(session, "plannedTime").text, "1h")
            compare(findChild(session, "completedStat").text, "2/2")
            compare(findChild(session, "skippedStat").text, "0")
            compare(findChild(session, "efficiencyStat").text, "83%")
            compare(page._currentTab, 2)
        }

        // The session bar counts the whole session's time against the whole plan, the ring the
        // current task's time against that task.
        function test_sessionBarCountsTheWholeSession_data() {
            return [
                { tag: "first task half done", run: [10 * 60], task: 10 / 20, session: 10 / 60 },
                { tag: "second task begun", run: [20 * 60 + 1, 10 * 60], task: 10 / 40, session: 30 / 60 },
                { tag: "second task after a skip", run: [5 * 60, "skip", 20 * 60], task: 20 / 40, session: 25 / 60 },
            ]
        }
        function test_sessionBarCountsTheWholeSession(data) {
            rightNowVM.addToPlan(addPreset("Read", 20), 20)
            rightNowVM.addToPlan(addPreset("Write", 40, "pencil"), 40)
            rightNowVM.startSession()
            const session = findChild(page, "sessionScreen")
            for (const step of data.run) {
                if (step === "skip") {
                    click(session, "skipButton")
                } else {
                    sql.advanceClock(step)
                    wait(300)
                }
            }
            const bar = findChild(session, "sessionBar")
            const ring = findChild(session, "ring")
            tryVerify(() => Math.abs(bar.value - data.session) < 0.002, 2000,
                      "session bar at " + bar.value + ", wanted " + data.session)
            verify(Math.abs(ring.progress - data.task) < 0.002, "ring at " + ring.progress + ", wanted " + data.task)
        }

        function test_summaryFigures_data() {
            return [
                { tag: "empty", stats: {}, total: "0m", planned: "0m", done: "0/0", skipped: "0", eff: "0%" },
                { tag: "three quarters", stats: { totalActualMinutes: 45, totalPlannedMinutes: 60,
                      tasksCompleted: 3, totalTasks: 4, tasksSkipped: 1 },
                  total: "45m", planned: "1h", done: "3/4", skipped: "1", eff: "75%" },
                { tag: "no plan divides by one", stats: { totalActualMinutes: 7 },
                  total: "7m", planned: "0m", done: "0/0", skipped: "0", eff: "700%" },
                { tag: "over plan", stats: { totalActualMinutes: 50, totalPlannedMinutes: 40 },
                  total: "50m", planned: "40m", done: "0/0", skipped: "0", eff: "125%" }
            ]
        }
        function test_summaryFigures(data) {
            const session = findChild(page, "sessionScreen")
            session.completionStats = data.stats
            session.showCompletion = true
            compare(findChild(session, "totalTime").text, data.total)
            compare(findChild(session, "plannedTime").text, data.planned)
            compare(findChild(session, "completedStat").text, data.done)
            compare(findChild(session, "skippedStat").text, data.skipped)
            compare(findChild(session, "efficiencyStat").text, data.eff)
        }

        function test_clockText_data() {
            return [[0, "00:00"], [59, "00:59"], [60, "01:00"], [3599, "59:59"], [3600, "60:00"],
                    [5400, "90:00"]].map(r => ({ tag: String(r[0]), seconds: r[0], text: r[1] }))
        }
        function test_clockText(data) {
            compare(findChild(page, "sessionScreen")._formatTime(data.seconds), data.text)
        }

        function test_durationField_data() {
            return [
                { tag: "1 2 0 gives 120", keys: [Qt.Key_1, Qt.Key_2, Qt.Key_0], shown: "120", minutes: 120 },
                { tag: "fourth digit refused", keys: [Qt.Key_1, Qt.Key_2, Qt.Key_0, Qt.Key_5], shown: "120",
                  minutes: 120 },
                { tag: "0 sends nothing", keys: [Qt.Key_0], shown: "0", minutes: 25 },
                { tag: "trailing m", keys: [Qt.Key_4, Qt.Key_5, Qt.Key_M], shown: "45m", minutes: 45 },
                { tag: "letters refused", keys: [Qt.Key_X, Qt.Key_3], shown: "3", minutes: 3 }
            ]
        }
        function test_durationField(data) {
            const id = addPreset("Read", 25)
            buildPlan([id, id])
            const field = findChild(planRow(1), "durationField")
            mouseClick(field)
            verify(field.activeFocus)
            compare(field.text, "25")
            field.selectAll()
            key(Qt.Key_Delete)
            for (const k of data.keys)
                key(k)
            compare(field.text, data.shown)
            compare(rightNowVM.currentPlan[1].durationMinutes, data.minutes)
            verify(field.activeFocus)
            field.focus = false
            compare(field.text, data.minutes + "m")
            compare(rightNowVM.currentPlan[0].durationMinutes, 25)
        }

        function test_lockedPageWarnsAndRefuses() {
            const id = addPreset("Deep Work", 30)
            rightNowVM.addToPlan(id, 30)
            rightNowVM.startSession()
            page._currentTab = 0
            const library = findChild(page, "presetLibrary")
            waitForRendering(library)
            compare(findChild(library, "librarySubtitle").text,
                    "A session is running \u2014 presets can be added once it ends")
            click(library, "presetCard_" + id)
            compare(rightNowVM.planItemCount, 1)
            compare(toast().message, "A session is running. Finish or abandon it to change the plan.")
            compare(toast().type, "warning")

            library.deletePreset(id)
            compare(toast().message, "Finish or abandon the current session before deleting a preset.")
            verify(!findChild(page, "confirmDeletePresetDialog").dialogVisible)

            showPlanBuilder()
            verify(findChild(page, "lockBanner").visible)
            verify(!findChild(page, "loadButton").enabled)
            verify(findChild(page, "saveButton").visible)
            verify(!findChild(page, "clearButton").enabled)
            verify(!findChild(page, "quickAdd").enabled)
            click(page, "viewSessionButton")
            compare(page._currentTab, 2)
        }

        function test_deletePresetMessage() {
            const reading = addPreset("Reading", 25)
            const other = addPreset("Other", 10)
            const unused = addPreset("Break", 5)
            rightNowVM.addToPlan(reading, 25)
            rightNowVM.saveAsTemplate("Only reading")
            rightNowVM.addToPlan(other, 10)
            rightNowVM.saveAsTemplate("Mixed")
            rightNowVM.removeFromPlan(1)

            page._confirmDeletePreset(unused)
            const confirm = findChild(page, "confirmDeletePresetDialog")
            compare(confirm.message, "Delete \u201CBreak\u201D? It isn't used in any templates or past sessions."
                    + " This can't be undone.")
            click(confirm, "cancelButton")
            compare(rightNowVM.presetTasks.length, 3)

            page._confirmDeletePreset(reading)
            compare(confirm.message, "Delete \u201CReading\u201D? It will be removed from 2 templates."
                    + " 1 template has no other tasks and will be deleted."
                    + " 1 item in your current plan will be removed. This can't be undone.")
            compare(confirm.targetPresetId, reading)
            click(confirm, "confirmButton")
            compare(confirm.targetPresetId, -1)
            compare(rightNowVM.presetTasks.length, 2)
            compare(rightNowVM.planItemCount, 0)
            compare(rightNowVM.templates.length, 1)

            page._confirmDeletePreset(9999)
            verify(confirm.message.startsWith("Delete \u201Cthis preset\u201D?"))
        }

        function test_libraryAndEditorRoundTrip() {
            const library = findChild(page, "presetLibrary")
            waitForRendering(library)
            verify(findChild(library, "libraryEmpty").visible)
            click(library, "newPresetButton")
            const dialog = findChild(page, "presetDialog")
            verify(findChild(dialog, "presetFrame").dialogVisible)
            compare(findChild(dialog, "presetFrame").title, "New Preset")
            key(Qt.Key_A)
            click(dialog, "confirmButton")
            compare(rightNowVM.presetTasks.length, 1)
            const id = rightNowVM.presetTasks[0].id

            waitForRendering(library)
            const card = findChild(library, "presetCard_" + id)
            compare(findChild(card, "presetEmoji").text, "\uD83C\uDFAF")
            click(card, "editButton")
            compare(findChild(dialog, "presetFrame").title, "Edit Preset")
            compare(dialog.editId, id)
            click(dialog, "deleteButton")
            const confirm = findChild(page, "confirmDeletePresetDialog")
            verify(confirm.dialogVisible)
            click(confirm, "confirmButton")
            compare(rightNowVM.presetTasks.length, 0)

            // Adding from a card goes through the page into the plan.
            const read = addPreset("Read", 0)
            waitForRendering(library)
            click(findChild(library, "presetCard_" + read), "addButton")
            compare(planNames(), ["Read:25"])
        }

        function test_templateLoadTurnsToPlanBuilder() {
            const id = addPreset("Read", 20)
            rightNowVM.addToPlan(id, 20)
            rightNowVM.saveAsTemplate("Evening")
            rightNowVM.clearPlan()
            showPlanBuilder()
            click(page, "loadButton")
            page._currentTab = 0
            const dialog = findChild(page, "templateDialog")
            const card = findChild(dialog, "templateCard_" + rightNowVM.templates[0].id)
            waitForRendering(card)
            mouseClick(card, 40, 20)
            compare(planNames(), ["Read:20"])
            compare(page._currentTab, 1)
        }

        function test_emojiMap_data() {
            return [
                { tag: "mail", name: "mail", emoji: "\u2709" },
                { tag: "target", name: "target", emoji: "\uD83C\uDFAF" },
                { tag: "coffee", name: "coffee", emoji: "\u2615" },
                { tag: "users", name: "users", emoji: "\uD83D\uDC65" },
                { tag: "activity", name: "activity", emoji: "\uD83C\uDFC3" },
                { tag: "book", name: "book", emoji: "\uD83D\uDCD6" },
                { tag: "clipboard", name: "clipboard", emoji: "\uD83D\uDCCB" },
                { tag: "palette", name: "palette", emoji: "\uD83C\uDFA8" },
                { tag: "star", name: "star", emoji: "\u2B50" },
                { tag: "heart", name: "heart", emoji: "\u2665" },
                { tag: "empty", name: "", emoji: "\uD83C\uDFAF" },
                { tag: "missing", name: undefined, emoji: "\uD83C\uDFAF" },
                { tag: "unknown", name: "briefcase", emoji: "B" },
                { tag: "case matters", name: "Mail", emoji: "M" },
                { tag: "trailing blank", name: "mail ", emoji: "M" },
                { tag: "unknown accented", name: "\u00E9t\u00E9", emoji: "\u00C9" }
            ]
        }
        function test_emojiMap(data) {
            compare(page._emojiForIcon(data.name), data.emoji)
            compare(findChild(page, "presetLibrary")._emojiForIcon(data.name === undefined ? "target" : data.name || "target"),
                    data.name ? data.emoji : "\uD83C\uDFAF")
        }

        function test_planRowsShowStoredIcon() {
            const plain = addPreset("Plain", 10, "")
            const odd = addPreset("Odd", 10, "rocket")
            buildPlan([plain, odd])
            compare(findChild(planRow(0), "rowEmoji").text, "\uD83C\uDFAF")
            compare(findChild(planRow(1), "rowEmoji").text, "R")
            compare(findChild(findChild(page, "quickRow_" + odd), "quickEmoji").text, "R")
        }
    }
}

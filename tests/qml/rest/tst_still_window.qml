import QtQuick
import QtTest

// A window left alone draws nothing while nothing on it changes, in every state of every page:
// no decoration, timer or hidden screen keeps it drawing. A running session's clock is the one
// thing that changes by itself, once a second, and only while it shows.
Item {
    width: 200
    height: 100

    TestCase {
        name: "StillWindow"
        when: windowShown

        property var win: null
        readonly property int watchMs: 3000

        function initTestCase() {
            Prefs.set("welcome.seen", true)
            win = realWindow.open(1280, 800)
            verify(win)
            // The start has settled once the pages it builds ahead are there.
            tryVerify(() => win.pagesBuilt, 20000, "the pages were not built ahead")
        }
        function cleanupTestCase() {
            if (rightNowVM.isSessionActive)
                rightNowVM.abandonSession()
            realWindow.close(win)
        }

        function focusPage() {
            return win._pageItem(4)
        }
        function planTwoPresets() {
            const presets = rightNowVM.presetTasks
            verify(presets.length >= 2, "no presets to plan with")
            rightNowVM.clearPlan()
            rightNowVM.addToPlan(presets[0].id, 25)
            rightNowVM.addToPlan(presets[1].id, 30)
        }
        // Shows the state as a user gets there, with a touch of the pointer, then leaves the
        // window alone until it counts as idle and what the change set moving has ended.
        function show(page, arrange) {
            win.navigate(page)
            if (arrange)
                arrange()
            mouseMove(win.contentItem, win.width - 4, 4)
            tryVerify(() => !appSystem.userIdle, 1000, "the pointer did not count as input")
            tryVerify(() => appSystem.userIdle, 5000, "never idle")
            wait(400)
        }
        function framesWhileLeftAlone() {
            const before = realWindow.frames()
            wait(watchMs)
            return realWindow.frames() - before
        }
        // A loaded machine wakes the watch late, so a clock's bound follows the seconds that
        // really passed; one frame more covers a tick whose drawing lands in two frames.
        function clockFramesAllowed(startedAt) {
            return Math.ceil((Date.now() - startedAt) / 1000) + 1
        }

        function test_nothingDrawsWhileNothingChanges_data() {
            return [
                { tag: "home", page: 0 },
                { tag: "home, customising", page: 0, arrange: () => win._pageItem(0).editing = true,
                  after: () => win._pageItem(0).editing = false },
                { tag: "calendar, month", page: 1, arrange: () => calendarVM.viewMode = 0 },
                { tag: "calendar, week", page: 1, arrange: () => calendarVM.viewMode = 1 },
                { tag: "calendar, day", page: 1, arrange: () => calendarVM.viewMode = 2 },
                { tag: "calendar, year", page: 1, arrange: () => calendarVM.viewMode = 3 },
                { tag: "calendar, agenda", page: 1, arrange: () => calendarVM.viewMode = 4 },
                { tag: "tasks", page: 2 },
                { tag: "journal", page: 3 },
                { tag: "focus, presets", page: 4, arrange: () => focusPage()._currentTab = 0 },
                { tag: "focus, empty plan", page: 4,
                  arrange: () => { rightNowVM.clearPlan(); focusPage()._currentTab = 1 } },
                { tag: "focus, a plan to start", page: 4,
                  arrange: () => { planTwoPresets(); focusPage()._currentTab = 1 } },
                { tag: "focus, no session", page: 4, arrange: () => {
                    findChild(focusPage(), "sessionScreen").dismissCompletion()
                    focusPage()._currentTab = 2
                } },
                { tag: "style", page: 5 },
                { tag: "settings", page: 6 },
            ]
        }
        function test_nothingDrawsWhileNothingChanges(data) {
            if (rightNowVM.isSessionActive)
                rightNowVM.abandonSession()
            show(data.page, data.arrange)
            const frames = framesWhileLeftAlone()
            if (data.after)
                data.after()
            compare(frames, 0)
        }

        // While a session runs, its clock changes once a second where it shows, and elsewhere
        // the window stays still; paused, or ended, nothing moves.
        function test_aSessionDrawsOnlyItsClock_data() {
            return [
                { tag: "on its own screen", page: 4, least: 2, clock: true },
                { tag: "on the plan builder", page: 4, tab: 1, least: 0, most: 0 },
                { tag: "on home", page: 0, least: 0, most: 0 },
                { tag: "on the calendar", page: 1, least: 0, most: 0 },
                { tag: "on tasks", page: 2, least: 0, most: 0 },
                { tag: "paused, on its own screen", page: 4, paused: true, least: 0, most: 0 },
                { tag: "ended, its summary", page: 4, ended: true, least: 0, most: 0 },
            ]
        }
        function test_aSessionDrawsOnlyItsClock(data) {
            if (!rightNowVM.isSessionActive) {
                planTwoPresets()
                rightNowVM.startSession()
            }
            verify(rightNowVM.isSessionActive, "no session started")
            if (data.paused)
                rightNowVM.pauseSession()
            if (data.ended)
                rightNowVM.abandonSession()
            show(data.page, () => focusPage()._currentTab = data.tab === undefined ? 2 : data.tab)
            const startedAt = Date.now()
            const frames = framesWhileLeftAlone()
            const most = data.clock ? clockFramesAllowed(startedAt) : data.most
            if (data.paused)
                rightNowVM.resumeSession()
            verify(frames >= data.least && frames <= most,
                   frames + " frames in " + (Date.now() - startedAt) + " ms, wanted " + data.least
                   + " to " + most)
        }
    }
}

import QtQuick
import QtTest

// In the real window: a calendar feed linked on the settings page brings in what was due in the
// last fourteen days, the fourteenth day included, and the tasks page lists it; an item a day
// older stays out. The feed is a file of the tests, its quiz due on 20 December 2023.
Item {
    width: 200
    height: 100

    TestCase {
        name: "SchoolFeed"
        when: windowShown

        property var win: null
        readonly property string feed: Qt.resolvedUrl("../../integrations/feeds/canvas-feed.ics")

        function pageItem(index) {
            win.navigate(index)
            const page = win._pageItem(index)
            waitForRendering(page)
            return page
        }
        function shown(parentItem, name) {
            const found = findChild(parentItem, name)
            verify(found, "no " + name)
            return found
        }
        function bringIntoView(item) {
            for (let at = item.parent; at; at = at.parent) {
                if ("contentY" in at && "flickableDirection" in at) {
                    const top = item.mapToItem(at.contentItem, 0, 0).y
                    at.contentY = Math.max(0, Math.min(top - 40, at.contentHeight - at.height))
                    waitForRendering(at)
                    return
                }
            }
        }
        function tap(item) {
            bringIntoView(item)
            mouseClick(item)
        }
        // The titles the tasks page shows in its list.
        function listedTasks() {
            const list = shown(pageItem(2), "taskList")
            waitForRendering(list)
            return realWindow.shownTexts(list.contentItem, "taskTitle")
        }

        function initTestCase() {
            Prefs.set("welcome.seen", true)
            win = realWindow.open(1280, 800)
            verify(win)
        }
        function cleanupTestCase() {
            realWindow.close(win)
            realWindow.unpinClock()
        }
        function cleanup() {
            if (canvasSync.connected)
                canvasSync.disconnectFeed(true)
            realWindow.closeAll(win)
            compare(realWindow.warnings(), [])
        }

        function test_itemsOfTheLastFourteenDaysAreListed_data() {
            return [
                { tag: "due 14 days ago", now: "2024-01-03T10:00:00", listed: true },
                { tag: "due 15 days ago", now: "2024-01-04T10:00:00", listed: false }
            ]
        }
        function test_itemsOfTheLastFourteenDaysAreListed(row) {
            realWindow.pinClock(row.now)
            const settings = pageItem(6)
            tap(shown(settings, "feedButton"))
            const field = shown(settings, "feedField")
            tryVerify(() => field.visible)
            tap(field)
            realWindow.type(win, feed)
            tap(shown(settings, "connectButton"))
            tryVerify(() => canvasSync.connected && !canvasSync.syncing, 10000, "the feed did not sync")
            compare(canvasSync.lastError, "")

            const titles = listedTasks()
            verify(titles.indexOf("Lab report") >= 0, "the feed's tasks are not listed: " + titles)
            compare(titles.indexOf("Old quiz") >= 0, row.listed, "listed: " + titles)
            compare(realWindow.count("SELECT COUNT(*) FROM tasks WHERE title = 'Old quiz'"),
                    row.listed ? 1 : 0)
        }
    }
}

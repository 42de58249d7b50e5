import QtQuick
import QtTest

// Every page lives as long as the window: the start shows Home, the other pages are built
// ahead once it has settled, and a page visited before or while it is being built shows whole
// at once. A page built ahead follows the data while hidden.
Item {
    width: 200
    height: 100

    TestCase {
        name: "PagesAhead"
        when: windowShown

        property var win: null
        readonly property var pageNames: ["homePage", "calendarPage", "tasksPage", "journalPage",
                                          "rightNowPage", "stylePage", "settingsPage"]

        function loader(index) {
            return findChild(win, "pages").children[index]
        }
        function titlesShown() {
            return realWindow.shownTexts(findChild(loader(2).item, "taskList").contentItem,
                                         "taskTitle")
        }

        function init() {
            Prefs.set("welcome.seen", true)
            win = realWindow.open(1280, 800)
            verify(win)
        }
        function cleanup() {
            realWindow.close(win)
            win = null
            compare(realWindow.warnings(), [])
        }

        function test_everyPageIsBuiltOnceTheStartHasSettled() {
            compare(win.currentPage, 0)
            tryVerify(() => win.pagesBuilt, 20000, "the pages were not built ahead")
            const content = findChild(win, "content")
            for (let i = 0; i < pageNames.length; ++i) {
                const page = findChild(win, pageNames[i])
                verify(page, "no " + pageNames[i])
                compare(page.visible, i === 0, pageNames[i])
                // Laid out for the window already, so its first showing moves nothing.
                compare(page.width, content.width, pageNames[i])
                compare(page.height, content.height, pageNames[i])
            }
        }

        // Where every item of a page stands, how large it is and the picture it shows.
        function layoutOf(page) {
            const spots = []
            const walk = (item, path) => {
                const at = item.mapToItem(page, 0, 0)
                spots.push(path + " " + (item.objectName || "") + " " + Math.round(at.x * 10) / 10 + ","
                           + Math.round(at.y * 10) / 10 + " " + Math.round(item.width * 10) / 10 + "x"
                           + Math.round(item.height * 10) / 10
                           + (item.source !== undefined ? " " + item.source + " " + item.status : ""))
                for (let i = 0; i < item.children.length; ++i)
                    walk(item.children[i], path + "/" + i)
            }
            walk(page, "")
            return spots
        }

        // A page built ahead is laid out while hidden as it will be shown, with its pictures:
        // showing it moves, resizes and asks for nothing, so its first frame has nothing to redo.
        function test_showingAPageBuiltAheadMovesNothing_data() {
            return [
                { tag: "Tasks", page: 2 },
                { tag: "Focus", page: 4 },
                { tag: "Style", page: 5 },
                { tag: "Settings", page: 6 }
            ]
        }
        function test_showingAPageBuiltAheadMovesNothing(data) {
            tryVerify(() => win.pagesBuilt, 20000, "the pages were not built ahead")
            const page = findChild(win, pageNames[data.page])
            const hidden = layoutOf(page)
            realWindow.key(win, Qt.Key_1 + data.page, Qt.ControlModifier)
            compare(win.currentPage, data.page)
            waitForRendering(page)
            const shown = layoutOf(page)
            const moved = shown.filter((spot, i) => spot !== hidden[i])
            compare(shown.length, hidden.length, "items made or removed by the showing")
            compare(moved.slice(0, 5), [], moved.length + " of " + shown.length + " items changed")
        }

        // The calendar built ahead has its month's day numbers while hidden, so its first
        // showing lays out no cell: every cell holds its day in the number the renderer draws.
        function test_theHiddenCalendarHoldsItsDayNumbers() {
            tryVerify(() => win.pagesBuilt, 20000, "the pages were not built ahead")
            const page = findChild(win, pageNames[1])
            verify(!page.visible)
            const days = []
            const walk = item => {
                if ((item.objectName === "cellNumberText" || item.objectName === "cellNumber")
                        && item.text !== "")
                    days.push(item.text)
                for (let i = 0; i < item.children.length; ++i)
                    walk(item.children[i])
            }
            walk(page)
            compare(days.length, 42, days.join(" "))
        }

        // A task added while the page is hidden is on it at its first showing, before any
        // frame, as is everything the page lists.
        function test_aPageBuiltAheadFollowsTheData() {
            tryVerify(() => win.pagesBuilt, 20000, "the pages were not built ahead")
            verify(taskVM.createTask({ title: "Written while hidden", priority: 2 }) > 0)
            realWindow.key(win, Qt.Key_3, Qt.ControlModifier)
            compare(win.currentPage, 2)
            verify(titlesShown().indexOf("Written while hidden") >= 0, titlesShown().join(", "))
        }

        // The calendar is caught while it is being built, Settings before its turn came: each
        // visit finishes or builds its page at once, whole, and the others are still built.
        function test_aVisitDuringTheBuildShowsThePageWhole_data() {
            return [
                { tag: "the page being built", page: 1, leaf: "monthView" },
                { tag: "a page not yet built", page: 6, leaf: "eraseDialog" }
            ]
        }
        function test_aVisitDuringTheBuildShowsThePageWhole(data) {
            // The build ahead starts now instead of after the settling, and the key comes
            // before it could take a slice.
            win.pagesAheadAfterMs = 600000
            findChild(win, "pagesAhead")._buildNext()
            compare(loader(1).status, Loader.Loading, "the calendar is not being built ahead")
            verify(!loader(6).item)
            realWindow.key(win, Qt.Key_1 + data.page, Qt.ControlModifier)
            compare(win.currentPage, data.page)
            compare(loader(data.page).status, Loader.Ready)
            const page = findChild(win, pageNames[data.page])
            verify(page && page.visible)
            verify(findChild(page, data.leaf), "no " + data.leaf)
            tryVerify(() => win.pagesBuilt, 20000, "the other pages were not built")
            for (const name of pageNames)
                verify(findChild(win, name), "no " + name)
        }
    }
}

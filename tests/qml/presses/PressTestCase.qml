import QtQuick
import QtTest

// The frame of every press test: the seeded database, the real window at a size every page
// lays out in full, motion off (the fades would only slow each press down), and the crawl.
// A file names its table, the surfaces it presses into, and where its crawls start:
//
//   PressTestCase {
//       name: "HomePresses"
//       crawlInto: ["countdownMenu"]
//       table: ({ "home | homeScroller/customizeButton": { effect: "view" }, ... })
//       function test_everyControl() { crawlAll([{ name: "home", open: () => page(0) }]) }
//   }
TestCase {
    id: testCase

    when: windowShown

    property var table: ({})
    property var crawlInto: []
    property var lasting: []
    // While a table is written: every press and what it did, in the log.
    property bool tell: false

    // What every dialog frame has: rows for any surface.
    readonly property var frameRows: ({
        "* | panel/MouseArea": { effect: "none", reason: "the panel takes the presses between its controls" },
        "* | searchPanel/MouseArea": { effect: "none", reason: "the panel takes the presses between its controls" }
    })

    property var win: null
    property var crawler: null
    readonly property alias world: seeded

    PressWorld { id: seeded }

    Component {
        id: crawlerComponent
        PressCrawler {}
    }

    // The page at index, at its top, in the window at its full width or at its narrowest (where
    // the pages lay out for a small window).
    function page(index, narrow) {
        const width = narrow === true ? win.minimumWidth : 1280
        // (A press may have left it full screen, or maximized on the way back.)
        if (win.visibility !== Window.Windowed)
            win.showNormal()
        if (win.width !== width) {
            win.width = width
            tryCompare(win.contentItem, "width", width)
        }
        win.navigate(index)
        const item = win._pageItem(index)
        if (index === 0)
            item.clock = () => world.now
        return item
    }

    // The dialog on top of the window's stack.
    function topDialog() {
        const stack = win._dialogStack
        return stack[stack.length - 1]
    }
    // A dialog opened over the home page; returns its frame.
    function opened(open) {
        page(0)
        open()
        tryVerify(() => win._dialogStack.length > 0)
        return topDialog()
    }

    // Crawls each start surface, then checks the table against what was found.
    function crawlAll(starts) {
        for (const start of starts)
            crawler.crawl(start.name, start.open, 0)
        const failures = crawler.report()
        verify(failures.length === 0, failures.length + " controls:\n" + failures.join("\n"))
    }

    function initTestCase() {
        Theme.setOverride("reduceMotion", true)
        world.seed()
        win = realWindow.open(1280, 900)
        verify(win)
        crawler = crawlerComponent.createObject(testCase, {
            test: testCase, win: win, table: Object.assign({}, frameRows, table), crawlInto: crawlInto, tell: tell, lasting: lasting,
            restoreData: world.restore })
        crawler.remember()
    }
    function cleanupTestCase() {
        realWindow.close(win)
    }
}

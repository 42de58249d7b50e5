import QtQuick
import QtTest

// The shared frame of the style tests: a first-run look, the real main window on the style
// page, and no QML warning allowed.
TestCase {
    id: testCase

    when: windowShown

    property var win: null
    property var page: null

    function find(name, from) {
        const item = findChild(from || win.contentItem, name)
        verify(item !== null, "found " + name)
        return item
    }

    // Scrolls the page so the item is on screen, then returns it.
    function reveal(item) {
        const scroller = find("styleScroller", page)
        const p = item.mapToItem(scroller.contentItem, 0, 0)
        scroller.contentY = Math.max(0, Math.min(p.y - 60, scroller.contentHeight - scroller.height))
        waitForRendering(win.contentItem)
        return item
    }

    function click(item, button) {
        reveal(item)
        mouseClick(item, item.width / 2, item.height / 2, button || Qt.LeftButton)
    }

    function tile(id) { return find("themeTile-" + id, page) }
    function badgeShown(id) { return find("checkBadge", tile(id)).visible }
    function toaster() { return find("toaster") }

    function openWindow() {
        win = Qt.createComponent("qrc:/qt/qml/TandryPlanner/qml/Main.qml").createObject(null)
        verify(win !== null)
        win.visible = true
        win.navigate(5)
        page = find("stylePage")
        waitForRendering(win.contentItem)
    }

    function closeWindow() {
        if (win)
            win.destroy()
        win = null
        page = null
        wait(0)
    }

    // Stops the services and starts them again on the same profile, with a new window.
    function restart() {
        closeWindow()
        services.restart()
        Prefs.set("welcome.seen", true)
        openWindow()
    }

    function init() {
        services.forgetStyle()
        Prefs.set("welcome.seen", true)
        openWindow()
    }

    function cleanup() {
        closeWindow()
        compare(qmlWarnings.take(), [], "no QML warnings")
    }
}

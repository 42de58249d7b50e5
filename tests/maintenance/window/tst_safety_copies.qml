import QtQuick
import QtTest

// In the real window: each import and each erase keeps the data it replaces in a file of its
// own, whatever else happens that day. Two imports and an erase on one day, then "Back up now":
// every copy still holds its data, the day's backup holds what it held, each message names the
// file that holds the data, and the settings page lists the copies with a Restore each.
Item {
    width: 200
    height: 100

    SignalSpy {
        id: completions
        target: dataManager
        signalName: "importCompleted"
    }

    TestCase {
        name: "SafetyCopies"
        when: windowShown

        property var win: null
        property var settings: null
        readonly property string today: Qt.formatDate(new Date(), "yyyy-MM-dd")

        function part(name) {
            const found = findChild(settings, name)
            verify(found, "no " + name)
            return found
        }
        // Scrolled into view first, as the user would.
        function click(item) {
            const scroller = part("settingsScroller")
            const y = item.mapToItem(scroller.contentItem, 0, 0).y
            scroller.contentY = Math.max(0, Math.min(y - 60, scroller.contentHeight - scroller.height))
            waitForRendering(settings)
            mouseClick(item)
        }
        function events(count) {
            verify(realWindow.exec("DELETE FROM events"))
            for (let i = 0; i < count; ++i)
                verify(realWindow.exec("INSERT INTO events (title, start_time, end_time) VALUES ('Event "
                                       + i + "', '" + today + "T09:00:00', '" + today + "T10:00:00')"))
            eventVM.refresh()
        }
        function exportTo(name) {
            const path = realWindow.file(name)
            verify(dataManager.exportToJson(path))
            tryCompare(dataManager, "busy", false)
            return path
        }
        // The quoted file of a message, and the events that file holds.
        function named(message) {
            const path = message.split("\u201C")[1].split("\u201D")[0]
            return { path: path, events: realWindow.countIn(path, "SELECT COUNT(*) FROM events") }
        }
        function completed(start) {
            completions.clear()
            start()
            completions.wait(20000)
            const args = completions.signalArguments[0]
            verify(args[0], args[1])
            return args[1]
        }

        function initTestCase() {
            Prefs.set("welcome.seen", true)
            win = realWindow.open(1280, 800)
            verify(win)
            win.navigate(6)
            settings = win._pageItem(6)
            waitForRendering(settings)
        }
        function cleanupTestCase() {
            realWindow.close(win)
        }
        function cleanup() {
            realWindow.closeAll(win)
            compare(realWindow.warnings(), [])
        }

        function test_twoImportsAndAnEraseOnOneDayEachKeepTheirCopy() {
            const one = (events(1), exportTo("one.json"))
            const two = (events(2), exportTo("two.json"))
            events(3)
            verify(appSystem.backupNow())
            const daily = appSystem.backups[0]
            compare(daily.fileName, "tandry-" + today + ".db")
            compare(realWindow.countIn(daily.path, "SELECT COUNT(*) FROM events"), 3)

            const first = named(completed(() => dataManager.importFromJson(one)))
            const second = named(completed(() => dataManager.importFromJson(two)))
            const erase = named(completed(() => {
                click(part("eraseButton"))
                verify(part("eraseDialog").dialogVisible)
                mouseClick(findChild(part("eraseDialog"), "confirmButton"))
            }))
            compare(realWindow.count("SELECT COUNT(*) FROM events"), 0)
            // Each file holds what its step replaced; the day's backup is as it was.
            compare([first.events, second.events, erase.events], [3, 1, 2])
            verify(first.path.includes("before-import-"), first.path)
            verify(second.path.includes("before-import-"), second.path)
            verify(erase.path.includes("before-erase-"), erase.path)
            compare(realWindow.countIn(daily.path, "SELECT COUNT(*) FROM events"), 3)
            compare(appSystem.backups.length, 1)

            // The day's backup taken again replaces only the day's backup.
            click(part("backUpNowButton"))
            compare(realWindow.countIn(daily.path, "SELECT COUNT(*) FROM events"), 0)
            compare([first, second, erase].map(c => realWindow.countIn(c.path, "SELECT COUNT(*) FROM events")),
                    [3, 1, 2])

            // The page lists the copies apart, newest first, each with its Restore.
            const copies = appSystem.safetyCopies.map(c => c.path)
            compare(copies, [erase.path, second.path, first.path])
            const rowsShown = findAll(settings, i => i.objectName === "safetyCopyRow")
            compare(rowsShown.length, 3)
            verify(findChild(rowsShown[0], "backupLabel").text.startsWith("Before erase  \u00B7  Today at "))
            verify(findChild(rowsShown[2], "backupLabel").text.startsWith("Before import  \u00B7  Today at "))
            compare(findAll(settings, i => i.objectName === "backupRow").length, 1)
            click(findChild(rowsShown[2], "restoreButton"))
            const dialog = part("restoreDialog")
            verify(dialog.dialogVisible)
            compare(dialog.path, first.path)
            verify(dialog.message.startsWith("Tandry goes back to how everything was just before the import today at "),
                   dialog.message)
            mouseClick(findChild(dialog, "cancelButton"))
            tryVerify(() => !dialog.dialogVisible)
        }

        function findAll(root, test) {
            const found = []
            const walk = item => {
                if (test(item))
                    found.push(item)
                for (let i = 0; i < item.children.length; ++i)
                    walk(item.children[i])
            }
            walk(root)
            return found
        }
    }
}

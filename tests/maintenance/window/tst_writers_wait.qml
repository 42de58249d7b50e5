import QtQuick
import QtTest

// In the real window: while a JSON import replaces everything, the other writers stay out of
// it. The calendar feed's sync, when its time comes, waits and is written into the imported data
// once the import is done; a schedule import is refused with a message saying why. Nothing they
// do lands in the middle of the import or is lost.
Item {
    width: 200
    height: 100

    TestCase {
        name: "WritersWait"
        when: windowShown

        property var win: null
        readonly property string file: realWindow.file("with-feed.json")
        readonly property string feedTasks: "SELECT COUNT(*) FROM tasks WHERE source = 'canvas'"

        function initTestCase() {
            Prefs.set("welcome.seen", true)
            // The feed's items are of January 2024.
            realWindow.pinClock("2024-01-10T12:00:00")
            win = realWindow.open(1280, 800)
            verify(win)
        }
        function cleanupTestCase() {
            realWindow.releaseWrites()
            realWindow.close(win)
            realWindow.unpinClock()
        }
        function cleanup() {
            compare(realWindow.warnings(), [])
        }

        // A connected feed whose items the planner lacks, so its next sync adds them, and a
        // file that holds the feed's link but none of its items.
        function prepare() {
            if (!canvasSync.connected) {
                verify(canvasSync.connectFeed(Qt.resolvedUrl("../../integrations/feeds/canvas-feed.ics")))
                tryVerify(() => !canvasSync.syncing, 10000)
                compare(canvasSync.lastError, "")
            }
            verify(realWindow.exec("DELETE FROM tasks"))
            verify(realWindow.exec("DELETE FROM events WHERE source = 'canvas'"))
            verify(realWindow.exec("DELETE FROM user_settings WHERE key = 'canvas.knownIds'"))
            verify(realWindow.exec("INSERT INTO tasks (id, title) VALUES (500, 'Imported essay')"))
            verify(dataManager.exportToJson(file))
            tryCompare(dataManager, "busy", false)
            verify(realWindow.exec("INSERT INTO tasks (title) VALUES ('Replaced by the import')"))
        }

        function test_aSyncDueDuringTheImportWaitsAndAScheduleImportIsRefused() {
            prepare()
            verify(scheduleImporter.preview([Qt.resolvedUrl("../../integrations/printouts/schedule-two-weeks-chromium.pdf")]).ok)
            verify(realWindow.holdWrites())
            verify(dataManager.importFromJson(file))
            tryCompare(dataManager, "step", "Writing the imported data\u2026", 10000)
            // What the three-hourly timer does.
            canvasSync.syncNow()
            const refused = scheduleImporter.applyImport(scheduleImporter.lastOptions())
            compare(refused.ok, false)
            compare(refused.error, "Tandry is importing your data. Try again once it's done.")
            tryVerify(() => canvasSync.syncing)

            realWindow.releaseWrites()
            tryCompare(dataManager, "replacing", false, 20000)
            tryVerify(() => !canvasSync.syncing, 10000)
            compare(canvasSync.lastError, "")
            // The file's rows, and the feed's items written into them after the import.
            compare(realWindow.rows("SELECT title FROM tasks WHERE source IS NULL ORDER BY id"),
                    ["Imported essay"])
            verify(realWindow.count(feedTasks) > 0)
            compare(realWindow.count("SELECT COUNT(*) FROM events WHERE source = 'starbucks'"), 0)
        }

        // A sync already writing when the import is asked for ends first, whole; then the import
        // replaces everything. Neither writes into the other.
        function test_anImportWaitsForTheSyncUnderWay() {
            prepare()
            verify(realWindow.holdWrites())
            canvasSync.syncNow()
            tryVerify(() => canvasSync.syncing)
            wait(100)
            verify(dataManager.importFromJson(file))
            tryCompare(dataManager, "step", "Waiting for a sync to finish\u2026")
            wait(200)
            compare(dataManager.step, "Waiting for a sync to finish\u2026")
            verify(canvasSync.syncing)

            realWindow.releaseWrites()
            tryCompare(dataManager, "replacing", false, 20000)
            verify(!canvasSync.syncing)
            compare(canvasSync.lastError, "")
            compare(realWindow.rows("SELECT title FROM tasks ORDER BY id"), ["Imported essay"])
        }
    }
}

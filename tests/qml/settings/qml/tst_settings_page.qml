import QtQuick
import QtTest

Item {
    id: root
    width: 400
    height: 300

    Component {
        id: updaterStandIn
        QtObject {
            property string state: "idle"
            property string availableVersion: "2.2.0"
            property string currentVersion: "2.1.2"
            property double progress: 0.456
            property string error: "The update's signature didn't match."
            property bool autoCheck: true
            property string updateHost: "updates.example.test"
            function check(quiet) {}
            function installUpdate() {}
        }
    }
    Component {
        id: systemStandIn
        QtObject {
            property string version: "2.1.2"
            property string buildDate: "2026-12-01"
            property bool startWithWindows: false
            property bool closeToTray: true
            property bool trayAvailable: false
            property bool fullScreen: false
            property var lastBackup: new Date(NaN)
            property var backups: []
        }
    }

    TestCase {
        name: "SettingsPage"
        when: windowShown

        property var win: null
        property var page: null

        function part(name) { return findChild(page, name) }
        function toaster() { return findChild(win.contentItem, "toaster") }
        function findAll(item, test, out) {
            out = out || []
            if (test(item))
                out.push(item)
            const kids = item.children || []
            for (let i = 0; i < kids.length; ++i)
                findAll(kids[i], test, out)
            return out
        }
        // Scrolls the page so the item is on screen, then clicks it.
        function click(item, button) {
            const scroller = part("settingsScroller")
            const y = item.mapToItem(scroller.contentItem, 0, 0).y
            scroller.contentY = Math.max(0, Math.min(y - 60, scroller.contentHeight - scroller.height))
            mouseClick(item, item.width / 2, item.height / 2, button || Qt.LeftButton)
        }
        function clickSegment(control, label) {
            click(findAll(control, i => i.modelData === label)[0])
        }
        function confirm(dialogName) {
            const dialog = part(dialogName)
            verify(dialog.dialogVisible)
            mouseClick(findChild(dialog, "confirmButton"))
        }
        function openWindow() {
            win = Qt.createComponent("qrc:/qt/qml/TandryPlanner/qml/Main.qml").createObject(null)
            verify(win !== null)
            win.visible = true
            win.navigate(6)
            page = findChild(win.contentItem, "settingsPage")
            verify(page !== null)
        }
        function closeWindow() {
            win.destroy()
            win = null
            page = null
            wait(0)
        }

        function init() {
            failOnWarning(/./)
            SettingsManager.firstDayOfWeek = 1
            SettingsManager.use24Hour = false
            SettingsManager.notificationsEnabled = true
            SettingsManager.defaultReminderMinutes = 15
            Holidays.enabled = true
            appSystem.closeToTray = true
            appSystem.startWithWindows = false
            appUpdater.autoCheck = true
            Prefs.set("profile.name", "")
            Prefs.set("welcome.seen", true)
            sql.breakBackups(false)
            sql.publishImporters(false)
            sql.exec("DELETE FROM tasks")
            taskVM.refresh()
            openWindow()
        }
        function cleanup() {
            if (win)
                closeWindow()
        }

        function test_settingReachesItsServiceAndSurvivesRestart_data() {
            const flip = name => () => click(part(name))
            const pick = (name, label) => () => clickSegment(part(name), label)
            return [
                { tag: "your name", act: () => {
                      part("nameField").field.insert(0, "  Robin  ")
                      tryVerify(() => Prefs.get("profile.name", "") === "Robin", 5000)
                  },
                  read: () => Prefs.get("profile.name", ""), want: "Robin",
                  shown: () => part("nameField").text, shownBefore: "  Robin  ", shownWant: "Robin" },
                { tag: "open at login", act: flip("startWithLoginSwitch"),
                  read: () => appSystem.startWithWindows, want: true,
                  shown: () => part("startWithLoginSwitch").checked, shownWant: true },
                { tag: "keep running in the tray", act: flip("closeToTraySwitch"),
                  read: () => appSystem.closeToTray, want: false,
                  shown: () => part("closeToTraySwitch").checked, shownWant: false },
                { tag: "week starts on Sunday", act: pick("weekStartControl", "Sunday"),
                  read: () => sql.stored("calendar/firstDayOfWeek"), want: 7,
                  shown: () => part("weekStartControl").currentIndex, shownWant: 0 },
                { tag: "24-hour clock", act: pick("timeFormatControl", "13:30"),
                  read: () => sql.stored("calendar/use24Hour"), want: true,
                  shown: () => part("timeFormatControl").currentIndex, shownWant: 1 },
                { tag: "holidays off", act: flip("holidaysSwitch"),
                  read: () => Holidays.enabled, want: false,
                  shown: () => part("holidaysSwitch").checked, shownWant: false },
                { tag: "reminder pop-ups off", act: flip("notificationsSwitch"),
                  read: () => sql.stored("notifications/enabled"), want: false,
                  shown: () => part("notificationsSwitch").checked, shownWant: false },
                { tag: "default reminder of an hour", act: pick("defaultReminderControl", "1 hour"),
                  read: () => sql.stored("notifications/defaultReminder"), want: 60,
                  shown: () => part("defaultReminderControl").currentIndex, shownWant: 4 },
                { tag: "no automatic update checks", act: flip("autoCheckSwitch"),
                  read: () => appUpdater.autoCheck, want: false,
                  shown: () => part("autoCheckSwitch").checked, shownWant: false },
            ]
        }
        function test_settingReachesItsServiceAndSurvivesRestart(data) {
            verify(data.read() != data.want)
            data.act()
            // Stored values come back as text from some stores; compare loosely.
            verify(data.read() == data.want, String(data.read()))
            compare(data.shown(), data.shownBefore !== undefined ? data.shownBefore : data.shownWant)

            closeWindow()
            sql.restartServices()
            openWindow()
            verify(data.read() == data.want, String(data.read()))
            compare(data.shown(), data.shownWant)
        }

        function test_nameIsSavedAfterThePause() {
            // Opening the page writes nothing.
            const revision = Prefs.revision
            wait(700)
            compare(Prefs.revision, revision)
            const field = part("nameField")
            field.field.insert(0, " Sam")
            wait(200)
            field.field.insert(field.field.length, " ")
            wait(200)
            compare(Prefs.get("profile.name", ""), "")
            tryVerify(() => Prefs.get("profile.name", "") === "Sam", 5000)
            compare(field.text, " Sam ")
            compare(part("madeWithLove").text, "Made with love for Sam \u2665")
        }

        function test_pendingNameIsSavedWhenThePageGoes() {
            part("nameField").field.insert(0, "Ana ")
            closeWindow()
            compare(Prefs.get("profile.name", ""), "Ana")
        }

        function test_holidaySwitchRefreshesTheCalendar() {
            const before = calendarVM.revision
            click(part("holidaysSwitch"))
            verify(calendarVM.revision > before)
        }

        function test_defaultReminderFollowsPopUps() {
            SettingsManager.defaultReminderMinutes = 10
            compare(part("defaultReminderControl").currentIndex, 0)
            click(part("notificationsSwitch"))
            const row = part("defaultReminderRow")
            compare(row.enabled, false)
            compare(row.opacity, 0.5)
            clickSegment(part("defaultReminderControl"), "30 min")
            compare(SettingsManager.defaultReminderMinutes, 10)
            click(part("notificationsSwitch"))
            compare(row.enabled, true)
            compare(row.opacity, 1)
        }

        function test_fullScreenSwitchFollowsTheSystem() {
            const sw = part("fullScreenSwitch")
            compare(sw.checked, appSystem.fullScreen)
            verify(sw.enabled)
        }

        function test_importReloadsEveryViewOnceInOrder() {
            verify(sql.exec("INSERT INTO categories (name, color, sort_order) VALUES ('Pottery', '#123456', 50)"))
            verify(dataManager.exportToJson(sql.exportFile()))
            tryCompare(dataManager, "busy", false)
            verify(sql.exec("DELETE FROM categories WHERE name = 'Pottery'"))
            categoryVM.refresh()
            sql.clearReloads()

            verify(dataManager.importFromJson(sql.exportFile()))
            // The file is read and written off the window's thread; the buttons wait meanwhile.
            verify(!part("importButton").enabled)
            tryCompare(dataManager, "busy", false)
            verify(part("importButton").enabled)
            compare(toaster().type, "success")
            verify(categoryVM.categories.some(c => c.name === "Pottery"))
            const order = sql.reloads
            const first = ["categoryVM", "eventVM", "taskVM", "rightNowVM", "planner"]
                    .map(name => order.indexOf(name))
            verify(first.every((at, i) => at >= 0 && (i === 0 || at > first[i - 1])), order.join())
            compare(order[order.length - 1], "calendarVM")
            // Start-up does the reloading; the page must not do it a second time.
            compare(order.filter(name => name === "categoryVM").length, 1)
            compare(order.filter(name => name === "taskVM").length, 1)
        }

        function test_eraseAsksFirstAndTakesABackup() {
            verify(sql.exec("INSERT INTO tasks (title) VALUES ('Essay draft')"))
            const backups = sql.backupFiles()

            click(part("eraseButton"))
            verify(part("eraseDialog").dialogVisible)
            compare(sql.count("SELECT COUNT(*) FROM tasks"), 1)
            compare(sql.backupFiles(), backups)
            mouseClick(findChild(part("eraseDialog"), "cancelButton"))
            compare(sql.count("SELECT COUNT(*) FROM tasks"), 1)

            const copies = appSystem.safetyCopies.length
            click(part("eraseButton"))
            confirm("eraseDialog")
            tryCompare(dataManager, "replacing", false)
            compare(sql.count("SELECT COUNT(*) FROM tasks"), 0)
            // The copy is a file of its own, listed apart; the daily backups are untouched.
            compare(sql.backupFiles(), backups)
            compare(appSystem.safetyCopies.length, copies + 1)
            const copy = appSystem.safetyCopies[0]
            verify(copy.fileName.startsWith("before-erase-"), copy.fileName)
            compare(findAll(page, i => i.objectName === "safetyCopyRow").length, Math.min(5, copies + 1))
            compare(toaster().type, "success")
            verify(toaster().message.startsWith("All data has been reset. Your data from before the erase is saved in \u201C"),
                   toaster().message)
            verify(toaster().message.includes(copy.fileName), toaster().message)
        }

        function test_eraseStopsWhenTheBackupFails() {
            verify(sql.exec("INSERT INTO tasks (title) VALUES ('Essay draft')"))
            sql.breakBackups(true)
            ignoreWarning(/Safety copy failed/)
            click(part("eraseButton"))
            confirm("eraseDialog")
            tryCompare(dataManager, "replacing", false)
            compare(sql.count("SELECT COUNT(*) FROM tasks"), 1)
            compare(toaster().type, "error")
            verify(toaster().message.startsWith("Nothing was erased"), toaster().message)
        }

        function test_backupNowListsTheBackupAndOffersItsRestore() {
            sql.breakBackups(false)
            click(part("backUpNowButton"))
            compare(toaster().message, "Backup saved")
            const rows = findAll(page, i => i.objectName === "backupRow")
            compare(rows.length, 1)
            verify(findChild(rows[0], "backupLabel").text.startsWith("Today  \u00B7  "))
            verify(part("backupsSection").subtitle.includes("Last backup: Today at "))
            click(findChild(rows[0], "restoreButton"))
            const dialog = part("restoreDialog")
            verify(dialog.dialogVisible)
            verify(dialog.message.startsWith("Tandry goes back to how everything was earlier today."))
            mouseClick(findChild(dialog, "cancelButton"))
        }

        function test_updateRowFollowsTheUpdater_data() {
            return [
                { tag: "idle", state: "idle", text: "Updates come from updates.example.test and are checked before they install.",
                  now: false, check: true, failed: false },
                { tag: "available", state: "available", text: "Tandry 2.2.0 is available.",
                  now: true, check: false, failed: false },
                { tag: "downloading", state: "downloading", text: "Downloading\u2026 46%",
                  now: false, check: true, enabled: false, failed: false },
                { tag: "error", state: "error", text: "The update's signature didn't match.",
                  now: false, check: true, failed: true },
            ]
        }
        function test_updateRowFollowsTheUpdater(data) {
            page.updater = updaterStandIn.createObject(page, { state: data.state })
            compare(part("updateText").text, data.text)
            compare(part("updateNowButton").visible, data.now)
            compare(part("checkUpdatesButton").visible, data.check)
            compare(part("checkUpdatesButton").enabled, data.enabled !== false)
            compare(Qt.colorEqual(part("updateText").color, Theme.error), data.failed)
        }

        // With a newer version announced, the page scrolls its update row and switch clear of
        // the banner in the window's corner, on a large screen and on the smallest window.
        function test_updateBannerLeavesTheLastRowsFree_data() {
            return [{ tag: "1600 x 1000", width: 1600, height: 1000 },
                    { tag: "900 x 600", width: 900, height: 600 }]
        }
        function test_updateBannerLeavesTheLastRowsFree(data) {
            win.width = data.width
            win.height = data.height
            const updater = updaterStandIn.createObject(page, { state: "available" })
            page.updater = updater
            const banner = findChild(win.contentItem, "updateBanner")
            banner.updater = updater
            tryVerify(() => banner.visible)
            const scroller = part("settingsScroller")
            tryVerify(() => scroller.height > 0 && scroller.contentHeight > 0)
            // The end of the page, as far as the wheel goes, once the rows have their heights.
            const end = () => scroller.contentHeight + scroller.bottomMargin - scroller.height
            for (let i = 0; i < 10 && scroller.contentY !== end(); ++i) {
                scroller.contentY = end()
                waitForRendering(page)
            }
            const rect = item => {
                const p = item.mapToItem(win.contentItem, 0, 0)
                return { x: p.x, y: p.y, w: item.width, h: item.height }
            }
            const clear = (a, b) => a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y
                                    || b.y + b.h <= a.y
            const b = rect(banner)
            for (const name of ["updateNowButton", "autoCheckSwitch"]) {
                const r = rect(part(name))
                verify(clear(r, b), name + " clear of the banner")
                verify(r.y + r.h <= win.contentItem.height, name + " inside the window")
            }
        }

        function test_onlyTheFiveNewestBackupsAreListed() {
            const list = []
            for (let i = 0; i < 14; ++i)
                list.push({ path: "/b/" + i, fileName: "b" + i, date: "2026-01-" + (20 - i), sizeKB: i === 0 ? 0 : 400 })
            page.sys = systemStandIn.createObject(page, { backups: list })
            const rows = findAll(page, i => i.objectName === "backupRow")
            compare(rows.length, 5)
            verify(findChild(rows[0], "backupLabel").text.endsWith("  \u00B7  1 KB"))
            verify(part("backupsSection").subtitle.endsWith("Last backup: never."))
        }

        function test_backupDayWording() {
            const t = new Date()
            const ymd = d => d.getFullYear() + "-" + String(d.getMonth() + 1).padStart(2, "0")
                             + "-" + String(d.getDate()).padStart(2, "0")
            const ago = n => ymd(new Date(t.getFullYear(), t.getMonth(), t.getDate() - n))
            compare(page._backupDay(""), "")
            compare(page._backupDay(ago(1)), "Yesterday")
            compare(page._restoreWhen(ago(1)), "yesterday")
            const old = new Date(t.getFullYear(), t.getMonth(), t.getDate() - 9)
            const shortDays = ["Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"]
            const shortMonths = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep",
                                 "Oct", "Nov", "Dec"]
            compare(page._restoreWhen(ago(9)), "on " + shortDays[old.getDay()] + ", "
                    + shortMonths[old.getMonth()] + " " + old.getDate())
            compare(page._when(new Date(NaN)), "never")
            compare(page._isoWhen(""), "never")
        }

        // Just after midnight yesterday's backup is no longer "Today".
        function test_backupWordsMoveAtMidnight() {
            let now = new Date(2026, 0, 31, 23, 59)
            page.clock = () => now
            page.sys = systemStandIn.createObject(page, {
                lastBackup: new Date(2026, 0, 31, 21, 5),
                backups: [{ path: "/b/0", fileName: "b0", date: "2026-01-31", sizeKB: 400 }] })
            const label = () => findChild(findAll(page, i => i.objectName === "backupRow")[0], "backupLabel").text
            verify(part("backupsSection").subtitle.includes("Last backup: Today at 9:05 PM."))
            verify(label().startsWith("Today  \u00B7  "), label())

            now = new Date(2026, 1, 1, 0, 0, 5)
            sql.moveClock(calendarVM, now)
            sql.resetClock()
            verify(part("backupsSection").subtitle.includes("Last backup: Yesterday at 9:05 PM."))
            verify(label().startsWith("Yesterday  \u00B7  "), label())
        }

        function test_importedNamesAreShownAsPlainText() {
            verify(sql.exec("INSERT INTO tasks (title, course) VALUES ('Quiz', '<b>Bio</b> <img src=x>')"))
            taskVM.refresh()
            const label = findChild(part("courseChips"), "courseLabel")
            compare(label.textFormat, Text.PlainText)
            compare(label.text, "<b>Bio</b> <img src=x>  \u00B7  1 to do")
        }

        function test_refusedFeedLinkKeepsThePanelOpen() {
            click(part("feedButton"))
            verify(part("feedPanel").visible)
            part("feedField").text = "   "
            click(part("connectButton"))
            verify(part("feedPanel").visible)
            compare(part("feedError").text, "Paste your Canvas Calendar Feed link first.")
            compare(part("feedError").textFormat, Text.PlainText)
            verify(Qt.colorEqual(part("feedStatus").color, Theme.error))
            compare(part("feedButton").text, "Hide")
        }

        function test_importButtonsFollowTheImporters_data() {
            return [ { tag: "importers missing", present: false },
                     { tag: "importers present", present: true } ]
        }
        function test_importButtonsFollowTheImporters(data) {
            closeWindow()
            sql.publishImporters(data.present)
            openWindow()
            compare(part("importScheduleButton").enabled, data.present)
            compare(part("importSyllabusButton").enabled, data.present)
            compare(part("scheduleUnavailable").visible, !data.present)
            compare(part("copyScheduleButton").enabled, true)
        }

        function test_aboutNamesTheVersionAndOpensTheLogFolder() {
            compare(part("versionText").text, "Tandry 2.1.2")
            sql.takeOpened()
            click(part("logFileButton"))
            const opened = sql.takeOpened()
            compare(opened.length, 1)
            verify(opened[0].startsWith("file://"), opened[0])
            verify(part("updateText").text.startsWith("Updates come from "))
        }
    }
}

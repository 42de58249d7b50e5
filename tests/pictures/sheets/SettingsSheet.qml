import QtQuick
import TandryPlanner

// The settings page with every section filled (stand-ins for the system, feed and update
// services), the category dialog creating and editing, the feed set-up with a refused link, an
// update on offer and the page without any optional service.
Item {
    id: sheet

    width: 960 + 16 + 720 + 48
    height: 2800

    function isoDay(offset) {
        const t = new Date()
        const d = new Date(t.getFullYear(), t.getMonth(), t.getDate() + offset)
        return d.getFullYear() + "-" + (d.getMonth() < 9 ? "0" : "") + (d.getMonth() + 1) + "-"
                + (d.getDate() < 10 ? "0" : "") + d.getDate()
    }
    function todayAt(h, m) {
        const t = new Date()
        return new Date(t.getFullYear(), t.getMonth(), t.getDate(), h, m)
    }

    function seed() {
        Prefs.set("profile.name", "Maya")
        sheetSql.exec("DELETE FROM tasks WHERE title LIKE 'Settings sheet %'")
        const rows = [["BIO 110", 0], ["BIO 110", 0], ["MATH 221", 0], ["MATH 221", 1],
                      ["ENG 102 <i>Writing</i>", 1]]
        for (let i = 0; i < rows.length; ++i)
            sheetSql.exec("INSERT INTO tasks (title, course, is_completed, source) VALUES ('Settings sheet "
                          + i + "', '" + rows[i][0] + "', " + rows[i][1] + ", 'canvas')")
        taskVM.refresh()
    }

    Component.onCompleted: {
        seed()
        findNamed(createPage, "categoryDialog").openCreate()
        const cat = categoryVM.categories[1] || { id: 1, name: "Work", color: "#6BACE8" }
        findNamed(editPage, "categoryDialog").openEdit(cat.id, cat.name, "#123456")
        settle.start()
    }

    // The pages' columns settle after the first layout passes; scroll once they have.
    Timer {
        id: settle
        interval: 150
        onTriggered: {
            sheet.scrollPage(feedPage, "schoolSection")
            sheet.scrollPage(barePage, "backupsSection")
            sheet.scrollPage(updatePage, "aboutSection")
        }
    }

    QtObject {
        id: system
        property string version: "2.1.2"
        property string buildDate: "2026-12-01"
        property bool startWithWindows: true
        property bool closeToTray: true
        property bool trayAvailable: true
        property bool fullScreen: false
        property var lastBackup: sheet.todayAt(9, 5)
        property var backups: [
            { path: "/b/1.db", fileName: "tandry-1.db", date: sheet.isoDay(0), sizeKB: 412 },
            { path: "/b/2.db", fileName: "tandry-2.db", date: sheet.isoDay(-1), sizeKB: 410 },
            { path: "/b/3.db", fileName: "tandry-3.db", date: sheet.isoDay(-2), sizeKB: 0 },
            { path: "/b/4.db", fileName: "tandry-4.db", date: sheet.isoDay(-9), sizeKB: 398 }
        ]
        property var safetyCopies: [
            { path: "/b/before-erase.db", fileName: "before-erase-1.db", reason: "erase",
              date: sheet.isoDay(0), time: sheet.isoDay(0) + "T09:12:40", sizeKB: 415 },
            { path: "/b/before-import.db", fileName: "before-import-1.db", reason: "import",
              date: sheet.isoDay(-3), time: sheet.isoDay(-3) + "T18:30:05", sizeKB: 388 }
        ]
        function backupNow() { return true }
        function openBackupFolder() {}
        function openLogFolder() {}
        function restoreBackup(path) { return false }
    }
    QtObject {
        id: connectedFeed
        property bool connected: true
        property bool syncing: false
        property string lastSync: sheet.isoDay(0) + "T07:45:00"
        property string lastError: ""
        function courseColor(course) { return course === "BIO 110" ? "#7EC8A0" : "" }
        function syncNow() {}
        function connectFeed(url) { return false }
        function disconnectFeed(remove) {}
    }
    QtObject {
        id: refusedFeed
        property bool connected: false
        property bool syncing: false
        property string lastSync: ""
        property string lastError: "That doesn't look like a Canvas calendar feed link."
        function courseColor(course) { return "" }
        function syncNow() {}
        function connectFeed(url) { return false }
        function disconnectFeed(remove) {}
    }
    QtObject {
        id: idleUpdater
        property string state: "idle"
        property string availableVersion: ""
        property double progress: 0
        property string error: ""
        property bool autoCheck: true
        property string updateHost: "updates.tandryplanner.app"
        function check(quiet) {}
        function installUpdate() {}
    }
    QtObject {
        id: offeredUpdater
        property string state: "available"
        property string availableVersion: "2.2.0"
        property double progress: 0
        property string error: ""
        property bool autoCheck: false
        property string updateHost: "updates.tandryplanner.app"
        function check(quiet) {}
        function installUpdate() {}
    }

    component Framed: Column {
        property alias label: caption.text
        property int frameWidth: 720
        property int frameHeight: 560
        default property alias content: frame.data
        spacing: 8
        Text { id: caption; font: Theme.label; color: Theme.textMuted }
        Item {
            id: frame
            width: parent.frameWidth
            height: parent.frameHeight
            clip: true
        }
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.bgTop
    }

    Row {
        x: 16
        y: 16
        spacing: 16

        Framed {
            label: "Settings: every section, feed connected, four backups and two safety copies, name given"
            frameWidth: 960
            frameHeight: 2540
            SettingsPage {
                anchors.fill: parent
                anchors.margins: 12
                sys: system
                canvas: connectedFeed
                updater: idleUpdater
                schedules: system
                syllabi: system
            }
        }

        Column {
            spacing: 16

            Framed {
                label: "New category"
                SettingsPage {
                    id: createPage
                    anchors.fill: parent
                    sys: system
                }
            }
            Framed {
                label: "Edit category (a colour outside the presets)"
                SettingsPage {
                    id: editPage
                    anchors.fill: parent
                    sys: system
                }
            }
            Framed {
                label: "Feed set-up with a refused link"
                frameHeight: 440
                SettingsPage {
                    id: feedPage
                    anchors.fill: parent
                    anchors.margins: 12
                    sys: system
                    canvas: refusedFeed
                    _showFeed: true
                }
            }
            Framed {
                label: "An update on offer"
                frameHeight: 300
                SettingsPage {
                    id: updatePage
                    anchors.fill: parent
                    anchors.margins: 12
                    sys: system
                    updater: offeredUpdater
                }
            }
            Framed {
                label: "Importing: the window takes no edits until it is done"
                frameHeight: 340
                SettingsPage {
                    anchors.fill: parent
                    anchors.margins: 12
                    sys: system
                }
                BusyOverlay {
                    window: null
                    service: QtObject {
                        property bool replacing: true
                        property string activity: "Importing your data\u2026"
                        property string step: "Writing the imported data\u2026"
                        property real progress: 0.46
                    }
                }
            }
            Framed {
                label: "No system, feed or update service"
                frameHeight: 300
                SettingsPage {
                    id: barePage
                    anchors.fill: parent
                    anchors.margins: 12
                    sys: null
                    canvas: null
                    updater: null
                }
            }
        }
    }

    function findNamed(item, name) {
        if (item.objectName === name)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = findNamed(item.children[i], name)
            if (found)
                return found
        }
        return null
    }
    // Brings a section to the top of a page's scrolling column.
    function scrollPage(page, section) {
        const scroller = findNamed(page, "settingsScroller")
        scroller.contentY = findNamed(page, section).mapToItem(scroller.contentItem, 0, 0).y - 8
    }
}

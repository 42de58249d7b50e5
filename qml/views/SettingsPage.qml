import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import TandryPlanner
import "../widgets/util.js" as U

// Every general setting in one scrolling column. The page keeps no state of its own beyond what
// is being typed and which confirmation is open: each control shows its service's value and
// writes the user's choice back, so a change made elsewhere shows here at once.
Item {
    id: page
    objectName: "settingsPage"

    // Optional services: null when the program runs without them. Assignable so that a picture
    // sheet can hand in stand-ins.
    property var sys: typeof appSystem !== "undefined" ? appSystem : null
    property var canvas: typeof canvasSync !== "undefined" ? canvasSync : null
    property var updater: typeof appUpdater !== "undefined" ? appUpdater : null
    property var schedules: typeof scheduleImporter !== "undefined" ? scheduleImporter : null
    property var syllabi: typeof syllabusImporter !== "undefined" ? syllabusImporter : null
    readonly property var dataService: typeof dataManager !== "undefined" ? dataManager : null
    // An export or an import runs in the background; its buttons wait for it.
    readonly property bool _dataBusy: dataService !== null && dataService.busy === true

    readonly property var _reminderMinutes: [0, 5, 15, 30, 60]
    readonly property var _reminderLabels: ["None", "5 min", "15 min", "30 min", "1 hour"]
    property bool _showFeed: false

    readonly property var _courses: {
        void taskVM.revision
        return taskVM.courses()
    }
    readonly property var _backups: sys ? (sys.backups || []).slice(0, 5) : []
    readonly property var _safetyCopies: sys ? (sys.safetyCopies || []).slice(0, 5) : []
    readonly property string _updateHost: updater && updater.updateHost ? updater.updateHost
                                                                        : "tandryplanner.app"

    // ---- Time wording ---------------------------------------------------------------------

    // Where "now" comes from; null means the system clock.
    property var clock: null
    // Today, read again at every day roll-over, so "Today at 9:00 AM" turns into "Yesterday".
    readonly property var _today: {
        calendarVM.dayStamp
        const pinned = clock ? clock.call(null) : null
        return pinned ? pinned : new Date()
    }

    function _when(d) {
        if (!d || !(d instanceof Date) || isNaN(d.getTime()))
            return "never"
        return U.relativeDay(d, _today) + " at " + U.clock(d.getHours(), d.getMinutes(),
                                                   SettingsManager.use24Hour)
    }

    function _isoWhen(iso) {
        return iso ? _when(U.parseLocal(iso)) : "never"
    }

    function _backupDay(ymd) {
        if (!ymd)
            return ""
        const d = U.parseDay(ymd)
        const near = U.relativeDay(d, _today)
        if (near === "Today" || near === "Yesterday")
            return near
        return U.dayShort[d.getDay()] + ", " + U.monthShort[d.getMonth()] + " " + d.getDate()
    }

    function _restoreWhen(ymd) {
        const day = _backupDay(ymd)
        if (day === "Today")
            return "earlier today"
        if (day === "Yesterday")
            return "yesterday"
        return "on " + day
    }

    // A copy kept before an import or an erase: "Before import  ·  Today at 9:05 AM".
    function _copyWhen(entry) {
        return (entry.reason === "erase" ? "Before erase" : "Before import") + "  \u00B7  "
                + _when(U.parseLocal(entry.time))
    }

    // "just before the import today at 9:05 AM", "... on Wed, Oct 14 at 9:05 AM".
    function _restoreCopyWhen(entry) {
        const d = U.parseLocal(entry.time)
        const day = _backupDay(entry.date)
        const near = day === "Today" || day === "Yesterday" ? day.toLowerCase() : "on " + day
        return "just before the " + (entry.reason === "erase" ? "erase " : "import ") + near
                + " at " + U.clock(d.getHours(), d.getMinutes(), SettingsManager.use24Hour)
    }

    // ---- Actions ----------------------------------------------------------------------------

    function _toast(message, type) {
        MainActions.toast(message, type)
    }

    function _connectFeed() {
        if (!canvas)
            return
        if (canvas.connectFeed(schoolSection.feedText.trim())) {
            schoolSection.feedText = ""
            _showFeed = false
            _toast("Canvas connected \u2014 syncing now", "success")
        }
    }

    function _backUpNow() {
        if (sys && sys.backupNow())
            _toast("Backup saved", "success")
    }

    function _askRestore(entry) {
        restoreDialog.path = entry.path
        restoreDialog.when = entry.reason ? _restoreCopyWhen(entry) : _restoreWhen(entry.date)
        restoreDialog.open()
    }

    function _export() {
        const path = dataService ? dataService.openExportDialog() : ""
        if (path !== "")
            dataService.exportToJson(path)
    }

    function _import() {
        const path = dataService ? dataService.openImportDialog() : ""
        if (path !== "")
            dataService.importFromJson(path)
    }

    // The data manager saves a backup first and erases nothing when that backup fails.
    function _erase() {
        if (dataService)
            dataService.resetAllData()
    }

    function _openCategoryMenu(entry) {
        categoryMenu.categoryId = entry.id
        categoryMenu.categoryName = entry.name || ""
        categoryMenu.categoryColor = entry.color || ""
        categoryMenu.popup()
    }

    // A name still waiting for its pause is stored when the page goes (at quit).
    Component.onDestruction: {
        if (nameSave.running) {
            nameSave.stop()
            Prefs.set("profile.name", nameField.text.trim())
        }
    }

    // Start-up reloads every view model after an import or a reset; the page only reports.
    Connections {
        target: page.dataService
        function onExportCompleted(success, message) {
            page._toast(message, success ? "success" : "error")
        }
        function onImportCompleted(success, message) {
            page._toast(message, success ? "success" : "error")
        }
    }

    // ---- Small parts ------------------------------------------------------------------------

    // ---- Layout -----------------------------------------------------------------------------

    Flickable {
        id: scroller
        objectName: "settingsScroller"
        anchors.fill: parent
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        contentWidth: width
        contentHeight: column.implicitHeight + 32
        // The last rows (the update button and switch) scroll clear of the update banner.
        bottomMargin: MainActions.bannerClearance
        ScrollBar.vertical: ScrollBar {
            policy: scroller.contentHeight + scroller.bottomMargin > scroller.height
                    ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff
        }

        ColumnLayout {
            id: column
            width: Math.min(880, scroller.width)
            x: (scroller.width - width) / 2
            spacing: 14

            RowLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 8
                Layout.topMargin: 6
                spacing: 14

                Sticker {
                    sticker: "puzzle_piece"
                    size: 56
                }
                Column {
                    Layout.fillWidth: true
                    Text {
                        text: "Settings"
                        font: Theme.display
                        color: Theme.textPrimary
                    }
                    Text {
                        width: parent.width
                        text: "How Tandry behaves, your school and work imports, and your backups."
                        font: Theme.bodyStrong
                        color: Theme.textSecondary
                        wrapMode: Text.WordWrap
                    }
                }
            }

            // -- About you --
            SettingsSection {
                objectName: "aboutYouSection"
                title: "About you"
                icon: "user"

                SettingRow {
                    label: "Your name"
                    hint: "Used for greetings on Home"
                    TandryTextField {
                        id: nameField
                        objectName: "nameField"
                        width: 260
                        placeholderText: "Your name"
                        property bool loaded: false
                        Component.onCompleted: {
                            text = String(Prefs.get("profile.name", ""))
                            loaded = true
                        }
                        onTextChanged: {
                            if (loaded)
                                nameSave.restart()
                        }
                    }
                }
                Timer {
                    id: nameSave
                    interval: 600
                    onTriggered: Prefs.set("profile.name", nameField.text.trim())
                }
            }

            // -- General --
            SettingsSection {
                objectName: "generalSection"
                title: "General"
                icon: "sliders-horizontal"

                SettingRow {
                    enabled: page.sys !== null
                    label: "Open Tandry when you log in"
                    hint: "It starts quietly in the system tray, ready for reminders"
                    TandrySwitch {
                        objectName: "startWithLoginSwitch"
                        checked: page.sys ? page.sys.startWithWindows : false
                        onToggled: on => page.sys.startWithWindows = on
                    }
                }
                SettingRow {
                    enabled: page.sys !== null && page.sys.trayAvailable
                    label: "Keep running in the tray when closed"
                    hint: "Closing the window hides Tandry so reminders still pop up. Quit from the tray icon."
                    TandrySwitch {
                        objectName: "closeToTraySwitch"
                        checked: page.sys ? page.sys.closeToTray : false
                        onToggled: on => page.sys.closeToTray = on
                    }
                }
                SettingRow {
                    enabled: page.sys !== null
                    label: "Full screen"
                    hint: "Hides the taskbar and title bar (F11 switches too). Tandry always reopens the way you left it."
                    TandrySwitch {
                        objectName: "fullScreenSwitch"
                        checked: page.sys ? page.sys.fullScreen : false
                        onToggled: on => page.sys.fullScreen = on
                    }
                }
                SettingRow {
                    label: "Week starts on"
                    SegmentedControl {
                        objectName: "weekStartControl"
                        compact: true
                        model: ["Sunday", "Monday"]
                        currentIndex: SettingsManager.firstDayOfWeek === 7 ? 0 : 1
                        onActivated: index => SettingsManager.firstDayOfWeek = index === 0 ? 7 : 1
                    }
                }
                SettingRow {
                    label: "Time format"
                    SegmentedControl {
                        objectName: "timeFormatControl"
                        compact: true
                        model: ["1:30 PM", "13:30"]
                        currentIndex: SettingsManager.use24Hour ? 1 : 0
                        onActivated: index => SettingsManager.use24Hour = index === 1
                    }
                }
                SettingRow {
                    label: "Show holidays"
                    hint: "US holidays appear on the calendar with a sticker"
                    TandrySwitch {
                        objectName: "holidaysSwitch"
                        checked: Holidays.enabled
                        onToggled: on => {
                            Holidays.enabled = on
                            calendarVM.refreshEvents()
                        }
                    }
                }
            }

            // -- Reminders --
            SettingsSection {
                objectName: "remindersSection"
                title: "Reminders"
                icon: "bell-ringing"

                SettingRow {
                    label: "Reminder pop-ups"
                    hint: "Shows a desktop notification (and a banner in Tandry) when something is coming up"
                    TandrySwitch {
                        objectName: "notificationsSwitch"
                        checked: SettingsManager.notificationsEnabled
                        onToggled: on => SettingsManager.notificationsEnabled = on
                    }
                }
                SettingRow {
                    objectName: "defaultReminderRow"
                    enabled: SettingsManager.notificationsEnabled
                    opacity: enabled ? 1.0 : 0.5
                    label: "Default reminder for new events"
                    SegmentedControl {
                        objectName: "defaultReminderControl"
                        compact: true
                        model: page._reminderLabels
                        currentIndex: Math.max(0, page._reminderMinutes.indexOf(
                                                   SettingsManager.defaultReminderMinutes))
                        onActivated: index => SettingsManager.defaultReminderMinutes
                                     = page._reminderMinutes[index]
                    }
                }
            }

            // -- School --
            SettingsSchoolSection {
                id: schoolSection
                objectName: "schoolSection"
                canvas: page.canvas
                syllabi: page.syllabi
                courses: page._courses
                showFeed: page._showFeed
                lastSyncText: page.canvas ? page._isoWhen(page.canvas.lastSync) : ""
                onSyllabusImportRequested: MainActions.openSyllabusImport()
                onFeedToggled: page._showFeed = !page._showFeed
                onConnectRequested: page._connectFeed()
                onDisconnectRequested: disconnectDialog.open()
            }

            // -- Work --
            SettingsSection {
                objectName: "workSection"
                title: "Work"
                icon: "coffee"

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 14

                    SettingsImportTile { sticker: "hot_beverage" }
                    Column {
                        Layout.fillWidth: true
                        Layout.preferredWidth: 200
                        Layout.alignment: Qt.AlignVCenter
                        spacing: 2
                        Text {
                            text: "Work schedule"
                            font: Theme.title
                            color: Theme.textPrimary
                        }
                        SettingsCaption {
                            text: "Works with Starbucks Partner Hours: print My Schedule as a PDF (one per week) and add them here. Re-importing updates shifts that changed."
                        }
                        SettingsCaption {
                            objectName: "scheduleUnavailable"
                            visible: page.schedules === null
                            text: "Schedule import isn't available in this copy of Tandry yet."
                            color: Theme.textMuted
                        }
                    }
                    ColumnLayout {
                        Layout.alignment: Qt.AlignVCenter
                        Layout.fillWidth: false
                        spacing: 8
                        TandryButton {
                            objectName: "importScheduleButton"
                            Layout.fillWidth: true
                            text: "Import schedule"
                            variant: "primary"
                            icon: "file-pdf"
                            enabled: page.schedules !== null
                            onClicked: MainActions.openScheduleImport()
                        }
                        TandryButton {
                            objectName: "copyScheduleButton"
                            Layout.fillWidth: true
                            text: "Copy my schedule"
                            variant: "secondary"
                            icon: "copy"
                            onClicked: MainActions.copyWorkSchedule()
                        }
                    }
                }
            }

            // -- Categories --
            SettingsSection {
                objectName: "categoriesSection"
                title: "Categories"
                icon: "tag"
                subtitle: "Color-code events and tasks."

                Flow {
                    objectName: "categoryChips"
                    Layout.fillWidth: true
                    spacing: 8

                    Repeater {
                        model: categoryVM.categories
                        delegate: Rectangle {
                            id: chip
                            required property var modelData
                            objectName: "categoryChip"
                            width: chipRow.implicitWidth + 24
                            height: 44
                            radius: 22
                            color: chipHover.hovered ? Theme.surfaceAlt : "transparent"
                            border.width: 1
                            border.color: Theme.divider

                            Row {
                                id: chipRow
                                anchors.centerIn: parent
                                spacing: 8
                                Rectangle {
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: 14
                                    height: 14
                                    radius: 7
                                    color: chip.modelData.color ? chip.modelData.color : Theme.accent
                                }
                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    textFormat: Text.PlainText
                                    text: chip.modelData.name || ""
                                    font: Theme.bodyStrong
                                    color: Theme.textPrimary
                                }
                                Icon {
                                    anchors.verticalCenter: parent.verticalCenter
                                    name: "pencil-simple"
                                    size: 14
                                    color: Theme.textMuted
                                }
                            }

                            HoverHandler {
                                id: chipHover
                                cursorShape: Qt.PointingHandCursor
                            }
                            TapHandler {
                                acceptedButtons: Qt.LeftButton
                                onTapped: categoryDialog.openEdit(chip.modelData.id,
                                                                  chip.modelData.name || "",
                                                                  chip.modelData.color || "")
                                onLongPressed: page._openCategoryMenu(chip.modelData)
                            }
                            TapHandler {
                                acceptedButtons: Qt.RightButton
                                acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
                                onTapped: page._openCategoryMenu(chip.modelData)
                            }
                        }
                    }

                    TandryButton {
                        objectName: "newCategoryButton"
                        text: "New category"
                        variant: "ghost"
                        icon: "plus"
                        onClicked: categoryDialog.openCreate()
                    }
                }
            }

            // -- Backups & data --
            SettingsBackupsSection {
                objectName: "backupsSection"
                sys: page.sys
                dataBusy: page._dataBusy
                backups: page._backups
                safetyCopies: page._safetyCopies
                lastBackupText: page.sys ? page._when(page.sys.lastBackup) : ""
                dayText: ymd => page._backupDay(ymd)
                copyText: entry => page._copyWhen(entry)
                onBackUpNowRequested: page._backUpNow()
                onRestoreRequested: entry => page._askRestore(entry)
                onExportRequested: page._export()
                onImportRequested: page._import()
                onEraseRequested: eraseDialog.open()
            }

            // -- About --
            SettingsAboutSection {
                objectName: "aboutSection"
                sys: page.sys
                updater: page.updater
                updateHost: page._updateHost
            }
        }
    }

    // ---- Menu and dialogs -------------------------------------------------------------------

    ContextMenu {
        id: categoryMenu
        objectName: "categoryMenu"
        property int categoryId: -1
        property string categoryName: ""
        property string categoryColor: ""

        Action {
            text: "Edit"
            icon.name: "pencil-simple"
            onTriggered: categoryDialog.openEdit(categoryMenu.categoryId, categoryMenu.categoryName,
                                                 categoryMenu.categoryColor)
        }
        Action {
            readonly property bool danger: true
            text: "Delete"
            icon.name: "trash"
            onTriggered: {
                deleteCategoryDialog.targetCategoryId = categoryMenu.categoryId
                deleteCategoryDialog.open()
            }
        }
    }

    CategoryDialog {
        id: categoryDialog
        objectName: "categoryDialog"
    }

    ConfirmDialog {
        id: deleteCategoryDialog
        objectName: "deleteCategoryDialog"
        property int targetCategoryId: -1
        title: "Delete category?"
        message: "Events and tasks in this category keep their details but lose the color tag."
        confirmText: "Delete"
        confirmVariant: "danger"
        onConfirmed: {
            if (targetCategoryId >= 0)
                categoryVM.deleteCategory(targetCategoryId)
        }
    }

    ConfirmDialog {
        id: restoreDialog
        objectName: "restoreDialog"
        property string path: ""
        property string when: ""
        title: "Restore this backup?"
        message: "Tandry goes back to how everything was " + when + ". Anything added since then is replaced (your current data is kept as a copy, just in case). Tandry restarts to finish."
        confirmText: "Restore"
        onConfirmed: {
            if (page.sys)
                page.sys.restoreBackup(path)
        }
    }

    ConfirmDialog {
        id: disconnectDialog
        objectName: "disconnectDialog"
        title: "Disconnect Canvas?"
        message: "Tandry stops syncing the feed. Tasks it already added stay unless you remove them in Tasks."
        confirmText: "Disconnect"
        confirmVariant: "danger"
        onConfirmed: {
            if (page.canvas)
                page.canvas.disconnectFeed(false)
        }
    }

    ConfirmDialog {
        id: eraseDialog
        objectName: "eraseDialog"
        title: "Erase everything?"
        message: "This deletes all events, tasks, journal entries, stickers, categories and presets, then starts fresh. Your look and preferences are kept. A backup is saved first."
        confirmText: "Erase everything"
        confirmVariant: "danger"
        onConfirmed: page._erase()
    }
}

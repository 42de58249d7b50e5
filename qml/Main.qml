import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import TandryPlanner
import "widgets/util.js" as U

ApplicationWindow {
    id: window

    width: 1280
    height: 800
    minimumWidth: 900
    minimumHeight: 600
    visible: false
    title: "Tandry"
    color: Theme.bgTop

    property int currentPage: 0
    // Set by the planner's start-up, so that the window opens without waiting for its first
    // page: the page is built when the start-up clears this (in the window's first frame, before
    // that frame is drawn) or once that frame is shown.
    // A page built before any frame is on screen shows at once; one built later fades in as every
    // page does. The start-up sets firstFrameShown.
    property bool deferFirstPage: false
    property bool firstFrameShown: false
    // How long after the first page is on screen the others start being built, and whether all
    // of them are built. A window over only some of the planner's services (a page's own tests)
    // builds no page ahead.
    property bool buildPagesAhead: true
    property int pagesAheadAfterMs: 1000
    property bool pagesBuilt: false
    property var _dialogStack: []
    readonly property bool _hasSystem: typeof appSystem !== "undefined" && appSystem !== null
    readonly property bool isFullScreen: visibility === Window.FullScreen
    // How much of the window's bottom the update banner covers: pages leave that much room at
    // the end of their scrolling, so nothing stays hidden under it.
    readonly property real bannerClearance: _banner && _banner.visible ? _banner.height + 24 : 0
    readonly property Item _banner: updateBannerLoader.item as Item
    // The snackbars and the update banner show nothing at first: under the planner's start-up
    // they are built once the first frame is on screen, or when first asked for, so the window
    // opens without them.
    readonly property bool _buildQuietParts: !deferFirstPage || firstFrameShown

    property var _undoFn: null
    property var _commitFn: null

    // An import or an erase replaces everything: until it is done the window takes no edits.
    readonly property bool dataReplacing: busyOverlay.replacing

    readonly property string _moduleRoot: "qrc:/qt/qml/TandryPlanner/qml/"

    // A dialog or panel that cannot be built is a fault of the program: it is reported with the
    // engine's reasons, and the action that asked for it opens nothing.
    function _component(path) {
        const component = Qt.createComponent(_moduleRoot + path, Component.PreferSynchronous)
        if (component.status === Component.Ready)
            return component
        console.warn("The window cannot build " + path + ": " + component.errorString())
        return null
    }

    // A dialog is built the first time it is asked for; null, after an error, when it cannot be.
    function _dialogItem(loader) {
        if (dataReplacing) return null
        if (!loader.item && !loader.sourceComponent)
            loader.sourceComponent = _component(loader.file)
        return loader.item
    }

    // The item of a part built on first need (see _buildQuietParts).
    function _built(loader) {
        loader.active = true
        return loader.item
    }

    // A page's item, built at once if it is not built yet (see PageLoader).
    function _pageItem(index) {
        const loader = pages.children[index]
        loader.built = true
        return loader.item
    }

    // ---- Pages ------------------------------------------------------------------------------

    function navigate(index) {
        dropTextFocus()
        currentPage = index
        navRail.currentIndex = index
    }

    function dropTextFocus() {
        content.forceActiveFocus()
        Qt.inputMethod.hide()
    }

    // ---- Open-actions -----------------------------------------------------------------------

    function openNewEvent(date, hour, minute) {
        const editor = _dialogItem(eventDialogLoader)
        if (!editor)
            return
        const day = (date === undefined || date === null) ? new Date() : date
        if (hour !== undefined && hour !== null && hour >= 0) {
            const m = (minute !== undefined && minute !== null) ? minute
                                                                : Math.round((hour - Math.floor(hour)) * 60)
            editor.openCreate(day, Math.floor(hour), m)
        } else {
            editor.openCreate(day)
        }
    }

    function openEditEvent(eventId) {
        const editor = _dialogItem(eventDialogLoader)
        if (editor)
            editor.openEdit(eventId)
    }

    function openScheduleImport() {
        const importer = _dialogItem(scheduleImportLoader)
        if (importer)
            importer.open()
    }

    function openSyllabusImport() {
        const importer = _dialogItem(syllabusImportLoader)
        if (importer)
            importer.open()
    }

    function openNewTask() {
        if (dataReplacing) return
        navigate(2)
        _pageItem(2).newTask()
    }

    function openTask(taskId) {
        navigate(2)
        _pageItem(2).openTask(taskId)
    }

    function openJournalDay(y, m, d) {
        navigate(3)
        _pageItem(3).showDay(y, m, d)
    }

    function openSearch() {
        const search = _dialogItem(searchLoader)
        if (search)
            search.open()
    }

    function toggleFullScreen() {
        if (_hasSystem)
            appSystem.fullScreen = !isFullScreen
        else
            visibility = isFullScreen ? Window.Maximized : Window.FullScreen
    }

    // ---- Dialog stack -----------------------------------------------------------------------

    // A frame destroyed while listed leaves a husk without its members behind.
    function _isLiveDialog(d) {
        return !!d && typeof d.close === "function"
    }

    function _dialogOpened(d) {
        const stack = _dialogStack.filter(entry => _isLiveDialog(entry) && entry !== d)
        stack.push(d)
        _dialogStack = stack
    }

    function _dialogClosed(d) {
        _dialogStack = _dialogStack.filter(entry => _isLiveDialog(entry) && entry !== d)
    }

    function _closeTopDialog() {
        const live = _dialogStack.filter(_isLiveDialog)
        if (live.length !== _dialogStack.length)
            _dialogStack = live
        if (live.length > 0)
            live[live.length - 1].close()
    }

    // ---- Title bar and start-up -------------------------------------------------------------

    function _applyTitleBar() {
        if (_hasSystem)
            appSystem.setTitleBarColors(Theme.bgTop, Theme.textPrimary, Theme.darkMode)
    }

    // Built only for a user who has not seen it yet.
    function _maybeWelcome() {
        // Over the first page, once it is there.
        if (!content.firstPageShown)
            return
        if (visible && Prefs.get("welcome.seen", false) !== true) {
            welcomeLoader.active = true
            welcomeLoader.item.openIfNew()
        }
    }

    // Said once, the first time the window shows: every change would fail otherwise unseen.
    property bool _toldReadOnly: false
    function _maybeTellReadOnly() {
        if (!visible || _toldReadOnly || !_hasSystem || !appSystem.databaseReadOnly)
            return
        _toldReadOnly = true
        toast("Tandry can't save changes: its database file is read-only.", "error")
    }

    Component.onCompleted: {
        MainActions.attach(window)
        const hidden = typeof startHidden !== "undefined" && startHidden === true
        if (!_hasSystem && !hidden)
            visible = true
        _applyTitleBar()
        Qt.callLater(_maybeWelcome)
        Qt.callLater(_maybeTellReadOnly)
    }

    onVisibleChanged: {
        if (!visible)
            return
        _applyTitleBar()
        Qt.callLater(_maybeWelcome)
        Qt.callLater(_maybeTellReadOnly)
    }

    onCurrentPageChanged: pageEnter.enter()

    // A change waiting on the snackbar must be written while the services still exist: on quit
    // the application's objects may go before this window does.
    Connections {
        target: Qt.application
        function onAboutToQuit() { window._flushUndo() }
    }
    Component.onDestruction: {
        _flushUndo()
        MainActions.detach(window)
    }

    // ---- Toasts and undo --------------------------------------------------------------------

    function toast(message, type) {
        _flushUndo()
        _built(toasterLoader).show(message, type ? type : "info")
    }

    function undoable(message, undoFn, commitFn) {
        _flushUndo()
        _undoFn = undoFn ? undoFn : null
        _commitFn = commitFn ? commitFn : null
        _built(toasterLoader).show(message, "info", "Undo")
    }

    function _flushUndo() {
        const commit = _commitFn
        _undoFn = null
        _commitFn = null
        if (commit)
            commit()
    }

    function _runUndo() {
        const undo = _undoFn
        _undoFn = null
        _commitFn = null
        if (undo)
            undo()
    }

    function _reminderLead(minutes) {
        if (minutes % 1440 === 0)
            return minutes === 1440 ? "tomorrow" : "in " + (minutes / 1440) + " days"
        if (minutes >= 60 && minutes % 60 === 0) {
            const hours = minutes / 60
            return "in " + hours + (hours === 1 ? " hour" : " hours")
        }
        if (minutes > 60)
            return "in " + Math.floor(minutes / 60) + "h " + (minutes % 60) + "m"
        return "in " + minutes + (minutes === 1 ? " minute" : " minutes")
    }

    function _reminderText(title, offsetMinutes) {
        if (offsetMinutes === 0)
            return title + " is starting now"
        return title + " " + _reminderLead(offsetMinutes)
    }

    // ---- Event quick actions ----------------------------------------------------------------

    function _clock(d) {
        return U.clock(d.getHours(), d.getMinutes(), SettingsManager.use24Hour)
    }

    function deleteEventWithUndo(eventId) {
        const ev = eventVM.getEvent(eventId)
        if (!ev || ev.id === undefined)
            return
        if (ev.recurrenceId > 0) {
            openEditEvent(eventId)
            return
        }
        const offsets = eventVM.getRemindersForEvent(eventId)
        if (!eventVM.deleteEvent(eventId))
            return
        undoable("Deleted \u201C" + ev.title + "\u201D", function () {
            const copy = Object.assign({}, ev)
            delete copy.id
            copy.recurrenceId = -1
            const newId = eventVM.createEvent(copy)
            if (newId > 0 && offsets && offsets.length > 0)
                eventVM.setRemindersForEvent(newId, offsets, ev.startTime)
        })
    }

    // The model does the clock arithmetic, so a time the spring-forward gap skips moves past
    // the gap as everywhere else; the message names what was stored.
    function moveEventBy(eventId, days, minutes) {
        const ev = eventVM.getEvent(eventId)
        if (!ev || ev.id === undefined)
            return
        const times = eventVM.movedTimes(eventId, days, minutes)
        _reschedule(ev, times.startTime, times.endTime, function (stored) {
            const ns = U.parseLocal(stored.startTime)
            return "Moved \u201C" + ev.title + "\u201D to " + U.relativeDay(ns) + " " + _clock(ns)
        }, "Couldn't move the event. Please try again.")
    }

    function resizeEventBy(eventId, minutes) {
        const ev = eventVM.getEvent(eventId)
        if (!ev || ev.id === undefined)
            return
        const times = eventVM.resizedTimes(eventId, minutes)
        _reschedule(ev, times.startTime, times.endTime, function (stored) {
            return "\u201C" + ev.title + "\u201D now ends at " + _clock(U.parseLocal(stored.endTime))
        }, "Couldn't change the event's end time. Please try again.")
    }

    // moveEvent reports nothing, so the stored times are read back: a move that did not land
    // must not be announced as done nor offered for Undo.
    function _reschedule(ev, newStart, newEnd, describe, failureMessage) {
        const id = ev.id
        const oldStart = ev.startTime
        const oldEnd = ev.endTime
        eventVM.moveEvent(id, newStart, newEnd)
        calendarVM.refreshEvents()
        const stored = eventVM.getEvent(id)
        if (!newStart || !stored || stored.startTime !== newStart || stored.endTime !== newEnd) {
            toast(failureMessage ? failureMessage : "Couldn't move the event. Please try again.", "error")
            return
        }
        undoable(describe(stored), function () {
            eventVM.moveEvent(id, oldStart, oldEnd)
            calendarVM.refreshEvents()
        })
    }

    function duplicateEvent(eventId) {
        const ev = eventVM.getEvent(eventId)
        if (!ev || ev.id === undefined)
            return
        const copy = Object.assign({}, ev)
        delete copy.id
        copy.recurrenceId = -1
        if (eventVM.createEvent(copy) > 0)
            toast("Duplicated \u201C" + ev.title + "\u201D", "success")
    }

    // ---- Work schedule ----------------------------------------------------------------------

    function _workScheduleText() {
        const use24 = SettingsManager.use24Hour
        let workCategory = -1
        const categories = categoryVM.categories || []
        for (let i = 0; i < categories.length; ++i) {
            if (String(categories[i].name).toLowerCase() === "work")
                workCategory = categories[i].id
        }

        const lines = ["Work schedule \u2615"]
        const now = new Date()
        for (let offset = 0; offset <= 7; ++offset) {
            const day = new Date(now.getFullYear(), now.getMonth(), now.getDate() + offset)
            const events = calendarVM.eventsForDate(day.getFullYear(), day.getMonth() + 1, day.getDate()) || []
            const timed = []
            const allDay = []
            for (let j = 0; j < events.length; ++j) {
                const ev = events[j]
                const isWork = ev.source === "starbucks" || (workCategory !== -1 && ev.categoryId === workCategory)
                if (!isWork || ev.continuesBefore === true)
                    continue
                if (ev.allDay === true) {
                    if (String(ev.title).toLowerCase().indexOf("time off") < 0)
                        allDay.push(ev.title)
                    continue
                }
                const start = U.parseLocal(ev.startTime)
                const end = U.parseLocal(ev.endTime)
                let from = U.clock(start.getHours(), start.getMinutes(), use24)
                const to = U.clock(end.getHours(), end.getMinutes(), use24)
                if (!use24 && from.slice(-2) === to.slice(-2))
                    from = from.slice(0, -3)
                timed.push({ start: start.getTime(), order: j, text: from + "\u2013" + to })
            }
            timed.sort((a, b) => a.start - b.start || a.order - b.order)
            const entries = timed.map(t => t.text).concat(allDay)
            lines.push(U.dayShort[day.getDay()] + " " + (day.getMonth() + 1) + "/" + day.getDate() + ": "
                       + (entries.length > 0 ? entries.join(", ") : "Off"))
        }
        return lines.join("\n")
    }

    function copyWorkSchedule() {
        Prefs.copyText(_workScheduleText())
        toast("Schedule copied", "success")
    }

    // ---- Children ---------------------------------------------------------------------------

    AppBackground {
        anchors.fill: parent
        stickersWanted: content.firstPageShown
    }

    NavigationRail {
        id: navRail
        objectName: "navRail"
        enabled: !window.dataReplacing
        x: 12
        y: 12
        width: Theme.navRailWidth
        height: window.height - 24
        onNavigationChanged: index => window.navigate(index)
    }

    Item {
        id: content
        objectName: "content"
        enabled: !window.dataReplacing
        anchors.left: navRail.right
        anchors.leftMargin: 14
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.top: parent.top
        anchors.topMargin: 12
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 12
        opacity: 1 - pageEnter.remaining
        transform: Translate { id: pageShift; y: 10 * pageEnter.remaining }

        // Every page lives as long as the window (see PageStack).
        PageStack {
            id: pages
            objectName: "pages"
            anchors.fill: parent
            window: window
            onFirstPageLoaded: {
                content.firstPageShown = true
                if (window.firstFrameShown)
                    pageEnter.enter()
                else
                    pageEnter.showAtOnce()
                Qt.callLater(window._maybeWelcome)
            }
        }

        PageEntrance {
            id: pageEnter
        }

        property bool firstPageShown: false
    }

    // Each optional dialog stacks by its own root's z.
    Loader {
        id: eventDialogLoader
        objectName: "eventDialogLoader"
        anchors.fill: parent
        z: (item as Item)?.z ?? 0
        readonly property string file: "dialogs/EventDialog.qml"
    }
    Connections {
        target: eventDialogLoader.item
        ignoreUnknownSignals: true
        function onSaved(id) { calendarVM.refreshEvents() }
    }

    Loader {
        id: scheduleImportLoader
        objectName: "scheduleImportLoader"
        anchors.fill: parent
        z: (item as Item)?.z ?? 0
        readonly property string file: "dialogs/ScheduleImportDialog.qml"
    }

    Loader {
        id: syllabusImportLoader
        objectName: "syllabusImportLoader"
        anchors.fill: parent
        z: (item as Item)?.z ?? 0
        readonly property string file: "dialogs/SyllabusImportDialog.qml"
    }

    Loader {
        id: searchLoader
        objectName: "searchLoader"
        anchors.fill: parent
        z: (item as Item)?.z ?? 0
        readonly property string file: "panels/SearchOverlay.qml"
    }

    Loader {
        id: updateBannerLoader
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: 24
        anchors.bottomMargin: 24
        z: (item as Item)?.z ?? 0
        active: window._buildQuietParts
        // By address: the window's own file does not load the banner's parts.
        source: window._moduleRoot + "panels/UpdateBanner.qml"
        onLoaded: {
            item.objectName = "updateBanner"
            item.updater = typeof appUpdater !== "undefined" ? appUpdater : null
        }
    }

    Loader {
        id: welcomeLoader
        objectName: "welcomeLoader"
        anchors.fill: parent
        z: (item as Item)?.z ?? 0
        active: false
        source: window._moduleRoot + "dialogs/WelcomeDialog.qml"
    }

    BusyOverlay {
        id: busyOverlay
        window: window
    }

    Loader {
        id: reminderToastLoader
        anchors.fill: parent
        z: (item as Item)?.z ?? 0
        active: window._buildQuietParts
        source: window._moduleRoot + "components/TandryToast.qml"
        onLoaded: {
            item.objectName = "reminderToast"
            item.duration = 12000
        }
    }

    Loader {
        id: toasterLoader
        anchors.fill: parent
        z: (item as Item)?.z ?? 0
        active: window._buildQuietParts
        source: window._moduleRoot + "components/TandryToast.qml"
        onLoaded: {
            item.objectName = "toaster"
            item.duration = 5000
        }
    }
    Connections {
        target: toasterLoader.item
        ignoreUnknownSignals: true
        function onActionTriggered() { window._runUndo() }
        function onDismissed() { window._flushUndo() }
    }

    // ---- Shortcuts --------------------------------------------------------------------------

    Repeater {
        model: 7
        delegate: Item {
            id: pageShortcut
            required property int index
            Shortcut {
                sequence: "Ctrl+" + (pageShortcut.index + 1)
                onActivated: window.navigate(pageShortcut.index)
            }
        }
    }

    Shortcut {
        sequence: "F11"
        onActivated: window.toggleFullScreen()
    }

    Shortcut {
        sequence: "Ctrl+F"
        enabled: window._dialogStack.length === 0 && !window.dataReplacing
        onActivated: window.openSearch()
    }

    Shortcut {
        sequence: "Ctrl+N"
        enabled: window._dialogStack.length === 0 && !window.dataReplacing
        onActivated: window.openNewEvent(new Date())
    }

    Shortcut {
        sequence: "Esc"
        enabled: window._dialogStack.length > 0
        onActivated: window._closeTopDialog()
    }

    // ---- Services ---------------------------------------------------------------------------

    Connections {
        target: window._hasSystem ? appSystem : null
        ignoreUnknownSignals: true
        function onOpenEventRequested(eventId) {
            window.navigate(1)
            window.openEditEvent(eventId)
        }
        function onNewEventRequested() { window.openNewEvent(new Date()) }
        function onNewTaskRequested() { window.openNewTask() }
        function onBackupFailed(message) { window.toast(message, "error") }
        function onRestoreFailed(message) { window.toast(message, "error") }
    }

    Connections {
        target: Theme
        ignoreUnknownSignals: true
        function onThemeChanged() { window._applyTitleBar() }
    }

    Connections {
        target: typeof eventVM !== "undefined" ? eventVM : null
        ignoreUnknownSignals: true
        function onReminderFired(title, offsetMinutes, eventId) {
            window._built(reminderToastLoader).show(window._reminderText(title, offsetMinutes), "info")
        }
        function onEventsChanged() { calendarVM.refreshEvents() }
        function onOperationFailed(message) { window._built(toasterLoader).show(message, "error") }
    }

    // A task, step or journal write the store refused: the screen keeps what was typed.
    Connections {
        target: typeof taskVM !== "undefined" ? taskVM : null
        ignoreUnknownSignals: true
        function onOperationFailed(message) { window._built(toasterLoader).show(message, "error") }
    }
    Connections {
        target: typeof planner !== "undefined" ? planner : null
        ignoreUnknownSignals: true
        function onOperationFailed(message) { window._built(toasterLoader).show(message, "error") }
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import TandryPlanner
import "../widgets/util.js" as U

// The selected day's page beside the month grid: date, holiday, stickers, schedule, tasks due
// and a journal note that saves itself 700 ms after typing stops.
GlassCard {
    id: root

    signal createEvent(var date)
    signal openEvent(int eventId)

    padding: 0
    radius: Theme.radiusXLarge

    // The selected day as one value. The calendar's year, month and day change with one notice,
    // but as three properties they change one after another: what depends on the whole date
    // would be worked out again for each part (a month switch moves two), with a date between.
    readonly property var _day: ({ y: calendarVM.currentYear, m: calendarVM.currentMonth, d: calendarVM.currentDay })
    readonly property int _y: _day.y
    readonly property int _m: _day.m
    readonly property int _d: _day.d
    readonly property var _date: new Date(_day.y, _day.m - 1, _day.d)
    readonly property bool _isToday: {
        calendarVM.dayStamp
        const now = new Date()
        return now.getFullYear() === _day.y && now.getMonth() + 1 === _day.m && now.getDate() === _day.d
    }
    readonly property bool _hasPlanner: typeof planner !== "undefined" && planner !== null
    // The day's events, re-read while the panel is shown; a hidden panel catches up when shown.
    // The first of them as far as the view reaches, all of them once the rows run past those,
    // and how many there are in all: a busy day's later events are read when scrolled to.
    // The events' rows as the model gives them: what a row shows, its time lines among it.
    property var _events: []
    property int _eventTotal: 0
    property var _eventsDay: null
    // The day's tasks due as the events are: the first of them as far as the view reaches, all
    // once the rows run past those, and how many there are in all.
    property var _tasks: []
    property int _taskTotal: 0
    readonly property var _entry: {
        if (_hasPlanner)
            planner.revision
        return _hasPlanner ? planner.entry(_day.y, _day.m, _day.d) : ({ stickers: [], journal: "" })
    }
    readonly property var _holiday: {
        Holidays.enabled
        return Holidays.on(_day.y, _day.m, _day.d) || ({})
    }
    readonly property var _dayNames: ["Sunday", "Monday", "Tuesday", "Wednesday", "Thursday",
                                      "Friday", "Saturday"]
    readonly property var _monthNames: ["January", "February", "March", "April", "May", "June",
                                        "July", "August", "September", "October", "November",
                                        "December"]
    // The event rows built, by their place in _events: those down to the bottom of the panel's
    // view, and more as it is scrolled further; a new list starts again from the view.
    ListModel {
        id: builtRows
    }
    // The task rows, by their place in _tasks, built as the event rows are: a busy day's tasks
    // sit below its schedule, out of view. Kept from day to day.
    ListModel {
        id: taskRows
    }

    // The bottom of the view in the list's coordinates.
    function _viewBottom() {
        return scroll.contentY + scroll.height - body.y
    }

    // Rows are at least 58 px high and start below the schedule's 34 px header.
    function _rowsFitting() {
        return Math.max(0, Math.ceil((_viewBottom() - 34 - body.spacing) / (58 + body.spacing)))
    }

    function _rowsInView() {
        return Math.min(_eventTotal, _rowsFitting())
    }

    function _taskRowsFitting() {
        // The tasks start below the schedule's header, its rows (each at least 58 px high, or
        // the empty schedule's note) and their own header; task rows are 52 px high.
        const above = 34 + (_eventTotal > 0 ? _eventTotal * (58 + body.spacing) : 0) + 42
        return Math.max(0, Math.ceil((_viewBottom() - above) / (52 + body.spacing)) + 1)
    }

    function _taskRowsInView() {
        return Math.min(_taskTotal, _taskRowsFitting())
    }

    // The rows shown, from the top of each list. The rows already built stay and re-read their
    // entry, those past the view of a new list hidden, for a later day: making rows costs far
    // more than re-binding them.
    property int _eventRowsShown: 0
    property int _taskRowsShown: 0

    function _appendUpTo(rows, wanted) {
        const more = []
        for (let at = rows.count; at < wanted; ++at)
            more.push({ at: at })
        if (more.length > 0)
            rows.append(more)
    }

    // Whether the top of the note's box is in view: it sits below the day's rows and the
    // tasks' and its own header.
    function _journalInView() {
        const tasks = _taskTotal > 0 ? 42 + body.spacing + _taskTotal * (52 + body.spacing) : 0
        const above = 34 + body.spacing + _eventTotal * (58 + body.spacing) + tasks + 42 + body.spacing
        return _viewBottom() > above
    }

    function _buildRowsInView() {
        const rows = _rowsInView()
        if (rows > _events.length && _eventsDay)
            _showEvents(calendarVM.eventsForDateHead(_eventsDay.y, _eventsDay.m, _eventsDay.d, _eventTotal))
        _appendUpTo(builtRows, rows)
        _eventRowsShown = Math.max(_eventRowsShown, rows)
        const taskRowsWanted = _taskRowsInView()
        if (taskRowsWanted > _tasks.length && _eventsDay)
            _showTasks(taskVM.tasksDueOnHead(_eventsDay.y, _eventsDay.m, _eventsDay.d, _taskTotal))
        _appendUpTo(taskRows, taskRowsWanted)
        _taskRowsShown = Math.max(_taskRowsShown, taskRowsWanted)
        if (!journalBox.active && _journalInView())
            journalBox.active = true
    }
    property string _journalKey: ""
    // The day's note as its box shows it, kept here while the box is not made yet.
    property string _note: ""
    property var _menuEvent: null
    // The day the sticker picker was opened for: a pick lands there even if the selection moved.
    property var _pickerDay: null
    // Notes whose save failed, by day key: kept on screen and tried again, never overwritten.
    property var _unsaved: ({})

    // What the shown lists were read for: the day and both models' revisions.
    property string _readFor: ""

    // Read once as lists of their own: the property's list would be read again from the
    // model at every use.
    function _showEvents(head) {
        _eventTotal = head.total || 0
        _events = head.rows || []
    }

    function _showTasks(head) {
        _taskTotal = head.total || 0
        _tasks = head.tasks || []
    }

    function _refreshEvents(force) {
        if (!visible && force !== true)
            return
        const day = _day
        const key = day.y + "-" + day.m + "-" + day.d + "/" + calendarVM.revision + "/" + taskVM.revision
                    + "/" + SettingsManager.use24Hour
        if (key === _readFor)
            return
        _readFor = key
        _eventsDay = day
        _showEvents(calendarVM.eventsForDateHead(day.y, day.m, day.d, _rowsFitting()))
        _showTasks(taskVM.tasksDueOnHead(day.y, day.m, day.d, _taskRowsFitting()))
        _eventRowsShown = Math.min(_eventRowsShown, _rowsInView())
        _taskRowsShown = Math.min(_taskRowsShown, _taskRowsInView())
        _buildRowsInView()
    }

    onVisibleChanged: _refreshEvents()
    Connections {
        target: calendarVM
        function onEventsChanged() { root._refreshEvents() }
    }
    Connections {
        target: taskVM
        function onTasksChanged() { root._refreshEvents() }
    }
    Connections {
        target: SettingsManager
        function onUse24HourChanged() { root._refreshEvents() }
    }

    function pickSticker() {
        _pickerDay = { year: _y, month: _m, day: _d }
        stickerPicker.open()
    }

    function focusJournal() {
        journalBox.active = true
        body.forceLayout()
        scroll.contentY = Math.max(0, scroll.contentHeight - scroll.height)
        const box = journalBox.item as TandryTextArea
        box.area.forceActiveFocus()
    }

    // ---- Texts ----------------------------------------------------------------------------

    function _dueLabel(task) {
        const due = task.dueTime ? String(task.dueTime) : ""
        if (due === "")
            return "Due today"
        const parts = due.split(":")
        return "Due " + U.clock(parseInt(parts[0], 10), parseInt(parts[1], 10), SettingsManager.use24Hour)
    }

    function _isWebLink(url) {
        return /^https?:\/\/\S+$/i.test(String(url || ""))
    }

    function _openLink(url) {
        if (_isWebLink(url))
            Qt.openUrlExternally(url)
    }

    // ---- Journal --------------------------------------------------------------------------

    function _storedNote(y, m, d) {
        if (!_hasPlanner)
            return ""
        const entry = planner.entry(y, m, d)
        return entry && entry.journal ? String(entry.journal) : ""
    }

    function _loadJournal() {
        const day = _day
        const key = day.y + "-" + day.m + "-" + day.d
        if (key === _journalKey)
            return
        if (saveTimer.running)
            _saveJournal()
        _journalKey = key
        const draft = _unsaved[key]
        _showNote(draft !== undefined ? draft : _storedNote(day.y, day.m, day.d))
    }

    // Puts a text in the note's box as if it were typed there.
    function _showNote(text) {
        const box = journalBox.item as TandryTextArea
        if (box) {
            box.text = text
            return
        }
        if (text === _note)
            return
        _note = text
        _journalEdited()
    }

    function _journalEdited() {
        if (_note !== _storedNote(_day.y, _day.m, _day.d))
            saveTimer.restart()
    }

    // Saves the box under the day it was typed for: a write the store refused is said by the
    // model, and the text stays, to be tried again.
    function _saveJournal() {
        saveTimer.stop()
        const parts = _journalKey.split("-")
        if (parts.length !== 3 || !_hasPlanner)
            return
        const key = _journalKey
        const y = parseInt(parts[0], 10)
        const m = parseInt(parts[1], 10)
        const d = parseInt(parts[2], 10)
        const text = _note
        const unsaved = Object.assign({}, _unsaved)
        if (planner.setJournal(y, m, d, text))
            delete unsaved[key]
        else
            unsaved[key] = text
        _unsaved = unsaved
    }

    function _noteWrittenElsewhere() {
        const box = journalBox.item as TandryTextArea
        if ((box && box.area.activeFocus) || saveTimer.running || _unsaved[_journalKey] !== undefined)
            return
        const stored = _storedNote(_day.y, _day.m, _day.d)
        if (stored !== _note)
            _showNote(stored)
    }

    on_DayChanged: _loadJournal()
    Component.onCompleted: {
        _refreshEvents(true)
        _loadJournal()
    }
    // A note typed just before the program quits or the panel goes is still saved.
    Component.onDestruction: if (saveTimer.running) _saveJournal()
    Connections {
        target: Qt.application
        function onAboutToQuit() {
            if (saveTimer.running)
                root._saveJournal()
        }
    }
    // So is one typed just before an import or an erase replaces the data, never after it.
    Connections {
        target: typeof dataManager !== "undefined" ? dataManager : null
        function onReplacingChanged() { if (dataManager.replacing && saveTimer.running) root._saveJournal() }
    }
    Connections {
        target: root._hasPlanner ? planner : null
        ignoreUnknownSignals: true
        function onChanged() { root._noteWrittenElsewhere() }
    }

    Timer {
        id: saveTimer
        objectName: "saveTimer"
        interval: 700
        repeat: false
        onTriggered: root._saveJournal()
    }

    // ---- Look -----------------------------------------------------------------------------

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        DayPanelHeading {
            Layout.fillWidth: true
            panel: root
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.topMargin: 12
            Layout.preferredHeight: 1
            color: Theme.divider
        }

        Flickable {
            id: scroll
            objectName: "panelScroll"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentWidth: width
            contentHeight: body.implicitHeight + 24
            boundsBehavior: Flickable.StopAtBounds

            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

            onContentYChanged: root._buildRowsInView()
            onHeightChanged: root._buildRowsInView()

            Column {
                id: body
                x: 18
                y: 12
                width: scroll.width - 36
                spacing: 8

                DayPanelSectionHeader {
                    objectName: "scheduleHeader"
                    text: "SCHEDULE"
                    count: root._eventTotal > 0 ? String(root._eventTotal) : ""
                    actionIcon: "plus"
                    onAction: root.createEvent(root._date)
                }

                // Made for the first day with nothing planned, then kept for the next.
                Loader {
                    active: root._eventTotal === 0 || item !== null
                    visible: root._eventTotal === 0
                    sourceComponent: Column {
                        objectName: "emptySchedule"
                        width: body.width
                        spacing: 4
                        topPadding: 4
                        bottomPadding: 8

                        Sticker {
                            anchors.horizontalCenter: parent.horizontalCenter
                            sticker: root._isToday ? "hot_beverage" : "cherry_blossom"
                            size: 44
                        }
                        Text {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: "Nothing planned"
                            font: Theme.bodyStrong
                            color: Theme.textSecondary
                        }
                        Text {
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: Math.min(implicitWidth, body.width)
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.WordWrap
                            text: "Double-tap a day or press + to add something"
                            font: Theme.caption
                            color: Theme.textMuted
                        }
                    }
                }

                // A busy day holds dozens of events: the rows down to the view's bottom are built,
                // the others when they are scrolled to; until then they keep their room.
                Repeater {
                    model: builtRows

                    delegate: DayPanelEventRow {
                        required property int at

                        visible: at < root._eventRowsShown
                        ev: root._events[at] || ({})
                        width: body.width
                        timeText: ev.timeText || ""
                        timeSubText: ev.timeSubText || ""
                        onOpened: eventId => root.openEvent(eventId)
                        onMenuRequested: ev => root._openEventMenu(ev)
                    }
                }
                Item {
                    objectName: "rowsNotBuilt"
                    readonly property int _left: Math.max(0, root._eventTotal - root._eventRowsShown)
                    visible: _left > 0
                    width: body.width
                    height: _left * (58 + body.spacing) - body.spacing
                }

                DayPanelSectionHeader {
                    visible: root._taskTotal > 0
                    height: visible ? 34 + topGap : 0
                    text: "DUE"
                    count: String(root._taskTotal)
                    topGap: 8
                }

                Repeater {
                    model: taskRows

                    delegate: DayPanelTaskRow {
                        required property int at

                        visible: at < root._taskRowsShown
                        task: root._tasks[at] || ({})
                        width: body.width
                        dueText: root._dueLabel(task)
                        linkShown: root._isWebLink(task.url)
                        onLinkOpened: url => root._openLink(url)
                    }
                }
                Item {
                    objectName: "taskRowsNotBuilt"
                    readonly property int _left: Math.max(0, root._taskTotal - root._taskRowsShown)
                    visible: _left > 0
                    width: body.width
                    height: _left * (52 + body.spacing) - body.spacing
                }

                DayPanelSectionHeader {
                    text: "JOURNAL"
                    topGap: 8
                }

                // Made when it comes into view or is asked for: below a busy day's schedule it
                // is out of view. Until then it keeps its room.
                Loader {
                    id: journalBox
                    width: body.width
                    height: item ? (item as TandryTextArea).implicitHeight : 120
                    active: false
                    sourceComponent: TandryTextArea {
                        objectName: "journal"
                        width: body.width
                        minimumHeight: 120
                        placeholderText: root._isToday ? "How's today going?" : "A note about this day\u2026"
                        text: root._note
                        onTextChanged: {
                            root._note = text
                            root._journalEdited()
                        }
                    }
                }
            }
        }

        TandryButton {
            objectName: "addToDayButton"
            Layout.fillWidth: true
            Layout.margins: 14
            text: "Add to this day"
            icon: "plus"
            variant: "secondary"
            onClicked: root.createEvent(root._date)
        }
    }

    function _removeSticker(index) {
        if (_hasPlanner)
            planner.removeSticker(_y, _m, _d, index)
    }

    function _openEventMenu(ev) {
        _menuEvent = ev
        eventMenu.active = true
        const menu = eventMenu.item as ContextMenu
        menu.popup()
    }

    // Made the first time it is asked for: most visits never add a sticker.
    Loader {
        id: stickerPicker
        active: false
        sourceComponent: StickerPicker {
            objectName: "stickerPicker"
            onPicked: stickerId => {
                const day = root._pickerDay
                if (day && root._hasPlanner)
                    planner.addSticker(day.year, day.month, day.day, stickerId)
            }
        }

        function open() {
            active = true
            const picker = item as StickerPicker
            picker.open()
        }
    }

    // Made the first time an event's menu is asked for.
    Loader {
        id: eventMenu
        active: false
        // The menu opens only for a row, which sets _menuEvent first.
        sourceComponent: ContextMenu {
            objectName: "eventMenu"

            Action {
                text: "Open"
                icon.name: "pencil-simple"
                onTriggered: root.openEvent(root._menuEvent.id)
            }
            Action {
                text: "Duplicate"
                icon.name: "copy"
                onTriggered: MainActions.duplicateEvent(root._menuEvent.id)
            }
            Action {
                readonly property bool danger: true
                text: "Delete"
                icon.name: "trash"
                onTriggered: MainActions.deleteEventWithUndo(root._menuEvent.id)
            }
        }
    }
}

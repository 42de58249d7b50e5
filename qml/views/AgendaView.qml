import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import TandryPlanner
import "../widgets/util.js" as U

// The coming days as one list: each day with an event, an open task due or a holiday gets a
// header, then its events and its open tasks. Thirty days at first, thirty more per tap.
Item {
    id: root

    signal openEventDialog(int eventId)
    signal createEventOnDate(var eventDate, var hour)

    property int _days: 30
    readonly property var _weekdays: ["Sunday", "Monday", "Tuesday", "Wednesday", "Thursday",
                                      "Friday", "Saturday"]
    readonly property bool _hasPlanner: typeof planner !== "undefined" && planner !== null

    // Counters as last seen while shown; a hidden agenda rebuilds nothing until it is shown.
    property int _eventsRev: -1
    property int _dayStamp: -1
    property int _tasksRev: -1
    property int _plannerRev: -1

    readonly property var _rows: {
        root._eventsRev; root._dayStamp; root._tasksRev; root._plannerRev
        Holidays.enabled
        if (_eventsRev < 0)
            return []
        const rows = []
        const decorCache = {}
        const now = new Date()
        for (let i = 0; i < _days; ++i) {
            const d = new Date(now.getFullYear(), now.getMonth(), now.getDate() + i)
            const y = d.getFullYear()
            const m = d.getMonth() + 1
            const day = d.getDate()
            const events = calendarVM.eventsForDate(y, m, day) || []
            const tasks = (taskVM.tasksDueOn(y, m, day) || []).filter(t => t.isCompleted !== true)
            const found = Holidays.on(y, m, day)
            const holiday = found && found.name ? found : null
            if (events.length === 0 && tasks.length === 0 && holiday === null)
                continue
            const key = y + "-" + m
            if (decorCache[key] === undefined)
                decorCache[key] = _hasPlanner ? (planner.monthDecor(y, m) || {}) : {}
            const decor = decorCache[key][String(day)]
            rows.push({ kind: "day", date: d, offset: i, holiday: holiday,
                        stickers: decor && decor.stickers ? decor.stickers : [] })
            for (let e = 0; e < events.length; ++e)
                rows.push({ kind: "event", ev: Object.assign({}, events[e]) })
            for (let t = 0; t < tasks.length; ++t)
                rows.push({ kind: "task", task: Object.assign({}, tasks[t]) })
        }
        return rows
    }

    function _sync(force) {
        if (!visible && force !== true)
            return
        _eventsRev = calendarVM.revision
        _dayStamp = calendarVM.dayStamp
        _tasksRev = taskVM.revision
        if (_hasPlanner)
            _plannerRev = planner.revision
    }

    function _parseLocal(iso) {
        const m = String(iso).match(/^(\d+)-(\d+)-(\d+)[T ](\d+):(\d+)/)
        if (!m)
            return new Date(iso)
        return new Date(parseInt(m[1], 10), parseInt(m[2], 10) - 1, parseInt(m[3], 10),
                        parseInt(m[4], 10), parseInt(m[5], 10))
    }

    function _clock(iso) {
        const d = _parseLocal(iso)
        return U.clock(d.getHours(), d.getMinutes(), SettingsManager.use24Hour)
    }

    function _dueText(task) {
        if (!task.dueTime)
            return "Due"
        const parts = String(task.dueTime).split(":")
        return "Due " + U.clock(parseInt(parts[0], 10), parseInt(parts[1], 10), SettingsManager.use24Hour)
    }

    function _isWebLink(url) {
        return /^https?:\/\/\S+$/i.test(String(url || ""))
    }

    function _completed(id) {
        const task = taskVM.getTask(id)
        return task && task.id !== undefined ? task.isCompleted === true : null
    }

    // Ticks a task off: the list is rebuilt by the change, so everything needed comes in as
    // arguments and nothing of the row is used afterwards. A tick the store refused offers no
    // Undo; the model says why.
    function _tick(id, title) {
        const before = _completed(id)
        if (before === null || !taskVM.toggleCompleted(id))
            return
        MainActions.undoable("Done: \u201C" + title + "\u201D", function () {
            const now = root._completed(id)
            if (now !== null && now !== before)
                taskVM.toggleCompleted(id)
        })
    }

    function _openTasks() {
        MainActions.navigate(2)
    }

    Component.onCompleted: _sync(true)
    onVisibleChanged: _sync()

    Connections {
        target: calendarVM
        function onEventsChanged() { root._sync() }
        function onTodayChanged() { root._sync() }
    }
    Connections {
        target: taskVM
        function onTasksChanged() { root._sync() }
    }
    Connections {
        target: root._hasPlanner ? planner : null
        ignoreUnknownSignals: true
        function onChanged() { root._sync() }
    }

    ListView {
        id: list
        objectName: "agendaList"
        // No highlight glides after the current row: it would draw frames with nothing to show.
        highlightFollowsCurrentItem: false
        anchors.fill: parent
        anchors.margins: 6
        clip: true
        spacing: 2
        boundsBehavior: Flickable.StopAtBounds
        model: root._rows

        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

        delegate: Item {
            id: rowItem

            required property var modelData
            readonly property var _row: modelData

            width: list.width
            height: (rowLoader.item as Item)?.height ?? 0

            Loader {
                id: rowLoader
                width: parent.width
                sourceComponent: rowItem._row.kind === "day" ? dayRow
                               : rowItem._row.kind === "event" ? eventRow
                               : taskRow
            }

            Component {
                id: dayRow

                Item {
                    objectName: "agendaDay"
                    height: 62

                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: 14
                        anchors.rightMargin: 14
                        anchors.topMargin: 14
                        spacing: 12

                        Text {
                            text: rowItem._row.date.getDate()
                            font.family: Theme.fontDisplay
                            font.pixelSize: Theme.px(30)
                            font.weight: Font.DemiBold
                            color: rowItem._row.offset === 0 ? Theme.accent : Theme.textPrimary
                        }
                        Column {
                            Text {
                                objectName: "agendaDayTitle"
                                text: rowItem._row.offset === 0 ? "Today"
                                    : rowItem._row.offset === 1 ? "Tomorrow"
                                    : root._weekdays[rowItem._row.date.getDay()]
                                font: Theme.title
                                color: rowItem._row.offset === 0 ? Theme.accentStrong : Theme.textPrimary
                            }
                            Text {
                                objectName: "agendaDaySub"
                                text: (rowItem._row.offset <= 1 ? root._weekdays[rowItem._row.date.getDay()] + ", " : "")
                                      + U.monthLong[rowItem._row.date.getMonth()] + " " + rowItem._row.date.getDate()
                                font: Theme.caption
                                color: Theme.textMuted
                            }
                        }
                        Rectangle {
                            objectName: "agendaHoliday"
                            visible: rowItem._row.holiday !== null
                            Layout.preferredHeight: 28
                            Layout.preferredWidth: holidayRow.implicitWidth + 18
                            radius: 14
                            color: Theme.accentSoft

                            Row {
                                id: holidayRow
                                anchors.centerIn: parent
                                spacing: 5

                                Sticker {
                                    anchors.verticalCenter: parent.verticalCenter
                                    sticker: rowItem._row.holiday ? (rowItem._row.holiday.sticker || "") : ""
                                    size: 18
                                }
                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: rowItem._row.holiday ? rowItem._row.holiday.name : ""
                                    textFormat: Text.PlainText
                                    font: Theme.label
                                    color: Theme.accentStrong
                                }
                            }
                        }
                        Repeater {
                            model: rowItem._row.stickers.slice(0, 4)
                            delegate: Sticker {
                                required property var modelData
                                sticker: String(modelData)
                                size: 24
                            }
                        }
                        Rectangle {
                            Layout.fillWidth: true
                            Layout.preferredHeight: 1
                            color: Theme.divider
                        }
                        TandryIconButton {
                            icon: "plus"
                            size: 36
                            iconColor: Theme.textMuted
                            tooltip: "New event this day"
                            onClicked: root.createEventOnDate(rowItem._row.date, -1)
                        }
                    }
                }
            }

            Component {
                id: eventRow

                Rectangle {
                    id: eventItem

                    readonly property var _ev: rowItem._row.ev
                    readonly property color _c: _ev.color ? _ev.color : Theme.accent

                    objectName: "agendaEvent"
                    height: 60
                    radius: 16
                    color: eventHover.hovered ? Theme.surfaceAlt : "transparent"
                    Behavior on color { ColorAnimation { duration: Theme.animFast } }

                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: 14
                        anchors.rightMargin: 14
                        spacing: 12

                        Column {
                            Layout.preferredWidth: 78
                            Text {
                                objectName: "agendaEventTime"
                                width: 78
                                text: eventItem._ev.allDay === true ? "All day" : root._clock(eventItem._ev.startTime)
                                font: Theme.bodyStrong
                                color: Theme.textPrimary
                                elide: Text.ElideRight
                            }
                            Text {
                                visible: eventItem._ev.allDay !== true
                                text: visible ? root._clock(eventItem._ev.endTime) : ""
                                font: Theme.caption
                                color: Theme.textMuted
                            }
                        }
                        Rectangle {
                            Layout.preferredWidth: 4
                            Layout.preferredHeight: 40
                            radius: 2
                            color: eventItem._c
                        }
                        Sticker {
                            visible: !!eventItem._ev.icon
                            sticker: eventItem._ev.icon || ""
                            size: 30
                        }
                        Column {
                            Layout.fillWidth: true
                            Text {
                                objectName: "agendaEventTitle"
                                width: parent.width
                                text: (eventItem._ev.recurrenceId > 0 ? "\u21BB  " : "") + (eventItem._ev.title || "")
                                textFormat: Text.PlainText
                                font: Theme.bodyStrong
                                color: Theme.textPrimary
                                elide: Text.ElideRight
                            }
                            Row {
                                visible: !!eventItem._ev.location
                                spacing: 4
                                Icon {
                                    anchors.verticalCenter: parent.verticalCenter
                                    name: "map-pin"
                                    size: 13
                                    color: Theme.textMuted
                                }
                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: eventItem._ev.location || ""
                                    textFormat: Text.PlainText
                                    font: Theme.caption
                                    color: Theme.textMuted
                                }
                            }
                        }
                    }

                    HoverHandler {
                        id: eventHover
                        cursorShape: Qt.PointingHandCursor
                    }
                    TapHandler {
                        gesturePolicy: TapHandler.ReleaseWithinBounds
                        onTapped: root.openEventDialog(eventItem._ev.id)
                    }
                }
            }

            Component {
                id: taskRow

                Rectangle {
                    id: taskItem

                    readonly property var _task: rowItem._row.task

                    objectName: "agendaTask"
                    height: 52
                    radius: 16
                    color: taskHover.hovered ? Theme.surfaceAlt : "transparent"

                    TapHandler {
                        gesturePolicy: TapHandler.ReleaseWithinBounds
                        onTapped: root._openTasks()
                    }
                    HoverHandler {
                        id: taskHover
                    }

                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: 14
                        anchors.rightMargin: 14
                        spacing: 12

                        Text {
                            Layout.preferredWidth: 78
                            text: root._dueText(taskItem._task)
                            font: Theme.caption
                            color: Theme.textMuted
                            elide: Text.ElideRight
                        }
                        Item {
                            objectName: "agendaCheck"
                            Layout.preferredWidth: 28
                            Layout.preferredHeight: 28

                            Rectangle {
                                anchors.centerIn: parent
                                width: 22
                                height: 22
                                radius: 11
                                color: "transparent"
                                border.width: 2
                                border.color: checkHover.hovered ? Theme.accent : Theme.textMuted
                            }
                            Icon {
                                anchors.centerIn: parent
                                visible: checkHover.hovered
                                name: "check"
                                size: 12
                                weight: "fill"
                                color: Theme.accent
                            }
                            HoverHandler {
                                id: checkHover
                                cursorShape: Qt.PointingHandCursor
                            }
                            TapHandler {
                                gesturePolicy: TapHandler.ReleaseWithinBounds
                                onTapped: root._tick(taskItem._task.id, taskItem._task.title || "")
                            }
                        }
                        Column {
                            Layout.fillWidth: true
                            Text {
                                objectName: "agendaTaskTitle"
                                width: parent.width
                                text: taskItem._task.title || ""
                                textFormat: Text.PlainText
                                font: Theme.body
                                color: Theme.textPrimary
                                elide: Text.ElideRight
                            }
                            Text {
                                visible: !!taskItem._task.course
                                width: parent.width
                                text: taskItem._task.course || ""
                                textFormat: Text.PlainText
                                font: Theme.caption
                                color: Theme.textMuted
                                elide: Text.ElideRight
                            }
                        }
                        TandryIconButton {
                            objectName: "agendaTaskLink"
                            visible: root._isWebLink(taskItem._task.url)
                            icon: "arrow-square-out"
                            size: 36
                            iconColor: Theme.textSecondary
                            tooltip: "Open in Canvas"
                            onClicked: {
                                if (root._isWebLink(taskItem._task.url))
                                    Qt.openUrlExternally(taskItem._task.url)
                            }
                        }
                    }
                }
            }
        }

        footer: Item {
            width: list.width
            height: 72

            TandryButton {
                objectName: "moreDaysButton"
                anchors.centerIn: parent
                text: "Show the next 30 days"
                icon: "caret-down"
                variant: "ghost"
                onClicked: root._days += 30
            }
        }

        Column {
            objectName: "agendaEmpty"
            parent: list
            anchors.centerIn: parent
            visible: list.count === 0
            spacing: 10

            Sticker {
                anchors.horizontalCenter: parent.horizontalCenter
                sticker: "beach_with_umbrella"
                size: 72
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Wide open"
                font: Theme.headingSmall
                color: Theme.textPrimary
            }
            Text {
                objectName: "agendaEmptyMessage"
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Nothing planned for the next " + root._days + " days."
                font: Theme.body
                color: Theme.textSecondary
            }
            TandryButton {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "New event"
                icon: "plus"
                variant: "secondary"
                onClicked: root.createEventOnDate(new Date(), -1)
            }
        }
    }
}

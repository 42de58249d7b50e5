import QtQuick
import QtQuick.Controls
import TandryPlanner
import "util.js" as U

// Today's events, then the tasks due today, with a tick for each task.
WidgetFrame {
    id: widget

    property int _tick: 0
    property var _now: now()
    // The rows follow the day, not the minute: the minute only marks the rows past and now.
    readonly property string _today: _now.getFullYear() + "-" + (_now.getMonth() + 1) + "-" + _now.getDate()
    readonly property var _items: {
        eventsRevision
        taskVM.revision
        const [y, m, d] = _today.split("-").map(Number)
        const rows = []
        for (const e of calendarVM.eventsForDate(y, m, d))
            rows.push({ kind: "event", data: e })
        for (const t of taskVM.tasksDueOn(y, m, d))
            rows.push({ kind: "task", data: t })
        return rows
    }

    title: "Today"
    icon: "sun"
    headerActionIcon: "plus"
    headerActionTip: "New event today"
    onHeaderAction: MainActions.openNewEvent(now())

    on_TickChanged: _now = now()
    onClockChanged: _now = now()
    Connections {
        target: calendarVM
        function onTodayChanged() { widget._now = widget.now() }
    }

    // Only while shown; shown again, it catches up at once.
    Timer {
        interval: 60000
        repeat: true
        triggeredOnStart: true
        running: widget.visible
        onTriggered: widget._tick++
    }

    // Made only while there is nothing to show.
    Loader {
        objectName: "emptyState"
        anchors.centerIn: parent
        active: widget._items.length === 0
        visible: active
        sourceComponent: Column {
            spacing: 6

            Sticker {
                anchors.horizontalCenter: parent.horizontalCenter
                sticker: "sun_with_face"
                size: 56
                atOnce: true
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Your day is wide open"
                font: Theme.bodyStrong
                color: Theme.textSecondary
            }
        }
    }

    ListView {
        id: list
        objectName: "todayList"
        anchors.fill: parent
        visible: widget._items.length > 0
        // At rest at its top the list shows the rows that fit whole and hides the rest, so it
        // needs no clip: a clipped list makes the renderer build pipelines of its own. Scrolled
        // or moving, it clips what runs past its edges.
        readonly property bool resting: !moving && contentY <= originY
        clip: contentHeight > height && !resting
        spacing: 8
        boundsBehavior: Flickable.StopAtBounds
        // Rows are made as they scroll into view, not a screenful ahead: a busy day has dozens.
        cacheBuffer: 0
        model: widget._items
        // The list shows no highlight: one that glides after the current row would run frames
        // after every change with nothing to show.
        highlightFollowsCurrentItem: false

        delegate: Rectangle {
            id: row
            required property var modelData
            required property int index
            readonly property bool _isTask: modelData.kind === "task"
            readonly property var _d: modelData.data
            readonly property bool _timed: !_isTask && !_d.allDay
            readonly property bool _past: _timed && U.parseLocal(_d.endTime) < widget._now
            readonly property bool _now: _timed && U.parseLocal(_d.startTime) <= widget._now
                                         && U.parseLocal(_d.endTime) > widget._now
            readonly property color _c: _isTask ? Theme.secondary : (_d.color ? _d.color : Theme.accent)

            objectName: "todayRow_" + index
            width: ListView.view.width
            height: 54
            visible: !list.resting || y - list.originY + height <= list.height
            radius: Theme.radiusMedium
            color: Qt.rgba(_c.r, _c.g, _c.b, _now ? 0.22 : (Theme.darkMode ? 0.14 : 0.10))
            opacity: _past ? 0.55 : 1
            border.width: _now ? 1.5 : 0
            border.color: _c

            TapHandler {
                enabled: !row._isTask
                onTapped: MainActions.openEditEvent(row._d.id)
            }

            Row {
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 8
                spacing: 10

                Text {
                    objectName: "timeLabel"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 70
                    text: row._isTask ? (row._d.dueTime ? "Due" : "Today")
                                      : row._d.allDay ? "All day"
                                                      : U.time(row._d.startTime, SettingsManager.use24Hour)
                    font: Theme.label
                    color: Theme.textSecondary
                    elide: Text.ElideRight
                }
                Sticker {
                    id: rowSticker
                    anchors.verticalCenter: parent.verticalCenter
                    visible: !row._isTask && !!row._d.icon
                    sticker: visible ? row._d.icon : ""
                    size: 22
                    atOnce: true
                }
                Text {
                    objectName: "rowTitle"
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 70 - parent.spacing
                           - (rowSticker.visible ? 22 + parent.spacing : 0)
                           - (badge.visible ? badge.width + parent.spacing : 0)
                           - (toggle.visible ? 36 + parent.spacing : 0)
                    text: row._d.title
                    textFormat: Text.PlainText
                    font.family: Theme.fontBody
                    font.pixelSize: Theme.px(15)
                    font.weight: Font.Bold
                    font.strikeout: row._isTask && row._d.isCompleted
                    color: Theme.textPrimary
                    elide: Text.ElideRight
                }
                // The badge and the tick are made only for the rows that show them.
                Loader {
                    id: badge
                    anchors.verticalCenter: parent.verticalCenter
                    active: row._now
                    visible: active
                    sourceComponent: Rectangle {
                        objectName: "nowBadge"
                        height: 22
                        radius: 11
                        width: badgeText.implicitWidth + 14
                        color: row._c
                        Text {
                            id: badgeText
                            anchors.centerIn: parent
                            text: "Now"
                            font: Theme.caption
                            color: Theme.textOn(row._c)
                        }
                    }
                }
                Loader {
                    id: toggle
                    anchors.verticalCenter: parent.verticalCenter
                    active: row._isTask
                    visible: active
                    sourceComponent: TandryIconButton {
                        objectName: "doneToggle"
                        size: 36
                        tooltip: "Mark done"
                        icon: row._d.isCompleted ? "check-circle" : "circle"
                        iconWeight: row._d.isCompleted ? "fill" : "regular"
                        iconColor: row._d.isCompleted ? Theme.success : Theme.textSecondary
                        onClicked: taskVM.toggleCompleted(row._d.id)
                    }
                }
            }
        }
    }
}

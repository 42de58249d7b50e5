import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import TandryPlanner
import "../widgets/util.js" as U

// The selected date's year at a glance: twelve small months whose days are shaded by how many
// events touch them. A tap on a month or a day opens it in the month view.
Item {
    id: root

    signal openEventDialog(int eventId)
    signal createEventOnDate(var eventDate, var hour)

    readonly property var _monthNames: ["January", "February", "March", "April", "May", "June",
                                        "July", "August", "September", "October", "November",
                                        "December"]
    readonly property var _dayLetters: {
        const letters = ["S", "M", "T", "W", "T", "F", "S"]
        const out = []
        for (let i = 0; i < 7; ++i)
            out.push(letters[U.weekdayAt(i, SettingsManager.firstDayOfWeek)])
        return out
    }
    // The year and event counter as last seen while shown; a hidden view catches up when shown.
    property int _year: 0
    property int _refreshCount: 0
    property int _seenRevision: -1
    property int _todayYear: 0
    property int _todayMonth: 0
    property int _todayDay: 0
    // Today's row is kept in view while the months still settle, until the user scrolls.
    property bool _scrollPending: false

    function _readToday() {
        const now = new Date()
        _todayYear = now.getFullYear()
        _todayMonth = now.getMonth() + 1
        _todayDay = now.getDate()
    }

    // Counts are fetched again only when the stored events changed, not on every selection.
    function _sync(force) {
        if (!visible && force !== true)
            return
        _year = calendarVM.currentYear
        if (_seenRevision !== calendarVM.revision) {
            _seenRevision = calendarVM.revision
            ++_refreshCount
        }
    }

    function _daysInMonth(year, month) {
        return new Date(year, month, 0).getDate()
    }

    function _firstDayOffset(year, month) {
        return U.daysIntoWeek(new Date(year, month - 1, 1), SettingsManager.firstDayOfWeek)
    }

    function _heatColor(count) {
        if (count <= 0)
            return "transparent"
        const alpha = count <= 2 ? 0.16 : count <= 5 ? 0.34 : 0.7
        return Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, alpha)
    }

    function _heatTextColor(count) {
        return count > 5 ? Theme.onAccent : Theme.textPrimary
    }

    function _scrollToToday() {
        if (_year !== _todayYear) {
            _scrollPending = false
            yearFlick.contentY = 0
            return
        }
        // The months grow to their height over several layout passes (their width comes first):
        // the scroll is done again at every change of height until the user scrolls.
        _scrollPending = true
        if (yearGrid.implicitHeight <= 0 || yearFlick.height <= 0)
            return
        const row = Math.floor((_todayMonth - 1) / 4)
        const pitch = (yearGrid.implicitHeight + yearGrid.rowSpacing) / 3
        yearFlick.contentY = Math.max(0, Math.min(row * pitch, yearFlick.contentHeight - yearFlick.height))
    }

    function _open(year, month, day) {
        calendarVM.selectDate(year, month, day)
        calendarVM.viewMode = 0
    }

    Component.onCompleted: {
        _readToday()
        _sync(true)
        Qt.callLater(_scrollToToday)
    }
    onVisibleChanged: {
        _sync()
        if (visible)
            Qt.callLater(_scrollToToday)
    }
    on_YearChanged: Qt.callLater(_scrollToToday)

    Connections {
        target: calendarVM
        function onEventsChanged() { root._sync() }
        function onTodayChanged() { root._readToday() }
    }

    ScrollView {
        anchors.fill: parent
        clip: true
        ScrollBar.horizontal.policy: ScrollBar.AlwaysOff

        Flickable {
            id: yearFlick
            objectName: "yearFlick"
            contentWidth: width
            contentHeight: yearGrid.implicitHeight + 32
            boundsBehavior: Flickable.StopAtBounds
            onContentHeightChanged: if (root._scrollPending) Qt.callLater(root._scrollToToday)
            onHeightChanged: if (root._scrollPending) Qt.callLater(root._scrollToToday)
            onMovementStarted: root._scrollPending = false

            GridLayout {
                id: yearGrid
                x: 16
                y: 16
                width: yearFlick.width - 32
                columns: 4
                rowSpacing: 20
                columnSpacing: 16

                Repeater {
                    model: 12

                    delegate: Item {
                        id: miniMonth

                        required property int index
                        readonly property int _month: index + 1
                        readonly property int _numDays: root._daysInMonth(root._year, _month)
                        readonly property int _offset: root._firstDayOffset(root._year, _month)
                        readonly property var _counts: {
                            root._refreshCount
                            return root._year > 0 ? calendarVM.eventCountsForMonth(root._year, _month) : ({})
                        }

                        objectName: "miniMonth"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        Layout.preferredHeight: monthColumn.implicitHeight

                        Column {
                            id: monthColumn
                            anchors.left: parent.left
                            anchors.right: parent.right
                            spacing: 4

                            Text {
                                objectName: "monthName"
                                readonly property bool _current: root._year === root._todayYear
                                                                 && miniMonth._month === root._todayMonth
                                text: root._monthNames[miniMonth.index]
                                font: Theme.title
                                color: _current ? Theme.accentStrong : Theme.textPrimary
                                leftPadding: 4
                                bottomPadding: 2

                                HoverHandler {
                                    cursorShape: Qt.PointingHandCursor
                                }
                                // On an item of its own: a Text takes the left button for its
                                // links, and inside the flickable that cancels a tap handler's
                                // grab on the Text itself at every press.
                                Item {
                                    anchors.fill: parent
                                    TapHandler {
                                        gesturePolicy: TapHandler.ReleaseWithinBounds
                                        onTapped: root._open(root._year, miniMonth._month, 1)
                                    }
                                }
                            }

                            Row {
                                width: monthColumn.width
                                spacing: 0

                                Repeater {
                                    model: root._dayLetters
                                    delegate: Text {
                                        required property var modelData
                                        width: monthColumn.width / 7
                                        height: 16
                                        horizontalAlignment: Text.AlignHCenter
                                        verticalAlignment: Text.AlignVCenter
                                        text: modelData
                                        font: Theme.caption
                                        color: Theme.textMuted
                                    }
                                }
                            }

                            Grid {
                                id: dayGrid

                                readonly property real cellSize: width / 7

                                columns: 7
                                width: monthColumn.width

                                Repeater {
                                    model: 42

                                    delegate: Item {
                                        id: dayCell

                                        required property int index
                                        readonly property int _dayNum: index - miniMonth._offset + 1
                                        readonly property bool _valid: _dayNum >= 1 && _dayNum <= miniMonth._numDays
                                        readonly property int _count: _valid ? (miniMonth._counts[String(_dayNum)] || 0) : 0
                                        readonly property bool _isToday: _valid && root._year === root._todayYear
                                                                         && miniMonth._month === root._todayMonth
                                                                         && _dayNum === root._todayDay

                                        objectName: "yearDay"
                                        width: dayGrid.cellSize
                                        height: dayGrid.cellSize

                                        Rectangle {
                                            objectName: "heat"
                                            anchors.centerIn: parent
                                            visible: dayCell._valid
                                            width: Math.min(dayCell.width - 2, 28)
                                            height: width
                                            radius: width / 2
                                            color: dayCell._isToday ? Theme.accent : root._heatColor(dayCell._count)
                                        }
                                        Text {
                                            anchors.centerIn: parent
                                            visible: dayCell._valid
                                            text: dayCell._dayNum
                                            font.family: Theme.fontBody
                                            font.pixelSize: Theme.px(11)
                                            font.weight: dayCell._isToday || dayCell._count > 0 ? Font.Bold : Font.Medium
                                            color: dayCell._isToday ? Theme.onAccent : root._heatTextColor(dayCell._count)
                                        }
                                        HoverHandler {
                                            enabled: dayCell._valid
                                            cursorShape: Qt.PointingHandCursor
                                        }
                                        TapHandler {
                                            enabled: dayCell._valid
                                            gesturePolicy: TapHandler.ReleaseWithinBounds
                                            onTapped: root._open(root._year, miniMonth._month, dayCell._dayNum)
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}

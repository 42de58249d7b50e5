import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import TandryPlanner
import "EventLayout.js" as EventLayout
import "../widgets/util.js" as U

// The week of the selected day: a header of seven days, an all-day strip and a 24-hour grid in
// which events open on tap and move or resize by dragging, across the days shown too.
Item {
    id: root

    signal openEventDialog(int eventId)
    signal createEventOnDate(var eventDate, var hour)

    readonly property int _hourHeight: 60
    readonly property int _totalHeight: 24 * _hourHeight
    readonly property int _gutterWidth: 50
    readonly property int _headerHeight: 56
    readonly property int _allDayRowHeight: 26
    readonly property int _maxAllDayRows: 2

    property int _pendingCol: -1
    // A block is being dragged.
    property bool _dragging: false
    property int _pendingSlot: -1
    property real _currentTimeHour: {
        const now = new Date()
        return now.getHours() + now.getMinutes() / 60
    }

    // The selected day and event counter as last seen while shown: a hidden week reads nothing
    // and catches up when it is shown again.
    property int _selYear: 0
    property int _selMonth: 0
    property int _selDay: 0
    property int _eventsRev: -1

    readonly property var _dayLabels: calendarVM.weekDays
    readonly property var _weekDates: {
        if (_selYear === 0)
            return []
        const d = new Date(_selYear, _selMonth - 1, _selDay)
        const offset = U.daysIntoWeek(d, SettingsManager.firstDayOfWeek)
        const dates = []
        for (let i = 0; i < 7; ++i)
            dates.push(new Date(d.getFullYear(), d.getMonth(), d.getDate() - offset + i))
        return dates
    }
    readonly property var _weekEvents: {
        root._eventsRev
        const lists = []
        for (let i = 0; i < _weekDates.length; ++i) {
            const d = _weekDates[i]
            lists.push(calendarVM.eventsForDate(d.getFullYear(), d.getMonth() + 1, d.getDate()) || [])
        }
        return lists
    }
    readonly property int _allDayRows: {
        let most = 0
        for (let i = 0; i < 7; ++i)
            most = Math.max(most, _allDayFor(i).length)
        return Math.min(most, _maxAllDayRows + (most > _maxAllDayRows ? 1 : 0))
    }
    readonly property int _todayColumnIndex: {
        for (let i = 0; i < _weekDates.length; ++i) {
            if (_isToday(_weekDates[i]))
                return i
        }
        return -1
    }

    function _sync(force) {
        if (!visible && force !== true)
            return
        _selYear = calendarVM.currentYear
        _selMonth = calendarVM.currentMonth
        _selDay = calendarVM.currentDay
        _eventsRev = calendarVM.revision
    }

    function _isToday(d) {
        calendarVM.dayStamp
        const now = new Date()
        return d.getFullYear() === now.getFullYear() && d.getMonth() === now.getMonth()
                && d.getDate() === now.getDate()
    }

    function _isSelected(d) {
        return d.getFullYear() === calendarVM.currentYear && d.getMonth() + 1 === calendarVM.currentMonth
                && d.getDate() === calendarVM.currentDay
    }

    function _timedFor(colIndex) {
        return (_weekEvents[colIndex] || []).filter(ev => ev.allDay !== true)
    }

    function _allDayFor(colIndex) {
        return (_weekEvents[colIndex] || []).filter(ev => ev.allDay === true)
    }

    function _layoutColumn(events) {
        return EventLayout.layout(events)
    }

    function _createAt(col, slot) {
        const d = _weekDates[col]
        _pendingCol = -1
        _pendingSlot = -1
        createEventOnDate(new Date(d.getFullYear(), d.getMonth(), d.getDate()), slot / 2)
    }

    function _tapEmptyTime(x, y) {
        const col = Math.max(0, Math.min(6, Math.floor(x / flickable._colW)))
        const slot = Math.max(0, Math.min(46, Math.floor(y / 30)))
        if (col === _pendingCol && slot === _pendingSlot) {
            _createAt(col, slot)
        } else {
            _pendingCol = col
            _pendingSlot = slot
        }
    }

    // Opens a day in the day view; the date comes in as numbers, read before the selection
    // moves and the header is refilled.
    function _openDay(year, month, day) {
        calendarVM.selectDate(year, month, day)
        calendarVM.viewMode = 2
    }

    function _formatHour(h) {
        return U.hourLabel(h, SettingsManager.use24Hour)
    }

    function _formatClock(h, m) {
        return U.shortClock(h, m, SettingsManager.use24Hour)
    }

    function _scrollToFocus() {
        const target = _todayColumnIndex >= 0 ? _currentTimeHour - 1 : 8
        const maxY = Math.max(0, _totalHeight - flickable.height)
        flickable.contentY = Math.max(0, Math.min(target * _hourHeight, maxY))
    }

    function _moveEvent(id, days, mins) {
        MainActions.moveEventBy(id, days, mins)
    }

    function _resizeEvent(id, mins) {
        MainActions.resizeEventBy(id, mins)
    }

    Component.onCompleted: {
        _sync(true)
        Qt.callLater(_scrollToFocus)
    }
    onVisibleChanged: {
        _sync()
        if (visible)
            Qt.callLater(_scrollToFocus)
    }

    Connections {
        target: calendarVM
        function onSelectedDateChanged() {
            root._pendingCol = -1
            root._pendingSlot = -1
            root._sync()
        }
        function onEventsChanged() { root._sync() }
    }

    Timer {
        interval: 60000
        repeat: true
        triggeredOnStart: true
        running: root._todayColumnIndex >= 0 && root.visible
        onTriggered: {
            const now = new Date()
            root._currentTimeHour = now.getHours() + now.getMinutes() / 60
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Item {
            id: header
            Layout.fillWidth: true
            Layout.preferredHeight: root._headerHeight

            RowLayout {
                anchors.fill: parent
                spacing: 0

                Item {
                    Layout.preferredWidth: root._gutterWidth
                    Layout.fillHeight: true
                }

                Repeater {
                    model: 7

                    delegate: Rectangle {
                        id: dayCell

                        required property int index
                        readonly property var _date: root._weekDates[index] || new Date(0)
                        readonly property bool _today: root._isToday(_date)
                        readonly property bool _selected: root._isSelected(_date)

                        objectName: "weekHeaderCell"
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        Layout.preferredWidth: 1
                        color: _today ? Theme.roseLight
                             : _selected ? Qt.rgba(Theme.roseLight.r, Theme.roseLight.g, Theme.roseLight.b, 0.5)
                             : "transparent"

                        Column {
                            anchors.centerIn: parent
                            spacing: 2

                            Text {
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: root._dayLabels[dayCell.index] || ""
                                font.family: Theme.fontBody
                                font.pixelSize: 11
                                font.weight: Font.Medium
                                color: dayCell._today ? Theme.rose : Theme.textMuted
                            }
                            Rectangle {
                                anchors.horizontalCenter: parent.horizontalCenter
                                width: 30
                                height: 30
                                radius: 15
                                color: dayCell._today ? Theme.rose : "transparent"

                                Text {
                                    anchors.centerIn: parent
                                    text: dayCell._date.getDate()
                                    font.family: Theme.fontBody
                                    font.pixelSize: 13
                                    font.weight: dayCell._today ? Font.Bold : Font.Normal
                                    color: dayCell._today ? "#FFFFFF" : Theme.textPrimary
                                }
                            }
                        }

                        Rectangle {
                            visible: dayCell.index < 6
                            anchors.right: parent.right
                            width: 1
                            height: parent.height
                            color: Qt.rgba(Theme.textMuted.r, Theme.textMuted.g, Theme.textMuted.b, 0.08)
                        }

                        HoverHandler {
                            cursorShape: Qt.PointingHandCursor
                        }
                        TapHandler {
                            gesturePolicy: TapHandler.ReleaseWithinBounds
                            onTapped: root._openDay(dayCell._date.getFullYear(), dayCell._date.getMonth() + 1,
                                                    dayCell._date.getDate())
                        }
                    }
                }
            }

            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: Qt.rgba(Theme.textMuted.r, Theme.textMuted.g, Theme.textMuted.b, 0.1)
            }
        }

        Item {
            id: allDayStrip
            objectName: "allDayStrip"
            Layout.fillWidth: true
            Layout.preferredHeight: root._allDayRows > 0 ? root._allDayRows * root._allDayRowHeight + 8 : 0
            visible: root._allDayRows > 0
            clip: true

            Text {
                x: 0
                y: 8
                width: root._gutterWidth
                horizontalAlignment: Text.AlignHCenter
                text: "All day"
                font: Theme.caption
                color: Theme.textMuted
            }

            Item {
                id: chipsArea
                x: root._gutterWidth
                y: 4
                width: allDayStrip.width - root._gutterWidth
                height: allDayStrip.height - 4

                Repeater {
                    model: 7

                    delegate: Column {
                        id: allDayCol

                        required property int index
                        readonly property var _items: root._allDayFor(index)

                        x: index * chipsArea.width / 7
                        width: chipsArea.width / 7
                        spacing: 2

                        Repeater {
                            model: allDayCol._items.slice(0, root._maxAllDayRows)

                            delegate: Item {
                                required property var modelData
                                width: allDayCol.width
                                height: root._allDayRowHeight - 2

                                AllDayChip {
                                    x: 2
                                    width: parent.width - 4
                                    height: parent.height
                                    compact: true
                                    ev: parent.modelData
                                    onOpenRequested: id => root.openEventDialog(id)
                                }
                            }
                        }

                        Text {
                            objectName: "allDayMore"
                            visible: allDayCol._items.length > root._maxAllDayRows
                            width: allDayCol.width
                            height: root._allDayRowHeight - 2
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            text: "+" + (allDayCol._items.length - root._maxAllDayRows) + " more"
                            font: Theme.caption
                            color: Theme.textSecondary

                            TapHandler {
                                gesturePolicy: TapHandler.ReleaseWithinBounds
                                onTapped: {
                                    const d = root._weekDates[allDayCol.index]
                                    root._openDay(d.getFullYear(), d.getMonth() + 1, d.getDate())
                                }
                            }
                        }
                    }
                }
            }

            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: Qt.rgba(Theme.textMuted.r, Theme.textMuted.g, Theme.textMuted.b, 0.1)
            }
        }

        ScrollView {
            id: scrollView
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            ScrollBar.horizontal.policy: ScrollBar.AlwaysOff

            Flickable {
                id: flickable
                objectName: "weekGrid"

                readonly property real _colW: (contentWidth - root._gutterWidth) / 7

                contentWidth: scrollView.availableWidth
                contentHeight: root._totalHeight
                flickableDirection: Flickable.VerticalFlick
                boundsBehavior: Flickable.StopAtBounds
                // The content is drawn from its picture, which lines up with the screen's pixels
                // only at whole-pixel offsets.
                pixelAligned: true

                // What is drawn over the picture below, as subpixel-smoothed text is only drawn as
                // it is directly over what lies beneath it: the gutter's hours and, per column,
                // each block's text and colour bar and its resize grip (see EventBlock).
                Repeater {
                    model: 24
                    delegate: Text {
                        required property int index
                        visible: index > 0
                        x: root._gutterWidth - 8 - width
                        y: index * root._hourHeight - 6
                        z: 1
                        text: root._formatHour(index)
                        font: Theme.caption
                        color: Theme.textMuted
                    }
                }
                Repeater {
                    id: columnOverlays
                    model: 7
                    delegate: Item {
                        required property int index
                        x: root._gutterWidth + flickable._colW * index + 2
                        z: 1
                    }
                }

                // The lines and the blocks' grounds the grid scrolls, drawn once into a picture
                // of their own and moved as one: a scroll frame then fills the visible part once
                // instead of blending every line and block again. Drawn directly while a block is
                // dragged or a new event's place is marked, as the dragged column goes above the
                // others' text and the mark below the blocks.
                Item {
                    id: gridContent
                    objectName: "weekGridContent"
                    // Whole pixels, so that the picture is drawn pixel for pixel.
                    width: Math.ceil(flickable.contentWidth)
                    height: root._totalHeight
                    layer.enabled: !root._dragging && !marker.visible

                    Item {
                        id: tapArea
                        objectName: "weekTapArea"
                        x: root._gutterWidth
                        width: flickable.contentWidth - root._gutterWidth
                        height: root._totalHeight

                        TapHandler {
                            gesturePolicy: TapHandler.ReleaseWithinBounds
                            onTapped: eventPoint => root._tapEmptyTime(eventPoint.position.x, eventPoint.position.y)
                        }
                    }

                    Repeater {
                        model: 24
                        delegate: Item {
                            required property int index
                            x: 0
                            y: index * root._hourHeight
                            width: root._gutterWidth
                            height: root._hourHeight

                            Rectangle {
                                x: root._gutterWidth
                                width: flickable.contentWidth - root._gutterWidth
                                height: 1
                                color: Qt.rgba(Theme.textMuted.r, Theme.textMuted.g, Theme.textMuted.b, 0.10)
                            }
                            Rectangle {
                                x: root._gutterWidth
                                y: 30
                                width: flickable.contentWidth - root._gutterWidth
                                height: 1
                                color: Qt.rgba(Theme.textMuted.r, Theme.textMuted.g, Theme.textMuted.b, 0.04)
                            }
                        }
                    }

                    Repeater {
                        model: 6
                        delegate: Rectangle {
                            required property int index
                            x: root._gutterWidth + flickable._colW * (index + 1)
                            width: 1
                            height: root._totalHeight
                            color: Qt.rgba(Theme.textMuted.r, Theme.textMuted.g, Theme.textMuted.b, 0.06)
                        }
                    }

                    Rectangle {
                        id: marker
                        objectName: "newEventMarker"
                        z: 5
                        visible: root._pendingCol >= 0 && root._pendingSlot >= 0
                        x: root._gutterWidth + flickable._colW * root._pendingCol + 2
                        y: root._pendingSlot * 30
                        width: flickable._colW - 4
                        height: 60
                        radius: 4
                        color: Qt.rgba(Theme.rose.r, Theme.rose.g, Theme.rose.b, 0.16)
                        border.width: 1.5
                        border.color: Theme.rose

                        Text {
                            objectName: "markerText"
                            anchors.fill: parent
                            anchors.margins: 4
                            text: "+ " + root._formatClock(Math.floor(root._pendingSlot / 2), (root._pendingSlot % 2) * 30)
                            font.family: Theme.fontBody
                            font.pixelSize: 11
                            font.weight: Font.Medium
                            color: Theme.rose
                            elide: Text.ElideRight
                        }

                        TapHandler {
                            gesturePolicy: TapHandler.ReleaseWithinBounds
                            onTapped: root._createAt(root._pendingCol, root._pendingSlot)
                        }
                    }

                    Repeater {
                        model: 7

                        delegate: Item {
                            id: weekCol

                            required property int index
                            property bool _dragging: false
                            readonly property var _events: root._layoutColumn(root._timedFor(index))
                        readonly property Item _overlay: columnOverlays.count > index
                                                         ? columnOverlays.itemAt(index) : null

                            objectName: "weekColumn"
                            x: root._gutterWidth + flickable._colW * index + 2
                            y: 0
                            z: _dragging ? 20 : 6
                            width: flickable._colW - 4
                            height: 0

                            // The blocks' text, over all the column's blocks.
                            Item {
                                id: columnLabels
                                z: 1
                            }

                            Repeater {
                                model: weekCol._events

                                delegate: EventBlock {
                                    required property var modelData

                                    objectName: "eventBlock"
                                    ev: modelData.data
                                    compact: true
                                    labelLayer: gridContent.layer.enabled ? weekCol._overlay : columnLabels
                                    pointerLayer: weekCol._overlay
                                    hourHeight: root._hourHeight
                                    columnWidth: flickable._colW
                                    columnIndex: weekCol.index
                                    columnCount: 7
                                    x: modelData.col / modelData.totalCols * weekCol.width
                                    y: modelData.startH * 60 + 1
                                    width: weekCol.width / modelData.totalCols - 2
                                    height: Math.max((Math.min(modelData.endH, 24) - modelData.startH) * 60 - 2, 22)
                                    on_ActiveChanged: {
                                        weekCol._dragging = _active
                                        root._dragging = _active
                                    }
                                    // Remade while dragged (the week's events changed meanwhile):
                                    // the drag ends with it, and the grid is drawn from its
                                    // picture again.
                                    Component.onDestruction: {
                                        if (_active) {
                                            weekCol._dragging = false
                                            root._dragging = false
                                        }
                                    }
                                    onOpenRequested: id => root.openEventDialog(id)
                                    onMoveRequested: (id, days, mins) => root._moveEvent(id, days, mins)
                                    onResizeRequested: (id, mins) => root._resizeEvent(id, mins)
                                }
                            }
                        }
                    }
                }

                // Over the picture, so that its minute steps do not draw the picture anew; among
                // the columns while a block is dragged, as the dragged column goes above it.
                Item {
                    objectName: "currentTimeLine"
                    parent: root._dragging ? gridContent : flickable.contentItem
                    z: 10
                    visible: root._todayColumnIndex >= 0
                    x: root._gutterWidth + flickable._colW * root._todayColumnIndex - 4
                    y: root._currentTimeHour * 60
                    width: flickable._colW + 8
                    height: 2
                    Behavior on y {
                        NumberAnimation { duration: Theme.animSlow; easing.type: Easing.InOutQuad }
                    }

                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 8
                        height: 8
                        radius: 4
                        color: Theme.rose
                    }
                    Rectangle {
                        x: 8
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 8
                        height: 2
                        color: Theme.rose
                    }
                }
            }
        }
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import TandryPlanner
import "EventLayout.js" as EventLayout
import "../widgets/util.js" as U

// The selected day as a 24-hour timeline: an all-day banner, then the hour grid with the timed
// events side by side where they overlap, the current time, and a two-tap new-event marker.
Item {
    id: root

    signal openEventDialog(int eventId)
    signal createEventOnDate(var eventDate, var hour)

    readonly property int _hourHeight: 60
    readonly property int _totalHeight: 24 * _hourHeight
    readonly property int _gutterWidth: 60

    property int _pendingSlot: -1
    property real _currentTimeHour: {
        const now = new Date()
        return now.getHours() + now.getMinutes() / 60
    }

    // The day and event counter as last seen while shown; a hidden view catches up when shown.
    property int _selYear: 0
    property int _selMonth: 0
    property int _selDay: 0
    property int _eventsRev: -1

    readonly property bool _isToday: {
        calendarVM.dayStamp
        const now = new Date()
        return calendarVM.currentYear === now.getFullYear() && calendarVM.currentMonth === now.getMonth() + 1
                && calendarVM.currentDay === now.getDate()
    }
    readonly property var _events: {
        root._eventsRev
        return _selYear === 0 ? [] : (calendarVM.eventsForDate(_selYear, _selMonth, _selDay) || [])
    }
    readonly property var _timedEvents: (_events || []).filter(ev => ev.allDay !== true)
    readonly property var _allDayEvents: (_events || []).filter(ev => ev.allDay === true)
    readonly property var _layoutedEvents: _layoutEvents(_timedEvents)

    function _sync(force) {
        if (!visible && force !== true)
            return
        _selYear = calendarVM.currentYear
        _selMonth = calendarVM.currentMonth
        _selDay = calendarVM.currentDay
        _eventsRev = calendarVM.revision
    }

    function _layoutEvents(events) {
        return EventLayout.layout(events)
    }

    function _selDate() {
        return new Date(calendarVM.currentYear, calendarVM.currentMonth - 1, calendarVM.currentDay)
    }

    function _formatHour(h) {
        return U.hourLabel(h, SettingsManager.use24Hour)
    }

    function _formatClock(h, m) {
        return U.clock(h, m, SettingsManager.use24Hour)
    }

    function _createAtSlot(slot) {
        _pendingSlot = -1
        createEventOnDate(_selDate(), slot / 2)
    }

    function _tapEmptyTime(y) {
        const slot = Math.max(0, Math.min(46, Math.floor(y / 30)))
        if (slot === _pendingSlot)
            _createAtSlot(slot)
        else
            _pendingSlot = slot
    }

    function _scrollToFocus() {
        let target = 8
        if (_isToday)
            target = _currentTimeHour - 1
        else if (_timedEvents.length > 0 && _layoutedEvents.length > 0)
            target = Math.min(8, _layoutedEvents[0].startH - 0.5)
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
            root._pendingSlot = -1
            root._sync()
            if (root.visible)
                Qt.callLater(root._scrollToFocus)
        }
        function onEventsChanged() { root._sync() }
    }

    Timer {
        interval: 60000
        repeat: true
        triggeredOnStart: true
        running: root._isToday && root.visible
        onTriggered: {
            const now = new Date()
            root._currentTimeHour = now.getHours() + now.getMinutes() / 60
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Item {
            id: banner
            objectName: "allDayBanner"
            Layout.fillWidth: true
            Layout.preferredHeight: root._allDayEvents.length > 0 ? bannerColumn.implicitHeight + 12 : 0
            visible: root._allDayEvents.length > 0
            clip: true
            Behavior on Layout.preferredHeight {
                enabled: root._allDayEvents.length > 0
                NumberAnimation { duration: Theme.animFast }
            }

            Column {
                id: bannerColumn
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.leftMargin: root._gutterWidth + 6
                anchors.rightMargin: 6
                anchors.topMargin: 6
                spacing: 4

                Text {
                    text: "ALL DAY"
                    font.family: Theme.fontBody
                    font.pixelSize: 11
                    font.weight: Font.DemiBold
                    color: Theme.textMuted
                }

                Repeater {
                    model: root._allDayEvents
                    delegate: AllDayChip {
                        required property var modelData
                        objectName: "dayAllDayChip"
                        width: bannerColumn.width
                        height: 36
                        ev: modelData
                        onOpenRequested: id => root.openEventDialog(id)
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
                objectName: "dayGrid"

                contentWidth: scrollView.availableWidth
                contentHeight: root._totalHeight
                flickableDirection: Flickable.VerticalFlick
                boundsBehavior: Flickable.StopAtBounds

                Item {
                    objectName: "dayTapArea"
                    x: root._gutterWidth
                    width: flickable.contentWidth - root._gutterWidth
                    height: root._totalHeight

                    TapHandler {
                        gesturePolicy: TapHandler.ReleaseWithinBounds
                        onTapped: eventPoint => root._tapEmptyTime(eventPoint.position.y)
                    }
                }

                Repeater {
                    model: 24
                    delegate: Item {
                        required property int index
                        y: index * root._hourHeight
                        width: flickable.contentWidth
                        height: root._hourHeight

                        Text {
                            objectName: "hourLabel"
                            visible: parent.index > 0
                            x: root._gutterWidth - 10 - width
                            y: -6
                            text: root._formatHour(parent.index)
                            font: Theme.caption
                            color: Theme.textMuted
                        }
                        Rectangle {
                            x: root._gutterWidth
                            width: parent.width - root._gutterWidth
                            height: 1
                            color: Qt.rgba(Theme.textMuted.r, Theme.textMuted.g, Theme.textMuted.b, 0.12)
                        }
                        Rectangle {
                            x: root._gutterWidth
                            y: 30
                            width: parent.width - root._gutterWidth
                            height: 1
                            color: Qt.rgba(Theme.textMuted.r, Theme.textMuted.g, Theme.textMuted.b, 0.05)
                        }
                    }
                }

                Rectangle {
                    objectName: "dayMarker"
                    z: 5
                    visible: root._pendingSlot >= 0
                    x: 64
                    y: root._pendingSlot * 30
                    width: flickable.contentWidth - 68
                    height: 60
                    radius: Theme.radiusSmall
                    color: Qt.rgba(Theme.rose.r, Theme.rose.g, Theme.rose.b, 0.16)
                    border.width: 1.5
                    border.color: Theme.rose

                    Text {
                        objectName: "dayMarkerText"
                        x: 12
                        anchors.verticalCenter: parent.verticalCenter
                        text: "+  New event at " + root._formatClock(Math.floor(root._pendingSlot / 2),
                                                                     (root._pendingSlot % 2) * 30)
                        font.family: Theme.fontBody
                        font.pixelSize: 13
                        font.weight: Font.Medium
                        color: Theme.rose
                    }

                    TapHandler {
                        gesturePolicy: TapHandler.ReleaseWithinBounds
                        onTapped: root._createAtSlot(root._pendingSlot)
                    }
                }

                Item {
                    id: eventLayer
                    x: 64
                    z: 6
                    width: flickable.contentWidth - 68

                    // The blocks' text, over all the blocks.
                    Item {
                        id: dayLabels
                        z: 1
                    }

                    Repeater {
                        model: root._layoutedEvents

                        delegate: EventBlock {
                            required property var modelData

                            objectName: "dayEventBlock"
                            ev: modelData.data
                            hourHeight: root._hourHeight
                            labelLayer: dayLabels
                            x: modelData.col / modelData.totalCols * eventLayer.width + (modelData.col > 0 ? 2 : 0)
                            y: modelData.startH * 60 + 1
                            width: eventLayer.width / modelData.totalCols - (modelData.totalCols > 1 ? 4 : 0)
                            height: Math.max((Math.min(modelData.endH, 24) - modelData.startH) * 60 - 2, 22)
                            onOpenRequested: id => root.openEventDialog(id)
                            onMoveRequested: (id, days, mins) => root._moveEvent(id, days, mins)
                            onResizeRequested: (id, mins) => root._resizeEvent(id, mins)
                        }
                    }
                }

                Item {
                    objectName: "dayTimeLine"
                    z: 10
                    visible: root._isToday
                    x: 54
                    y: root._currentTimeHour * 60
                    width: flickable.contentWidth - 54
                    height: 2
                    Behavior on y {
                        NumberAnimation { duration: Theme.animSlow; easing.type: Easing.InOutQuad }
                    }

                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 10
                        height: 10
                        radius: 5
                        color: Theme.rose
                    }
                    Rectangle {
                        x: 10
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 10
                        height: 2
                        color: Theme.rose
                    }
                }
            }
        }
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import TandryPlanner
import "util.js" as U

// This month at a glance: today marked, days with events dotted, a tap opens the day.
WidgetFrame {
    id: widget

    property var _today: now()
    readonly property int _y: _today.getFullYear()
    readonly property int _m: _today.getMonth()
    readonly property var _counts: {
        eventsRevision
        return calendarVM.eventCountsForMonth(_y, _m + 1)
    }
    readonly property int _lead: U.daysIntoWeek(new Date(_y, _m, 1), SettingsManager.firstDayOfWeek)
    readonly property int _days: new Date(_y, _m + 1, 0).getDate()

    title: U.monthLong[_m] + " " + _y
    icon: "calendar-dots"
    canResize: true

    onClockChanged: _today = now()
    Connections {
        target: calendarVM
        function onTodayChanged() { widget._today = widget.now() }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 2

        Row {
            Layout.fillWidth: true
            Repeater {
                model: 7
                Text {
                    required property int index
                    width: parent.width / 7
                    horizontalAlignment: Text.AlignHCenter
                    text: U.dayShort[U.weekdayAt(index, SettingsManager.firstDayOfWeek)].charAt(0)
                    font: Theme.caption
                    color: Theme.textMuted
                }
            }
        }

        Grid {
            id: days
            objectName: "dayGrid"
            Layout.fillWidth: true
            Layout.fillHeight: true
            columns: 7

            Repeater {
                model: 42
                Item {
                    id: cell
                    required property int index
                    readonly property int _day: index - widget._lead + 1
                    readonly property bool _valid: _day >= 1 && _day <= widget._days
                    readonly property bool _isToday: _valid && _day === widget._today.getDate()

                    objectName: _valid ? "day_" + _day : ""
                    width: days.width / 7
                    height: days.height / 6

                    Rectangle {
                        anchors.centerIn: parent
                        visible: cell._valid
                        width: Math.min(cell.width, cell.height) - 4
                        height: width
                        radius: width / 2
                        color: cell._isToday ? Theme.accent : hover.hovered ? Theme.accentSoft : "transparent"
                    }
                    Text {
                        anchors.centerIn: parent
                        visible: cell._valid
                        text: cell._day
                        font.family: Theme.fontBody
                        font.pixelSize: Theme.px(12)
                        font.weight: cell._isToday ? Font.ExtraBold : Font.DemiBold
                        color: cell._isToday ? Theme.onAccent : Theme.textPrimary
                    }
                    Rectangle {
                        objectName: "dot"
                        visible: cell._valid && !cell._isToday && (widget._counts[String(cell._day)] || 0) > 0
                        width: 4
                        height: 4
                        radius: 2
                        color: Theme.accent
                        anchors.horizontalCenter: parent.horizontalCenter
                        anchors.bottom: parent.bottom
                        anchors.bottomMargin: 1
                    }
                    HoverHandler {
                        id: hover
                        enabled: cell._valid
                        cursorShape: Qt.PointingHandCursor
                    }
                    TapHandler {
                        enabled: cell._valid
                        onTapped: {
                            calendarVM.selectDate(widget._y, widget._m + 1, cell._day)
                            calendarVM.viewMode = 0
                            MainActions.navigate(1)
                        }
                    }
                }
            }
        }
    }
}

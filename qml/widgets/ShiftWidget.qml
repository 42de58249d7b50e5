import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import TandryPlanner
import "util.js" as U

// The next work shift, this week's hours and the schedule copy.
WidgetFrame {
    id: widget

    property int _tick: 0
    readonly property var _shifts: {
        eventsRevision
        _tick
        return calendarVM.agendaEvents(-7, 35, { source: "starbucks", skipContinued: true })
            .filter(e => !(e.allDay && String(e.title).toLowerCase().includes("time off")))
    }
    readonly property var _next: {
        clock
        const current = now()
        for (const e of _shifts) {
            if (U.parseLocal(e.endTime) > current)
                return e
        }
        return null
    }
    readonly property real _weekHours: {
        const today = now()
        const offset = U.daysIntoWeek(today, SettingsManager.firstDayOfWeek)
        return weekHours(_shifts, new Date(today.getFullYear(), today.getMonth(), today.getDate() - offset))
    }
    readonly property real _span: _next ? U.parseLocal(_next.startTime) - now() : 0

    // A shift past midnight counts whole: its full length, not only the part before midnight.
    function weekHours(shifts, weekStart) {
        const weekEnd = new Date(weekStart.getFullYear(), weekStart.getMonth(), weekStart.getDate() + 7)
        let minutes = 0
        for (const e of shifts) {
            const start = U.parseLocal(e.startTime)
            if (start >= weekStart && start < weekEnd)
                minutes += Math.max(0, Math.floor((U.parseLocal(e.endTime) - start) / 60000))
        }
        return minutes / 60
    }
    function hoursText(hours) {
        return String(Math.floor(hours * 100 + 0.5) / 100)
    }

    title: "Next shift"
    icon: "coffee"

    Timer {
        interval: 60000
        repeat: true
        running: widget.visible
        onTriggered: widget._tick++
    }

    // Made only while there is nothing to show.
    Loader {
        objectName: "emptyState"
        anchors.centerIn: parent
        active: widget._next === null
        visible: active
        sourceComponent: Column {
            spacing: 8

            Sticker {
                anchors.horizontalCenter: parent.horizontalCenter
                sticker: "hot_beverage"
                size: 46
                atOnce: true
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "No shifts coming up"
                font: Theme.bodyStrong
                color: Theme.textSecondary
            }
            TandryButton {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Import schedule"
                icon: "file-pdf"
                variant: "secondary"
                compact: true
                onClicked: MainActions.openScheduleImport()
            }
        }
    }

    TapHandler {
        enabled: widget._next !== null
        onTapped: MainActions.openEditEvent(widget._next.id)
    }

    // Made only while there is a shift to show: many never import a schedule.
    Loader {
        anchors.fill: parent
        active: widget._next !== null
        sourceComponent: ColumnLayout {
            spacing: 0

            Text {
                objectName: "shiftDay"
                text: widget._next ? U.relativeDay(U.parseLocal(widget._next.startTime), widget.today) : ""
                font: Theme.label
                color: Theme.textMuted
            }
            Text {
                objectName: "shiftRange"
                Layout.fillWidth: true
                // Set once the layout has given it a width, as for any text fitted to its box.
                text: width > 0 && widget._next ? U.time(widget._next.startTime, SettingsManager.use24Hour)
                                                  + " \u2013 " + U.time(widget._next.endTime, SettingsManager.use24Hour)
                                                : ""
                font.family: Theme.fontDisplay
                font.pixelSize: Theme.px(26)
                font.weight: Font.DemiBold
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 16
                color: Theme.textPrimary
            }
            Text {
                objectName: "shiftCountdown"
                visible: widget._span > 0 && widget._span < 86400000
                text: visible ? U.countdown(widget._span) : ""
                font: Theme.bodySmall
                color: Theme.accentStrong
            }
            Item { Layout.fillHeight: true }
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                Text {
                    objectName: "weekHours"
                    Layout.fillWidth: true
                    text: "This week: " + widget.hoursText(widget._weekHours) + " hrs"
                    font: Theme.caption
                    color: Theme.textSecondary
                    elide: Text.ElideRight
                }
                TandryButton {
                    text: "Copy"
                    icon: "copy"
                    variant: "secondary"
                    compact: true
                    onClicked: MainActions.copyWorkSchedule()
                }
            }
        }
    }
}

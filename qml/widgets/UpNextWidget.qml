import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import TandryPlanner
import "util.js" as U

// The timed event running now, or the next one, with a countdown to its start.
WidgetFrame {
    id: widget

    property int _tick: 0
    readonly property var _next: {
        eventsRevision
        _tick
        clock
        const next = calendarVM.agendaEvents(0, 30, { timedOnly: true, endsAfter: now(), limit: 1 })
        return next.length > 0 ? next[0] : null
    }
    readonly property bool _happening: _next !== null && U.parseLocal(_next.startTime) <= now()

    title: "Up next"
    icon: "clock-countdown"

    Timer {
        interval: 30000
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
            spacing: 6

            Sticker {
                anchors.horizontalCenter: parent.horizontalCenter
                sticker: "sleeping_face"
                size: 48
                atOnce: true
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Nothing coming up"
                font: Theme.bodyStrong
                color: Theme.textSecondary
            }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 2
        visible: widget._next !== null

        Text {
            objectName: "countdownLine"
            Layout.fillWidth: true
            text: {
                widget._tick
                if (!widget._next)
                    return ""
                return widget._happening ? "Happening now"
                                         : U.countdown(U.parseLocal(widget._next.startTime) - widget.now())
            }
            font.family: Theme.fontDisplay
            font.pixelSize: Theme.px(30)
            font.weight: Font.DemiBold
            color: Theme.accent
            elide: Text.ElideRight
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 6
            Sticker {
                visible: !!widget._next && !!widget._next.icon
                sticker: visible ? widget._next.icon : ""
                size: 22
                atOnce: true
            }
            Text {
                objectName: "eventTitle"
                Layout.fillWidth: true
                text: widget._next ? widget._next.title : ""
                textFormat: Text.PlainText
                font: Theme.title
                color: Theme.textPrimary
                elide: Text.ElideRight
            }
        }
        Text {
            objectName: "details"
            text: {
                const e = widget._next
                if (!e)
                    return ""
                const use24 = SettingsManager.use24Hour
                return U.relativeDay(U.parseLocal(e.startTime), widget.today) + " \u00B7 " + U.time(e.startTime, use24)
                        + " \u2013 " + U.time(e.endTime, use24)
            }
            font: Theme.bodySmall
            color: Theme.textSecondary
        }
        Item { Layout.fillHeight: true }
    }

    TapHandler {
        enabled: widget._next !== null
        onTapped: MainActions.openEditEvent(widget._next.id)
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import TandryPlanner
import "util.js" as U

// Days until something to look forward to: the user's pick, or one chosen from what is coming.
WidgetFrame {
    id: widget

    readonly property int _pinned: {
        Prefs.revision
        const v = Number(Prefs.get("home.countdownEvent", -1))
        return isFinite(v) && v > 0 ? Math.floor(v) : -1
    }
    // Events already under way are not something to count down to. The full list is only for
    // the chooser; the target takes the first marked event, else the first of any.
    function _upcomingWhere(extra) {
        return calendarVM.agendaEvents(1, 120, Object.assign({
            exceptSource: "starbucks", startsAfter: now(), distinct: true
        }, extra))
    }
    readonly property var _upcoming: {
        eventsRevision
        calendarVM.dayStamp
        clock
        return (chooserLoader.item as FocusPopup)?.visible ? _upcomingWhere({}) : []
    }
    readonly property var _target: {
        eventsRevision
        calendarVM.dayStamp
        clock
        if (_pinned > 0) {
            const chosen = eventVM.getEvent(_pinned)
            if (chosen.id !== undefined && U.parseLocal(chosen.startTime) > now())
                return chosen
        }
        const marked = _upcomingWhere({ markedOnly: true, limit: 1 })
        if (marked.length > 0)
            return marked[0]
        const first = _upcomingWhere({ limit: 1 })
        return first.length > 0 ? first[0] : null
    }
    readonly property int _days: _target ? daysUntil(U.parseLocal(_target.startTime)) : 0

    function daysUntil(start) {
        const t = now()
        const today = new Date(t.getFullYear(), t.getMonth(), t.getDate())
        const day = new Date(start.getFullYear(), start.getMonth(), start.getDate())
        return Math.max(0, Math.round((day - today) / 86400000))
    }

    title: "Countdown"
    icon: "hourglass"
    headerActionIcon: "pencil-simple"
    headerActionTip: "Choose what to count down to"
    onHeaderAction: {
        chooserLoader.active = true
        const chooser = chooserLoader.item as FocusPopup
        chooser.open()
    }

    // Made only while there is nothing to show.
    Loader {
        objectName: "emptyState"
        anchors.centerIn: parent
        active: widget._target === null
        visible: active
        sourceComponent: Column {
            spacing: 6
            Sticker {
                anchors.horizontalCenter: parent.horizontalCenter
                sticker: "hourglass_done"
                size: 46
                atOnce: true
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Nothing to count down to yet"
                font: Theme.bodyStrong
                color: Theme.textSecondary
            }
        }
    }

    RowLayout {
        id: countRow
        anchors.fill: parent
        spacing: 12
        visible: widget._target !== null

        Sticker {
            sticker: widget._target && widget._target.icon ? widget._target.icon : "party_popper"
            size: Math.min(64, countRow.height - 10)
            atOnce: true
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            spacing: -4
            Row {
                spacing: 6
                Text {
                    id: count
                    objectName: "dayCount"
                    text: widget._days
                    font.family: Theme.fontDisplay
                    font.pixelSize: Theme.px(44)
                    font.weight: Font.DemiBold
                    color: Theme.accent
                }
                Text {
                    objectName: "dayUnit"
                    anchors.baseline: count.baseline
                    text: widget._days === 1 ? "day" : "days"
                    font: Theme.headingSmall
                    color: Theme.accentStrong
                }
            }
            Text {
                objectName: "untilLine"
                Layout.fillWidth: true
                text: widget._target ? "until " + widget._target.title : ""
                textFormat: Text.PlainText
                font: Theme.bodyStrong
                color: Theme.textPrimary
                elide: Text.ElideRight
            }
        }
    }

    // The chooser is made the first time it is asked for.
    Loader {
        id: chooserLoader
        active: false
        sourceComponent: FocusPopup {
            id: chooser
            objectName: "chooser"
            parent: Overlay.overlay
            modal: true
            anchors.centerIn: parent
            width: 380
            height: Math.min(460, (parent ? parent.height : 520) - 60)
            padding: 16
            Overlay.modal: InputShield { color: Theme.scrim }
            background: Rectangle {
                radius: Theme.radiusXLarge
                color: Theme.surface
                border.width: 1
                border.color: Theme.cardBorder
            }

            ColumnLayout {
                anchors.fill: parent
                spacing: 8
                Text {
                    text: "Count down to\u2026"
                    font: Theme.headingSmall
                    color: Theme.textPrimary
                }
                TandryButton {
                    objectName: "pickAutomatically"
                    Layout.fillWidth: true
                    text: "Pick automatically"
                    icon: "sparkle"
                    variant: widget._pinned > 0 ? "secondary" : "primary"
                    onClicked: {
                        Prefs.set("home.countdownEvent", -1)
                        chooser.close()
                    }
                }
                ListView {
                    // No highlight glides after the current row: it would draw frames with nothing to show.
                    highlightFollowsCurrentItem: false
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    clip: true
                    spacing: 4
                    model: widget._upcoming
                    delegate: Rectangle {
                        id: choice
                        required property var modelData
                        width: ListView.view.width
                        height: 48
                        radius: Theme.radiusMedium
                        color: choiceHover.hovered || modelData.id === widget._pinned ? Theme.accentSoft
                                                                                     : "transparent"
                        RowLayout {
                            anchors.fill: parent
                            anchors.leftMargin: 12
                            anchors.rightMargin: 12
                            Text {
                                Layout.fillWidth: true
                                text: choice.modelData.title
                                textFormat: Text.PlainText
                                font: Theme.bodyStrong
                                color: Theme.textPrimary
                                elide: Text.ElideRight
                            }
                            Text {
                                text: U.relativeDay(U.parseLocal(choice.modelData.startTime), widget.today)
                                font: Theme.caption
                                color: Theme.textMuted
                            }
                        }
                        HoverHandler {
                            id: choiceHover
                            cursorShape: Qt.PointingHandCursor
                        }
                        TapHandler {
                            onTapped: {
                                Prefs.set("home.countdownEvent", choice.modelData.id)
                                chooser.close()
                            }
                        }
                    }
                }
            }
        }
    }
}

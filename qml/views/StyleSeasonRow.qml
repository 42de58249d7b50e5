import QtQuick
import QtQuick.Layouts
import TandryPlanner

// A line of the seasonal themes' schedule, with an "On now" (or "Paused") pill on the season
// that is running.
RowLayout {
    id: seasonRow

    // One season of the schedule: its sticker, name and dates, and whether it is on now.
    property string emoji: ""
    property string labelText: ""
    property string datesText: ""
    property bool active: false
    property bool paused: false

    objectName: "seasonRow"
    spacing: 12
    opacity: Theme.seasonalEnabled ? 1.0 : 0.5

    Sticker {
        sticker: seasonRow.emoji
        size: 34
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 0

        Text {
            Layout.fillWidth: true
            text: seasonRow.labelText
            textFormat: Text.PlainText
            font: Theme.bodyStrong
            color: Theme.textPrimary
            elide: Text.ElideRight
        }
        Text {
            objectName: "seasonDates"
            Layout.fillWidth: true
            text: seasonRow.datesText
            textFormat: Text.PlainText
            font: Theme.caption
            color: Theme.textMuted
            elide: Text.ElideRight
        }
    }

    Rectangle {
        objectName: "seasonPill"
        visible: seasonRow.active
        implicitWidth: pillText.implicitWidth + 20
        implicitHeight: pillText.implicitHeight + 8
        radius: height / 2
        color: seasonRow.paused ? Theme.surfaceAlt : Theme.accent

        Text {
            id: pillText
            objectName: "seasonPillText"
            anchors.centerIn: parent
            text: seasonRow.paused ? "Paused" : "On now"
            font: Theme.label
            color: seasonRow.paused ? Theme.textSecondary : Theme.onAccent
        }
    }
}

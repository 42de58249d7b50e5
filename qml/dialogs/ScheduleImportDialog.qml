import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import TandryPlanner
import "../widgets/util.js" as U

// Guided import of the weekly "Partner Hours" schedule PDFs: choose or drop them, check every
// shift against the calendar, pick a reminder and apply. The importer does all reading and
// writing; the dialog keeps only the last preview and the options it will send.
PdfImportDialog {
    id: root
    objectName: "scheduleImportDialog"

    title: "Import work schedule"
    dialogWidth: 640

    property var _opts: ({})
    readonly property var _reminders: [
        { label: "None", minutes: 0 },
        { label: "30 min", minutes: 30 },
        { label: "1 hour", minutes: 60 },
        { label: "2 hours", minutes: 120 }
    ]
    readonly property var _shifts: _ok ? (_preview.shifts || []) : []
    readonly property var _removed: _ok && _opts.removeMissing !== false ? (_preview.removed || []) : []
    readonly property var _timeOff: _ok ? (_preview.timeOff || []) : []
    readonly property int _newCount: _count("new")
    readonly property int _changedCount: _count("changed")
    readonly property int _toApply: _newCount + _changedCount + _removed.length
                                    + (_opts.includeTimeOff === true ? _timeOff.length : 0)
    // Shifts, removals and time off in one list by day; ties keep that order.
    readonly property var _rows: {
        const rows = []
        for (const shift of _shifts)
            rows.push({ kind: "shift", status: shift.status, entry: shift })
        for (const gone of _removed)
            rows.push({ kind: "removed", status: "removed", entry: gone })
        for (const off of _timeOff)
            rows.push({ kind: "off", status: "off", entry: off })
        rows.forEach((row, i) => row.order = i)
        rows.sort((a, b) => {
            const da = String(a.entry.date), db = String(b.entry.date)
            return da < db ? -1 : da > db ? 1 : a.order - b.order
        })
        return rows
    }

    function open() {
        _preview = null
        _opts = scheduleImporter.lastOptions()
        dialogVisible = true
    }

    function _count(status) {
        return _shifts.filter(shift => shift.status === status).length
    }

    function _setOpt(key, value) {
        const next = Object.assign({}, _opts)
        next[key] = value
        _opts = next
    }

    function _hm(text) {
        if (!text)
            return ""
        const parts = String(text).split(":")
        return U.clock(parseInt(parts[0], 10), parseInt(parts[1], 10), SettingsManager.use24Hour)
    }

    function _range(weeks) {
        if (!weeks || weeks.length === 0)
            return ""
        const first = U.parseDay(weeks[0].start)
        const last = U.parseDay(weeks[weeks.length - 1].end)
        return U.monthShort[first.getMonth()] + " " + first.getDate() + " \u2013 "
                + U.monthShort[last.getMonth()] + " " + last.getDate()
    }

    function _countLine() {
        return _shifts.length + (_shifts.length === 1 ? " shift" : " shifts") + "  \u00B7  "
                + _range(_ok ? _preview.weeks : [])
    }

    function _summary() {
        const parts = []
        const same = _shifts.length - _newCount - _changedCount
        if (_newCount !== 0)
            parts.push(_newCount + " new")
        if (_changedCount !== 0)
            parts.push(_changedCount + " changed")
        if (same !== 0)
            parts.push(same + " already on your calendar")
        if (_removed.length !== 0)
            parts.push(_removed.length + " no longer scheduled")
        return parts.join("  \u00B7  ")
    }

    function _applyText() {
        if (_toApply === 0)
            return "All up to date"
        if (_newCount > 0 && _changedCount === 0 && _removed.length === 0)
            return "Add " + _newCount + (_newCount === 1 ? " shift" : " shifts")
        return "Update calendar"
    }

    function _hoursAndRoles(shift) {
        let text = Number(shift.hours) !== 0 && shift.hours !== undefined ? Number(shift.hours) + " hrs" : ""
        const roles = []
        for (const segment of shift.segments || []) {
            const role = segment.role ? String(segment.role) : ""
            if (role !== "" && roles.indexOf(role) < 0)
                roles.push(role)
        }
        if (roles.length > 0)
            text += (text !== "" ? "  \u00B7  " : "") + roles.join(", ")
        return text
    }

    function _firstLine(row) {
        const e = row.entry
        if (row.kind === "off")
            return "Time off" + (e.start ? "  " + _hm(e.start) + " \u2013 " + _hm(e.end) : "")
        const span = _hm(e.start) + " \u2013 " + _hm(e.end)
        // A shift that ends at midnight ends with its own day; only one that runs on into the
        // next day is marked so.
        const intoNextDay = e.endsNextDay === true && e.end !== "00:00"
        return row.kind === "shift" && intoNextDay ? span + " (next day)" : span
    }

    function _secondLine(row) {
        if (row.kind === "removed")
            return "No longer on your schedule \u2014 will be removed"
        if (row.kind === "off")
            return _opts.includeTimeOff === true ? "Will be added as time off" : "Not added (turn on below)"
        return _hoursAndRoles(row.entry)
    }

    function _apply() {
        const result = scheduleImporter.applyImport(_opts)
        if (!result || result.ok !== true) {
            _toast(result && result.error ? result.error : "Couldn't import the schedule", "error")
            return
        }
        const parts = []
        if (result.added)
            parts.push(result.added + (result.added === 1 ? " shift added" : " shifts added"))
        if (result.updated)
            parts.push(result.updated + " updated")
        if (result.removed)
            parts.push(result.removed + " removed")
        _toast(parts.length > 0 ? parts.join(", ") : "Your calendar already matches this schedule",
               "success")
        calendarVM.refreshEvents()
        close()
    }

    reader: files => scheduleImporter.preview(files)
    notPdfMessage: "Those aren't PDF files. Print each week's schedule from Partner Hours as a PDF first."
    pickerTitle: "Choose your schedule PDFs"
    sticker: "hot_beverage"
    idleText: "Drop your schedule PDFs here"
    busyText: "Reading your schedule\u2026"
    help: "In <b>Partner Hours</b>, open <b>My Schedule</b>, press <b>Print</b> and pick "
          + "<b>Save as PDF</b>. Do that for each week that's posted (up to 3), then add them "
          + "all here at once. Importing again later just updates any changes."
    reviewSticker: "hot_beverage"
    countText: _ok ? _countLine() : ""
    summaryText: _ok ? _summary() : ""
    // What will be removed must not be cut off.
    summaryWraps: true
    applyText: _applyText()
    applyIcon: "calendar-plus"
    onApplyClicked: {
        if (_toApply === 0)
            close()
        else
            _apply()
    }

    review: Column {
        width: parent ? parent.width : 0
        spacing: 12
        ListView {
            id: shiftList
            objectName: "shiftList"
            // No highlight glides after the current row: it would draw frames with nothing to show.
            highlightFollowsCurrentItem: false
            x: 16
            width: parent.width - 32
            // Rows are 60 high, 4 apart.
            height: Math.min(Math.max(0, count * 64 - 4), Math.max(160, root.maxContentHeight - 330))
            spacing: 4
            clip: true
            interactive: contentHeight > height
            boundsBehavior: Flickable.StopAtBounds
            model: root._rows
            ScrollBar.vertical: ScrollBar {
                policy: shiftList.contentHeight > shiftList.height ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff
            }

            delegate: Rectangle {
                id: row
                required property var modelData
                readonly property string status: modelData.status
                readonly property bool gone: status === "removed"
                readonly property date day: U.parseDay(modelData.entry.date)
                objectName: "row_" + modelData.entry.date + "_" + status
                width: shiftList.width
                height: 60
                radius: Theme.radiusMedium
                color: status === "new" || status === "changed"
                       ? Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.07) : "transparent"
                opacity: status === "unchanged" || (status === "off" && root._opts.includeTimeOff !== true)
                         ? 0.62 : 1

                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 12
                    anchors.rightMargin: 12
                    spacing: 12

                    Rectangle {
                        Layout.preferredWidth: 46
                        Layout.preferredHeight: 46
                        radius: 12
                        color: row.gone ? Qt.rgba(Theme.error.r, Theme.error.g, Theme.error.b, 0.12)
                                        : Theme.accentSoft
                        Column {
                            anchors.centerIn: parent
                            Text {
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: U.dayShort[row.day.getDay()].toUpperCase()
                                font.family: Theme.fontBody
                                font.pixelSize: Theme.px(10)
                                font.weight: Font.ExtraBold
                                color: row.gone ? Theme.error : Theme.accentStrong
                            }
                            Text {
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: String(row.day.getDate())
                                font.family: Theme.fontDisplay
                                font.pixelSize: Theme.px(18)
                                font.weight: Font.DemiBold
                                color: Theme.textPrimary
                            }
                        }
                    }

                    Column {
                        Layout.fillWidth: true
                        spacing: 2
                        Text {
                            objectName: "firstLine"
                            width: parent.width
                            text: root._firstLine(row.modelData)
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font: Theme.bodyStrong
                            color: row.gone ? Theme.textMuted : Theme.textPrimary
                        }
                        Text {
                            objectName: "secondLine"
                            width: parent.width
                            text: root._secondLine(row.modelData)
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font: Theme.caption
                            color: row.gone ? Theme.error : Theme.textMuted
                        }
                    }

                    StatusPill {
                        visible: row.status !== "off"
                        text: row.status === "new" ? "New"
                            : row.status === "changed" ? "Changed"
                            : row.status === "removed" ? "Removed" : "Same"
                        fill: row.status === "new" ? Theme.accent
                            : row.status === "changed" ? Theme.warning
                            : row.status === "removed" ? Theme.error : Theme.surfaceAlt
                        textColor: row.status === "unchanged" ? Theme.textSecondary : Theme.textOn(fill)
                    }
                }
            }
        }

        Rectangle {
            x: 24
            width: parent.width - 48
            height: 1
            color: Theme.divider
        }

        Column {
            x: 24
            width: parent.width - 48
            spacing: 10

            RowLayout {
                width: parent.width
                spacing: 12
                Text {
                    Layout.fillWidth: true
                    text: "Remind me before each shift"
                    font: Theme.bodyStrong
                    color: Theme.textPrimary
                }
                SegmentedControl {
                    objectName: "reminderChoice"
                    compact: true
                    model: root._reminders.map(choice => choice.label)
                    currentIndex: {
                        const at = root._reminders.findIndex(choice => choice.minutes === root._opts.reminderMinutes)
                        return at >= 0 ? at : 2
                    }
                    onActivated: index => root._setOpt("reminderMinutes", root._reminders[index].minutes)
                }
            }
            RowLayout {
                width: parent.width
                spacing: 12
                visible: root._timeOff.length > 0
                Text {
                    Layout.fillWidth: true
                    text: "Add approved time off to the calendar"
                    font: Theme.bodyStrong
                    color: Theme.textPrimary
                }
                TandrySwitch {
                    objectName: "timeOffSwitch"
                    checked: root._opts.includeTimeOff === true
                    onToggled: on => root._setOpt("includeTimeOff", on)
                }
            }
            RowLayout {
                width: parent.width
                spacing: 12
                visible: root._ok && (root._preview.removed || []).length > 0
                Text {
                    Layout.fillWidth: true
                    text: "Remove shifts that are no longer scheduled"
                    font: Theme.bodyStrong
                    color: Theme.textPrimary
                }
                TandrySwitch {
                    objectName: "removeSwitch"
                    checked: root._opts.removeMissing !== false
                    onToggled: on => root._setOpt("removeMissing", on)
                }
            }
        }
    }
}

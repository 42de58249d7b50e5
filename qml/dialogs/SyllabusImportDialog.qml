import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import TandryPlanner
import "../widgets/util.js" as U

// Guided import of Canvas syllabus pages printed to PDF: choose or drop them, check the
// assignments found against Tasks and add them with their due dates. The importer keeps the
// pending import and writes it; the task lists reload on its own signal.
PdfImportDialog {
    id: root
    objectName: "syllabusImportDialog"

    title: "Import a syllabus"
    dialogWidth: 660

    readonly property var _items: _ok ? (_preview.items || []) : []
    readonly property var _courses: _ok ? (_preview.courses || []) : []
    readonly property int _newCount: _count("new")
    readonly property int _changedCount: _count("changed")
    readonly property int _todo: _newCount + _changedCount

    function _count(status) {
        return _items.filter(item => item.status === status).length
    }

    function _escapeMarkup(text) {
        return String(text === undefined || text === null ? "" : text)
                .replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
                .replace(/"/g, "&quot;")
    }

    // Course code and name come from the PDF: escaped before they go into the chip's markup.
    // Markup folds a run of blanks into one, so each double blank keeps one as &nbsp;.
    function _chipText(course) {
        return "<b>" + _escapeMarkup(course.code) + "</b>&nbsp; " + _escapeMarkup(course.name)
                + "&nbsp; \u00B7&nbsp; " + _escapeMarkup(course.count)
    }

    function _past(item) {
        if (!item.dueDate)
            return false
        const now = new Date()
        return U.parseDay(item.dueDate) < new Date(now.getFullYear(), now.getMonth(), now.getDate())
    }

    function _due(item) {
        if (!item.dueDate)
            return "No due date"
        const d = U.parseDay(item.dueDate)
        let text = U.dayShort[d.getDay()] + ", " + U.monthShort[d.getMonth()] + " " + d.getDate()
        if (item.dueTime) {
            const parts = String(item.dueTime).split(":")
            text += " \u00B7 " + U.clock(parseInt(parts[0], 10), parseInt(parts[1], 10),
                                          SettingsManager.use24Hour)
        }
        return text
    }

    function _caption(item) {
        const end = item.status === "done" ? "  \u00B7  done" : _past(item) ? "  \u00B7  past due" : ""
        return (item.course || "") + "  \u00B7  " + _due(item) + end
    }

    function _summary() {
        const parts = []
        const already = _items.length - _newCount - _changedCount
        if (_newCount !== 0)
            parts.push(_newCount + " new")
        if (_changedCount !== 0)
            parts.push(_changedCount + " with new dates")
        if (already !== 0)
            parts.push(already + " already in Tasks")
        return parts.join("  \u00B7  ")
    }

    function _applyText() {
        if (_todo === 0)
            return "All up to date"
        if (_changedCount === 0)
            return "Add " + _newCount + (_newCount === 1 ? " assignment" : " assignments")
        return "Update tasks"
    }

    function _apply() {
        const result = syllabusImporter.applyImport({ includeDone: false })
        if (!result || result.ok !== true) {
            _toast(result && result.error ? result.error : "Couldn't import the syllabus", "error")
            return
        }
        const parts = []
        if (result.added)
            parts.push(result.added + (result.added === 1 ? " assignment added" : " assignments added"))
        if (result.updated)
            parts.push(result.updated + " updated")
        _toast(parts.length > 0 ? parts.join(", ") : "Your tasks already match this syllabus", "success")
        close()
    }

    reader: files => syllabusImporter.preview(files)
    notPdfMessage: "Those aren't PDF files. In Canvas, print the Syllabus page and choose Save as PDF."
    pickerTitle: "Choose syllabus PDFs"
    sticker: "books"
    idleText: "Drop syllabus PDFs here"
    busyText: "Reading your syllabus\u2026"
    help: "In <b>Canvas</b>, open the class and go to <b>Syllabus</b>. Press <b>Ctrl+P</b> and choose "
          + "<b>Save as PDF</b>. You can add every class at once. If a teacher moves a due date, "
          + "import the new syllabus and Tandry updates the task."
    reviewSticker: "graduation_cap"
    countText: _items.length + (_items.length === 1 ? " assignment" : " assignments")
    summaryText: _ok ? _summary() : ""
    footerNote: "Tasks link back to Canvas so you can open each assignment."
    applyText: _applyText()
    applyIcon: "list-checks"
    onApplyClicked: {
        if (_todo === 0)
            close()
        else
            _apply()
    }

    review: Column {
        width: parent ? parent.width : 0
        spacing: 12

        Flow {
            objectName: "courseChips"
            x: 24
            width: parent.width - 48
            spacing: 8
            Repeater {
                model: root._courses
                delegate: Rectangle {
                    required property var modelData
                    objectName: "courseChip"
                    width: Math.min(chipText.implicitWidth + 24, 560)
                    height: 32
                    radius: 16
                    color: Theme.accentSoft
                    Text {
                        id: chipText
                        objectName: "chipText"
                        x: 12
                        width: parent.width - 24
                        anchors.verticalCenter: parent.verticalCenter
                        text: root._chipText(parent.modelData)
                        textFormat: Text.StyledText
                        elide: Text.ElideRight
                        font: Theme.label
                        color: Theme.accentStrong
                    }
                }
            }
        }

        ListView {
            id: itemList
            objectName: "itemList"
            // No highlight glides after the current row: it would draw frames with nothing to show.
            highlightFollowsCurrentItem: false
            x: 16
            width: parent.width - 32
            // Rows are 58 high, 4 apart.
            height: Math.min(Math.max(0, count * 62 - 4), Math.max(180, root.maxContentHeight - 300))
            spacing: 4
            clip: true
            interactive: contentHeight > height
            boundsBehavior: Flickable.StopAtBounds
            model: root._items
            ScrollBar.vertical: ScrollBar {
                policy: itemList.contentHeight > itemList.height ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff
            }

            delegate: Rectangle {
                id: row
                required property var modelData
                required property int index
                readonly property string status: modelData.status
                readonly property bool done: status === "done"
                readonly property bool late: root._past(modelData) && !done
                objectName: "item_" + index
                width: itemList.width
                height: 58
                radius: Theme.radiusMedium
                color: status === "new" || status === "changed"
                       ? Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.07) : "transparent"
                opacity: status === "unchanged" || done ? 0.62 : 1

                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 12
                    anchors.rightMargin: 12
                    spacing: 12

                    Icon {
                        name: row.done ? "check-circle" : "graduation-cap"
                        weight: "duotone"
                        size: 24
                        color: row.done ? Theme.success : Theme.accent
                    }
                    Column {
                        Layout.fillWidth: true
                        spacing: 2
                        Text {
                            objectName: "itemTitle"
                            width: parent.width
                            text: row.modelData.title || ""
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font: Theme.bodyStrong
                            color: Theme.textPrimary
                        }
                        Text {
                            objectName: "itemCaption"
                            width: parent.width
                            text: root._caption(row.modelData)
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font: Theme.caption
                            color: row.late ? Theme.warning : Theme.textMuted
                        }
                    }
                    StatusPill {
                        text: row.status === "new" ? "New"
                            : row.status === "changed" ? "New date"
                            : row.done ? "Done" : "Added"
                        fill: row.status === "new" ? Theme.accent
                            : row.status === "changed" ? Theme.warning : Theme.surfaceAlt
                        textColor: row.status === "new" || row.status === "changed"
                                   ? Theme.textOn(fill) : Theme.textSecondary
                    }
                }
            }
        }
    }
}

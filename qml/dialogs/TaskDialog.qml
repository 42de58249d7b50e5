import QtQuick
import QtQuick.Controls
import TandryPlanner
import "../widgets/util.js" as U

// The task form. It lives inside the tasks page, so its scrim covers the page only and the
// navigation rail stays usable; switching pages hides it without closing it.
Item {
    id: root

    property int editId: -1

    property string _title: ""
    property var _dueDate: new Date(NaN)
    property bool _hasDueDate: false
    property string _dueTime: ""
    property int _priority: 2
    property int _categoryId: -1
    property string _tags: ""
    property string _description: ""
    property string _notes: ""
    property string _error: ""
    property bool _modelSpoke: false
    // The texts as opened, so a tap beside the panel never drops what was typed since.
    property var _openedTexts: ["", "", "", ""]

    readonly property var _monthNames: ["January", "February", "March", "April", "May", "June",
        "July", "August", "September", "October", "November", "December"]
    readonly property var _priorityLabels: ["Urgent", "High", "Medium", "Low"]
    readonly property bool _typed: _title !== _openedTexts[0] || _tags !== _openedTexts[1]
                                   || _description !== _openedTexts[2] || _notes !== _openedTexts[3]
    readonly property alias dialogVisible: frame.dialogVisible

    signal saved(int id)

    anchors.fill: parent

    function openCreate(due) {
        editId = -1
        _hasDueDate = due !== undefined && due !== null
        _dueDate = _hasDueDate ? new Date(due.getFullYear(), due.getMonth(), due.getDate())
                               : new Date()
        _priority = 2
        _categoryId = -1
        _dueTime = ""
        _fillTexts("", "", "", "")
        categoryBox.currentIndex = -1
        _show()
    }

    function openEdit(taskId) {
        editId = taskId
        const task = taskVM.getTask(taskId)
        if (!task || task.id === undefined)
            return
        _priority = task.priority !== undefined ? task.priority : 2
        _categoryId = task.categoryId !== undefined ? task.categoryId : -1
        _dueTime = task.dueTime || ""
        _hasDueDate = false
        if (task.dueDate) {
            const day = _parseDay(task.dueDate)
            if (!isNaN(day.getTime())) {
                _dueDate = day
                _hasDueDate = true
            }
        }
        _fillTexts(task.title || "", task.tags || "", task.description || "", task.notes || "")
        categoryBox.currentIndex = -1
        const categories = categoryVM.categories
        for (let i = 0; i < categories.length; ++i) {
            if (categories[i].id === _categoryId) {
                categoryBox.currentIndex = i
                break
            }
        }
        _show()
    }

    function close() {
        datePopup.close()
        timePopup.close()
        frame.close()
    }

    function _fillTexts(title, tags, description, notes) {
        titleField.text = title
        tagsField.text = tags
        descriptionArea.text = description
        notesArea.text = notes
        _title = title
        _tags = tags
        _description = description
        _notes = notes
        _openedTexts = [title, tags, description, notes]
        _error = ""
    }

    function _show() {
        frame.open()
        formFlick.contentY = 0
        titleField.field.forceActiveFocus()
    }

    function _parseDay(text) {
        const m = String(text).match(/^(\d{4})-(\d{2})-(\d{2})$/)
        if (!m)
            return new Date(NaN)
        const day = new Date(parseInt(m[1], 10), parseInt(m[2], 10) - 1, parseInt(m[3], 10))
        return day.getDate() === parseInt(m[3], 10) ? day : new Date(NaN)
    }

    function _pad2(n) {
        return n < 10 ? "0" + n : "" + n
    }

    function _formatDate(d) {
        if (!d || isNaN(d.getTime()))
            return "No date"
        return _monthNames[d.getMonth()] + " " + d.getDate() + ", " + d.getFullYear()
    }

    function _formatTime(timeStr) {
        if (!timeStr)
            return "No time"
        const parts = String(timeStr).split(":")
        if (parts.length < 2)
            return timeStr
        const hour = parseInt(parts[0], 10)
        const minute = parseInt(parts[1], 10)
        if (isNaN(hour) || isNaN(minute))
            return timeStr
        // Always on the 12-hour clock; only the picker's wheels follow the setting.
        return U.clock(hour, minute, false)
    }

    function _taskMap() {
        const map = {
            title: _title.trim(),
            priority: _priority,
            description: _description.trim(),
            notes: _notes.trim(),
            tags: _tags.trim()
        }
        if (_hasDueDate && _dueDate && !isNaN(_dueDate.getTime()))
            map.dueDate = _dueDate.getFullYear() + "-" + _pad2(_dueDate.getMonth() + 1) + "-"
                    + _pad2(_dueDate.getDate())
        if (_dueTime.trim() !== "")
            map.dueTime = _dueTime.trim()
        if (_categoryId >= 0)
            map.categoryId = _categoryId
        return map
    }

    // A save the store refused keeps the editor open with everything typed; the model says why
    // as a toast, and the editor speaks only when the model did not.
    function _save() {
        if (_title.trim() === "")
            return
        _error = ""
        _modelSpoke = false
        const stored = editId === -1 ? taskVM.createTask(_taskMap()) > 0
                                     : taskVM.updateTask(editId, _taskMap())
        if (!stored) {
            _error = _modelSpoke ? ""
                                 : "The task couldn't be saved. Your changes are still here; please try again."
            return
        }
        saved(editId)
        close()
    }

    Connections {
        target: typeof taskVM !== "undefined" ? taskVM : null
        ignoreUnknownSignals: true
        function onOperationFailed(message) { root._modelSpoke = true }
    }

    component FieldLabel: Text {
        font.family: Theme.fontBody
        font.pixelSize: 14
        font.weight: Font.Medium
        color: Theme.textSecondary
    }

    component Separator: Rectangle {
        x: 24
        width: parent.width - 48
        height: 1
        color: Qt.rgba(Theme.textMuted.r, Theme.textMuted.g, Theme.textMuted.b, 0.08)
    }

    component PickerField: Rectangle {
        property bool popupOpen: false
        readonly property bool hovered: fieldHover.hovered
        height: 44
        radius: Theme.radiusMedium
        color: Theme.surfaceAlt
        border.width: popupOpen ? 2 : 1
        border.color: popupOpen ? Theme.rose
                                : hovered ? Theme.textMuted
                                          : Qt.rgba(Theme.textMuted.r, Theme.textMuted.g,
                                                    Theme.textMuted.b, 0.3)
        Behavior on border.color { ColorAnimation { duration: Theme.animNormal } }
        HoverHandler {
            id: fieldHover
            cursorShape: Qt.PointingHandCursor
        }
    }

    component PopupBackground: Rectangle {
        color: Theme.surface
        radius: Theme.radiusMedium
        border.width: 1
        border.color: Qt.rgba(Theme.textMuted.r, Theme.textMuted.g, Theme.textMuted.b, 0.12)
        Rectangle {
            z: -1
            anchors.fill: parent
            anchors.leftMargin: -6
            anchors.rightMargin: -6
            anchors.bottomMargin: -6
            anchors.topMargin: 4
            radius: parent.radius + 6
            color: Theme.shadowColor
            opacity: 0.12
        }
    }

    TandryDialog {
        id: frame
        objectName: "taskFrame"
        title: root.editId === -1 ? "New Task" : "Edit Task"
        dialogWidth: 480
        closeOnOverlayTap: !root._typed

        Column {
            width: parent.width
            spacing: 0

            Flickable {
                id: formFlick
                width: parent.width
                // The buttons below (64 px and the line above them) always stay in view: the form
                // scrolls on its own, never the frame around it.
                height: Math.min(form.implicitHeight, 520, frame.maxContentHeight - 65)
                contentWidth: width
                contentHeight: form.implicitHeight
                clip: true
                interactive: contentHeight > height
                boundsBehavior: Flickable.StopAtBounds

                ScrollBar.vertical: ScrollBar {
                    policy: formFlick.interactive ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff
                    contentItem: Rectangle {
                        implicitWidth: 4
                        radius: 2
                        color: Theme.textMuted
                        opacity: 0.3
                    }
                }

                Column {
                    id: form
                    width: formFlick.width
                    topPadding: 20

                    FieldLabel { x: 24; text: "Title" }
                    Item { width: 1; height: 6 }
                    TandryTextField {
                        id: titleField
                        objectName: "titleField"
                        x: 24
                        width: parent.width - 48
                        placeholderText: "Task title"
                        onTextChanged: root._title = text
                    }
                    Item { width: 1; height: 16 + 8 }

                    FieldLabel { x: 24; text: "Due Date" }
                    Item { width: 1; height: 6 }
                    Row {
                        x: 24
                        width: parent.width - 48
                        spacing: 12

                        PickerField {
                            id: dateField
                            objectName: "dateField"
                            width: parent.width - (timeField.visible ? timeField.width + 12 : 0)
                            popupOpen: datePopup.opened

                            Text {
                                objectName: "dateText"
                                x: 14
                                anchors.verticalCenter: parent.verticalCenter
                                width: parent.width - 14 - (clearDate.visible ? 34 : 14)
                                elide: Text.ElideRight
                                font: Theme.body
                                text: root._hasDueDate ? root._formatDate(root._dueDate) : "No due date"
                                color: root._hasDueDate ? Theme.textPrimary : Theme.textMuted
                            }
                            MouseArea {
                                anchors.fill: parent
                                anchors.rightMargin: clearDate.visible ? 34 : 0
                                onClicked: datePopup.opened ? datePopup.close() : datePopup.open()
                            }
                            TandryIconButton {
                                id: clearDate
                                objectName: "clearDateButton"
                                visible: root._hasDueDate
                                anchors.right: parent.right
                                anchors.rightMargin: 10
                                anchors.verticalCenter: parent.verticalCenter
                                size: 24
                                iconText: "\u2715"
                                iconColor: Theme.textMuted
                                onClicked: {
                                    root._hasDueDate = false
                                    root._dueTime = ""
                                }
                            }

                            FocusPopup {
                                id: datePopup
                                y: parent.height + 4
                                width: 300
                                height: datePicker.implicitHeight + 16
                                padding: 8
                                background: PopupBackground {}

                                TandryDatePicker {
                                    id: datePicker
                                    objectName: "datePicker"
                                    width: parent.width
                                    selectedDate: root._hasDueDate ? root._dueDate : new Date()
                                    onDateSelected: selected => {
                                        root._dueDate = new Date(selected.getFullYear(),
                                                                 selected.getMonth(), selected.getDate())
                                        root._hasDueDate = true
                                        datePopup.close()
                                    }
                                }
                            }
                        }

                        PickerField {
                            id: timeField
                            objectName: "timeField"
                            visible: root._hasDueDate
                            width: 110
                            popupOpen: timePopup.opened

                            Text {
                                objectName: "timeText"
                                anchors.centerIn: parent
                                font: Theme.body
                                text: root._dueTime !== "" ? root._formatTime(root._dueTime) : "Time"
                                color: root._dueTime !== "" ? Theme.textPrimary : Theme.textMuted
                            }
                            MouseArea {
                                anchors.fill: parent
                                onClicked: timePopup.opened ? timePopup.close() : timePopup.open()
                            }

                            FocusPopup {
                                id: timePopup
                                y: parent.height + 4
                                width: 200
                                height: 216
                                padding: 8
                                background: PopupBackground {}

                                TandryTimePicker {
                                    id: timePicker
                                    objectName: "timePicker"
                                    anchors.fill: parent
                                    hours: {
                                        const parts = root._dueTime.split(":")
                                        return root._dueTime === "" ? 9 : (parseInt(parts[0], 10) || 0)
                                    }
                                    minutes: {
                                        const parts = root._dueTime.split(":")
                                        return parts.length < 2 ? 0 : (parseInt(parts[1], 10) || 0)
                                    }
                                    onTimeChanged: (h, m) => root._dueTime = root._pad2(h) + ":" + root._pad2(m)
                                }
                            }
                        }
                    }
                    Item { width: 1; height: 24 }

                    Separator {}
                    Item { width: 1; height: 12 }

                    FieldLabel { x: 24; text: "Priority" }
                    Item { width: 1; height: 8 }
                    Row {
                        x: 24
                        spacing: 8

                        Repeater {
                            model: 4
                            delegate: Rectangle {
                                id: chip
                                required property int index
                                readonly property bool chosen: root._priority === index
                                readonly property color tone: Theme.priorityColors[index]
                                objectName: "priorityChip" + index
                                height: 32
                                width: chipRow.implicitWidth + 24
                                radius: Theme.radiusMedium
                                color: chosen ? Qt.rgba(tone.r, tone.g, tone.b, 0.15)
                                              : chipHover.hovered ? Theme.surfaceAlt : "transparent"
                                border.width: chosen ? 1.5 : 1
                                border.color: chosen ? tone : Qt.rgba(Theme.textMuted.r, Theme.textMuted.g,
                                                                      Theme.textMuted.b, 0.2)
                                Behavior on color { ColorAnimation { duration: Theme.animFast } }
                                Behavior on border.color { ColorAnimation { duration: Theme.animFast } }

                                Row {
                                    id: chipRow
                                    anchors.centerIn: parent
                                    spacing: 5
                                    Rectangle {
                                        anchors.verticalCenter: parent.verticalCenter
                                        width: 8
                                        height: 8
                                        radius: 4
                                        color: chip.tone
                                    }
                                    Text {
                                        text: root._priorityLabels[chip.index]
                                        font.family: Theme.fontBody
                                        font.pixelSize: 12
                                        font.weight: chip.chosen ? Font.Medium : Font.Normal
                                        color: chip.chosen ? chip.tone : Theme.textSecondary
                                        Behavior on color { ColorAnimation { duration: Theme.animFast } }
                                    }
                                }
                                HoverHandler {
                                    id: chipHover
                                    cursorShape: Qt.PointingHandCursor
                                }
                                TapHandler {
                                    onTapped: root._priority = chip.index
                                }
                            }
                        }
                    }
                    Item { width: 1; height: 16 + 8 }

                    FieldLabel { x: 24; text: "Category" }
                    Item { width: 1; height: 6 }
                    TandryComboBox {
                        id: categoryBox
                        objectName: "categoryBox"
                        x: 24
                        width: parent.width - 48
                        model: categoryVM.categories
                        displayRole: "name"
                        placeholderText: "No category"
                        onActivated: index => {
                            const categories = categoryVM.categories
                            if (index >= 0 && index < categories.length)
                                root._categoryId = categories[index].id
                        }
                    }
                    Item { width: 1; height: 20 }

                    Separator {}
                    Item { width: 1; height: 12 }

                    FieldLabel { x: 24; text: "Tags" }
                    Item { width: 1; height: 6 }
                    TandryTextField {
                        id: tagsField
                        objectName: "tagsField"
                        x: 24
                        width: parent.width - 48
                        placeholderText: "Tags (comma separated)"
                        onTextChanged: root._tags = text
                    }
                    Item { width: 1; height: 16 + 8 }

                    FieldLabel { x: 24; text: "Description" }
                    Item { width: 1; height: 6 }
                    TandryTextArea {
                        id: descriptionArea
                        objectName: "descriptionArea"
                        x: 24
                        width: parent.width - 48
                        placeholderText: "Description (optional)"
                        minimumHeight: 72
                        onTextChanged: root._description = text
                    }
                    Item { width: 1; height: 20 + 8 }

                    FieldLabel { x: 24; text: "Notes" }
                    Item { width: 1; height: 6 }
                    TandryTextArea {
                        id: notesArea
                        objectName: "notesArea"
                        x: 24
                        width: parent.width - 48
                        placeholderText: "Notes (optional)"
                        minimumHeight: 72
                        onTextChanged: root._notes = text
                    }
                    Item { width: 1; height: 20 + 8 }
                }
            }

            Rectangle {
                width: parent.width
                height: 1
                color: Qt.rgba(Theme.textMuted.r, Theme.textMuted.g, Theme.textMuted.b, 0.12)
            }

            Item {
                width: parent.width
                height: 64

                Text {
                    objectName: "saveError"
                    anchors.left: parent.left
                    anchors.leftMargin: 24
                    anchors.right: buttons.left
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root._error !== ""
                    text: root._error
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 3
                    elide: Text.ElideRight
                    font: Theme.bodySmall
                    color: Theme.error
                }

                Row {
                    id: buttons
                    anchors.right: parent.right
                    anchors.rightMargin: 24
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 12

                    TandryButton {
                        objectName: "cancelButton"
                        text: "Cancel"
                        variant: "ghost"
                        onClicked: root.close()
                    }
                    TandryButton {
                        objectName: "confirmButton"
                        text: root.editId === -1 ? "Create" : "Save"
                        variant: "primary"
                        enabled: root._title.trim() !== ""
                        onClicked: root._save()
                    }
                }
            }
        }
    }
}

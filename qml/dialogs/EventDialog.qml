import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import TandryPlanner
import "ruleWords.js" as Words

// The create and edit panel for one event. Everything typed lives in the state below until the
// user creates, saves or confirms a deletion; only those paths talk to eventVM.
Item {
    id: root

    property int editId: -1
    signal saved(int id)

    // ---- State ------------------------------------------------------------------------------
    property string _title: ""
    property bool _allDay: false
    property var _startDate: new Date()
    property int _startHour: 9
    property int _startMinute: 0
    property var _endDate: new Date()
    property int _endHour: 10
    property int _endMinute: 0
    property int _categoryId: -1
    property int _priority: 3
    property string _color: ""
    property string _icon: ""
    property string _location: ""
    property string _description: ""
    property string _notes: ""
    property bool _useCustomColor: false
    property int _existingRecurrenceId: -1
    property bool _repeatEnabled: false
    property string _repeatFrequency: "weekly"
    property int _repeatInterval: 1
    property var _repeatSelectedDays: ({})
    // 0 keeps a stored "take it from the first event" as it is.
    property int _repeatDayOfMonth: 1
    property int _repeatMonthOfYear: 1
    property string _repeatEndType: "never"
    property int _repeatEndCount: 10
    property var _repeatEndDate: Words.yearLater(new Date())
    property bool _repeatExpanded: false
    property bool _remindersExpanded: false
    property bool _optionalExpanded: false
    property bool _repeatAutoInitialized: false
    property var _reminderOffsets: []
    property bool _remindersTouched: false
    property int _origDateKey: 0
    property string _origRuleSig: ""
    property int _seriesCount: 0
    property var _pendingData: null
    property var _pendingRule: null
    property string _scopeMode: ""
    // The event and series an open question is about, fixed when it was asked.
    property int _pendingId: -1
    property int _pendingSeriesId: -1
    // A failed write that the model did not explain itself; shown above the buttons.
    property string _saveError: ""
    property bool _modelSpoke: false

    readonly property bool _rangeInvalid: _allDay
        ? _dayKey(_endDate) < _dayKey(_startDate)
        : _endDateTime().getTime() <= _startDateTime().getTime()
    readonly property bool _endsNextDay: !_allDay && !_rangeInvalid
        && _dayKey(_endDate) !== _dayKey(_startDate)
        && _endDateTime().getTime() - _startDateTime().getTime() < 86400000
    readonly property bool _canSave: _title.trim() !== "" && !_rangeInvalid
    readonly property var _monthNames: Words.monthNames
    readonly property var _priorityLabels: ["Urgent", "High", "Medium", "Low"]
    readonly property var _categoryOptions: {
        const stored = (typeof categoryVM !== "undefined" && categoryVM && categoryVM.categories)
                       ? categoryVM.categories : []
        return [{ id: -1, name: "No category" }].concat(stored)
    }
    // The day and month a rule of 0 ("take it from the first event") falls on for this event.
    readonly property int _effectiveDayOfMonth: _repeatDayOfMonth > 0 ? _repeatDayOfMonth : _startDate.getDate()
    readonly property int _effectiveMonthOfYear: _repeatMonthOfYear > 0 ? _repeatMonthOfYear : _startDate.getMonth() + 1

    anchors.fill: parent
    z: 1000

    // ---- Dates and maps ---------------------------------------------------------------------

    function _dayKey(d) {
        return d.getFullYear() * 10000 + (d.getMonth() + 1) * 100 + d.getDate()
    }

    function _midnight(d) {
        return new Date(d.getFullYear(), d.getMonth(), d.getDate())
    }

    // The local moment a day and clock time name. A clock time that the spring-forward gap skips
    // lands as far past the gap as it lay inside it (02:30 becomes 03:30), as the model does.
    function _localAt(day, h, m) {
        const y = day.getFullYear(), mo = day.getMonth(), d = day.getDate()
        const plain = new Date(y, mo, d, h, m)
        if (plain.getHours() === h && plain.getMinutes() === m && plain.getDate() === d)
            return plain
        const offsetBefore = new Date(y, mo, d - 1, h, m).getTimezoneOffset()
        return new Date(Date.UTC(y, mo, d, h, m) + offsetBefore * 60000)
    }

    function _startDateTime() {
        return _localAt(_startDate, _startHour, _startMinute)
    }

    function _endDateTime() {
        return _localAt(_endDate, _endHour, _endMinute)
    }

    function _buildISO(date, hour, minute) {
        const t = _localAt(date, hour, minute)
        return t.getFullYear() + "-" + Words.pad2(t.getMonth() + 1) + "-" + Words.pad2(t.getDate())
                + "T" + Words.pad2(t.getHours()) + ":" + Words.pad2(t.getMinutes()) + ":00"
    }

    function _buildRepeatDaysString() {
        return Words.selectedDaysText(_repeatSelectedDays)
    }

    function _ruleData() {
        const f = _repeatFrequency
        return {
            frequency: f,
            intervalVal: _repeatInterval,
            daysOfWeek: f === "weekly" ? _buildRepeatDaysString() : "",
            dayOfMonth: (f === "monthly" || f === "yearly") ? _repeatDayOfMonth : 0,
            monthOfYear: f === "yearly" ? _repeatMonthOfYear : 0,
            endType: _repeatEndType,
            endCount: _repeatEndType === "after_count" ? _repeatEndCount : 0,
            endDate: _repeatEndType === "until_date" ? Words.dayText(_repeatEndDate) : ""
        }
    }

    function _ruleSignature() {
        return _repeatEnabled ? JSON.stringify(_ruleData()) : ""
    }

    function _eventData() {
        const data = {
            title: _title.trim(),
            allDay: _allDay,
            startTime: _allDay ? _buildISO(_startDate, 0, 0) : _buildISO(_startDate, _startHour, _startMinute),
            endTime: _allDay ? _buildISO(_endDate, 23, 59) : _buildISO(_endDate, _endHour, _endMinute),
            priority: _priority,
            location: _location.trim(),
            description: _description.trim(),
            notes: _notes.trim(),
            icon: _icon,
            recurrenceId: _existingRecurrenceId
        }
        if (_categoryId >= 0)
            data.categoryId = _categoryId
        if (_useCustomColor && _color !== "")
            data.color = _color
        return data
    }

    function _formatDate(d) {
        return Words.longDate(d)
    }

    function _formatTime(h, m) {
        const use24 = typeof SettingsManager !== "undefined" && SettingsManager.use24Hour
        if (use24)
            return Words.pad2(h) + ":" + Words.pad2(m)
        const shown = h % 12 === 0 ? 12 : h % 12
        return shown + ":" + Words.pad2(m) + (h >= 12 ? " PM" : " AM")
    }

    function _calendarDaysBetween(a, b) {
        return Math.round((Date.UTC(b.getFullYear(), b.getMonth(), b.getDate())
                           - Date.UTC(a.getFullYear(), a.getMonth(), a.getDate())) / 86400000)
    }

    function _setStart(day, h, m) {
        if (_allDay) {
            // Whole days keep their count of calendar days, also across a clock change.
            const days = Math.max(0, _calendarDaysBetween(_startDate, _endDate))
            _startDate = _midnight(day)
            _startHour = h
            _startMinute = m
            _endDate = new Date(day.getFullYear(), day.getMonth(), day.getDate() + days)
            return
        }
        let length = _endDateTime().getTime() - _startDateTime().getTime()
        if (!(length > 0))
            length = 3600000
        _startDate = _midnight(day)
        _startHour = h
        _startMinute = m
        const end = new Date(_startDateTime().getTime() + length)
        _endDate = _midnight(end)
        _endHour = end.getHours()
        _endMinute = end.getMinutes()
    }

    function _setEnd(day, h, m) {
        _endDate = _midnight(day)
        _endHour = h
        _endMinute = m
    }

    function _setEndTime(h, m) {
        const days = _calendarDaysBetween(_startDate, _endDate)
        if (!_allDay && days <= 1) {
            let day = _startDate
            if (_localAt(day, h, m).getTime() <= _startDateTime().getTime())
                day = new Date(day.getFullYear(), day.getMonth(), day.getDate() + 1)
            _setEnd(day, h, m)
        } else {
            _setEnd(_endDate, h, m)
        }
    }

    // ---- Repeat -----------------------------------------------------------------------------

    function _ordinal(n) {
        return Words.ordinal(n)
    }

    function _repeatSummary() {
        if (!_repeatEnabled)
            return "None"
        return Words.summary({
            frequency: _repeatFrequency, interval: _repeatInterval, days: _repeatSelectedDays,
            dayOfMonth: _effectiveDayOfMonth, monthOfYear: _effectiveMonthOfYear,
            endType: _repeatEndType, endCount: _repeatEndCount, endDate: _repeatEndDate
        })
    }

    function _initRepeatFromStartDate() {
        const keys = ["sun", "mon", "tue", "wed", "thu", "fri", "sat"]
        const days = {}
        days[keys[_startDate.getDay()]] = true
        _repeatSelectedDays = days
        _repeatDayOfMonth = _startDate.getDate()
        _repeatMonthOfYear = _startDate.getMonth() + 1
        _repeatEndDate = new Date(_startDate.getFullYear() + 1, _startDate.getMonth(), _startDate.getDate())
    }

    function _toggleRepeatDay(key) {
        const days = {}
        for (const k in _repeatSelectedDays) {
            if (_repeatSelectedDays[k] === true)
                days[k] = true
        }
        if (days[key])
            delete days[key]
        else
            days[key] = true
        _repeatSelectedDays = days
    }

    function _resetRepeat() {
        _repeatEnabled = false
        _repeatFrequency = "weekly"
        _repeatInterval = 1
        _repeatSelectedDays = {}
        _repeatDayOfMonth = 1
        _repeatMonthOfYear = 1
        _repeatEndType = "never"
        _repeatEndCount = 10
        _repeatEndDate = Words.yearLater(new Date())
    }

    function _loadRule(rr) {
        // A stored 0 (missing too) for the day or month stays 0: the series takes it from its
        // first event, and saving the rule again must not pin it to the 1st or to January.
        _repeatEnabled = true
        _repeatFrequency = rr.frequency ? rr.frequency : "weekly"
        _repeatInterval = rr.intervalVal ? rr.intervalVal : 1
        _repeatDayOfMonth = rr.dayOfMonth ? rr.dayOfMonth : 0
        _repeatMonthOfYear = rr.monthOfYear ? rr.monthOfYear : 0
        _repeatEndType = rr.endType ? rr.endType : "never"
        _repeatEndCount = rr.endCount ? rr.endCount : 10
        const end = rr.endDate ? Words.parseDay(rr.endDate) : null
        _repeatEndDate = end ? end : Words.yearLater(new Date())
        _repeatSelectedDays = Words.daysFromText(rr.daysOfWeek)
    }

    // ---- Reminders --------------------------------------------------------------------------

    function _defaultReminders() {
        const minutes = typeof SettingsManager !== "undefined" ? SettingsManager.defaultReminderMinutes : 0
        return minutes > 0 ? [minutes] : []
    }

    function _togglePreset(minutes) {
        _reminderOffsets = Words.toggled(_reminderOffsets, minutes)
        _remindersTouched = true
    }

    function _addCustomReminder(offset) {
        if (_reminderOffsets.indexOf(offset) !== -1)
            return
        _reminderOffsets = _reminderOffsets.concat([offset])
        _remindersTouched = true
    }

    function _removeReminder(minutes) {
        _remindersTouched = true
        _reminderOffsets = _reminderOffsets.filter(x => x !== minutes)
    }

    // ---- Opening ----------------------------------------------------------------------------

    // A question left open about one event must never be answered for another.
    function _dropPendingQuestion() {
        if (scopeDialog.dialogVisible)
            scopeDialog.close()
        if (deleteConfirm.dialogVisible)
            deleteConfirm.close()
        _pendingId = -1
        _pendingSeriesId = -1
    }

    function _resetControls() {
        intervalBox.input.text = String(_repeatInterval)
        endCountBox.input.text = String(_repeatEndCount)
        reminderSection.resetCustom()
        detailsSection.customColorChecked = _useCustomColor
        allDaySwitch.checked = _allDay
    }

    function _showPanel() {
        _saveError = ""
        flickable.contentY = 0
        dialog.open()
    }

    function openCreate(date, hour, minute) {
        _dropPendingQuestion()
        editId = -1
        _title = ""
        _icon = ""
        _allDay = false
        const base = (date instanceof Date && !isNaN(date.getTime())) ? date : new Date()
        const day = _midnight(base)
        const now = new Date()
        let h = 9, m = 0
        if (hour !== undefined && hour !== null && hour >= 0) {
            h = hour
            m = (minute !== undefined && minute !== null) ? minute : 0
        } else if (_dayKey(day) === _dayKey(now) && now.getHours() < 23) {
            h = now.getHours() + 1
        }
        _startDate = day
        _startHour = h
        _startMinute = m
        const startAt = _localAt(day, h, m)
        const end = new Date(startAt.getFullYear(), startAt.getMonth(), startAt.getDate(),
                             startAt.getHours(), startAt.getMinutes() + 60)
        _endDate = _midnight(end)
        _endHour = end.getHours()
        _endMinute = end.getMinutes()
        _categoryId = -1
        _priority = 3
        _color = ""
        _location = ""
        _description = ""
        _notes = ""
        _useCustomColor = false
        _existingRecurrenceId = -1
        _seriesCount = 0
        _resetRepeat()
        _reminderOffsets = _defaultReminders()
        _remindersTouched = false
        _repeatExpanded = false
        _remindersExpanded = false
        _optionalExpanded = false
        _repeatAutoInitialized = false
        _resetControls()
        titleField.text = ""
        detailsSection.locationText = ""
        detailsSection.descriptionText = ""
        detailsSection.notesText = ""
        categoryCB.currentIndex = 0
        _showPanel()
    }

    function _readDateTime(text) {
        const match = String(text).match(/^(\d+)-(\d+)-(\d+)[T ](\d+):(\d+)/)
        if (!match)
            return null
        return {
            day: new Date(parseInt(match[1], 10), parseInt(match[2], 10) - 1, parseInt(match[3], 10)),
            hour: parseInt(match[4], 10),
            minute: parseInt(match[5], 10)
        }
    }

    function openEdit(eventId) {
        const ev = eventVM.getEvent(eventId)
        if (!ev || ev.id === undefined)
            return
        _dropPendingQuestion()
        editId = eventId
        _title = ev.title || ""
        _icon = ev.icon || ""
        _location = ev.location || ""
        _description = ev.description || ""
        _notes = ev.notes || ""
        _allDay = ev.allDay === true
        _priority = ev.priority !== undefined ? ev.priority : 3
        _color = ev.color || ""
        _useCustomColor = _color !== ""
        _categoryId = ev.categoryId !== undefined ? ev.categoryId : -1
        const start = ev.startTime ? _readDateTime(ev.startTime) : null
        if (start) {
            _startDate = start.day
            _startHour = start.hour
            _startMinute = start.minute
        }
        const end = ev.endTime ? _readDateTime(ev.endTime) : null
        if (end) {
            _endDate = end.day
            _endHour = end.hour
            _endMinute = end.minute
        }
        titleField.text = _title
        detailsSection.locationText = _location
        detailsSection.descriptionText = _description
        detailsSection.notesText = _notes
        categoryCB.currentIndex = 0
        for (let i = 1; i < _categoryOptions.length; ++i) {
            if (_categoryOptions[i].id === _categoryId) {
                categoryCB.currentIndex = i
                break
            }
        }
        _existingRecurrenceId = ev.recurrenceId !== undefined ? ev.recurrenceId : -1
        _repeatExpanded = false
        _remindersExpanded = false
        _optionalExpanded = false
        _repeatAutoInitialized = false
        if (_existingRecurrenceId > 0) {
            _repeatAutoInitialized = true
            _loadRule(eventVM.getRecurrenceRule(_existingRecurrenceId))
        } else {
            _resetRepeat()
        }
        _resetControls()
        _reminderOffsets = eventVM.getRemindersForEvent(eventId)
        _remindersTouched = true
        _origDateKey = _dayKey(_startDate)
        _origRuleSig = _existingRecurrenceId > 0 ? _ruleSignature() : ""
        _seriesCount = eventVM.seriesCount(_existingRecurrenceId)
        _showPanel()
    }

    function close() {
        dialog.close()
    }

    // ---- Saving and deleting ----------------------------------------------------------------

    function _finish(id) {
        saved(id)
        dialog.close()
    }

    function _failed(fallback) {
        // The model explains its own failures as a toast; say something when it did not.
        _saveError = _modelSpoke ? "" : fallback
    }

    // One all-or-nothing write of the event, its reminders and, when it repeats, its rule and
    // later occurrences: a failure leaves neither a rule, nor a lone first event, nor half its
    // reminders.
    function _createNew(data) {
        data.recurrenceId = -1
        return eventVM.createEventSeries(data, _repeatEnabled ? _ruleData() : ({}), _reminderOffsets)
    }

    function _save() {
        if (!_canSave)
            return
        _saveError = ""
        _modelSpoke = false
        const data = _eventData()
        if (editId === -1) {
            const newId = _createNew(data)
            if (newId > 0)
                _finish(newId)
            else
                _failed(_repeatEnabled ? "Couldn't save the repeating event. Nothing was saved; please try again."
                                       : "Couldn't save the event. Please try again.")
            return
        }
        if (_existingRecurrenceId <= 0) {
            let ok
            if (_repeatEnabled) {
                ok = eventVM.updateFollowing(editId, data, _ruleData(), _reminderOffsets)
            } else {
                ok = eventVM.updateEvent(editId, data)
                if (ok)
                    eventVM.setRemindersForEvent(editId, _reminderOffsets, data.startTime)
            }
            if (ok)
                _finish(editId)
            else
                _failed("Couldn't save your changes. Please try again.")
            return
        }
        _askSeriesSave(data)
    }

    function _askSeriesSave(data) {
        const ruleChanged = _ruleSignature() !== _origRuleSig
        const dateChanged = _dayKey(_startDate) !== _origDateKey
        let message, choices
        if (ruleChanged && _repeatEnabled) {
            message = "The new repeat settings will apply from this event onward. Earlier events stay as they are."
            choices = [{ key: "following", text: "Update this and following", variant: "primary" }]
        } else if (ruleChanged) {
            message = "This event and the ones after it will stop repeating. Earlier events stay as they are."
            choices = [{ key: "following", text: "Stop repeating from here", variant: "primary" }]
        } else if (dateChanged) {
            message = "You moved this event to a different day."
            choices = [{ key: "one", text: "Only this event", variant: "primary" },
                       { key: "following", text: "This and following events" }]
        } else {
            message = "This event is part of a series."
            choices = [{ key: "one", text: "Only this event", variant: "primary" },
                       { key: "all", text: "All " + _seriesCount + " events in the series" }]
        }
        _pendingData = data
        _pendingRule = _repeatEnabled ? _ruleData() : ({})
        _scopeMode = "save"
        _pendingId = editId
        _pendingSeriesId = _existingRecurrenceId
        scopeDialog.title = "Save repeating event"
        scopeDialog.message = message
        scopeDialog.choices = choices
        scopeDialog.open()
    }

    function _askDelete() {
        _pendingId = editId
        _pendingSeriesId = _existingRecurrenceId
        const name = "\u201C" + _title.trim() + "\u201D"
        if (_existingRecurrenceId > 0) {
            _scopeMode = "delete"
            scopeDialog.title = "Delete repeating event"
            scopeDialog.message = name + " repeats. Which events should be deleted?"
            scopeDialog.choices = [{ key: "one", text: "Only this event", variant: "danger" },
                                   { key: "following", text: "This and following events" },
                                   { key: "all", text: "All " + _seriesCount + " events" }]
            scopeDialog.open()
        } else {
            deleteConfirm.message = name + " will be permanently deleted."
            deleteConfirm.open()
        }
    }

    function _confirmDelete() {
        const id = _pendingId
        if (id < 0)
            return
        _modelSpoke = false
        if (eventVM.deleteEvent(id))
            _finish(id)
        else
            _failed("Couldn't delete the event.")
    }

    function _applyScope(key) {
        const id = _pendingId
        const seriesId = _pendingSeriesId
        if (id < 0)
            return
        _modelSpoke = false
        let ok = false
        if (_scopeMode === "save") {
            if (key === "one") {
                ok = eventVM.updateEvent(id, _pendingData)
                if (ok)
                    eventVM.setRemindersForEvent(id, _reminderOffsets, _pendingData.startTime)
            } else if (key === "all") {
                ok = eventVM.updateEventSeries(id, _pendingData, _reminderOffsets)
            } else if (key === "following") {
                ok = eventVM.updateFollowing(id, _pendingData, _pendingRule, _reminderOffsets)
            }
        } else if (_scopeMode === "delete") {
            if (key === "one")
                ok = eventVM.deleteEvent(id)
            else if (key === "following")
                ok = eventVM.deleteFollowing(id)
            else if (key === "all")
                ok = eventVM.deleteSeries(seriesId)
        }
        if (ok)
            _finish(id)
        else
            _failed(_scopeMode === "delete" ? "Couldn't delete the events. Please try again."
                                            : "Couldn't save your changes. Please try again.")
    }

    Connections {
        target: typeof eventVM !== "undefined" ? eventVM : null
        ignoreUnknownSignals: true
        function onOperationFailed(message) { root._modelSpoke = true }
    }

    // ---- Questions and panel ----------------------------------------------------------------

    ChoiceDialog {
        id: scopeDialog
        objectName: "scopeDialog"
        z: 1100
        onChosen: key => root._applyScope(key)
    }

    ConfirmDialog {
        id: deleteConfirm
        objectName: "deleteConfirm"
        z: 1100
        title: "Delete event?"
        confirmText: "Delete"
        confirmVariant: "danger"
        onConfirmed: root._confirmDelete()
    }

    TandryDialog {
        id: dialog
        objectName: "eventPanel"
        title: root.editId === -1 ? "New Event" : "Edit Event"
        dialogWidth: 520
        closeOnOverlayTap: false

        Column {
            width: parent.width
            spacing: 0

            Flickable {
                id: flickable
                objectName: "flickable"
                width: parent.width
                height: Math.min(contentCol.implicitHeight, dialog.maxContentHeight - 65)
                contentWidth: width
                contentHeight: contentCol.implicitHeight
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                interactive: contentHeight > height

                ScrollBar.vertical: ScrollBar {
                    policy: flickable.contentHeight > flickable.height ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff
                    contentItem: Rectangle {
                        implicitWidth: 4
                        radius: 2
                        color: Theme.textMuted
                        opacity: 0.3
                    }
                }

                Column {
                    id: contentCol
                    objectName: "contentCol"
                    width: flickable.width
                    spacing: 0

                    // Title and sticker
                    Item {
                        width: parent.width
                        height: titleCol.implicitHeight + 36

                        Column {
                            id: titleCol
                            anchors.left: parent.left
                            anchors.right: parent.right
                            anchors.top: parent.top
                            anchors.leftMargin: 24
                            anchors.rightMargin: 24
                            anchors.topMargin: 20
                            spacing: 6

                            EditorFieldLabel { text: "Title" }

                            Row {
                                width: parent.width
                                spacing: 10

                                Rectangle {
                                    id: stickerButton
                                    objectName: "stickerButton"
                                    width: 44
                                    height: 44
                                    radius: Theme.radiusMedium
                                    color: root._icon === "" ? Theme.surfaceAlt : Theme.accentSoft
                                    border.width: 1
                                    border.color: stickerBtnHover.hovered ? Theme.accent
                                                : Qt.rgba(Theme.textMuted.r, Theme.textMuted.g, Theme.textMuted.b, 0.3)

                                    Icon {
                                        anchors.centerIn: parent
                                        visible: root._icon === ""
                                        name: "sticker"
                                        size: 22
                                        color: Theme.textMuted
                                    }
                                    Sticker {
                                        anchors.centerIn: parent
                                        visible: root._icon !== ""
                                        sticker: root._icon
                                        size: 30
                                    }
                                    HoverHandler {
                                        id: stickerBtnHover
                                        cursorShape: Qt.PointingHandCursor
                                    }
                                    TapHandler {
                                        acceptedButtons: Qt.LeftButton
                                        gesturePolicy: TapHandler.ReleaseWithinBounds
                                        onTapped: eventStickerPicker.open()
                                        onLongPressed: root._icon = ""
                                    }
                                    TapHandler {
                                        acceptedButtons: Qt.RightButton
                                        acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
                                        onTapped: root._icon = ""
                                    }
                                    TandryToolTip {
                                        visible: stickerBtnHover.hovered
                                        text: root._icon === "" ? "Add a sticker" : "Change sticker (right-click to remove)"
                                    }
                                }

                                TandryTextField {
                                    id: titleField
                                    objectName: "titleField"
                                    width: parent.width - 54
                                    placeholderText: "Event title"
                                    onTextChanged: root._title = text
                                }
                            }
                        }
                    }

                    // All day
                    Item {
                        width: parent.width
                        height: 48
                        RowLayout {
                            anchors.left: parent.left
                            anchors.right: parent.right
                            anchors.leftMargin: 24
                            anchors.rightMargin: 24
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 12
                            Text {
                                text: "All Day"
                                font: Theme.body
                                color: Theme.textPrimary
                                Layout.fillWidth: true
                            }
                            EditorSwitch {
                                id: allDaySwitch
                                objectName: "allDaySwitch"
                                onToggled: {
                                    root._allDay = checked
                                    if (!root._remindersTouched)
                                        root._reminderOffsets = checked ? [] : root._defaultReminders()
                                }
                            }
                        }
                    }

                    EditorSeparator {}

                    // Start
                    Item {
                        width: parent.width
                        height: startRow.implicitHeight + 24
                        Column {
                            id: startRow
                            anchors.left: parent.left
                            anchors.right: parent.right
                            anchors.top: parent.top
                            anchors.leftMargin: 24
                            anchors.rightMargin: 24
                            anchors.topMargin: 10
                            spacing: 8

                            EditorFieldLabel { text: "Start" }
                            RowLayout {
                                width: parent.width
                                spacing: 12
                                EditorPopupField {
                                    id: startDateField
                                    objectName: "startDateField"
                                    Layout.fillWidth: true
                                    Layout.preferredHeight: 44
                                    text: root._formatDate(root._startDate)
                                    popup: startDatePopup
                                    EditorFieldPopup {
                                        id: startDatePopup
                                        width: 300
                                        height: startDP.implicitHeight + 16
                                        onAboutToShow: startDP.showMonthOf(root._startDate)
                                        TandryDatePicker {
                                            id: startDP
                                            width: parent.width
                                            selectedDate: root._startDate
                                            onDateSelected: selected => {
                                                root._setStart(selected, root._startHour, root._startMinute)
                                                startDatePopup.close()
                                            }
                                        }
                                    }
                                }
                                EditorPopupField {
                                    id: startTimeField
                                    objectName: "startTimeField"
                                    visible: !root._allDay
                                    centred: true
                                    Layout.preferredWidth: 110
                                    Layout.preferredHeight: 44
                                    text: root._formatTime(root._startHour, root._startMinute)
                                    popup: startTimePopup
                                    EditorFieldPopup {
                                        id: startTimePopup
                                        width: 200
                                        height: 216
                                        onAboutToShow: startTP.sync()
                                        TandryTimePicker {
                                            id: startTP
                                            anchors.fill: parent
                                            hours: root._startHour
                                            minutes: root._startMinute
                                            onTimeChanged: (h, m) => root._setStart(root._startDate, h, m)
                                        }
                                    }
                                }
                            }
                        }
                    }

                    // End
                    Item {
                        width: parent.width
                        height: endRow.implicitHeight + 24
                        Column {
                            id: endRow
                            anchors.left: parent.left
                            anchors.right: parent.right
                            anchors.top: parent.top
                            anchors.leftMargin: 24
                            anchors.rightMargin: 24
                            anchors.topMargin: 8
                            spacing: 8

                            Row {
                                spacing: 8
                                EditorFieldLabel { id: endLabel; text: "End" }
                                Text {
                                    objectName: "nextDayHint"
                                    anchors.verticalCenter: endLabel.verticalCenter
                                    visible: root._endsNextDay
                                    text: "(next day)"
                                    font: Theme.bodySmall
                                    color: Theme.rose
                                }
                            }
                            RowLayout {
                                width: parent.width
                                spacing: 12
                                EditorPopupField {
                                    id: endDateField
                                    objectName: "endDateField"
                                    Layout.fillWidth: true
                                    Layout.preferredHeight: 44
                                    text: root._formatDate(root._endDate)
                                    popup: endDatePopup
                                    EditorFieldPopup {
                                        id: endDatePopup
                                        width: 300
                                        height: endDP.implicitHeight + 16
                                        onAboutToShow: endDP.showMonthOf(root._endDate)
                                        TandryDatePicker {
                                            id: endDP
                                            width: parent.width
                                            selectedDate: root._endDate
                                            onDateSelected: selected => {
                                                root._setEnd(selected, root._endHour, root._endMinute)
                                                endDatePopup.close()
                                            }
                                        }
                                    }
                                }
                                EditorPopupField {
                                    id: endTimeField
                                    objectName: "endTimeField"
                                    visible: !root._allDay
                                    centred: true
                                    Layout.preferredWidth: 110
                                    Layout.preferredHeight: 44
                                    text: root._formatTime(root._endHour, root._endMinute)
                                    popup: endTimePopup
                                    EditorFieldPopup {
                                        id: endTimePopup
                                        width: 200
                                        height: 216
                                        onAboutToShow: endTP.sync()
                                        TandryTimePicker {
                                            id: endTP
                                            anchors.fill: parent
                                            hours: root._endHour
                                            minutes: root._endMinute
                                            onTimeChanged: (h, m) => root._setEndTime(h, m)
                                        }
                                    }
                                }
                            }
                            Text {
                                objectName: "rangeMessage"
                                width: parent.width
                                visible: root._rangeInvalid
                                wrapMode: Text.Wrap
                                text: root._allDay ? "The end date is before the start date."
                                                   : "The end has to be after the start."
                                font: Theme.bodySmall
                                color: Theme.error
                            }
                        }
                    }

                    EditorSeparator {}

                    // Category
                    Item {
                        width: parent.width
                        height: catCol.implicitHeight + 32
                        Column {
                            id: catCol
                            anchors.left: parent.left
                            anchors.right: parent.right
                            anchors.top: parent.top
                            anchors.leftMargin: 24
                            anchors.rightMargin: 24
                            anchors.topMargin: 16
                            spacing: 6
                            EditorFieldLabel { text: "Category" }
                            TandryComboBox {
                                id: categoryCB
                                objectName: "categoryCB"
                                width: parent.width
                                model: root._categoryOptions
                                displayRole: "name"
                                placeholderText: "No category"
                                onActivated: index => {
                                    if (index >= 0 && index < root._categoryOptions.length)
                                        root._categoryId = root._categoryOptions[index].id
                                }
                            }
                        }
                    }

                    // Priority
                    Item {
                        width: parent.width
                        height: prioCol.implicitHeight + 28
                        Column {
                            id: prioCol
                            anchors.left: parent.left
                            anchors.right: parent.right
                            anchors.top: parent.top
                            anchors.leftMargin: 24
                            anchors.rightMargin: 24
                            anchors.topMargin: 8
                            spacing: 8
                            EditorFieldLabel { text: "Priority" }
                            Row {
                                spacing: 8
                                Repeater {
                                    model: 4
                                    delegate: Rectangle {
                                        id: prioPill
                                        required property int index
                                        readonly property bool selected: root._priority === index
                                        readonly property color tone: Theme.priorityColors[index]
                                        objectName: "priority_" + index
                                        width: prioLabel.implicitWidth + 28
                                        height: 40
                                        radius: Theme.radiusMedium
                                        color: selected ? Qt.rgba(tone.r, tone.g, tone.b, 0.15)
                                             : prioHover.hovered ? Theme.surfaceAlt : "transparent"
                                        border.width: selected ? 1.5 : 1
                                        border.color: selected ? tone
                                                    : Qt.rgba(Theme.textMuted.r, Theme.textMuted.g, Theme.textMuted.b, 0.2)
                                        Behavior on color { ColorAnimation { duration: Theme.animFast } }
                                        Behavior on border.color { ColorAnimation { duration: Theme.animFast } }
                                        Row {
                                            anchors.centerIn: parent
                                            spacing: 5
                                            Rectangle {
                                                anchors.verticalCenter: parent.verticalCenter
                                                width: 8
                                                height: 8
                                                radius: 4
                                                color: prioPill.tone
                                            }
                                            Text {
                                                id: prioLabel
                                                anchors.verticalCenter: parent.verticalCenter
                                                text: root._priorityLabels[prioPill.index]
                                                font.family: Theme.fontBody
                                                font.pixelSize: 12
                                                font.weight: prioPill.selected ? Font.Medium : Font.Normal
                                                color: prioPill.selected ? prioPill.tone : Theme.textSecondary
                                                Behavior on color { ColorAnimation { duration: Theme.animFast } }
                                            }
                                        }
                                        HoverHandler { id: prioHover; cursorShape: Qt.PointingHandCursor }
                                        TapHandler {
                                            gesturePolicy: TapHandler.ReleaseWithinBounds
                                            onTapped: root._priority = prioPill.index
                                        }
                                    }
                                }
                            }
                        }
                    }

                    EditorSeparator {}

                    // Optional details
                    EventDetailsSection {
                        id: detailsSection
                        expanded: root._optionalExpanded
                        useCustomColor: root._useCustomColor
                        color: root._color
                        location: root._location
                        onExpandToggled: root._optionalExpanded = !root._optionalExpanded
                        onCustomColorToggled: on => root._useCustomColor = on
                        onColorPicked: picked => root._color = picked
                        onLocationEdited: text => root._location = text
                        onDescriptionEdited: text => root._description = text
                        onNotesEdited: text => root._notes = text
                    }

                    EditorSeparator {}

                    // Repeat
                    EditorSectionHeader {
                        objectName: "repeatHeader"
                        title: "Repeat"
                        summary: root._repeatSummary()
                        summaryColor: root._repeatEnabled ? Theme.rose : Theme.textMuted
                        expanded: root._repeatExpanded
                        onToggled: {
                            root._repeatExpanded = !root._repeatExpanded
                            if (root._repeatExpanded && !root._repeatAutoInitialized) {
                                root._repeatAutoInitialized = true
                                root._initRepeatFromStartDate()
                            }
                        }
                    }
                    EditorCollapsible {
                        shown: root._repeatExpanded
                        openHeight: repeatBody.implicitHeight
                        Column {
                            id: repeatBody
                            width: parent.width
                            spacing: 0

                            Item {
                                width: parent.width
                                height: repeatFreqRow.implicitHeight + 24
                                Row {
                                    id: repeatFreqRow
                                    x: 24
                                    y: 12
                                    spacing: 8
                                    Repeater {
                                        model: ["None", "Daily", "Weekly", "Monthly", "Yearly"]
                                        delegate: EditorTogglePill {
                                            id: freqPill
                                            required property string modelData
                                            readonly property string frequency: modelData.toLowerCase()
                                            objectName: "freq_" + frequency
                                            label: modelData
                                            width: labelMetrics.width + 24
                                            height: 40
                                            selected: frequency === "none" ? !root._repeatEnabled
                                                      : root._repeatEnabled && root._repeatFrequency === frequency
                                            onTapped: {
                                                if (frequency === "none") {
                                                    root._repeatEnabled = false
                                                } else {
                                                    root._repeatEnabled = true
                                                    root._repeatFrequency = frequency
                                                }
                                            }
                                            TextMetrics {
                                                id: labelMetrics
                                                text: freqPill.modelData
                                                font.family: Theme.fontBody
                                                font.pixelSize: 12
                                                font.weight: Font.Medium
                                            }
                                        }
                                    }
                                }
                            }

                            EditorCollapsible {
                                shown: root._repeatEnabled
                                openHeight: _repeatIntervalRow.implicitHeight + 20
                                RowLayout {
                                    id: _repeatIntervalRow
                                    anchors.left: parent.left
                                    anchors.right: parent.right
                                    anchors.leftMargin: 24
                                    anchors.rightMargin: 24
                                    y: 4
                                    spacing: 10
                                    Text { text: "Every"; font: Theme.body; color: Theme.textPrimary }
                                    EditorNumberBox {
                                        id: intervalBox
                                        Layout.preferredWidth: 64
                                        Layout.preferredHeight: 40
                                        maxValue: 99
                                        inset: 10
                                        inputName: "repeatIntervalInput"
                                        onTyped: value => {
                                            if (value <= 99)
                                                root._repeatInterval = value
                                        }
                                    }
                                    Text {
                                        text: Words.unitWord(root._repeatFrequency) + (root._repeatInterval === 1 ? "" : "s")
                                        font: Theme.body
                                        color: Theme.textPrimary
                                    }
                                    Item { Layout.fillWidth: true }
                                }
                            }

                            EditorCollapsible {
                                shown: root._repeatEnabled && root._repeatFrequency === "weekly"
                                openHeight: _repeatDaysCol.implicitHeight + 20
                                Column {
                                    id: _repeatDaysCol
                                    x: 24
                                    y: 4
                                    spacing: 8
                                    Text {
                                        text: "On days"
                                        font.family: Theme.fontBody
                                        font.pixelSize: 13
                                        font.weight: Font.Medium
                                        color: Theme.textSecondary
                                    }
                                    Row {
                                        spacing: 6
                                        Repeater {
                                            model: 7
                                            delegate: EditorTogglePill {
                                                required property int index
                                                objectName: "day_" + Words.dayKeys[index]
                                                width: 38
                                                height: 38
                                                radius: 19
                                                weight: Font.DemiBold
                                                label: Words.dayLabels[index]
                                                selected: root._repeatSelectedDays[Words.dayKeys[index]] === true
                                                onTapped: root._toggleRepeatDay(Words.dayKeys[index])
                                            }
                                        }
                                    }
                                }
                            }

                            EditorCollapsible {
                                shown: root._repeatEnabled
                                       && (root._repeatFrequency === "monthly" || root._repeatFrequency === "yearly")
                                openHeight: _repeatDomRow.implicitHeight + 20
                                RowLayout {
                                    id: _repeatDomRow
                                    anchors.left: parent.left
                                    anchors.right: parent.right
                                    anchors.leftMargin: 24
                                    anchors.rightMargin: 24
                                    y: 4
                                    spacing: 10
                                    Text { text: "On the"; font: Theme.body; color: Theme.textPrimary }
                                    TandryComboBox {
                                        id: _repeatDayCombo
                                        objectName: "dayOfMonthCB"
                                        Layout.preferredWidth: 100
                                        model: Array.from({ length: 31 }, (_, i) => Words.ordinal(i + 1))
                                        currentIndex: root._repeatDayOfMonth - 1
                                        // A rule that takes its day from the first event shows that day.
                                        placeholderText: Words.ordinal(root._effectiveDayOfMonth)
                                        // A pick sets the drop-down's own index; tie it to the state again.
                                        onActivated: index => {
                                            root._repeatDayOfMonth = index + 1
                                            _repeatDayCombo.currentIndex = Qt.binding(() => root._repeatDayOfMonth - 1)
                                        }
                                    }
                                    Text {
                                        visible: root._repeatFrequency === "yearly"
                                        text: "of"
                                        font: Theme.body
                                        color: Theme.textPrimary
                                    }
                                    TandryComboBox {
                                        id: _repeatMonthCombo
                                        objectName: "monthOfYearCB"
                                        visible: root._repeatFrequency === "yearly"
                                        Layout.preferredWidth: 130
                                        model: root._monthNames
                                        currentIndex: root._repeatMonthOfYear - 1
                                        placeholderText: root._monthNames[root._effectiveMonthOfYear - 1]
                                        onActivated: index => {
                                            root._repeatMonthOfYear = index + 1
                                            _repeatMonthCombo.currentIndex = Qt.binding(() => root._repeatMonthOfYear - 1)
                                        }
                                    }
                                    Item { Layout.fillWidth: true }
                                }
                            }

                            // End condition
                            EditorCollapsible {
                                shown: root._repeatEnabled
                                openHeight: _repeatEndCol.implicitHeight + 24
                                Column {
                                    id: _repeatEndCol
                                    anchors.left: parent.left
                                    anchors.right: parent.right
                                    anchors.leftMargin: 24
                                    anchors.rightMargin: 24
                                    y: 12
                                    spacing: 8
                                    Rectangle {
                                        width: parent.width
                                        height: 1
                                        color: Qt.rgba(Theme.textMuted.r, Theme.textMuted.g, Theme.textMuted.b, 0.08)
                                    }
                                    Text {
                                        text: "Ends"
                                        font.family: Theme.fontBody
                                        font.pixelSize: 13
                                        font.weight: Font.Medium
                                        color: Theme.textSecondary
                                    }
                                    EditorOptionRow {
                                        objectName: "endNever"
                                        label: "Never"
                                        fixedHeight: 40
                                        selected: root._repeatEndType === "never"
                                        onPicked: root._repeatEndType = "never"
                                    }
                                    EditorOptionRow {
                                        objectName: "endAfter"
                                        label: "After"
                                        selected: root._repeatEndType === "after_count"
                                        onPicked: root._repeatEndType = "after_count"
                                        EditorNumberBox {
                                            id: endCountBox
                                            Layout.preferredWidth: 56
                                            Layout.preferredHeight: 36
                                            maxValue: 999
                                            inputName: "repeatEndCountInput"
                                            onTyped: value => root._repeatEndCount = value
                                        }
                                        Text { text: "occurrences"; font: Theme.body; color: Theme.textPrimary }
                                    }
                                    EditorOptionRow {
                                        objectName: "endUntil"
                                        label: "On date"
                                        selected: root._repeatEndType === "until_date"
                                        onPicked: root._repeatEndType = "until_date"
                                        Item {
                                            id: untilField
                                            objectName: "untilField"
                                            Layout.preferredWidth: 160
                                            Layout.preferredHeight: 36
                                            Rectangle {
                                                anchors.fill: parent
                                                radius: Theme.radiusMedium
                                                color: Theme.surfaceAlt
                                                border.width: _repeatUntilPopup.opened ? 2 : 1
                                                border.color: _repeatUntilPopup.opened ? Theme.rose
                                                            : _rUntilDateHover.hovered ? Theme.textMuted
                                                            : Qt.rgba(Theme.textMuted.r, Theme.textMuted.g, Theme.textMuted.b, 0.3)
                                                Behavior on border.color { ColorAnimation { duration: Theme.animNormal } }
                                            }
                                            Text {
                                                x: 12
                                                anchors.verticalCenter: parent.verticalCenter
                                                text: Words.longDate(root._repeatEndDate)
                                                font: Theme.bodySmall
                                                color: Theme.textPrimary
                                            }
                                            HoverHandler { id: _rUntilDateHover; cursorShape: Qt.PointingHandCursor }
                                            TapHandler {
                                                onTapped: {
                                                    if (_repeatUntilPopup.opened)
                                                        _repeatUntilPopup.close()
                                                    else
                                                        _repeatUntilPopup.open()
                                                }
                                            }
                                            FocusPopup {
                                                id: _repeatUntilPopup
                                                x: -60
                                                y: untilField.height + 4
                                                width: 300
                                                height: _repeatUntilDP.implicitHeight + 16
                                                padding: 8
                                                modal: false
                                                closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
                                                background: Rectangle {
                                                    radius: Theme.radiusMedium
                                                    color: Theme.surface
                                                    border.width: 1
                                                    border.color: Qt.rgba(Theme.textMuted.r, Theme.textMuted.g, Theme.textMuted.b, 0.12)
                                                }
                                                TandryDatePicker {
                                                    id: _repeatUntilDP
                                                    width: parent.width
                                                    selectedDate: root._repeatEndDate
                                                    onDateSelected: selected => {
                                                        root._repeatEndDate = selected
                                                        _repeatUntilPopup.close()
                                                    }
                                                }
                                            }
                                        }
                                    }
                                }
                            }

                            Item {
                                width: parent.width
                                height: root._repeatEnabled ? _repeatSummaryText.implicitHeight + 20 : 8
                                clip: true
                                Behavior on height { NumberAnimation { duration: Theme.animNormal; easing.type: Easing.OutCubic } }
                                Text {
                                    id: _repeatSummaryText
                                    objectName: "repeatSummaryLine"
                                    anchors.left: parent.left
                                    anchors.right: parent.right
                                    anchors.top: parent.top
                                    anchors.leftMargin: 24
                                    anchors.rightMargin: 24
                                    anchors.topMargin: 8
                                    visible: root._repeatEnabled
                                    text: root._repeatSummary()
                                    font.family: Theme.fontBody
                                    font.pixelSize: 12
                                    font.weight: Font.Medium
                                    font.italic: true
                                    color: Theme.rose
                                    wrapMode: Text.Wrap
                                }
                            }
                        }
                    }

                    // Reminders
                    EventReminderSection {
                        id: reminderSection
                        offsets: root._reminderOffsets
                        expanded: root._remindersExpanded
                        onExpandToggled: root._remindersExpanded = !root._remindersExpanded
                        onPresetToggled: minutes => root._togglePreset(minutes)
                        onCustomAdded: minutes => root._addCustomReminder(minutes)
                        onRemoved: minutes => root._removeReminder(minutes)
                    }

                    Item { width: 1; height: 8 }
                }
            }

            Rectangle {
                width: parent.width
                height: 1
                color: Qt.rgba(Theme.textMuted.r, Theme.textMuted.g, Theme.textMuted.b, 0.12)
            }

            Text {
                objectName: "saveError"
                width: parent.width
                visible: root._saveError !== ""
                topPadding: 10
                leftPadding: 24
                rightPadding: 24
                wrapMode: Text.Wrap
                text: root._saveError
                font: Theme.bodySmall
                color: Theme.error
            }

            Item {
                width: parent.width
                height: 64

                Item {
                    id: _deleteBtn
                    objectName: "deleteButton"
                    visible: root.editId !== -1
                    anchors.left: parent.left
                    anchors.leftMargin: 24
                    anchors.verticalCenter: parent.verticalCenter
                    width: deleteText.implicitWidth + 32
                    height: 44
                    Rectangle {
                        anchors.fill: parent
                        radius: Theme.radiusMedium
                        color: deleteHover.hovered ? Qt.rgba(Theme.error.r, Theme.error.g, Theme.error.b, 0.1) : "transparent"
                        Behavior on color { ColorAnimation { duration: Theme.animFast } }
                    }
                    Text {
                        id: deleteText
                        anchors.centerIn: parent
                        text: "Delete"
                        font.family: Theme.fontBody
                        font.pixelSize: 14
                        font.weight: Font.Medium
                        color: Theme.error
                    }
                    HoverHandler { id: deleteHover; cursorShape: Qt.PointingHandCursor }
                    TapHandler {
                        gesturePolicy: TapHandler.ReleaseWithinBounds
                        onTapped: root._askDelete()
                    }
                }

                Row {
                    anchors.right: parent.right
                    anchors.rightMargin: 24
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 12
                    TandryButton {
                        objectName: "cancelButton"
                        text: "Cancel"
                        variant: "ghost"
                        onClicked: dialog.close()
                    }
                    TandryButton {
                        objectName: "saveButton"
                        text: root.editId === -1 ? "Create" : "Save"
                        variant: "primary"
                        enabled: root._canSave
                        onClicked: root._save()
                    }
                }
            }
        }
    }

    StickerPicker {
        id: eventStickerPicker
        onPicked: stickerId => root._icon = stickerId
    }
}

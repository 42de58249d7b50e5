import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import TandryPlanner
import "ruleWords.js" as Words
import "eventTimes.js" as Times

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

    function _startDateTime() {
        return Times.localAt(_startDate, _startHour, _startMinute)
    }

    function _endDateTime() {
        return Times.localAt(_endDate, _endHour, _endMinute)
    }

    function _ruleData() {
        const f = _repeatFrequency
        return {
            frequency: f,
            intervalVal: _repeatInterval,
            daysOfWeek: f === "weekly" ? Words.selectedDaysText(_repeatSelectedDays) : "",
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
            startTime: _allDay ? Times.isoText(_startDate, 0, 0) : Times.isoText(_startDate, _startHour, _startMinute),
            endTime: _allDay ? Times.isoText(_endDate, 23, 59) : Times.isoText(_endDate, _endHour, _endMinute),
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

    function _setStart(day, h, m) {
        if (_allDay) {
            // Whole days keep their count of calendar days, also across a clock change.
            const days = Math.max(0, Times.daysBetween(_startDate, _endDate))
            _startDate = Times.midnight(day)
            _startHour = h
            _startMinute = m
            _endDate = new Date(day.getFullYear(), day.getMonth(), day.getDate() + days)
            return
        }
        let length = _endDateTime().getTime() - _startDateTime().getTime()
        if (!(length > 0))
            length = 3600000
        _startDate = Times.midnight(day)
        _startHour = h
        _startMinute = m
        const end = new Date(_startDateTime().getTime() + length)
        _endDate = Times.midnight(end)
        _endHour = end.getHours()
        _endMinute = end.getMinutes()
    }

    function _setEnd(day, h, m) {
        _endDate = Times.midnight(day)
        _endHour = h
        _endMinute = m
    }

    function _setEndTime(h, m) {
        const days = Times.daysBetween(_startDate, _endDate)
        if (!_allDay && days <= 1) {
            let day = _startDate
            if (Times.localAt(day, h, m).getTime() <= _startDateTime().getTime())
                day = new Date(day.getFullYear(), day.getMonth(), day.getDate() + 1)
            _setEnd(day, h, m)
        } else {
            _setEnd(_endDate, h, m)
        }
    }

    // ---- Repeat -----------------------------------------------------------------------------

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
        repeatSection.resetBoxes(_repeatInterval, _repeatEndCount)
        reminderSection.resetCustom()
        detailsSection.customColorChecked = _useCustomColor
        timeSection.allDayChecked = _allDay
        timeSection.titleText = _title
        timeSection.showCategory(_categoryId)
        detailsSection.locationText = _location
        detailsSection.descriptionText = _description
        detailsSection.notesText = _notes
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
        const day = Times.midnight(base)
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
        const startAt = Times.localAt(day, h, m)
        const end = new Date(startAt.getFullYear(), startAt.getMonth(), startAt.getDate(),
                             startAt.getHours(), startAt.getMinutes() + 60)
        _endDate = Times.midnight(end)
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
        _showPanel()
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
        const start = ev.startTime ? Times.readDateTime(ev.startTime) : null
        if (start) {
            _startDate = start.day
            _startHour = start.hour
            _startMinute = start.minute
        }
        const end = ev.endTime ? Times.readDateTime(ev.endTime) : null
        if (end) {
            _endDate = end.day
            _endHour = end.hour
            _endMinute = end.minute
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

                    EventTimeSection {
                        id: timeSection
                        icon: root._icon
                        allDay: root._allDay
                        startDate: root._startDate
                        startHour: root._startHour
                        startMinute: root._startMinute
                        endDate: root._endDate
                        endHour: root._endHour
                        endMinute: root._endMinute
                        endsNextDay: root._endsNextDay
                        rangeInvalid: root._rangeInvalid
                        categoryOptions: root._categoryOptions
                        priority: root._priority
                        onStickerRequested: eventStickerPicker.open()
                        onStickerCleared: root._icon = ""
                        onTitleEdited: text => root._title = text
                        onAllDayToggled: on => {
                            root._allDay = on
                            if (!root._remindersTouched)
                                root._reminderOffsets = on ? [] : root._defaultReminders()
                        }
                        onStartPicked: (day, hour, minute) => root._setStart(day, hour, minute)
                        onEndDatePicked: day => root._setEnd(day, root._endHour, root._endMinute)
                        onEndTimePicked: (hour, minute) => root._setEndTime(hour, minute)
                        onCategoryPicked: id => root._categoryId = id
                        onPriorityPicked: priority => root._priority = priority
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

                    EventRepeatSection {
                        id: repeatSection
                        expanded: root._repeatExpanded
                        repeats: root._repeatEnabled
                        frequency: root._repeatFrequency
                        interval: root._repeatInterval
                        selectedDays: root._repeatSelectedDays
                        dayOfMonth: root._repeatDayOfMonth
                        monthOfYear: root._repeatMonthOfYear
                        effectiveDayOfMonth: root._effectiveDayOfMonth
                        effectiveMonthOfYear: root._effectiveMonthOfYear
                        endType: root._repeatEndType
                        endDate: root._repeatEndDate
                        summary: root._repeatSummary()
                        onExpandToggled: {
                            root._repeatExpanded = !root._repeatExpanded
                            if (root._repeatExpanded && !root._repeatAutoInitialized) {
                                root._repeatAutoInitialized = true
                                root._initRepeatFromStartDate()
                            }
                        }
                        onFrequencyPicked: frequency => {
                            root._repeatEnabled = frequency !== "none"
                            if (frequency !== "none")
                                root._repeatFrequency = frequency
                        }
                        onIntervalTyped: value => root._repeatInterval = value
                        onDaysPicked: days => root._repeatSelectedDays = days
                        onDayOfMonthPicked: day => root._repeatDayOfMonth = day
                        onMonthOfYearPicked: month => root._repeatMonthOfYear = month
                        onEndTypePicked: endType => root._repeatEndType = endType
                        onEndCountTyped: count => root._repeatEndCount = count
                        onEndDatePicked: date => root._repeatEndDate = date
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

            EventEditorFooter {
                editing: root.editId !== -1
                canSave: root._canSave
                error: root._saveError
                onDeleteRequested: root._askDelete()
                onCancelRequested: dialog.close()
                onSaveRequested: root._save()
            }
        }
    }

    StickerPicker {
        id: eventStickerPicker
        onPicked: stickerId => root._icon = stickerId
    }
}

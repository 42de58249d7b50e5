import QtQuick
import QtTest

// Every control of the event editor: a new event, a stored one, an occurrence of a series and a
// new event with every section open and repeating, with the pickers and questions they open.
Item {
    width: 200
    height: 100

    PressTestCase {
        id: presses
        name: "EditorPresses"
        crawlInto: [/^EditorFieldPopup/, /^Popup/, /^TandryDialog/]

        function eventId(title) {
            return realWindow.count("SELECT MIN(id) FROM events WHERE title = '" + title + "'")
        }
        // The new event's editor with every section open and the event repeating.
        function editorOpen() {
            const frame = opened(() => win.openNewEvent(world.now))
            const editor = findChild(win, "eventDialogLoader").item
            editor._optionalExpanded = true
            editor._remindersExpanded = true
            editor._repeatExpanded = true
            editor._repeatEnabled = true
            return frame
        }

        table: ({
            "new event | InputShield": { effect: "none", reason: "a tap beside the editor does not close it" },
            "new event | overlay/MouseArea": { effect: "none", reason: "a tap beside the editor does not close it" },
            "new event | panel/closeButton": { effect: "dialog" },
            "new event | EventTimeSection/stickerButton": { effect: "popup" },
            "new event | EventTimeSection/stickerButton:right": { effect: "none", reason: "a right click clears the sticker, and none is set" },
            "new event | EventTimeSection/allDaySwitch": { effect: "view" },
            "new event | EventTimeSection/startDateField": { effect: "popup" },
            "EditorFieldPopup of EventTimeSection/startDateField | TandryDatePicker/previousButton": { effect: "view" },
            "EditorFieldPopup of EventTimeSection/startDateField | TandryDatePicker/monthTitle": { effect: "popup" },
            "EditorFieldPopup of EventTimeSection/startDateField | TandryDatePicker/todayChip": { effect: "popup" },
            "EditorFieldPopup of EventTimeSection/startDateField | TandryDatePicker/nextButton": { effect: "view" },
            "EditorFieldPopup of EventTimeSection/startDateField | TandryDatePicker/dayGrid/Item(#)": { effect: "popup" },
            "new event | EventTimeSection/startTimeField": { effect: "popup" },
            "EditorFieldPopup of EventTimeSection/startTimeField | TandryTimePicker/amButton": { effect: "none", reason: "the time is already before noon" },
            "EditorFieldPopup of EventTimeSection/startTimeField | TandryTimePicker/pmButton": { effect: "view" },
            "new event | EventTimeSection/endDateField": { effect: "popup" },
            "EditorFieldPopup of EventTimeSection/endDateField | TandryDatePicker/previousButton": { effect: "view" },
            "EditorFieldPopup of EventTimeSection/endDateField | TandryDatePicker/monthTitle": { effect: "popup" },
            "EditorFieldPopup of EventTimeSection/endDateField | TandryDatePicker/todayChip": { effect: "popup" },
            "EditorFieldPopup of EventTimeSection/endDateField | TandryDatePicker/nextButton": { effect: "view" },
            "EditorFieldPopup of EventTimeSection/endDateField | TandryDatePicker/dayGrid/Item(#)": { effect: "popup" },
            "new event | EventTimeSection/endTimeField": { effect: "popup" },
            "EditorFieldPopup of EventTimeSection/endTimeField | TandryTimePicker/amButton": { effect: "none", reason: "the time is already before noon" },
            "EditorFieldPopup of EventTimeSection/endTimeField | TandryTimePicker/pmButton": { effect: "view" },
            "new event | EventTimeSection/categoryCB": { effect: "popup" },
            "Popup(No category) of EventTimeSection/categoryCB | MouseArea": { effect: "popup" },
            "new event | EventTimeSection/priority_#": { effect: "view" },
            "new event | EventDetailsSection/optionalHeader": { effect: "view" },
            "new event | EventRepeatSection/repeatHeader": { effect: "view" },
            "new event | EventReminderSection/remindersHeader": { effect: "view" },
            "new event | EventEditorFooter/cancelButton": { effect: "dialog" },
            "stored event | InputShield": { effect: "none", reason: "a tap beside the editor does not close it" },
            "stored event | overlay/MouseArea": { effect: "none", reason: "a tap beside the editor does not close it" },
            "stored event | panel/closeButton": { effect: "dialog" },
            "stored event | EventTimeSection/stickerButton": { effect: "popup" },
            "stored event | EventTimeSection/stickerButton:right": { effect: "none", reason: "a right click clears the sticker, and none is set" },
            "stored event | EventTimeSection/allDaySwitch": { effect: "view" },
            "stored event | EventTimeSection/startDateField": { effect: "popup" },
            "stored event | EventTimeSection/startTimeField": { effect: "popup" },
            "stored event | EventTimeSection/endDateField": { effect: "popup" },
            "stored event | EventTimeSection/endTimeField": { effect: "popup" },
            "stored event | EventTimeSection/categoryCB": { effect: "popup" },
            "stored event | EventTimeSection/priority_#": { effect: "view" },
            "stored event | EventDetailsSection/optionalHeader": { effect: "view" },
            "stored event | EventRepeatSection/repeatHeader": { effect: "view" },
            "stored event | EventReminderSection/remindersHeader": { effect: "view" },
            "stored event | EventEditorFooter/deleteButton": { effect: "dialog" },
            "TandryDialog(Delete event?) of EventEditorFooter/deleteButton | InputShield": { effect: "dialog" },
            "TandryDialog(Delete event?) of EventEditorFooter/deleteButton | overlay/MouseArea": { effect: "dialog" },
            "TandryDialog(Delete event?) of EventEditorFooter/deleteButton | panel/closeButton": { effect: "dialog" },
            "TandryDialog(Delete event?) of EventEditorFooter/deleteButton | contentArea/cancelButton": { effect: "dialog" },
            "TandryDialog(Delete event?) of EventEditorFooter/deleteButton | contentArea/confirmButton": { effect: "dialog" },
            "stored event | EventEditorFooter/cancelButton": { effect: "dialog" },
            "stored event | EventEditorFooter/saveButton": { effect: "dialog" },
            "series event | InputShield": { effect: "none", reason: "a tap beside the editor does not close it" },
            "series event | overlay/MouseArea": { effect: "none", reason: "a tap beside the editor does not close it" },
            "series event | panel/closeButton": { effect: "dialog" },
            "series event | EventTimeSection/stickerButton": { effect: "popup" },
            "series event | EventTimeSection/stickerButton:right": { effect: "none", reason: "a right click clears the sticker, and none is set" },
            "series event | EventTimeSection/allDaySwitch": { effect: "view" },
            "series event | EventTimeSection/startDateField": { effect: "popup" },
            "series event | EventTimeSection/startTimeField": { effect: "popup" },
            "series event | EventTimeSection/endDateField": { effect: "popup" },
            "series event | EventTimeSection/endTimeField": { effect: "popup" },
            "series event | EventTimeSection/categoryCB": { effect: "popup" },
            "series event | EventTimeSection/priority_#": { effect: "view" },
            "series event | EventDetailsSection/optionalHeader": { effect: "view" },
            "series event | EventRepeatSection/repeatHeader": { effect: "view" },
            "series event | EventReminderSection/remindersHeader": { effect: "view" },
            "series event | EventEditorFooter/deleteButton": { effect: "dialog" },
            "TandryDialog(Delete repeating event) of EventEditorFooter/deleteButton | InputShield": { effect: "dialog" },
            "TandryDialog(Delete repeating event) of EventEditorFooter/deleteButton | overlay/MouseArea": { effect: "dialog" },
            "TandryDialog(Delete repeating event) of EventEditorFooter/deleteButton | panel/closeButton": { effect: "dialog" },
            "TandryDialog(Delete repeating event) of EventEditorFooter/deleteButton | contentArea/choice_one": { effect: "dialog" },
            "TandryDialog(Delete repeating event) of EventEditorFooter/deleteButton | contentArea/choice_following": { effect: "dialog" },
            "TandryDialog(Delete repeating event) of EventEditorFooter/deleteButton | contentArea/choice_all": { effect: "dialog" },
            "TandryDialog(Delete repeating event) of EventEditorFooter/deleteButton | contentArea/cancelButton": { effect: "dialog" },
            "series event | EventEditorFooter/cancelButton": { effect: "dialog" },
            "series event | EventEditorFooter/saveButton": { effect: "dialog" },
            "TandryDialog(Save repeating event) of EventEditorFooter/saveButton | InputShield": { effect: "dialog" },
            "TandryDialog(Save repeating event) of EventEditorFooter/saveButton | overlay/MouseArea": { effect: "dialog" },
            "TandryDialog(Save repeating event) of EventEditorFooter/saveButton | panel/closeButton": { effect: "dialog" },
            "TandryDialog(Save repeating event) of EventEditorFooter/saveButton | contentArea/choice_one": { effect: "dialog" },
            "TandryDialog(Save repeating event) of EventEditorFooter/saveButton | contentArea/choice_all": { effect: "dialog" },
            "TandryDialog(Save repeating event) of EventEditorFooter/saveButton | contentArea/cancelButton": { effect: "dialog" },
            "new event, every section open | InputShield": { effect: "none", reason: "a tap beside the editor does not close it" },
            "new event, every section open | overlay/MouseArea": { effect: "none", reason: "a tap beside the editor does not close it" },
            "new event, every section open | panel/closeButton": { effect: "dialog" },
            "new event, every section open | EventTimeSection/stickerButton": { effect: "popup" },
            "new event, every section open | EventTimeSection/stickerButton:right": { effect: "none", reason: "a right click clears the sticker, and none is set" },
            "new event, every section open | EventTimeSection/allDaySwitch": { effect: "view" },
            "new event, every section open | EventTimeSection/startDateField": { effect: "popup" },
            "new event, every section open | EventTimeSection/startTimeField": { effect: "popup" },
            "new event, every section open | EventTimeSection/endDateField": { effect: "popup" },
            "new event, every section open | EventTimeSection/endTimeField": { effect: "popup" },
            "new event, every section open | EventTimeSection/categoryCB": { effect: "popup" },
            "new event, every section open | EventTimeSection/priority_#": { effect: "view" },
            "new event, every section open | EventDetailsSection/optionalHeader": { effect: "view" },
            "new event, every section open | EditorCollapsible/colorSwitch": { effect: "view" },
            "new event, every section open | EventRepeatSection/repeatHeader": { effect: "view" },
            "new event, every section open | EditorCollapsible/freq_none": { effect: "view" },
            "new event, every section open | EditorCollapsible/freq_daily": { effect: "view" },
            "new event, every section open | EditorCollapsible/freq_weekly": { effect: "none", reason: "the repeat already chosen" },
            "new event, every section open | EditorCollapsible/freq_monthly": { effect: "view" },
            "new event, every section open | EditorCollapsible/freq_yearly": { effect: "view" },
            "new event, every section open | EditorCollapsible/day_mon": { effect: "view" },
            "new event, every section open | EditorCollapsible/day_tue": { effect: "view" },
            "new event, every section open | EditorCollapsible/day_wed": { effect: "view" },
            "new event, every section open | EditorCollapsible/day_thu": { effect: "view" },
            "new event, every section open | EditorCollapsible/day_fri": { effect: "view" },
            "new event, every section open | EditorCollapsible/day_sat": { effect: "view" },
            "new event, every section open | EditorCollapsible/day_sun": { effect: "view" },
            "new event, every section open | EditorCollapsible/endNever": { effect: "none", reason: "the end already chosen" },
            "new event, every section open | EditorCollapsible/endAfter": { effect: "view" },
            "new event, every section open | EditorCollapsible/endUntil": { effect: "view" },
            "new event, every section open | EventReminderSection/remindersHeader": { effect: "view" },
            "new event, every section open | EditorCollapsible/preset_#": { effect: "view" },
            "new event, every section open | EditorCollapsible/reminderCustomSwitch": { effect: "view" },
            "new event, every section open | EditorCollapsible/active_#": { effect: "none", reason: "a reminder chip does nothing outside its close mark" },
            "new event, every section open | TandryChip/active_#/Item(✕)": { effect: "view" },
            "new event, every section open | EventEditorFooter/cancelButton": { effect: "dialog" },
        })

        function test_everyControl() {
            crawlAll([
                { name: "new event", open: () => opened(() => win.openNewEvent(world.now)) },
                { name: "stored event", open: () => opened(() => win.openEditEvent(eventId("Lecture"))) },
                { name: "series event", open: () => opened(() => win.openEditEvent(eventId("Gym"))) },
                { name: "new event, every section open", open: editorOpen }
            ])
        }
    }
}

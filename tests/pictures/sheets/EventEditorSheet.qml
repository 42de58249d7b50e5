import QtQuick
import TandryPlanner

// The event editor (a new event, a weekly series with an end date and two reminders, the
// series question), the repeat-rule dialog and the reminder dialog, side by side.
Item {
    id: sheet
    width: 2800
    height: 1040

    AppBackground {
        anchors.fill: parent
    }

    // Types into the editor's own title field, as a user would.
    function typeTitle(editor, text) {
        const find = item => {
            if (item.objectName === "titleField")
                return item
            for (let i = 0; i < item.children.length; ++i) {
                const found = find(item.children[i])
                if (found)
                    return found
            }
            return null
        }
        find(editor).text = text
    }

    Row {
        anchors.fill: parent

        Item {
            width: 560
            height: parent.height
            EventDialog {
                id: newEvent
                Component.onCompleted: {
                    openCreate(new Date(2026, 2, 3), 10)
                    sheet.typeTitle(newEvent, "Chemistry lab")
                }
            }
        }

        Item {
            width: 560
            height: parent.height
            EventDialog {
                id: series
                Component.onCompleted: {
                    openCreate(new Date(2026, 2, 3), 14, 30)
                    sheet.typeTitle(series, "Study group")
                    _location = "Library, room 2"
                    _repeatAutoInitialized = true
                    _initRepeatFromStartDate()
                    _repeatEnabled = true
                    _repeatFrequency = "weekly"
                    _repeatSelectedDays = { tue: true, thu: true }
                    _repeatEndType = "until_date"
                    _repeatEndDate = new Date(2026, 5, 30)
                    _reminderOffsets = [15, 90]
                    _remindersTouched = true
                    _repeatExpanded = true
                    _remindersExpanded = true
                }
            }
        }

        Item {
            width: 560
            height: parent.height
            EventDialog {
                id: question
                Component.onCompleted: {
                    openCreate(new Date(2026, 2, 10), 9)
                    sheet.typeTitle(question, "Swim practice")
                    editId = 5
                    _existingRecurrenceId = 9
                    _repeatEnabled = true
                    _seriesCount = 12
                    _origDateKey = _dayKey(_startDate)
                    _origRuleSig = _ruleSignature()
                    _save()
                }
            }
        }

        Item {
            width: 560
            height: parent.height
            RecurrenceDialog {
                Component.onCompleted: openEdit({ frequency: "weekly", intervalVal: 2, daysOfWeek: "mon,wed",
                                                  endType: "after_count", endCount: 8 })
            }
        }

        Item {
            width: 560
            height: parent.height
            ReminderDialog {
                Component.onCompleted: {
                    existingReminders = [15, 1440]
                    open(1)
                }
            }
        }
    }
}

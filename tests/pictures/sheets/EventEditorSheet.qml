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

    Row {
        anchors.fill: parent

        Item {
            width: 560
            height: parent.height
            EventDialog {
                id: newEvent
                Component.onCompleted: {
                    openCreate(new Date(2026, 2, 3), 10)
                    _title = "Chemistry lab"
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
                    _title = "Study group"
                    _location = "Library, room 2"
                    _repeatExpanded = true
                    _repeatAutoInitialized = true
                    _initRepeatFromStartDate()
                    _repeatEnabled = true
                    _repeatFrequency = "weekly"
                    _repeatSelectedDays = { tue: true, thu: true }
                    _repeatEndType = "until_date"
                    _repeatEndDate = new Date(2026, 5, 30)
                    _reminderOffsets = [15, 90]
                    _remindersTouched = true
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
                    _title = "Swim practice"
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

import QtQuick
import QtTest

// The stand-alone repeat-rule and reminder dialogs: what they emit and how they read input.
Item {
    id: root
    width: 640
    height: 1000

    SignalSpy { id: savedSpy; signalName: "saved" }
    SignalSpy { id: clearedSpy; signalName: "cleared" }

    TestCase {
        name: "RuleAndReminderDialogs"
        when: windowShown

        property var dialog: null

        function part(name) { return findChild(dialog, name) }
        function click(name) {
            const item = part(name)
            verify(item !== null, name)
            wait(20)
            mouseClick(item)
            wait(20)
        }
        function make(file) {
            dialog = Qt.createComponent("qrc:/qt/qml/TandryPlanner/qml/dialogs/" + file).createObject(root)
            verify(dialog !== null)
            savedSpy.target = dialog
            savedSpy.clear()
            clearedSpy.target = file === "RecurrenceDialog.qml" ? dialog : null
            clearedSpy.clear()
        }
        function cleanup() {
            dialog.destroy()
            dialog = null
            wait(0)
        }

        function test_newRuleSavesTheZeroedMap() {
            make("RecurrenceDialog.qml")
            dialog.openCreate()
            compare(part("summaryText").text, "Every week")
            click("saveButton")
            compare(savedSpy.count, 1)
            compare(savedSpy.signalArguments[0][0], { frequency: "weekly", intervalVal: 1, daysOfWeek: "",
                                                      dayOfMonth: 0, monthOfYear: 0, endType: "never",
                                                      endCount: 0, endDate: "" })
            verify(!dialog.dialogVisible)
        }

        function test_editedRuleRoundTrips_data() {
            return [
                { tag: "weekly days in any case and order",
                  rule: { frequency: "weekly", intervalVal: 2, daysOfWeek: " Mon, FRI ,funday", endType: "after_count", endCount: 5 },
                  summary: "Every 2 weeks, on Mon, Fri, 5 times",
                  saved: { frequency: "weekly", intervalVal: 2, daysOfWeek: "mon,fri", dayOfMonth: 0, monthOfYear: 0,
                           endType: "after_count", endCount: 5, endDate: "" } },
                { tag: "yearly until a local day",
                  rule: { frequency: "yearly", intervalVal: 1, dayOfMonth: 15, monthOfYear: 3, endType: "until_date",
                          endDate: "2027-03-15" },
                  summary: "Every year, on March 15th, until March 15, 2027",
                  saved: { frequency: "yearly", intervalVal: 1, daysOfWeek: "", dayOfMonth: 15, monthOfYear: 3,
                           endType: "until_date", endCount: 0, endDate: "2027-03-15" } },
                { tag: "unknown frequency kept",
                  rule: { frequency: "hourly", intervalVal: 0 },
                  summary: "Every week",
                  saved: { frequency: "hourly", intervalVal: 1, daysOfWeek: "", dayOfMonth: 0, monthOfYear: 0,
                           endType: "never", endCount: 0, endDate: "" } }
            ]
        }
        function test_editedRuleRoundTrips(data) {
            make("RecurrenceDialog.qml")
            dialog.openEdit(data.rule)
            compare(part("summaryText").text, data.summary)
            click("saveButton")
            compare(savedSpy.signalArguments[0][0], data.saved)
        }

        function test_ruleInputs() {
            make("RecurrenceDialog.qml")
            dialog.openCreate()
            click("day_fri")
            click("day_mon")
            click("freq_monthly")
            verify(!part("weekdaySection").visible)
            click("freq_weekly")
            compare(dialog._ruleData().daysOfWeek, "mon,fri")
            const interval = findChild(dialog, "intervalInput")
            interval.text = "12"
            interval.text = ""
            compare(dialog._intervalVal, 12)
            compare(part("unitText").text, "weeks")
            click("endAfter")
            const count = findChild(dialog, "endCountInput")
            count.text = "2"
            count.text = "0"
            compare(part("summaryText").text, "Every 12 weeks, on Mon, Fri, 2 times")
        }

        function test_removeEmitsClearedOnly() {
            make("RecurrenceDialog.qml")
            dialog.openEdit({ frequency: "daily" })
            click("removeButton")
            compare(clearedSpy.count, 1)
            compare(savedSpy.count, 0)
            verify(!dialog.dialogVisible)
        }

        // Day numbers read in English wherever a rule names one: the editor's day drop-down, its
        // summary and the stand-alone dialog's summary.
        function test_ordinalDays_data() {
            return [
                { tag: "1", day: 1, text: "1st" }, { tag: "2", day: 2, text: "2nd" },
                { tag: "3", day: 3, text: "3rd" }, { tag: "4", day: 4, text: "4th" },
                { tag: "11", day: 11, text: "11th" }, { tag: "12", day: 12, text: "12th" },
                { tag: "13", day: 13, text: "13th" }, { tag: "21", day: 21, text: "21st" },
                { tag: "22", day: 22, text: "22nd" }, { tag: "23", day: 23, text: "23rd" },
                { tag: "30", day: 30, text: "30th" }, { tag: "31", day: 31, text: "31st" },
            ]
        }
        function test_ordinalDays(data) {
            make("EventDialog.qml")
            dialog.openCreate(new Date(2026, 0, data.day), 10)
            click("repeatHeader")
            click("freq_monthly")
            const days = part("dayOfMonthCB")
            compare(days.model.length, 31)
            compare(days.model[data.day - 1], data.text)
            compare(days.currentText, data.text)
            compare(part("repeatSummaryLine").text, "Every month, on the " + data.text)
            dialog.destroy()

            make("RecurrenceDialog.qml")
            dialog.openEdit({ frequency: "monthly", intervalVal: 1, dayOfMonth: data.day })
            compare(part("summaryText").text, "Every month, on the " + data.text)
        }

        // The dialog edits a copy: however it closes, the list its owner handed in stays as it
        // was, and the next opening starts from it again.
        function test_reminderDialogLeavesTheOwnersList_data() {
            return [{ tag: "cancel", button: "cancelButton", saved: 0 }, { tag: "save", button: "saveButton", saved: 1 }]
        }
        function test_reminderDialogLeavesTheOwnersList(data) {
            make("ReminderDialog.qml")
            const owners = [15, 1440]
            dialog.existingReminders = owners
            dialog.open(3)
            click("preset_15")
            click("preset_60")
            click("customSwitch")
            part("customValueField").text = "2"
            part("unitCombo")._choose(1)
            click("addButton")
            compare(dialog._selectedOffsets, [1440, 60, 120])
            click(data.button)
            verify(!dialog.dialogVisible)
            compare(savedSpy.count, data.saved)
            compare(owners, [15, 1440])
            compare(dialog.existingReminders, [15, 1440])

            dialog.open(3)
            compare(dialog._selectedOffsets, [15, 1440])
            verify(part("preset_15").selected)
            verify(!part("preset_60").selected)
        }

        // The unit box is reset with the rest of the custom row: what it shows is what Add uses.
        function test_reopenedReminderDialogAddsMinutes() {
            make("ReminderDialog.qml")
            dialog.open(3)
            click("customSwitch")
            part("unitCombo")._choose(1)
            compare(part("unitCombo").currentText, "hours")
            click("cancelButton")

            dialog.open(3)
            click("customSwitch")
            compare(part("unitCombo").currentText, "minutes")
            click("addButton")
            compare(dialog._selectedOffsets, [10])
        }

        function test_reminderDialogPicks() {
            make("ReminderDialog.qml")
            dialog.existingReminders = [15, 1440]
            dialog.open(7)
            compare(dialog.eventId, 7)
            verify(part("preset_15").selected)
            compare(part("active_15").text, "15 min before")
            compare(part("preset_5").text, "5 minutes before")
            click("preset_15")
            click("preset_15")
            compare(dialog._selectedOffsets, [1440, 15])
            click("customSwitch")
            part("customValueField").text = "90"
            click("addButton")
            compare(part("active_90").text, "1h 30m before")
            // An emptied field adds its last number; a second add of the same offset does nothing.
            part("customValueField").text = ""
            click("addButton")
            compare(dialog._selectedOffsets, [1440, 15, 90])
            click("saveButton")
            compare(savedSpy.count, 1)
            verify(!dialog.dialogVisible)
            compare(dialog._selectedOffsets, [1440, 15, 90])

            dialog.existingReminders = []
            dialog.open(8)
            compare(dialog._selectedOffsets, [])
            compare(part("customValueField").text, "10")
            verify(!part("selectedSummary").visible)
        }
    }
}

import QtQuick
import QtTest

// What the event editor asks of the event model on create, update and delete, over a stand-in
// that records every call.
Item {
    id: root
    width: 640
    height: 1400

    SignalSpy {
        id: savedSpy
        signalName: "saved"
    }

    TestCase {
        name: "EventEditorFlows"
        when: windowShown

        property var editor: null

        readonly property var weeklyRule: ({ id: 9, frequency: "weekly", intervalVal: 1, daysOfWeek: "tue",
                                             dayOfMonth: 0, monthOfYear: 0, endType: "never", endCount: 0,
                                             endDate: "" })

        function part(name, from) { return findChild(from || editor, name) }
        function panelOpen() { return part("eventPanel").dialogVisible }
        function scope() { return part("scopeDialog") }
        function click(name, from) {
            const item = part(name, from)
            verify(item !== null, name)
            wait(20)
            mouseClick(item)
            wait(20)
        }

        function init() {
            eventVM.reset()
            SettingsManager.defaultReminderMinutes = 15
            editor = Qt.createComponent("qrc:/qt/qml/TandryPlanner/qml/dialogs/EventDialog.qml").createObject(root)
            verify(editor !== null)
            savedSpy.target = editor
            savedSpy.clear()
        }
        function cleanup() {
            editor.destroy()
            editor = null
            wait(0)
        }

        // A stored Tuesday 10:00 to 11:00 in a weekly series of six, with two reminders.
        function openOccurrence(title) {
            eventVM.events = { 5: { id: 5, title: title || "Swim", startTime: "2026-03-10T10:00:00",
                                    endTime: "2026-03-10T11:00:00", allDay: false, priority: 2,
                                    recurrenceId: 9, categoryId: -1, color: "" } }
            eventVM.rules = { 9: weeklyRule }
            eventVM.counts = { 9: 6 }
            eventVM.reminders = { 5: [60, 15] }
            editor.openEdit(5)
            verify(panelOpen())
            eventVM.calls = []
        }

        function typeTitle(text) {
            part("titleField").text = text
            compare(editor._title, text)
        }

        function test_newWeeklyEventIsOneSeriesWrite() {
            editor.openCreate(new Date(2026, 2, 3), 10)
            typeTitle("Lab")
            click("repeatHeader")
            click("freq_weekly")
            compare(part("summary", part("repeatHeader")).text, "Every week, on Tue")
            click("saveButton")

            compare(eventVM.names(), ["createEventSeries"])
            const args = eventVM.call("createEventSeries").args
            compare(args[0].title, "Lab")
            compare(args[0].startTime, "2026-03-03T10:00:00")
            compare(args[0].endTime, "2026-03-03T11:00:00")
            compare(args[1], { frequency: "weekly", intervalVal: 1, daysOfWeek: "tue", dayOfMonth: 0,
                               monthOfYear: 0, endType: "never", endCount: 0, endDate: "" })
            compare(args[2], [15])
            compare(savedSpy.count, 1)
            compare(savedSpy.signalArguments[0][0], 100)
            verify(!panelOpen())
        }

        function test_newOneOffIsOneWriteToo() {
            editor.openCreate(new Date(2026, 2, 3), 10)
            typeTitle("Dentist")
            click("saveButton")
            compare(eventVM.names(), ["createEventSeries"])
            const args = eventVM.call("createEventSeries").args
            compare(args[0].recurrenceId, -1)
            compare(args[1], {})
            compare(args[2], [15])
            compare(savedSpy.count, 1)
        }

        function test_refusedCreateKeepsThePanel_data() {
            return [
                { tag: "series, model silent", repeat: true, reason: undefined,
                  shown: "Couldn't save the repeating event. Nothing was saved; please try again." },
                { tag: "series, model explains", repeat: true, reason: "Couldn't save the event. Please try again.",
                  shown: "" },
                { tag: "one-off", repeat: false, reason: "That date or time isn't valid.", shown: "" }
            ]
        }
        function test_refusedCreateKeepsThePanel(data) {
            const call = "createEventSeries"
            eventVM.answers = { [call]: -1 }
            if (data.reason)
                eventVM.failures = { [call]: data.reason }
            editor.openCreate(new Date(2026, 2, 3), 10)
            typeTitle("  Lab  ")
            part("locationField").text = "Room 4"
            if (data.repeat) {
                click("repeatHeader")
                click("freq_daily")
            }
            click("saveButton")

            // Nothing written around the refused call: no rule, no reminders, no instances.
            compare(eventVM.names(), [call])
            verify(panelOpen())
            compare(savedSpy.count, 0)
            compare(part("titleField").text, "  Lab  ")
            compare(editor._location, "Room 4")
            compare(editor._repeatEnabled, data.repeat)
            compare(part("saveError").visible, data.shown !== "")
            compare(part("saveError").text, data.shown)
        }

        function test_occurrenceSaveAsksByWhatChanged_data() {
            return [
                { tag: "no change", edit: "", message: "This event is part of a series.",
                  answers: ["one", "all"], texts: ["Only this event", "All 6 events in the series"] },
                { tag: "time only", edit: "time", message: "This event is part of a series.",
                  answers: ["one", "all"], texts: ["Only this event", "All 6 events in the series"] },
                { tag: "day", edit: "day", message: "You moved this event to a different day.",
                  answers: ["one", "following"], texts: ["Only this event", "This and following events"] },
                { tag: "rule", edit: "rule",
                  message: "The new repeat settings will apply from this event onward. Earlier events stay as they are.",
                  answers: ["following"], texts: ["Update this and following"] },
                { tag: "day and rule", edit: "day rule",
                  message: "The new repeat settings will apply from this event onward. Earlier events stay as they are.",
                  answers: ["following"], texts: ["Update this and following"] },
                { tag: "repeat off", edit: "off",
                  message: "This event and the ones after it will stop repeating. Earlier events stay as they are.",
                  answers: ["following"], texts: ["Stop repeating from here"] }
            ]
        }
        function test_occurrenceSaveAsksByWhatChanged(data) {
            openOccurrence()
            if (data.edit.indexOf("time") >= 0)
                editor._setStart(editor._startDate, 14, 30)
            if (data.edit.indexOf("day") >= 0)
                editor._setStart(new Date(2026, 2, 12), 10, 0)
            if (data.edit.indexOf("rule") >= 0)
                editor._repeatInterval = 2
            if (data.edit.indexOf("off") >= 0) {
                click("repeatHeader")
                click("freq_none")
            }
            click("saveButton")
            verify(scope().dialogVisible)
            compare(scope().title, "Save repeating event")
            compare(scope().message, data.message)
            compare(scope().choices.map(c => c.key), data.answers)
            compare(scope().choices.map(c => c.text), data.texts)
            compare(scope().choices[0].variant, "primary")
            compare(eventVM.calls.length, 0)
        }

        function test_eachAnswerCallsItsScope_data() {
            return [
                { tag: "only this", edit: "", key: "one", calls: ["updateEvent", "setRemindersForEvent"] },
                { tag: "whole series", edit: "", key: "all", calls: ["updateEventSeries"] },
                { tag: "this and following", edit: "day", key: "following", calls: ["updateFollowing"] },
                { tag: "stop repeating", edit: "off", key: "following", calls: ["updateFollowing"] }
            ]
        }
        function test_eachAnswerCallsItsScope(data) {
            openOccurrence()
            if (data.edit === "day")
                editor._setStart(new Date(2026, 2, 12), 10, 0)
            if (data.edit === "off")
                editor._repeatEnabled = false
            click("saveButton")
            click("choice_" + data.key, scope())

            compare(eventVM.names(), data.calls)
            const args = eventVM.calls[0].args
            compare(args[0], 5)
            compare(args[1].recurrenceId, 9)
            compare(args[1].startTime, data.edit === "day" ? "2026-03-12T10:00:00" : "2026-03-10T10:00:00")
            if (data.key === "following")
                compare(args[2], data.edit === "off" ? {} : editor._ruleData())
            if (data.key === "one")
                compare(eventVM.calls[1].args, [5, [60, 15], "2026-03-10T10:00:00"])
            else
                compare(args[args.length - 1], [60, 15])
            compare(savedSpy.count, 1)
            compare(savedSpy.signalArguments[0][0], 5)
            verify(!panelOpen())
        }

        function test_cancelledQuestionStoresNothingAndAsksAgain() {
            openOccurrence()
            typeTitle("Swim (moved)")
            click("saveButton")
            click("cancelButton", scope())
            verify(!scope().dialogVisible)
            verify(panelOpen())
            compare(eventVM.calls.length, 0)
            compare(editor._title, "Swim (moved)")
            click("saveButton")
            verify(scope().dialogVisible)
        }

        function test_failedAnswerKeepsThePanel() {
            openOccurrence()
            eventVM.answers = { updateEventSeries: false }
            eventVM.failures = { updateEventSeries: "Couldn't update the repeating event." }
            click("saveButton")
            click("choice_all", scope())
            verify(panelOpen())
            compare(savedSpy.count, 0)
        }

        function test_deleteOneOffAsksThenDeletes() {
            eventVM.events = { 3: { id: 3, title: "Dentist", startTime: "2026-03-04T08:00:00",
                                    endTime: "2026-03-04T09:00:00", recurrenceId: -1 } }
            editor.openEdit(3)
            typeTitle("  Dentist visit ")
            click("deleteButton")
            const confirm = part("deleteConfirm")
            verify(confirm.dialogVisible)
            compare(confirm.message, "\u201CDentist visit\u201D will be permanently deleted.")
            eventVM.calls = []
            click("confirmButton", confirm)
            compare(eventVM.names(), ["deleteEvent"])
            compare(eventVM.calls[0].args, [3])
            compare(savedSpy.signalArguments[0][0], 3)
            verify(!panelOpen())
        }

        function test_deleteSeriesScopes_data() {
            return [
                { tag: "only this", key: "one", call: "deleteEvent", arg: 5 },
                { tag: "this and following", key: "following", call: "deleteFollowing", arg: 5 },
                { tag: "all", key: "all", call: "deleteSeries", arg: 9 }
            ]
        }
        function test_deleteSeriesScopes(data) {
            openOccurrence()
            click("deleteButton")
            compare(scope().title, "Delete repeating event")
            compare(scope().message, "\u201CSwim\u201D repeats. Which events should be deleted?")
            compare(scope().choices.map(c => c.text), ["Only this event", "This and following events", "All 6 events"])
            compare(scope().choices[0].variant, "danger")
            click("choice_" + data.key, scope())
            compare(eventVM.names(), [data.call])
            compare(eventVM.calls[0].args, [data.arg])
            compare(savedSpy.signalArguments[0][0], 5)
        }

        // A question left open about one event is never answered for another.
        function test_openingAnotherEventDropsAnOpenQuestion_data() {
            return [
                { tag: "save question, then edit", ask: "save", then: "edit" },
                { tag: "delete question, then new", ask: "delete", then: "create" },
                { tag: "delete confirm, then edit", ask: "confirm", then: "edit" }
            ]
        }
        function test_openingAnotherEventDropsAnOpenQuestion(data) {
            openOccurrence()
            eventVM.events = Object.assign({}, eventVM.events, {
                8: { id: 8, title: "Other", startTime: "2026-03-11T12:00:00",
                     endTime: "2026-03-11T13:00:00", recurrenceId: -1 } })
            if (data.ask === "confirm")
                editor._existingRecurrenceId = -1
            click(data.ask === "save" ? "saveButton" : "deleteButton")
            const question = data.ask === "confirm" ? part("deleteConfirm") : scope()
            verify(question.dialogVisible)

            if (data.then === "edit")
                editor.openEdit(8)
            else
                editor.openCreate(new Date(2026, 2, 20))
            verify(!question.dialogVisible)
            // A late answer of the old question finds nothing to apply to.
            editor._applyScope("one")
            editor._confirmDelete()
            compare(eventVM.names().filter(n => n.indexOf("update") === 0 || n.indexOf("delete") === 0), [])
            verify(panelOpen())
        }

        function test_storedOneOffTurnedRepeatingSavesWithoutQuestion() {
            eventVM.events = { 3: { id: 3, title: "Run", startTime: "2026-03-06T07:00:00",
                                    endTime: "2026-03-06T08:00:00", recurrenceId: -1 } }
            editor.openEdit(3)
            eventVM.calls = []
            click("repeatHeader")
            click("freq_weekly")
            click("saveButton")
            verify(!scope().dialogVisible)
            compare(eventVM.names(), ["updateFollowing"])
            compare(eventVM.calls[0].args[2].daysOfWeek, "fri")
        }

        // A stored 0 ("from the first event") stays 0 through loading and saving the rule.
        function test_ruleTakenFromFirstEventStaysSo_data() {
            return [
                { tag: "monthly", rule: { frequency: "monthly", dayOfMonth: 0, monthOfYear: 0 },
                  summary: "Every 2 months, on the 10th", day: 0, month: 0 },
                { tag: "yearly", rule: { frequency: "yearly", dayOfMonth: 0, monthOfYear: 0 },
                  summary: "Every 2 years, on March 10th", day: 0, month: 0 },
                { tag: "yearly on a stored day", rule: { frequency: "yearly", dayOfMonth: 15, monthOfYear: 0 },
                  summary: "Every 2 years, on March 15th", day: 15, month: 0 }
            ]
        }
        function test_ruleTakenFromFirstEventStaysSo(data) {
            openOccurrence()
            eventVM.rules = { 9: Object.assign({ id: 9, intervalVal: 1, endType: "never" }, data.rule) }
            editor.openEdit(5)
            editor._repeatInterval = 2
            compare(editor._repeatSummary(), data.summary)
            click("saveButton")
            click("choice_following", scope())
            const rule = eventVM.call("updateFollowing").args[2]
            compare(rule.dayOfMonth, data.day)
            compare(rule.monthOfYear, data.month)
        }

        function test_importedTextsShowAsPlainText() {
            eventVM.events = { 3: { id: 3, title: "<b>Exam</b>", location: "<i>Hall</i>", categoryId: 7,
                                    startTime: "2026-03-04T08:00:00", endTime: "2026-03-04T09:00:00",
                                    recurrenceId: -1 } }
            editor.openEdit(3)
            compare(part("summary", part("optionalHeader")).text, "<i>Hall</i>")
            compare(part("summary", part("optionalHeader")).textFormat, Text.PlainText)
            compare(part("categoryCB").currentText, "<b>Gym</b>")
            click("deleteButton")
            const message = findTextShowing(part("deleteConfirm"), "\u201C<b>Exam</b>\u201D will be permanently deleted.")
            verify(message !== null)
            compare(message.textFormat, Text.PlainText)
        }

        function findTextShowing(item, text) {
            if (item.text === text && item.textFormat !== undefined)
                return item
            for (let i = 0; i < item.children.length; ++i) {
                const found = findTextShowing(item.children[i], text)
                if (found)
                    return found
            }
            return null
        }
    }
}

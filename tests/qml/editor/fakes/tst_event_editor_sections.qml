import QtQuick
import QtTest

// The editor's sections: start and end rules, the all-day map, repeat wording and reminders.
Item {
    id: root
    width: 640
    height: 1400

    TestCase {
        name: "EventEditorSections"
        when: windowShown

        property var editor: null

        function part(name, from) { return findChild(from || editor, name) }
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
        }
        function cleanup() {
            editor.destroy()
            editor = null
            wait(0)
        }

        function test_allDayMapCoversWholeDays() {
            editor.openCreate(new Date(2026, 2, 3), 10)
            part("titleField").text = "Trip"
            click("allDaySwitch")
            verify(editor._allDay)
            verify(!part("startTimeField").visible)
            editor._setEnd(new Date(2026, 2, 5), editor._endHour, editor._endMinute)
            const data = editor._eventData()
            compare(data.allDay, true)
            compare(data.startTime, "2026-03-03T00:00:00")
            compare(data.endTime, "2026-03-05T23:59:00")
            verify(editor._canSave)
        }

        function test_allDaySwitchCarriesTheUntouchedDefaultReminder() {
            editor.openCreate(new Date(2026, 2, 3), 10)
            compare(editor._reminderOffsets, [15])
            click("allDaySwitch")
            compare(editor._reminderOffsets, [])
            click("allDaySwitch")
            compare(editor._reminderOffsets, [15])
            click("remindersHeader")
            click("preset_60")
            click("allDaySwitch")
            compare(editor._reminderOffsets, [15, 60])
        }

        function test_startAndEndRules_data() {
            return [
                { tag: "23:30 ends 00:30 next day", start: [23, 30], end: null, allDay: false,
                  endText: "00:30", endDay: 4, nextDay: true, message: "" },
                { tag: "end before start", start: [10, 0], end: [3, 9, 0], allDay: false,
                  endText: "09:00", endDay: 3, nextDay: false, message: "The end has to be after the start." },
                { tag: "end equals start", start: [10, 0], end: [3, 10, 0], allDay: false,
                  endText: "10:00", endDay: 3, nextDay: false, message: "The end has to be after the start." },
                { tag: "all-day end day before start", start: [10, 0], end: [2, 23, 0], allDay: true,
                  endText: "", endDay: 2, nextDay: false, message: "The end date is before the start date." },
                { tag: "all-day on one day", start: [10, 0], end: [3, 8, 0], allDay: true,
                  endText: "", endDay: 3, nextDay: false, message: "" }
            ]
        }
        function test_startAndEndRules(data) {
            editor.openCreate(new Date(2026, 2, 3), data.start[0], data.start[1])
            part("titleField").text = "Shift"
            if (data.allDay)
                click("allDaySwitch")
            if (data.end)
                editor._setEnd(new Date(2026, 2, data.end[0]), data.end[1], data.end[2])
            compare(editor._endDate.getDate(), data.endDay)
            if (!data.allDay)
                compare(part("endTimeField").text, data.endText)
            compare(part("nextDayHint").visible, data.nextDay)
            compare(part("rangeMessage").visible, data.message !== "")
            if (data.message !== "")
                compare(part("rangeMessage").text, data.message)
            compare(part("saveButton").enabled, data.message === "")
        }

        function test_movingTheStartKeepsTheLength() {
            editor.openCreate(new Date(2026, 2, 3), 10)
            editor._setEnd(new Date(2026, 2, 3), 9, 0)
            // An invalid range moves as one hour.
            editor._setStart(editor._startDate, 11, 0)
            compare([editor._endHour, editor._endMinute], [12, 0])
            editor._setStart(new Date(2026, 2, 10), 14, 30)
            compare(editor._eventData().endTime, "2026-03-10T15:30:00")
        }

        function test_endWheelPicksTheDayFromTheStart() {
            editor.openCreate(new Date(2026, 2, 3), 22)
            editor._setEndTime(1, 0)
            compare(editor._eventData().endTime, "2026-03-04T01:00:00")
            verify(editor._endsNextDay)
            editor._setEndTime(23, 15)
            compare(editor._eventData().endTime, "2026-03-03T23:15:00")
            editor._setEndTime(22, 0)
            compare(editor._eventData().endTime, "2026-03-04T22:00:00")
            verify(!editor._endsNextDay)
        }

        function test_reminderWording_data() {
            return [
                { tag: "0", minutes: 0, text: "At event time" },
                { tag: "1", minutes: 1, text: "1 min before" },
                { tag: "60", minutes: 60, text: "1 hour before" },
                { tag: "120", minutes: 120, text: "2 hours before" },
                { tag: "90", minutes: 90, text: "1h 30m before" },
                { tag: "1440", minutes: 1440, text: "1 day before" },
                { tag: "1441", minutes: 1441, text: "1 day before" },
                { tag: "2160", minutes: 2160, text: "1d 12h before" },
                { tag: "2880", minutes: 2880, text: "2 days before" }
            ]
        }
        function test_reminderWording(data) {
            editor.openCreate(new Date(2026, 2, 3), 10)
            editor._reminderOffsets = [data.minutes]
            click("remindersHeader")
            compare(part("active_" + data.minutes).text, data.text)
            compare(part("summary", part("remindersHeader")).text, "1 set")
        }

        function test_customReminders() {
            editor.openCreate(new Date(2026, 2, 3), 10)
            click("remindersHeader")
            click("preset_60")
            click("reminderCustomSwitch")
            part("reminderCustomValue").text = "90"
            click("reminderAddButton")
            compare(editor._reminderOffsets, [15, 60, 90])
            // 60 minutes beside "1 hour before" adds nothing.
            part("reminderCustomValue").text = "60"
            click("reminderAddButton")
            compare(editor._reminderOffsets, [15, 60, 90])
            mouseClick(part("active_15"), part("active_15").width - 12, part("active_15").height / 2)
            compare(editor._reminderOffsets, [60, 90])
            compare(part("summary", part("remindersHeader")).text, "2 set")
        }

        function test_repeatSummary_data() {
            return [
                { tag: "daily", freq: "daily", interval: 1, days: {}, dom: 1, moy: 1, end: "never",
                  text: "Every day" },
                { tag: "weekly with days and count", freq: "weekly", interval: 2, days: { wed: true, mon: true },
                  dom: 1, moy: 1, end: "after_count", count: 10, text: "Every 2 weeks, on Mon, Wed, 10 times" },
                { tag: "weekly without days, one time", freq: "weekly", interval: 1, days: {}, dom: 1, moy: 1,
                  end: "after_count", count: 1, text: "Every week, 1 time" },
                { tag: "monthly until", freq: "monthly", interval: 1, days: {}, dom: 31, moy: 1, end: "until_date",
                  until: new Date(2027, 11, 31), text: "Every month, on the 31st, until December 31, 2027" },
                { tag: "yearly", freq: "yearly", interval: 1, days: {}, dom: 3, moy: 3, end: "never",
                  text: "Every year, on March 3rd" },
                { tag: "every 3 months on the 22nd", freq: "monthly", interval: 3, days: {}, dom: 22, moy: 1,
                  end: "never", text: "Every 3 months, on the 22nd" }
            ]
        }
        function test_repeatSummary(data) {
            editor.openCreate(new Date(2026, 2, 3), 10)
            click("repeatHeader")
            click("freq_" + data.freq)
            editor._repeatInterval = data.interval
            editor._repeatSelectedDays = data.days
            editor._repeatDayOfMonth = data.dom
            editor._repeatMonthOfYear = data.moy
            editor._repeatEndType = data.end
            if (data.count)
                editor._repeatEndCount = data.count
            if (data.until)
                editor._repeatEndDate = data.until
            compare(part("repeatSummaryLine").text, data.text)
            compare(part("summary", part("repeatHeader")).text, data.text)
        }

        function test_repeatSectionSeedsFromTheStartOnce() {
            editor.openCreate(new Date(2026, 2, 17), 10)
            click("repeatHeader")
            compare(part("summary", part("repeatHeader")).text, "None")
            click("freq_monthly")
            compare(part("dayOfMonthCB").currentText, "17th")
            click("freq_weekly")
            verify(editor._repeatSelectedDays.tue)
            click("endUntil")
            compare(editor._ruleData().endDate, "2027-03-17")
            // Typing in the interval and count boxes writes only numbers in range.
            const interval = findChild(editor, "repeatIntervalInput")
            interval.text = "12"
            compare(editor._repeatInterval, 12)
            interval.text = ""
            compare(editor._repeatInterval, 12)
            click("endAfter")
            findChild(editor, "repeatEndCountInput").text = "7"
            compare(editor._ruleData().endCount, 7)
            compare(editor._repeatSummary(), "Every 12 weeks, on Tue, 7 times")
            click("freq_none")
            compare(editor._repeatSummary(), "None")
            click("freq_weekly")
            compare(editor._repeatSummary(), "Every 12 weeks, on Tue, 7 times")
        }

        // Chooses entry `index` of a drop-down through its list, as a user does.
        function pick(name, index) {
            const combo = part(name)
            let popup = null
            for (let i = 0; i < combo.data.length; ++i) {
                if (combo.data[i].closePolicy !== undefined)
                    popup = combo.data[i]
            }
            mouseClick(combo)
            tryVerify(() => popup.opened)
            const list = popup.contentItem
            list.positionViewAtIndex(index, 0)
            mouseClick(list.itemAtIndex(index))
            tryVerify(() => !popup.visible)
        }

        // The day and month drop-downs show what the state names after every pick, after the
        // state moves on its own, and in the next opening of the editor.
        function test_repeatDropDownsFollowTheState() {
            editor.openCreate(new Date(2026, 2, 17), 10)
            click("repeatHeader")
            click("freq_yearly")
            const shown = () => [part("dayOfMonthCB").currentText, part("monthOfYearCB").currentText]
            compare(shown(), ["17th", "March"])
            pick("dayOfMonthCB", 4)
            pick("monthOfYearCB", 5)
            compare(shown(), ["5th", "June"])
            pick("dayOfMonthCB", 19)
            pick("monthOfYearCB", 1)
            compare(shown(), ["20th", "February"])
            compare([editor._repeatDayOfMonth, editor._repeatMonthOfYear], [20, 2])
            editor._repeatDayOfMonth = 3
            editor._repeatMonthOfYear = 9
            compare(shown(), ["3rd", "September"])

            editor.openCreate(new Date(2026, 6, 9), 10)
            click("repeatHeader")
            click("freq_yearly")
            compare(shown(), ["9th", "July"])
        }

        function test_storedUntilDateIsALocalDay() {
            eventVM.events = { 5: { id: 5, title: "Swim", startTime: "2026-03-10T10:00:00",
                                    endTime: "2026-03-10T11:00:00", recurrenceId: 9 } }
            eventVM.rules = { 9: { id: 9, frequency: "weekly", intervalVal: 1, daysOfWeek: " Mon, FRI ",
                                   endType: "until_date", endCount: 0, endDate: "2026-12-31" } }
            editor.openEdit(5)
            compare(editor._repeatEndDate.getDate(), 31)
            compare(editor._repeatEndDate.getMonth(), 11)
            compare(editor._ruleData().daysOfWeek, "mon,fri")
            compare(editor._ruleData().endDate, "2026-12-31")
        }
    }
}

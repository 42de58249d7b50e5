import QtQuick
import QtTest

Item {
    id: root
    width: 400
    height: 300

    TestCase {
        name: "ScheduleImportDialog"
        when: windowShown

        property var win: null
        property var dialog: null
        readonly property string notSchedule: "This PDF doesn't look like a Partner Hours schedule."

        function part(name) { return findChild(dialog, name) }
        function toast() { return findChild(win.contentItem, "toaster") }
        function rowTexts() {
            const list = part("shiftList")
            const out = []
            for (let i = 0; i < list.count; ++i) {
                const row = list.itemAtIndex(i)
                const pill = findChild(row, "statusPill")
                out.push([findChild(row, "firstLine").text, findChild(row, "secondLine").text,
                          pill.visible ? pill.text : ""].join(" | "))
            }
            return out
        }
        function shift(date, start, end, status, extra) {
            return Object.assign({ date: date, start: start, end: end, endsNextDay: false, hours: 6,
                                   segments: [{ start: start, end: end, role: "Barista" }],
                                   status: status, eventId: status === "new" ? -1 : 7 }, extra || {})
        }
        // Two weeks as the printed fixture of the importer holds them.
        function twoWeeks(statuses, removed) {
            const s = statuses || ["new", "new", "new", "new"]
            return { ok: true, error: "",
                     weeks: [{ start: "2027-01-04", end: "2027-01-10" }, { start: "2027-01-11", end: "2027-01-17" }],
                     shifts: [shift("2027-01-04", "05:00", "11:00", s[0]),
                              shift("2027-01-06", "13:00", "21:30", s[1], { hours: 8.5 }),
                              shift("2027-01-12", "06:00", "12:30", s[2], { hours: 6.5 }),
                              shift("2027-01-15", "22:00", "06:30", s[3], { hours: 8.5, endsNextDay: true,
                                    segments: [{ start: "22:00", end: "06:30", role: "Overnight Stock" }] })],
                     timeOff: [{ date: "2027-01-10", start: "", end: "" }],
                     removed: removed || [] }
        }
        function load(preview, files) {
            scheduleImporter.nextPreview = preview
            dialog._load(files || ["file:///home/me/week.pdf"])
            const list = part("shiftList")
            list.forceLayout()
        }

        function init() {
            scheduleImporter.reset()
            scheduleImporter.storedOptions = { title: "Starbucks", icon: "hot_beverage", color: "#6FBF8E",
                                               reminderMinutes: 60, includeTimeOff: false, removeMissing: true }
            SettingsManager.use24Hour = false
            Prefs.set("welcome.seen", true)
            qmlWarnings.take()
            win = Qt.createComponent("qrc:/qt/qml/TandryPlanner/qml/Main.qml").createObject(null)
            verify(win !== null)
            win.openScheduleImport()
            dialog = findChild(win.contentItem, "scheduleImportDialog")
            verify(dialog !== null)
            verify(dialog.dialogVisible)
        }
        function cleanup() {
            win.destroy()
            win = null
            wait(0)
            compare(qmlWarnings.take(), [], "no QML warnings")
        }

        function test_onlyAShiftPastMidnightIsMarkedNextDay() {
            const preview = twoWeeks()
            preview.shifts = [shift("2027-01-04", "16:00", "00:00", "new", { endsNextDay: true }),
                              shift("2027-01-05", "22:00", "02:00", "new", { endsNextDay: true }),
                              shift("2027-01-06", "16:00", "23:59", "new")]
            load(preview)
            compare(rowTexts().filter(text => text.indexOf("Time off") < 0).map(text => text.split(" | ")[0]),
                    ["4:00 PM \u2013 12:00 AM", "10:00 PM \u2013 2:00 AM (next day)",
                     "4:00 PM \u2013 11:59 PM"])
        }

        function test_reviewAndImport() {
            verify(part("chooseStep").visible)
            compare(part("drop").keys, ["text/uri-list"])
            load(twoWeeks(), ["file:///home/me/week.PDF", "file:///home/me/notes.txt"])
            compare(scheduleImporter.previewed, [["file:///home/me/week.PDF"]], "only the PDF goes on")
            verify(part("previewStep").visible)
            verify(!part("chooseStep").visible)
            compare(part("countLine").text, "4 shifts  \u00B7  Jan 4 \u2013 Jan 17")
            compare(part("summaryLine").text, "4 new")
            compare(part("applyButton").text, "Add 4 shifts")
            compare(rowTexts(), [
                "5:00 AM \u2013 11:00 AM | 6 hrs  \u00B7  Barista | New",
                "1:00 PM \u2013 9:30 PM | 8.5 hrs  \u00B7  Barista | New",
                "Time off | Not added (turn on below) | ",
                "6:00 AM \u2013 12:30 PM | 6.5 hrs  \u00B7  Barista | New",
                "10:00 PM \u2013 6:30 AM (next day) | 8.5 hrs  \u00B7  Overnight Stock | New"
            ])
            verify(part("timeOffSwitch").visible)
            verify(!part("removeSwitch").visible)
            SettingsManager.use24Hour = true
            compare(findChild(part("shiftList").itemAtIndex(4), "firstLine").text, "22:00 \u2013 06:30 (next day)")

            mouseClick(part("timeOffSwitch"))
            compare(findChild(part("shiftList").itemAtIndex(2), "secondLine").text, "Will be added as time off")
            compare(part("applyButton").text, "Add 4 shifts", "time off does not change the wording")
            part("reminderChoice").activated(0)
            scheduleImporter.nextResult = { ok: true, error: "", added: 4, updated: 0, removed: 0, timeOff: 1 }
            mouseClick(part("applyButton"))
            compare(scheduleImporter.applied.length, 1)
            compare(scheduleImporter.applied[0].includeTimeOff, true)
            compare(scheduleImporter.applied[0].reminderMinutes, 0)
            compare(scheduleImporter.applied[0].title, "Starbucks", "options without a control go back as given")
            compare(toast().message, "4 shifts added")
            compare(toast().type, "success")
            verify(!dialog.dialogVisible)
        }

        function test_secondImportShowsChangesAndRemovals() {
            load(twoWeeks(["unchanged", "unchanged", "changed", "unchanged"],
                          [{ date: "2027-01-07", start: "09:00", end: "15:00", eventId: 9 }]))
            compare(part("summaryLine").text, "1 changed  \u00B7  3 already on your calendar  \u00B7  1 no longer scheduled")
            compare(part("applyButton").text, "Update calendar")
            const rows = rowTexts()
            compare(rows.length, 6)
            compare(rows[2], "9:00 AM \u2013 3:00 PM | No longer on your schedule \u2014 will be removed | Removed")
            compare(rows[4], "6:00 AM \u2013 12:30 PM | 6.5 hrs  \u00B7  Barista | Changed")
            compare(rows[0].split(" | ")[2], "Same")
            compare(part("shiftList").itemAtIndex(0).opacity, 0.62)

            mouseClick(part("removeSwitch"))
            verify(part("removeSwitch").visible, "the switch stays after it is turned off")
            compare(part("summaryLine").text, "1 changed  \u00B7  3 already on your calendar")
            compare(rowTexts().length, 5)
            mouseClick(part("removeSwitch"))

            scheduleImporter.nextResult = { ok: false, error: "Couldn't save your shifts. Please try again.",
                                            added: 0, updated: 0, removed: 0, timeOff: 0 }
            mouseClick(part("applyButton"))
            compare(toast().message, "Couldn't save your shifts. Please try again.")
            compare(toast().type, "error")
            verify(dialog.dialogVisible, "a failed apply stays on the preview")
            scheduleImporter.nextResult = { ok: true, error: "", added: 1, updated: 2, removed: 1, timeOff: 0 }
            mouseClick(part("applyButton"))
            compare(toast().message, "1 shift added, 2 updated, 1 removed")
        }

        function test_longSummaryWrapsWhole() {
            load(twoWeeks(["new", "changed", "unchanged", "unchanged"],
                          [{ date: "2027-01-07", start: "09:00", end: "15:00", eventId: 9 }]))
            const summary = part("summaryLine")
            compare(summary.text,
                    "1 new  \u00B7  1 changed  \u00B7  2 already on your calendar  \u00B7  1 no longer scheduled")
            verify(!summary.truncated, "what will be removed is never cut off")
        }

        function test_nothingToDoClosesWithoutWriting() {
            scheduleImporter.storedOptions = Object.assign({}, scheduleImporter.storedOptions, { reminderMinutes: 45 })
            win.openScheduleImport()
            load(twoWeeks(["unchanged", "unchanged", "unchanged", "unchanged"]))
            compare(part("reminderChoice").currentIndex, 2, "an odd remembered reminder shows 1 hour")
            compare(part("summaryLine").text, "4 already on your calendar")
            compare(part("applyButton").text, "All up to date")
            part("reminderChoice").activated(3)
            mouseClick(part("applyButton"))
            verify(!dialog.dialogVisible)
            compare(scheduleImporter.applied.length, 0)
        }

        function test_messages_data() {
            return [
                { tag: "not a PDF", files: ["file:///home/me/notes.txt"], answer: null,
                  error: "Those aren't PDF files. Print each week's schedule from Partner Hours as a PDF first." },
                { tag: "encrypted or empty", files: ["file:///home/me/week.pdf"],
                  answer: notSchedule, error: notSchedule },
                { tag: "one of two", files: ["file:///home/me/a.pdf", "file:///home/me/b.pdf"],
                  answer: "\u201Cb.pdf\u201D: " + notSchedule, error: "\u201Cb.pdf\u201D: " + notSchedule },
                { tag: "web link", files: ["https://example.com/week.pdf"], answer: null,
                  error: "Couldn't open that file." },
                { tag: "other host", files: ["file:///home/me/a.pdf", "file://server/share/week%201.pdf"],
                  answer: null, error: "\u201Cweek 1.pdf\u201D: Couldn't open that file." },
                { tag: "markup in a file name", files: ["file:///home/me/<b>x</b>.pdf"],
                  answer: "\u201C<b>x</b>.pdf\u201D: Couldn't open that file.",
                  error: "\u201C<b>x</b>.pdf\u201D: Couldn't open that file." }
            ]
        }
        function test_messages(data) {
            if (data.answer !== null)
                load({ ok: false, error: data.answer, weeks: [], shifts: [], timeOff: [], removed: [] }, data.files)
            else
                load({}, data.files)
            compare(scheduleImporter.previewed.length, data.answer !== null ? 1 : 0)
            verify(part("chooseStep").visible)
            verify(part("errorBox").visible)
            compare(part("errorText").text, data.error)
            compare(part("errorText").textFormat, Text.PlainText)
            win.openScheduleImport()
            verify(!part("errorBox").visible, "reopening drops the error")
        }

        function test_markupFromThePdfShowsAsText() {
            const before = imageRequests.count
            const preview = twoWeeks()
            preview.shifts[0].segments[0].role = "<img src=\"image://probe/role\"><b>Lead</b>"
            load(preview)
            const line = findChild(part("shiftList").itemAtIndex(0), "secondLine")
            compare(line.textFormat, Text.PlainText)
            compare(line.text, "6 hrs  \u00B7  <img src=\"image://probe/role\"><b>Lead</b>")
            wait(50)
            compare(imageRequests.count, before)
        }
    }
}

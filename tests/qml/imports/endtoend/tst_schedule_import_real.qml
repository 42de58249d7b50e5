import QtQuick
import QtTest

// The schedule import dialog over the real importer and event model: printed schedules go
// through review and import into the private database, and a later schedule updates them.
Item {
    id: root
    width: 400
    height: 300

    SignalSpy {
        id: eventsReloaded
        target: eventVM
        signalName: "eventsChanged"
    }

    TestCase {
        name: "ScheduleImportEndToEnd"
        when: windowShown

        property var win: null
        property var dialog: null
        readonly property string notSchedule: "This PDF doesn't look like a Partner Hours schedule."
        // Mon 14 to Sun 20 December 2026: a split shift, an overnight one and three days off.
        readonly property var december: ["schedule-name-and-day-apart-chromium.pdf",
                                         "schedule-name-and-day-apart-libreoffice.pdf"]

        function part(name) { return findChild(dialog, name) }
        function toast() { return findChild(win.contentItem, "toaster") }
        function rowTexts() {
            const list = part("shiftList")
            list.forceLayout()
            const out = []
            // Rows past the list's height are made only once scrolled to.
            for (let i = 0; i < list.count; ++i) {
                list.positionViewAtIndex(i, ListView.Contain)
                const row = list.itemAtIndex(i)
                const pill = findChild(row, "statusPill")
                out.push([findChild(row, "firstLine").text, findChild(row, "secondLine").text,
                          pill.visible ? pill.text : ""].join(" | "))
            }
            return out
        }
        // Layouts place their items on the next frame: wait for it before clicking.
        function load(files) {
            dialog._load(files)
            waitForRendering(dialog)
        }
        function click(name) {
            mouseClick(part(name))
            waitForRendering(dialog)
        }
        function reopenWith(files) {
            win.openScheduleImport()
            verify(part("chooseStep").visible)
            load(files)
        }
        // Every stored schedule event as "external id start end", oldest first.
        function storedShifts() {
            return fixtures.rows("SELECT external_id || ' ' || start_time || ' ' || end_time FROM events "
                                 + "WHERE source = 'starbucks' ORDER BY start_time, external_id")
        }
        function modelShifts() {
            return eventVM.allEvents.filter(e => e.source === "starbucks")
                    .map(e => e.externalId + " " + e.startTime).sort()
        }

        function init() {
            for (const table of ["reminders", "events"])
                fixtures.exec("DELETE FROM " + table)
            fixtures.exec("DELETE FROM user_settings WHERE key LIKE 'starbucks.%'")
            fixtures.exec("DROP TRIGGER IF EXISTS temp.fail_write")
            eventVM.refresh()
            eventsReloaded.clear()
            SettingsManager.use24Hour = false
            Prefs.set("welcome.seen", true)
            qmlWarnings.take()
            win = Qt.createComponent("qrc:/qt/qml/TandryPlanner/qml/Main.qml").createObject(null)
            verify(win !== null)
            win.visible = true
            win.openScheduleImport()
            dialog = findChild(win.contentItem, "scheduleImportDialog")
            verify(dialog !== null)
        }
        function cleanup() {
            win.destroy()
            win = null
            wait(0)
            compare(qmlWarnings.take(), [], "no QML warnings")
        }

        function test_reviewAndImport_data() {
            return [
                { tag: "printed by Chromium", file: fixtures.printout(december[0]) },
                { tag: "printed by LibreOffice, renamed",
                  file: fixtures.copyAs(fixtures.printout(december[1]), "My Schedule #1 \u2013 Dec 14.PDF") }
            ]
        }
        function test_reviewAndImport(data) {
            load([data.file])
            verify(part("previewStep").visible)
            compare(part("countLine").text, "4 shifts  \u00B7  Dec 14 \u2013 Dec 20")
            compare(part("summaryLine").text, "4 new")
            compare(rowTexts(), [
                "5:00 AM \u2013 1:30 PM | 7.5 hrs  \u00B7  Barista | New",
                "6:00 AM \u2013 6:00 PM | 12 hrs  \u00B7  Barista, Shift Supervisor | New",
                "Time off | Not added (turn on below) | ",
                "10:00 PM \u2013 2:00 AM (next day) | 4 hrs  \u00B7  Barista | New",
                "Time off  9:00 AM \u2013 1:00 PM | Not added (turn on below) | ",
                "4:00 PM \u2013 9:00 PM | 5 hrs  \u00B7  Barista | New",
                "Time off  9:00 AM \u2013 1:00 PM | Not added (turn on below) | "
            ])
            verify(!part("removeSwitch").visible, "nothing stored, nothing to remove")
            compare(part("applyButton").text, "Add 4 shifts")

            click("timeOffSwitch")
            part("reminderChoice").activated(1)
            compare(part("applyButton").text, "Add 4 shifts")
            mouseClick(part("applyButton"))
            compare(toast().message, "4 shifts added")
            compare(toast().type, "success")
            verify(!dialog.dialogVisible)

            compare(storedShifts(), [
                "shift-2026-12-14 2026-12-14T05:00:00 2026-12-14T13:30:00",
                "shift-2026-12-15 2026-12-15T06:00:00 2026-12-15T18:00:00",
                "timeoff-2026-12-16 2026-12-16T00:00:00 2026-12-16T23:59:00",
                "shift-2026-12-17 2026-12-17T22:00:00 2026-12-18T02:00:00",
                "timeoff-2026-12-18 2026-12-18T00:00:00 2026-12-18T23:59:00",
                "timeoff-2026-12-19 2026-12-19T00:00:00 2026-12-19T23:59:00",
                "shift-2026-12-19 2026-12-19T16:00:00 2026-12-19T21:00:00"
            ])
            compare(fixtures.rows("SELECT DISTINCT c.name FROM events e JOIN categories c ON c.id = e.category_id"),
                    ["Work"])
            compare(fixtures.rows("SELECT e.external_id || ' ' || r.offset_minutes FROM reminders r "
                                  + "JOIN events e ON e.id = r.event_id ORDER BY e.start_time"),
                    ["shift-2026-12-14 30", "shift-2026-12-15 30", "shift-2026-12-17 30", "shift-2026-12-19 30"])
            verify(eventsReloaded.count > 0, "the event model reloaded")
            compare(modelShifts().length, 7)

            // Again with the options it remembered: the shifts are on the calendar, and only
            // the switched-on time off still has work to do, which the toast does not count.
            reopenWith([data.file])
            compare(part("reminderChoice").currentIndex, 1)
            verify(part("timeOffSwitch").checked)
            compare(part("summaryLine").text, "4 already on your calendar")
            compare(rowTexts()[0], "5:00 AM \u2013 1:30 PM | 7.5 hrs  \u00B7  Barista | Same")
            compare(rowTexts()[2], "Time off | Will be added as time off | ")
            compare(part("applyButton").text, "Update calendar")
            mouseClick(part("applyButton"))
            compare(toast().message, "Your calendar already matches this schedule")
            compare(storedShifts().length, 7, "nothing doubled")
        }

        // The week of 4 January printed twice: first in a two-week printout, then reposted
        // with Monday moved, Wednesday dropped and Thursday added.
        function test_laterScheduleUpdatesInPlace() {
            load([fixtures.printout("schedule-two-weeks-chromium.pdf")])
            compare(part("countLine").text, "4 shifts  \u00B7  Jan 4 \u2013 Jan 17")
            mouseClick(part("applyButton"))
            compare(toast().message, "4 shifts added")
            const monday = fixtures.rows("SELECT id FROM events WHERE external_id = 'shift-2027-01-04'")
            compare(monday.length, 1)

            reopenWith([fixtures.printout("schedule-week-reposted-libreoffice.pdf")])
            compare(part("countLine").text, "2 shifts  \u00B7  Jan 4 \u2013 Jan 10")
            compare(part("summaryLine").text, "1 new  \u00B7  1 changed  \u00B7  1 no longer scheduled")
            compare(rowTexts(), [
                "7:00 AM \u2013 3:30 PM | 8.5 hrs  \u00B7  Barista | Changed",
                "1:00 PM \u2013 9:30 PM | No longer on your schedule \u2014 will be removed | Removed",
                "2:00 PM \u2013 10:00 PM | 8 hrs  \u00B7  Barista | New"
            ])
            compare(part("applyButton").text, "Update calendar")
            eventsReloaded.clear()
            mouseClick(part("applyButton"))
            compare(toast().message, "1 shift added, 1 updated, 1 removed")
            verify(!dialog.dialogVisible)

            compare(storedShifts(), [
                "shift-2027-01-04 2027-01-04T07:00:00 2027-01-04T15:30:00",
                "shift-2027-01-07 2027-01-07T14:00:00 2027-01-07T22:00:00",
                "shift-2027-01-12 2027-01-12T06:00:00 2027-01-12T12:30:00",
                "shift-2027-01-15 2027-01-15T22:00:00 2027-01-16T06:30:00"
            ])
            compare(fixtures.rows("SELECT id FROM events WHERE external_id = 'shift-2027-01-04'"), monday,
                    "the moved shift is the same event")
            compare(fixtures.rows("SELECT COUNT(*) FROM reminders"), ["4"], "one reminder per shift")
            verify(eventsReloaded.count > 0)
            compare(modelShifts(), ["shift-2027-01-04 2027-01-04T07:00:00", "shift-2027-01-07 2027-01-07T14:00:00",
                                    "shift-2027-01-12 2027-01-12T06:00:00", "shift-2027-01-15 2027-01-15T22:00:00"])

            reopenWith([fixtures.printout("schedule-week-reposted-chromium.pdf")])
            compare(part("summaryLine").text, "2 already on your calendar")
            compare(part("applyButton").text, "All up to date")
            mouseClick(part("applyButton"))
            verify(!dialog.dialogVisible)
            compare(storedShifts().length, 4)
        }

        // A stored day off that the reposted week no longer has is never listed in the review;
        // importing with time off still removes it.
        function test_vanishedDayOffIsNeverListed() {
            load([fixtures.printout(december[0])])
            click("timeOffSwitch")
            mouseClick(part("applyButton"))
            compare(toast().message, "4 shifts added")
            // As if the earlier printout had Thursday off, not Wednesday.
            verify(fixtures.exec("UPDATE events SET external_id = 'timeoff-2026-12-17', "
                                 + "start_time = '2026-12-17T00:00:00', end_time = '2026-12-17T23:59:00' "
                                 + "WHERE external_id = 'timeoff-2026-12-16'"))

            reopenWith([fixtures.printout(december[0])])
            compare(part("summaryLine").text, "4 already on your calendar")
            compare(rowTexts().length, 7, "no removal row")
            verify(!part("removeSwitch").visible, "no shift that it would remove")

            compare(part("applyButton").text, "Update calendar")
            mouseClick(part("applyButton"))
            compare(toast().message, "1 removed")
            compare(fixtures.rows("SELECT external_id FROM events WHERE external_id LIKE 'timeoff-%' ORDER BY external_id"),
                    ["timeoff-2026-12-16", "timeoff-2026-12-18", "timeoff-2026-12-19"])
        }

        function test_failedWriteKeepsThePreview() {
            load([fixtures.printout("schedule-two-weeks-chromium.pdf")])
            verify(fixtures.exec("CREATE TEMP TRIGGER fail_write BEFORE INSERT ON events WHEN "
                                 + "NEW.external_id = 'shift-2027-01-12' BEGIN SELECT RAISE(ABORT, 'refused'); END"))
            ignoreWarning(/failed:/)
            mouseClick(part("applyButton"))
            compare(toast().message, "Couldn't save your shifts. Please try again.")
            compare(toast().type, "error")
            verify(dialog.dialogVisible)
            verify(part("previewStep").visible)
            compare(part("applyButton").text, "Add 4 shifts")
            compare(storedShifts(), [], "nothing of the failed import stays")

            fixtures.exec("DROP TRIGGER temp.fail_write")
            mouseClick(part("applyButton"))
            compare(toast().message, "4 shifts added")
            compare(storedShifts().length, 4)
        }

        function test_messages_data() {
            return [
                { tag: "the printout's web page", files: [fixtures.printout("schedule-two-weeks.html")],
                  error: "Those aren't PDF files. Print each week's schedule from Partner Hours as a PDF first.",
                  reached: false },
                { tag: "not a PDF inside", files: [fixtures.caseFile("not-a-pdf.pdf")], error: notSchedule },
                { tag: "encrypted", files: [fixtures.encryptedCopy("schedule-two-weeks-chromium.pdf")],
                  error: notSchedule },
                { tag: "empty", files: [fixtures.caseFile("empty.pdf")], error: notSchedule },
                { tag: "a syllabus", files: [fixtures.printout("syllabus-two-pages-chromium.pdf")],
                  error: notSchedule },
                { tag: "missing", files: [fixtures.caseFile("gone.pdf")], error: "Couldn't open that file." },
                { tag: "empty after a good one",
                  files: [fixtures.printout("schedule-two-weeks-chromium.pdf"), fixtures.caseFile("empty.pdf")],
                  error: "\u201Cempty.pdf\u201D: " + notSchedule },
                { tag: "an odd name after a good one",
                  files: [fixtures.printout("schedule-two-weeks-chromium.pdf"),
                          fixtures.copyAs(fixtures.caseFile("empty.pdf"), "Week 3 #2 \u2013 \u201Cdraft\u201D.pdf")],
                  error: "\u201CWeek 3 #2 \u2013 \u201Cdraft\u201D.pdf\u201D: " + notSchedule }
            ]
        }
        function test_messages(data) {
            verify(scheduleImporter.preview([fixtures.printout("schedule-two-weeks-chromium.pdf")]).ok)
            load(data.files)
            verify(part("chooseStep").visible)
            verify(!part("previewStep").visible)
            verify(part("errorBox").visible)
            compare(part("errorText").text, data.error)
            // A failed reading leaves the importer nothing to write; a choice without PDFs
            // never reaches it.
            if (data.reached !== false)
                compare(scheduleImporter.applyImport({}).error, "Choose your schedule PDFs first.")
            compare(storedShifts(), [])
        }
    }
}

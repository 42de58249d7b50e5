import QtQuick
import QtTest

// The syllabus import dialog over the real importer and task model: printed syllabi go through
// review and import into the private database, and a second import updates moved dates.
Item {
    id: root
    width: 400
    height: 300

    SignalSpy {
        id: tasksReloaded
        target: taskVM
        signalName: "tasksChanged"
    }

    TestCase {
        name: "SyllabusImportEndToEnd"
        when: windowShown

        property var win: null
        property var dialog: null
        readonly property string notSyllabus: "This PDF doesn't look like a Canvas syllabus \u2014 print the syllabus page that has the Course Summary table."
        // Seven assignments of BIO 101, due 11 to 27 January 2027.
        readonly property var bio: ["syllabus-wrapped-links-chromium.pdf", "syllabus-wrapped-links-libreoffice.pdf"]

        function part(name) { return findChild(dialog, name) }
        function toast() { return findChild(win.contentItem, "toaster") }
        // "title | caption | pill" per row; whether a date has passed depends on the day the
        // test runs, so that ending is left out.
        function rowTexts() {
            const list = part("itemList")
            list.forceLayout()
            const out = []
            // Rows past the list's height are made only once scrolled to.
            for (let i = 0; i < list.count; ++i) {
                list.positionViewAtIndex(i, ListView.Contain)
                const row = list.itemAtIndex(i)
                out.push([findChild(row, "itemTitle").text,
                          findChild(row, "itemCaption").text.replace(/  \u00B7  past due$/, ""),
                          findChild(row, "statusPill").text].join(" | "))
            }
            return out
        }
        function chips() {
            const flow = part("courseChips")
            const out = []
            for (let i = 0; i < flow.children.length; ++i) {
                if (flow.children[i].objectName === "courseChip")
                    out.push(findChild(flow.children[i], "chipText").text)
            }
            return out
        }
        // Layouts place their items on the next frame: wait for it before clicking.
        function load(files) {
            dialog._load(files)
            waitForRendering(dialog)
        }
        function reopenWith(files) {
            win.openSyllabusImport()
            verify(part("chooseStep").visible)
            load(files)
        }
        function storedTasks() {
            return fixtures.rows("SELECT title || ' ' || COALESCE(due_date, '-') || ' ' || COALESCE(due_time, '-') "
                                 + "|| ' ' || course || ' ' || is_completed FROM tasks WHERE source = 'canvas' "
                                 + "ORDER BY id")
        }

        function init() {
            fixtures.exec("DELETE FROM tasks")
            fixtures.exec("DROP TRIGGER IF EXISTS temp.fail_write")
            taskVM.refresh()
            tasksReloaded.clear()
            SettingsManager.use24Hour = false
            Prefs.set("welcome.seen", true)
            qmlWarnings.take()
            win = Qt.createComponent("qrc:/qt/qml/TandryPlanner/qml/Main.qml").createObject(null)
            verify(win !== null)
            win.visible = true
            win.openSyllabusImport()
            dialog = findChild(win.contentItem, "syllabusImportDialog")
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
                { tag: "printed by Chromium, as text", file: fixtures.printout(bio[0]) },
                // The file picker and a drop hand over url values.
                { tag: "printed by LibreOffice, as a url", file: Qt.resolvedUrl(fixtures.printout(bio[1])) }
            ]
        }
        function test_reviewAndImport(data) {
            load([data.file])
            verify(part("previewStep").visible)
            compare(part("countLine").text, "7 assignments")
            compare(part("summaryLine").text, "7 new")
            compare(chips(), ["<b>BIO 101</b>&nbsp; Cells and Tissues&nbsp; \u00B7&nbsp; 7"])
            compare(rowTexts(), [
                "Lab safety quiz | BIO 101  \u00B7  Mon, Jan 11 \u00B7 11:59 PM | New",
                "Reading response one | BIO 101  \u00B7  Mon, Jan 11 \u00B7 5:00 PM | New",
                "HTTP Basics for Lab Notebooks | BIO 101  \u00B7  Fri, Jan 15 \u00B7 11:59 PM | New",
                "Mid-term review worksheet | BIO 101  \u00B7  Mon, Jan 18 \u00B7 11:59 PM | New",
                "Group discussion | BIO 101  \u00B7  Wed, Jan 20 \u00B7 12:00 PM | New",
                "Lab report | BIO 101  \u00B7  Mon, Jan 25 \u00B7 11:59 PM | New",
                "Case study: membrane transport in kidney tubules | BIO 101  \u00B7  Wed, Jan 27 \u00B7 11:59 PM | New"
            ])
            compare(part("applyButton").text, "Add 7 assignments")

            mouseClick(part("applyButton"))
            compare(toast().message, "7 assignments added")
            compare(toast().type, "success")
            verify(!dialog.dialogVisible)
            compare(storedTasks(), [
                "Lab safety quiz 2027-01-11 23:59 BIO 101 0",
                "Reading response one 2027-01-11 17:00 BIO 101 0",
                "HTTP Basics for Lab Notebooks 2027-01-15 23:59 BIO 101 0",
                "Mid-term review worksheet 2027-01-18 23:59 BIO 101 0",
                "Group discussion 2027-01-20 12:00 BIO 101 0",
                "Lab report 2027-01-25 23:59 BIO 101 0",
                "Case study: membrane transport in kidney tubules 2027-01-27 23:59 BIO 101 0"
            ])
            compare(fixtures.rows("SELECT DISTINCT c.name FROM tasks t JOIN categories c ON c.id = t.category_id"),
                    ["Education"])
            verify(tasksReloaded.count > 0, "the task model reloaded")
            compare(taskVM.tasks.filter(t => t.course === "BIO 101").length, 7)
        }

        // A teacher moved the lab report; the group discussion is done.
        function test_secondImportUpdatesMovedDates() {
            load([fixtures.printout(bio[0])])
            mouseClick(part("applyButton"))
            compare(toast().message, "7 assignments added")
            const report = fixtures.rows("SELECT id FROM tasks WHERE title = 'Lab report'")
            verify(fixtures.exec("UPDATE tasks SET due_date = '2027-01-22' WHERE title = 'Lab report'"))
            verify(fixtures.exec("UPDATE tasks SET is_completed = 1 WHERE title = 'Group discussion'"))
            taskVM.refresh()

            reopenWith([fixtures.printout(bio[1])])
            compare(part("summaryLine").text, "1 with new dates  \u00B7  6 already in Tasks")
            const rows = rowTexts()
            compare(rows[4], "Group discussion | BIO 101  \u00B7  Wed, Jan 20 \u00B7 12:00 PM  \u00B7  done | Done")
            compare(rows[5], "Lab report | BIO 101  \u00B7  Mon, Jan 25 \u00B7 11:59 PM | New date")
            compare(rows[0].split(" | ")[2], "Added")
            compare(part("applyButton").text, "Update tasks")
            tasksReloaded.clear()
            mouseClick(part("applyButton"))
            compare(toast().message, "1 updated")
            verify(!dialog.dialogVisible)
            compare(fixtures.rows("SELECT id || ' ' || due_date FROM tasks WHERE title = 'Lab report'"),
                    [report[0] + " 2027-01-25"])
            compare(fixtures.rows("SELECT COUNT(*) FROM tasks"), ["7"], "nothing doubled")
            compare(fixtures.rows("SELECT is_completed FROM tasks WHERE title = 'Group discussion'"), ["1"])
            verify(tasksReloaded.count > 0)
            compare(taskVM.getTask(Number(report[0])).dueDate, "2027-01-25")

            reopenWith([fixtures.printout(bio[0])])
            compare(part("summaryLine").text, "7 already in Tasks")
            compare(part("applyButton").text, "All up to date")
            mouseClick(part("applyButton"))
            verify(!dialog.dialogVisible)
            compare(fixtures.rows("SELECT COUNT(*) FROM tasks"), ["7"])
        }

        function test_twoClassesAtOnce() {
            load([fixtures.printout("syllabus-two-pages-libreoffice.pdf"), fixtures.printout(bio[1])])
            compare(part("countLine").text, "56 assignments")
            compare(chips(), ["<b>CHEM 210</b>&nbsp; General Chemistry II&nbsp; \u00B7&nbsp; 49",
                              "<b>BIO 101</b>&nbsp; Cells and Tissues&nbsp; \u00B7&nbsp; 7"])
            const list = part("itemList")
            verify(list.height < list.contentHeight, "a long list scrolls inside the dialog")
            const rows = rowTexts()
            compare(rows[48], "Extra credit reflection | CHEM 210  \u00B7  No due date | New")
            compare(rows[49].split(" | ")[0], "Lab safety quiz")
            mouseClick(part("applyButton"))
            compare(toast().message, "56 assignments added")
            compare(fixtures.rows("SELECT course || ' ' || COUNT(*) FROM tasks GROUP BY course ORDER BY course"),
                    ["BIO 101 7", "CHEM 210 49"])
        }

        function test_failedWriteKeepsThePreview() {
            load([fixtures.printout(bio[0])])
            verify(fixtures.exec("CREATE TEMP TRIGGER fail_write BEFORE INSERT ON tasks WHEN "
                                 + "NEW.title = 'Lab report' BEGIN SELECT RAISE(ABORT, 'refused'); END"))
            ignoreWarning(/failed:/)
            mouseClick(part("applyButton"))
            compare(toast().message, "Couldn't save the assignments. Please try again.")
            compare(toast().type, "error")
            verify(part("previewStep").visible)
            compare(part("applyButton").text, "Add 7 assignments")
            compare(storedTasks(), [], "nothing of the failed import stays")

            fixtures.exec("DROP TRIGGER temp.fail_write")
            mouseClick(part("applyButton"))
            compare(toast().message, "7 assignments added")
        }

        function test_messages_data() {
            return [
                { tag: "the printout's web page", files: [fixtures.printout("syllabus-two-pages.html")],
                  error: "Those aren't PDF files. In Canvas, print the Syllabus page and choose Save as PDF.",
                  reached: false },
                { tag: "not a PDF inside", files: [fixtures.caseFile("not-a-pdf.pdf")], error: notSyllabus },
                { tag: "encrypted", files: [fixtures.encryptedCopy(bio[0])], error: notSyllabus },
                { tag: "empty", files: [fixtures.caseFile("empty.pdf")], error: notSyllabus },
                { tag: "a schedule", files: [fixtures.printout("schedule-two-weeks-chromium.pdf")],
                  error: notSyllabus },
                { tag: "missing", files: [fixtures.caseFile("gone.pdf")], error: "Couldn't open that file." },
                { tag: "empty after a good one", files: [fixtures.printout(bio[0]), fixtures.caseFile("empty.pdf")],
                  error: "\u201Cempty.pdf\u201D: " + notSyllabus }
            ]
        }
        function test_messages(data) {
            verify(syllabusImporter.preview([fixtures.printout(bio[0])]).ok)
            load(data.files)
            verify(part("chooseStep").visible)
            verify(!part("previewStep").visible)
            verify(part("errorBox").visible)
            compare(part("errorText").text, data.error)
            // A failed reading leaves the importer nothing to write; a choice without PDFs
            // never reaches it.
            if (data.reached !== false)
                compare(syllabusImporter.applyImport({}).error, "Choose your syllabus PDFs first.")
            compare(storedTasks(), [])
        }
    }
}

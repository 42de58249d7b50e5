import QtQuick
import QtTest

Item {
    id: root
    width: 400
    height: 300

    TestCase {
        name: "SyllabusImportDialog"
        when: windowShown

        property var win: null
        property var dialog: null
        readonly property string notSyllabus: "This PDF doesn't look like a Canvas syllabus \u2014 print the syllabus page that has the Course Summary table."

        function part(name) { return findChild(dialog, name) }
        function toast() { return findChild(win.contentItem, "toaster") }
        function row(i) { return part("itemList").itemAtIndex(i) }
        function pill(i) { return findChild(row(i), "statusPill").text }
        function caption(i) { return findChild(row(i), "itemCaption") }
        function pad(n) { return n < 10 ? "0" + n : "" + n }
        function dayAt(offset) {
            const now = new Date()
            const d = new Date(now.getFullYear(), now.getMonth(), now.getDate() + offset)
            return d.getFullYear() + "-" + pad(d.getMonth() + 1) + "-" + pad(d.getDate())
        }
        function item(title, due, time, status) {
            return { course: "BIO 101", title: title, dueDate: due, dueTime: time, status: status,
                     url: "", assignmentId: "", taskId: status === "new" ? -1 : 3 }
        }
        function load(items, courses) {
            syllabusImporter.nextPreview = { ok: true, error: "", items: items,
                courses: courses || [{ code: "BIO 101", name: "Cells and Tissues", count: items.length }] }
            dialog._load(["file:///home/me/bio.pdf"])
            const list = part("itemList")
            list.forceLayout()
        }

        function init() {
            syllabusImporter.reset()
            SettingsManager.use24Hour = false
            Prefs.set("welcome.seen", true)
            qmlWarnings.take()
            win = Qt.createComponent("qrc:/qt/qml/TandryPlanner/qml/Main.qml").createObject(null)
            verify(win !== null)
            win.openSyllabusImport()
            dialog = findChild(win.contentItem, "syllabusImportDialog")
            verify(dialog !== null)
            verify(dialog.dialogVisible)
        }
        function cleanup() {
            win.destroy()
            win = null
            wait(0)
            compare(qmlWarnings.take(), [], "no QML warnings")
        }

        function test_reviewAndImport() {
            verify(part("chooseStep").visible)
            load([item("Lab safety quiz", "2030-01-14", "23:59", "new"),
                  item("Reading response one", "2030-01-14", "17:00", "new"),
                  item("Extra credit", "", "", "new")])
            compare(part("countLine").text, "3 assignments")
            compare(part("summaryLine").text, "3 new")
            compare(findChild(part("courseChips"), "chipText").text, "<b>BIO 101</b>&nbsp; Cells and Tissues&nbsp; \u00B7&nbsp; 3")
            compare(part("applyButton").text, "Add 3 assignments")
            compare(caption(1).text, "BIO 101  \u00B7  Mon, Jan 14 \u00B7 5:00 PM")
            compare(caption(2).text, "BIO 101  \u00B7  No due date")
            SettingsManager.use24Hour = true
            compare(caption(1).text, "BIO 101  \u00B7  Mon, Jan 14 \u00B7 17:00")
            syllabusImporter.nextResult = { ok: true, error: "", added: 3, updated: 0, unchanged: 0, skipped: 0 }
            mouseClick(part("applyButton"))
            compare(syllabusImporter.applied, [{ includeDone: false }])
            compare(toast().message, "3 assignments added")
            compare(toast().type, "success")
            verify(!dialog.dialogVisible)
        }

        function test_statusesPastDueAndDone() {
            load([item("Moved", "2030-01-15", "", "changed"),
                  item("Late", dayAt(-1), "", "new"),
                  item("Finished", dayAt(-1), "", "done"),
                  item("Same", "2030-01-20", "", "unchanged")])
            compare(part("summaryLine").text, "1 new  \u00B7  1 with new dates  \u00B7  2 already in Tasks")
            compare(part("applyButton").text, "Update tasks")
            compare(pill(0), "New date")
            verify(caption(1).text.endsWith("  \u00B7  past due"))
            compare(caption(1).color, Theme.warning)
            verify(caption(2).text.endsWith("  \u00B7  done"))
            compare(caption(2).color, Theme.textMuted)
            compare(pill(2), "Done")
            compare(row(2).opacity, 0.62)
            compare(pill(3), "Added")
            syllabusImporter.nextResult = { ok: false, error: "", added: 0, updated: 0, unchanged: 0, skipped: 0 }
            mouseClick(part("applyButton"))
            compare(toast().message, "Couldn't import the syllabus")
            verify(dialog.dialogVisible)
            syllabusImporter.nextResult = { ok: true, error: "", added: 1, updated: 2, unchanged: 1, skipped: 0 }
            mouseClick(part("applyButton"))
            compare(toast().message, "1 assignment added, 2 updated")
        }

        function test_allUpToDateClosesWithoutWriting() {
            load([item("Same", "2030-01-20", "", "unchanged"), item("Finished", "2030-01-21", "", "done")])
            compare(part("countLine").text, "2 assignments")
            compare(part("summaryLine").text, "2 already in Tasks")
            compare(part("applyButton").text, "All up to date")
            mouseClick(part("applyButton"))
            verify(!dialog.dialogVisible)
            compare(syllabusImporter.applied.length, 0)
        }

        function test_messages_data() {
            return [
                { tag: "not a PDF", files: ["file:///home/me/notes.TXT"], answer: null,
                  error: "Those aren't PDF files. In Canvas, print the Syllabus page and choose Save as PDF." },
                { tag: "encrypted or empty", files: ["file:///home/me/bio.pdf"], answer: notSyllabus, error: notSyllabus },
                { tag: "web link", files: ["https://canvas.example.edu/syllabus.pdf"], answer: null,
                  error: "Couldn't open that file." }
            ]
        }
        function test_messages(data) {
            syllabusImporter.nextPreview = data.answer === null ? {}
                : { ok: false, error: data.answer, courses: [], items: [] }
            dialog._load(data.files)
            compare(syllabusImporter.previewed.length, data.answer !== null ? 1 : 0)
            verify(part("chooseStep").visible)
            compare(part("errorText").text, data.error)
            win.openSyllabusImport()
            verify(!part("errorBox").visible)
        }

        function test_markupFromThePdfShowsAsText() {
            const before = imageRequests.count
            load([item("<img src=\"image://probe/title\">Essay", "2030-01-20", "", "new")],
                 [{ code: "<img src=\"image://probe/code\">", name: "A & B <i>", count: 1 }])
            compare(findChild(part("courseChips"), "chipText").text,
                    "<b>&lt;img src=&quot;image://probe/code&quot;&gt;</b>&nbsp; A &amp; B &lt;i&gt;&nbsp; \u00B7&nbsp; 1")
            compare(findChild(row(0), "itemTitle").textFormat, Text.PlainText)
            compare(findChild(row(0), "itemTitle").text, "<img src=\"image://probe/title\">Essay")
            wait(50)
            compare(imageRequests.count, before)
        }
    }
}

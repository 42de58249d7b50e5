import QtQuick
import QtTest

// In the real window, through the stand-in for the desktop's file dialog: the import dialogs ask
// for several PDFs at once and read every one chosen; each file dialog asks for what it opens.
Item {
    width: 200
    height: 100

    TestCase {
        name: "FileChoosers"
        when: windowShown

        property var win: null

        function printout(name) {
            return String(Qt.resolvedUrl("../../integrations/printouts/" + name))
        }
        function dialogOf(loader) {
            const dialog = findChild(win, loader).item
            verify(dialog, "no dialog in " + loader)
            waitForRendering(dialog)
            return dialog
        }
        function lastRequest() {
            const requests = realWindow.fileDialogs
            return requests.length > 0 ? requests[requests.length - 1] : null
        }

        function initTestCase() {
            Prefs.set("welcome.seen", true)
            win = realWindow.open(1280, 800)
            verify(win)
        }
        function cleanupTestCase() {
            realWindow.close(win)
        }
        function cleanup() {
            realWindow.closeAll(win)
            compare(realWindow.warnings(), [])
        }

        // Two printed schedules chosen at once: the preview holds the weeks of both.
        function test_scheduleImportReadsSeveralFiles() {
            const files = [printout("schedule-name-and-day-apart-chromium.pdf"),
                           printout("schedule-two-weeks-chromium.pdf")]
            const weeks = files.map(file => scheduleImporter.preview([file]).weeks.length)
            win.openScheduleImport()
            const dialog = dialogOf("scheduleImportLoader")
            const before = realWindow.fileDialogs.length
            realWindow.answerFileDialog(files)
            mouseClick(findChild(dialog, "chooseButton"))
            compare(realWindow.fileDialogs.length, before + 1)
            compare(lastRequest().title, "Choose your schedule PDFs")
            compare(lastRequest().nameFilters, ["PDF files (*.pdf)"])
            verify(lastRequest().several, "the dialog takes one file only")
            tryVerify(() => findChild(dialog, "previewStep").visible, 3000, "no preview")
            compare(dialog._preview.weeks.length, weeks[0] + weeks[1])
        }

        // Each import dialog asks for several PDFs at once.
        function test_eachChooserAsksForWhatItOpens_data() {
            return [
                { tag: "schedule import", open: () => win.openScheduleImport(),
                  loader: "scheduleImportLoader", button: "chooseButton",
                  title: "Choose your schedule PDFs", filters: ["PDF files (*.pdf)"], several: true },
                { tag: "syllabus import", open: () => win.openSyllabusImport(),
                  loader: "syllabusImportLoader", button: "chooseButton",
                  title: "Choose syllabus PDFs", filters: ["PDF files (*.pdf)"], several: true },
            ]
        }
        function test_eachChooserAsksForWhatItOpens(row) {
            row.open()
            const owner = dialogOf(row.loader)
            const button = findChild(owner, row.button)
            verify(button, "no " + row.button)
            const before = realWindow.fileDialogs.length
            mouseClick(button)
            compare(realWindow.fileDialogs.length, before + 1)
            compare(lastRequest().title, row.title)
            compare(lastRequest().nameFilters, row.filters)
            compare(lastRequest().several, row.several)
        }
    }
}

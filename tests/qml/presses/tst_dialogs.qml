import QtQuick
import QtTest

// Every control of the navigation rail and of the window's own dialogs but the event editor:
// both imports (before and after a file is read), search with hits, the snackbar's undo, and each
// step of the welcome.
Item {
    width: 200
    height: 100

    PressTestCase {
        id: presses
        name: "DialogPresses"
        crawlInto: [/^EditorFieldPopup/, /^Popup/, /^TandryDialog/]

        // An import dialog with a printed file read, its preview on show.
        function importing(open, loaderName, file) {
            const frame = opened(open)
            const dialog = findChild(win, loaderName).item
            dialog._load([Qt.resolvedUrl("../../integrations/printouts/" + file)])
            tryVerify(() => findChild(dialog, "previewStep").visible, 5000)
            return frame
        }
        // The search with hits for "es" listed (a task, a step, an event).
        function searching() {
            const frame = opened(() => win.openSearch())
            findChild(frame, "searchField").text = "es"
            tryVerify(() => findChild(win, "searchLoader").item._hits.length > 0, 3000)
            return frame
        }
        // The snackbar after an event was deleted, offering to bring it back.
        function undoToast() {
            page(0)
            const id = realWindow.count("SELECT MIN(id) FROM events WHERE title = 'Lecture'")
            win.deleteEventWithUndo(id)
            const toaster = findChild(win, "toaster")
            tryVerify(() => findChild(toaster, "card").shown)
            return toaster
        }
        // The first-run welcome at one of its steps.
        function welcoming(step) {
            Prefs.set("welcome.seen", false)
            page(0)
            win._maybeWelcome()
            tryVerify(() => win._dialogStack.length > 0)
            findChild(win, "welcomeLoader").item.step = step
            return topDialog()
        }

        table: ({
            "rail | railLogo": { effect: "none", reason: "the home page is already shown" },
            "rail | railSearch": { effect: "dialog" },
            "rail | navItem0": { effect: "none", reason: "the home page is already shown" },
            "rail | navItem1": { effect: "page" },
            "rail | navItem2": { effect: "page" },
            "rail | navItem3": { effect: "page" },
            "rail | navItem4": { effect: "page" },
            "rail | navItem5": { effect: "page" },
            "rail | navItem6": { effect: "page" },
            "rail | railDarkSwitch": { effect: "setting" },
            "schedule import | InputShield": { effect: "dialog" },
            "schedule import | overlay/MouseArea": { effect: "dialog" },
            "schedule import | panel/closeButton": { effect: "dialog" },
            "schedule import | dropZone/chooseButton": { effect: "file" },
            "syllabus import | InputShield": { effect: "dialog" },
            "syllabus import | overlay/MouseArea": { effect: "dialog" },
            "syllabus import | panel/closeButton": { effect: "dialog" },
            "syllabus import | dropZone/chooseButton": { effect: "file" },
            "schedule import, a week read | InputShield": { effect: "dialog" },
            "schedule import, a week read | overlay/MouseArea": { effect: "dialog" },
            "schedule import, a week read | panel/closeButton": { effect: "dialog" },
            "schedule import, a week read | previewStep/otherFilesButton": { effect: "file" },
            "schedule import, a week read | SegmentedControl/reminderChoice/Item(None)": { effect: "view" },
            "schedule import, a week read | SegmentedControl/reminderChoice/Item(# min)": { effect: "view" },
            "schedule import, a week read | SegmentedControl/reminderChoice/Item(# hour)": { effect: "none", reason: "the reminder already chosen" },
            "schedule import, a week read | SegmentedControl/reminderChoice/Item(# hours)": { effect: "view" },
            "schedule import, a week read | previewStep/timeOffSwitch": { effect: "view" },
            "schedule import, a week read | previewStep/cancelButton": { effect: "dialog" },
            "schedule import, a week read | previewStep/applyButton": { effect: "dialog" },
            "syllabus import, a syllabus read | InputShield": { effect: "dialog" },
            "syllabus import, a syllabus read | overlay/MouseArea": { effect: "dialog" },
            "syllabus import, a syllabus read | panel/closeButton": { effect: "dialog" },
            "syllabus import, a syllabus read | previewStep/otherFilesButton": { effect: "file" },
            "syllabus import, a syllabus read | previewStep/cancelButton": { effect: "dialog" },
            "syllabus import, a syllabus read | previewStep/applyButton": { effect: "dialog" },
            "search | InputShield": { effect: "dialog" },
            "search | MouseArea": { effect: "dialog" },
            "search | searchPanel/clearButton": { effect: "view" },
            "search | hit_#/Rectangle(Essay)": { effect: "page" },
            "search | hit_#/Rectangle(Groceries)": { effect: "page" },
            "welcome, first step | InputShield": { effect: "none", reason: "the welcome closes only through its own buttons" },
            "welcome, first step | overlay/MouseArea": { effect: "none", reason: "the welcome closes only through its own buttons" },
            "welcome, first step | panel/closeButton": { effect: "dialog" },
            "welcome, first step | contentArea/welcomeNext": { effect: "view" },
            "welcome, second step | InputShield": { effect: "none", reason: "the welcome closes only through its own buttons" },
            "welcome, second step | overlay/MouseArea": { effect: "none", reason: "the welcome closes only through its own buttons" },
            "welcome, second step | panel/closeButton": { effect: "dialog" },
            "welcome, second step | contentArea/look_blossom": { effect: "stored" },
            "welcome, second step | contentArea/look_lilac": { effect: "stored" },
            "welcome, second step | contentArea/look_peach": { effect: "stored" },
            "welcome, second step | contentArea/look_matcha": { effect: "stored" },
            "welcome, second step | contentArea/look_cotton-candy": { effect: "stored" },
            "welcome, second step | contentArea/look_lemon-drop": { effect: "stored" },
            "welcome, second step | contentArea/look_midnight-tandry": { effect: "stored" },
            "welcome, second step | SettingRow/holidaySwitch": { effect: "stored" },
            "welcome, second step | contentArea/welcomeBack": { effect: "view" },
            "welcome, second step | contentArea/welcomeNext": { effect: "view" },
            "welcome, last step | InputShield": { effect: "none", reason: "the welcome closes only through its own buttons" },
            "welcome, last step | overlay/MouseArea": { effect: "none", reason: "the welcome closes only through its own buttons" },
            "welcome, last step | panel/closeButton": { effect: "dialog" },
            "welcome, last step | contentArea/import_syllabus": { effect: "dialog" },
            "welcome, last step | contentArea/import_shifts": { effect: "dialog" },
            "welcome, last step | contentArea/welcomeBack": { effect: "view" },
            "welcome, last step | contentArea/welcomeNext": { effect: "dialog" },
            "undo toast | row/actionButton": { effect: "stored" },
            "undo toast | row/dismissButton": { effect: "toast" },
        })

        function test_everyControl() {
            crawlAll([
                { name: "rail", open: () => { page(0); return findChild(win, "navRail") } },
                { name: "schedule import", open: () => opened(() => win.openScheduleImport()) },
                { name: "syllabus import", open: () => opened(() => win.openSyllabusImport()) },
                { name: "schedule import, a week read", open: () => importing(() => win.openScheduleImport(),
                      "scheduleImportLoader", "schedule-two-weeks-chromium.pdf") },
                { name: "syllabus import, a syllabus read", open: () => importing(() => win.openSyllabusImport(),
                      "syllabusImportLoader", "syllabus-two-pages-chromium.pdf") },
                { name: "search", open: searching },
                { name: "undo toast", open: undoToast },
                { name: "welcome, first step", open: () => welcoming(0) },
                { name: "welcome, second step", open: () => welcoming(1) },
                { name: "welcome, last step", open: () => welcoming(2) }
            ])
        }
    }
}

pragma Singleton
import QtQuick

// The one way from any part of the interface to the main window's app-wide actions. It works
// alike from items, tap and hover handlers, menu actions, delegates, popups and dialogs built by
// a loader: a window's attached property is empty for everything that is not an item shown in
// it. The main window attaches itself when it is complete and detaches when it goes; an action
// asked for while no window is attached warns and does nothing, so a dead control shows in the
// log and fails the tests instead of doing nothing unseen.
QtObject {
    id: route

    // Every window attached and not yet gone, the latest last; actions go to the latest.
    property var _windows: []
    readonly property var window: _windows.length > 0 ? _windows[_windows.length - 1] : null

    // What screens read of the window: its page, its open dialogs, the room the update banner
    // covers (a stand-in window in a test may offer only some of them).
    readonly property int currentPage: window?.currentPage ?? -1
    readonly property var dialogStack: window?._dialogStack ?? []
    readonly property real bannerClearance: window?.bannerClearance ?? 0

    function attach(win) {
        _windows = _windows.filter(w => w && w !== win).concat([win])
    }

    function detach(win) {
        _windows = _windows.filter(w => w && w !== win)
    }

    function _run(action, args) {
        const win = window
        if (!win) {
            console.warn("The action \u201C" + action + "\u201D cannot run: no main window is open")
            return undefined
        }
        if (typeof win[action] !== "function") {
            console.warn("The action \u201C" + action + "\u201D cannot run: the main window has no such action")
            return undefined
        }
        return win[action].apply(win, args)
    }

    // Pages (0 home, 1 calendar, 2 tasks, 3 journal, 4 focus, 5 style, 6 settings).
    function navigate(index) { return _run("navigate", [index]) }

    // Editors and panels.
    function openNewEvent(date, hour, minute) { return _run("openNewEvent", [date, hour, minute]) }
    function openEditEvent(eventId) { return _run("openEditEvent", [eventId]) }
    function openScheduleImport() { return _run("openScheduleImport", []) }
    function openSyllabusImport() { return _run("openSyllabusImport", []) }
    function openNewTask() { return _run("openNewTask", []) }
    function openTask(taskId) { return _run("openTask", [taskId]) }
    function openJournalDay(y, m, d) { return _run("openJournalDay", [y, m, d]) }
    function openSearch() { return _run("openSearch", []) }

    // Feedback.
    function toast(message, type) { return _run("toast", [message, type]) }
    function undoable(message, undoFn, commitFn) { return _run("undoable", [message, undoFn, commitFn]) }

    // Event quick actions and the work schedule.
    function deleteEventWithUndo(eventId) { return _run("deleteEventWithUndo", [eventId]) }
    function moveEventBy(eventId, days, minutes) { return _run("moveEventBy", [eventId, days, minutes]) }
    function resizeEventBy(eventId, minutes) { return _run("resizeEventBy", [eventId, minutes]) }
    function duplicateEvent(eventId) { return _run("duplicateEvent", [eventId]) }
    function copyWorkSchedule() { return _run("copyWorkSchedule", []) }

    // The dialog stack. A frame shown outside the planner's window (a component on its own) has
    // no stack to join: that is said once per report, and not as a fault.
    function dialogOpened(d) { _report("_dialogOpened", d) }
    function dialogClosed(d) { _report("_dialogClosed", d) }
    function _report(member, d) {
        const win = window
        if (win && typeof win[member] === "function")
            win[member](d)
        else
            console.debug("No main window: " + d + " is not on a dialog stack")
    }
}

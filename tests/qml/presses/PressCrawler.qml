import QtQuick
import TandryPlanner

// Presses every control of the real window once. It walks the item tree of a surface (a page,
// a dialog, a menu or picker) for what takes a press: tap handlers, mouse areas and buttons,
// including menu entries, chips and list rows. It presses each kind of control once, in a window
// put back to its start before every press, and tells what the press did: a page, dialog or
// popup opened or closed, rows stored, a file chooser or link opened, a toast, a setting, the
// theme, the calendar's day or view, the focus session, the keyboard focus, or what the surface
// shows. A control that opens a dialog or popup leads into it: its controls are pressed too.
//
// A control's key is its surface, " | ", the nearest component of the planner around it with the
// nearest name inside that, and its own name (or type and label); rows of a list are one kind
// ("taskRow_#"), and ":right" marks a press with the right button (a control that acts on both
// buttons is pressed with each). The file's table names every control by its key with the
// effect it must have (one of those above, or "none" with why):
//   "home | TodayWidget/todayList/todayRow_#": { effect: "dialog" }
//   "month | DayPanel/panelScroll/eventRow:right": { effect: "popup" }
//   "journal | GlassCard/dayCard/stickerCell_#": { effect: "none", reason: "a plain tap does nothing" }
// A row may say how to press (`press: "hold"` or "double") and where (`at: [x, y]`, fractions of
// the control's size). A control without a row fails as unlisted, a row whose control never
// showed fails as unseen (unless it says `optional` and why), a press without its effect fails,
// and so does a start surface that a press left changed after its open() put it back.
QtObject {
    id: crawler

    // The TestCase, for pointer input and waits, and the window.
    required property var test
    required property var win
    // The table, and the surfaces reached by a press whose controls this file presses (others
    // are pressed by the file of their own page).
    property var table: ({})
    property var crawlInto: []
    // Puts everything but the window's own state back after a press (the file's data).
    property var restoreData: null
    // What a press may leave changed for good, outside the database and the services (files
    // on disk): the items of these names stay out of the start check.
    property var lasting: []
    // Each press in the log as it happens, while a table is written.
    property bool tell: false

    property var _seen: ({})
    property var _leadsTo: ({})
    property var _failures: []
    property var _crawled: ({})
    property var _start: null

    // ---- Names ---------------------------------------------------------------------------------

    function typeName(o) {
        const match = String(o).match(/^([A-Za-z0-9]+?)(?:_QML(?:TYPE)?_\d+)*(?:\(|$)/)
        return match ? match[1].replace(/^QQuick/, "") : String(o)
    }
    // A component of the planner's own (a file of the module or of the test), not Qt's.
    function _plannerType(o) {
        const s = String(o)
        return /_QML(TYPE)?_\d+/.test(s) && !/^QQuick/.test(s)
    }
    // Rows and generated names become one kind: "taskRow_12" and "taskRow_13" are "taskRow_#".
    function _norm(name) {
        return String(name).replace(/\d{4}-\d{1,2}-\d{1,2}/g, "#").replace(/\d{3,}/g, "#")
            .replace(/_-?\d+$/, "_#")
    }
    // What tells the control from its neighbours: its icon, tool tip or text, else the first
    // text inside it (a segment, a list row), digits made one kind.
    function _label(o) {
        for (const p of ["icon", "tooltip", "text", "label", "title"]) {
            const v = o[p]
            if (typeof v === "string" && v !== "")
                return "(" + v.replace(/\d+/g, "#").slice(0, 40) + ")"
        }
        const inner = _firstText(o, 3)
        return inner ? "(" + inner.replace(/\d+/g, "#").slice(0, 40) + ")" : ""
    }
    function _firstText(item, depth) {
        if (!item || !item.children)
            return ""
        for (let i = 0; depth > 0 && i < item.children.length; ++i) {
            const c = item.children[i]
            if (typeof c.text === "string" && c.text !== "" && c.font !== undefined && c.visible)
                return c.text
            const deeper = _firstText(c, depth - 1)
            if (deeper)
                return deeper
        }
        return ""
    }
    // The nearest planner component around the item, with its own name, and the item's own.
    function keyOf(item, kind, root) {
        let own = item.objectName ? _norm(item.objectName) : typeName(item) + _label(item)
        let at = item.parent
        let context = ""
        while (at && at !== root) {
            // (Qt names a popup's content item after its own class.)
            if (at.objectName && !context && !/^QQuick/.test(at.objectName))
                context = _norm(at.objectName)
            if (_plannerType(at)) {
                context = typeName(at) + (context ? "/" + context : "")
                break
            }
            at = at.parent
        }
        return (context ? context + "/" : "") + own + (kind || "")
    }
    function surfaceName(s) {
        if (!s)
            return ""
        // A frame or popup of a shared kind is told by its title or first text.
        return s.objectName ? _norm(s.objectName)
                            : typeName(s) + _label(s.contentItem !== undefined && s.contentItem ? s.contentItem : s)
    }

    // ---- Finding controls ------------------------------------------------------------------

    function _isTap(o) { return o && o.gesturePolicy !== undefined && o.tapCount !== undefined }
    function _isMouseArea(o) { return o && o.pressAndHoldInterval !== undefined && o.hoverEnabled !== undefined }
    function _isButton(o) { return o && o.checkable !== undefined && o.autoRepeat !== undefined }
    // Shown, or shown when the pointer comes (a row's buttons fade in on hover).
    function _shown(item) { return item.visible && item.width > 0 && item.height > 0 }

    // The buttons a control is pressed with: the left one, the right one, or each when it acts on
    // both (a row's menu on a right click). One that takes every button is a shield that ends
    // presses, and a left press tells what it does.
    function _buttonsOf(o) {
        const b = o.acceptedButtons
        const left = (b & Qt.LeftButton) !== 0, right = (b & Qt.RightButton) !== 0
        if (b === Qt.AllButtons || (left && !right))
            return [Qt.LeftButton]
        if (left && right)
            return [Qt.LeftButton, Qt.RightButton]
        return right ? [Qt.RightButton] : []
    }
    // Every control inside the surface that takes a press now: {key, item, button}.
    function controlsIn(root) {
        const found = []
        // A container may be empty while its children spill out of it (a column of a grid), so
        // only a control itself needs a size.
        const walk = item => {
            if (!item || !item.visible || !item.enabled)
                return
            if (!_shown(item)) {
                // nothing to press here, maybe below
            } else if (_isMouseArea(item)) {
                for (const button of _buttonsOf(item))
                    found.push({ key: keyOf(item, button === Qt.LeftButton ? "" : ":right", root), item: item, button: button })
            } else if (_isButton(item)) {
                found.push({ key: keyOf(item, "", root), item: item, button: Qt.LeftButton })
            }
            const extras = _shown(item) ? item.resources || [] : []
            for (let i = 0; i < extras.length; ++i) {
                const h = extras[i]
                if (!_isTap(h) || !h.enabled)
                    continue
                for (const button of _buttonsOf(h))
                    found.push({ key: keyOf(item, button === Qt.LeftButton ? "" : ":right", root), item: item, button: button })
            }
            for (let i = 0; i < item.children.length; ++i)
                walk(item.children[i])
        }
        walk(root)
        return found
    }

    // ---- What a press did --------------------------------------------------------------------

    function _toaster() { return test.findChild(win, "toaster") }
    function _toastShown() {
        const t = _toaster()
        const card = t ? test.findChild(t, "card") : null
        return card && card.shown ? t.message : ""
    }
    // What the window shows, as far as a press may change it: its texts, what is checked or
    // chosen, and which named parts show (RealWindow.viewOf).
    // (A name made from a clock reading, a saved look's, is one kind: it is new at each saving.)
    function _viewOf(root, lastingLeftOut) {
        return realWindow.viewOf(root, lastingLeftOut ? lasting : []).replace(/\d{9,}/g, "#")
    }
    function measure(root) {
        const focused = win.activeFocusItem
        return {
            page: String(win.currentPage),
            dialog: win._dialogStack.map(surfaceName).join(","),
            popup: _popups().map(surfaceName).join(","),
            stored: realWindow.snapshot(),
            file: String(realWindow.fileDialogs.length),
            link: String(realWindow.opened.length),
            toast: _toastShown(),
            setting: JSON.stringify([SettingsManager.darkMode, SettingsManager.use24Hour,
                                     SettingsManager.firstDayOfWeek, SettingsManager.dateFormat,
                                     SettingsManager.notificationsEnabled,
                                     SettingsManager.defaultReminderMinutes,
                                     SettingsManager.accentColorIndex]),
            theme: JSON.stringify([Theme.activeThemeId, Theme.overrides, Theme.seasonalEnabled,
                                   Theme.pausedSeason]),
            calendar: [calendarVM.currentYear, calendarVM.currentMonth, calendarVM.currentDay,
                       calendarVM.viewMode].join("-"),
            session: [rightNowVM.planItemCount, rightNowVM.isSessionActive, rightNowVM.isPaused,
                      rightNowVM.currentTaskIndex].join(","),
            focus: focused && focused.cursorPosition !== undefined ? String(focused) : "",
            // The whole window: a picker's choice shows in the dialog beneath it.
            view: _viewOf(win.contentItem.parent)
        }
    }
    // What the surface shows once what it builds late (loaders, later calls) is there.
    function settled(root) {
        let state = measure(root)
        for (let i = 0; i < 20; ++i) {
            test.wait(10)
            const again = measure(root)
            if (effects(state, again).length === 0)
                return again
            state = again
        }
        test.fail("the surface never settled: " + surfaceName(root))
    }
    function _firstDifference(a, b) {
        const x = a.split("|"), y = b.split("|")
        for (let i = 0; i < Math.max(x.length, y.length); ++i) {
            if (x[i] !== y[i])
                return (x[i] || "nothing") + " became " + (y[i] || "nothing")
        }
        return ""
    }
    function effects(before, after) {
        return Object.keys(before).filter(k => before[k] !== after[k])
    }

    // ---- Pressing ------------------------------------------------------------------------------

    // Scrolls every scroll area the item lies in until the item is on screen.
    function bringIntoView(item) {
        for (let at = item.parent; at; at = at.parent) {
            if (at.contentY !== undefined && at.flickableDirection !== undefined && at.interactive !== undefined) {
                const top = item.mapToItem(at.contentItem, 0, 0).y
                const over = Math.max(0, at.contentHeight - at.height)
                if (top < at.contentY || top + item.height > at.contentY + at.height)
                    at.contentY = Math.max(-at.topMargin, Math.min(top - 40, over + at.bottomMargin))
            }
        }
    }
    // The middle of the part of the item that shows: within every scroll area and clipping
    // item around it and within the window (a tall tap area shows only a slice).
    function _visibleMiddle(item) {
        let r = item.mapToItem(null, 0, 0, item.width, item.height)
        let box = { x1: r.x, y1: r.y, x2: r.x + r.width, y2: r.y + r.height }
        const clipTo = (x, y, w, h) => {
            box = { x1: Math.max(box.x1, x), y1: Math.max(box.y1, y),
                    x2: Math.min(box.x2, x + w), y2: Math.min(box.y2, y + h) }
        }
        for (let at = item.parent; at; at = at.parent) {
            if (at.clip || at.contentY !== undefined) {
                const a = at.mapToItem(null, 0, 0, at.width, at.height)
                clipTo(a.x, a.y, a.width, a.height)
            }
        }
        clipTo(0, 0, win.width, win.height)
        if (box.x2 <= box.x1 || box.y2 <= box.y1)
            return { x: item.width / 2, y: item.height / 2 }
        return item.mapFromItem(null, (box.x1 + box.x2) / 2, (box.y1 + box.y2) / 2)
    }
    // Where a frame's own catchers are pressed: the scrim and the shield beside the panel (its
    // middle is the panel), the panel's catcher in its corner (its middle is a control).
    function _frameSpot(key) {
        if (/(^|\/)(overlay|scrim)\/MouseArea$|(^|\/)InputShield$|^MouseArea$/.test(key))
            return [0.01, 0.01]
        if (/(^|\/)panel\/MouseArea$|Panel\/MouseArea$/.test(key))
            return [0.03, 0.03]
        return undefined
    }
    // `at` presses at fractions of the item's width and height (a scrim's edge, beside the
    // panel that covers its middle).
    function press(control, how, at) {
        const item = control.item
        bringIntoView(item)
        const middle = at ? { x: at[0] * item.width, y: at[1] * item.height } : _visibleMiddle(item)
        const x = middle.x
        const y = middle.y
        if (how === "hold") {
            test.mousePress(item, x, y, control.button)
            test.wait(1000)
            test.mouseRelease(item, x, y, control.button)
        } else if (how === "double") {
            test.mouseDoubleClickSequence(item, x, y, control.button)
        } else {
            test.mouseClick(item, x, y, control.button)
        }
        test.wait(10)
    }

    // ---- Putting the window back -----------------------------------------------------------

    function remember() {
        _start = {
            settings: [SettingsManager.darkMode, SettingsManager.use24Hour, SettingsManager.firstDayOfWeek,
                       SettingsManager.dateFormat, SettingsManager.notificationsEnabled,
                       SettingsManager.defaultReminderMinutes, SettingsManager.accentColorIndex],
            light: Theme.lightThemeId,
            dark: Theme.darkThemeId,
            seasonal: Theme.seasonalEnabled,
            holidays: Holidays.enabled,
            overrides: Theme.overrides,
            themes: Theme.themes.map(t => t.id),
            calendar: [calendarVM.currentYear, calendarVM.currentMonth, calendarVM.currentDay, calendarVM.viewMode],
            stored: realWindow.snapshot()
        }
    }
    function putBack() {
        // An erase or a restore runs beside the window: the rows are put back once it is done.
        test.tryVerify(() => !dataManager.busy && !win.dataReplacing, 10000, "the data manager never went idle")
        // A change waiting on the snackbar is written now, not over the rows put back below.
        win._flushUndo()
        for (const popup of realWindow.openPopups(win))
            popup.close()
        for (let guard = 0; guard < 10 && win._dialogStack.length > 0; ++guard)
            win._closeTopDialog()
        test.tryVerify(() => realWindow.openPopups(win).length === 0 && win._dialogStack.length === 0, 2000)
        const t = _toaster()
        if (t)
            t.hide()
        if (rightNowVM.isSessionActive)
            rightNowVM.abandonSession()
        if (appSystem.fullScreen)
            appSystem.fullScreen = false
        Holidays.enabled = _start.holidays
        // The theme first: choosing a dark theme also turns dark mode on.
        if (Theme.lightThemeId !== _start.light || Theme.darkThemeId !== _start.dark
                || JSON.stringify(Theme.overrides) !== JSON.stringify(_start.overrides)
                || Theme.seasonalEnabled !== _start.seasonal || Theme.pausedSeason.label !== undefined) {
            Theme.clearOverrides()
            for (const key of Object.keys(_start.overrides))
                Theme.setOverride(key, _start.overrides[key])
            if (Theme.lightThemeId !== _start.light)
                Theme.applyTheme(_start.light)
            if (Theme.darkThemeId !== _start.dark)
                Theme.applyTheme(_start.dark)
            Theme.seasonalEnabled = _start.seasonal
            Theme.resumeSeason()
        }
        const s = _start.settings
        SettingsManager.darkMode = s[0]
        SettingsManager.use24Hour = s[1]
        SettingsManager.firstDayOfWeek = s[2]
        SettingsManager.dateFormat = s[3]
        SettingsManager.notificationsEnabled = s[4]
        SettingsManager.defaultReminderMinutes = s[5]
        SettingsManager.accentColorIndex = s[6]
        for (const theme of Theme.themes) {
            if (_start.themes.indexOf(theme.id) < 0)
                Theme.deleteCustomTheme(theme.id)
        }
        const stored = realWindow.snapshot()
        if (stored !== _start.stored && restoreData)
            restoreData(_changedTables(_start.stored, stored))
        const c = _start.calendar
        calendarVM.selectDate(c[0], c[1], c[2])
        calendarVM.viewMode = c[3]
    }

    // The tables whose rows differ between two snapshots.
    function _changedTables(a, b) {
        const tables = text => {
            const out = {}
            for (const section of text.split("== ").slice(1)) {
                const cut = section.indexOf("\n")
                out[cut < 0 ? section : section.slice(0, cut)] = section
            }
            return out
        }
        const x = tables(a), y = tables(b)
        return Object.keys(x).filter(t => x[t] !== y[t])
    }

    // ---- The crawl -------------------------------------------------------------------------

    // open() puts the window in the surface's start state and returns the surface's root item.
    function crawl(name, open, depth) {
        if (_crawled[name])
            return
        _crawled[name] = true
        if (depth === 0)
            putBack()
        let root = open()
        const done = {}
        let startView = ""
        let lastKey = ""
        for (let count = 0; ; ++count) {
            // Each press starts from the surface as it first was: what a press changed of it
            // (a tab, a filter, a day shown) must have been put back by its open().
            // (A surface reached by a press keeps what its component keeps between openings.)
            settled(root)
            const shown = _viewOf(root, true)
            if (count === 0) {
                startView = shown
            } else if (depth === 0 && shown !== startView) {
                const drift = "not back at its start after " + lastKey + ": " + _firstDifference(startView, shown)
                _failures.push(drift)
                if (tell)
                    console.log(drift)
            }
            const next = controlsIn(root).find(c => !done[c.key])
            if (!next)
                break
            test.verify(count < 300, name + " keeps showing new controls: " + next.key)
            done[next.key] = true
            const key = name + " | " + next.key
            lastKey = key
            const row = table[key] || table["* | " + next.key]
            const how = row && row.press ? row.press : "tap"
            const before = settled(root)
            press(next, how, row && row.at ? row.at : _frameSpot(next.key))
            const after = measure(root)
            const did = effects(before, after)
            _seen[key] = did
            if (tell)
                console.log("pressed " + key + "  ->  " + (did.join(", ") || "nothing")
                            + (did.indexOf("popup") >= 0 ? "  [" + after.popup + "]" : "")
                            + (did.indexOf("dialog") >= 0 ? "  [" + after.dialog + "]" : ""))
            if (!row) {
                _failures.push("unlisted control: " + key + " (did: " + (did.join(", ") || "nothing") + ")")
            } else if (row.effect === "none" ? did.length > 0 : did.indexOf(row.effect) < 0) {
                _failures.push("wrong effect: " + key + " should do " + row.effect + ", did: "
                               + (did.join(", ") || "nothing"))
            }
            const opened = _openedSurface(before, after)
            if (opened) {
                // A popup of a shared kind without a name of its own is told by what opened it.
                if (!opened.named)
                    opened.name += " of " + next.key
                _leadsTo[key] = opened.name
            }
            if (opened && _crawlsInto(opened.name) && depth < 3 && !_crawled[opened.name]) {
                const childName = opened.name
                const reopen = () => {
                    const start = open()
                    settled(start)
                    const again = controlsIn(start).find(c => c.key === next.key)
                    test.verify(again, "the opener " + key + " is gone")
                    press(again, how, row && row.at ? row.at : _frameSpot(next.key))
                    test.tryVerify(() => _topSurface() !== null, 1000)
                    const now = _topSurface()
                    if (now && !now.named)
                        now.name += " of " + next.key
                    test.verify(now && now.name === childName, "pressing " + key + " no longer opens " + childName)
                    return now.item
                }
                putBack()
                crawl(childName, reopen, depth + 1)
            }
            putBack()
            root = open()
        }
        putBack()
    }

    // The popups open now, less the tool tips that hovering shows.
    function _popups() {
        return realWindow.openPopups(win).filter(p => !/ToolTip/.test(String(p)))
    }
    // crawlInto names surfaces, or matches them with a pattern.
    function _crawlsInto(name) {
        return crawlInto.some(entry => typeof entry === "string" ? entry === name : entry.test(name))
    }
    function _topSurface() {
        const popups = _popups()
        if (popups.length > 0) {
            const p = popups[popups.length - 1]
            return { name: surfaceName(p), named: p.objectName !== "", item: p.contentItem ? p.contentItem.parent : p }
        }
        const stack = win._dialogStack
        if (stack.length > 0) {
            const d = stack[stack.length - 1]
            return { name: surfaceName(d), named: d.objectName !== "", item: d }
        }
        return null
    }
    function _openedSurface(before, after) {
        if (after.popup.length > before.popup.length || after.dialog.length > before.dialog.length)
            return _topSurface()
        return null
    }

    // The failures of the crawl, and the rows whose control never showed.
    function report() {
        const out = _failures.slice()
        for (const key of Object.keys(table)) {
            if (_seen[key] === undefined && !table[key].optional && !key.startsWith("* | "))
                out.push("unseen control: " + key)
        }
        return out
    }
    // What every press did, for writing the table.
    function seen() {
        return Object.keys(_seen).map(k => k + "  ->  " + (_seen[k].join(", ") || "nothing")
                                        + (_leadsTo[k] ? "  [" + _leadsTo[k] + "]" : ""))
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import TandryPlanner

// The first page: a greeting, the day in one line, and the user's own grid of widgets.
Item {
    id: page
    objectName: "homePage"

    property bool editing: false
    // Where "now" comes from; the widgets share it. Null means the system clock.
    property var clock: null

    readonly property var _catalog: ({
        "today": { file: "TodayWidget.qml", name: "Today", icon: "sun",
                   sizes: [[2, 2], [2, 1], [1, 2]] },
        "upnext": { file: "UpNextWidget.qml", name: "Up next", icon: "clock-countdown",
                    sizes: [[1, 1], [2, 1]] },
        "due": { file: "DueSoonWidget.qml", name: "Due soon", icon: "graduation-cap",
                 sizes: [[1, 2], [2, 1], [2, 2], [1, 1]] },
        "shift": { file: "ShiftWidget.qml", name: "Next shift", icon: "coffee",
                   sizes: [[1, 1], [2, 1]] },
        "calendar": { file: "MiniCalendarWidget.qml", name: "Mini calendar", icon: "calendar-dots",
                      sizes: [[1, 2], [2, 2]] },
        "journal": { file: "JournalWidget.qml", name: "Journal", icon: "notebook",
                     sizes: [[2, 1], [1, 2], [2, 2]] },
        "countdown": { file: "CountdownWidget.qml", name: "Countdown", icon: "hourglass",
                       sizes: [[1, 1], [2, 1]] },
        "photo": { file: "PhotoWidget.qml", name: "Photo", icon: "image",
                   sizes: [[1, 1], [1, 2], [2, 2]] },
        "quote": { file: "QuoteWidget.qml", name: "Affirmation", icon: "heart",
                   sizes: [[1, 1], [2, 1]] },
        "focus": { file: "FocusWidget.qml", name: "Focus", icon: "timer", sizes: [[1, 1]] }
    })
    readonly property var _catalogOrder: ["today", "upnext", "due", "shift", "calendar", "journal",
                                          "countdown", "photo", "quote", "focus"]
    readonly property var _defaultLayout: [
        { type: "today", w: 2, h: 2 }, { type: "upnext", w: 1, h: 1 },
        { type: "shift", w: 1, h: 1 }, { type: "countdown", w: 1, h: 1 },
        { type: "quote", w: 1, h: 1 }, { type: "due", w: 2, h: 1 },
        { type: "journal", w: 2, h: 1 }
    ]
    readonly property int _maxSpan: 2

    property var _layout: _readLayout()
    property int _ticks: 0
    property bool _saving: false
    property var _now: _takeNow()
    readonly property string _name: {
        Prefs.revision
        const name = Prefs.get("profile.name", "")
        return typeof name === "string" ? name : ""
    }
    readonly property string _greeting: _name === "" ? "Hey there" : "Hey " + _name
    readonly property string _greetingSticker: {
        const h = _now.getHours()
        if (h >= 5 && h <= 11)
            return "sun_with_face"
        if (h >= 12 && h <= 16)
            return "sunflower"
        return "crescent_moon"
    }
    // The stored events' change counter, as a value that moves only when they change: the
    // calendar also announces it at every new selection.
    readonly property int _eventsRevision: calendarVM.revision
    // The task list's revision as last seen while the page shows: the due count is not read
    // again for every change behind the hidden page (each task ticked off on the tasks page),
    // only once when it shows.
    property var _seenTasks: ({ revision: 0 })
    readonly property int _tasksRevision: {
        const current = taskVM.revision
        // Shown: visible and, in the main window, its current page (home is page 0; a page
        // that is being left is still visible while the next one is built; -1: no window).
        if (visible && MainActions.currentPage <= 0)
            _seenTasks.revision = current
        return _seenTasks.revision
    }
    readonly property string _summary: {
        _eventsRevision
        _tasksRevision
        // Counted, not read: the day's events stay in C++ (a busy day has over a hundred).
        const events = calendarVM.eventsForDateHead(_now.getFullYear(), _now.getMonth() + 1,
                                                    _now.getDate(), 0).total
        const due = taskVM.dueSoonCount(7)
        let text = events === 0 ? "Nothing scheduled today"
                                : events + (events === 1 ? " thing today" : " things today")
        if (due > 0)
            text += "  \u00B7  " + due + " due this week"
        return text
    }
    readonly property var _missing: {
        const present = {}
        for (const entry of _layout)
            present[entry.type] = true
        return _catalogOrder.filter(key => !present[key])
    }
    readonly property int _columns: columnsFor(width)
    readonly property int _rowHeight: 196
    readonly property var _days: ["Sunday", "Monday", "Tuesday", "Wednesday", "Thursday",
                                  "Friday", "Saturday"]
    readonly property var _months: ["January", "February", "March", "April", "May", "June", "July",
                                    "August", "September", "October", "November", "December"]
    readonly property string _dateLine: _days[_now.getDay()] + ", " + _months[_now.getMonth()] + " "
                                        + _now.getDate() + "   \u2022   " + _summary

    // Where each entry goes, left to right and then top to bottom: the first place at or after
    // the previous cell's where all its columns fit and none is taken. Skipped places stay empty.
    function placeCells(layout, columns) {
        // A grid whose width is not bound yet asks with no columns: nothing would ever fit.
        if (!(columns >= 1))
            return { cells: [], rows: 0 }
        const taken = []
        const isFree = (row, column, w, h) => {
            for (let r = row; r < row + h; ++r) {
                for (let c = column; c < column + w; ++c) {
                    if (taken[r] && taken[r][c])
                        return false
                }
            }
            return true
        }
        const cells = []
        let row = 0
        let column = 0
        let rows = 0
        for (const entry of layout) {
            const w = spanOf(entry.w, columns)
            const h = spanOf(entry.h, _maxSpan)
            while (column + w > columns || !isFree(row, column, w, h)) {
                column += 1
                if (column + w > columns) {
                    column = 0
                    row += 1
                }
            }
            for (let r = row; r < row + h; ++r) {
                taken[r] = taken[r] || []
                for (let c = column; c < column + w; ++c)
                    taken[r][c] = true
            }
            cells.push({ row: row, column: column })
            rows = Math.max(rows, row + h)
            column += w
        }
        return { cells: cells, rows: rows }
    }

    function columnsFor(w) {
        return Math.max(2, Math.min(4, Math.floor((w + 14) / 270)))
    }

    function _takeNow() {
        const pinned = clock ? clock.call(null) : null
        return pinned ? pinned : new Date()
    }

    // Only a stored list is an arrangement; anything else (a text, a map, a number) is not.
    function _readLayout() {
        const stored = Prefs.get("home.layout", null)
        return Array.isArray(stored) ? stored : _defaultLayout
    }

    // A span the grid can draw: whole, at least 1, at most what the grid and the catalogue allow.
    function spanOf(value, limit) {
        const n = Math.floor(Number(value))
        return isFinite(n) ? Math.max(1, Math.min(limit, n)) : 1
    }

    // Stored first: rebuilding the grid destroys widgets, and a widget that saves on its way
    // out must not make the page read the old arrangement back.
    function _save(list) {
        _saving = true
        Prefs.set("home.layout", list)
        _layout = list
        _saving = false
    }

    function move(i, delta) {
        const j = i + delta
        if (j < 0 || j >= _layout.length)
            return
        const list = _layout.slice()
        const moved = list[i]
        list[i] = list[j]
        list[j] = moved
        _save(list)
    }

    function resize(i) {
        const entry = Object.assign({}, _layout[i])
        const sizes = _catalog[entry.type] ? _catalog[entry.type].sizes : [[1, 1]]
        let k = sizes.findIndex(s => s[0] === entry.w && s[1] === entry.h)
        if (k < 0)
            k = 0
        const next = sizes[(k + 1) % sizes.length]
        entry.w = next[0]
        entry.h = next[1]
        const list = _layout.slice()
        list[i] = entry
        _save(list)
    }

    function remove(i) {
        const list = _layout.slice()
        list.splice(i, 1)
        _save(list)
    }

    function add(type) {
        const size = _catalog[type].sizes[0]
        _save(_layout.concat([{ type: type, w: size[0], h: size[1] }]))
    }

    function resetLayout() {
        _save(_defaultLayout.slice())
    }

    // An import or an erase rewrites the stored arrangement behind the page's back.
    function _reloadIfChanged() {
        if (_saving)
            return
        const stored = _readLayout()
        const shape = list => list.map(e => [e.type, e.w, e.h].join(" ")).join(",")
        if (shape(stored) !== shape(_layout))
            _layout = stored
    }

    on_TicksChanged: _now = _takeNow()
    // The widgets get the clock as a value: even a binding that stays null signals a change
    // once set, and each widget would read its events a second time.
    onClockChanged: {
        _now = _takeNow()
        for (let i = 0; i < grid.children.length; ++i) {
            const widget = grid.children[i].item
            if (widget && "clock" in widget)
                widget.clock = clock
        }
    }

    Connections {
        target: calendarVM
        function onTodayChanged() { page._now = page._takeNow() }
    }
    Connections {
        target: planner
        ignoreUnknownSignals: true
        function onChanged() { page._reloadIfChanged() }
    }
    Connections {
        target: Prefs
        function onChanged(key) {
            if (key === "home.layout")
                page._reloadIfChanged()
        }
    }

    Timer {
        interval: 60000
        repeat: true
        running: page.visible
        onTriggered: page._ticks++
    }

    Flickable {
        id: scroller
        objectName: "homeScroller"
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 8
        // Clipped only while the cards run past the page: a clip costs the renderer a second set
        // of pipelines on the first frame.
        clip: contentHeight > height
        boundsBehavior: Flickable.StopAtBounds
        // The bar runs in the window's margin beside the page, clear of the cards and buttons.
        ScrollBar.vertical: ScrollBar {
            objectName: "homeScrollBar"
            parent: page
            x: page.width + 2
            y: scroller.y
            height: scroller.height
            // Shown or hidden, never switched between its shown and hidden policies: each
            // switch to hidden starts the style's fade, and the page builds in many steps.
            policy: ScrollBar.AlwaysOn
            visible: scroller.contentHeight > scroller.height
        }

        ColumnLayout {
            id: column
            width: scroller.width
            spacing: 14

            RowLayout {
                Layout.fillWidth: true
                Layout.topMargin: 6
                Layout.leftMargin: 8
                Layout.rightMargin: 4
                spacing: 14

                Sticker {
                    objectName: "greetingSticker"
                    sticker: page._greetingSticker
                    size: 64
                    atOnce: true
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 0

                    Text {
                        objectName: "greeting"
                        Layout.fillWidth: true
                        text: page._greeting
                        textFormat: Text.PlainText
                        font: Theme.display
                        color: Theme.textPrimary
                        elide: Text.ElideRight
                    }
                    Text {
                        objectName: "dateLine"
                        Layout.fillWidth: true
                        text: page._dateLine
                        textFormat: Text.PlainText
                        font: Theme.bodyStrong
                        color: Theme.textSecondary
                        wrapMode: Text.Wrap
                    }
                }

                Rectangle {
                    id: seasonChip
                    objectName: "seasonChip"
                    visible: Theme.activeSeason.name !== undefined && !page.editing
                    implicitHeight: 40
                    implicitWidth: chipRow.implicitWidth + 22
                    radius: 20
                    color: Theme.accentSoft

                    Row {
                        id: chipRow
                        anchors.centerIn: parent
                        spacing: 6
                        Sticker {
                            anchors.verticalCenter: parent.verticalCenter
                            sticker: Theme.activeSeason.emoji || ""
                            size: 24
                            atOnce: true
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: (Theme.activeSeason.name || "") + " theme"
                            textFormat: Text.PlainText
                            font: Theme.label
                            color: Theme.accentStrong
                        }
                    }
                    HoverHandler {
                        id: chipHover
                        cursorShape: Qt.PointingHandCursor
                    }
                    TapHandler {
                        onTapped: MainActions.navigate(5)
                    }
                    // Made on the first hover, as few ever point at it.
                    Loader {
                        active: chipHover.hovered
                        sourceComponent: TandryToolTip {
                            text: "Tandry switches to a seasonal theme for " + (Theme.activeSeason.label || "")
                                  + ". Change it in Style."
                            Component.onCompleted: visible = Qt.binding(() => chipHover.hovered)
                        }
                    }
                }

                TandryButton {
                    objectName: "customizeButton"
                    text: page.editing ? "Done" : "Customize"
                    icon: page.editing ? "check" : "squares-four"
                    variant: page.editing ? "primary" : "secondary"
                    onClicked: page.editing = !page.editing
                }
            }

            // The tray of widgets to add is made only while customising.
            Loader {
                Layout.fillWidth: true
                Layout.preferredHeight: implicitHeight
                active: page.editing
                visible: active
                sourceComponent: GlassCard {
                    objectName: "addTray"
                    implicitHeight: trayColumn.implicitHeight + 32
                    radius: Theme.radiusXLarge
                    padding: 16

                    ColumnLayout {
                        id: trayColumn
                        width: parent.width
                        spacing: 10

                        Text {
                            objectName: "trayHeading"
                            text: page._missing.length > 0 ? "Add a widget"
                                                           : "Every widget is on your home screen"
                            font: Theme.label
                            color: Theme.textSecondary
                        }
                        Flow {
                            Layout.fillWidth: true
                            spacing: 8

                            Repeater {
                                model: page._missing
                                TandryButton {
                                    required property string modelData
                                    objectName: "add_" + modelData
                                    compact: true
                                    text: page._catalog[modelData].name
                                    icon: "plus"
                                    variant: "secondary"
                                    onClicked: page.add(modelData)
                                }
                            }
                            TandryButton {
                                objectName: "resetLayout"
                                compact: true
                                text: "Reset layout"
                                icon: "arrow-counter-clockwise"
                                variant: "ghost"
                                onClicked: page.resetLayout()
                            }
                        }
                    }
                }
            }

            // Every column is exactly as wide as the others whatever the layout did before:
            // cells are placed by hand, the way a grid layout would flow them.
            Item {
                id: grid
                objectName: "widgetGrid"
                readonly property int columns: page._columns
                // From the column's width, which the grid fills: its own is set only when the
                // layout runs, after the widgets are made, and each would be laid out twice.
                readonly property real columnWidth: (column.width - (columns - 1) * 14) / columns
                readonly property var _places: page.placeCells(page._layout, columns)
                Layout.fillWidth: true
                Layout.preferredHeight: _places.rows * (page._rowHeight + 14) - (_places.rows > 0 ? 14 : 0)

                Repeater {
                    model: page._layout

                    Loader {
                        id: cell
                        required property var modelData
                        required property int index
                        readonly property var _entry: page._catalog[modelData.type]
                        readonly property int _w: page.spanOf(modelData.w, page._columns)
                        readonly property int _h: page.spanOf(modelData.h, page._maxSpan)
                        readonly property var _place: grid._places.cells[index] || { row: 0, column: 0 }

                        objectName: "cell_" + index
                        x: _place.column * (grid.columnWidth + 14)
                        y: _place.row * (page._rowHeight + 14)
                        width: grid.columnWidth * _w + (_w - 1) * 14
                        height: page._rowHeight * _h + 14 * (_h - 1)
                        asynchronous: false
                        source: _entry ? Qt.resolvedUrl("../widgets/" + _entry.file) : ""

                        onLoaded: {
                            const w = item
                            w.width = Qt.binding(() => cell.width)
                            w.height = Qt.binding(() => cell.height)
                            if ("editing" in w)
                                w.editing = Qt.binding(() => page.editing)
                            if ("canResize" in w)
                                w.canResize = Qt.binding(() => cell._entry.sizes.length > 1)
                            if ("clock" in w && page.clock)
                                w.clock = page.clock
                            if (w.removeRequested)
                                w.removeRequested.connect(() => page.remove(cell.index))
                            if (w.resizeRequested)
                                w.resizeRequested.connect(() => page.resize(cell.index))
                            if (w.moveRequested)
                                w.moveRequested.connect(delta => page.move(cell.index, delta))
                        }
                    }
                }
            }
        }
    }
}

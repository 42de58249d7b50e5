import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQml.Models
import TandryPlanner
import "../widgets/util.js" as U

// The month of the selected date as a 7 x 6 grid beside the selected day's panel.
//
// The 42 cells are kept for the view's life and read their day from the grid by index, so a
// handler that moves the selection to another month never runs inside a destroyed cell. What the
// cells show is read from snapshots of the model's counters that move only while the view is
// shown and only when the data changed: a new selection inside the month re-reads nothing.
Item {
    id: root

    signal openEventDialog(int eventId)
    signal createEventOnDate(var eventDate, var hour)

    property var _menuDay: null

    // What the cells show, refreshed by _sync() while the view is shown and only when the data
    // or the month changed: each cell's day with its stickers, note mark and holiday, and the
    // month, assigned in one step, so each cell works out what it shows once; each day's event
    // and task counts with the first rows that fit a cell go to the chip source, read once for
    // all the cells.
    property var _data: ({ cells: [], rows: 0, year: 0, month: 0 })
    // The cells of the last few months shown, by what they were made from: most switches go
    // back to a month seen a moment ago, and read no grid, stickers or holidays again.
    property var _keptCells: ({})
    property var _keptOrder: []
    property int _eventsSeen: -1
    property int _tasksSeen: -1
    property int _plannerSeen: -1
    property bool _holidaysSeen: false
    // The model rebuilt its grid (another month, or another first day of the week) since the
    // cells last read it.
    property bool _gridMoved: true

    // While the cells take another month's days their grounds change at once, as cells made
    // for that month would show them; a hover or a new selection inside the month fades.
    property bool _groundsJump: false
    readonly property bool _switching: _data.year !== calendarVM.currentYear
                                       || _data.month !== calendarVM.currentMonth

    // The most chips a cell can draw (see the room rule of the cells), from the tallest cell;
    // -1 until the grid is laid out, so the first read waits for the cells' height.
    property real _tallestCell: 0
    readonly property int _rowsWanted: _tallestCell > 0 ? Math.max(0, Math.floor((_tallestCell - 40) / 18)) : -1

    // The stickers the cells of the months beside the shown one draw, asked for at the cells'
    // size while the view waits for input after a switch, so that a switch to either finds
    // their pictures made instead of making them beside its own frame.
    property var _stickersAhead: []
    // As the cells size their stickers (all cells are as tall).
    readonly property int _cellStickerSize: monthGrid._cellHeight > 80 ? 26 : 20

    function _stickersBeside() {
        const ids = {}
        for (const delta of [-1, 1]) {
            const first = new Date(calendarVM.currentYear, calendarVM.currentMonth - 1 + delta, 1)
            const year = first.getFullYear()
            const month = first.getMonth() + 1
            const decor = _hasPlanner ? (planner.monthDecor(year, month) || {}) : {}
            for (const day in decor) {
                for (const sticker of (decor[day].stickers || []))
                    ids[sticker] = true
            }
            const holidays = Holidays.enabled ? (Holidays.inMonth(year, month) || []) : []
            for (const holiday of holidays) {
                if (holiday.sticker)
                    ids[holiday.sticker] = true
            }
        }
        return Object.keys(ids)
    }

    Timer {
        id: stickersAheadTimer
        interval: 250
        onTriggered: root._stickersAhead = root._stickersBeside()
    }

    // Outside the window's items: asking for the pictures draws no frame.
    Instantiator {
        model: root._stickersAhead
        delegate: Sticker {
            required property var modelData
            visible: false
            sticker: String(modelData)
            size: root._cellStickerSize
        }
    }

    function _noteCellHeight(height) {
        if (height > _tallestCell)
            _tallestCell = height
    }

    readonly property bool _hasPlanner: typeof planner !== "undefined" && planner !== null

    function _holidaysOf(year, month) {
        const byDay = {}
        const list = Holidays.enabled ? (Holidays.inMonth(year, month) || []) : []
        for (let i = 0; i < list.length; ++i)
            byDay[list[i].day] = list[i]
        return byDay
    }

    function _sameDecor(a, b) {
        if (a === b)
            return true
        if (!a || !b || a.hasJournal !== b.hasJournal)
            return false
        const x = a.stickers || []
        const y = b.stickers || []
        return x.length === y.length && x.every((sticker, i) => sticker === y[i])
    }

    function _sameHoliday(a, b) {
        return a === b || (!!a && !!b && a.name === b.name && a.sticker === b.sticker)
    }

    function _cellsOf(grid, decor, holidays) {
        const cells = []
        for (let i = 0; i < grid.length; ++i) {
            const day = grid[i]
            const inMonth = day.isCurrentMonth === true
            cells.push({
                day: day.day, month: day.month, year: day.year, isCurrentMonth: inMonth,
                isToday: day.isToday === true,
                decor: inMonth ? decor[String(day.day)] : undefined,
                holiday: inMonth ? holidays[day.day] : undefined
            })
        }
        return cells
    }

    // Everything the cells of a month show depends on, besides the month.
    function _cellsKey(year, month, plannerRevision) {
        return year + "-" + month + "/" + plannerRevision + "/" + _holidaysOn + "/" + calendarVM.dayStamp
                + "/" + SettingsManager.firstDayOfWeek
    }

    function _monthCells(grid, year, month, plannerRevision) {
        const key = _cellsKey(year, month, plannerRevision)
        const kept = _keptCells[key]
        if (kept)
            return kept
        const decor = _hasPlanner ? (planner.monthDecor(year, month) || {}) : {}
        const cells = _cellsOf(grid, decor, _holidaysOf(year, month))
        _keptCells[key] = cells
        _keptOrder.push(key)
        if (_keptOrder.length > 12)
            delete _keptCells[_keptOrder.shift()]
        return cells
    }

    function _sync(force) {
        if ((!visible && force !== true) || _rowsWanted < 0)
            return
        const year = calendarVM.currentYear
        const month = calendarVM.currentMonth
        // A move to another month announces the new date before the grid is rebuilt: the grid
        // is read once it has been, not in between as well.
        if (!_gridMoved && (_data.year !== year || _data.month !== month))
            return
        const grid = calendarVM.daysInMonthGrid
        const middle = grid[15]
        if (!middle || middle.year !== year || middle.month !== month)
            return
        const monthMoved = _data.year !== year || _data.month !== month
        let rows = _data.rows
        let cellsMoved = monthMoved || _gridMoved
        if (cellsMoved || _eventsSeen !== calendarVM.revision || _tasksSeen !== taskVM.revision
                || _rowsWanted > _data.rows) {
            _gridMoved = false
            _eventsSeen = calendarVM.revision
            _tasksSeen = taskVM.revision
            rows = _rowsWanted
            chipSource.read(calendarVM, taskVM, year, month, rows)
            repaintArea.repaint()
        }
        const plannerRevision = _hasPlanner ? planner.revision : 0
        if (_plannerSeen !== plannerRevision || _holidaysSeen !== _holidaysOn) {
            _plannerSeen = plannerRevision
            _holidaysSeen = _holidaysOn
            cellsMoved = true
        }
        if (cellsMoved || rows !== _data.rows) {
            const cells = cellsMoved ? _monthCells(grid, year, month, plannerRevision) : _data.cells
            _groundsJump = cellsMoved
            if (cellsMoved) {
                _showCells(cells)
                stickersAheadTimer.restart()
            }
            _data = { cells: cells, rows: rows, year: year, month: month }
            _groundsJump = false
        }
    }

    // Hands each cell its day. The cells keep what they show in plain properties, written only
    // where a value changed: a switch moves every cell's day, but only a few cells' month, today
    // or decorations, and what depends on those is worked out again only there.
    function _showCells(cells) {
        for (let i = 0; i < cells.length; ++i) {
            const cell = cellItems.itemAt(i)
            if (cell)
                cell._show(cells[i])
        }
    }

    // The selected day's place in the grid; -1 when the grid shows another month.
    readonly property int _selectedIndex: {
        const data = _data
        const year = calendarVM.currentYear
        const month = calendarVM.currentMonth
        const day = calendarVM.currentDay
        // A switch announces the new date before the grid moves: no cell of the month it
        // leaves is marked in between.
        if (data.year !== year || data.month !== month)
            return -1
        const cells = data.cells
        for (let i = 0; i < cells.length; ++i) {
            const cell = cells[i]
            if (cell.day === day && cell.month === month && cell.year === year)
                return i
        }
        return -1
    }
    // A new selection changes two cells: only they are told, not all 42 asked again.
    property int _markedIndex: -1
    on_SelectedIndexChanged: {
        const jump = _groundsJump
        // The selection left for another month: its cell clears with the month's other grounds.
        if (_switching)
            _groundsJump = true
        const before = cellItems.itemAt(_markedIndex)
        if (before)
            before._isSelected = false
        _markedIndex = _selectedIndex
        const now = cellItems.itemAt(_markedIndex)
        if (now)
            now._isSelected = true
        _groundsJump = jump
    }

    // The cell under the pointer, from one handler over the grid rather than one in each of
    // the 42 cells: Qt Quick delivers the pointer's hover again after every frame while it is
    // over the window, to every item that takes hover, and a switch's frames went to all 42.
    // Only the cell the pointer leaves and the one it enters are told.
    readonly property int _hoveredIndex: gridHover.hovered ? _cellAt(gridHover.point.position) : -1
    property int _pointedIndex: -1
    on_HoveredIndexChanged: {
        const before = cellItems.itemAt(_pointedIndex)
        if (before)
            before._hovered = false
        _pointedIndex = _hoveredIndex
        const now = cellItems.itemAt(_pointedIndex)
        if (now)
            now._hovered = true
    }

    // The index of the cell at a point of the grid; -1 between cells.
    function _cellAt(position) {
        const width = (monthGrid.width - 6 * 6) / 7
        const height = monthGrid._cellHeight
        const column = Math.floor(position.x / (width + 6))
        const row = Math.floor(position.y / (height + 6))
        if (column < 0 || column > 6 || row < 0 || row > 5)
            return -1
        if (position.x - column * (width + 6) >= width || position.y - row * (height + 6) >= height)
            return -1
        return row * 7 + column
    }

    on_RowsWantedChanged: _sync()
    onVisibleChanged: _sync()
    Component.onCompleted: _sync(true)

    Connections {
        target: calendarVM
        function onMonthChanged() {
            root._gridMoved = true
            root._sync()
        }
        function onEventsChanged() { root._sync() }
    }
    Connections {
        target: taskVM
        function onTasksChanged() { root._sync() }
    }
    Connections {
        target: root._hasPlanner ? planner : null
        ignoreUnknownSignals: true
        function onChanged() { root._sync() }
    }
    readonly property bool _holidaysOn: Holidays.enabled
    on_HolidaysOnChanged: _sync()

    // Under the software renderer the cells' day numbers are painted (see MonthDayNumber);
    // elsewhere a Text draws them as the rest of the window's text is drawn.
    readonly property bool _paintedNumbers: GraphicsInfo.api === GraphicsInfo.Software

    function _isWeekendCol(colIndex) {
        const weekday = U.weekdayAt(colIndex, SettingsManager.firstDayOfWeek)
        return weekday === 6 || weekday === 0
    }

    // The chips' entries and look, shared by the cells.
    MonthChipSource {
        id: chipSource
        titleFont: Qt.font({ family: Theme.fontBody, pixelSize: Theme.px(10), weight: Font.Bold })
        timeFont: Qt.font({ family: Theme.fontBody, pixelSize: Theme.px(10), weight: Font.ExtraBold })
        textPrimary: Theme.textPrimary
        textMuted: Theme.textMuted
        textSecondary: Theme.textSecondary
        accent: Theme.accent
        secondary: Theme.secondary
        darkMode: Theme.darkMode
        use24Hour: SettingsManager.use24Hour
        stickers: Stickers
    }

    // Cell actions take the cell's date as arguments: the selection they make may rebuild the
    // grid's data, and nothing of the cell is read afterwards.
    function _createOn(year, month, day) {
        createEventOnDate(new Date(year, month - 1, day), -1)
    }

    function _cellTapped(year, month, day, tapCount) {
        calendarVM.selectDate(year, month, day)
        if (tapCount === 2)
            _createOn(year, month, day)
    }

    function _cellLongPressed(year, month, day) {
        calendarVM.selectDate(year, month, day)
        _createOn(year, month, day)
    }

    function _openDayMenu(year, month, day) {
        calendarVM.selectDate(year, month, day)
        _menuDay = { year: year, month: month, day: day }
        dayMenu.active = true
        const menu = dayMenu.item as ContextMenu
        menu.popup()
    }

    RowLayout {
        anchors.fill: parent
        spacing: 12

        GlassCard {
            id: monthCard
            Layout.fillWidth: true
            Layout.fillHeight: true
            radius: Theme.radiusXLarge
            padding: 14

            ColumnLayout {
                anchors.fill: parent
                spacing: 6

                Row {
                    id: weekHeader
                    Layout.fillWidth: true
                    Layout.preferredHeight: 26
                    spacing: 6

                    Repeater {
                        model: calendarVM.weekDays
                        delegate: Text {
                            required property int index
                            required property var modelData
                            width: (weekHeader.width - 6 * 6) / 7
                            height: weekHeader.height
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            text: String(modelData).toUpperCase()
                            font.family: Theme.fontBody
                            font.pixelSize: Theme.px(11)
                            font.weight: Font.ExtraBold
                            font.letterSpacing: 1.2
                            color: root._isWeekendCol(index) ? Theme.accent : Theme.textMuted
                        }
                    }
                }

                Grid {
                    id: monthGrid
                    objectName: "monthGrid"

                    readonly property real _cellHeight: (height - 5 * 6) / 6

                    on_CellHeightChanged: root._tallestCell = _cellHeight
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    columns: 7
                    rows: 6
                    spacing: 6

                    HoverHandler {
                        id: gridHover
                        cursorShape: root._hoveredIndex >= 0 ? Qt.PointingHandCursor : Qt.ArrowCursor
                    }

                    Repeater {
                        id: cellItems
                        model: 42

                        delegate: Item {
                            id: cell

                            required property int index
                            // The cell's day, set by _show() from the grid's reading.
                            property bool _inMonth: false
                            property bool _isToday: false
                            property int _day: 0
                            property int _month: 0
                            property int _year: 0
                            property var _decor: undefined
                            property var _holiday: undefined
                            // Kept by the grid as the selection and the pointer move.
                            property bool _isSelected: false
                            property bool _hovered: false
                            on_HoveredChanged: {
                                if (_hovered && _holiday !== undefined)
                                    _tipWanted = true
                            }
                            readonly property bool _isWeekend: root._isWeekendCol(index % 7)

                            // Writes only what changed: an unchanged day, month or mark is not
                            // announced, and the decorations are new maps for every month.
                            function _show(day) {
                                _day = day.day
                                _month = day.month
                                _year = day.year
                                _inMonth = day.isCurrentMonth
                                _isToday = day.isToday
                                if (!root._sameDecor(_decor, day.decor))
                                    _decor = day.decor
                                if (!root._sameHoliday(_holiday, day.holiday))
                                    _holiday = day.holiday
                            }
                            Component.onCompleted: {
                                const day = root._data.cells[index]
                                if (day)
                                    _show(day)
                                _isSelected = index === root._selectedIndex
                            }
                            readonly property var _stickers: {
                                const list = []
                                if (_holiday && _holiday.sticker)
                                    list.push(_holiday.sticker)
                                const own = _decor && _decor.stickers ? _decor.stickers : []
                                for (let i = 0; i < own.length; ++i)
                                    list.push(own[i])
                                return list.slice(0, Math.min(width > 100 ? 3 : 2, _stickerFit))
                            }
                            property int _stickerSlots: 0
                            on_StickersChanged: _stickerSlots = Math.max(_stickerSlots, _stickers.length)
                            property bool _tipWanted: false
                            readonly property var _tip: tipLoader.item
                            readonly property int _stickerSize: height > 80 ? 26 : 20
                            readonly property font _numberFont: Qt.font({
                                family: Theme.fontBody, pixelSize: Theme.px(13),
                                weight: _isToday || _isSelected ? Font.ExtraBold : Font.Bold
                            })
                            readonly property color _numberColor: _isToday ? Theme.onAccent
                                                                  : !_inMonth ? Theme.textMuted
                                                                  : _isSelected ? Theme.accentStrong
                                                                  : Theme.textPrimary
                            // Stickers keep clear of the day number and the journal mark: in a
                            // narrow cell fewer of them show, or none.
                            readonly property int _stickerFit: {
                                const clearOf = dayBadge.x + dayBadge.width
                                                + (journalMark.visible ? 2 + journalMark.width : 0) + 2
                                const room = width - 5 - clearOf
                                return room < _stickerSize ? 0
                                                           : 1 + Math.floor((room - _stickerSize) / (_stickerSize - 6))
                            }

                            width: (monthGrid.width - 6 * 6) / 7
                            height: monthGrid._cellHeight
                            onHeightChanged: root._noteCellHeight(height)

                            // A day outside the month shows no ground: the ground is hidden rather
                            // than made clear, so a day that leaves or joins the month keeps its
                            // colour and border, and the renderer its drawn corners.
                            Rectangle {
                                anchors.fill: parent
                                radius: Theme.radiusMedium
                                readonly property bool _shown: cell._isSelected || cell._inMonth
                                opacity: _shown ? 1 : 0
                                color: {
                                    if (cell._isSelected)
                                        return Theme.accentSoft
                                    if (cell._hovered && _shown)
                                        return Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.07)
                                    if (cell._isWeekend)
                                        return Qt.rgba(Theme.secondary.r, Theme.secondary.g, Theme.secondary.b,
                                                       Theme.darkMode ? 0.07 : 0.06)
                                    return Qt.rgba(1, 1, 1, Theme.darkMode ? 0.035 : 0.55)
                                }
                                border.width: cell._isSelected ? 1.5 : 1
                                border.color: cell._isSelected ? Theme.accent : Theme.divider
                                Behavior on color {
                                    enabled: !root._groundsJump
                                    ColorAnimation { duration: Theme.animFast; easing.type: Easing.Linear }
                                }
                            }

                            Rectangle {
                                id: dayBadge
                                x: 6
                                y: 6
                                width: 26
                                height: 26
                                radius: 13
                                color: cell._isToday ? Theme.accent : "transparent"

                                Text {
                                    objectName: "cellNumberText"
                                    visible: !root._paintedNumbers
                                    anchors.centerIn: parent
                                    text: root._paintedNumbers ? "" : cell._day
                                    font: cell._numberFont
                                    color: cell._numberColor
                                    opacity: cell._inMonth ? 1 : 0.55
                                }

                                MonthDayNumber {
                                    objectName: "cellNumber"
                                    anchors.fill: parent
                                    visible: root._paintedNumbers
                                    text: root._paintedNumbers ? cell._day : ""
                                    font: cell._numberFont
                                    color: cell._numberColor
                                    textOpacity: cell._inMonth ? 1 : 0.55
                                    place: Qt.point(cell.x, cell.y)
                                }
                            }

                            Icon {
                                id: journalMark
                                objectName: "journalMark"
                                x: dayBadge.x + dayBadge.width + 2
                                anchors.verticalCenter: dayBadge.verticalCenter
                                visible: cell._decor !== undefined && cell._decor.hasJournal === true
                                name: "note-pencil"
                                size: 13
                                color: Theme.textMuted
                            }

                            Row {
                                objectName: "stickerRow"
                                anchors.right: parent.right
                                anchors.rightMargin: 5
                                y: 4
                                spacing: -6
                                layoutDirection: Qt.RightToLeft

                                // As many pictures as the cell has shown at most: a day with
                                // fewer stickers hides the rest, so a switch hands the kept
                                // pictures new ids instead of making and dropping them.
                                Repeater {
                                    model: cell._stickerSlots
                                    delegate: Sticker {
                                        required property int index
                                        visible: index < cell._stickers.length
                                        sticker: index < cell._stickers.length ? String(cell._stickers[index] || "") : ""
                                        size: cell._stickerSize
                                    }
                                }
                            }

                            // The day's entries, events before tasks, as many as fit, then "+N more".
                            MonthDayChips {
                                objectName: "dayChips"
                                x: 5
                                y: 36
                                chipWidth: cell.width - 10
                                width: Math.max(chipWidth, implicitWidth)
                                height: Math.max(0, cell.height - 36)
                                source: chipSource
                                day: cell._inMonth ? cell._day : 0
                                Accessible.role: Accessible.StaticText
                                Accessible.name: spoken
                            }

                            // Made on the first hover of a holiday: few of the 42 cells are
                            // ever pointed at.
                            Loader {
                                id: tipLoader
                                active: cell._tipWanted
                                sourceComponent: TandryToolTip {
                                    text: cell._holiday ? cell._holiday.name : ""
                                    // Bound once made, so showing it goes through the delay.
                                    Component.onCompleted: visible = Qt.binding(() => cell._hovered && cell._holiday !== undefined)
                                }
                            }

                            TapHandler {
                                gesturePolicy: TapHandler.ReleaseWithinBounds
                                onTapped: root._cellTapped(cell._year, cell._month, cell._day, tapCount)
                                onLongPressed: root._cellLongPressed(cell._year, cell._month, cell._day)
                            }

                            TapHandler {
                                acceptedButtons: Qt.RightButton
                                acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
                                gesturePolicy: TapHandler.ReleaseWithinBounds
                                onTapped: root._openDayMenu(cell._year, cell._month, cell._day)
                            }
                        }
                    }
                }
            }

            // A switch changes every cell at many small places: under the software renderer the
            // grid is drawn again as one piece rather than clipped to each. Only the grid: the
            // card's edges, its shadow and the day panel drawn whole cost more than their few
            // changed pieces.
            RepaintArea {
                id: repaintArea
                x: monthGrid.x
                y: monthGrid.y
                width: monthGrid.width
                height: monthGrid.height
            }
        }

        DayPanel {
            id: dayPanel
            objectName: "dayPanel"
            Layout.preferredWidth: Math.max(290, Math.min(370, 0.31 * root.width))
            Layout.fillHeight: true
            onCreateEvent: date => root.createEventOnDate(date, -1)
            onOpenEvent: eventId => root.openEventDialog(eventId)
        }
    }

    // Made on the first right click: most visits never open it.
    Loader {
        id: dayMenu
        active: false
        sourceComponent: ContextMenu {
            objectName: "dayMenu"

            Action {
                text: "New event"
                icon.name: "calendar-plus"
                onTriggered: {
                    const d = root._menuDay
                    if (d)
                        root._createOn(d.year, d.month, d.day)
                }
            }
            Action {
                text: "Add a sticker"
                icon.name: "sticker"
                onTriggered: dayPanel.pickSticker()
            }
            Action {
                text: "Write in journal"
                icon.name: "note-pencil"
                onTriggered: dayPanel.focusJournal()
            }
        }
    }
}

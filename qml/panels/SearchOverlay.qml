import QtQuick
import QtQuick.Controls
import TandryPlanner
import "../widgets/util.js" as U

// The one search screen: events, tasks and journal notes at once, chosen with the arrow keys or
// a tap and opened where they live. While shown it owns the input (ModalFrame).
ModalFrame {
    id: overlay

    property bool shown: false
    property string _text: ""
    property int _index: 0
    readonly property string _query: _text.trim()
    readonly property bool _searching: _query.length >= 2
    // Built once for each new set of results (every change of the text brings one) and for
    // every journal change, rather than as bindings, which would build them again as soon as the
    // text changed, from the results of the text before.
    property var _journal: []
    property var _rows: []
    readonly property var _hits: {
        const hits = []
        for (let i = 0; i < _rows.length; ++i) {
            if (_rows[i].kind !== "header")
                hits.push(i)
        }
        return hits
    }
    readonly property var _weekdays: ["Sunday", "Monday", "Tuesday", "Wednesday", "Thursday",
        "Friday", "Saturday"]

    anchors.fill: parent
    z: 1500
    visible: shown || scrim.opacity > 0
    enabled: shown
    owning: shown

    on_RowsChanged: _index = 0

    function _refresh() {
        _journal = _searching ? planner.search(_query) : []
        _rows = _buildRows(_query, searchEngine.results, _journal)
    }

    Connections {
        target: searchEngine
        enabled: overlay.shown
        function onResultsChanged() {
            overlay._refresh()
        }
    }
    Connections {
        target: planner
        enabled: overlay.shown
        function onChanged() {
            overlay._refresh()
        }
    }
    onShownChanged: {
        if (shown)
            MainActions.dialogOpened(overlay)
        else
            MainActions.dialogClosed(overlay)
    }

    function open() {
        field.text = ""
        _text = ""
        searchEngine.clearSearch()
        _index = 0
        shown = true
        _refresh()
        field.forceActiveFocus()
    }

    function close() {
        shown = false
        field.focus = false
    }

    // ---- Rows -------------------------------------------------------------------------------

    function _parseLocal(text) {
        const m = String(text).match(/^(\d+)-(\d+)-(\d+)[T ](\d+):(\d+)(?::(\d+))?/)
        if (!m)
            return new Date(text)
        return new Date(parseInt(m[1], 10), parseInt(m[2], 10) - 1, parseInt(m[3], 10),
                        parseInt(m[4], 10), parseInt(m[5], 10), m[6] ? parseInt(m[6], 10) : 0)
    }

    function _buildRows(query, results, journal) {
        if (query.length < 2)
            return []
        const events = []
        const tasks = []
        for (const hit of results || []) {
            if (hit.type === "event")
                events.push(Object.assign({}, hit))
            else if (hit.type === "task")
                tasks.push(Object.assign({}, hit))
        }
        // Each start is read once, not at every comparison.
        const now = Date.now()
        const starts = new Map(events.map(event => [event, _parseLocal(event.startTime).getTime()]))
        events.sort((a, b) => {
            const ta = starts.get(a)
            const tb = starts.get(b)
            const upcomingA = ta >= now
            const upcomingB = tb >= now
            if (upcomingA !== upcomingB)
                return upcomingA ? -1 : 1
            return upcomingA ? ta - tb : tb - ta
        })
        const dueKey = task => task.dueDate ? String(task.dueDate) : "9"
        tasks.sort((a, b) => {
            if (!!a.isCompleted !== !!b.isCompleted)
                return a.isCompleted ? 1 : -1
            return dueKey(a).localeCompare(dueKey(b))
        })
        const rows = []
        const addGroup = (name, kind, list, limit) => {
            if (list.length === 0)
                return
            rows.push({ kind: "header", label: name + "  \u00B7  " + list.length })
            for (const item of list.slice(0, limit))
                rows.push({ kind: kind, item: Object.assign({}, item) })
        }
        addGroup("Events", "event", events, 8)
        addGroup("Tasks", "task", tasks, 8)
        addGroup("Journal", "journal", journal || [], 6)
        return rows
    }

    function _dayText(d) {
        const md = U.monthShort[d.getMonth()] + " " + d.getDate()
        if (d.getFullYear() !== new Date().getFullYear())
            return md + ", " + d.getFullYear()
        const relative = U.relativeDay(d)
        if (relative === "Today" || relative === "Tomorrow" || relative === "Yesterday")
            return relative + ", " + md
        return _weekdays[d.getDay()] + ", " + md
    }

    function _snippet(text, q) {
        const flat = String(text || "").replace(/\s+/g, " ")
        const at = flat.toLowerCase().indexOf(q.toLowerCase())
        if (at < 0)
            return flat.substring(0, 90)
        const start = Math.max(0, at - 30)
        return (start > 0 ? "\u2026" : "") + flat.substring(start, start + 100)
    }

    function _secondLine(row) {
        const item = row.item
        if (row.kind === "event") {
            const start = _parseLocal(item.startTime)
            let line = _dayText(start) + "  \u00B7  "
                    + U.clock(start.getHours(), start.getMinutes(), SettingsManager.use24Hour)
            if (item.location)
                line += "  \u00B7  " + item.location
            return line
        }
        if (row.kind === "task")
            return [item.course, item.subtitle].filter(part => !!part).join("  \u00B7  ")
        return _snippet(item.journal, _query)
    }

    function _firstLine(row) {
        return row.kind === "journal" ? _dayText(U.parseDay(row.item.date)) : row.item.title
    }

    // ---- Moving and choosing ----------------------------------------------------------------

    function _move(step) {
        const next = _index + step
        if (next >= 0 && next < _hits.length)
            _index = next
    }

    function _selectedRow() {
        return _hits.length > 0 ? _rows[_hits[_index]] : null
    }

    function _activate(row) {
        if (!row)
            return
        close()
        if (row.kind === "event") {
            const start = _parseLocal(row.item.startTime)
            calendarVM.selectDate(start.getFullYear(), start.getMonth() + 1, start.getDate())
            MainActions.navigate(1)
            MainActions.openEditEvent(row.item.id)
        } else if (row.kind === "task") {
            MainActions.openTask(row.item.id)
        } else {
            const day = U.parseDay(row.item.date)
            MainActions.openJournalDay(day.getFullYear(), day.getMonth() + 1, day.getDate())
        }
    }

    // ---- Screen -----------------------------------------------------------------------------

    Rectangle {
        id: scrim
        anchors.fill: parent
        color: Theme.scrim
        opacity: overlay.shown ? 1 : 0
        Behavior on opacity {
            NumberAnimation { duration: Theme.animNormal; easing.type: Easing.OutCubic }
        }
        MouseArea {
            anchors.fill: parent
            onClicked: overlay.close()
        }
    }

    Rectangle {
        id: panel
        objectName: "searchPanel"
        anchors.horizontalCenter: parent.horizontalCenter
        y: overlay.shown ? 72 : 48
        width: Math.min(680, overlay.width - 40)
        height: Math.min(panelColumn.implicitHeight, overlay.height - 120)
        radius: Theme.radiusXLarge
        color: Theme.surface
        border.width: 1
        border.color: Theme.cardBorder
        clip: true
        opacity: overlay.shown ? 1 : 0
        Behavior on opacity {
            NumberAnimation { duration: Theme.animNormal; easing.type: Easing.OutCubic }
        }
        Behavior on y {
            NumberAnimation { duration: Theme.animNormal; easing.type: Easing.OutCubic }
        }

        // Taps on the panel never reach the scrim.
        MouseArea {
            anchors.fill: parent
        }

        Column {
            id: panelColumn
            width: parent.width

            Item {
                width: parent.width
                height: 68

                Icon {
                    id: glass
                    x: 22
                    anchors.verticalCenter: parent.verticalCenter
                    name: "magnifying-glass"
                    size: 24
                    color: Theme.accent
                }
                TextInput {
                    id: field
                    objectName: "searchField"
                    // Tab brings the keyboard back to the field from anywhere in the panel.
                    activeFocusOnTab: true
                    anchors.left: glass.right
                    anchors.leftMargin: 14
                    anchors.right: trailing.left
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    font.family: Theme.fontBody
                    font.pixelSize: Theme.px(19)
                    color: Theme.textPrimary
                    selectionColor: Theme.accentSoft
                    clip: true
                    onTextChanged: {
                        overlay._text = text
                        const query = text.trim()
                        if (query.length >= 2)
                            searchEngine.search(query)
                        else
                            searchEngine.clearSearch()
                    }
                    Keys.onPressed: event => {
                        if (event.key === Qt.Key_Down) {
                            overlay._move(1)
                        } else if (event.key === Qt.Key_Up) {
                            overlay._move(-1)
                        } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                            overlay._activate(overlay._selectedRow())
                        } else if (event.key === Qt.Key_Escape) {
                            overlay.close()
                        } else {
                            return
                        }
                        event.accepted = true
                    }

                    Text {
                        anchors.fill: parent
                        verticalAlignment: Text.AlignVCenter
                        visible: field.text === ""
                        text: "Search events, tasks and your journal"
                        font: field.font
                        color: Theme.textMuted
                        elide: Text.ElideRight
                    }
                }
                Item {
                    id: trailing
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    width: field.text === "" ? hint.implicitWidth : 40
                    height: 40
                    Text {
                        id: hint
                        anchors.verticalCenter: parent.verticalCenter
                        visible: field.text === ""
                        text: "Esc to close"
                        font: Theme.caption
                        color: Theme.textMuted
                    }
                    TandryIconButton {
                        objectName: "clearButton"
                        visible: field.text !== ""
                        icon: "x"
                        size: 40
                        tooltip: "Clear"
                        onClicked: {
                            field.text = ""
                            field.forceActiveFocus()
                        }
                    }
                }
            }

            Rectangle {
                visible: overlay._searching
                width: parent.width
                height: 1
                color: Theme.divider
            }

            ListView {
                id: results
                objectName: "results"
                visible: overlay._rows.length > 0
                width: parent.width
                height: visible ? Math.min(contentHeight + 16, overlay.height - 240) : 0
                topMargin: 8
                bottomMargin: 8
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                model: overlay._rows
                currentIndex: overlay._hits.length > 0 ? overlay._hits[overlay._index] : -1
                highlightFollowsCurrentItem: false
                onCurrentIndexChanged: if (currentIndex >= 0) positionViewAtIndex(currentIndex, ListView.Contain)
                ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

                delegate: Loader {
                    required property var modelData
                    required property int index
                    width: results.width
                    sourceComponent: modelData.kind === "header" ? headerRow : hitRow
                    onLoaded: {
                        item.row = modelData
                        item.rowIndex = index
                    }
                }
            }

            Column {
                objectName: "noResults"
                visible: overlay._searching && overlay._rows.length === 0 && !searchEngine.isSearching
                width: parent.width
                topPadding: 24
                bottomPadding: 28
                spacing: 10
                Sticker {
                    anchors.horizontalCenter: parent.horizontalCenter
                    sticker: "thinking_face"
                    size: 48
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Math.min(implicitWidth, parent.width - 48)
                    elide: Text.ElideRight
                    text: "Nothing found for \u201C" + overlay._query + "\u201D"
                    textFormat: Text.PlainText
                    font: Theme.body
                    color: Theme.textSecondary
                }
            }
        }
    }

    Component {
        id: headerRow
        Item {
            property var row: ({})
            property int rowIndex: 0
            height: label.implicitHeight + (rowIndex === 0 ? 4 : 12) + 4
            Text {
                id: label
                x: 22
                y: parent.rowIndex === 0 ? 4 : 12
                text: String(parent.row.label || "").toUpperCase()
                font: Theme.label
                color: Theme.textMuted
            }
        }
    }

    Component {
        id: hitRow
        Item {
            id: hit
            property var row: ({ item: {} })
            property int rowIndex: 0
            readonly property bool selected: results.currentIndex === rowIndex
            objectName: "hit_" + rowIndex
            height: 58

            Rectangle {
                anchors.fill: parent
                anchors.leftMargin: 8
                anchors.rightMargin: 8
                radius: 14
                color: hit.selected ? Theme.accentSoft : hover.hovered ? Theme.surfaceAlt : "transparent"

                Item {
                    id: mark
                    x: 14
                    width: 34
                    height: 34
                    anchors.verticalCenter: parent.verticalCenter
                    Sticker {
                        anchors.centerIn: parent
                        visible: hit.row.kind === "event" && !!hit.row.item.icon
                        sticker: visible ? hit.row.item.icon : ""
                        size: 30
                    }
                    Rectangle {
                        anchors.centerIn: parent
                        visible: hit.row.kind === "event" && !hit.row.item.icon
                        width: 14
                        height: 14
                        radius: 7
                        color: hit.row.item.color || Theme.accent
                    }
                    Icon {
                        anchors.centerIn: parent
                        visible: hit.row.kind !== "event"
                        name: hit.row.kind === "journal" ? "notebook"
                                                         : hit.row.item.isCompleted ? "check-circle" : "circle"
                        weight: "duotone"
                        size: 24
                        color: hit.row.kind === "task" && hit.row.item.isCompleted ? Theme.success : Theme.accent
                    }
                }
                Column {
                    anchors.left: mark.right
                    anchors.leftMargin: 12
                    anchors.right: arrow.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2
                    Text {
                        objectName: "firstLine"
                        width: parent.width
                        text: overlay._firstLine(hit.row)
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font: Theme.bodyStrong
                        color: Theme.textPrimary
                    }
                    Text {
                        objectName: "secondLine"
                        width: parent.width
                        text: overlay._secondLine(hit.row)
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font: Theme.caption
                        color: Theme.textMuted
                    }
                }
                Icon {
                    id: arrow
                    anchors.right: parent.right
                    anchors.rightMargin: 14
                    anchors.verticalCenter: parent.verticalCenter
                    visible: hit.selected
                    name: "arrow-right"
                    size: 18
                    color: Theme.accentStrong
                }
                HoverHandler {
                    id: hover
                    cursorShape: Qt.PointingHandCursor
                }
                TapHandler {
                    onTapped: overlay._activate(hit.row)
                }
            }
        }
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import TandryPlanner
import "../widgets/util.js" as U

// One note and up to six stickers per day. All data lives in "planner"; the page keeps only
// which day it shows, what the list asks for and the state of the pending autosave.
Item {
    id: page
    objectName: "journalPage"

    property int _y: 0
    property int _m: 0
    property int _d: 0
    readonly property date _date: new Date(_y, Math.max(_m - 1, 0), Math.max(_d, 1))
    // Where "now" comes from; null means the system clock.
    property var clock: null
    // Today, read again at every day roll-over: the wording of the days follows it.
    readonly property var _today: {
        void (typeof calendarVM !== "undefined" ? calendarVM.dayStamp : 0)
        const pinned = clock ? clock.call(null) : null
        return pinned ? pinned : new Date()
    }
    readonly property bool _isToday: _y === _today.getFullYear() && _m === _today.getMonth() + 1
                                     && _d === _today.getDate()
    readonly property var _entry: {
        void planner.revision
        return _y > 0 ? planner.entry(_y, _m, _d) : ({})
    }
    property string _query: ""
    property int _limit: 60
    readonly property var _entries: {
        void planner.revision
        const q = _query.trim()
        return q !== "" ? planner.search(q) : planner.journalEntries(_limit, 0)
    }
    readonly property int _streak: { void planner.revision; return planner.journalStreak() }
    readonly property int _count: { void planner.revision; return planner.journalCount() }
    readonly property bool _narrow: width < 900
    property bool _showList: false
    property string _savedAt: ""
    // The last save did not reach the store; the editor still holds the text.
    property bool _saveFailed: false
    readonly property var _prompts: [
        "What made you smile today?",
        "Three little wins from today\u2026",
        "Something you're looking forward to?",
        "What's on your mind right now?",
        "Who made your day better?",
        "Something you learned today\u2026",
        "How are you really feeling?",
        "A moment you want to remember\u2026",
        "What would make tomorrow great?",
        "Something you're proud of\u2026",
        "What did you treat yourself to?",
        "Song of the day?"
    ]
    readonly property string _prompt: _prompts[(_y * 372 + _m * 31 + _d) % 12]
    readonly property var _weekdays: ["Sunday", "Monday", "Tuesday", "Wednesday", "Thursday",
                                      "Friday", "Saturday"]
    readonly property int _wordCount: {
        const t = editor.text.trim()
        return t === "" ? 0 : t.split(/\s+/).length
    }

    function showDay(y, m, d) {
        _flush()
        // A note the store refused stays on its day until it is saved or changed; the retry
        // above has said why once more.
        if (_saveFailed && y > 0 && !(y === _y && m === _m && d === _d))
            return
        _y = y
        _m = m
        _d = d
        _showList = false
        _load()
    }

    function showToday() {
        const t = new Date()
        showDay(t.getFullYear(), t.getMonth() + 1, t.getDate())
    }

    function _shift(days) {
        const d = new Date(_y, _m - 1, _d + days)
        showDay(d.getFullYear(), d.getMonth() + 1, d.getDate())
    }

    function _storedNote() {
        const j = planner.entry(_y, _m, _d).journal
        return j === undefined || j === null ? "" : j
    }

    function _load() {
        _saveFailed = false
        editor.text = _storedNote()
        _savedAt = ""
    }

    // Writes a change that is still waiting for its pause, or one the store refused before.
    function _flush() {
        if (saveTimer.running || _saveFailed) {
            saveTimer.stop()
            _save()
        }
    }

    function _save() {
        if (_y <= 0)
            return
        // A note the store refused stays on the page and is tried again; the model says why.
        _saveFailed = !planner.setJournal(_y, _m, _d, editor.text)
        const now = new Date()
        _savedAt = U.clock(now.getHours(), now.getMinutes(), SettingsManager.use24Hour)
    }

    function _dayLabel(d) {
        const rel = U.relativeDay(d, _today)
        return rel === "Today" || rel === "Yesterday" ? rel : _weekdays[d.getDay()]
    }

    function _onTextEdited() {
        if (_y > 0 && editor.text !== _storedNote())
            saveTimer.restart()
    }

    Timer {
        id: saveTimer
        objectName: "saveTimer"
        interval: 700
        onTriggered: page._save()
    }

    Connections {
        target: planner
        function onChanged() {
            if (editor.activeFocus || saveTimer.running || page._saveFailed || page._y <= 0)
                return
            const stored = page._storedNote()
            if (stored !== editor.text)
                editor.text = stored
        }
    }

    onVisibleChanged: {
        if (!visible)
            _flush()
    }
    Component.onCompleted: showToday()
    Component.onDestruction: _flush()
    // A note waiting for its pause is written before an import or an erase replaces the data.
    Connections {
        target: typeof dataManager !== "undefined" ? dataManager : null
        function onReplacingChanged() { if (dataManager.replacing) page._flush() }
    }

    // Made on first use: the catalogue's grids are not needed until someone adds a sticker.
    Loader {
        id: pickerLoader
        active: false
        sourceComponent: StickerPicker {
            onPicked: stickerId => planner.addSticker(page._y, page._m, page._d, stickerId)
        }
    }

    RowLayout {
        anchors.fill: parent
        spacing: 14

        GlassCard {
            id: entriesCard
            objectName: "entriesCard"
            visible: !page._narrow || page._showList
            Layout.preferredWidth: page._narrow ? -1 : 340
            Layout.fillWidth: page._narrow
            Layout.fillHeight: true
            radius: Theme.radiusXLarge
            padding: 0

            ColumnLayout {
                anchors.fill: parent
                anchors.margins: 18
                spacing: 12

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 10
                    Sticker { sticker: "notebook_with_decorative_cover"; size: 40 }
                    Text {
                        Layout.fillWidth: true
                        text: "Journal"
                        font: Theme.headingLarge
                        color: Theme.textPrimary
                        elide: Text.ElideRight
                    }
                    TandryIconButton {
                        visible: page._narrow
                        icon: "x"
                        size: 40
                        tooltip: "Back to the entry"
                        onClicked: page._showList = false
                    }
                }

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 10

                    Repeater {
                        model: [
                            { name: "streakCard", bg: Theme.accentSoft,
                              sticker: page._streak > 0 ? "fire" : "seedling",
                              first: page._streak + (page._streak === 1 ? " day" : " days"),
                              firstColor: Theme.accentStrong, second: "in a row" },
                            { name: "countCard", bg: Theme.surfaceAlt, sticker: "bookmark_tabs",
                              first: "" + page._count, firstColor: Theme.textPrimary,
                              second: page._count === 1 ? "entry" : "entries" }
                        ]
                        delegate: Rectangle {
                            id: summaryCard
                            required property var modelData
                            objectName: modelData.name
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            implicitHeight: 62
                            radius: 18
                            color: modelData.bg

                            RowLayout {
                                anchors.fill: parent
                                anchors.leftMargin: 12
                                anchors.rightMargin: 12
                                spacing: 10
                                Sticker { sticker: summaryCard.modelData.sticker; size: 32 }
                                Column {
                                    Layout.fillWidth: true
                                    Text {
                                        objectName: "firstLine"
                                        width: parent.width
                                        text: summaryCard.modelData.first
                                        font: Theme.title
                                        color: summaryCard.modelData.firstColor
                                        elide: Text.ElideRight
                                    }
                                    Text {
                                        width: parent.width
                                        text: summaryCard.modelData.second
                                        font: Theme.caption
                                        color: Theme.textSecondary
                                        elide: Text.ElideRight
                                    }
                                }
                            }
                        }
                    }
                }

                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: 44
                    radius: 22
                    color: Theme.surfaceAlt
                    border.width: searchInput.activeFocus ? 2 : 0
                    border.color: Theme.accent

                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: 14
                        anchors.rightMargin: 6
                        spacing: 8
                        Icon { name: "magnifying-glass"; size: 18; color: Theme.textMuted }
                        TextField {
                            id: searchInput
                            objectName: "searchInput"
                            Layout.fillWidth: true
                            background: null
                            placeholderText: "Search your journal"
                            placeholderTextColor: Theme.textMuted
                            font: Theme.body
                            color: Theme.textPrimary
                            leftPadding: 0
                            rightPadding: 0
                            onTextChanged: page._query = text
                        }
                        TandryIconButton {
                            visible: searchInput.text !== ""
                            icon: "x"
                            size: 32
                            tooltip: "Clear the search"
                            onClicked: searchInput.text = ""
                        }
                    }
                }

                Item {
                    Layout.fillWidth: true
                    Layout.fillHeight: true

                    ListView {
                        id: entryList
                        objectName: "entryList"
                        // No highlight glides after the current row: it would draw frames with nothing to show.
                        highlightFollowsCurrentItem: false
                        anchors.fill: parent
                        clip: true
                        spacing: 4
                        boundsBehavior: Flickable.StopAtBounds
                        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
                        model: page._entries
                        onAtYEndChanged: {
                            if (atYEnd && page._query === "" && count >= page._limit)
                                page._limit += 60
                        }

                        delegate: Rectangle {
                            id: row
                            required property var modelData
                            required property int index
                            readonly property date day: U.parseDay(modelData.date)
                            readonly property bool shown: day.getFullYear() === page._y
                                && day.getMonth() + 1 === page._m && day.getDate() === page._d
                            objectName: "entryRow_" + modelData.date
                            width: ListView.view.width
                            height: 78
                            radius: 16
                            color: shown ? Theme.accentSoft
                                         : rowHover.hovered ? Theme.surfaceAlt : "transparent"
                            Behavior on color { ColorAnimation { duration: Theme.animFast } }

                            HoverHandler { id: rowHover; cursorShape: Qt.PointingHandCursor }
                            TapHandler {
                                onTapped: page.showDay(row.day.getFullYear(), row.day.getMonth() + 1,
                                                       row.day.getDate())
                            }

                            RowLayout {
                                anchors.fill: parent
                                anchors.leftMargin: 12
                                anchors.rightMargin: 12
                                spacing: 12

                                Rectangle {
                                    implicitWidth: 50
                                    implicitHeight: 54
                                    radius: 14
                                    color: row.shown ? Theme.accent : Theme.surfaceAlt
                                    Column {
                                        anchors.centerIn: parent
                                        Text {
                                            anchors.horizontalCenter: parent.horizontalCenter
                                            text: U.monthShort[row.day.getMonth()].toUpperCase()
                                            font.family: Theme.body.family
                                            font.pixelSize: Theme.px(10)
                                            font.weight: Font.ExtraBold
                                            color: row.shown ? Theme.onAccent : Theme.accentStrong
                                        }
                                        Text {
                                            anchors.horizontalCenter: parent.horizontalCenter
                                            text: row.day.getDate()
                                            font.family: Theme.display.family
                                            font.pixelSize: Theme.px(20)
                                            font.weight: Font.DemiBold
                                            color: row.shown ? Theme.onAccent : Theme.textPrimary
                                        }
                                    }
                                }

                                Column {
                                    Layout.fillWidth: true
                                    spacing: 2
                                    Row {
                                        spacing: 6
                                        Text {
                                            objectName: "rowDay"
                                            text: page._dayLabel(row.day)
                                            font: Theme.label
                                            color: Theme.textSecondary
                                        }
                                        Repeater {
                                            model: (row.modelData.stickers || []).slice(0, 3)
                                            Sticker { required property string modelData; sticker: modelData; size: 18 }
                                        }
                                    }
                                    Text {
                                        objectName: "rowNote"
                                        width: parent.width
                                        text: (row.modelData.journal || "").replace(/\s+/g, " ")
                                        textFormat: Text.PlainText
                                        wrapMode: Text.Wrap
                                        maximumLineCount: 2
                                        elide: Text.ElideRight
                                        font: Theme.bodySmall
                                        color: Theme.textPrimary
                                    }
                                }
                            }
                        }
                    }

                    Column {
                        visible: entryList.count === 0
                        anchors.centerIn: parent
                        width: parent.width - 24
                        spacing: 10
                        Sticker {
                            anchors.horizontalCenter: parent.horizontalCenter
                            sticker: page._query !== "" ? "thinking_face" : "pencil"
                            size: 56
                        }
                        Text {
                            objectName: "emptyText"
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.Wrap
                            textFormat: Text.PlainText
                            text: page._query !== "" ? "Nothing matches \u201C" + page._query + "\u201D"
                                                     : "Your entries will show up here."
                            font: Theme.body
                            color: Theme.textSecondary
                        }
                    }
                }
            }
        }

        GlassCard {
            id: dayCard
            objectName: "dayCard"
            visible: !page._narrow || !page._showList
            Layout.fillWidth: true
            Layout.fillHeight: true
            radius: Theme.radiusXLarge
            padding: 0

            ColumnLayout {
                anchors.fill: parent
                anchors.margins: 22
                spacing: 14

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 14

                    Text {
                        text: page._d
                        font.family: Theme.display.family
                        font.pixelSize: Theme.px(56)
                        font.weight: Font.DemiBold
                        color: Theme.accent
                    }
                    Column {
                        Layout.fillWidth: true
                        Text {
                            objectName: "weekdayText"
                            width: parent.width
                            text: page._weekdays[page._date.getDay()]
                            font: Theme.headingMedium
                            color: Theme.textPrimary
                            elide: Text.ElideRight
                        }
                        Text {
                            width: parent.width
                            text: U.monthLong[Math.max(page._m - 1, 0)] + " " + page._y
                            font: Theme.bodyStrong
                            color: Theme.textSecondary
                            elide: Text.ElideRight
                        }
                    }
                    TandryButton {
                        visible: page._narrow
                        text: "All entries"
                        icon: "list"
                        variant: "ghost"
                        compact: true
                        onClicked: page._showList = true
                    }
                    TandryIconButton {
                        objectName: "previousDay"
                        icon: "caret-left"
                        size: 44
                        tooltip: "Previous day"
                        onClicked: page._shift(-1)
                    }
                    TandryButton {
                        objectName: "todayButton"
                        text: "Today"
                        compact: true
                        variant: page._isToday ? "ghost" : "secondary"
                        enabled: !page._isToday
                        opacity: page._isToday ? 0.5 : 1
                        onClicked: page.showToday()
                    }
                    TandryIconButton {
                        objectName: "nextDay"
                        icon: "caret-right"
                        size: 44
                        tooltip: "Next day"
                        onClicked: page._shift(1)
                    }
                }

                Flow {
                    id: stickerFlow
                    Layout.fillWidth: true
                    spacing: 8
                    readonly property var stickers: page._entry.stickers || []

                    Repeater {
                        model: parent.stickers
                        delegate: Rectangle {
                            id: cell
                            required property string modelData
                            required property int index
                            objectName: "stickerCell_" + index
                            width: 56
                            height: 56
                            radius: 18
                            color: cellHover.hovered ? Theme.surfaceAlt : "transparent"

                            function remove() { planner.removeSticker(page._y, page._m, page._d, index) }

                            Sticker { anchors.centerIn: parent; sticker: cell.modelData; size: 44 }
                            Rectangle {
                                visible: cellHover.hovered
                                anchors.right: parent.right
                                anchors.top: parent.top
                                width: 20
                                height: 20
                                radius: 10
                                color: Theme.textPrimary
                                Icon { anchors.centerIn: parent; name: "x"; size: 12; color: Theme.surface }
                            }
                            HoverHandler { id: cellHover; cursorShape: Qt.PointingHandCursor }
                            TapHandler {
                                acceptedButtons: Qt.LeftButton
                                onTapped: (point) => {
                                    if (cellHover.hovered && point.position.x > cell.width - 24
                                            && point.position.y < 24)
                                        cell.remove()
                                }
                                onLongPressed: cell.remove()
                            }
                            TapHandler {
                                acceptedButtons: Qt.RightButton
                                acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
                                onTapped: cell.remove()
                            }
                        }
                    }

                    Rectangle {
                        id: addTile
                        objectName: "addSticker"
                        visible: parent.stickers.length < 6
                        width: addRow.implicitWidth + 28
                        height: 56
                        radius: 18
                        color: "transparent"
                        border.width: 2
                        border.color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b,
                                              addHover.hovered ? 0.6 : 0.3)
                        Row {
                            id: addRow
                            anchors.centerIn: parent
                            spacing: 8
                            Icon { anchors.verticalCenter: parent.verticalCenter; name: "sticker"; size: 22; color: Theme.accent }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: stickerFlow.stickers.length === 0 ? "Add a sticker" : "Add"
                                font: Theme.bodyStrong
                                color: Theme.accentStrong
                            }
                        }
                        HoverHandler { id: addHover; cursorShape: Qt.PointingHandCursor }
                        TapHandler {
                            onTapped: {
                                pickerLoader.active = true
                                const picker = pickerLoader.item as StickerPicker
                                picker.open()
                            }
                        }
                    }
                }

                Rectangle {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    radius: Theme.radiusLarge
                    color: Theme.surfaceAlt
                    border.width: editor.activeFocus ? 2 : 0
                    border.color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.5)

                    ScrollView {
                        anchors.fill: parent
                        anchors.margins: 12
                        ScrollBar.vertical.policy: ScrollBar.AsNeeded
                        Component.onCompleted: contentItem.boundsBehavior = Flickable.StopAtBounds

                        TextArea {
                            id: editor
                            objectName: "editor"
                            textFormat: TextEdit.PlainText
                            wrapMode: TextEdit.Wrap
                            background: null
                            padding: 8
                            font.family: Theme.body.family
                            font.pixelSize: Theme.px(16)
                            color: Theme.textPrimary
                            selectionColor: Theme.accentSoft
                            selectedTextColor: Theme.textPrimary
                            placeholderText: page._isToday ? page._prompt : "A note about this day\u2026"
                            placeholderTextColor: Theme.textMuted
                            onTextChanged: page._onTextEdited()
                        }
                    }
                }

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 6
                    readonly property bool showStatus: editor.text !== "" || page._savedAt !== ""

                    Icon {
                        visible: parent.showStatus
                        name: page._saveFailed ? "warning" : saveTimer.running ? "clock" : "cloud-check"
                        size: 16
                        color: page._saveFailed ? Theme.error : Theme.textMuted
                    }
                    Text {
                        objectName: "saveStatus"
                        visible: parent.showStatus
                        Layout.fillWidth: true
                        elide: Text.ElideRight
                        text: page._saveFailed ? "Couldn't save. Your text is kept here."
                              : saveTimer.running ? "Saving\u2026"
                              : page._savedAt !== "" ? "Saved at " + page._savedAt : "Saved"
                        font: Theme.caption
                        color: page._saveFailed ? Theme.error : Theme.textMuted
                    }
                    Item { Layout.fillWidth: !parent.showStatus }
                    Text {
                        objectName: "wordCount"
                        visible: page._wordCount > 0
                        text: page._wordCount + (page._wordCount === 1 ? " word" : " words")
                        font: Theme.caption
                        color: Theme.textMuted
                    }
                }
            }
        }
    }
}

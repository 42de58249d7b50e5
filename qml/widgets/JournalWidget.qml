import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import TandryPlanner

// Today's journal page: the note saves itself shortly after typing stops.
WidgetFrame {
    id: widget

    property var _today: now()
    readonly property int _y: _today.getFullYear()
    readonly property int _m: _today.getMonth() + 1
    readonly property int _d: _today.getDate()
    readonly property var _entry: {
        planner.revision
        return planner.entry(_y, _m, _d)
    }
    readonly property int _streak: {
        planner.revision
        calendarVM.dayStamp
        return planner.journalStreak()
    }
    property var _loaded: null
    property bool _saveFailed: false

    function _stored(y, m, d) {
        return planner.entry(y, m, d).journal || ""
    }

    function _load() {
        _loaded = { y: _y, m: _m, d: _d }
        note.text = _stored(_y, _m, _d)
    }

    // Hands the text to the model for the day it was typed on; says so when it did not stick.
    function _saveNow() {
        saveTimer.stop()
        const day = _loaded
        if (!day)
            return true
        // The model says why a note was refused; the note stays for the next try.
        _saveFailed = !planner.setJournal(day.y, day.m, day.d, note.text)
        return !_saveFailed
    }

    function _dayMoved() {
        _today = now()
        if (_loaded && _loaded.y === _y && _loaded.m === _m && _loaded.d === _d)
            return
        if (saveTimer.running)
            _saveNow()
        _load()
    }

    title: "Journal"
    icon: "notebook"
    headerActionIcon: "sticker"
    headerActionTip: "Add a sticker to today"
    onHeaderAction: {
        picker.active = true
        const chooser = picker.item as StickerPicker
        chooser.open()
    }

    Component.onCompleted: _load()
    // A layout change, a page change or quitting must not lose what was typed.
    Component.onDestruction: {
        if (saveTimer.running)
            _saveNow()
    }
    onClockChanged: _dayMoved()
    // Nor an import or an erase: the note is written before the data is replaced, never after.
    Connections {
        target: typeof dataManager !== "undefined" ? dataManager : null
        function onReplacingChanged() { if (dataManager.replacing && saveTimer.running) widget._saveNow() }
    }

    Connections {
        target: calendarVM
        function onTodayChanged() { widget._dayMoved() }
    }
    Connections {
        target: planner
        function onChanged() {
            if (note.area.activeFocus || saveTimer.running || !widget._loaded)
                return
            const stored = widget._stored(widget._y, widget._m, widget._d)
            if (stored !== note.text)
                note.text = stored
        }
    }

    Timer {
        id: saveTimer
        objectName: "saveTimer"
        interval: 700
        onTriggered: widget._saveNow()
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 8

        RowLayout {
            objectName: "stickerRow"
            Layout.fillWidth: true
            spacing: 2
            clip: true
            visible: (widget._entry.stickers || []).length > 0 || widget._streak > 1

            Repeater {
                model: widget._entry.stickers || []
                Sticker {
                    required property var modelData
                    sticker: modelData
                    size: 30
                    atOnce: true
                }
            }
            Item { Layout.fillWidth: true }
            Text {
                objectName: "streak"
                visible: widget._streak > 1
                // Laid out only while shown: the flame comes from the colour emoji font, which
                // would otherwise be loaded at every start for a line that is not there.
                text: widget._streak > 1 ? "\uD83D\uDD25 " + widget._streak + "-day streak" : ""
                font: Theme.caption
                color: Theme.accentStrong
            }
        }

        TandryTextArea {
            id: note
            objectName: "note"
            Layout.fillWidth: true
            Layout.fillHeight: true
            minimumHeight: 60
            placeholderText: "Write a little about today\u2026"
            onTextChanged: {
                if (!widget._loaded)
                    return
                if (text !== widget._stored(widget._loaded.y, widget._loaded.m, widget._loaded.d))
                    saveTimer.restart()
            }
        }

        Text {
            objectName: "saveError"
            Layout.fillWidth: true
            visible: widget._saveFailed
            text: "Couldn't save this note. It stays here; type again to retry."
            font: Theme.caption
            color: Theme.error
            elide: Text.ElideRight
        }
    }

    // The chooser and its catalogue are made the first time a sticker is added.
    Loader {
        id: picker
        active: false
        sourceComponent: StickerPicker {
            onPicked: stickerId => planner.addSticker(widget._y, widget._m, widget._d, stickerId)
        }
    }
}

import QtQuick
import TandryPlanner
import "../widgets/util.js" as U

// One timed event in an hour grid. A tap opens it; dragging the body moves it by quarter hours
// (and by whole day columns where the host gives a column width); dragging the bottom edge moves
// its end. The block only asks: the host stores the change and rebuilds the grid.
Rectangle {
    id: root

    property var ev: ({})
    property real hourHeight: 60
    property bool compact: false
    property real columnWidth: 0
    property int columnIndex: 0
    property int columnCount: 1

    // Where the block's text and colour bar go: a layer the host lays over all its blocks, so
    // they are drawn in one go after the blocks' grounds rather than one batch per block. A
    // dragged block takes them back to carry them along.
    property Item labelLayer: null
    // Where the resize grip shows while the pointer is on the block, in the coordinates of the
    // block's parent: a layer the host keeps apart from a grid it draws as one picture, so that
    // the pointer passing over blocks does not draw that picture anew.
    property Item pointerLayer: null

    signal openRequested(int id)
    signal moveRequested(int id, int dayDelta, int minuteDelta)
    signal resizeRequested(int id, int minuteDelta)

    readonly property color _c: ev && ev.color ? ev.color : Theme.accent
    readonly property bool _canResize: !(ev && ev.continuesAfter === true)
    readonly property bool _short: height < 40
    readonly property bool _active: ma.dragging
    readonly property int _dayDelta: {
        if (columnWidth <= 0)
            return 0
        const days = _roundHalfUp(_dx / columnWidth)
        return Math.max(-columnIndex, Math.min(columnCount - 1 - columnIndex, days))
    }
    property real _dx: 0
    property real _dy: 0
    property real _dh: 0
    property real _baseHeight: 0
    readonly property bool _textInLayer: labelLayer !== null && !_active

    radius: compact ? 8 : 10
    color: Qt.tint(Theme.card, Qt.rgba(_c.r, _c.g, _c.b, Theme.darkMode ? 0.34 : 0.24))
    border.width: _active ? 2 : 0
    border.color: _c
    z: _active ? 50 : 0

    transform: Translate {
        x: root._active && !ma.resizing ? root._dayDelta * root.columnWidth : 0
        y: root._active && !ma.resizing ? root._snap(root._dy) / 60 * root.hourHeight : 0
    }

    Binding {
        target: root
        property: "height"
        when: ma.dragging && ma.resizing
        value: Math.max(root.hourHeight / 4, root._baseHeight + root._snap(root._dh) / 60 * root.hourHeight)
        restoreMode: Binding.RestoreBindingOrValue
    }

    // Halves go up, toward positive infinity: 0.5 gives 1, -0.5 gives 0.
    function _roundHalfUp(value) {
        return Math.floor(value + 0.5)
    }

    function _snap(px) {
        return _roundHalfUp(px / hourHeight * 4) * 15
    }

    function _clock(mins) {
        const wrapped = ((Math.round(mins) % 1440) + 1440) % 1440
        return U.shortClock(Math.floor(wrapped / 60), wrapped % 60, SettingsManager.use24Hour)
    }

    function _timeLabel() {
        const s = _roundHalfUp((ev.startHour || 0) * 60)
        const e = _roundHalfUp((ev.endHour || 0) * 60)
        return (ev.continuesBefore === true ? "\u2190 " : "") + _clock(s) + " \u2013 " + _clock(e)
                + (ev.continuesAfter === true ? " \u2192" : "")
    }

    // A stored time as whole minutes on a wall clock that runs across days, or the day-relative
    // hour when the text is missing.
    function _wallMinutes(text, fallbackHour) {
        const m = String(text || "").match(/^(\d+)-(\d+)-(\d+)[T ](\d+):(\d+)/)
        if (!m)
            return _roundHalfUp((fallbackHour || 0) * 60)
        const day = Date.UTC(parseInt(m[1], 10), parseInt(m[2], 10) - 1, parseInt(m[3], 10)) / 86400000
        return day * 1440 + parseInt(m[4], 10) * 60 + parseInt(m[5], 10)
    }

    // The pill shows the clock time the drop lands on: the new start, after the day columns
    // crossed (a drag past midnight changes only the clock), or the new end, never less than
    // 15 minutes after the start, as that is what the drop stores.
    function _dropLabel() {
        const start = _wallMinutes(ev.startTime, ev.startHour)
        if (ma.resizing) {
            const end = _wallMinutes(ev.endTime, ev.endHour)
            return "ends " + _clock(Math.max(end + _snap(_dh), start + 15))
        }
        const days = _dayDelta === 0 ? "" : (_dayDelta > 0 ? "+" : "") + _dayDelta + "d "
        return days + _clock(start + _snap(_dy))
    }

    Rectangle {
        z: -1
        visible: root._active
        x: -4
        y: -4
        width: root.width + 8
        height: root.height + 8
        radius: root.radius + 4
        color: Theme.shadowColor
        opacity: 0.18
    }

    // The colour bar goes with the text to the host's layer: drawn after every block's ground,
    // the bars of all the blocks are one batch, where each drawn between two grounds was a
    // draw of its own.
    Rectangle {
        parent: root._textInLayer ? root.labelLayer : root
        x: root._textInLayer ? root.x : 0
        y: root._textInLayer ? root.y : 0
        width: 4
        height: root.height
        visible: root.visible
        color: root._c
    }

    // The text, clipped only when it runs past the block's foot (a clip is a batch of its own).
    // While dragged, the block draws its shadow and, when too short to hold it, its landing
    // pill outside itself.
    Item {
        id: label
        parent: root._textInLayer ? root.labelLayer : root
        x: root._textInLayer ? root.x : 0
        y: root._textInLayer ? root.y : 0
        width: root.width
        height: root.height
        visible: root.visible
        clip: content.y + content.height > height

        Row {
            id: content
            x: 10
            width: root.width - 14
            y: root._short ? (root.height - height) / 2 : (root.compact ? 5 : 7)
            spacing: 5

            Sticker {
                id: blockSticker
                visible: !!root.ev.icon && !root.compact
                sticker: root.ev.icon || ""
                size: root._short ? 16 : 20
            }

            Column {
                width: content.width - (blockSticker.visible ? blockSticker.width + 5 : 0)
                spacing: 1

                Text {
                    objectName: "blockTitle"
                    width: parent.width
                    text: root.ev.title || ""
                    textFormat: Text.PlainText
                    font.family: Theme.fontBody
                    font.pixelSize: Theme.px(root.compact ? 11 : 13)
                    font.bold: true
                    color: Theme.textPrimary
                    elide: Text.ElideRight
                    wrapMode: root._short ? Text.NoWrap : Text.Wrap
                    maximumLineCount: root._short ? 1 : Math.max(1, Math.floor((root.height - 22) / 16))
                }
                Text {
                    objectName: "blockTime"
                    width: parent.width
                    visible: !root._short && root.height >= (root.compact ? 44 : 40)
                    text: root._timeLabel()
                    font.family: Theme.fontBody
                    font.pixelSize: Theme.px(root.compact ? 10 : 11)
                    font.weight: Font.DemiBold
                    color: Theme.textSecondary
                    elide: Text.ElideRight
                }
                Text {
                    width: parent.width
                    visible: !root.compact && !!root.ev.location && root.height >= 64
                    text: root.ev.location || ""
                    textFormat: Text.PlainText
                    font.family: Theme.fontBody
                    font.pixelSize: Theme.px(11)
                    color: Theme.textMuted
                    elide: Text.ElideRight
                }
            }
        }
    }

    Rectangle {
        objectName: "landingPill"
        // Inside the block when it fits, else just below it (a block resized to a quarter hour).
        readonly property bool _fitsInside: root.height >= height + 8
        visible: root._active
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: 4
        anchors.bottomMargin: _fitsInside ? 4 : -(height + 4)
        width: dropLabel.implicitWidth + 12
        height: 20
        radius: 10
        color: root._c

        Text {
            id: dropLabel
            objectName: "dropLabel"
            anchors.centerIn: parent
            text: root._active ? root._dropLabel() : ""
            font.family: Theme.fontBody
            font.pixelSize: Theme.px(10)
            font.bold: true
            color: Theme.textOn(root._c)
        }
    }

    // The resize grip under the pointer, in the host's pointer layer where it gives one.
    Rectangle {
        readonly property bool _inLayer: root.pointerLayer !== null

        parent: _inLayer ? root.pointerLayer : root
        visible: root.visible && root._canResize && ma.containsMouse && !root._active && !root._short
        x: (_inLayer ? root.x : 0) + Math.round((root.width - width) / 2)
        y: (_inLayer ? root.y : 0) + root.height - 3 - height
        width: 24
        height: 4
        radius: 2
        color: root._c
        opacity: 0.7
    }

    MouseArea {
        id: ma
        objectName: "blockGesture"

        property bool dragging: false
        property bool resizing: false
        property bool isMouse: false
        property bool moved: false
        property bool suppressClick: false
        property point start: Qt.point(0, 0)

        function reset() {
            dragging = false
            resizing = false
            moved = false
            preventStealing = false
            root._dx = 0
            root._dy = 0
            root._dh = 0
        }

        function _hostPoint(mouse) {
            return mapToItem(root.parent, mouse.x, mouse.y)
        }

        anchors.fill: parent
        hoverEnabled: true
        pressAndHoldInterval: 380
        cursorShape: {
            if (dragging)
                return resizing ? Qt.SizeVerCursor : Qt.ClosedHandCursor
            if (root._canResize && !root._short && containsMouse && mouseY > root.height - 10)
                return Qt.SizeVerCursor
            return Qt.PointingHandCursor
        }

        onPressed: mouse => {
            suppressClick = false
            isMouse = mouse.source === Qt.MouseEventNotSynthesized
            start = _hostPoint(mouse)
            moved = false
            resizing = root._canResize && !root._short && mouse.y > root.height - (isMouse ? 10 : 18)
            root._baseHeight = root.height
            if (isMouse)
                preventStealing = true
        }
        onPressAndHold: {
            if (isMouse || dragging)
                return
            preventStealing = true
            dragging = true
        }
        onPositionChanged: mouse => {
            if (!pressed)
                return
            const p = _hostPoint(mouse)
            const dx = p.x - start.x
            const dy = p.y - start.y
            if (!dragging && isMouse && (Math.abs(dx) > 5 || Math.abs(dy) > 5))
                dragging = true
            if (!dragging)
                return
            moved = true
            if (resizing) {
                root._dh = dy
            } else {
                root._dx = dx
                root._dy = dy
            }
        }
        // The receiver reschedules the event and rebuilds the grid, which may destroy this
        // block: everything is read first, and nothing of the block is touched after emitting.
        onReleased: {
            const wasDrag = dragging && moved
            const wasResize = resizing
            const id = root.ev.id
            const dm = root._snap(root._dh)
            const mins = root._snap(root._dy)
            const days = root._dayDelta
            const block = root
            suppressClick = dragging || moved
            reset()
            if (!wasDrag || id === undefined)
                return
            if (wasResize) {
                if (dm !== 0)
                    block.resizeRequested(id, dm)
            } else if (mins !== 0 || days !== 0) {
                block.moveRequested(id, days, mins)
            }
        }
        onCanceled: reset()
        onClicked: {
            if (suppressClick) {
                suppressClick = false
                return
            }
            if (root.ev.id !== undefined)
                root.openRequested(root.ev.id)
        }
    }
}

import QtQuick
import QtQuick.Layouts
import TandryPlanner
import "affirmations.js" as Aff

// One affirmation a day: a shuffle per block of days shows every row once per block.
WidgetFrame {
    id: widget

    readonly property var _quotes: Aff.list
    property int _offset: 0
    readonly property int _index: {
        calendarVM.dayStamp
        return pick(dayNumber(now()) + _offset)
    }

    // Days since 1 January 1970 by the calendar date alone (zone and daylight saving ignored).
    function dayNumber(d) {
        return Math.floor(Date.UTC(d.getFullYear(), d.getMonth(), d.getDate()) / 86400000)
    }

    function pick(day) {
        const n = _quotes.length
        const cycle = Math.floor(day / n)
        const position = ((day % n) + n) % n
        return _shuffled(cycle * 7919 + 17)[position]
    }

    // Fisher-Yates from the top, driven by mulberry32.
    function _shuffled(seed) {
        const n = _quotes.length
        const order = []
        for (let i = 0; i < n; ++i)
            order.push(i)
        let s = seed >>> 0
        for (let j = n - 1; j >= 1; --j) {
            s = (s + 0x6D2B79F5) >>> 0
            let t = Math.imul(s ^ (s >>> 15), s | 1)
            t = (t ^ (t + Math.imul(t ^ (t >>> 7), t | 61))) >>> 0
            const u = (t ^ (t >>> 14)) >>> 0
            const k = Math.floor(u / 4294967296 * (j + 1))
            const swap = order[j]
            order[j] = order[k]
            order[k] = swap
        }
        return order
    }

    title: "Today's reminder"
    icon: "heart"

    RowLayout {
        id: quoteRow
        anchors.fill: parent
        spacing: 12

        Sticker {
            objectName: "quoteSticker"
            Layout.alignment: Qt.AlignVCenter
            sticker: widget._quotes[widget._index][1]
            size: Math.min(58, quoteRow.height)
            atOnce: true
        }
        Text {
            objectName: "quoteText"
            Layout.fillWidth: true
            Layout.fillHeight: true
            verticalAlignment: Text.AlignVCenter
            // Set once the row has its size: fitted into none, the text would try each smaller
            // size down to the least, and each size loads a font of its own.
            text: width > 0 && quoteRow.height > 0 ? widget._quotes[widget._index][0] : ""
            font.family: Theme.fontDisplay
            font.pixelSize: Theme.px(19)
            font.weight: Font.Medium
            fontSizeMode: Text.Fit
            minimumPixelSize: 13
            color: Theme.textPrimary
            wrapMode: Text.WordWrap
        }
    }

    TapHandler {
        enabled: !widget.editing
        onTapped: widget._offset++
    }
}

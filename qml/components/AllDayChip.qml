import QtQuick
import TandryPlanner

// One all-day event as a tinted pill: compact in the week's all-day row, full size in the day
// view's banner. A tap asks the host to open the event.
Rectangle {
    id: root

    property var ev: ({})
    property bool compact: false
    readonly property color _c: ev && ev.color ? ev.color : Theme.accent

    signal openRequested(int id)

    radius: compact ? 7 : 10
    color: Qt.tint(Theme.card, Qt.rgba(_c.r, _c.g, _c.b, Theme.darkMode ? 0.38 : 0.28))
    // Clipped only when the title is taller than the chip: a clip keeps a chip out of batches.
    clip: row.height > height

    Rectangle {
        width: 4
        height: root.height
        color: root._c
    }

    Row {
        id: row
        x: root.compact ? 8 : 12
        width: root.width - x - 6
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6

        Sticker {
            id: chipSticker
            anchors.verticalCenter: parent.verticalCenter
            visible: !!root.ev.icon
            sticker: root.ev.icon || ""
            size: root.compact ? 14 : 20
        }
        Text {
            objectName: "chipTitle"
            anchors.verticalCenter: parent.verticalCenter
            width: row.width - (chipSticker.visible ? chipSticker.width + 6 : 0)
            text: (root.ev.recurrenceId > 0 && !root.compact ? "\u21BB  " : "") + (root.ev.title || "")
            textFormat: Text.PlainText
            font.family: Theme.fontBody
            font.pixelSize: Theme.px(root.compact ? 11 : 13)
            font.bold: true
            color: Theme.textPrimary
            elide: Text.ElideRight
        }
    }

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }

    TapHandler {
        gesturePolicy: TapHandler.ReleaseWithinBounds
        onTapped: {
            if (root.ev.id !== undefined)
                root.openRequested(root.ev.id)
        }
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import TandryPlanner

// The top of the day panel: the day's number, name and month, the today and holiday pills,
// and the day's stickers with the add button.
ColumnLayout {
    id: heading

    // The day panel it heads: the selected day and its entry.
    required property var panel

    spacing: 0

    readonly property var _stickers: panel._entry.stickers || []
    // As many sticker cells as a day has shown at most: a day with fewer hides the rest, so a
    // new day hands the kept cells new ids instead of making and dropping them.
    property int _stickerSlots: 0
    on_StickersChanged: _stickerSlots = Math.max(_stickerSlots, _stickers.length)

    RowLayout {
        Layout.fillWidth: true
        Layout.leftMargin: 22
        Layout.rightMargin: 16
        Layout.topMargin: 18
        spacing: 14

        Text {
            objectName: "dayNumber"
            text: String(heading.panel._day.d)
            font.family: Theme.fontDisplay
            font.pixelSize: Theme.px(52)
            font.weight: Font.DemiBold
            color: Theme.accent
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 0

            Text {
                Layout.fillWidth: true
                text: heading.panel._dayNames[heading.panel._date.getDay()]
                font: Theme.headingMedium
                color: Theme.textPrimary
                elide: Text.ElideRight
            }
            Text {
                objectName: "monthYear"
                Layout.fillWidth: true
                text: heading.panel._monthNames[heading.panel._day.m - 1] + " " + heading.panel._day.y
                font: Theme.label
                color: Theme.textMuted
                elide: Text.ElideRight
            }
        }
        Rectangle {
            objectName: "todayPill"
            visible: heading.panel._isToday
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: 8
            implicitWidth: todayText.implicitWidth + 18
            implicitHeight: 26
            radius: 13
            color: Theme.accentSoft

            Text {
                id: todayText
                anchors.centerIn: parent
                text: "Today"
                font: Theme.caption
                color: Theme.accentStrong
            }
        }
    }

    Rectangle {
        objectName: "holidayPill"
        visible: heading.panel._holiday.name !== undefined
        Layout.leftMargin: 20
        Layout.topMargin: 6
        implicitWidth: holidayRow.implicitWidth + 20
        implicitHeight: 32
        radius: 16
        color: Qt.rgba(Theme.secondary.r, Theme.secondary.g, Theme.secondary.b, 0.16)

        Row {
            id: holidayRow
            anchors.centerIn: parent
            spacing: 6

            Sticker {
                anchors.verticalCenter: parent.verticalCenter
                sticker: heading.panel._holiday.sticker || ""
                size: 20
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: heading.panel._holiday.name || ""
                textFormat: Text.PlainText
                font: Theme.label
                color: Theme.textPrimary
            }
        }
    }

    Flow {
        objectName: "stickerStrip"
        Layout.fillWidth: true
        Layout.leftMargin: 18
        Layout.rightMargin: 18
        Layout.topMargin: 12
        spacing: 6

        Repeater {
            model: heading._stickerSlots

            delegate: Item {
                id: stickerCell
                objectName: "stripSticker"

                required property int index
                readonly property string _id: index < heading._stickers.length ? String(heading._stickers[index]) : ""

                visible: index < heading._stickers.length
                width: 46
                height: 46

                Sticker {
                    anchors.centerIn: parent
                    sticker: stickerCell._id
                    size: stickerPress.pressed ? 36 : 42
                    pictureSize: 42
                    Behavior on size {
                        NumberAnimation { duration: Theme.animFast; easing.type: Easing.OutBack }
                    }
                }
                // Made on the first hover: the strip is built again for every day shown.
                Loader {
                    objectName: "stripStickerTip"
                    active: stickerHover.hovered || item !== null
                    sourceComponent: TandryToolTip {
                        text: Stickers.name(stickerCell._id) + " \u2014 right-click or hold to remove"
                        // Bound once made, so showing it goes through the delay.
                        Component.onCompleted: visible = Qt.binding(() => stickerHover.hovered)
                    }
                }
                HoverHandler {
                    id: stickerHover
                }
                TapHandler {
                    id: stickerPress
                    gesturePolicy: TapHandler.ReleaseWithinBounds
                    onLongPressed: heading.panel._removeSticker(stickerCell.index)
                }
                TapHandler {
                    acceptedButtons: Qt.RightButton
                    acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
                    gesturePolicy: TapHandler.ReleaseWithinBounds
                    onTapped: heading.panel._removeSticker(stickerCell.index)
                }
            }
        }

        Rectangle {
            objectName: "addStickerButton"
            visible: heading._stickers.length < 6
            width: 44
            height: 44
            radius: 22
            color: addStickerHover.hovered ? Theme.accentSoft : "transparent"
            border.width: 1.5
            border.color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.45)

            Icon {
                anchors.centerIn: parent
                name: "sticker"
                weight: "duotone"
                size: 22
                color: Theme.accentStrong
            }
            // Made on the first hover: most visits never point at it.
            Loader {
                active: addStickerHover.hovered || item !== null
                sourceComponent: TandryToolTip {
                    text: "Add a sticker"
                    // Bound once made, so showing it goes through the delay.
                    Component.onCompleted: visible = Qt.binding(() => addStickerHover.hovered)
                }
            }
            HoverHandler {
                id: addStickerHover
                cursorShape: Qt.PointingHandCursor
            }
            TapHandler {
                gesturePolicy: TapHandler.ReleaseWithinBounds
                onTapped: heading.panel.pickSticker()
            }
        }
    }
}

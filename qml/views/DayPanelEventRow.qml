import QtQuick
import QtQuick.Layouts
import TandryPlanner

// One event of the day panel's schedule: colour bar, times, title with its icon and repeat mark,
// and the place. A tap opens the event; a long press or a right click asks for its menu.
Rectangle {
    id: eventRow

    // The event's map as the day's list gives it, and its two time lines.
    property var ev: ({})
    property string timeText: ""
    property string timeSubText: ""
    // What the parts below read of the event: each is worked out once per event, and a part
    // is told only when its value changed.
    readonly property color _c: ev.color ? ev.color : Theme.accent
    readonly property bool _repeats: ev.recurrenceId > 0
    readonly property string _icon: ev.icon || ""
    readonly property string _location: ev.location || ""

    signal opened(int eventId)
    signal menuRequested(var ev)

    objectName: "eventRow"
    height: Math.max(58, eventContent.implicitHeight + 18)
    radius: Theme.radiusMedium
    // Only the hover fades: a row handed another event takes its colour at once.
    property real _hover: eventHover.hovered ? 1 : 0
    Behavior on _hover { NumberAnimation { duration: Theme.animFast } }
    readonly property real _restAlpha: Theme.darkMode ? 0.20 : 0.11
    readonly property real _hoverAlpha: Theme.darkMode ? 0.28 : 0.18
    color: Qt.rgba(_c.r, _c.g, _c.b, _restAlpha + (_hoverAlpha - _restAlpha) * _hover)

    Rectangle {
        x: 8
        anchors.verticalCenter: parent.verticalCenter
        width: 4
        height: eventRow.height - 18
        radius: 2
        color: eventRow._c
    }

    RowLayout {
        id: eventContent
        anchors.fill: parent
        anchors.leftMargin: 20
        anchors.rightMargin: 10
        spacing: 10

        Column {
            Layout.preferredWidth: 66
            Layout.alignment: Qt.AlignVCenter

            Text {
                objectName: "timeLabel"
                width: 66
                text: eventRow.timeText
                font: Theme.label
                color: Theme.textPrimary
                elide: Text.ElideRight
            }
            Text {
                objectName: "timeSubLabel"
                width: 66
                visible: text !== ""
                text: eventRow.timeSubText
                font: Theme.caption
                color: Theme.textMuted
                elide: Text.ElideRight
            }
        }

        Column {
            id: details
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            spacing: 2

            Row {
                width: details.width
                spacing: 6

                Sticker {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: eventRow._icon !== ""
                    sticker: eventRow._icon
                    size: 20
                }
                Text {
                    objectName: "eventTitle"
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.max(0, details.width - (eventRow._icon !== "" ? 26 : 0)
                                    - (eventRow._repeats ? 22 : 0))
                    text: eventRow.ev.title || ""
                    textFormat: Text.PlainText
                    font: Theme.bodyStrong
                    color: Theme.textPrimary
                    elide: Text.ElideRight
                }
                // Named only when shown, so a hidden mark draws no picture.
                Icon {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: eventRow._repeats
                    name: eventRow._repeats ? "repeat" : ""
                    size: 15
                    color: Theme.textMuted
                }
            }
            Row {
                visible: eventRow._location !== ""
                spacing: 4

                Icon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: eventRow._location !== "" ? "map-pin" : ""
                    size: 13
                    color: Theme.textMuted
                }
                Text {
                    objectName: "eventLocation"
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.max(0, Math.min(implicitWidth, eventRow.width - 140))
                    text: eventRow._location
                    textFormat: Text.PlainText
                    font: Theme.caption
                    color: Theme.textSecondary
                    elide: Text.ElideRight
                }
            }
        }
    }

    HoverHandler {
        id: eventHover
        cursorShape: Qt.PointingHandCursor
    }
    TapHandler {
        gesturePolicy: TapHandler.ReleaseWithinBounds
        onTapped: eventRow.opened(eventRow.ev.id)
        onLongPressed: eventRow.menuRequested(eventRow.ev)
    }
    TapHandler {
        acceptedButtons: Qt.RightButton
        acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
        gesturePolicy: TapHandler.ReleaseWithinBounds
        onTapped: eventRow.menuRequested(eventRow.ev)
    }
}

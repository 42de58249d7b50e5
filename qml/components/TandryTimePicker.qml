import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// Hour and minute wheels, with an AM/PM column in 12-hour mode. A controlled input: the owner
// binds hours and minutes (24-hour terms) and stores what timeChanged reports.
Item {
    id: root

    property int hours: 12
    property int minutes: 0
    property bool use24Hour: SettingsManager.use24Hour

    readonly property bool _isPM: hours >= 12
    property bool _syncing: false
    property bool _ready: false

    signal timeChanged(int hours, int minutes)

    implicitWidth: 200
    implicitHeight: 200

    function _display12Hour(h) {
        if (h === 0)
            return 12
        return h > 12 ? h - 12 : h
    }

    function _to24Hour(display, isPM) {
        if (isPM)
            return display === 12 ? 12 : display + 12
        return display === 12 ? 0 : display
    }

    // Places the wheels on the bound time without reporting it back.
    function sync() {
        _syncing = true
        hourWheel.model = use24Hour ? 24 : 12
        hourWheel.currentIndex = use24Hour ? hours : _display12Hour(hours) - 1
        minuteWheel.currentIndex = minutes
        // Stand on the time at once instead of spinning there when the popup opens.
        if (_ready) {
            hourWheel.positionViewAtIndex(hourWheel.currentIndex, Tumbler.Center)
            minuteWheel.positionViewAtIndex(minuteWheel.currentIndex, Tumbler.Center)
        }
        _syncing = false
    }

    function _emitTimeChanged(isPM) {
        if (_syncing || !_ready)
            return
        if (hourWheel.currentIndex < 0 || minuteWheel.currentIndex < 0)
            return
        const h = use24Hour ? hourWheel.currentIndex : _to24Hour(hourWheel.currentIndex + 1, isPM)
        const m = minuteWheel.currentIndex
        if (h !== hours || m !== minutes)
            timeChanged(h, m)
    }

    onHoursChanged: sync()
    onMinutesChanged: sync()
    onUse24HourChanged: sync()
    // Ready first so the wheels are placed, not spun; sync() itself keeps them from reporting.
    Component.onCompleted: {
        _ready = true
        sync()
    }

    component WheelItem: Item {
        id: wheelItem

        required property int index
        required property string label
        property Tumbler wheel

        readonly property bool _current: wheel !== null && index === wheel.currentIndex
        readonly property real _distance: {
            if (wheel === null)
                return 0
            const d = Math.abs(index - wheel.currentIndex)
            return d > wheel.visibleItemCount / 2 ? wheel.count - d : d
        }

        width: wheel ? wheel.width : 0
        height: wheel ? wheel.height / wheel.visibleItemCount : 0

        Rectangle {
            anchors.centerIn: parent
            width: parent.width - 4
            height: parent.height - 2
            radius: Theme.radiusSmall
            color: wheelItem._current ? Theme.roseLight : "transparent"

            Behavior on color { ColorAnimation { duration: Theme.animFast } }
        }

        Text {
            anchors.centerIn: parent
            text: wheelItem.label
            font.family: Theme.fontBody
            font.pixelSize: 14
            font.weight: wheelItem._current ? Font.DemiBold : Font.Normal
            color: wheelItem._current ? Theme.textPrimary : Theme.textMuted
            opacity: Math.max(0.3, 1 - wheelItem._distance * 0.3)

            Behavior on color { ColorAnimation { duration: Theme.animFast } }
            Behavior on opacity { NumberAnimation { duration: Theme.animFast } }
        }
    }

    component HalfButton: Rectangle {
        id: halfButton

        property string label
        property bool active
        signal tapped()

        width: 40
        height: 36
        radius: Theme.radiusSmall
        color: active ? Theme.rose : (halfHover.hovered ? Theme.roseLight : "transparent")

        Behavior on color { ColorAnimation { duration: Theme.animFast } }

        Text {
            anchors.centerIn: parent
            text: halfButton.label
            font.family: Theme.fontBody
            font.pixelSize: 11
            font.weight: Font.Medium
            color: halfButton.active ? "#FFFFFF" : Theme.textSecondary

            Behavior on color { ColorAnimation { duration: Theme.animFast } }
        }

        HoverHandler {
            id: halfHover
            cursorShape: Qt.PointingHandCursor
        }

        TapHandler {
            gesturePolicy: TapHandler.ReleaseWithinBounds
            onTapped: halfButton.tapped()
        }
    }

    Rectangle {
        id: background
        anchors.fill: parent
        radius: Theme.radiusLarge
        color: Theme.surfaceAlt
        border.width: 1
        border.color: Qt.rgba(Theme.textMuted.r, Theme.textMuted.g, Theme.textMuted.b, 0.15)

        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 8
            anchors.rightMargin: root.use24Hour ? 8 : 52
            anchors.verticalCenter: parent.verticalCenter
            height: (background.height - 16) / 5
            radius: Theme.radiusSmall
            color: "transparent"
            border.width: 1.5
            border.color: Qt.rgba(Theme.rose.r, Theme.rose.g, Theme.rose.b, 0.3)
        }

        RowLayout {
            anchors.fill: parent
            anchors.margins: 8
            spacing: 0

            Tumbler {
                id: hourWheel
                objectName: "hourWheel"
                Layout.fillHeight: true
                Layout.preferredWidth: root.use24Hour ? 60 : 52
                model: 12
                wrap: true
                visibleItemCount: 5
                delegate: WheelItem {
                    wheel: hourWheel
                    label: root.use24Hour ? String(index).padStart(2, "0") : String(index + 1)
                }
                onCurrentIndexChanged: if (!moving) root._emitTimeChanged(root._isPM)
                onMovingChanged: if (!moving) root._emitTimeChanged(root._isPM)
            }

            Text {
                Layout.alignment: Qt.AlignVCenter
                text: ":"
                font.family: Theme.fontBody
                font.pixelSize: 18
                font.weight: Font.DemiBold
                color: Theme.textPrimary
            }

            Tumbler {
                id: minuteWheel
                objectName: "minuteWheel"
                Layout.fillHeight: true
                Layout.preferredWidth: 60
                model: 60
                wrap: true
                visibleItemCount: 5
                delegate: WheelItem {
                    wheel: minuteWheel
                    label: String(index).padStart(2, "0")
                }
                onCurrentIndexChanged: if (!moving) root._emitTimeChanged(root._isPM)
                onMovingChanged: if (!moving) root._emitTimeChanged(root._isPM)
            }

            Column {
                Layout.alignment: Qt.AlignVCenter
                Layout.leftMargin: 4
                spacing: 4
                visible: !root.use24Hour

                HalfButton {
                    objectName: "amButton"
                    label: "AM"
                    active: !root._isPM
                    onTapped: root._emitTimeChanged(false)
                }
                HalfButton {
                    objectName: "pmButton"
                    label: "PM"
                    active: root._isPM
                    onTapped: root._emitTimeChanged(true)
                }
            }
        }
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import TandryPlanner

// The running focus session at a glance; the button only opens the focus page.
WidgetFrame {
    id: widget

    readonly property bool _active: rightNowVM.isSessionActive
    // The session's clock as last read while the widget showed: a hidden widget follows no
    // tick, so the window draws nothing for it on other pages; shown again, it catches up.
    property int _remainingSeconds: 0
    property real _taskProgress: 0

    function _readTick() {
        if (!visible)
            return
        _remainingSeconds = rightNowVM.remainingSeconds
        _taskProgress = rightNowVM.taskProgress
    }

    onVisibleChanged: _readTick()
    Component.onCompleted: _readTick()

    Connections {
        target: rightNowVM
        function onTimerTick() { widget._readTick() }
    }

    function _mmss(s) {
        const r = s % 60
        return Math.floor(s / 60) + ":" + (r < 10 ? "0" : "") + r
    }

    title: "Focus"
    icon: "timer"

    ColumnLayout {
        anchors.fill: parent
        spacing: 6

        Text {
            objectName: "focusTitle"
            Layout.fillWidth: true
            text: widget._active ? (rightNowVM.currentTask.name || "Focusing") : "Ready to focus?"
            textFormat: Text.PlainText
            font: Theme.title
            color: Theme.textPrimary
            elide: Text.ElideRight
        }
        Text {
            objectName: "focusTime"
            visible: widget._active
            text: widget._mmss(widget._remainingSeconds)
                  + (rightNowVM.isPaused ? "  \u00B7  paused" : " left")
            font.family: Theme.fontDisplay
            font.pixelSize: Theme.px(28)
            font.weight: Font.DemiBold
            color: Theme.accent
        }
        Text {
            visible: !widget._active
            Layout.fillWidth: true
            text: "Plan a few tasks and let Tandry keep time."
            font: Theme.bodySmall
            color: Theme.textSecondary
            wrapMode: Text.WordWrap
        }
        Rectangle {
            id: track
            visible: widget._active
            Layout.fillWidth: true
            implicitHeight: 8
            radius: 4
            color: Theme.accentSoft
            Rectangle {
                width: track.width * widget._taskProgress
                height: parent.height
                radius: 4
                color: Theme.accent
            }
        }
        Item { Layout.fillHeight: true }
        TandryButton {
            objectName: "focusButton"
            compact: true
            text: widget._active ? "Open session" : "Start focusing"
            icon: widget._active ? "arrow-right" : "play"
            variant: widget._active ? "secondary" : "primary"
            onClicked: MainActions.navigate(4)
        }
    }
}

import QtQuick
import QtQuick.Controls
import TandryPlanner
import "focusIcons.js" as FocusIcons

// The running focus session: countdown ring, controls, progress, up next and the queue; after
// the session ends, its summary until a new session starts or the user dismisses it.
Item {
    id: root

    property bool showCompletion: false
    property var completionStats: ({})
    readonly property bool _wasAbandoned: !!completionStats && completionStats.status === "abandoned"

    readonly property var _currentTask: rightNowVM.currentTask || ({})
    readonly property var _nextTask: rightNowVM.nextTask || ({})
    readonly property var _plan: rightNowVM.currentPlan || []

    // What the tick moves, as last read while the running view showed: hidden (another tab or
    // page), the screen follows no tick and the window draws nothing for it; shown again, it
    // catches up at once.
    property int _remainingSeconds: 0
    property real _taskProgress: 0
    property real _sessionProgress: 0

    signal goToPlanBuilder()
    signal abandonRequested()

    function _readTick() {
        if (!runningView.visible)
            return
        _remainingSeconds = rightNowVM.remainingSeconds
        _taskProgress = rightNowVM.taskProgress
        _sessionProgress = rightNowVM.sessionProgress
    }

    function dismissCompletion() {
        showCompletion = false
        completionStats = {}
    }

    // 5400 -> "90:00"; minutes are never folded into hours.
    function _formatTime(totalSeconds) {
        const seconds = Math.max(0, Math.floor(totalSeconds || 0))
        const pad = n => (n < 10 ? "0" : "") + n
        return pad(Math.floor(seconds / 60)) + ":" + pad(seconds % 60)
    }

    function _formatDuration(totalMinutes) {
        return FocusIcons.duration(totalMinutes)
    }

    function _stat(key) {
        return (completionStats && completionStats[key]) || 0
    }

    // Actual against planned minutes, halves rounded up; a missing plan divides by 1.
    function _efficiency() {
        const planned = _stat("totalPlannedMinutes") || 1
        return Math.round(_stat("totalActualMinutes") / planned * 100)
    }

    Connections {
        target: rightNowVM
        function onSessionCompleted(stats) {
            root.completionStats = stats
            root.showCompletion = true
        }
        function onSessionStateChanged() {
            if (rightNowVM.isSessionActive)
                root.dismissCompletion()
        }
        function onTimerTick() {
            root._readTick()
        }
    }

    TandryEmptyState {
        objectName: "sessionEmpty"
        anchors.centerIn: parent
        width: Math.min(320, root.width - 48)
        visible: !rightNowVM.isSessionActive && !root.showCompletion
        icon: "\u23F1"
        title: "No active session"
        subtitle: "Build a plan and start one!"
        actionText: "Go to Plan Builder"
        onActionClicked: root.goToPlanBuilder()
    }

    Flickable {
        id: runningView
        objectName: "runningView"
        anchors.fill: parent
        visible: rightNowVM.isSessionActive && !root.showCompletion
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        contentWidth: width
        contentHeight: runningColumn.implicitHeight + 40
        onVisibleChanged: root._readTick()
        Component.onCompleted: root._readTick()
        ScrollBar.vertical: ScrollBar {
            policy: ScrollBar.AsNeeded
            contentItem: Rectangle {
                implicitWidth: 4
                radius: 2
                color: Theme.textMuted
                opacity: 0.3
            }
        }

        Column {
            id: runningColumn
            width: root.width
            spacing: 16
            topPadding: 16

            Rectangle {
                id: pausedBanner
                objectName: "pausedBanner"
                anchors.horizontalCenter: parent.horizontalCenter
                width: root.width - 32
                height: rightNowVM.isPaused ? 36 : 0
                visible: rightNowVM.isPaused
                radius: Theme.radiusMedium
                color: Qt.rgba(Theme.warning.r, Theme.warning.g, Theme.warning.b, 0.15)

                Text {
                    anchors.centerIn: parent
                    text: "\u23F8  Session Paused"
                    font.family: Theme.fontBody
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                    color: Theme.warning
                }

                // Pulses only while on screen, not after the page has been left, and holds
                // still while the user leaves the window alone.
                AmbientMotion {
                    id: bannerMotion
                }

                SequentialAnimation on opacity {
                    running: bannerMotion.running
                    paused: running && bannerMotion.resting
                    loops: Animation.Infinite
                    onRunningChanged: if (!running) pausedBanner.opacity = 1
                    NumberAnimation { from: 1.0; to: 0.5; duration: 1200; easing.type: Easing.InOutSine }
                    NumberAnimation { from: 0.5; to: 1.0; duration: 1200; easing.type: Easing.InOutSine }
                }
            }

            Item {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 200
                height: 200

                Canvas {
                    id: ring
                    objectName: "ring"
                    anchors.fill: parent
                    antialiasing: true
                    renderStrategy: Canvas.Cooperative

                    property real progress: root._taskProgress
                    property color c1: Theme.rose
                    property color c2: Theme.lavender
                    // The drawn arc's length in pixels along the ring, -1 without one: a tick
                    // that moves its end by less than a pixel draws nothing new.
                    property real _drawnArc: -1
                    readonly property real _ringLength: 2 * Math.PI * (width / 2 - 12)

                    function _arcOf(value) {
                        const p = Math.max(0, Math.min(1, value))
                        return p <= 0.001 ? -1 : p * _ringLength
                    }

                    onProgressChanged: {
                        const arc = _arcOf(progress)
                        if ((arc < 0) !== (_drawnArc < 0) || Math.abs(arc - _drawnArc) >= 1)
                            requestPaint()
                    }
                    onC1Changed: requestPaint()
                    onC2Changed: requestPaint()

                    onPaint: {
                        _drawnArc = _arcOf(progress)
                        const ctx = getContext("2d")
                        const cx = width / 2
                        const cy = height / 2
                        const r = cx - 12
                        ctx.reset()
                        ctx.lineWidth = 8
                        ctx.lineCap = "round"
                        ctx.strokeStyle = Theme.surfaceAlt
                        ctx.beginPath()
                        ctx.arc(cx, cy, r, 0, 2 * Math.PI)
                        ctx.stroke()
                        const p = Math.max(0, Math.min(1, progress))
                        if (p <= 0.001)
                            return
                        const gradient = ctx.createLinearGradient(cx - r, cy, cx + r, cy)
                        gradient.addColorStop(0, c1)
                        gradient.addColorStop(1, c2)
                        ctx.strokeStyle = gradient
                        ctx.beginPath()
                        ctx.arc(cx, cy, r, -Math.PI / 2, -Math.PI / 2 + 2 * Math.PI * p)
                        ctx.stroke()
                    }
                }

                Column {
                    anchors.centerIn: parent
                    spacing: 4

                    Text {
                        objectName: "clockText"
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: root._formatTime(root._remainingSeconds)
                        font.family: Theme.fontBody
                        font.pixelSize: 36
                        font.weight: Font.DemiBold
                        color: rightNowVM.isPaused ? Theme.textMuted : Theme.textPrimary
                    }
                    Text {
                        objectName: "currentName"
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: Math.min(140, implicitWidth)
                        text: root._currentTask.name || ""
                        font.family: Theme.fontBody
                        font.pixelSize: 13
                        font.weight: Font.Medium
                        color: Theme.textSecondary
                        elide: Text.ElideRight
                        horizontalAlignment: Text.AlignHCenter
                        maximumLineCount: 1
                    }
                }
            }

            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 12

                TandryButton {
                    objectName: "pauseButton"
                    variant: "secondary"
                    text: rightNowVM.isPaused ? "Resume" : "Pause"
                    onClicked: rightNowVM.isPaused ? rightNowVM.resumeSession() : rightNowVM.pauseSession()
                }
                TandryIconButton {
                    objectName: "skipButton"
                    anchors.verticalCenter: parent.verticalCenter
                    size: 44
                    iconText: "\u23ED"
                    iconColor: Theme.textSecondary
                    onClicked: rightNowVM.skipCurrentTask()
                }
                TandryButton {
                    objectName: "completeButton"
                    variant: "primary"
                    text: "Complete"
                    onClicked: rightNowVM.completeCurrentTask()
                }
            }

            Column {
                anchors.horizontalCenter: parent.horizontalCenter
                width: root.width - 40
                spacing: 6

                Item {
                    width: parent.width
                    height: Math.max(progressLabel.implicitHeight, positionText.implicitHeight)

                    Text {
                        id: progressLabel
                        text: "Session Progress"
                        font.family: Theme.fontBody
                        font.pixelSize: 12
                        font.weight: Font.Medium
                        color: Theme.textSecondary
                    }
                    Text {
                        id: positionText
                        objectName: "positionText"
                        anchors.right: parent.right
                        text: "Task " + (rightNowVM.currentTaskIndex + 1) + " of " + rightNowVM.totalTasks
                        font: Theme.bodySmall
                        color: Theme.textMuted
                    }
                }

                TandryProgressBar {
                    objectName: "sessionBar"
                    width: parent.width
                    value: root._sessionProgress
                    barHeight: 6
                }
            }

            TandryCard {
                objectName: "upNextCard"
                anchors.horizontalCenter: parent.horizontalCenter
                width: root.width - 32
                padding: 14
                visible: rightNowVM.currentTaskIndex < rightNowVM.totalTasks - 1

                Row {
                    width: parent.width
                    spacing: 12

                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 4
                        height: 36
                        radius: 2
                        color: root._nextTask.color ? root._nextTask.color : Theme.lavender
                    }
                    Column {
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 4 - nextMinutes.width - 2 * parent.spacing
                        spacing: 2

                        Text {
                            text: "Up Next"
                            font.family: Theme.fontBody
                            font.pixelSize: 11
                            font.weight: Font.Medium
                            color: Theme.textMuted
                        }
                        Text {
                            objectName: "nextName"
                            width: parent.width
                            text: root._nextTask.name || ""
                            font.family: Theme.fontBody
                            font.pixelSize: 14
                            font.weight: Font.DemiBold
                            color: Theme.textPrimary
                            elide: Text.ElideRight
                        }
                    }
                    Text {
                        id: nextMinutes
                        anchors.verticalCenter: parent.verticalCenter
                        text: root._nextTask.durationMinutes ? root._nextTask.durationMinutes + "m" : ""
                        font: Theme.bodySmall
                        color: Theme.textMuted
                    }
                }
            }

            Column {
                anchors.horizontalCenter: parent.horizontalCenter
                width: root.width - 32
                spacing: 2

                Text {
                    text: "Task Queue"
                    font.family: Theme.fontBody
                    font.pixelSize: 12
                    font.weight: Font.Medium
                    color: Theme.textSecondary
                    bottomPadding: 4
                }

                Repeater {
                    model: root._plan

                    delegate: Rectangle {
                        id: queueRow

                        required property var modelData
                        required property int index
                        readonly property bool isCurrent: index === rightNowVM.currentTaskIndex
                        readonly property bool isDone: index < rightNowVM.currentTaskIndex

                        objectName: "queueRow_" + index
                        width: parent.width
                        height: 36
                        radius: Theme.radiusSmall
                        color: isCurrent ? Qt.rgba(Theme.rose.r, Theme.rose.g, Theme.rose.b, 0.1) : "transparent"

                        Row {
                            anchors.fill: parent
                            anchors.leftMargin: 12
                            anchors.rightMargin: 12
                            spacing: 8

                            Rectangle {
                                anchors.verticalCenter: parent.verticalCenter
                                width: 6
                                height: 6
                                radius: 3
                                color: queueRow.isDone ? Theme.success
                                     : queueRow.isCurrent ? Theme.rose : Theme.textMuted
                                opacity: queueRow.isDone ? 0.7 : queueRow.isCurrent ? 1.0 : 0.4
                            }
                            Text {
                                objectName: "queueName"
                                anchors.verticalCenter: parent.verticalCenter
                                width: parent.width - 6 - queueMinutes.width - 2 * parent.spacing
                                text: queueRow.modelData.name || ""
                                font.family: Theme.fontBody
                                font.pixelSize: 12
                                font.weight: queueRow.isCurrent ? Font.DemiBold : Font.Normal
                                font.strikeout: queueRow.isDone
                                color: queueRow.isDone ? Theme.textMuted
                                     : queueRow.isCurrent ? Theme.textPrimary : Theme.textSecondary
                                opacity: queueRow.isDone ? 0.5 : 1.0
                                elide: Text.ElideRight
                            }
                            Text {
                                id: queueMinutes
                                anchors.verticalCenter: parent.verticalCenter
                                text: (queueRow.modelData.durationMinutes || 0) + "m"
                                font: Theme.caption
                                color: queueRow.isCurrent ? Theme.rose : Theme.textMuted
                            }
                        }
                    }
                }
            }

            Item {
                width: parent.width
                height: 48

                TandryButton {
                    objectName: "abandonButton"
                    anchors.centerIn: parent
                    variant: "ghost"
                    text: "Abandon Session"
                    onClicked: root.abandonRequested()
                }
            }

            Item {
                width: parent.width
                height: 16
            }
        }
    }

    Flickable {
        id: summaryView
        objectName: "summaryView"
        anchors.fill: parent
        visible: root.showCompletion
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        contentWidth: width
        contentHeight: summaryColumn.implicitHeight + 40

        Column {
            id: summaryColumn
            width: root.width
            spacing: 16
            topPadding: 60

            Text {
                objectName: "summaryEmoji"
                anchors.horizontalCenter: parent.horizontalCenter
                text: root._wasAbandoned ? "\uD83C\uDF31" : "\uD83C\uDF89"
                font.pixelSize: 48
            }
            Text {
                objectName: "summaryTitle"
                anchors.horizontalCenter: parent.horizontalCenter
                text: root._wasAbandoned ? "Session Ended" : "Session Complete!"
                font.family: Theme.fontBody
                font.pixelSize: 26
                font.weight: Font.DemiBold
                color: Theme.rose
            }
            Text {
                objectName: "summaryLine"
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(implicitWidth, root.width - 48)
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: root._wasAbandoned ? "You stopped early. Here's what you got through."
                                         : "Great work! Here's how it went."
                font: Theme.body
                color: Theme.textSecondary
            }
            Item { width: 1; height: 8 }

            TandryCard {
                id: statsCard
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(360, root.width - 48)
                padding: 24

                Column {
                    width: parent.width
                    spacing: 16

                    Item {
                        width: parent.width
                        height: Math.max(totalColumn.implicitHeight, plannedColumn.implicitHeight)

                        Column {
                            id: totalColumn
                            Text {
                                text: "Total Time"
                                font: Theme.bodySmall
                                color: Theme.textMuted
                            }
                            Text {
                                objectName: "totalTime"
                                text: root._formatDuration(root._stat("totalActualMinutes"))
                                font: Theme.headingMedium
                                color: Theme.textPrimary
                            }
                        }
                        Column {
                            id: plannedColumn
                            anchors.right: parent.right
                            Text {
                                anchors.right: parent.right
                                text: "Planned"
                                font: Theme.bodySmall
                                color: Theme.textMuted
                            }
                            Text {
                                objectName: "plannedTime"
                                anchors.right: parent.right
                                text: root._formatDuration(root._stat("totalPlannedMinutes"))
                                font: Theme.headingSmall
                                color: Theme.textSecondary
                            }
                        }
                    }

                    Rectangle {
                        width: parent.width
                        height: 1
                        color: Qt.rgba(Theme.textMuted.r, Theme.textMuted.g, Theme.textMuted.b, 0.1)
                    }

                    Row {
                        width: parent.width

                        Repeater {
                            model: [
                                { key: "completedStat", caption: "Completed", tint: Theme.success,
                                  value: root._stat("tasksCompleted") + "/" + root._stat("totalTasks") },
                                { key: "skippedStat", caption: "Skipped", tint: Theme.textSecondary,
                                  value: String(root._stat("tasksSkipped")) },
                                { key: "efficiencyStat", caption: "Efficiency", tint: Theme.rose,
                                  value: root._efficiency() + "%" }
                            ]

                            delegate: Column {
                                id: stat
                                required property var modelData
                                width: statsCard.width / 3 - 2 * statsCard.padding / 3

                                Text {
                                    objectName: stat.modelData.key
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    text: stat.modelData.value
                                    font.family: Theme.fontBody
                                    font.pixelSize: 18
                                    font.weight: Font.DemiBold
                                    color: stat.modelData.tint
                                }
                                Text {
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    text: stat.modelData.caption
                                    font: Theme.caption
                                    color: Theme.textMuted
                                }
                            }
                        }
                    }
                }
            }

            Item { width: 1; height: 8 }

            TandryButton {
                objectName: "newSessionButton"
                anchors.horizontalCenter: parent.horizontalCenter
                variant: "primary"
                text: "New Session"
                onClicked: {
                    root.dismissCompletion()
                    root.goToPlanBuilder()
                }
            }

            Item { width: 1; height: 24 }
        }
    }
}

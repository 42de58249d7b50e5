import QtQuick
import TandryPlanner
import "../widgets/util.js" as U

// One task in the list: the done check, the title, the class, due, priority and steps chips,
// the link and menu buttons, and the steps once opened. The page keeps the state; taps are
// reported as signals.
Item {
    id: rowItem

    // The list's row (its task under "task"), whether the task is overdue and its steps shown,
    // its visible steps, the day the due line counts from, the calendar feed the class colours
    // come from, and whether the "Add a step" field should take the focus back.
    property var row: ({})
    readonly property var t: row.task || ({})
    property bool overdue: false
    property bool expanded: false
    property var steps: []
    property date today
    property var canvas: null
    property bool keepsStepFocus: false
    readonly property var _priorityNames: ["Urgent", "High", "Medium", "Low"]

    signal editRequested(var taskId)
    signal menuRequested(var task)
    signal toggleRequested(var task)
    signal expandRequested(var taskId, bool open)
    signal linkOpened(string url)
    signal stepToggled(var stepId)
    signal stepRemoved(var step)
    signal stepAdded(var taskId, string title, var reply)
    signal stepFocusTaken()

    objectName: "taskRow_" + t.id
    height: card.height + 4

    Rectangle {
        id: card
        objectName: "taskCard"
        x: 12
        y: 2
        width: parent.width - 24
        height: mainRow.height + 20 + (rowItem.expanded ? stepsPanel.height + 6 : 0)
        radius: 16
        // Clear is the hover colour at no opacity: fading from "transparent" (black at none)
        // would pass through grey.
        color: cardHover.hovered ? Theme.surfaceAlt
                                 : Qt.rgba(Theme.surfaceAlt.r, Theme.surfaceAlt.g, Theme.surfaceAlt.b, 0)
        Behavior on color { ColorAnimation { duration: Theme.animFast } }

        HoverHandler { id: cardHover }
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.LeftButton | Qt.RightButton
            onClicked: mouse => {
                if (mouse.button === Qt.RightButton) {
                    if (mouse.source === Qt.MouseEventNotSynthesized)
                        rowItem.menuRequested(rowItem.t)
                } else {
                    rowItem.editRequested(rowItem.t.id)
                }
            }
            onPressAndHold: rowItem.menuRequested(rowItem.t)
        }

        Row {
            id: mainRow
            x: 8
            y: 10
            width: parent.width - 16
            spacing: 6

            Item {
                id: check
                objectName: "check"
                width: 44
                height: 44
                Rectangle {
                    anchors.centerIn: parent
                    width: 26
                    height: 26
                    radius: 13
                    scale: checkArea.pressed ? 0.85 : 1.0
                    color: rowItem.t.isCompleted ? Theme.success : "transparent"
                    border.width: rowItem.t.isCompleted ? 0 : 2
                    border.color: rowItem.overdue ? Theme.error
                                                  : checkArea.containsMouse ? Theme.accent : Theme.textMuted
                    Behavior on scale { NumberAnimation { duration: Theme.animFast } }
                    Behavior on color { ColorAnimation { duration: Theme.animFast } }
                    Icon {
                        anchors.centerIn: parent
                        visible: rowItem.t.isCompleted || checkArea.containsMouse
                        name: "check"
                        size: 15
                        weight: "fill"
                        color: rowItem.t.isCompleted ? "#FFFFFF" : Theme.accent
                    }
                }
                MouseArea {
                    id: checkArea
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: rowItem.toggleRequested(rowItem.t)
                }
            }

            Column {
                width: mainRow.width - 44 - 6 - (!!rowItem.t.url ? 46 : 0) - 46
                spacing: 6
                topPadding: 10

                Text {
                    objectName: "taskTitle"
                    width: parent.width
                    text: rowItem.t.title || ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    font.family: Theme.fontBody
                    font.pixelSize: Theme.px(15)
                    font.bold: true
                    font.strikeout: rowItem.t.isCompleted === true
                    color: rowItem.t.isCompleted ? Theme.textMuted : Theme.textPrimary
                }

                Flow {
                    width: parent.width
                    spacing: 6

                    Chip {
                        visible: !!rowItem.t.course
                        width: courseName.implicitWidth + 26
                        Rectangle {
                            x: 8
                            anchors.verticalCenter: parent.verticalCenter
                            width: 8
                            height: 8
                            radius: 4
                            color: U.courseColor(rowItem.t.course, Theme.eventPalette, rowItem.canvas)
                        }
                        Text {
                            id: courseName
                            x: 20
                            anchors.verticalCenter: parent.verticalCenter
                            text: rowItem.t.course || ""
                            textFormat: Text.PlainText
                            font: Theme.caption
                            color: Theme.textSecondary
                        }
                    }
                    Chip {
                        objectName: "dueChip"
                        visible: !!rowItem.t.dueDate
                        width: dueRow.implicitWidth + 16
                        color: rowItem.overdue ? Qt.rgba(Theme.error.r, Theme.error.g, Theme.error.b, 0.12)
                                               : Theme.surfaceAlt
                        Row {
                            id: dueRow
                            anchors.centerIn: parent
                            spacing: 4
                            Icon {
                                anchors.verticalCenter: parent.verticalCenter
                                name: "clock"
                                size: 13
                                color: rowItem.overdue ? Theme.error : Theme.textMuted
                            }
                            Text {
                                objectName: "dueText"
                                anchors.verticalCenter: parent.verticalCenter
                                text: { rowItem.today; return U.dueLabel(rowItem.t, SettingsManager.use24Hour) }
                                font: Theme.caption
                                color: rowItem.overdue ? Theme.error : Theme.textSecondary
                            }
                        }
                    }
                    Chip {
                        id: priorityChip
                        readonly property color tone: Theme.priorityColors[rowItem.t.priority] || Theme.textMuted
                        visible: !rowItem.t.isCompleted && (rowItem.t.priority === 0 || rowItem.t.priority === 1)
                        width: priorityRow.implicitWidth + 16
                        color: Qt.rgba(tone.r, tone.g, tone.b, 0.16)
                        Row {
                            id: priorityRow
                            anchors.centerIn: parent
                            spacing: 4
                            Icon {
                                anchors.verticalCenter: parent.verticalCenter
                                name: "flag"
                                size: 13
                                weight: "fill"
                                color: priorityChip.tone
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: rowItem._priorityNames[rowItem.t.priority] || ""
                                font: Theme.caption
                                color: Theme.textSecondary
                            }
                        }
                    }
                    Chip {
                        objectName: "stepsChip"
                        visible: rowItem.t.subtaskCount > 0
                        width: stepsRow.implicitWidth + 16
                        color: rowItem.expanded ? Theme.accentSoft : Theme.surfaceAlt
                        Row {
                            id: stepsRow
                            anchors.centerIn: parent
                            spacing: 4
                            Icon {
                                anchors.verticalCenter: parent.verticalCenter
                                name: "list-checks"
                                size: 13
                                color: Theme.textMuted
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: rowItem.t.completedSubtaskCount + "/" + rowItem.t.subtaskCount
                                font: Theme.caption
                                color: Theme.textSecondary
                            }
                            Icon {
                                anchors.verticalCenter: parent.verticalCenter
                                name: rowItem.expanded ? "caret-up" : "caret-down"
                                size: 12
                                color: Theme.textMuted
                            }
                        }
                        MouseArea {
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: rowItem.expandRequested(rowItem.t.id, !rowItem.expanded)
                        }
                    }
                }
            }

            TandryIconButton {
                id: linkButton
                objectName: "linkButton"
                visible: !!rowItem.t.url
                icon: "arrow-square-out"
                size: 40
                iconColor: Theme.textSecondary
                tooltip: "Open in Canvas"
                onClicked: rowItem.linkOpened(rowItem.t.url)
            }
            TandryIconButton {
                objectName: "moreButton"
                icon: "dots-three-vertical"
                size: 40
                iconColor: Theme.textMuted
                tooltip: "More"
                onClicked: rowItem.menuRequested(rowItem.t)
            }
        }

        TaskStepsPanel {
            id: stepsPanel
            visible: rowItem.expanded
            x: 62
            y: mainRow.y + mainRow.height + 6
            width: parent.width - 62 - 16
            steps: rowItem.steps
            keepsFocus: rowItem.keepsStepFocus
            onEditRequested: rowItem.editRequested(rowItem.t.id)
            onStepToggled: stepId => rowItem.stepToggled(stepId)
            onStepRemoved: step => rowItem.stepRemoved(step)
            onStepAdded: (title, reply) => rowItem.stepAdded(rowItem.t.id, title, reply)
            onFocusTaken: rowItem.stepFocusTaken()
        }
    }

    component Chip: Rectangle {
        height: 24
        radius: 12
        color: Theme.surfaceAlt
    }
}

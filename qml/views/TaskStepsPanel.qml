import QtQuick
import TandryPlanner

// The steps under an opened task: each with its own check, title and remove button, then the
// "Add a step" field. The page owns the steps; toggles, removals and new titles are reported.
Column {
    id: stepsPanel

    // The task's visible steps, and whether the "Add a step" field should take the focus back
    // (set after a step was added, as the list may have built the rows anew).
    property var steps: []
    property bool keepsFocus: false

    signal editRequested()
    signal stepToggled(var stepId)
    signal stepRemoved(var step)
    // The host stores the step and sets `reply.stored`; the field empties only then, so a step
    // the store refused stays typed.
    signal stepAdded(string title, var reply)
    signal focusTaken()

    objectName: "stepsPanel"
    spacing: 2

    Repeater {
        model: stepsPanel.steps
        delegate: Item {
            id: stepRow
            required property var modelData
            objectName: "step_" + modelData.id
            width: stepsPanel.width
            height: 36

            MouseArea {
                anchors.fill: parent
                onClicked: stepsPanel.editRequested()
            }
            Item {
                id: stepCheck
                objectName: "stepCheck"
                width: 36
                height: 36
                Rectangle {
                    anchors.centerIn: parent
                    width: 20
                    height: 20
                    radius: 6
                    color: stepRow.modelData.isCompleted ? Theme.success : "transparent"
                    border.width: stepRow.modelData.isCompleted ? 0 : 2
                    border.color: Theme.textMuted
                    Icon {
                        anchors.centerIn: parent
                        visible: stepRow.modelData.isCompleted
                        name: "check"
                        size: 12
                        weight: "fill"
                        color: "#FFFFFF"
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: stepsPanel.stepToggled(stepRow.modelData.id)
                }
            }
            Text {
                x: 40
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 40 - 36
                text: stepRow.modelData.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.family: Theme.fontBody
                font.pixelSize: Theme.px(14)
                font.strikeout: stepRow.modelData.isCompleted === true
                color: stepRow.modelData.isCompleted ? Theme.textMuted : Theme.textPrimary
            }
            TandryIconButton {
                objectName: "removeStep"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                icon: "x"
                size: 32
                iconColor: Theme.textMuted
                tooltip: "Remove step"
                onClicked: stepsPanel.stepRemoved(stepRow.modelData)
            }
        }
    }

    Item {
        width: stepsPanel.width
        height: 36
        Icon {
            x: 10
            anchors.verticalCenter: parent.verticalCenter
            name: "plus"
            size: 16
            color: Theme.textMuted
        }
        TextInput {
            id: stepInput
            objectName: "stepInput"
            readonly property bool _keepsFocus: stepsPanel.keepsFocus
            x: 40
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 40
            font: Theme.bodySmall
            color: Theme.textPrimary
            clip: true
            // Once the list has settled, after it gave the focus to a row of its own;
            // a field whose row the list let go of is out of the window.
            on_KeepsFocusChanged: if (_keepsFocus) Qt.callLater(_takeFocusBack)
            function _takeFocusBack() {
                if (!_keepsFocus || !Window.window)
                    return
                forceActiveFocus()
                stepsPanel.focusTaken()
            }
            onAccepted: {
                const title = text.trim()
                if (title === "")
                    return
                const reply = { stored: false }
                stepsPanel.stepAdded(title, reply)
                if (reply.stored)
                    text = ""
            }
            Text {
                anchors.fill: parent
                visible: stepInput.text === ""
                text: "Add a step"
                font: Theme.bodySmall
                color: Theme.textMuted
            }
        }
    }
}

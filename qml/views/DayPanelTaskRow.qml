import QtQuick
import QtQuick.Layouts
import TandryPlanner

// One task due on the day panel's day: a done toggle, the title and due line, and the link
// button when the task carries a web address.
Rectangle {
    id: taskRow

    // The task's map, the line under its title, and whether its link may be opened.
    property var task: ({})
    property string dueText: ""
    property bool linkShown: false
    readonly property var _task: task
    readonly property bool _done: _task.isCompleted === true

    signal linkOpened(string url)

    objectName: "taskRow"
    height: 52
    radius: Theme.radiusMedium
    color: taskHover.hovered ? Theme.accentSoft
                             : Qt.rgba(Theme.secondary.r, Theme.secondary.g, Theme.secondary.b,
                                       Theme.darkMode ? 0.14 : 0.08)

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 6
        anchors.rightMargin: 6
        spacing: 6

        TandryIconButton {
            objectName: "taskToggle"
            size: 38
            icon: taskRow._done ? "check-circle" : "circle"
            iconWeight: taskRow._done ? "fill" : "regular"
            iconColor: taskRow._done ? Theme.success : Theme.textSecondary
            tooltip: taskRow._done ? "Mark not done" : "Mark done"
            onClicked: taskVM.toggleCompleted(taskRow._task.id)
        }
        Column {
            Layout.fillWidth: true

            Text {
                width: parent.width
                text: taskRow._task.title || ""
                textFormat: Text.PlainText
                font.family: Theme.fontBody
                font.pixelSize: Theme.px(15)
                font.bold: true
                font.strikeout: taskRow._done
                color: taskRow._done ? Theme.textMuted : Theme.textPrimary
                elide: Text.ElideRight
            }
            Text {
                width: parent.width
                text: taskRow.dueText
                      + (taskRow._task.course ? "  \u00B7  " + taskRow._task.course : "")
                textFormat: Text.PlainText
                font: Theme.caption
                color: Theme.textMuted
                elide: Text.ElideRight
            }
        }
        TandryIconButton {
            objectName: "taskLink"
            visible: taskRow.linkShown
            size: 34
            icon: "arrow-square-out"
            tooltip: "Open in Canvas"
            onClicked: taskRow.linkOpened(taskRow._task.url)
        }
    }

    HoverHandler {
        id: taskHover
    }
}

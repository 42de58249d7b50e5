import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import TandryPlanner
import "util.js" as U

// Open tasks that are overdue or due within the week, overdue first, ticked off in place.
WidgetFrame {
    id: widget

    // The task list's revision as last seen while the widget shows: behind a hidden home page
    // the list is not read again for every change, only once when the page shows.
    property var _seenTasks: ({ revision: 0 })
    readonly property int _tasksRevision: {
        const current = taskVM.revision
        // Shown: visible and, in the main window, its current page (home is page 0; a page
        // that is being left is still visible while the next one is built; -1: no window).
        if (visible && MainActions.currentPage <= 0)
            _seenTasks.revision = current
        return _seenTasks.revision
    }
    // A list model: its rows become values only as they are shown.
    readonly property var _tasks: {
        _tasksRevision
        calendarVM.dayStamp
        return taskVM.dueSoon(7)
    }

    // Only web links leave the planner; an imported task may carry anything.
    function isWebLink(url) {
        return /^https?:\/\/\S+$/i.test(String(url || ""))
    }

    title: "Due soon"
    icon: "graduation-cap"
    headerActionIcon: "arrow-right"
    headerActionTip: "Open Tasks"
    onHeaderAction: MainActions.navigate(2)

    // Made only while there is nothing to show.
    Loader {
        objectName: "emptyState"
        anchors.centerIn: parent
        active: dueList.count === 0
        visible: active
        sourceComponent: Column {
            spacing: 6

            Sticker {
                anchors.horizontalCenter: parent.horizontalCenter
                sticker: "party_popper"
                size: 52
                atOnce: true
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "All caught up!"
                font: Theme.bodyStrong
                color: Theme.textSecondary
            }
        }
    }

    ListView {
        id: dueList
        objectName: "dueList"
        anchors.fill: parent
        visible: count > 0
        // At rest at its top the list shows the rows that fit whole and hides the rest, so it
        // needs no clip: a clipped list makes the renderer build pipelines of its own. Scrolled
        // or moving, it clips what runs past its edges.
        readonly property bool resting: !moving && contentY <= originY
        clip: contentHeight > height && !resting
        spacing: 6
        boundsBehavior: Flickable.StopAtBounds
        // Rows are made as they scroll into view, not a screenful ahead: the list shows two or
        // three, and most starts never scroll it.
        cacheBuffer: 0
        model: widget._tasks
        // The list shows no highlight: one that glides after the current row would run frames
        // after every change with nothing to show.
        highlightFollowsCurrentItem: false

        delegate: RowLayout {
            id: row
            required property int index
            required property int taskId
            required property string title
            required property string dueDate
            required property string dueTime
            required property string course
            required property string url
            readonly property bool _overdue: U.isOverdue(row, widget.today)

            objectName: "dueRow_" + index
            width: ListView.view.width
            height: 50
            visible: !dueList.resting || y - dueList.originY + height <= dueList.height
            spacing: 6

            TandryIconButton {
                objectName: "tick"
                size: 36
                icon: "circle"
                iconWeight: "regular"
                iconColor: Theme.textSecondary
                tooltip: "Mark done"
                onClicked: taskVM.toggleCompleted(row.taskId)
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 0
                Text {
                    objectName: "taskTitle"
                    Layout.fillWidth: true
                    text: row.title
                    textFormat: Text.PlainText
                    font: Theme.bodyStrong
                    color: Theme.textPrimary
                    elide: Text.ElideRight
                }
                Text {
                    objectName: "dueLine"
                    Layout.fillWidth: true
                    text: U.dueLabel(row, SettingsManager.use24Hour, widget.today)
                          + (row.course ? "  \u00B7  " + row.course : "")
                    textFormat: Text.PlainText
                    font: Theme.caption
                    color: row._overdue ? Theme.error : Theme.textMuted
                    elide: Text.ElideRight
                }
            }
            // Made only for the tasks that carry a link.
            Loader {
                objectName: "openLink"
                active: !!row.url
                visible: active
                enabled: widget.isWebLink(row.url)
                sourceComponent: TandryIconButton {
                    size: 34
                    icon: "arrow-square-out"
                    tooltip: "Open in Canvas"
                    onClicked: {
                        if (widget.isWebLink(row.url))
                            Qt.openUrlExternally(row.url)
                    }
                }
            }
        }
    }
}

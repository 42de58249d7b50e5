import QtQuick
import QtQuick.Controls
import TandryPlanner
import "../widgets/util.js" as U

// The task screen: smart lists, classes and categories on the left, the chosen list grouped into
// due buckets on the right, quick add, steps, and Undo for completing and deleting.
Item {
    id: page
    objectName: "tasksPage"

    property string filter: "todo"
    property var _hidden: ({})
    property var _expanded: ({})
    // The task whose "Add a step" field keeps the focus after Enter: adding a step may build the
    // list's rows anew, and the new row's field then takes the focus back.
    property int _stepFocusTask: -1
    property string _quickDue: ""
    // Local midnight of the day the buckets are counted from; moved on at midnight.
    property date today: _midnight(new Date())

    readonly property bool _narrow: width < 900
    readonly property var canvas: typeof canvasSync !== "undefined" ? canvasSync : null
    // Set once the page has told the model how to list; nothing is read from it before.
    property bool _listed: false
    // The rows of the filter and the count of every entry, worked out by the model over its
    // list whenever the list, the filter, the hidden tasks or the day change. The rows are the
    // list's model: a row becomes a map only when the list shows it, not every task.
    readonly property var _arranged: {
        taskVM.revision
        return _listed ? taskVM.arrange(filter, _hidden, _isoDay(today)) : null
    }
    readonly property var _rows: _arranged
    readonly property var _counts: _arranged ? _arranged.counts : ({})
    readonly property string _filterTitle: _titleOf(filter, categoryVM.categories)
    readonly property var _courses: {
        taskVM.revision
        return _listed ? taskVM.courses() : []
    }
    readonly property var _smartLists: [
        { key: "todo", label: "To do", pill: "To do", icon: "list-checks" },
        { key: "today", label: "Today", pill: "Today", icon: "sun" },
        { key: "week", label: "Next 7 days", pill: "Next 7 days", icon: "calendar-dots" },
        { key: "nodate", label: "No due date", pill: "No date", icon: "hourglass" },
        { key: "done", label: "Done", pill: "Done", icon: "check-circle" }
    ]

    function newTask() {
        taskDialog.openCreate()
    }

    function openTask(taskId) {
        taskDialog.openEdit(taskId)
    }

    Component.onCompleted: {
        // Every top-level task, completed ones too, by due date; one reload for all four.
        taskVM.setListOptions("", -1, "dueDate", true)
        _listed = true
    }

    // ---- Dates ------------------------------------------------------------------------------

    function _midnight(d) {
        return new Date(d.getFullYear(), d.getMonth(), d.getDate())
    }

    function _dayDiff(task) {
        if (!task.dueDate)
            return null
        return Math.round((U.parseDay(task.dueDate).getTime() - today.getTime()) / 86400000)
    }

    function _isOverdue(task) {
        const diff = _dayDiff(task)
        return !task.isCompleted && diff !== null && diff < 0
    }

    function _isoDay(d) {
        return d.getFullYear() + "-" + U.pad2(d.getMonth() + 1) + "-" + U.pad2(d.getDate())
    }

    Timer {
        id: midnightTimer
        running: true
        repeat: false
        interval: {
            const next = new Date(page.today.getFullYear(), page.today.getMonth(),
                                  page.today.getDate() + 1)
            return Math.max(1000, next.getTime() - Date.now() + 1000)
        }
        onTriggered: {
            page.today = page._midnight(new Date())
            restart()
        }
    }

    // ---- Filtering and grouping -------------------------------------------------------------

    // How many tasks an entry of the summary matches (the model's arrange() counts every key the
    // page shows; the rail reads them the same way).
    function _count(key) {
        return rail.countOf(key)
    }

    function _titleOf(key, categories) {
        for (const entry of _smartLists) {
            if (entry.key === key)
                return entry.label
        }
        if (key.startsWith("course:"))
            return key.substring(7)
        if (key.startsWith("cat:")) {
            const id = key.substring(4)
            for (let i = 0; i < categories.length; ++i) {
                if (String(categories[i].id) === id)
                    return categories[i].name
            }
        }
        return "Tasks"
    }

    function _summary() {
        if (filter === "done")
            return _count("done") + " finished"
        const open = _count("todo")
        if (open === 0)
            return "Nothing to do \u2014 enjoy it!"
        const due = _count("today")
        return open + " to do" + (due > 0 ? "  \u00B7  " + due + " due today or overdue" : "")
    }

    // ---- Actions ----------------------------------------------------------------------------

    function _quickAdd() {
        const title = quickInput.text.trim()
        if (title === "")
            return
        const map = { title: title, priority: 2 }
        if (_quickDue === "today")
            map.dueDate = _isoDay(today)
        else if (_quickDue === "tomorrow")
            map.dueDate = _isoDay(new Date(today.getFullYear(), today.getMonth(), today.getDate() + 1))
        if (filter.startsWith("cat:"))
            map.categoryId = parseInt(filter.substring(4), 10)
        // A task that was not stored keeps its text, so nothing typed is lost; the model says why.
        if (taskVM.createTask(map) > 0)
            quickInput.text = ""
        quickInput.forceActiveFocus()
    }

    function _setCompleted(id, completed) {
        const current = taskVM.getTask(id)
        if (current.id !== undefined && current.isCompleted !== completed)
            taskVM.toggleCompleted(id)
    }

    // Undo restores the state from before the tap instead of toggling again, so a task reopened
    // in the meantime is not completed by it.
    function _toggle(task) {
        const id = task.id
        const wasCompleted = task.isCompleted
        if (!taskVM.toggleCompleted(id))
            return
        if (!wasCompleted)
            MainActions.undoable("Done: \u201C" + task.title + "\u201D", () => page._setCompleted(id, false))
    }

    function _hide(id, hidden) {
        const copy = Object.assign({}, _hidden)
        if (hidden)
            copy[id] = true
        else
            delete copy[id]
        _hidden = copy
    }

    function _deleteWithUndo(task) {
        const id = task.id
        _hide(id, true)
        MainActions.undoable("Deleted \u201C" + task.title + "\u201D",
                           () => page._hide(id, false),
                           () => {
                               taskVM.deleteTask(id)
                               page._hide(id, false)
                           })
    }

    function _removeStepWithUndo(step) {
        const id = step.id
        _hide(id, true)
        MainActions.undoable("Removed step \u201C" + step.title + "\u201D",
                           () => page._hide(id, false),
                           () => {
                               taskVM.deleteTask(id)
                               page._hide(id, false)
                           })
    }

    // The new step's row, built anew with the list, takes the focus back for the next step.
    // True when the step was stored.
    function _addStep(taskId, title) {
        _stepFocusTask = taskId
        const stored = taskVM.addSubtask(taskId, title) > 0
        Qt.callLater(_endStepFocus)
        return stored
    }

    function _endStepFocus() {
        _stepFocusTask = -1
    }

    function _setExpanded(id, open) {
        const copy = Object.assign({}, _expanded)
        copy[id] = open
        _expanded = copy
    }

    // Only web links leave the planner; anything else an import may carry is ignored.
    function _openLink(url) {
        if (/^https?:\/\/\S+$/i.test(String(url)))
            Qt.openUrlExternally(url)
    }

    Shortcut {
        sequence: "Ctrl+L"
        enabled: page.visible
        onActivated: quickInput.forceActiveFocus()
    }

    // ---- Screen -----------------------------------------------------------------------------

    // Sizes follow what the page shows, never `visible`, which is false while the page itself is
    // hidden: the page built ahead is laid out as it will be shown, and showing it moves nothing.
    Row {
        anchors.fill: parent
        spacing: 14

        TasksRail {
            id: rail
            visible: !page._narrow
            width: page._narrow ? 0 : 250
            height: parent.height
            filter: page.filter
            smartLists: page._smartLists
            courses: page._courses
            counts: page._counts
            canvas: page.canvas
            onFilterPicked: key => page.filter = key
            onSyllabusImportRequested: MainActions.openSyllabusImport()
        }

        GlassCard {
            id: listCard
            width: parent.width - (page._narrow ? 0 : rail.width + 14)
            height: parent.height
            radius: Theme.radiusXLarge
            padding: 0

            Column {
                id: listHead
                width: listCard.width
                topPadding: 20
                spacing: 12

                Item {
                    x: 22
                    width: parent.width - 44
                    height: Math.max(headingColumn.implicitHeight, newButton.height)

                    Column {
                        id: headingColumn
                        anchors.left: parent.left
                        anchors.right: newButton.left
                        anchors.rightMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 2
                        Text {
                            objectName: "filterTitle"
                            width: parent.width
                            text: page._filterTitle
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font: Theme.headingMedium
                            color: Theme.textPrimary
                        }
                        Text {
                            objectName: "summary"
                            width: parent.width
                            text: page._summary()
                            font: Theme.bodySmall
                            color: Theme.textSecondary
                        }
                    }
                    TandryButton {
                        id: newButton
                        objectName: "newTaskButton"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        text: "New task"
                        icon: "plus"
                        variant: "primary"
                        onClicked: taskDialog.openCreate()
                    }
                }

                Flickable {
                    objectName: "filterPills"
                    visible: page._narrow
                    x: 22
                    width: parent.width - 44
                    height: page._narrow ? 46 : 0
                    contentWidth: pillRow.implicitWidth
                    flickableDirection: Flickable.HorizontalFlick
                    boundsBehavior: Flickable.StopAtBounds
                    clip: true

                    Row {
                        id: pillRow
                        spacing: 8
                        Repeater {
                            model: page._smartLists
                            delegate: PillChoice {
                                required property var modelData
                                text: modelData.pill
                                on: page.filter === modelData.key
                                onPicked: page.filter = modelData.key
                            }
                        }
                        Repeater {
                            model: page._courses
                            delegate: PillChoice {
                                required property var modelData
                                text: modelData.name
                                on: page.filter === "course:" + modelData.name
                                onPicked: page.filter = "course:" + modelData.name
                            }
                        }
                    }
                }

                Rectangle {
                    objectName: "quickAdd"
                    visible: page.filter !== "done"
                    x: 22
                    width: parent.width - 44
                    height: page.filter !== "done" ? 56 : 0
                    radius: 18
                    color: Theme.surfaceAlt
                    border.width: quickInput.activeFocus ? 2 : 0
                    border.color: Theme.accent

                    Row {
                        anchors.fill: parent
                        anchors.leftMargin: 14
                        anchors.rightMargin: 8
                        spacing: 10

                        Icon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "plus-circle"
                            size: 22
                            color: Theme.accent
                        }
                        TextInput {
                            id: quickInput
                            objectName: "quickInput"
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width - 22 - dueChips.width - addButton.width - 40
                            font: Theme.body
                            color: Theme.textPrimary
                            selectionColor: Theme.accentSoft
                            clip: true
                            onAccepted: page._quickAdd()

                            Text {
                                anchors.fill: parent
                                visible: quickInput.text === ""
                                text: "Add a task\u2026"
                                font: Theme.body
                                color: Theme.textMuted
                                elide: Text.ElideRight
                            }
                        }
                        Row {
                            id: dueChips
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 6
                            Repeater {
                                model: [{ label: "No date", value: "" }, { label: "Today", value: "today" },
                                    { label: "Tomorrow", value: "tomorrow" }]
                                delegate: Rectangle {
                                    id: dueChip
                                    required property var modelData
                                    readonly property bool chosen: page._quickDue === modelData.value
                                    objectName: "due_" + (modelData.value || "none")
                                    height: 34
                                    radius: 17
                                    width: chipText.implicitWidth + 22
                                    color: chosen ? Theme.accent : "transparent"
                                    border.width: chosen ? 0 : 1
                                    border.color: Theme.divider
                                    Text {
                                        id: chipText
                                        anchors.centerIn: parent
                                        text: dueChip.modelData.label
                                        font: Theme.label
                                        color: parent.chosen ? Theme.onAccent : Theme.textSecondary
                                    }
                                    HoverHandler { cursorShape: Qt.PointingHandCursor }
                                    TapHandler { onTapped: page._quickDue = modelData.value }
                                }
                            }
                        }
                        TandryIconButton {
                            id: addButton
                            objectName: "quickAddButton"
                            anchors.verticalCenter: parent.verticalCenter
                            icon: "arrow-right"
                            variant: "filled"
                            size: 40
                            tooltip: "Add (Enter)"
                            enabled: quickInput.text.trim() !== ""
                            opacity: enabled ? 1.0 : 0.4
                            onClicked: page._quickAdd()
                        }
                    }
                }
            }

            ListView {
                id: list
                objectName: "taskList"
                // No highlight glides after the current row: it would draw frames with nothing to show.
                highlightFollowsCurrentItem: false
                anchors.top: listHead.bottom
                anchors.topMargin: 10
                width: listCard.width
                height: listCard.height - listHead.height - 10
                clip: true
                spacing: 2
                boundsBehavior: Flickable.StopAtBounds
                model: page._rows
                footer: Item { width: 1; height: 16 }
                ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

                delegate: Loader {
                    required property var modelData
                    width: list.width
                    sourceComponent: modelData.kind === "header" ? headerRow : taskRow
                    onLoaded: item.row = modelData
                }
            }

            Column {
                objectName: "emptyState"
                visible: !page._rows || page._rows.count === 0
                anchors.centerIn: list
                spacing: 8
                Sticker {
                    anchors.horizontalCenter: parent.horizontalCenter
                    sticker: page.filter === "done" ? "seedling" : "party_popper"
                    size: 72
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: page.filter === "done" ? "Nothing finished yet" : "All clear!"
                    font: Theme.headingSmall
                    color: Theme.textPrimary
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: page.filter === "done" ? "Checked-off tasks will land here."
                                                 : "Add a task above, or import a syllabus."
                    font: Theme.body
                    color: Theme.textSecondary
                }
            }
        }
    }

    Component {
        id: headerRow
        TaskBucketHeader {}
    }

    Component {
        id: taskRow
        TaskListRow {
            id: rowPart
            overdue: page._isOverdue(rowPart.t)
            expanded: page._expanded[rowPart.t.id] === true
            steps: {
                taskVM.revision
                const hidden = page._hidden
                return rowPart.expanded ? taskVM.subtasksFor(rowPart.t.id).filter(s => hidden[s.id] !== true) : []
            }
            today: page.today
            canvas: page.canvas
            keepsStepFocus: page._stepFocusTask === rowPart.t.id
            onEditRequested: taskId => taskDialog.openEdit(taskId)
            onMenuRequested: task => page._openMenu(task)
            onToggleRequested: task => page._toggle(task)
            onExpandRequested: (taskId, open) => page._setExpanded(taskId, open)
            onLinkOpened: url => page._openLink(url)
            onStepToggled: stepId => taskVM.toggleCompleted(stepId)
            onStepRemoved: step => page._removeStepWithUndo(step)
            onStepAdded: (taskId, title, reply) => reply.stored = page._addStep(taskId, title)
            onStepFocusTaken: page._stepFocusTask = -1
        }
    }

    // ---- Row menu ---------------------------------------------------------------------------

    function _openMenu(task) {
        taskMenu.task = task
        taskMenu.popup()
    }

    ContextMenu {
        id: taskMenu
        objectName: "taskMenu"
        property var task: ({})

        Action {
            text: "Edit"
            icon.name: "pencil-simple"
            onTriggered: taskDialog.openEdit(taskMenu.task.id)
        }
        Action {
            text: taskMenu.task.subtaskCount > 0 ? "Show steps" : "Add steps"
            icon.name: "list-checks"
            onTriggered: page._setExpanded(taskMenu.task.id, true)
        }
        Action {
            text: taskMenu.task.isCompleted ? "Mark not done" : "Mark done"
            icon.name: "check-circle"
            onTriggered: page._toggle(taskMenu.task)
        }
        Action {
            text: "Open in Canvas"
            icon.name: "arrow-square-out"
            enabled: !!taskMenu.task.url
            onTriggered: page._openLink(taskMenu.task.url)
        }
        Action {
            readonly property bool danger: true
            text: "Delete"
            icon.name: "trash"
            onTriggered: page._deleteWithUndo(taskMenu.task)
        }
    }

    TaskDialog {
        id: taskDialog
        objectName: "taskDialog"
        onSaved: taskVM.refresh()
    }
}
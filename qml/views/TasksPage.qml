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
    readonly property var _priorityNames: ["Urgent", "High", "Medium", "Low"]
    // Set once the page has told the model how to list; nothing is read from it before.
    property bool _listed: false
    // The rows of the filter and the count of every entry, worked out by the model over its
    // list whenever the list, the filter, the hidden tasks or the day change: the page turns
    // only the rows it shows into script objects, not every task.
    readonly property var _arranged: {
        taskVM.revision
        return _listed ? taskVM.arrange(filter, _hidden, _isoDay(today)) : null
    }
    readonly property var _rows: _arranged ? _arranged.rows : []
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

    // How many tasks an entry of the rail or the summary matches (the model's arrange()
    // counts every key the page shows; a class or category no open task has counts 0).
    function _count(key) {
        const counts = _counts
        if (counts[key] !== undefined)
            return counts[key]
        if (key.startsWith("course:") || key.startsWith("cat:"))
            return 0
        return counts.todo !== undefined ? counts.todo : 0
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

    function _courseColor(name) {
        return U.courseColor(name, Theme.eventPalette, canvas)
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
        const before = taskVM.revision
        taskVM.createTask(map)
        // A task that was not stored keeps its text, so nothing typed is lost.
        if (taskVM.revision !== before)
            quickInput.text = ""
        else
            _window().toast("The task couldn't be added. Please try again.", "error")
        quickInput.forceActiveFocus()
    }

    function _window() {
        return ApplicationWindow.window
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
        taskVM.toggleCompleted(id)
        if (!wasCompleted)
            _window().undoable("Done: \u201C" + task.title + "\u201D", () => page._setCompleted(id, false))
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
        _window().undoable("Deleted \u201C" + task.title + "\u201D",
                           () => page._hide(id, false),
                           () => {
                               taskVM.deleteTask(id)
                               page._hide(id, false)
                           })
    }

    function _removeStepWithUndo(step) {
        const id = step.id
        _hide(id, true)
        _window().undoable("Removed step \u201C" + step.title + "\u201D",
                           () => page._hide(id, false),
                           () => {
                               taskVM.deleteTask(id)
                               page._hide(id, false)
                           })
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

    component FilterRow: Rectangle {
        id: entry
        property string key
        property string label
        property string icon: ""
        property color dot: "transparent"
        property int count: page._count(key)
        readonly property bool on: page.filter === key

        width: parent ? parent.width : 0
        height: 44
        radius: 14
        color: on ? Theme.accentSoft : entryHover.hovered ? Theme.surfaceAlt : "transparent"
        Behavior on color { ColorAnimation { duration: Theme.animFast } }

        Row {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 12
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 12

            Item {
                width: 20
                height: 20
                anchors.verticalCenter: parent.verticalCenter
                Icon {
                    anchors.centerIn: parent
                    visible: entry.icon !== ""
                    name: entry.icon
                    size: 20
                    weight: entry.on ? "fill" : "regular"
                    color: entry.on ? Theme.accentStrong : Theme.textSecondary
                }
                Rectangle {
                    anchors.centerIn: parent
                    visible: entry.icon === ""
                    width: 12
                    height: 12
                    radius: 6
                    color: entry.dot
                }
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 32 - (countText.visible ? countText.width + 12 : 0)
                text: entry.label
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: entry.on ? Theme.bodyStrong : Theme.body
                color: entry.on ? Theme.accentStrong : Theme.textPrimary
            }
            Text {
                id: countText
                anchors.verticalCenter: parent.verticalCenter
                visible: entry.count > 0
                text: entry.count
                font: Theme.label
                color: entry.on ? Theme.accentStrong : Theme.textMuted
            }
        }
        HoverHandler {
            id: entryHover
            cursorShape: Qt.PointingHandCursor
        }
        TapHandler {
            onTapped: page.filter = entry.key
        }
    }

    component SectionLabel: Text {
        font: Theme.label
        color: Theme.textMuted
        topPadding: 10
        bottomPadding: 4
        leftPadding: 12
    }

    component Chip: Rectangle {
        height: 24
        radius: 12
        color: Theme.surfaceAlt
    }

    Row {
        anchors.fill: parent
        spacing: 14

        GlassCard {
            id: rail
            objectName: "filterRail"
            visible: !page._narrow
            width: visible ? 250 : 0
            height: parent.height
            radius: Theme.radiusXLarge
            padding: 12

            Flickable {
                width: rail.width - 24
                height: rail.height - 24
                contentWidth: width
                contentHeight: railColumn.implicitHeight
                clip: true
                boundsBehavior: Flickable.StopAtBounds

                Column {
                    id: railColumn
                    width: parent.width
                    spacing: 2

                    Row {
                        spacing: 10
                        bottomPadding: 8
                        Sticker { sticker: "memo"; size: 40 }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: "Tasks"
                            font: Theme.headingLarge
                            color: Theme.textPrimary
                        }
                    }

                    Repeater {
                        model: page._smartLists
                        delegate: FilterRow {
                            required property var modelData
                            objectName: "filter_" + modelData.key
                            key: modelData.key
                            label: modelData.label
                            icon: modelData.icon
                            count: modelData.key === "done" ? 0 : page._count(modelData.key)
                        }
                    }

                    SectionLabel {
                        visible: page._courses.length > 0
                        text: "CLASSES"
                    }
                    Repeater {
                        model: page._courses
                        delegate: FilterRow {
                            required property var modelData
                            key: "course:" + modelData.name
                            label: modelData.name
                            dot: page._courseColor(modelData.name)
                        }
                    }

                    SectionLabel { text: "CATEGORIES" }
                    Repeater {
                        model: categoryVM.categories
                        delegate: FilterRow {
                            required property var modelData
                            key: "cat:" + modelData.id
                            label: modelData.name
                            dot: modelData.color
                        }
                    }

                    Item { width: 1; height: 12 }
                    TandryButton {
                        width: parent.width
                        text: "Import a syllabus"
                        icon: "file-pdf"
                        variant: "ghost"
                        onClicked: page._window().openSyllabusImport()
                    }
                }
            }
        }

        GlassCard {
            id: listCard
            width: parent.width - (rail.visible ? rail.width + 14 : 0)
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
                    height: visible ? 46 : 0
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
                    height: visible ? 56 : 0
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
                visible: page._rows.length === 0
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
        Item {
            id: bucketHeader
            property var row: ({})
            height: 40

            Row {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.leftMargin: 22
                anchors.rightMargin: 22
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8

                Text {
                    id: bucketName
                    anchors.verticalCenter: parent.verticalCenter
                    text: bucketHeader.row.name || ""
                    font: Theme.label
                    color: bucketHeader.row.name === "Overdue" ? Theme.error
                         : bucketHeader.row.name === "Today" ? Theme.accentStrong : Theme.textMuted
                }
                Rectangle {
                    id: badge
                    anchors.verticalCenter: parent.verticalCenter
                    height: 20
                    radius: 10
                    width: countLabel.implicitWidth + 12
                    color: Theme.surfaceAlt
                    Text {
                        id: countLabel
                        anchors.centerIn: parent
                        text: bucketHeader.row.count !== undefined ? bucketHeader.row.count : ""
                        font: Theme.caption
                        color: Theme.textSecondary
                    }
                }
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - bucketName.width - badge.width - 16
                    height: 1
                    color: Theme.divider
                }
            }
        }
    }

    Component {
        id: taskRow
        TaskRow {}
    }

    component TaskRow: Item {
        id: rowItem
        property var row: ({})
        readonly property var t: row.task || ({})
        readonly property bool overdue: page._isOverdue(t)
        readonly property bool expanded: page._expanded[t.id] === true
        readonly property var steps: {
            taskVM.revision
            const hidden = page._hidden
            return expanded ? taskVM.subtasksFor(t.id).filter(s => hidden[s.id] !== true) : []
        }
        objectName: "taskRow_" + t.id
        height: card.height + 4

        Rectangle {
            id: card
            x: 12
            y: 2
            width: parent.width - 24
            height: mainRow.height + 20 + (rowItem.expanded ? stepsPanel.height + 6 : 0)
            radius: 16
            color: cardHover.hovered ? Theme.surfaceAlt : "transparent"
            Behavior on color { ColorAnimation { duration: Theme.animFast } }

            HoverHandler { id: cardHover }
            MouseArea {
                anchors.fill: parent
                acceptedButtons: Qt.LeftButton | Qt.RightButton
                onClicked: mouse => {
                    if (mouse.button === Qt.RightButton) {
                        if (mouse.source === Qt.MouseEventNotSynthesized)
                            page._openMenu(rowItem.t)
                    } else {
                        taskDialog.openEdit(rowItem.t.id)
                    }
                }
                onPressAndHold: page._openMenu(rowItem.t)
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
                        onClicked: page._toggle(rowItem.t)
                    }
                }

                Column {
                    width: mainRow.width - 44 - 6 - (linkButton.visible ? 46 : 0) - 46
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
                                color: page._courseColor(rowItem.t.course)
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
                                    text: { page.today; return U.dueLabel(rowItem.t, SettingsManager.use24Hour) }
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
                                    text: page._priorityNames[rowItem.t.priority] || ""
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
                                onClicked: page._setExpanded(rowItem.t.id, !rowItem.expanded)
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
                    onClicked: page._openLink(rowItem.t.url)
                }
                TandryIconButton {
                    objectName: "moreButton"
                    icon: "dots-three-vertical"
                    size: 40
                    iconColor: Theme.textMuted
                    tooltip: "More"
                    onClicked: page._openMenu(rowItem.t)
                }
            }

            Column {
                id: stepsPanel
                objectName: "stepsPanel"
                visible: rowItem.expanded
                x: 62
                y: mainRow.y + mainRow.height + 6
                width: parent.width - 62 - 16
                spacing: 2

                Repeater {
                    model: rowItem.steps
                    delegate: Item {
                        id: stepRow
                        required property var modelData
                        objectName: "step_" + modelData.id
                        width: stepsPanel.width
                        height: 36

                        MouseArea {
                            anchors.fill: parent
                            onClicked: taskDialog.openEdit(rowItem.t.id)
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
                                onClicked: taskVM.toggleCompleted(stepRow.modelData.id)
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
                            onClicked: page._removeStepWithUndo(stepRow.modelData)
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
                        readonly property bool _keepsFocus: page._stepFocusTask === rowItem.t.id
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
                            page._stepFocusTask = -1
                        }
                        onAccepted: {
                            const title = text.trim()
                            if (title === "")
                                return
                            page._stepFocusTask = rowItem.t.id
                            taskVM.addSubtask(rowItem.t.id, title)
                            text = ""
                            Qt.callLater(page._endStepFocus)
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

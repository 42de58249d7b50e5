import QtQuick
import QtTest

// Every control of the tasks page, with a task's steps open, its menu, and the task editor for a
// new task and for a stored one, with their pickers.
Item {
    width: 200
    height: 100

    PressTestCase {
        name: "TaskPresses"
        crawlInto: ["taskMenu", "taskFrame", /^EditorFieldPopup/, /^FocusPopup/, /^Popup/, /^TandryDialog/]

        // The To do list as it opens, with the Essay's steps shown or not.
        function tasks(withSteps, narrow) {
            const item = page(2, narrow)
            item.filter = "todo"
            item._hidden = {}
            item._quickDue = ""
            const essay = taskVM.tasks.find(t => t.title === "Essay")
            item._setExpanded(essay.id, withSteps === true)
            return item
        }

        table: ({
            "tasks | GlassCard/newTaskButton": { effect: "dialog" },
            "taskFrame | InputShield": { effect: "dialog" },
            "taskFrame | overlay/MouseArea": { effect: "dialog" },
            "taskFrame | panel/closeButton": { effect: "dialog" },
            "taskFrame | dateField/MouseArea": { effect: "popup" },
            "FocusPopup of dateField/MouseArea | TandryDatePicker/datePicker/previousButton": { effect: "view" },
            "FocusPopup of dateField/MouseArea | TandryDatePicker/datePicker/monthTitle": { effect: "popup" },
            "FocusPopup of dateField/MouseArea | TandryDatePicker/datePicker/nextButton": { effect: "view" },
            "FocusPopup of dateField/MouseArea | TandryDatePicker/datePicker/todayChip": { effect: "popup" },
            "FocusPopup of dateField/MouseArea | TandryDatePicker/dayGrid/Item(#)": { effect: "popup" },
            "taskFrame | contentArea/priorityChip0": { effect: "view" },
            "taskFrame | contentArea/priorityChip1": { effect: "view" },
            "taskFrame | contentArea/priorityChip2": { effect: "none", reason: "the priority already chosen" },
            "taskFrame | contentArea/priorityChip3": { effect: "view" },
            "taskFrame | contentArea/categoryBox": { effect: "popup" },
            "Popup(Personal) of contentArea/categoryBox | MouseArea": { effect: "popup" },
            "taskFrame | contentArea/cancelButton": { effect: "dialog" },
            "tasks, narrow window | PillChoice(To do)": { effect: "none", reason: "the list already shown" },
            "tasks, narrow window | PillChoice(Today)": { effect: "view" },
            "tasks, narrow window | PillChoice(Next # days)": { effect: "view" },
            "tasks, narrow window | PillChoice(No date)": { effect: "view" },
            "tasks, narrow window | PillChoice(Done)": { effect: "view" },
            "tasks | GlassCard/quickAdd/due_none": { effect: "none", reason: "no due date already chosen" },
            "tasks | GlassCard/quickAdd/due_today": { effect: "view" },
            "tasks | GlassCard/quickAdd/due_tomorrow": { effect: "view" },
            "tasks, narrow window | PillChoice(BIO #)": { effect: "view" },
            "tasks | TaskListRow/taskCard/linkButton": { effect: "link" },
            "tasks | TaskListRow/taskCard/MouseArea": { effect: "dialog" },
            "tasks | TaskListRow/check/MouseArea": { effect: "toast" },
            "tasks | TaskListRow/stepsChip/MouseArea": { effect: "view" },
            "tasks | TaskListRow/taskCard/MouseArea:right": { effect: "popup" },
            "tasks | TaskListRow/taskCard/moreButton": { effect: "popup" },
            "taskMenu | MenuItem(Edit)": { effect: "dialog" },
            "taskMenu | MenuItem(Show steps)": { effect: "popup" },
            "taskMenu | MenuItem(Open in Canvas)": { effect: "link" },
            "taskMenu | MenuItem(Mark done)": { effect: "toast" },
            "taskMenu | MenuItem(Delete)": { effect: "toast" },
            "tasks with steps | GlassCard/newTaskButton": { effect: "dialog" },
            "tasks with steps | GlassCard/quickAdd/due_none": { effect: "none", reason: "no due date already chosen" },
            "tasks with steps | GlassCard/quickAdd/due_today": { effect: "view" },
            "tasks with steps | GlassCard/quickAdd/due_tomorrow": { effect: "view" },
            "tasks with steps | TaskListRow/taskCard/linkButton": { effect: "link" },
            "tasks with steps | TaskListRow/taskCard/MouseArea": { effect: "dialog" },
            "tasks with steps | TaskListRow/check/MouseArea": { effect: "toast" },
            "tasks with steps | TaskListRow/stepsChip/MouseArea": { effect: "view" },
            "tasks with steps | TaskListRow/taskCard/MouseArea:right": { effect: "popup" },
            "tasks with steps | TaskListRow/taskCard/moreButton": { effect: "popup" },
            "tasks with steps | TaskStepsPanel/step_#/MouseArea": { effect: "dialog" },
            "tasks with steps | TaskStepsPanel/stepCheck/MouseArea": { effect: "stored" },
            "tasks with steps | TaskStepsPanel/step_#/removeStep": { effect: "toast" },
            "stored task | InputShield": { effect: "dialog" },
            "stored task | overlay/MouseArea": { effect: "dialog" },
            "stored task | panel/closeButton": { effect: "dialog" },
            "stored task | dateField/MouseArea": { effect: "popup" },
            "stored task | dateField/clearDateButton": { effect: "view" },
            "stored task | timeField/MouseArea": { effect: "popup" },
            "FocusPopup of timeField/MouseArea | TandryTimePicker/timePicker/amButton": { effect: "view" },
            "FocusPopup of timeField/MouseArea | TandryTimePicker/timePicker/pmButton": { effect: "none", reason: "the time is already after noon" },
            "stored task | contentArea/priorityChip0": { effect: "view" },
            "stored task | contentArea/priorityChip1": { effect: "none", reason: "the priority already chosen" },
            "stored task | contentArea/priorityChip2": { effect: "view" },
            "stored task | contentArea/priorityChip3": { effect: "view" },
            "stored task | contentArea/categoryBox": { effect: "popup" },
            "stored task | contentArea/cancelButton": { effect: "dialog" },
            "stored task | contentArea/confirmButton": { effect: "dialog" },
            "tasks | TasksRail/filterRail/filter_todo": { effect: "none", reason: "the list already shown" },
            "tasks | TasksRail/filterRail/filter_today": { effect: "view" },
            "tasks | TasksRail/filterRail/filter_week": { effect: "view" },
            "tasks | TasksRail/filterRail/filter_nodate": { effect: "view" },
            "tasks | TasksRail/filterRail/filter_done": { effect: "view" },
            "tasks | TasksRail/filterRail/FilterRow(BIO #)": { effect: "view" },
            "tasks | TasksRail/filterRail/FilterRow(Personal)": { effect: "view" },
            "tasks | TasksRail/filterRail/FilterRow(Work)": { effect: "view" },
            "tasks | TasksRail/filterRail/FilterRow(Health)": { effect: "view" },
            "tasks | TasksRail/filterRail/FilterRow(Education)": { effect: "view" },
            "tasks | TasksRail/filterRail/FilterRow(Social)": { effect: "view" },
            "tasks | TasksRail/filterRail/TandryButton(file-pdf)": { effect: "dialog" },
            "tasks with steps | TasksRail/filterRail/filter_todo": { effect: "none", reason: "the list already shown" },
            "tasks with steps | TasksRail/filterRail/filter_today": { effect: "view" },
            "tasks with steps | TasksRail/filterRail/filter_week": { effect: "view" },
            "tasks with steps | TasksRail/filterRail/filter_nodate": { effect: "view" },
            "tasks with steps | TasksRail/filterRail/filter_done": { effect: "view" },
            "tasks with steps | TasksRail/filterRail/FilterRow(BIO #)": { effect: "view" },
            "tasks with steps | TasksRail/filterRail/FilterRow(Personal)": { effect: "view" },
            "tasks with steps | TasksRail/filterRail/FilterRow(Work)": { effect: "view" },
            "tasks with steps | TasksRail/filterRail/FilterRow(Health)": { effect: "view" },
            "tasks with steps | TasksRail/filterRail/FilterRow(Education)": { effect: "view" },
            "tasks with steps | TasksRail/filterRail/FilterRow(Social)": { effect: "view" },
            "tasks with steps | TasksRail/filterRail/TandryButton(file-pdf)": { effect: "dialog" },
        })

        function essayId() {
            return taskVM.tasks.find(t => t.title === "Essay").id
        }

        function test_everyControl() {
            crawlAll([{ name: "tasks", open: () => tasks(false) },
                      { name: "tasks with steps", open: () => tasks(true) },
                      // A narrow window trades the rail of lists for a row of pills.
                      { name: "tasks, narrow window", open: () => findChild(tasks(false, true), "filterPills") },
                      { name: "stored task", open: () => { tasks(false); return opened(() => win.openTask(essayId())) } }])
        }
    }
}

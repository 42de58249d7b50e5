import QtQuick
import TandryPlanner

// The tasks page over a small seeded list (every bucket, an open steps panel, an imported course
// task), the editor over it, and the narrow layout with its filter pills.
Item {
    id: sheet

    width: 1240 + 32
    height: 1000 + 16 + 620 + 16 + 40 * 2 + 16

    function day(offset) {
        const t = new Date()
        const d = new Date(t.getFullYear(), t.getMonth(), t.getDate() + offset)
        return d.getFullYear() + "-" + (d.getMonth() < 9 ? "0" : "") + (d.getMonth() + 1) + "-"
                + (d.getDate() < 10 ? "0" : "") + d.getDate()
    }

    function seed() {
        if (taskVM.tasks.length > 0)
            return
        taskVM.createTask({ title: "Return library books", dueDate: day(-1), priority: 1 })
        taskVM.createTask({ title: "Email the lab partner about Thursday", dueDate: day(0), dueTime: "16:30" })
        taskVM.createTask({ title: "Pick up uniform", dueDate: day(1), priority: 0 })
        taskVM.createTask({ title: "Group project outline", dueDate: day(4) })
        taskVM.createTask({ title: "Renew bus pass", dueDate: day(12), priority: 3 })
        taskVM.createTask({ title: "Plan the summer trip", dueDate: day(45) })
        taskVM.createTask({ title: "Learn to make sourdough" })
        taskVM.createTask({ title: "Buy printer ink", dueDate: day(-3) })
        const project = taskVM.tasks.filter(t => t.title === "Group project outline")[0].id
        taskVM.addSubtask(project, "Collect sources")
        taskVM.addSubtask(project, "Draft the intro")
        taskVM.addSubtask(project, "Share with the group")
        taskVM.toggleCompleted(taskVM.subtasksFor(project)[0].id)
        sheetSql.exec("INSERT INTO tasks (title, due_date, due_time, priority, source, course, url)"
                      + " VALUES ('Problem set 6', '" + day(2) + "', '23:59', 2, 'canvas', 'MATH 221',"
                      + " 'https://school.example/courses/221/assignments/6')")
        const ink = taskVM.tasks.filter(t => t.title === "Buy printer ink")[0].id
        taskVM.toggleCompleted(ink)
        taskVM.refresh()
    }

    Component.onCompleted: {
        seed()
        const project = taskVM.tasks.filter(t => t.title === "Group project outline")[0].id
        widePage._setExpanded(project, true)
        const lab = taskVM.tasks.filter(t => t.title === "Email the lab partner about Thursday")[0].id
        editorPage.openTask(lab)
        narrowPage.filter = "week"
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.bgTop
    }

    Column {
        x: 16
        y: 16
        spacing: 8

        Text { text: "Tasks: every bucket, steps, an imported course task"; font: Theme.label; color: Theme.textMuted }
        Item {
            width: 1240
            height: 1000
            clip: true
            TasksPage {
                id: widePage
                anchors.fill: parent
                anchors.margins: 12
            }
        }

        Row {
            spacing: 16
            Column {
                spacing: 8
                Text { text: "Task editor (edit mode)"; font: Theme.label; color: Theme.textMuted }
                Item {
                    width: 720
                    height: 620
                    clip: true
                    TasksPage {
                        id: editorPage
                        anchors.fill: parent
                        anchors.margins: 12
                    }
                }
            }
            Column {
                spacing: 8
                Text { text: "Narrow: filter pills, Next 7 days"; font: Theme.label; color: Theme.textMuted }
                Item {
                    width: 504
                    height: 620
                    clip: true
                    TasksPage {
                        id: narrowPage
                        anchors.fill: parent
                        anchors.margins: 12
                    }
                }
            }
        }
    }
}

import QtQuick
import TandryPlanner

// The home page over a seeded day: the default arrangement wide, customize mode, and a narrow
// window with two columns.
Item {
    id: sheet

    width: 1240 + 32
    height: 1020 + 16 + 560 + 16 + 900 + 16

    function pad(n) { return n < 10 ? "0" + n : "" + n }
    function day(offset) {
        const t = new Date()
        const d = new Date(t.getFullYear(), t.getMonth(), t.getDate() + offset)
        return d.getFullYear() + "-" + pad(d.getMonth() + 1) + "-" + pad(d.getDate())
    }
    function at(offset, h, m) { return day(offset) + "T" + pad(h) + ":" + pad(m) + ":00" }
    function event(title, start, end, extra) {
        const e = extra || {}
        sheetSql.exec("INSERT INTO events (title, start_time, end_time, all_day, source, icon, color)"
                      + " VALUES ('" + title + "', '" + start + "', '" + end + "', " + (e.allDay ? 1 : 0)
                      + ", " + (e.source ? "'" + e.source + "'" : "NULL") + ", "
                      + (e.icon ? "'" + e.icon + "'" : "NULL") + ", "
                      + (e.color ? "'" + e.color + "'" : "NULL") + ")")
    }

    function seed() {
        if (taskVM.tasks.length > 0)
            return
        event("Biology lecture", at(0, 8, 0), at(0, 9, 15), { icon: "microscope" })
        event("Study group", at(0, 13, 0), at(0, 23, 30), { icon: "books", color: "#8FB8F2" })
        event("Dentist", at(0, 17, 30), at(0, 18, 0))
        event("Shift", at(1, 9, 0), at(1, 13, 15), { source: "starbucks" })
        event("Shift", at(2, 17, 0), at(3, 0, 30), { source: "starbucks" })
        event("Maya's birthday", at(12, 0, 0), at(12, 23, 59), { allDay: true, icon: "birthday_cake" })
        taskVM.createTask({ title: "Read chapter 4", dueDate: day(0), dueTime: "16:00" })
        taskVM.createTask({ title: "Return library books", dueDate: day(-1) })
        taskVM.createTask({ title: "Group project outline", dueDate: day(3) })
        sheetSql.exec("INSERT INTO tasks (title, due_date, due_time, priority, source, course, url)"
                      + " VALUES ('Problem set 6', '" + day(1) + "', '23:59', 2, 'canvas', 'MATH 221',"
                      + " 'https://school.example/courses/221/assignments/6')")
        taskVM.refresh()
        const t = new Date()
        planner.setJournal(t.getFullYear(), t.getMonth() + 1, t.getDate(),
                           "Coffee with Sam before class. The lab finally worked!")
        planner.addSticker(t.getFullYear(), t.getMonth() + 1, t.getDate(), "sunflower")
        const y = new Date(t.getFullYear(), t.getMonth(), t.getDate() - 1)
        planner.setJournal(y.getFullYear(), y.getMonth() + 1, y.getDate(), "Long day.")
        calendarVM.refreshEvents()
        Prefs.set("profile.name", "Mia")
    }

    Component.onCompleted: seed()

    Rectangle {
        anchors.fill: parent
        color: Theme.bgTop
    }

    Column {
        x: 16
        y: 16
        spacing: 16

        HomePage {
            width: 1240
            height: 1020
        }
        HomePage {
            width: 1000
            height: 560
            editing: true
        }
        HomePage {
            width: 720
            height: 900
        }
    }
}

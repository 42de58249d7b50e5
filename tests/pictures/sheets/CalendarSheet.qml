import QtQuick
import TandryPlanner

// The calendar page and its views over a busy, seeded month: the page in month view, the week
// with overlapping events, the day, the year and the agenda.
Item {
    id: sheet

    width: 2 * 1180 + 3 * 16
    height: 3 * (760 + 40) + 16

    function pad(n) { return n < 10 ? "0" + n : "" + n }
    function iso(d) {
        return d.getFullYear() + "-" + pad(d.getMonth() + 1) + "-" + pad(d.getDate()) + "T"
                + pad(d.getHours()) + ":" + pad(d.getMinutes()) + ":00"
    }
    function day(offset, h, m) {
        const now = new Date()
        return new Date(now.getFullYear(), now.getMonth(), now.getDate() + offset, h || 0, m || 0)
    }
    function add(title, offset, h, m, minutes, extra) {
        const start = day(offset, h, m)
        eventVM.createEvent(Object.assign({ title: title, startTime: iso(start),
                                            endTime: iso(new Date(start.getTime() + minutes * 60000)) },
                                          extra || {}))
    }

    // Seeds once per run: the tool renders the sheet in light and then in dark mode.
    function seed() {
        const today = day(0)
        if (calendarVM.eventsForDate(today.getFullYear(), today.getMonth() + 1, today.getDate()).length > 0)
            return
        add("Opening shift", 0, 5, 30, 270, { color: "#7FB8E0", location: "Main St store", icon: "hot_beverage" })
        add("Chemistry lab", 0, 9, 0, 120, { location: "Science Hall 204" })
        add("Study group", 0, 9, 30, 60, { color: "#B9A3E3" })
        add("Lunch with Maya", 0, 12, 0, 60, { color: "#F5B971" })
        add("Office hours", 0, 12, 30, 30, { color: "#7FD3A2" })
        add("Yoga", 0, 18, 0, 60, { color: "#F2A1B3", icon: "cherry_blossom" })
        add("Night shift", 1, 22, 0, 300, { color: "#7FB8E0" })
        add("Calc quiz", 2, 10, 0, 50, { color: "#E88D8D" })
        add("Concert", 3, 19, 30, 150, { color: "#B9A3E3", icon: "musical_note" })
        add("Road trip", 4, 0, 0, 1439, { allDay: true, color: "#F5B971" })
        add("Dentist", -1, 15, 0, 45)
        add("Closing shift", -2, 16, 0, 360, { color: "#7FB8E0" })
        for (let d = -12; d < 18; d += 3)
            add("Morning run", d, 7, 0, 40, { color: "#7FD3A2" })
        for (let i = 0; i < 5; ++i)
            add("Review " + (i + 1), 6, 8 + i, 0, 50, { color: "#E88D8D" })
        const due = day(0)
        taskVM.createTask({ title: "Lab report", dueDate: due.getFullYear() + "-" + pad(due.getMonth() + 1) + "-" + pad(due.getDate()),
                            dueTime: "17:00", course: "CHEM 110", url: "https://canvas.example.edu/courses/1" })
        taskVM.createTask({ title: "Read chapter 4", dueDate: due.getFullYear() + "-" + pad(due.getMonth() + 1) + "-" + pad(due.getDate()) })
        if (typeof planner !== "undefined" && planner !== null) {
            planner.setJournal(due.getFullYear(), due.getMonth() + 1, due.getDate(), "Lab went well. Remember to buy milk.")
            planner.addSticker(due.getFullYear(), due.getMonth() + 1, due.getDate(), "glowing_star")
            planner.addSticker(due.getFullYear(), due.getMonth() + 1, due.getDate(), "hot_beverage")
        }
        calendarVM.goToToday()
        calendarVM.refreshEvents()
    }

    Component.onCompleted: seed()

    Rectangle {
        anchors.fill: parent
        color: Theme.bgTop
    }

    Grid {
        x: 16
        y: 16
        columns: 2
        spacing: 16

        Column {
            spacing: 4
            Text { text: "Page, month view"; font: Theme.bodyStrong; color: Theme.textPrimary }
            CalendarPage { width: 1180; height: 760 }
        }
        Column {
            spacing: 4
            Text { text: "Week view, overlapping events"; font: Theme.bodyStrong; color: Theme.textPrimary }
            GlassCard {
                width: 1180
                height: 760
                radius: Theme.radiusXLarge
                padding: 6
                WeekView { anchors.fill: parent }
            }
        }
        Column {
            spacing: 4
            Text { text: "Day view"; font: Theme.bodyStrong; color: Theme.textPrimary }
            GlassCard {
                width: 1180
                height: 760
                radius: Theme.radiusXLarge
                padding: 6
                DayView { anchors.fill: parent }
            }
        }
        Column {
            spacing: 4
            Text { text: "Year view"; font: Theme.bodyStrong; color: Theme.textPrimary }
            GlassCard {
                width: 1180
                height: 760
                radius: Theme.radiusXLarge
                padding: 6
                YearView { anchors.fill: parent }
            }
        }
        Column {
            spacing: 4
            Text { text: "Agenda"; font: Theme.bodyStrong; color: Theme.textPrimary }
            GlassCard {
                width: 1180
                height: 760
                radius: Theme.radiusXLarge
                padding: 6
                AgendaView { anchors.fill: parent }
            }
        }
    }
}

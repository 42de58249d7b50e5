import QtQuick
import QtTest

// The private database every press test starts from, and puts back after a press that changed
// it: on Monday 16 March 2026 at 9:00 (a seasonal theme is in force), events (one with a
// reminder, an all-day one, a weekly series, a work shift), tasks (due today with a step and a
// link, done, due later, without a date), a journal day with a sticker, a finished focus session
// and a saved plan; and an event and a task on the system's date, for the agenda.
QtObject {
    id: world

    readonly property var tables: ["categories", "recurrence_rules", "events", "recurrence_exceptions",
        "tasks", "reminders", "preset_tasks", "plan_templates", "plan_template_items", "plan_sessions",
        "plan_session_items", "day_entries", "user_settings"]
    readonly property date now: new Date(2026, 2, 16, 9, 0)
    // Every widget on the home page.
    readonly property var layout: [
        { type: "today", w: 2, h: 2 }, { type: "upnext", w: 1, h: 1 }, { type: "shift", w: 1, h: 1 },
        { type: "countdown", w: 1, h: 1 }, { type: "quote", w: 1, h: 1 }, { type: "due", w: 2, h: 1 },
        { type: "journal", w: 2, h: 1 }, { type: "calendar", w: 1, h: 2 }, { type: "photo", w: 1, h: 1 },
        { type: "focus", w: 1, h: 1 }]

    function _categoryId(name) {
        return categoryVM.categories.find(c => c.name === name).id
    }

    function seed() {
        realWindow.pinClock("2026-03-16T09:00:00")
        Prefs.set("welcome.seen", true)
        Prefs.set("profile.name", "Sam")
        Prefs.set("home.layout", layout)

        const lecture = eventVM.createEvent({ title: "Lecture", location: "Hall B",
                                              startTime: "2026-03-16T10:00:00", endTime: "2026-03-16T11:00:00",
                                              categoryId: _categoryId("Education") })
        eventVM.setRemindersForEvent(lecture, [15], "2026-03-16T10:00:00")
        eventVM.createEvent({ title: "Birthday", allDay: true, icon: "birthday_cake",
                              startTime: "2026-03-16T00:00:00", endTime: "2026-03-16T23:59:00" })
        eventVM.createEventSeries({ title: "Gym", startTime: "2026-03-17T18:00:00", endTime: "2026-03-17T19:00:00" },
                                  { frequency: "weekly", intervalVal: 1, daysOfWeek: "tue", endType: "after_count",
                                    endCount: 4 }, [])
        realWindow.exec("INSERT INTO events (title, start_time, end_time, all_day, source, external_id) VALUES "
                        + "('Shift', '2026-03-17T13:00:00', '2026-03-17T21:00:00', 0, 'starbucks', 'w1')")
        eventVM.refresh()

        const essay = taskVM.createTask({ title: "Essay", dueDate: "2026-03-16", dueTime: "17:00", priority: 1 })
        // The course and the link come with tasks from the school's feed, not from the editor.
        realWindow.exec("UPDATE tasks SET course = 'BIO 101', url = 'https://canvas.example.edu/courses/1/a/2' "
                        + "WHERE id = " + essay)
        taskVM.refresh()
        taskVM.addSubtask(essay, "Outline")
        taskVM.createTask({ title: "Read chapter 3", dueDate: "2026-03-18" })
        taskVM.createTask({ title: "Groceries" })
        const done = taskVM.createTask({ title: "Call the bank", dueDate: "2026-03-16" })
        taskVM.toggleCompleted(done)

        // The agenda lists the weeks from the system's own date, whatever the pinned clock says.
        const real = new Date()
        const realDay = real.getFullYear() + "-" + String(real.getMonth() + 1).padStart(2, "0") + "-"
                + String(real.getDate()).padStart(2, "0")
        eventVM.createEvent({ title: "Dentist", startTime: realDay + "T08:00:00", endTime: realDay + "T08:30:00" })
        taskVM.createTask({ title: "Pay rent", dueDate: realDay })

        planner.setJournal(2026, 3, 16, "A good start")
        planner.addSticker(2026, 3, 16, "sunflower")
        // The sticker picker opens on the recent ones.
        Stickers.markUsed("sunflower")

        const preset = rightNowVM.presetTasks[0].id
        rightNowVM.addToPlan(preset, 25)
        rightNowVM.saveAsTemplate("Morning")
        rightNowVM.startSession()
        rightNowVM.completeCurrentTask()
        rightNowVM.clearPlan()
        rightNowVM.addToPlan(preset, 25)

        for (const t of tables) {
            realWindow.exec("DROP TABLE IF EXISTS temp.seed_" + t)
            realWindow.exec("CREATE TEMP TABLE seed_" + t + " AS SELECT * FROM main." + t)
        }
        calendarVM.selectDate(2026, 3, 16)
        calendarVM.viewMode = 0
    }

    // The seeded rows of the tables named again (all when none are), and the models that show
    // them read them.
    function restore(changed) {
        const which = changed && changed.length > 0 ? changed : tables
        realWindow.exec("PRAGMA foreign_keys = OFF")
        for (const t of which) {
            realWindow.exec("DELETE FROM main." + t)
            realWindow.exec("INSERT INTO main." + t + " SELECT * FROM temp.seed_" + t)
        }
        realWindow.exec("PRAGMA foreign_keys = ON")
        _reread(which)
    }

    // A planner with nothing planned: no events, tasks, journal days or sessions (what the
    // pages offer when they have nothing to show). A press test puts the seeded rows back after.
    function clear() {
        const planned = ["reminders", "recurrence_exceptions", "events", "recurrence_rules", "tasks",
                         "day_entries", "plan_session_items", "plan_sessions"]
        realWindow.exec("PRAGMA foreign_keys = OFF")
        for (const t of planned)
            realWindow.exec("DELETE FROM main." + t)
        realWindow.exec("PRAGMA foreign_keys = ON")
        _reread(planned)
    }

    function _reread(which) {
        const touched = list => list.some(t => which.indexOf(t) >= 0)
        if (touched(["categories"]))
            categoryVM.refresh()
        if (touched(["categories", "events", "reminders", "recurrence_rules", "recurrence_exceptions"])) {
            eventVM.refresh()
            calendarVM.refreshEvents()
        }
        if (touched(["categories", "tasks"]))
            taskVM.refresh()
        if (touched(["day_entries"]))
            planner.reload()
        if (touched(["preset_tasks", "plan_templates", "plan_template_items", "plan_sessions",
                     "plan_session_items"]))
            rightNowVM.reloadAfterDataChange()
    }
}

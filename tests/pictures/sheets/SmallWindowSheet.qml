import QtQuick
import QtQuick.Window
import TandryPlanner

// The main window at the smallest size the screen allows (900 x 600, or the whole screen at a
// scale of 2), on every page and with every dialog open. The window is shot once per scene;
// each shot is also saved on its own beside the sheet, at full size.
Item {
    id: sheet

    readonly property size stageSize: smallestWindow
    readonly property real thumbScale: 0.5
    readonly property int columns: 4
    property var win: null
    property var stills: []
    property int _next: 0
    property bool busy: true

    width: columns * Math.round(stageSize.width * thumbScale) + (columns + 1) * 16
    height: Math.ceil(scenes.length / columns) * (Math.round(stageSize.height * thumbScale) + 32) + 16

    function pad(n) { return n < 10 ? "0" + n : "" + n }
    function day(offset) {
        const t = new Date()
        const d = new Date(t.getFullYear(), t.getMonth(), t.getDate() + offset)
        return d.getFullYear() + "-" + pad(d.getMonth() + 1) + "-" + pad(d.getDate())
    }
    function at(offset, h, m) { return day(offset) + "T" + pad(h) + ":" + pad(m) + ":00" }

    // Seeds once per run: the tool draws the sheet in light and then in dark mode.
    function seed() {
        if (taskVM.tasks.length > 0)
            return
        eventVM.createEvent({ title: "Opening shift", startTime: at(0, 5, 30), endTime: at(0, 10, 0),
                              color: "#7FB8E0", icon: "hot_beverage", location: "Main St store" })
        eventVM.createEvent({ title: "Chemistry lab", startTime: at(0, 11, 0), endTime: at(0, 13, 0) })
        eventVM.createEvent({ title: "Quick call", startTime: at(0, 14, 0), endTime: at(0, 14, 15),
                              color: "#F5B971" })
        eventVM.createEvent({ title: "Study group", startTime: at(1, 15, 0), endTime: at(1, 17, 0),
                              color: "#B9A3E3" })
        eventVM.createEvent({ title: "Road trip", startTime: at(3, 0, 0), endTime: at(3, 23, 59),
                              allDay: true, color: "#F5B971" })
        taskVM.createTask({ title: "Lab report", dueDate: day(0), dueTime: "17:00" })
        taskVM.createTask({ title: "Return library books", dueDate: day(-1) })
        taskVM.createTask({ title: "Group project outline", dueDate: day(3) })
        const t = new Date()
        planner.setJournal(t.getFullYear(), t.getMonth() + 1, t.getDate(), "The lab finally worked!")
        for (const sticker of ["sunflower", "glowing_star", "graduation_cap"])
            planner.addSticker(t.getFullYear(), t.getMonth() + 1, t.getDate(), sticker)
        Prefs.set("profile.name", "Mia")
        calendarVM.goToToday()
        calendarVM.refreshEvents()
    }

    // The first item below `item` whose type name starts with `typeName`, or whose objectName
    // is `typeName`.
    function find(item, typeName) {
        if (!item)
            return null
        const kids = item.children || []
        for (let i = 0; i < kids.length; ++i) {
            const child = kids[i]
            if (String(child).startsWith(typeName + "_QML") || String(child).startsWith(typeName + "(")
                    || child.objectName === typeName)
                return child
            const deeper = find(child, typeName)
            if (deeper)
                return deeper
        }
        return null
    }
    function page(index) { return win._pageItem(index) }
    function toEnd(flick) { flick.contentY = Math.max(0, flick.contentHeight + flick.bottomMargin - flick.height) }
    function make(path) {
        return Qt.createComponent("qrc:/qt/qml/TandryPlanner/qml/" + path).createObject(win.contentItem)
    }
    function calendarView(mode) {
        win.navigate(1)
        calendarVM.goToToday()
        calendarVM.viewMode = mode
    }

    readonly property var scenes: [
        { slug: "home", label: "Home", run: () => win.navigate(0) },
        { slug: "home-customize", label: "Home, customize", run: () => { win.navigate(0); page(0).editing = true } },
        { slug: "calendar-month", label: "Calendar, month", run: () => calendarView(0) },
        { slug: "calendar-week", label: "Calendar, week", run: () => calendarView(1) },
        { slug: "calendar-day", label: "Calendar, day", run: () => calendarView(2) },
        { slug: "calendar-year", label: "Calendar, year", run: () => calendarView(3) },
        { slug: "calendar-agenda", label: "Calendar, agenda", run: () => calendarView(4) },
        { slug: "tasks", label: "Tasks", run: () => win.navigate(2) },
        { slug: "journal", label: "Journal", run: () => win.navigate(3) },
        { slug: "focus", label: "Focus", run: () => win.navigate(4) },
        { slug: "style", label: "Style", run: () => win.navigate(5) },
        { slug: "settings", label: "Settings", run: () => win.navigate(6) },
        { slug: "settings-end", label: "Settings, scrolled to the end",
          run: () => { win.navigate(6); toEnd(find(page(6), "settingsScroller")) } },
        { slug: "settings-update", label: "Settings at the end, a new version announced",
          run: () => {
              find(win.contentItem, "updateBanner").updater = announcedUpdate
              win.navigate(6)
              page(6).updater = announcedUpdate
              Qt.callLater(() => toEnd(find(page(6), "settingsScroller")))
          } },
        { slug: "event-editor", label: "New event", run: () => { win.navigate(1); win.openNewEvent(new Date(), 9) } },
        { slug: "event-editor-repeat", label: "New event, yearly repeat, at the end",
          run: () => {
              win.navigate(1)
              win.openNewEvent(new Date(), 9)
              const editor = win._dialogItem(find(win.contentItem, "eventDialogLoader"))
              editor._repeatExpanded = true
              editor._repeatEnabled = true
              editor._repeatFrequency = "yearly"
              Qt.callLater(() => toEnd(find(editor, "flickable")))
          } },
        { slug: "task-editor", label: "New task", run: () => win.openNewTask() },
        { slug: "task-editor-end", label: "Edit task, at the end",
          run: () => {
              win.openTask(taskVM.tasks[0].id)
              const editor = find(page(2), "taskDialog")
              Qt.callLater(() => toEnd(find(editor, "contentFlick")))
          } },
        { slug: "category", label: "New category", run: () => { win.navigate(6); find(page(6), "categoryDialog").openCreate() } },
        { slug: "font-picker", label: "Font picker", run: () => { win.navigate(5); find(page(5), "FontPickerDialog").openFor(0) } },
        { slug: "preset", label: "New focus preset", run: () => { win.navigate(4); find(page(4), "presetDialog").openCreate() } },
        { slug: "template", label: "Save a focus template", run: () => { win.navigate(4); find(page(4), "templateDialog").openSave() } },
        { slug: "recurrence", label: "Repeat rule", run: () => make("dialogs/RecurrenceDialog.qml").openCreate() },
        { slug: "reminders", label: "Reminders", run: () => make("dialogs/ReminderDialog.qml").open(-1) },
        { slug: "schedule-import", label: "Schedule import", run: () => win.openScheduleImport() },
        { slug: "syllabus-import", label: "Syllabus import", run: () => win.openSyllabusImport() },
        { slug: "welcome-1", label: "Welcome, hello", run: () => welcome(0) },
        { slug: "welcome-2", label: "Welcome, look", run: () => welcome(1) },
        { slug: "welcome-3", label: "Welcome, school and work", run: () => welcome(2) },
        { slug: "erase", label: "Erase all data", run: () => { win.navigate(6); find(page(6), "eraseDialog").open() } },
        { slug: "search", label: "Search", run: () => win.openSearch() },
        { slug: "toast", label: "A long error toast",
          run: () => find(win.contentItem, "toaster").show("Nothing was erased: the backup before erasing failed. Couldn't create the backup folder \u201CTandry Backups\u201D in Documents: permission denied.", "error") }
    ]

    // The updater as it stands when a newer version is out.
    readonly property QtObject announcedUpdate: QtObject {
        property string state: "available"
        property string availableVersion: "2.2.0"
        property string currentVersion: "2.1.2"
        property double progress: 0
        property string error: ""
        property bool autoCheck: true
        property string updateHost: "updates.example.test"
        function check(quiet) {}
        function installUpdate() {}
    }

    function welcome(step) {
        const loader = find(win.contentItem, "welcomeLoader")
        loader.active = true
        loader.item.open()
        loader.item.step = step
    }

    // Every open dialog below `item`. Borrowed items are not in an application window, so the
    // window's dialog stack does not know them.
    function closeDialogs(item) {
        const kids = item.children || []
        for (let i = 0; i < kids.length; ++i) {
            const child = kids[i]
            // A dialog that owns its frame shows the frame's state read-only; the frame itself
            // is reached further down.
            if (child.dialogVisible === true) {
                try {
                    child.dialogVisible = false
                } catch (readOnly) {
                }
            }
            if (child.shown === true && typeof child.close === "function")
                child.close()
            closeDialogs(child)
        }
    }

    // Closes whatever the last scene opened and leaves the window on the home page.
    function reset() {
        closeDialogs(win.contentItem)
        find(win.contentItem, "toaster").hide()
        find(win.contentItem, "updateBanner").updater = null
        page(0).editing = false
        win.navigate(0)
    }

    function _run() {
        try {
            reset()
            scenes[_next].run()
        } catch (error) {
            console.warn("Scene " + scenes[_next].slug + ": " + error)
        }
        shutter.restart()
    }

    function _shoot() {
        const dpr = Screen.devicePixelRatio
        const name = pictureStem + "-" + pad(_next + 1) + "-" + scenes[_next].slug + ".png"
        stage.grabToImage(result => {
            result.saveToFile(name)
            stills = stills.concat([result.url])
            _next += 1
            if (_next < scenes.length) {
                _run()
            } else {
                reset()
                stage.visible = false
                busy = false
            }
        }, Qt.size(stage.width * dpr, stage.height * dpr))
    }

    Component.onCompleted: {
        seed()
        win = Qt.createComponent("qrc:/qt/qml/TandryPlanner/qml/Main.qml").createObject(null)
        // Loaded without the start-up services the window shows itself; it is only borrowed
        // for its items here.
        win.visible = false
        win.width = stageSize.width
        win.height = stageSize.height
        const content = win.contentItem
        content.parent = stage
        content.width = stageSize.width
        content.height = stageSize.height
        _run()
    }

    // Lets dialogs finish opening and stickers load before each shot.
    Timer {
        id: shutter
        interval: 900
        onTriggered: sheet._shoot()
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.bgTop
    }

    Item {
        id: stage
        width: sheet.stageSize.width
        height: sheet.stageSize.height
        clip: true
    }

    Grid {
        x: 16
        y: 16
        columns: sheet.columns
        spacing: 16
        visible: !sheet.busy

        Repeater {
            model: sheet.stills

            delegate: Column {
                required property string modelData
                required property int index
                spacing: 6
                Text {
                    text: (index + 1) + ". " + sheet.scenes[index].label + ", "
                          + sheet.stageSize.width + " x " + sheet.stageSize.height
                    font: Theme.label
                    color: Theme.textMuted
                }
                Image {
                    source: parent.modelData
                    width: Math.round(sheet.stageSize.width * sheet.thumbScale)
                    height: Math.round(sheet.stageSize.height * sheet.thumbScale)
                    smooth: true
                    mipmap: true
                }
            }
        }
    }
}

import QtQuick
import QtTest

// Every control of the calendar page in each of its views, the day panel, and their menus.
Item {
    width: 200
    height: 100

    PressTestCase {
        name: "CalendarPresses"
        crawlInto: ["dayMenu", "eventMenu"]

        // A view of the seeded day as it opens: no slot chosen, the agenda's first 30 days.
        function view(mode, narrow) {
            calendarVM.selectDate(2026, 3, 16)
            calendarVM.viewMode = mode
            const item = page(1, narrow)
            const shown = findChild(item, ["monthView", "weekView", "dayView", "yearView", "agendaView"][mode])
            if (mode === 1 || mode === 2)
                shown._pendingSlot = -1
            if (mode === 1)
                shown._pendingCol = -1
            if (mode === 4)
                shown._days = 30
            return item
        }
        // The week or day view with an empty slot chosen, its marker offering a new event.
        function slotChosen(mode, viewName) {
            const item = view(mode)
            const shown = findChild(item, viewName)
            if (mode === 1)
                shown._pendingCol = 3
            shown._pendingSlot = 28
            return item
        }

        table: ({
            "month | GlassCard/calendarToolbar/previousButton": { effect: "calendar" },
            "month | GlassCard/calendarToolbar/nextButton": { effect: "calendar" },
            "month | GlassCard/calendarToolbar/todayButton": { effect: "none", reason: "the calendar already shows today" },
            "month | SegmentedControl/viewSwitch/Item(Month)": { effect: "none", reason: "the view already shown" },
            "month | SegmentedControl/viewSwitch/Item(Week)": { effect: "calendar" },
            "month | SegmentedControl/viewSwitch/Item(Day)": { effect: "calendar" },
            "month | SegmentedControl/viewSwitch/Item(Year)": { effect: "calendar" },
            "month | SegmentedControl/viewSwitch/Item(Agenda)": { effect: "calendar" },
            "month | GlassCard/calendarToolbar/newEventButton": { effect: "dialog" },
            "month | GlassCard/monthGrid/Item(#)": { effect: "calendar" },
            "month | GlassCard/monthGrid/Item(#):right": { effect: "popup" },
            "dayMenu | MenuItem(New event)": { effect: "dialog" },
            "dayMenu | MenuItem(Add a sticker)": { effect: "popup" },
            "dayMenu | MenuItem(Write in journal)": { effect: "focus" },
            "month | DayPanelHeading/stickerStrip/stripSticker": { effect: "none", reason: "a plain tap does nothing; a right click or a hold removes the sticker" },
            "month | DayPanelHeading/stickerStrip/stripSticker:right": { effect: "stored" },
            "month | DayPanelHeading/stickerStrip/addStickerButton": { effect: "popup" },
            "month | DayPanelSectionHeader/scheduleHeader/TandryIconButton(plus)": { effect: "dialog" },
            "month | DayPanel/panelScroll/eventRow": { effect: "dialog" },
            "month | DayPanel/panelScroll/eventRow:right": { effect: "popup" },
            "eventMenu | MenuItem(Open)": { effect: "dialog" },
            "eventMenu | MenuItem(Duplicate)": { effect: "toast" },
            "eventMenu | MenuItem(Delete)": { effect: "toast" },
            "month | DayPanelTaskRow/taskRow/taskToggle": { effect: "stored" },
            "month | DayPanelTaskRow/taskRow/taskLink": { effect: "link" },
            "month | DayPanel/dayPanel/addToDayButton": { effect: "dialog" },
            "week | GlassCard/calendarToolbar/previousButton": { effect: "calendar" },
            "week | GlassCard/calendarToolbar/nextButton": { effect: "calendar" },
            "week | GlassCard/calendarToolbar/todayButton": { effect: "none", reason: "the calendar already shows today" },
            "week | SegmentedControl/viewSwitch/Item(Month)": { effect: "calendar" },
            "week | SegmentedControl/viewSwitch/Item(Week)": { effect: "none", reason: "the view already shown" },
            "week | SegmentedControl/viewSwitch/Item(Day)": { effect: "calendar" },
            "week | SegmentedControl/viewSwitch/Item(Year)": { effect: "calendar" },
            "week | SegmentedControl/viewSwitch/Item(Agenda)": { effect: "calendar" },
            "week | GlassCard/calendarToolbar/newEventButton": { effect: "dialog" },
            "week | WeekView/weekView/weekHeaderCell": { effect: "calendar" },
            "week | WeekView/allDayStrip/AllDayChip(Birthday)": { effect: "dialog" },
            "week | ScrollView/weekGridContent/weekTapArea": { effect: "view" },
            "week | EventBlock/eventBlock/blockGesture": { effect: "dialog" },
            "day | GlassCard/calendarToolbar/previousButton": { effect: "calendar" },
            "day | GlassCard/calendarToolbar/nextButton": { effect: "calendar" },
            "day | GlassCard/calendarToolbar/todayButton": { effect: "none", reason: "the calendar already shows today" },
            "day | SegmentedControl/viewSwitch/Item(Month)": { effect: "calendar" },
            "day | SegmentedControl/viewSwitch/Item(Week)": { effect: "calendar" },
            "day | SegmentedControl/viewSwitch/Item(Day)": { effect: "none", reason: "the view already shown" },
            "day | SegmentedControl/viewSwitch/Item(Year)": { effect: "calendar" },
            "day | SegmentedControl/viewSwitch/Item(Agenda)": { effect: "calendar" },
            "day | GlassCard/calendarToolbar/newEventButton": { effect: "dialog" },
            "day | DayView/allDayBanner/dayAllDayChip": { effect: "dialog" },
            "day | ScrollView/dayGrid/dayTapArea": { effect: "view" },
            "day | EventBlock/dayEventBlock/blockGesture": { effect: "dialog" },
            "year | GlassCard/calendarToolbar/previousButton": { effect: "calendar" },
            "year | GlassCard/calendarToolbar/nextButton": { effect: "calendar" },
            "year | GlassCard/calendarToolbar/todayButton": { effect: "none", reason: "the calendar already shows today" },
            "year | SegmentedControl/viewSwitch/Item(Month)": { effect: "calendar" },
            "year | SegmentedControl/viewSwitch/Item(Week)": { effect: "calendar" },
            "year | SegmentedControl/viewSwitch/Item(Day)": { effect: "calendar" },
            "year | SegmentedControl/viewSwitch/Item(Year)": { effect: "none", reason: "the view already shown" },
            "year | SegmentedControl/viewSwitch/Item(Agenda)": { effect: "calendar" },
            "year | GlassCard/calendarToolbar/newEventButton": { effect: "dialog" },
            "year | ScrollView/monthName/Item": { effect: "calendar" },
            "year | ScrollView/miniMonth/yearDay": { effect: "calendar" },
            "agenda | GlassCard/calendarToolbar/todayButton": { effect: "none", reason: "the calendar already shows today" },
            "agenda | SegmentedControl/viewSwitch/Item(Month)": { effect: "calendar" },
            "agenda | SegmentedControl/viewSwitch/Item(Week)": { effect: "calendar" },
            "agenda | SegmentedControl/viewSwitch/Item(Day)": { effect: "calendar" },
            "agenda | SegmentedControl/viewSwitch/Item(Year)": { effect: "calendar" },
            "agenda | SegmentedControl/viewSwitch/Item(Agenda)": { effect: "none", reason: "the view already shown" },
            "agenda | GlassCard/calendarToolbar/newEventButton": { effect: "dialog" },
            "agenda | AgendaView/agendaList/moreDaysButton": { effect: "view" },
            "agenda | AgendaView/agendaDay/TandryIconButton(plus)": { effect: "dialog" },
            "agenda | AgendaView/agendaList/agendaEvent": { effect: "dialog" },
            "agenda | AgendaView/agendaList/agendaTask": { effect: "page" },
            "agenda | AgendaView/agendaTask/agendaCheck": { effect: "toast" },
            "week slot | GlassCard/calendarToolbar/previousButton": { effect: "calendar" },
            "week slot | GlassCard/calendarToolbar/nextButton": { effect: "calendar" },
            "week slot | GlassCard/calendarToolbar/todayButton": { effect: "none", reason: "the calendar already shows today" },
            "week slot | SegmentedControl/viewSwitch/Item(Month)": { effect: "calendar" },
            "week slot | SegmentedControl/viewSwitch/Item(Week)": { effect: "none", reason: "the view already shown" },
            "week slot | SegmentedControl/viewSwitch/Item(Day)": { effect: "calendar" },
            "week slot | SegmentedControl/viewSwitch/Item(Year)": { effect: "calendar" },
            "week slot | SegmentedControl/viewSwitch/Item(Agenda)": { effect: "calendar" },
            "week slot | GlassCard/calendarToolbar/newEventButton": { effect: "dialog" },
            "week slot | WeekView/weekView/weekHeaderCell": { effect: "calendar" },
            "week slot | WeekView/allDayStrip/AllDayChip(Birthday)": { effect: "dialog" },
            "week slot | ScrollView/weekGridContent/weekTapArea": { effect: "view" },
            "week slot | ScrollView/weekGridContent/newEventMarker": { effect: "dialog" },
            "week slot | EventBlock/eventBlock/blockGesture": { effect: "dialog" },
            "day slot | GlassCard/calendarToolbar/previousButton": { effect: "calendar" },
            "day slot | GlassCard/calendarToolbar/nextButton": { effect: "calendar" },
            "day slot | GlassCard/calendarToolbar/todayButton": { effect: "none", reason: "the calendar already shows today" },
            "day slot | SegmentedControl/viewSwitch/Item(Month)": { effect: "calendar" },
            "day slot | SegmentedControl/viewSwitch/Item(Week)": { effect: "calendar" },
            "day slot | SegmentedControl/viewSwitch/Item(Day)": { effect: "none", reason: "the view already shown" },
            "day slot | SegmentedControl/viewSwitch/Item(Year)": { effect: "calendar" },
            "day slot | SegmentedControl/viewSwitch/Item(Agenda)": { effect: "calendar" },
            "day slot | GlassCard/calendarToolbar/newEventButton": { effect: "dialog" },
            "day slot | DayView/allDayBanner/dayAllDayChip": { effect: "dialog" },
            "day slot | ScrollView/dayGrid/dayTapArea": { effect: "view" },
            "day slot | ScrollView/dayGrid/dayMarker": { effect: "dialog" },
            "day slot | EventBlock/dayEventBlock/blockGesture": { effect: "dialog" },
            "month, narrow window | previousButton": { effect: "calendar" },
            "month, narrow window | nextButton": { effect: "calendar" },
            "month, narrow window | todayButton": { effect: "none", reason: "the calendar already shows today" },
            "month, narrow window | SegmentedControl/viewSwitch/Item(M)": { effect: "none", reason: "the view already shown" },
            "month, narrow window | SegmentedControl/viewSwitch/Item(W)": { effect: "calendar" },
            "month, narrow window | SegmentedControl/viewSwitch/Item(D)": { effect: "calendar" },
            "month, narrow window | SegmentedControl/viewSwitch/Item(Y)": { effect: "calendar" },
            "month, narrow window | SegmentedControl/viewSwitch/Item(A)": { effect: "calendar" },
            "month, narrow window | newEventButton": { effect: "dialog" },
        })

        function test_everyControl() {
            crawlAll([{ name: "month", open: () => view(0) }, { name: "week", open: () => view(1) },
                      { name: "day", open: () => view(2) }, { name: "year", open: () => view(3) },
                      { name: "agenda", open: () => view(4) },
                      // In a narrow window only the toolbar changes: letters for the views.
                      { name: "month, narrow window", open: () => findChild(view(0, true), "calendarToolbar") },
                      { name: "week slot", open: () => slotChosen(1, "weekView") },
                      { name: "day slot", open: () => slotChosen(2, "dayView") }])
        }
    }
}

import QtQuick
import QtTest

// Every control of the home page, in use and in customize mode, with nothing planned and with
// widgets taken off, and the menus its widgets open.
// The event editor, the sticker picker and the file chooser they open are pressed by the files
// of their own.
Item {
    width: 200
    height: 100

    PressTestCase {
        id: presses
        name: "HomePresses"
        crawlInto: ["chooser", "photoMenu"]

        // The page in use, or in customize mode, with every widget in the seeded arrangement and
        // the first affirmation.
        function home(editing, layout) {
            const item = page(0)
            item.editing = editing === true
            const wanted = layout || world.layout
            if (JSON.stringify(item._layout) !== JSON.stringify(wanted))
                item._layout = wanted
            for (let i = 0; i < item._layout.length; ++i) {
                const widget = findChild(item, "cell_" + i).item
                if (widget && widget._offset !== undefined)
                    widget._offset = 0
            }
            return item
        }

        table: ({
            "home | homeScroller/seasonChip": { effect: "page" },
            "home | homeScroller/customizeButton": { effect: "view" },
            "home | TodayWidget/frameHeader/headerAction": { effect: "dialog" },
            "home | TodayWidget/todayList/todayRow_#": { effect: "dialog" },
            "home | TodayWidget/todayRow_#/doneToggle": { effect: "stored" },
            "home | UpNextWidget/frameBody": { effect: "dialog" },
            "home | ShiftWidget/frameBody": { effect: "dialog" },
            "home | ShiftWidget/frameBody/TandryButton(copy)": { effect: "toast" },
            "home | CountdownWidget/frameHeader/headerAction": { effect: "popup" },
            "chooser | pickAutomatically": { effect: "stored" },
            "chooser | Rectangle(Gym)": { effect: "stored" },
            "home | QuoteWidget/frameBody": { effect: "view" },
            "home | DueSoonWidget/frameHeader/headerAction": { effect: "page" },
            "home | DueSoonWidget/dueRow_#/tick": { effect: "stored" },
            "home | DueSoonWidget/openLink/TandryIconButton(arrow-square-out)": { effect: "link" },
            "home | JournalWidget/frameHeader/headerAction": { effect: "popup" },
            "home | MiniCalendarWidget/dayGrid/day_#": { effect: "page" },
            "home | PhotoWidget/frameBody/photoArea:right": { effect: "popup" },
            "photoMenu | MenuItem(Change photo)": { effect: "file" },
            "photoMenu | MenuItem(Remove photo)": { effect: "stored" },
            "home | PhotoWidget/emptyState/TandryButton(Add a photo)": { effect: "file" },
            "home | FocusWidget/frameBody/focusButton": { effect: "page" },
            "home customize | homeScroller/customizeButton": { effect: "view" },
            "home customize | GlassCard/addTray/resetLayout": { effect: "stored" },
            "home customize | TodayWidget/editOverlay/removeBadge": { effect: "stored" },
            "home customize | TodayWidget/editBar/moveEarlier": { effect: "none", reason: "the first widget has none before it; a move past an end changes nothing" },
            "home customize | TodayWidget/editBar/changeSize": { effect: "stored" },
            "home customize | TodayWidget/editBar/moveLater": { effect: "stored" },
            "home customize | UpNextWidget/editOverlay/removeBadge": { effect: "stored" },
            "home customize | UpNextWidget/editBar/moveEarlier": { effect: "stored" },
            "home customize | UpNextWidget/editBar/changeSize": { effect: "stored" },
            "home customize | UpNextWidget/editBar/moveLater": { effect: "stored" },
            "home customize | ShiftWidget/editOverlay/removeBadge": { effect: "stored" },
            "home customize | ShiftWidget/editBar/moveEarlier": { effect: "stored" },
            "home customize | ShiftWidget/editBar/changeSize": { effect: "stored" },
            "home customize | ShiftWidget/editBar/moveLater": { effect: "stored" },
            "home customize | CountdownWidget/editOverlay/removeBadge": { effect: "stored" },
            "home customize | CountdownWidget/editBar/moveEarlier": { effect: "stored" },
            "home customize | CountdownWidget/editBar/changeSize": { effect: "stored" },
            "home customize | CountdownWidget/editBar/moveLater": { effect: "stored" },
            "home customize | QuoteWidget/editOverlay/removeBadge": { effect: "stored" },
            "home customize | QuoteWidget/editBar/moveEarlier": { effect: "stored" },
            "home customize | QuoteWidget/editBar/changeSize": { effect: "stored" },
            "home customize | QuoteWidget/editBar/moveLater": { effect: "stored" },
            "home customize | DueSoonWidget/editOverlay/removeBadge": { effect: "stored" },
            "home customize | DueSoonWidget/editBar/moveEarlier": { effect: "stored" },
            "home customize | DueSoonWidget/editBar/changeSize": { effect: "stored" },
            "home customize | DueSoonWidget/editBar/moveLater": { effect: "stored" },
            "home customize | JournalWidget/editOverlay/removeBadge": { effect: "stored" },
            "home customize | JournalWidget/editBar/moveEarlier": { effect: "stored" },
            "home customize | JournalWidget/editBar/changeSize": { effect: "stored" },
            "home customize | JournalWidget/editBar/moveLater": { effect: "stored" },
            "home customize | MiniCalendarWidget/editOverlay/removeBadge": { effect: "stored" },
            "home customize | MiniCalendarWidget/editBar/moveEarlier": { effect: "stored" },
            "home customize | MiniCalendarWidget/editBar/changeSize": { effect: "stored" },
            "home customize | MiniCalendarWidget/editBar/moveLater": { effect: "stored" },
            "home customize | PhotoWidget/editOverlay/removeBadge": { effect: "stored" },
            "home customize | PhotoWidget/editBar/moveEarlier": { effect: "stored" },
            "home customize | PhotoWidget/editBar/changeSize": { effect: "stored" },
            "home customize | PhotoWidget/editBar/moveLater": { effect: "stored" },
            "home customize | FocusWidget/editOverlay/removeBadge": { effect: "stored" },
            "home customize | FocusWidget/editBar/moveEarlier": { effect: "stored" },
            "home customize | FocusWidget/editBar/moveLater": { effect: "none", reason: "the last widget has none after it; a move past an end changes nothing" },
            "home, nothing planned | homeScroller/seasonChip": { effect: "page" },
            "home, nothing planned | homeScroller/customizeButton": { effect: "view" },
            "home, nothing planned | TodayWidget/frameHeader/headerAction": { effect: "dialog" },
            "home, nothing planned | ShiftWidget/emptyState/TandryButton(file-pdf)": { effect: "dialog" },
            "home, nothing planned | CountdownWidget/frameHeader/headerAction": { effect: "popup" },
            "home, nothing planned | QuoteWidget/frameBody": { effect: "view" },
            "home, nothing planned | DueSoonWidget/frameHeader/headerAction": { effect: "page" },
            "home, nothing planned | JournalWidget/frameHeader/headerAction": { effect: "popup" },
            "home, nothing planned | MiniCalendarWidget/dayGrid/day_#": { effect: "page" },
            "home, nothing planned | PhotoWidget/frameBody/photoArea:right": { effect: "popup" },
            "home, nothing planned | PhotoWidget/emptyState/TandryButton(Add a photo)": { effect: "file" },
            "home, nothing planned | FocusWidget/frameBody/focusButton": { effect: "page" },
            "home customize, two widgets off | add_photo": { effect: "stored" },
            "home customize, two widgets off | add_quote": { effect: "stored" },
            "home customize, two widgets off | resetLayout": { effect: "stored" },
        })

        function test_everyControl() {
            // Two widgets off the page, for the tray that adds them back.
            const fewer = world.layout.filter(w => w.type !== "quote" && w.type !== "photo")
            crawlAll([{ name: "home", open: () => home(false) },
                      { name: "home customize", open: () => home(true) },
                      { name: "home, nothing planned", open: () => { world.clear(); return home(false) } },
                      { name: "home customize, two widgets off",
                        open: () => findChild(home(true, fewer), "addTray") }])
        }
    }
}

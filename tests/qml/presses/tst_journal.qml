import QtQuick
import QtTest

// Every control of the journal page, in a wide window and in a narrow one, and the sticker picker.
Item {
    width: 200
    height: 100

    PressTestCase {
        name: "JournalPresses"
        crawlInto: [/^StickerPicker/]

        // The seeded day, with its list of days closed or open.
        function journal(withList, narrow) {
            const item = page(3, narrow)
            item.showDay(2026, 3, 16)
            item._showList = withList === true
            item._query = ""
            return item
        }

        table: ({
            "journal, narrow window | GlassCard/dayCard/TandryButton(list)": { effect: "view" },
            "journal | GlassCard/dayCard/previousDay": { effect: "view" },
            "journal | GlassCard/dayCard/todayButton": { effect: "view" },
            "journal | GlassCard/dayCard/nextDay": { effect: "view" },
            "journal | GlassCard/dayCard/stickerCell_#": { effect: "none", reason: "a plain tap does nothing; a right click or a hold removes the sticker" },
            "journal | GlassCard/dayCard/stickerCell_#:right": { effect: "stored" },
            "journal | GlassCard/dayCard/addSticker": { effect: "popup" },
            "StickerPicker(Add a sticker) of GlassCard/dayCard/addSticker | closeButton": { effect: "popup" },
            "StickerPicker(Add a sticker) of GlassCard/dayCard/addSticker | tabs/Item": { effect: "none", reason: "the first tab, the recent stickers, already shown" },
            "StickerPicker(Add a sticker) of GlassCard/dayCard/addSticker | grid/Item": { effect: "popup" },
            "journal days, narrow window | GlassCard/entriesCard/TandryIconButton(x)": { effect: "view" },
            "journal days, narrow window | GlassCard/entryList/entryRow_#": { effect: "view" },
            "journal | GlassCard/entryList/entryRow_#": { effect: "none", reason: "the one day written is the day shown" },
            "journal, narrow window | GlassCard/dayCard/previousDay": { effect: "view" },
            "journal, narrow window | GlassCard/dayCard/todayButton": { effect: "view" },
            "journal, narrow window | GlassCard/dayCard/nextDay": { effect: "view" },
            "journal, narrow window | GlassCard/dayCard/stickerCell_#": { effect: "none", reason: "a plain tap does nothing; a right click or a hold removes the sticker" },
            "journal, narrow window | GlassCard/dayCard/stickerCell_#:right": { effect: "stored" },
            "journal, narrow window | GlassCard/dayCard/addSticker": { effect: "popup" },
        })

        function test_everyControl() {
            // A wide window shows the days beside the day; a narrow one shows either.
            crawlAll([{ name: "journal", open: () => journal(false) },
                      { name: "journal, narrow window", open: () => journal(false, true) },
                      { name: "journal days, narrow window", open: () => journal(true, true) }])
        }
    }
}

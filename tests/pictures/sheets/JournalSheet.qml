import QtQuick
import TandryPlanner

// The journal page over a week of notes with stickers and a streak, a day being written, a
// search without a match and the narrow layout with its entry list.
Item {
    id: sheet

    width: 1240 + 32
    height: 760 + 16 + 620 + 16 + 40 * 2 + 16

    function day(offset) {
        const t = new Date()
        return new Date(t.getFullYear(), t.getMonth(), t.getDate() + offset)
    }
    function note(offset, text, stickers) {
        const d = day(offset)
        planner.setJournal(d.getFullYear(), d.getMonth() + 1, d.getDate(), text)
        for (const s of stickers || [])
            planner.addSticker(d.getFullYear(), d.getMonth() + 1, d.getDate(), s)
    }

    function seed() {
        if (planner.journalCount() > 0)
            return
        note(0, "Opened the café at six. Quiet morning, then a rush of\nstudents before the midterm."
                + " Finished the reading for Thursday on the bus home.", ["hot_beverage", "books", "sparkles"])
        note(-1, "Study group in the library until the lights flickered. Maya brought snacks.", ["books"])
        note(-2, "Double shift. Feet hurt, but the tips were good.", ["money_bag", "hot_beverage"])
        note(-3, "Called grandma. She wants the banana bread recipe again.", ["yellow_heart"])
        note(-6, "First frost on the windows. Made soup and watched a film.", [])
        note(-9, "Turned in the lab report three hours early!", ["party_popper"])
    }

    Component.onCompleted: {
        seed()
        narrowPage._showList = true
        searchPage._query = "  origami  "
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.bgTop
    }

    Column {
        x: 16
        y: 16
        spacing: 8

        Text { text: "Journal: today with stickers, the list and the streak"; font: Theme.label; color: Theme.textMuted }
        Item {
            width: 1240
            height: 760
            clip: true
            JournalPage {
                anchors.fill: parent
                anchors.margins: 12
            }
        }

        Row {
            spacing: 16
            Column {
                spacing: 8
                Text { text: "A search without a match, an empty day"; font: Theme.label; color: Theme.textMuted }
                Item {
                    width: 720
                    height: 620
                    clip: true
                    JournalPage {
                        id: searchPage
                        anchors.fill: parent
                        anchors.margins: 12
                        Component.onCompleted: _shift(3)
                    }
                }
            }
            Column {
                spacing: 8
                Text { text: "Narrow: the entry list"; font: Theme.label; color: Theme.textMuted }
                Item {
                    width: 504
                    height: 620
                    clip: true
                    JournalPage {
                        id: narrowPage
                        anchors.fill: parent
                        anchors.margins: 12
                    }
                }
            }
        }
    }
}

import QtQuick
import TandryPlanner

// The search overlay over a small seeded planner: events, tasks and a journal note for "lab",
// the second hit selected. One overlay per sheet: every overlay shares the one search engine.
Item {
    id: sheet

    width: 900 + 32
    height: 640 + 56

    function iso(offsetDays, h) {
        const now = new Date()
        const d = new Date(now.getFullYear(), now.getMonth(), now.getDate() + offsetDays, h)
        const pad = n => (n < 10 ? "0" : "") + n
        return d.getFullYear() + "-" + pad(d.getMonth() + 1) + "-" + pad(d.getDate()) + "T"
                + pad(d.getHours()) + ":00:00"
    }

    function seed() {
        sheetSql.exec("DELETE FROM events WHERE title LIKE '%lab%'")
        sheetSql.exec("DELETE FROM tasks WHERE title LIKE '%lab%'")
        sheetSql.exec("INSERT INTO events (title, start_time, end_time, location, icon) VALUES "
                      + "('Chemistry lab', '" + iso(1, 14) + "', '" + iso(1, 16) + "', 'Science hall 204', 'test_tube'),"
                      + "('Lab safety briefing', '" + iso(5, 9) + "', '" + iso(5, 10) + "', NULL, ''),"
                      + "('Physics lab', '" + iso(-2, 11) + "', '" + iso(-2, 13) + "', 'Room 12', '')")
        taskVM.createTask({ title: "Write up the lab report", dueDate: iso(3, 0).substring(0, 10) })
        taskVM.createTask({ title: "Print lab manual" })
        const today = new Date()
        planner.setJournal(today.getFullYear(), today.getMonth() + 1, today.getDate(),
                           "Long day. The lab ran late but the titration finally worked on the third try.")
    }

    function find(item, name) {
        if (item.objectName === name)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const hit = find(item.children[i], name)
            if (hit)
                return hit
        }
        return null
    }

    Component.onCompleted: {
        seed()
        found.open()
        find(found, "searchField").text = "lab"
        found._move(1)
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.bgTop
    }

    Row {
        x: 16
        y: 16
        spacing: 16
        Repeater {
            model: ["Search: events, tasks and a journal note"]
            delegate: Column {
                required property string modelData
                required property int index
                spacing: 8
                Text { text: modelData; font: Theme.label; color: Theme.textMuted }
                Rectangle {
                    id: tile
                    width: 900
                    height: 640
                    color: Theme.bgBottom
                    clip: true
                    Component.onCompleted: found.parent = tile
                }
            }
        }
    }

    SearchOverlay { id: found }
}

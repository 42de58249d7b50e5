import QtQuick
import TandryPlanner

// The search page over a small seeded planner: events and tasks for "quiz", one of them done,
// with the query highlighted in titles and descriptions.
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
        sheetSql.exec("DELETE FROM events WHERE title LIKE '%quiz%'")
        sheetSql.exec("DELETE FROM tasks WHERE title LIKE '%quiz%'")
        sheetSql.exec("INSERT INTO events (title, description, start_time, end_time, color, priority) VALUES "
                      + "('Biology quiz', 'Chapters 4 to 6, bring a calculator for the quiz', '"
                      + iso(2, 10) + "', '" + iso(2, 11) + "', '#7EC8A0', 1),"
                      + "('Pop Quiz review session', '', '" + iso(5, 15) + "', '" + iso(5, 16)
                      + "', '#6BACE8', 3)")
        taskVM.createTask({ title: "Study for the history quiz", dueDate: iso(1, 0).substring(0, 10),
                            description: "Flashcards for the quiz on the French Revolution", priority: 0 })
        taskVM.createTask({ title: "Quiz 3 corrections", priority: 2 })
        sheetSql.exec("INSERT INTO tasks (title, priority, is_completed) VALUES ('Practice quiz, unit 1', 3, 1)")
    }

    Component.onCompleted: {
        seed()
        searchEngine.search("quiz")
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.bgTop
    }

    Column {
        x: 16
        y: 16
        spacing: 8
        Text { text: "Search page: events and tasks for \u201Cquiz\u201D"; font: Theme.label; color: Theme.textMuted }
        Rectangle {
            width: 900
            height: 640
            color: Theme.bgBottom
            clip: true
            SearchPage {
                anchors.fill: parent
            }
        }
    }
}

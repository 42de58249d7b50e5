import QtQuick
import QtTest
import TandryPlanner

Item {
    id: root
    width: 900
    height: 700

    Component {
        id: pageComponent
        SearchPage {
            width: root.width
            height: root.height
        }
    }

    SignalSpy {
        id: resultsSpy
        target: searchEngine
        signalName: "resultsChanged"
    }

    TestCase {
        name: "SearchPage"
        when: windowShown

        property var page: null

        function pad(n) { return n < 10 ? "0" + n : "" + n }
        function isoAt(offsetDays, h) {
            const now = new Date()
            const d = new Date(now.getFullYear(), now.getMonth(), now.getDate() + offsetDays, h)
            return d.getFullYear() + "-" + pad(d.getMonth() + 1) + "-" + pad(d.getDate()) + "T"
                    + pad(d.getHours()) + ":00:00"
        }
        function quoted(text) { return "'" + String(text).replace(/'/g, "''") + "'" }
        function addEvent(title, description) {
            verify(sql.exec("INSERT INTO events (title, description, start_time, end_time, priority) VALUES ("
                            + quoted(title) + ", " + quoted(description || "") + ", '" + isoAt(1, 9)
                            + "', '" + isoAt(1, 10) + "', 1)"))
        }
        function addTask(title, priority, done) {
            verify(sql.exec("INSERT INTO tasks (title, priority, is_completed) VALUES (" + quoted(title)
                            + ", " + (priority === undefined ? 2 : priority) + ", " + (done ? 1 : 0) + ")"))
        }
        // Types into the bar and waits for the search that follows the pause.
        function search(text) {
            resultsSpy.clear()
            findChild(page, "searchBar").field.text = text
            resultsSpy.wait(2000)
            waitForRendering(page)
        }
        function card(type, title) {
            const list = findChild(page, "results")
            for (let i = 0; i < list.count; ++i) {
                const item = list.itemAtIndex(i)
                if (item && item.modelData.type === type && item.modelData.title === title)
                    return item
            }
            return null
        }

        function init() {
            sql.exec("DELETE FROM events")
            sql.exec("DELETE FROM tasks")
            sql.exec("DELETE FROM day_entries")
            searchEngine.clearSearch()
            taskVM.refresh()
            qmlWarnings.take()
            page = createTemporaryObject(pageComponent, root)
            verify(page !== null)
        }
        function cleanup() {
            page.destroy()
            page = null
            wait(0)
            compare(qmlWarnings.take(), [], "no QML warnings")
        }

        function test_startsFocusedInTheStartState() {
            tryVerify(() => findChild(page, "searchBar").field.activeFocus)
            verify(findChild(page, "startState").visible)
            verify(!findChild(page, "countLine").visible)
            findChild(page, "searchBar").field.text = "   "
            verify(!findChild(page, "countLine").visible)
            verify(findChild(page, "startState").visible)
        }

        function test_findsEventAndTaskAndOpensEachInItsEditor() {
            addEvent("Chemistry lab", "Bring goggles")
            addTask("Lab report")
            const today = new Date()
            planner.setJournal(today.getFullYear(), today.getMonth() + 1, today.getDate(), "The lab ran late")
            search("lab")
            compare(findChild(page, "countLine").text, "2 results")
            compare(findChild(page, "results").count, 2)

            const eventCard = card("event", "Chemistry lab")
            verify(eventCard !== null)
            mouseClick(eventCard)
            const eventEditor = findChild(page, "eventEditor")
            verify(findChild(eventEditor, "eventPanel").dialogVisible)
            compare(eventEditor.editId, eventCard.modelData.id)
            eventEditor.close()

            const taskCard = card("task", "Lab report")
            verify(taskCard !== null)
            mouseClick(taskCard)
            const taskEditor = findChild(page, "taskEditor")
            verify(taskEditor.dialogVisible)
            compare(findChild(taskEditor, "titleField").text, "Lab report")
            compare(searchEngine.query, "lab", "the search stays as it was")
        }

        function test_oneResultAndNoneAndClearing() {
            addTask("Thesis outline")
            search("thesis")
            compare(findChild(page, "countLine").text, "1 result")
            search("zzz")
            compare(findChild(page, "countLine").text, "0 results")
            const empty = findChild(page, "noResultsState")
            verify(empty.visible)
            mouseClick(findChild(empty, "actionButton"))
            compare(findChild(page, "searchBar").text, "")
            compare(searchEngine.query, "")
            verify(findChild(page, "startState").visible, "the start state shows at once")
        }

        function test_saveRunsTheQueryAgainAtOnce() {
            addTask("Lab report")
            search("lab")
            mouseClick(card("task", "Lab report"))
            const editor = findChild(page, "taskEditor")
            findChild(editor, "titleField").text = "Lab report v2"
            resultsSpy.clear()
            editor._save()
            compare(resultsSpy.count, 1, "no waiting for the pause")
            verify(card("task", "Lab report v2") !== null)
        }

        function test_priorityDotAndCompletedLook() {
            addTask("Quiz low", 3, false)
            addTask("Quiz urgent", 0, false)
            addTask("Quiz done", 2, true)
            search("quiz")
            verify(!findChild(card("task", "Quiz low"), "priorityDot").visible)
            verify(findChild(card("task", "Quiz urgent"), "priorityDot").visible)
            const done = findChild(card("task", "Quiz done"), "cardTitle")
            verify(done.font.strikeout)
            compare(done.color, Theme.textMuted)
        }

        function test_highlight_data() {
            const mark = t => "<font color=\"#f2a1b3\"><b>" + t + "</b></font>"
            return [
                { tag: "case kept", text: "Lab and LAB", query: "lab",
                  expected: mark("Lab") + " and " + mark("LAB") },
                { tag: "plus and parenthesis", text: "C++ (intro) c++", query: "c++ (",
                  expected: mark("C++ (") + "intro) c++" },
                { tag: "plus literal", text: "C++ (intro) c++", query: "c++",
                  expected: mark("C++") + " (intro) " + mark("c++") },
                { tag: "parenthesis literal", text: "Read (ch. 3)", query: "(ch.",
                  expected: "Read " + mark("(ch.") + " 3)" },
                { tag: "leading blank", text: "Lab labels", query: " lab",
                  expected: "Lab" + mark(" lab") + "els" },
                { tag: "blank query", text: "a < b", query: "  ", expected: "a &lt; b" },
                { tag: "percent", text: "50% off", query: "%", expected: "50" + mark("%") + " off" },
                { tag: "underscore", text: "file_name", query: "_", expected: "file" + mark("_") + "name" },
                { tag: "star", text: "a*b", query: "*", expected: "a" + mark("*") + "b" },
                { tag: "markup escaped", text: "<img src=x>&co", query: "img",
                  expected: "&lt;" + mark("img") + " src=x&gt;&amp;co" },
                { tag: "query in an entity stays out", text: "R&D", query: "amp", expected: "R&amp;D" }
            ]
        }
        function test_highlight(data) {
            compare(page.highlightText(data.text, data.query), data.expected)
        }

        function test_wildcardQueriesSearchWithoutTrouble_data() {
            return [{ tag: "percent", query: "%" }, { tag: "underscore", query: "_" },
                    { tag: "star", query: "*" }]
        }
        function test_wildcardQueriesSearchWithoutTrouble(data) {
            addEvent("50% off_sale*", "")
            search(data.query)
            compare(findChild(page, "countLine").text, "1 result")
            const title = findChild(card("event", "50% off_sale*"), "cardTitle")
            verify(title.text.indexOf("<b>" + data.query + "</b>") > 0)
        }

        function test_markupInTitlesShowsAndLoadsNothing() {
            const before = imageRequests.count
            addEvent("<img src=\"image://probe/title\">Lab <b>bold</b>", "<img src=\"image://probe/description\">")
            search("lab")
            const title = findChild(card("event", "<img src=\"image://probe/title\">Lab <b>bold</b>"), "cardTitle")
            verify(title.text.indexOf("&lt;img src=&quot;image://probe/title&quot;&gt;") === 0)
            verify(title.text.indexOf("&lt;b&gt;bold&lt;/b&gt;") > 0)
            wait(50)
            compare(imageRequests.count, before)
        }
    }
}

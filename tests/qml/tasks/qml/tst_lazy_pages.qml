import QtQuick
import QtTest

Item {
    id: root
    width: 400
    height: 300

    // A window not yet shown builds no page ahead; a page is built when first shown or needed:
    // one built after the data changed shows the new data, and once built it follows later
    // changes.
    TestCase {
        name: "PagesBuiltWhenFirstShown"
        when: windowShown

        property var win: null

        function titles(page) {
            return page._rows.rows().filter(r => r.kind !== "header").map(r => r.task.title)
        }

        function init() {
            sql.exec("DELETE FROM tasks")
            taskVM.refresh()
            Prefs.set("welcome.seen", true)
            win = Qt.createComponent("qrc:/qt/qml/TandryPlanner/qml/Main.qml").createObject(null)
            verify(win !== null)
        }
        function cleanup() {
            win.destroy()
            win = null
            wait(0)
        }

        function test_pageBuiltAfterAnImportShowsTheImportedData() {
            verify(findChild(win.contentItem, "tasksPage") === null)
            // An import writes the rows itself, then reloads the models.
            verify(sql.exec("INSERT INTO tasks (title, sort_order) VALUES ('Imported essay', 0)"))
            taskVM.refresh()

            win.navigate(2)
            const page = findChild(win.contentItem, "tasksPage")
            verify(page !== null)
            compare(titles(page), ["Imported essay"])

            taskVM.createTask({ title: "Lab report" })
            compare(titles(page).sort(), ["Imported essay", "Lab report"])

            win.navigate(0)
            win.navigate(2)
            verify(findChild(win.contentItem, "tasksPage") === page)
        }

        function test_actionsBuildThePageTheyNeed() {
            verify(findChild(win.contentItem, "tasksPage") === null)
            win.openNewTask()
            compare(win.currentPage, 2)
            verify(findChild(win.contentItem, "tasksPage") !== null)
        }
    }

    // At start-up the first page waits until the start-up lets it be built: while the first
    // frame is drawn it shows whole in the next one, after that frame it fades in. The welcome
    // comes over it only then, and an action that needs a page builds it at once.
    TestCase {
        name: "FirstPageAfterFirstFrame"
        when: windowShown

        property var win: null

        function init() {
            Prefs.set("welcome.seen", false)
            win = Qt.createComponent("qrc:/qt/qml/TandryPlanner/qml/Main.qml")
                    .createObject(null, { deferFirstPage: true })
            verify(win !== null)
            win.visible = true
        }
        function cleanup() {
            win.destroy()
            win = null
            Prefs.set("welcome.seen", true)
            wait(0)
        }

        function test_firstPageAndWelcomeWaitForTheFirstFrame() {
            wait(50)
            verify(findChild(win.contentItem, "homePage") === null)
            compare(findChild(win.contentItem, "content").opacity, 0)
            verify(!findChild(win.contentItem, "welcomeLoader").active)

            win.firstFrameShown = true
            verify(findChild(win.contentItem, "homePage") !== null)
            tryCompare(findChild(win.contentItem, "content"), "opacity", 1)
            tryVerify(() => findChild(win.contentItem, "welcomeLoader").active)
        }

        function test_aFirstPageBuiltBeforeAnyFrameShowsWhole() {
            const duration = Theme.animNormal
            Theme.animNormal = 1000 // a fade-in would still be under way below
            try {
                wait(50)
                verify(findChild(win.contentItem, "homePage") === null)
                win.deferFirstPage = false
                verify(findChild(win.contentItem, "homePage") !== null)
                compare(findChild(win.contentItem, "content").opacity, 1)
            } finally {
                Theme.animNormal = duration
            }
        }

        // The snackbars and the update banner show nothing at first: they come with the first
        // frame, and a message before it builds its snackbar at once.
        function test_snackbarsAndBannerComeWithTheFirstFrame() {
            wait(50)
            for (const name of ["toaster", "reminderToast", "updateBanner"])
                verify(findChild(win.contentItem, name) === null, name)
            win.toast("Saved", "success")
            const toaster = findChild(win.contentItem, "toaster")
            verify(toaster !== null)
            compare(toaster.message, "Saved")
            compare(toaster.type, "success")

            win.firstFrameShown = true
            verify(findChild(win.contentItem, "reminderToast") !== null)
            verify(findChild(win.contentItem, "updateBanner") !== null)
            verify(findChild(win.contentItem, "toaster") === toaster)
        }

        function test_anActionBeforeTheFirstFrameBuildsItsPage() {
            win.openNewTask()
            compare(win.currentPage, 2)
            verify(findChild(win.contentItem, "tasksPage") !== null)
            verify(findChild(win.contentItem, "homePage") === null)
        }
    }
}

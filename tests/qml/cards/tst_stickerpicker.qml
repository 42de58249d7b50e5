import QtQuick
import QtTest
import TandryPlanner

Item {
    id: root
    width: 700
    height: 640

    Component {
        id: pickerComponent
        StickerPicker {}
    }

    SignalSpy {
        id: pickedSpy
        signalName: "picked"
    }

    TestCase {
        name: "StickerPicker"
        when: windowShown

        property var picker: null

        function init() {
            Stickers.clearRecent()
            picker = createTemporaryObject(pickerComponent, root)
            pickedSpy.clear()
            pickedSpy.target = picker
        }

        function part(name) {
            return findChild(picker.contentItem, name)
        }

        function openPicker() {
            picker.open()
            tryVerify(() => picker.opened)
            waitForItemPolished(picker.contentItem)
        }

        function gridIds() {
            const grid = part("grid")
            return grid.model.map(s => s.id)
        }

        function tabAt(i) {
            const tabs = part("tabs")
            tabs.positionViewAtIndex(i, ListView.Contain)
            waitForItemPolished(tabs)
            return tabs.itemAtIndex(i)
        }

        function pickAt(i) {
            const grid = part("grid")
            waitForItemPolished(grid)
            const cell = grid.itemAtIndex(i)
            verify(cell !== null)
            mouseClick(cell)
        }

        function test_size() {
            openPicker()
            compare(picker.width, 460)
            compare(picker.height, 520)
            compare(part("grid").cellWidth, 87)
        }

        function test_tabs() {
            openPicker()
            const tabs = part("tabs")
            compare(tabs.count, 4)
            compare(tabs.model[0].id, "recent")
            compare(tabs.model[1].id, "love")
            // With nothing used yet the first category is chosen.
            verify(tabAt(1).current)
            compare(gridIds(), ["heart", "rose", "kiss"])

            mouseClick(tabAt(2))
            verify(tabAt(2).current)
            compare(gridIds(), ["leaf", "sunflower", "cloud", "rainbow"])

            // The chosen tab stays across closing and opening, with the search cleared.
            part("searchField").text = "cake"
            picker.close()
            openPicker()
            compare(part("searchField").text, "")
            verify(tabs.visible)
            verify(tabAt(2).current)
            compare(gridIds(), ["leaf", "sunflower", "cloud", "rainbow"])
        }

        function test_search_data() {
            return [
                { tag: "blank", text: "   ", tabs: true, ids: ["heart", "rose", "kiss"], empty: "" },
                { tag: "match", text: "coo", tabs: false, ids: ["cookie"], empty: "" },
                { tag: "padded", text: " leaf ", tabs: false, ids: ["leaf"], empty: "" },
                { tag: "no match", text: " zebra ", tabs: false, ids: [],
                  empty: "No stickers match \u201C zebra \u201D" },
            ]
        }

        function test_search(data) {
            openPicker()
            part("searchField").text = data.text
            compare(part("tabs").visible, data.tabs)
            compare(gridIds(), data.ids)
            const empty = part("emptyText")
            compare(empty.visible, data.ids.length === 0)
            if (data.empty !== "")
                compare(empty.text, data.empty)
        }

        function test_recentFirst() {
            let recentAtPick = null
            picker.picked.connect(id => recentAtPick = Stickers.recent.map(s => s.id))

            openPicker()
            pickAt(1)   // "rose" from the love tab
            compare(pickedSpy.count, 1)
            compare(pickedSpy.signalArguments[0][0], "rose")
            // Recorded before the owner hears of it.
            compare(recentAtPick, ["rose"])
            verify(!picker.visible)

            // Reopened, the Recent tab is chosen and holds the pick.
            openPicker()
            verify(tabAt(0).current)
            compare(gridIds(), ["rose"])

            // A pick from search results is recorded too, newest first.
            part("searchField").text = "sun"
            pickAt(0)
            compare(pickedSpy.count, 2)
            openPicker()
            compare(gridIds(), ["sunflower", "rose"])

            pickAt(1)
            compare(pickedSpy.signalArguments[2][0], "rose")
            openPicker()
            compare(gridIds(), ["rose", "sunflower"])
        }

        function test_emptyRecentTab() {
            openPicker()
            mouseClick(tabAt(0))
            compare(gridIds(), [])
            compare(part("emptyText").text, "Stickers you use will show up here")
            verify(part("emptyText").visible)
        }

        function test_closeWithoutPick() {
            openPicker()
            mouseClick(part("closeButton"))
            verify(!picker.visible)
            openPicker()
            keyClick(Qt.Key_Escape)
            tryVerify(() => !picker.visible)
            compare(pickedSpy.count, 0)
        }
    }
}

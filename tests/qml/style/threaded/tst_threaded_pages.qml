import QtQuick
import QtTest
import "../qml"

// Page switching while the render thread draws text: every page, the style page's font picker
// on both tabs and picked families, round after round, as a user clicks through the planner.
// Fonts must all be known before the first frame: registering one later throws away the font
// cache under the render thread, which then frees font faces the window still uses.
Item {
    id: root
    width: 400
    height: 300

    StyleTestCase {
        name: "ThreadedPages"

        // What the picker offers on each tab, tried in turn.
        readonly property var _picks: [["Chewy", "Poppins"], ["Pacifico", "Kalam"],
                                       ["Playfair Display", "Lexend"], ["Lobster", "Nunito"]]

        function fontTiles(item, out) {
            for (let i = 0; i < item.children.length; ++i) {
                const child = item.children[i]
                if (child.objectName === "fontTile" && child.visible)
                    out.push(child)
                fontTiles(child, out)
            }
            return out
        }

        function show(index) {
            win.navigate(index)
            waitForRendering(win.contentItem)
            // A few frames on the render thread while the page settles.
            wait(60)
        }

        function pickInPicker(picker, family) {
            const tile = fontTiles(picker, []).find(t => t.modelData === family)
            verify(tile !== undefined, family + " offered")
            const flick = find("contentFlick", picker)
            const p = tile.mapToItem(flick.contentItem, 0, 0)
            flick.contentY = Math.max(0, Math.min(p.y - 20, flick.contentHeight - flick.height))
            waitForRendering(win.contentItem)
            mouseClick(tile, tile.width / 2, tile.height / 2)
            compare(picker._current, family)
            waitForRendering(win.contentItem)
        }

        function useFontPicker(round) {
            click(find("headingFontRow", page))
            const picker = find("fontPicker", page)
            verify(picker.dialogVisible)
            waitForRendering(win.contentItem)
            pickInPicker(picker, _picks[round % _picks.length][0])
            picker.tab = 1
            waitForRendering(win.contentItem)
            pickInPicker(picker, _picks[round % _picks.length][1])
            picker.close()
            tryVerify(() => !picker.dialogVisible)
        }

        // The window opens on the home page, as at start, and draws it before anything else.
        function openWindow() {
            win = Qt.createComponent("qrc:/qt/qml/TandryPlanner/qml/Main.qml").createObject(null)
            verify(win !== null)
            services.watchRenderThread(win)
            win.visible = true
            waitForRendering(win.contentItem)
            page = find("homePage")
        }

        function test_switchingPagesKeepsDrawing() {
            tryVerify(() => services.renderedOffTheGuiThread(), 5000,
                      "the window renders on a thread of its own")
            compare(find("content").GraphicsInfo.api, GraphicsInfo.OpenGL)
            wait(200)

            for (let round = 0; round < 4; ++round) {
                for (let index = 0; index < 7; ++index) {
                    show(index)
                    if (index === 5) {
                        page = find("stylePage")
                        useFontPicker(round)
                    }
                }
            }
            show(0)
            compare(services.fontDatabaseChanges(), 0, "no font is registered once the window draws")
        }
    }
}

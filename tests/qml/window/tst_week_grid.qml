import QtQuick
import QtTest

// The week view's hour grid in the real window. Its lines, blocks and texts are drawn from one
// picture that the scroll moves; wherever a scroll stops, that shows what drawing each of them
// directly shows. Over it, the resize grip follows the pointer onto a block and the current-time
// line lies above the blocks.
Item {
    width: 200
    height: 100

    TestCase {
        name: "WeekGrid"
        when: windowShown

        property var win: null
        property var week: null

        function child(parentItem, name) {
            const found = findChild(parentItem, name)
            verify(found, "no " + name)
            return found
        }
        function pad(n) {
            return n < 10 ? "0" + n : "" + n
        }
        // Today at an hour and minute, as the events store it.
        function today(hour, minute) {
            const d = new Date()
            return d.getFullYear() + "-" + pad(d.getMonth() + 1) + "-" + pad(d.getDate()) + "T" + pad(hour)
                    + ":" + pad(minute) + ":00"
        }
        function block(title) {
            const grid = child(week, "weekGrid")
            let found = null
            const look = item => {
                for (let i = 0; i < item.children.length && !found; ++i) {
                    const c = item.children[i]
                    if (c.objectName === "eventBlock" && c.ev.title === title)
                        found = c
                    else
                        look(c)
                }
            }
            look(grid.contentItem)
            verify(found, "no block " + title)
            return found
        }
        function drawn() {
            waitForRendering(win.contentItem)
            return grabImage(win.contentItem)
        }
        function pixelAt(image, item, x, y) {
            const at = item.mapToItem(win.contentItem, x, y)
            return image.pixel(Math.floor(at.x), Math.floor(at.y))
        }
        function distance(a, b) {
            return Math.max(Math.abs(a.r - b.r), Math.abs(a.g - b.g), Math.abs(a.b - b.b))
        }

        function initTestCase() {
            Prefs.set("welcome.seen", true)
            win = realWindow.open(1280, 800)
            verify(win)
            // A day of blocks in today's column, one of them across the present time.
            const now = new Date()
            const hour = Math.min(22, Math.max(1, now.getHours()))
            verify(eventVM.createEvent({ title: "Around now", startTime: today(hour - 1, 0),
                                         endTime: today(hour + 1, 30), color: "#7FB8E0" }) > 0)
            for (let h = 0; h < 24; h += 3) {
                if (h < hour - 2 || h > hour + 1)
                    verify(eventVM.createEvent({ title: "Shift at " + h, startTime: today(h, 15),
                                                 endTime: today(h + 2, 0), color: "#E36F98" }) > 0)
            }
            calendarVM.goToToday()
            calendarVM.viewMode = 1
            win.navigate(1)
            tryVerify(() => findChild(win._pageItem(1), "weekView") !== null, 3000, "no week view")
            week = findChild(win._pageItem(1), "weekView")
            tryVerify(() => findChild(week, "eventBlock") !== null, 3000, "no blocks")
            // The drifting stickers show through the card; held out, so two pictures taken a
            // moment apart differ only by how they were drawn.
            child(win.contentItem, "particles").visible = false
            wait(Theme.animSlow + 200)
        }
        function cleanupTestCase() {
            realWindow.close(win)
        }
        function cleanup() {
            mouseMove(win.contentItem, 2, 2)
            compare(realWindow.warnings(), [])
        }

        function test_pictureShowsWhatDirectDrawingShows_data() {
            return [
                { tag: "at the top", y: 0 },
                { tag: "where a flick stops between pixels", y: 300.5 },
                { tag: "at the bottom", y: -1 },
            ]
        }
        function test_pictureShowsWhatDirectDrawingShows(data) {
            const grid = child(week, "weekGrid")
            const content = child(week, "weekGridContent")
            grid.contentY = data.y >= 0 ? data.y : grid.contentHeight - grid.height
            verify(content.layer.enabled, "the grid is not drawn from its picture")
            const fromPicture = drawn()
            // Drawn directly, as while a block is dragged.
            week._dragging = true
            verify(!content.layer.enabled)
            const direct = drawn()
            week._dragging = false
            // Every second pixel of the visible grid, a rounding step of the blending apart. A
            // bar's edge that lies exactly halfway across a pixel may fall either way.
            let samples = 0
            let differing = 0
            let worst = 0
            for (let y = 0; y < grid.height; y += 2) {
                for (let x = 0; x < grid.width; x += 2) {
                    const d = distance(pixelAt(fromPicture, grid, x, y), pixelAt(direct, grid, x, y))
                    worst = Math.max(worst, d)
                    ++samples
                    if (d > 2.5 / 255)
                        ++differing
                }
            }
            verify(differing <= samples / 500, differing + " of " + samples + " pixels differ, by up to "
                   + Math.round(worst * 255) + " levels")
        }

        function test_gripFollowsThePointerOntoABlock() {
            const grid = child(week, "weekGrid")
            grid.contentY = 0
            const target = block("Shift at 0")
            const gripAt = image => pixelAt(image, target, Math.round(target.width / 2), target.height - 5)
            const bare = gripAt(drawn())
            mouseMove(target, target.width / 2, target.height / 2)
            tryVerify(() => distance(gripAt(drawn()), bare) > 0.15, 2000, "no grip under the pointer")
            const grip = gripAt(drawn())
            verify(distance(grip, target._c) < distance(bare, target._c), "the grip is not in the block's colour")
            mouseMove(win.contentItem, 2, 2)
            tryVerify(() => distance(gripAt(drawn()), bare) < 2.5 / 255, 2000, "the grip stays after the pointer left")
        }

        function test_currentTimeLineLiesOverTheBlocks() {
            const grid = child(week, "weekGrid")
            const target = block("Around now")
            const line = child(week, "currentTimeLine")
            verify(line.visible, "no current-time line in today's column")
            grid.contentY = Math.max(0, Math.min(line.y - grid.height / 2, grid.contentHeight - grid.height))
            const image = drawn()
            const onLine = line.mapToItem(target, line.width / 2, line.height / 2)
            verify(onLine.y > 2 && onLine.y < target.height - 2, "the line does not cross the block")
            const p = pixelAt(image, target, onLine.x, onLine.y)
            verify(distance(p, Theme.rose) < 0.1, "the line is not drawn over the block: " + p)
        }
    }
}

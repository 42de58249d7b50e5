import QtQuick
import QtTest

// In the real window: a row's menu opens wholly inside the window, even from the row's far end;
// a pressed card dragged off lets go of its pressed look; stickers are sharp at every size.
Item {
    width: 200
    height: 100

    TestCase {
        name: "MenusCardsStickers"
        when: windowShown

        property var win: null

        function page(index) {
            win.navigate(index)
            const item = win._pageItem(index)
            waitForRendering(item)
            return item
        }
        function child(parentItem, name) {
            const found = findChild(parentItem, name)
            verify(found, "no " + name)
            return found
        }
        function visibleItems(root, predicate, out) {
            const found = out || []
            if (!root.visible)
                return found
            if (predicate(root))
                found.push(root)
            for (let i = 0; i < root.children.length; ++i)
                visibleItems(root.children[i], predicate, found)
            return found
        }
        function menusOpen() {
            return realWindow.openPopups(win).filter(p => String(p).startsWith("ContextMenu"))
        }

        function initTestCase() {
            Prefs.set("welcome.seen", true)
            win = realWindow.open(1280, 800)
            verify(win)
        }
        function cleanupTestCase() {
            realWindow.close(win)
        }
        function cleanup() {
            realWindow.closeAll(win)
            compare(realWindow.warnings(), [])
        }

        // The task row's menu, opened where the pointer is: from its "More" button at the row's
        // right end, and from a right-click at the row's far end. The whole menu, with the
        // shadow it casts past its panel, is inside the window.
        function test_taskMenuOpensInsideTheWindow_data() {
            return [
                { tag: "More button", rightClick: false },
                { tag: "right-click at the row's end", rightClick: true },
            ]
        }
        function test_taskMenuOpensInsideTheWindow(row) {
            taskVM.createTask({ title: "Return library books" })
            const tasks = page(2)
            const more = child(tasks, "moreButton")
            const card = child(tasks, "taskCard")
            const target = row.rightClick ? card : more
            const x = row.rightClick ? card.width - 4 : more.width / 2
            const y = target.height / 2
            const inWindow = target.mapToItem(win.contentItem, x, y)
            realWindow.moveCursor(win, inWindow.x, inWindow.y)
            mouseClick(target, x, y, row.rightClick ? Qt.RightButton : Qt.LeftButton)
            tryVerify(() => menusOpen().length === 1, 1000, "no menu opened")
            const menu = menusOpen()[0]
            tryCompare(menu, "opacity", 1)
            const panel = menu.background.mapToItem(win.contentItem, 0, 0, menu.background.width,
                                                    menu.background.height)
            verify(Math.abs(panel.x - inWindow.x) < menu.width + 16, "not opened at the pointer")
            // The shadow reaches 8 px past the panel's sides and bottom.
            verify(panel.x - 8 >= 0 && panel.x + panel.width + 8 <= win.width,
                   "menu from x " + panel.x + " to " + (panel.x + panel.width) + " in " + win.width)
            verify(panel.y - 2 >= 0 && panel.y + panel.height + 8 <= win.height,
                   "menu from y " + panel.y + " to " + (panel.y + panel.height) + " in " + win.height)
        }

        // A plan card on the Focus page shrinks a little while pressed; dragged off, it is back at
        // full size, and back on, pressed again.
        function test_pressedCardDraggedOffLetsGo() {
            const presets = rightNowVM.presetTasks
            verify(presets.length > 0, "no presets")
            rightNowVM.addToPlan(presets[0].id, 25)
            const focus = page(4)
            const tabs = child(focus, "tabSwitch")
            mouseClick(tabs, tabs.width / 2, tabs.height / 2)
            tryCompare(child(focus, "planBuilder"), "visible", true)
            const body = visibleItems(focus, item => item.objectName === "cardBody"
                                      && item.parent.hoverable === true)[0]
            verify(body, "no hoverable card on the Focus page")
            const card = body.parent
            // The toast of the plan's change would lie over the card.
            const toaster = findChild(win, "toaster")
            if (toaster) {
                toaster.hide()
                wait(400)
            }
            const on = card.mapToItem(win.contentItem, card.width / 2, card.height / 2)
            const off = card.mapToItem(win.contentItem, card.width / 2, card.height + 40)
            mouseMove(card, card.width / 2, card.height / 2)
            realWindow.press(win, on.x, on.y)
            tryCompare(body, "scale", 0.985)
            realWindow.drag(win, off.x, off.y)
            tryCompare(body, "scale", 1)
            realWindow.drag(win, on.x, on.y)
            tryCompare(body, "scale", 0.985)
            realWindow.release(win, off.x, off.y)
            tryCompare(body, "scale", 1)
            rightNowVM.clearPlan()
        }

        // Stickers drawn small on the calendar (an event's mark, a day's stickers) come from a
        // picture with at least a pixel for each of the screen's, so they stay sharp at any
        // pixel ratio.
        function test_stickersAreSharpAtThePixelRatio() {
            const today = new Date()
            const pad = n => (n < 10 ? "0" : "") + n
            const day = today.getFullYear() + "-" + pad(today.getMonth() + 1) + "-" + pad(today.getDate())
            verify(eventVM.createEvent({ title: "Picnic", startTime: day + "T12:00:00",
                                         endTime: day + "T13:00:00", icon: "cherry_blossom" }) > 0)
            planner.addSticker(today.getFullYear(), today.getMonth() + 1, today.getDate(), "sunflower")
            calendarVM.goToToday()
            calendarVM.viewMode = 0
            const calendar = page(1)
            let pictures = []
            tryVerify(() => {
                pictures = visibleItems(calendar, item => item.objectName === "picture"
                                        && String(item.source).indexOf("stickers/") >= 0)
                return pictures.length >= 2
            }, 3000, "no stickers on the calendar")
            verify(pictures.some(p => p.width < 64), "no small sticker")
            for (const picture of pictures) {
                tryCompare(picture, "status", Image.Ready)
                verify(picture.implicitWidth >= picture.width * Screen.devicePixelRatio,
                       String(picture.source) + " at " + picture.width + ": "
                       + picture.implicitWidth + " px")
            }
        }
    }
}

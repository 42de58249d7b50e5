import QtQuick
import QtTest

// The main window's own behaviour, in the real window: the welcome dialog's looks, the page
// fade on every page change, the text focus dropped on the way to another page, a confirmation
// heard while it is still open, a toast held up under the pointer, and the date picker's title.
Item {
    width: 200
    height: 100

    TestCase {
        name: "MainWindow"
        when: windowShown

        property var win: null

        function child(parentItem, name) {
            const found = findChild(parentItem, name)
            verify(found, "no " + name)
            return found
        }
        function page(index) {
            win.navigate(index)
            return win._pageItem(index)
        }
        function popup() {
            let popups = []
            tryVerify(() => (popups = realWindow.openPopups(win)).length === 1 && popups[0].opened,
                      1000, "no popup opened")
            return popups[0]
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

        // The six signature looks and the dark one, in catalogue order: no seasonal theme, no
        // theme of the user's own.
        function test_welcomeOffersTheSignatureLooks() {
            page(0)
            verify(Theme.saveCustomTheme("Mine", "\u2728") !== "")
            Prefs.set("welcome.seen", false)
            win._maybeWelcome()
            const welcome = child(win, "welcomeLoader").item
            tryVerify(() => welcome.visible)
            mouseClick(child(welcome, "welcomeNext"))
            const first = child(welcome, "look_blossom")
            tryVerify(() => first.visible)
            const tiles = []
            for (let i = 0; i < first.parent.children.length; ++i) {
                const tile = first.parent.children[i]
                if (String(tile.objectName).startsWith("look_"))
                    tiles.push(tile.objectName)
            }
            compare(tiles, ["look_blossom", "look_lilac", "look_peach", "look_matcha",
                            "look_cotton-candy", "look_lemon-drop", "look_midnight-tandry"])
            Prefs.set("welcome.seen", true)
        }

        // Each change of page fades the pages in again from nothing; the page already shown
        // does not fade.
        function test_pageFadesInOnEveryChange() {
            const content = child(win, "content")
            for (const index of [2, 3, 2]) {
                page(index)
                verify(content.opacity < 0.5, "page " + index + " showed without its fade")
                tryCompare(content, "opacity", 1, 2000)
            }
            page(2)
            compare(content.opacity, 1)
        }

        // A field typed in, left for another page, does not have the keyboard when its page
        // shows again.
        function test_anotherPageDropsTheTextFocus() {
            const editor = child(page(3), "editor")
            mouseClick(editor)
            tryVerify(() => editor.activeFocus)
            page(2)
            verify(!editor.activeFocus)
            page(3)
            verify(!editor.activeFocus, "the journal took the keyboard back")
            realWindow.type(win, "x")
            compare(editor.text, "")
        }

        // The owner hears "Delete" while the question is still open and on the window's stack:
        // a dialog it opened then would stand above it.
        function test_confirmationAnswersBeforeItCloses() {
            page(1)
            const id = eventVM.createEvent({ title: "Dentist", startTime: "2026-03-11T10:00:00",
                                             endTime: "2026-03-11T11:00:00" })
            win.openEditEvent(id)
            const editor = child(win, "eventDialogLoader").item
            mouseClick(child(editor, "deleteButton"))
            const question = child(editor, "deleteConfirm")
            const frame = child(question, "panel").parent
            tryVerify(() => frame.dialogVisible)
            let heard = null
            const listen = () => heard = { open: frame.dialogVisible,
                                           stacked: win._dialogStack.indexOf(frame) >= 0 }
            question.confirmed.connect(listen)
            mouseClick(child(question, "confirmButton"))
            question.confirmed.disconnect(listen)
            verify(heard, "no answer")
            compare(heard, { open: true, stacked: true })
            compare(realWindow.count("SELECT COUNT(*) FROM events WHERE id = " + id), 0)
        }

        // Under the pointer the toast stays; once the pointer leaves it stays a whole countdown.
        function test_toastHeldUnderThePointer() {
            page(0)
            const toaster = child(win, "toaster")
            const duration = toaster.duration
            toaster.duration = 1000
            win.toast("Saved", "info")
            const card = child(toaster, "card")
            tryVerify(() => card.shown)
            // Once it has risen into place under where the pointer goes.
            wait(Theme.animNormal + 100)
            mouseMove(card, card.width / 2, card.height / 2)
            wait(1300)
            verify(card.shown, "it went while the pointer was on it")
            mouseMove(win.contentItem, 10, 10)
            wait(700)
            verify(card.shown, "the countdown went on from where it had been")
            tryVerify(() => !card.shown, 2000, "it stayed after the pointer left")
            toaster.duration = duration
        }

        // The month title takes the picker back to today's month and picks today.
        function test_datePickerTitleGoesToToday() {
            page(1)
            win.openNewEvent(new Date(2030, 5, 12), 10)
            const editor = child(win, "eventDialogLoader").item
            mouseClick(child(editor, "startDateField"))
            const picker = popup()
            mouseClick(child(picker, "nextButton"))
            mouseClick(child(picker, "nextButton"))
            mouseClick(child(picker, "monthTitle"))
            const today = new Date()
            tryVerify(() => realWindow.openPopups(win).length === 0, 1000, "the picker stayed open")
            compare([editor._startDate.getFullYear(), editor._startDate.getMonth(), editor._startDate.getDate()],
                    [today.getFullYear(), today.getMonth(), today.getDate()])
        }
    }
}

import QtQuick
import QtTest
import TandryPlanner

Item {
    id: root
    width: 800
    height: 600

    Component {
        id: confirmComponent
        ConfirmDialog {}
    }
    Component {
        id: choiceComponent
        ChoiceDialog {}
    }
    Component {
        id: bannerComponent
        UpdateBanner {}
    }
    Component {
        id: updaterComponent
        QtObject {
            property string state: "idle"
            property string availableVersion: ""
            property string currentVersion: "2.1.2"
            property real progress: 0
            property string notes: ""
            property string error: ""
            property int installs: 0
            signal changed()
            function installUpdate() { installs += 1 }
        }
    }

    TestCase {
        name: "QuestionDialogs"
        when: windowShown

        property var win: null

        function init() {
            Prefs.clear()
            Prefs.set("welcome.seen", true)
            testDriver.setSystem(true)
            win = Qt.createComponent("qrc:/qt/qml/TandryPlanner/qml/Main.qml").createObject(null)
            win.visible = true
            win.requestActivate()
            tryCompare(win, "active", true)
        }
        function cleanup() {
            win.destroy()
            win = null
            wait(0)
        }

        function answers(dialog, names) {
            const log = []
            for (const name of names)
                dialog[name].connect(function () { log.push(name + (arguments.length ? ":" + arguments[0] : "")) })
            return log
        }

        function test_confirmAnswersOncePerOpening() {
            const dialog = confirmComponent.createObject(win.contentItem, { message: "Delete the preset?" })
            const log = answers(dialog, ["confirmed", "cancelled"])
            dialog.open()
            compare(win._dialogStack.length, 1)
            mouseClick(findChild(dialog, "confirmButton"))
            compare(log, ["confirmed"])
            compare(win._dialogStack.length, 0)

            dialog.open()
            testDriver.keyClick(win, Qt.Key_Escape)
            compare(log, ["confirmed", "cancelled"])

            dialog.open()
            mouseClick(findChild(dialog, "cancelButton"))
            dialog.open()
            dialog.close()
            compare(log, ["confirmed", "cancelled", "cancelled", "cancelled"])
            dialog.destroy()
        }

        function test_choiceAnswersAfterClosing() {
            const dialog = choiceComponent.createObject(win.contentItem, {
                title: "Delete repeating event",
                choices: [{ key: "one", text: "This event only" },
                          { key: "all", text: "All events in the series", variant: "danger" }]
            })
            const log = answers(dialog, ["chosen", "cancelled"])
            let stackWhenChosen = -1
            dialog.chosen.connect(() => stackWhenChosen = win._dialogStack.length)
            dialog.open()
            compare(findChild(dialog, "choice_one").variant, "secondary")
            compare(findChild(dialog, "choice_all").variant, "danger")
            mouseClick(findChild(dialog, "choice_all"))
            compare(log, ["chosen:all"])
            compare(stackWhenChosen, 0)

            dialog.open()
            testDriver.keyClick(win, Qt.Key_Escape)
            compare(log, ["chosen:all", "cancelled"])

            dialog.choices = []
            dialog.open()
            mouseClick(findChild(dialog, "cancelButton"))
            compare(log, ["chosen:all", "cancelled", "cancelled"])
            dialog.destroy()
        }
    }

    TestCase {
        name: "UpdateBanner"
        when: windowShown

        property var updater: null
        property var banner: null

        function init() {
            updater = updaterComponent.createObject(root)
            banner = bannerComponent.createObject(root, { updater: updater })
        }
        function cleanup() {
            banner.destroy()
            updater.destroy()
        }
        function offer(version) {
            updater.availableVersion = version
            updater.notes = "Faster calendar"
            updater.state = "available"
            updater.changed()
        }
        function text(name) { return findChild(banner, name).text }

        function test_hiddenWithoutUpdaterOrOffer() {
            verify(!banner.visible)
            const alone = bannerComponent.createObject(root)
            verify(!alone.visible)
            alone.destroy()
            updater.state = "error"
            updater.changed()
            verify(!banner.visible)   // a failed check before any install stays quiet
        }

        function test_offerDownloadAndFailure() {
            offer("2.2.0")
            verify(banner.visible)
            compare(text("bannerTitle"), "Tandry 2.2.0 is here")
            compare(text("bannerSubtitle"), "You have 2.1.2")
            compare(text("bannerInstall"), "Update now")

            mouseClick(findChild(banner, "bannerInstall"))
            compare(updater.installs, 1)
            updater.state = "downloading"
            updater.progress = 0.125
            updater.changed()
            compare(text("bannerTitle"), "Downloading Tandry 2.2.0")
            compare(text("bannerSubtitle"), "13%")
            verify(!findChild(banner, "bannerClose").visible)

            updater.error = "The download was interrupted."
            updater.state = "error"
            updater.changed()
            verify(banner.visible)
            compare(text("bannerInstall"), "Try again")
            verify(findChild(banner, "bannerError").visible)
            verify(!findChild(banner, "bannerNotes").visible)
        }

        function test_progressIsClamped_data() {
            return [
                { tag: "over", progress: 1.4, text: "100%", share: 1 },
                { tag: "under", progress: -0.2, text: "0%", share: 0 },
                { tag: "half", progress: 0.5, text: "50%", share: 0.5 },
            ]
        }
        function test_progressIsClamped(data) {
            offer("2.2.0")
            updater.state = "downloading"
            updater.progress = data.progress
            updater.changed()
            compare(text("bannerSubtitle"), data.text)
            const track = findChild(banner, "bannerTrack")
            tryCompare(findChild(banner, "bannerFill"), "width", track.width * data.share)
        }

        function test_laterHoldsUntilANewerVersion() {
            offer("2.2.0")
            mouseClick(findChild(banner, "bannerLater"))
            verify(!banner.visible)
            offer("2.2.0")
            verify(!banner.visible)
            offer("2.3.0")
            verify(banner.visible)
        }
    }
}

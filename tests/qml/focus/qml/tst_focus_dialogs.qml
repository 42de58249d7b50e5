import QtQuick
import QtTest

Item {
    id: root
    width: 400
    height: 300

    TestCase {
        name: "FocusDialogs"
        when: windowShown

        property var win: null
        property var page: null

        function addPreset(name, minutes) {
            rightNowVM.createPreset({ name: name, defaultMinutes: minutes, color: "#7EC8A0", iconName: "book" })
            return sql.count("SELECT MAX(id) FROM preset_tasks")
        }
        function click(parentItem, name) {
            tryVerify(() => findChild(parentItem, name) !== null, 2000, name)
            const item = findChild(parentItem, name)
            waitForRendering(item)
            mouseClick(item)
        }
        function failWrites(table, op) {
            verify(sql.exec("CREATE TEMP TRIGGER fail_write BEFORE " + op + " ON " + table
                            + " BEGIN SELECT RAISE(FAIL, 'disk full'); END"))
        }
        function presetDialog() { return findChild(page, "presetDialog") }
        function templateDialog() { return findChild(page, "templateDialog") }

        // Keys go to the main window, where the focused field is.
        function key(k, modifiers) {
            testDriver.keyClick(win, k, modifiers || Qt.NoModifier)
        }
        function typeText(text) {
            for (const ch of text) {
                const upper = ch.toUpperCase()
                key(ch === " " ? Qt.Key_Space : upper.charCodeAt(0),
                    ch !== upper || !/[A-Z]/.test(ch) ? Qt.NoModifier : Qt.ShiftModifier)
            }
        }

        function init() {
            sql.exec("DROP TRIGGER IF EXISTS temp.fail_write")
            sql.exec("DELETE FROM plan_templates")
            sql.exec("DELETE FROM plan_sessions")
            sql.exec("DELETE FROM preset_tasks")
            rightNowVM.refreshAll()
            rightNowVM.clearPlan()
            Prefs.set("welcome.seen", true)
            win = Qt.createComponent("qrc:/qt/qml/TandryPlanner/qml/Main.qml").createObject(null)
            verify(win !== null)
            win.visible = true
            win.requestActivate()
            tryCompare(win, "active", true)
            win.navigate(4)
            page = findChild(win.contentItem, "rightNowPage")
            verify(page !== null)
        }
        function cleanup() {
            sql.exec("DROP TRIGGER IF EXISTS temp.fail_write")
            if (win)
                win.destroy()
            win = null
            page = null
            wait(0)
        }

        function test_presetCreateSendsTrimmedValues() {
            const dialog = presetDialog()
            dialog.openCreate()
            waitForRendering(findChild(dialog, "presetFrame"))
            verify(!findChild(dialog, "confirmButton").enabled)
            verify(!findChild(dialog, "preview").visible)
            typeText("  deep focus ")
            compare(findChild(dialog, "previewName").text, "deep focus")
            click(dialog, "chip_45")
            compare(findChild(dialog, "minutesInput").text, "45")
            click(dialog, "icon_heart")
            compare(findChild(dialog, "previewEmoji").text, "\u2665")
            click(dialog, "confirmButton")
            verify(!findChild(dialog, "presetFrame").dialogVisible)
            compare(rightNowVM.presetTasks.length, 1)
            const stored = rightNowVM.presetTasks[0]
            compare(stored.name, "deep focus")
            compare(stored.defaultMinutes, 45)
            compare(stored.iconName, "heart")
            compare(stored.color, "#F2A1B3")
        }

        function test_presetMinutesInput_data() {
            return [
                { tag: "within range", keys: "120", shown: "120", minutes: 120 },
                { tag: "the maximum", keys: "480", shown: "480", minutes: 480 },
                { tag: "above the maximum refused", keys: "481", shown: "48", minutes: 48 },
                { tag: "999 refused", keys: "999", shown: "99", minutes: 99 },
                { tag: "fourth digit refused", keys: "4805", shown: "480", minutes: 480 },
                { tag: "letters refused", keys: "a7", shown: "7", minutes: 7 },
                { tag: "zero keeps the duration", keys: "0", shown: "0", minutes: 25 },
                { tag: "leading zeros", keys: "007", shown: "007", minutes: 7 }
            ]
        }
        function test_presetMinutesInput(data) {
            const dialog = presetDialog()
            dialog.openCreate()
            const input = findChild(dialog, "minutesInput")
            waitForRendering(input)
            mouseClick(input)
            input.selectAll()
            key(Qt.Key_Delete)
            compare(dialog._minutes, 25)
            typeText(data.keys)
            compare(input.text, data.shown)
            compare(dialog._minutes, data.minutes)
            const chip = findChild(dialog, "chip_" + data.minutes)
            if (chip)
                verify(chip.selected)
        }

        function test_presetEditKeepsStoredOrderAndColour() {
            const id = addPreset("Read", 20)
            rightNowVM.updatePreset(id, { sortOrder: 7 })
            presetDialog().openEdit(id, "Read", 20, "#7EC8A0", "book")
            const dialog = presetDialog()
            compare(findChild(dialog, "presetFrame").title, "Edit Preset")
            compare(findChild(dialog, "confirmButton").text, "Save")
            verify(findChild(dialog, "deleteButton").visible)
            typeText(" deep")
            click(dialog, "confirmButton")
            const stored = rightNowVM.presetTasks[0]
            compare(stored.name, "Read deep")
            compare(stored.color, "#7EC8A0")
            compare(stored.sortOrder, 7)

            dialog.openCreate()
            compare(findChild(dialog, "presetFrame").title, "New Preset")
            verify(!findChild(dialog, "deleteButton").visible)
            compare(dialog._name, "")
            compare(dialog._minutes, 25)
            compare(dialog._iconName, "target")
        }

        function test_presetWriteFailureKeepsPanelOpen_data() {
            return [
                { tag: "create", op: "INSERT", edit: false,
                  message: "Couldn't create the preset. Nothing was saved." },
                { tag: "update", op: "UPDATE", edit: true,
                  message: "Couldn't save the preset. Your changes weren't stored." }
            ]
        }
        function test_presetWriteFailureKeepsPanelOpen(data) {
            const id = addPreset("Read", 20)
            const dialog = presetDialog()
            let savedCount = 0
            const onSaved = () => ++savedCount
            dialog.saved.connect(onSaved)
            if (data.edit)
                dialog.openEdit(id, "Read", 20, "#7EC8A0", "book")
            else
                dialog.openCreate()
            typeText("X")
            failWrites("preset_tasks", data.op)
            click(dialog, "confirmButton")
            verify(findChild(dialog, "presetFrame").dialogVisible)
            compare(findChild(dialog, "errorText").text, data.message)
            verify(findChild(dialog, "errorText").visible)
            compare(savedCount, 0)
            compare(rightNowVM.presetTasks.length, 1)
            compare(rightNowVM.presetTasks[0].name, "Read")

            // Once the store takes writes again the same values go through.
            sql.exec("DROP TRIGGER IF EXISTS temp.fail_write")
            click(dialog, "confirmButton")
            verify(!findChild(dialog, "presetFrame").dialogVisible)
            compare(savedCount, 1)
            dialog.saved.disconnect(onSaved)
        }

        function test_templateModeWording_data() {
            return [
                { tag: "save", open: "openSave", title: "Save Template", dismiss: "Cancel", overlay: false,
                  saveShown: true },
                { tag: "load", open: "openLoad", title: "Load Template", dismiss: "Close", overlay: true,
                  saveShown: false }
            ]
        }
        function test_templateModeWording(data) {
            const dialog = templateDialog()
            dialog[data.open]()
            const frame = findChild(dialog, "templateFrame")
            compare(frame.title, data.title)
            compare(findChild(dialog, "dismissButton").text, data.dismiss)
            compare(frame.closeOnOverlayTap, data.overlay)
            compare(findChild(dialog, "saveForm").visible, data.saveShown)
            compare(findChild(dialog, "saveTemplateButton").visible, data.saveShown)
            compare(findChild(dialog, "loadContent").visible, !data.saveShown)

            waitForRendering(frame)
            mouseClick(frame, 5, 5)
            compare(frame.dialogVisible, !data.overlay)
        }

        function test_templateSaveTrimsAndRefusesBlank() {
            const id = addPreset("Read", 25)
            rightNowVM.addToPlan(id, 25)
            rightNowVM.addToPlan(id, 50)
            const dialog = templateDialog()
            dialog.openSave()
            waitForRendering(findChild(dialog, "templateFrame"))
            compare(findChild(findChild(dialog, "planSummary"), "countText").text, "2 tasks")
            compare(findChild(findChild(dialog, "planSummary"), "minutesText").text, "1h 15m")
            const save = findChild(dialog, "saveTemplateButton")
            verify(!save.enabled)
            typeText("   ")
            verify(!save.enabled)
            dialog._save()
            compare(rightNowVM.templates.length, 0)
            typeText("morning ")
            verify(save.enabled)
            click(dialog, "saveTemplateButton")
            compare(rightNowVM.templates.length, 1)
            compare(rightNowVM.templates[0].name, "morning")
            verify(!findChild(dialog, "templateFrame").dialogVisible)

            // A new opening starts with no name.
            dialog.openSave()
            compare(findChild(dialog, "nameField").text, "")
            verify(!save.enabled)
        }

        function test_templateLoadAndDelete() {
            const read = addPreset("Read", 25)
            const walk = addPreset("Walk", 10)
            for (let i = 0; i < 5; ++i)
                rightNowVM.addToPlan(i === 4 ? walk : read, 25 + i)
            rightNowVM.saveAsTemplate("Long")
            rightNowVM.clearPlan()
            rightNowVM.addToPlan(walk, 10)
            rightNowVM.saveAsTemplate("Short")
            rightNowVM.clearPlan()

            const dialog = templateDialog()
            dialog.openLoad()
            const longId = rightNowVM.templates.find(t => t.name === "Long").id
            const shortId = rightNowVM.templates.find(t => t.name === "Short").id
            const longCard = findChild(dialog, "templateCard_" + longId)
            waitForRendering(longCard)
            compare(findChild(longCard, "countText").text, "5 tasks")
            compare(findChild(longCard, "minutesText").text, "2h 15m")
            compare(findChild(longCard, "overflowText").text, "+1 more")
            verify(findChild(longCard, "overflowText").visible)
            const shortCard = findChild(dialog, "templateCard_" + shortId)
            compare(findChild(shortCard, "chipText").text, "Walk 10m")
            verify(!findChild(shortCard, "overflowText").visible)

            // The delete button never loads; the confirmation names the template.
            click(shortCard, "deleteTemplateButton")
            compare(rightNowVM.planItemCount, 0)
            const confirm = findChild(dialog, "confirmDeleteTemplate")
            compare(confirm.message, "Delete the template \u201CShort\u201D? Your current plan isn't affected.")
            click(confirm, "confirmButton")
            compare(rightNowVM.templates.length, 1)
            verify(findChild(dialog, "templateFrame").dialogVisible)

            let loaded = -1
            const onLoaded = id => loaded = id
            dialog.templateLoaded.connect(onLoaded)
            // The list was rebuilt after the deletion.
            const reloadedCard = findChild(dialog, "templateCard_" + longId)
            waitForRendering(reloadedCard)
            mouseClick(reloadedCard, 40, 20)
            compare(loaded, longId)
            compare(rightNowVM.planItemCount, 5)
            verify(!findChild(dialog, "templateFrame").dialogVisible)
            dialog.templateLoaded.disconnect(onLoaded)

            dialog.openLoad()
            click(findChild(dialog, "templateCard_" + longId), "deleteTemplateButton")
            click(confirm, "confirmButton")
            verify(findChild(dialog, "templatesEmpty").visible)
            verify(findChild(dialog, "templateFrame").dialogVisible)
        }

        function test_templateDurationWording_data() {
            return [[0, "0 min"], [59, "59 min"], [60, "1h"], [61, "1h 1m"], [135, "2h 15m"]]
                .map(r => ({ tag: String(r[0]), minutes: r[0], text: r[1] }))
        }
        function test_templateDurationWording(data) {
            compare(templateDialog()._formatDuration(data.minutes), data.text)
        }
    }
}

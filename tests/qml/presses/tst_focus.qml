import QtQuick
import QtTest

// Every control of the focus page, idle and while a session runs, and its dialogs and menus.
Item {
    width: 200
    height: 100

    PressTestCase {
        name: "FocusPresses"
        crawlInto: ["presetMenu", "presetFrame", "templateFrame", /^TandryDialog/, /^Popup/]

        // One tab of the page, with the seeded plan, and a session under way or not.
        function focusPage(tab, running, done) {
            const item = page(4)
            if (rightNowVM.planItemCount !== 1 && !rightNowVM.isSessionActive) {
                rightNowVM.clearPlan()
                rightNowVM.addToPlan(rightNowVM.presetTasks[0].id, 25)
            }
            if (running && !rightNowVM.isSessionActive)
                rightNowVM.startSession()
            item._currentTab = tab
            const screen = findChild(item, "sessionScreen")
            screen.dismissCompletion()
            if (done) {
                screen.completionStats = { tasksCompleted: 1, tasksSkipped: 0, totalPlannedMinutes: 25,
                                           totalActualMinutes: 24 }
                screen.showCompletion = true
            }
            findChild(item, "focusToast").hide()
            return item
        }

        table: ({
            "presets | SegmentedControl/tabSwitch/Item(Presets)": { effect: "none", reason: "the tab already shown" },
            "presets | SegmentedControl/tabSwitch/Item(Plan)": { effect: "view" },
            "presets | SegmentedControl/tabSwitch/Item(Session)": { effect: "view" },
            "presets | RightNowPresets/presetLibrary/newPresetButton": { effect: "dialog" },
            "presetFrame | InputShield": { effect: "none", reason: "a tap beside the dialog does not close it" },
            "presetFrame | overlay/MouseArea": { effect: "none", reason: "a tap beside the dialog does not close it" },
            "presetFrame | panel/closeButton": { effect: "dialog" },
            "presetFrame | contentArea/chip_#": { effect: "view" },
            "presetFrame | contentArea/icon_mail": { effect: "view" },
            "presetFrame | contentArea/icon_target": { effect: "none", reason: "the icon already chosen" },
            "presetFrame | contentArea/icon_coffee": { effect: "view" },
            "presetFrame | contentArea/icon_users": { effect: "view" },
            "presetFrame | contentArea/icon_activity": { effect: "view" },
            "presetFrame | contentArea/icon_book": { effect: "view" },
            "presetFrame | contentArea/icon_clipboard": { effect: "view" },
            "presetFrame | contentArea/icon_palette": { effect: "view" },
            "presetFrame | contentArea/icon_star": { effect: "view" },
            "presetFrame | contentArea/icon_heart": { effect: "view" },
            "presetFrame | TandryColorPicker/colorPicker/Item": { effect: "none", reason: "the colour already chosen" },
            "presetFrame | contentArea/cancelButton": { effect: "dialog" },
            "presets | ScrollView/presetCard_#": { effect: "session" },
            "presets | ScrollView/presetCard_#/editButton": { effect: "dialog" },
            "presets | ScrollView/presetCard_#/addButton": { effect: "session" },
            "plan | SegmentedControl/tabSwitch/Item(Presets)": { effect: "view" },
            "plan | SegmentedControl/tabSwitch/Item(Plan)": { effect: "none", reason: "the tab already shown" },
            "plan | SegmentedControl/tabSwitch/Item(Session)": { effect: "view" },
            "plan | RightNowQuickAdd/quickList/quickRow_#": { effect: "session" },
            "plan | planBuilder/loadButton": { effect: "dialog" },
            "templateFrame | InputShield": { effect: "dialog" },
            "templateFrame | overlay/MouseArea": { effect: "dialog" },
            "templateFrame | panel/closeButton": { effect: "dialog" },
            "templateFrame | templateCard_#/Rectangle(Morning)": { effect: "dialog" },
            "templateFrame | templateCard_#/deleteTemplateButton": { effect: "dialog" },
            "TandryDialog(Delete Template) of templateCard_#/deleteTemplateButton | InputShield": { effect: "dialog" },
            "TandryDialog(Delete Template) of templateCard_#/deleteTemplateButton | overlay/MouseArea": { effect: "dialog" },
            "TandryDialog(Delete Template) of templateCard_#/deleteTemplateButton | panel/closeButton": { effect: "dialog" },
            "TandryDialog(Delete Template) of templateCard_#/deleteTemplateButton | contentArea/cancelButton": { effect: "dialog" },
            "TandryDialog(Delete Template) of templateCard_#/deleteTemplateButton | contentArea/confirmButton": { effect: "dialog" },
            "templateFrame | contentArea/dismissButton": { effect: "dialog" },
            "plan | planBuilder/saveButton": { effect: "dialog" },
            "plan | GlassCard/Item": { effect: "none", reason: "a plan row only answers the pointer with its tint; its buttons act" },
            "plan | TandryCard/planRow_#/removeButton": { effect: "session" },
            "plan | planBuilder/clearButton": { effect: "session" },
            "plan | planBuilder/startButton": { effect: "stored" },
            "session | SegmentedControl/tabSwitch/Item(Presets)": { effect: "view" },
            "session | SegmentedControl/tabSwitch/Item(Plan)": { effect: "view" },
            "session | SegmentedControl/tabSwitch/Item(Session ●)": { effect: "none", reason: "the tab already shown" },
            "session | RightNowSession/runningView/pauseButton": { effect: "session" },
            "session | RightNowSession/runningView/skipButton": { effect: "stored" },
            "session | RightNowSession/runningView/completeButton": { effect: "stored" },
            "session | RightNowSession/runningView/abandonButton": { effect: "dialog" },
            "TandryDialog(Abandon Session?) of RightNowSession/runningView/abandonButton | InputShield": { effect: "dialog" },
            "TandryDialog(Abandon Session?) of RightNowSession/runningView/abandonButton | overlay/MouseArea": { effect: "dialog" },
            "TandryDialog(Abandon Session?) of RightNowSession/runningView/abandonButton | panel/closeButton": { effect: "dialog" },
            "TandryDialog(Abandon Session?) of RightNowSession/runningView/abandonButton | contentArea/cancelButton": { effect: "dialog" },
            "TandryDialog(Abandon Session?) of RightNowSession/runningView/abandonButton | contentArea/confirmButton": { effect: "dialog" },
            "session, none running | SegmentedControl/tabSwitch/Item(Presets)": { effect: "view" },
            "session, none running | SegmentedControl/tabSwitch/Item(Plan)": { effect: "view" },
            "session, none running | SegmentedControl/tabSwitch/Item(Session)": { effect: "none", reason: "the tab already shown" },
            "session, none running | TandryEmptyState/sessionEmpty/actionButton": { effect: "view" },
            "session, just ended | SegmentedControl/tabSwitch/Item(Presets)": { effect: "view" },
            "session, just ended | SegmentedControl/tabSwitch/Item(Plan)": { effect: "view" },
            "session, just ended | SegmentedControl/tabSwitch/Item(Session)": { effect: "none", reason: "the tab already shown" },
            "session, just ended | RightNowSession/summaryView/newSessionButton": { effect: "view" },
            "presets | ScrollView/presetCard_#:right": { effect: "popup" },
            "presetMenu | menuEdit": { effect: "dialog" },
            "presetMenu | menuAdd": { effect: "session" },
            "presetMenu | menuDelete": { effect: "dialog" },
            "TandryDialog(Delete Preset) of menuDelete | InputShield": { effect: "dialog" },
            "TandryDialog(Delete Preset) of menuDelete | overlay/MouseArea": { effect: "dialog" },
            "TandryDialog(Delete Preset) of menuDelete | panel/closeButton": { effect: "dialog" },
            "TandryDialog(Delete Preset) of menuDelete | contentArea/cancelButton": { effect: "dialog" },
            "TandryDialog(Delete Preset) of menuDelete | contentArea/confirmButton": { effect: "stored" },
        })

        function test_everyControl() {
            crawlAll([{ name: "presets", open: () => focusPage(0, false) },
                      { name: "plan", open: () => focusPage(1, false) },
                      { name: "session", open: () => focusPage(2, true) },
                      { name: "session, none running", open: () => focusPage(2, false) },
                      { name: "session, just ended", open: () => focusPage(2, false, true) }])
        }
    }
}

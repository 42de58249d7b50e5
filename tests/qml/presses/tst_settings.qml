import QtQuick
import QtTest

// Every control of the settings page, with the feed's form closed and open, its category menu,
// dialog and questions.
Item {
    width: 200
    height: 100

    PressTestCase {
        name: "SettingsPresses"
        crawlInto: ["categoryMenu", "categoryFrame", /^TandryDialog/]
        // A backup made is a file on disk and stays listed; the update check says how it went, and
        // the feed's link checks say what was wrong until the next one.
        lasting: ["backupsSection", "updateText", "feedError"]

        property var system: ({})

        // The page as it opens, the desktop side's and the updater's switches as they were.
        function settings(withFeed) {
            const item = page(6)
            appSystem.startWithWindows = system.startWithWindows
            appSystem.closeToTray = system.closeToTray
            appUpdater.autoCheck = system.autoCheck
            item._showFeed = withFeed === true
            // With the form open, only the school's section is new.
            return withFeed ? findChild(item, "schoolSection") : item
        }

        table: ({
            "settings | SettingRow/startWithLoginSwitch": { effect: "view" },
            "settings | SettingRow/closeToTraySwitch": { effect: "view" },
            "settings | SettingRow/fullScreenSwitch": { effect: "view" },
            "settings | SegmentedControl/weekStartControl/Item(Sunday)": { effect: "setting" },
            "settings | SegmentedControl/weekStartControl/Item(Monday)": { effect: "none", reason: "the week already starts on Monday" },
            "settings | SegmentedControl/timeFormatControl/Item(#:# PM)": { effect: "none", reason: "the 12-hour clock already shown" },
            "settings | SegmentedControl/timeFormatControl/Item(#:#)": { effect: "setting" },
            "settings | SettingRow/holidaysSwitch": { effect: "stored" },
            "settings | SettingRow/notificationsSwitch": { effect: "setting" },
            "settings | SegmentedControl/defaultReminderControl/Item(None)": { effect: "setting" },
            "settings | SegmentedControl/defaultReminderControl/Item(# min)": { effect: "setting" },
            "settings | SegmentedControl/defaultReminderControl/Item(# hour)": { effect: "setting" },
            "settings | SettingsSchoolSection/schoolSection/importSyllabusButton": { effect: "dialog" },
            "settings | SettingsSchoolSection/schoolSection/feedButton": { effect: "view" },
            "settings | SettingsSection/workSection/importScheduleButton": { effect: "dialog" },
            "settings | SettingsSection/workSection/copyScheduleButton": { effect: "toast" },
            "settings | SettingsSection/categoryChips/categoryChip": { effect: "dialog" },
            "categoryFrame | InputShield": { effect: "none", reason: "a tap beside the dialog does not close it" },
            "categoryFrame | overlay/MouseArea": { effect: "none", reason: "a tap beside the dialog does not close it" },
            "categoryFrame | panel/closeButton": { effect: "dialog" },
            "categoryFrame | TandryColorPicker/colorPicker/Item": { effect: "none", reason: "the colour already chosen" },
            "categoryFrame | contentArea/cancelButton": { effect: "dialog" },
            "categoryFrame | contentArea/saveButton": { effect: "dialog" },
            "settings | SettingsSection/categoryChips/categoryChip:right": { effect: "popup" },
            "categoryMenu | MenuItem(Edit)": { effect: "dialog" },
            "categoryMenu | MenuItem(Delete)": { effect: "dialog" },
            "TandryDialog(Delete category?) of MenuItem(Delete) | InputShield": { effect: "dialog" },
            "TandryDialog(Delete category?) of MenuItem(Delete) | overlay/MouseArea": { effect: "dialog" },
            "TandryDialog(Delete category?) of MenuItem(Delete) | panel/closeButton": { effect: "dialog" },
            "TandryDialog(Delete category?) of MenuItem(Delete) | contentArea/cancelButton": { effect: "dialog" },
            "TandryDialog(Delete category?) of MenuItem(Delete) | contentArea/confirmButton": { effect: "dialog" },
            "settings | SettingsSection/categoryChips/newCategoryButton": { effect: "dialog" },
            "settings | SettingsBackupsSection/backupsSection/backUpNowButton": { effect: "toast" },
            "settings | SettingsBackupsSection/backupsSection/openBackupFolderButton": { effect: "link" },
            "settings | SettingsBackupsSection/backupRow/restoreButton": { effect: "dialog" },
            "TandryDialog(Restore this backup?) of SettingsBackupsSection/backupRow/restoreButton | InputShield": { effect: "dialog" },
            "TandryDialog(Restore this backup?) of SettingsBackupsSection/backupRow/restoreButton | overlay/MouseArea": { effect: "dialog" },
            "TandryDialog(Restore this backup?) of SettingsBackupsSection/backupRow/restoreButton | panel/closeButton": { effect: "dialog" },
            "TandryDialog(Restore this backup?) of SettingsBackupsSection/backupRow/restoreButton | contentArea/cancelButton": { effect: "dialog" },
            "TandryDialog(Restore this backup?) of SettingsBackupsSection/backupRow/restoreButton | contentArea/confirmButton": { effect: "dialog" },
            "settings | SettingsBackupsSection/backupsSection/exportButton": { effect: "file" },
            "settings | SettingsBackupsSection/backupsSection/importButton": { effect: "file" },
            "settings | SettingsBackupsSection/backupsSection/eraseButton": { effect: "dialog" },
            "TandryDialog(Erase everything?) of SettingsBackupsSection/backupsSection/eraseButton | InputShield": { effect: "dialog" },
            "TandryDialog(Erase everything?) of SettingsBackupsSection/backupsSection/eraseButton | overlay/MouseArea": { effect: "dialog" },
            "TandryDialog(Erase everything?) of SettingsBackupsSection/backupsSection/eraseButton | panel/closeButton": { effect: "dialog" },
            "TandryDialog(Erase everything?) of SettingsBackupsSection/backupsSection/eraseButton | contentArea/cancelButton": { effect: "dialog" },
            "TandryDialog(Erase everything?) of SettingsBackupsSection/backupsSection/eraseButton | contentArea/confirmButton": { effect: "dialog" },
            // The copy kept before the erase above, listed from then on.
            "settings | SettingsBackupsSection/safetyCopyRow/restoreButton": { effect: "dialog" },
            "TandryDialog(Restore this backup?) of SettingsBackupsSection/safetyCopyRow/restoreButton | InputShield": { effect: "dialog" },
            "TandryDialog(Restore this backup?) of SettingsBackupsSection/safetyCopyRow/restoreButton | overlay/MouseArea": { effect: "dialog" },
            "TandryDialog(Restore this backup?) of SettingsBackupsSection/safetyCopyRow/restoreButton | panel/closeButton": { effect: "dialog" },
            "TandryDialog(Restore this backup?) of SettingsBackupsSection/safetyCopyRow/restoreButton | contentArea/cancelButton": { effect: "dialog" },
            "TandryDialog(Restore this backup?) of SettingsBackupsSection/safetyCopyRow/restoreButton | contentArea/confirmButton": { effect: "dialog" },
            "settings | SettingsAboutSection/aboutSection/logFileButton": { effect: "link" },
            "settings | SettingsAboutSection/updateRow/checkUpdatesButton": { effect: "view" },
            "settings | SettingRow/autoCheckSwitch": { effect: "view" },
            "settings, feed form | importSyllabusButton": { effect: "dialog" },
            "settings, feed form | feedButton": { effect: "view" },
            "settings, feed form | feedPanel/connectButton": { effect: "view" },
        })

        function test_everyControl() {
            // The first run turns start at login on, a moment after the window shows.
            tryCompare(appSystem, "startWithWindows", true)
            system = { startWithWindows: appSystem.startWithWindows, closeToTray: appSystem.closeToTray,
                       autoCheck: appUpdater.autoCheck }
            crawlAll([{ name: "settings", open: () => settings(false) },
                      { name: "settings, feed form", open: () => settings(true) }])
        }
    }
}

import QtQuick
import QtTest

// Every control of the style page, its theme menu, font picker and colour choices.
Item {
    width: 200
    height: 100

    PressTestCase {
        name: "StylePresses"
        crawlInto: ["themeMenu", "fontPicker", /^Popup/]

        // The page with a look of the user's own saved: only its group is new.
        function savedLook() {
            const item = page(5)
            if (!Theme.themes.some(t => t.group === "custom")) {
                const before = Theme.lightThemeId
                Theme.saveCustomTheme("Mine", "sunflower")
                // Saving wears the new look; the tile and the menu are to put it on.
                Theme.applyTheme(before)
            }
            tryVerify(() => findChild(item, "themeGroup-custom") !== null)
            return findChild(item, "themeGroup-custom")
        }

        table: ({
            "style | styleScroller/resetLook": { effect: "stored" },
            "style | StyleThemesSection/seasonBanner/bannerButton": { effect: "stored" },
            "style | StyleThemesSection/themeGroup-signature/themeTile-blossom": { effect: "stored" },
            "style | StyleThemesSection/themeGroup-signature/themeTile-lilac": { effect: "stored" },
            "style | StyleThemesSection/themeGroup-signature/themeTile-peach": { effect: "stored" },
            "style | StyleThemesSection/themeGroup-signature/themeTile-matcha": { effect: "stored" },
            "style | StyleThemesSection/themeGroup-signature/themeTile-cotton-candy": { effect: "stored" },
            "style | StyleThemesSection/themeGroup-signature/themeTile-lemon-drop": { effect: "stored" },
            "style | StyleThemesSection/themeGroup-dark/themeTile-midnight-tandry": { effect: "stored" },
            "style | StyleThemesSection/themeGroup-dark/themeTile-starry-night": { effect: "stored" },
            "style | StyleThemesSection/themeGroup-dark/themeTile-hot-cocoa": { effect: "stored" },
            "style | StyleThemesSection/themeGroup-seasonal/themeTile-be-mine": { effect: "stored" },
            "style | StyleThemesSection/themeGroup-seasonal/themeTile-lucky-charm": { effect: "stored" },
            "style | StyleThemesSection/themeGroup-seasonal/themeTile-spring-tandry": { effect: "stored" },
            "style | StyleThemesSection/themeGroup-seasonal/themeTile-egg-hunt": { effect: "stored" },
            "style | StyleThemesSection/themeGroup-seasonal/themeTile-summer-splash": { effect: "stored" },
            "style | StyleThemesSection/themeGroup-seasonal/themeTile-sparklers": { effect: "stored" },
            "style | StyleThemesSection/themeGroup-seasonal/themeTile-fresh-start": { effect: "stored" },
            "style | StyleThemesSection/themeGroup-seasonal/themeTile-pumpkin-spice": { effect: "stored" },
            "style | StyleThemesSection/themeGroup-seasonal/themeTile-spooky-cute": { effect: "stored" },
            "style | StyleThemesSection/themeGroup-seasonal/themeTile-haunted-night": { effect: "stored" },
            "style | StyleThemesSection/themeGroup-seasonal/themeTile-candy-cane": { effect: "stored" },
            "style | StyleThemesSection/themeGroup-seasonal/themeTile-silent-night": { effect: "stored" },
            "style | StyleThemesSection/themeGroup-seasonal/themeTile-snow-day": { effect: "stored" },
            "style | StyleThemesSection/themeGroup-seasonal/themeTile-champagne": { effect: "stored" },
            "style | StyleThemesSection/themeGroup-seasonal/themeTile-midnight-sparkle": { effect: "stored" },
            "style | SettingRow/seasonalSwitch": { effect: "stored" },
            "style | SettingsSection/mainSwatches/swatch": { effect: "stored" },
            "style | SettingsSection/secondSwatches/swatch": { effect: "stored" },
            "style | SettingsSection/backgroundSection/pattern-none": { effect: "stored" },
            "style | SettingsSection/backgroundSection/pattern-petals": { effect: "stored" },
            "style | SettingsSection/backgroundSection/pattern-dots": { effect: "stored" },
            "style | SettingsSection/backgroundSection/pattern-hearts": { effect: "stored" },
            "style | SettingsSection/backgroundSection/pattern-stars": { effect: "stored" },
            "style | SettingsSection/backgroundSection/pattern-gingham": { effect: "stored" },
            "style | SettingsSection/backgroundSection/pattern-grid": { effect: "stored" },
            "style | SettingsSection/backgroundSection/choosePhoto": { effect: "file" },
            "style | SettingRow/particlesSwitch": { effect: "stored" },
            "style | SettingsSection/shapeSection/headingFontRow": { effect: "dialog" },
            "fontPicker | InputShield": { effect: "dialog" },
            "fontPicker | overlay/MouseArea": { effect: "dialog" },
            "fontPicker | panel/closeButton": { effect: "dialog" },
            "fontPicker | SegmentedControl/fontTabs/Item(Headings)": { effect: "none", reason: "the tab already shown" },
            "fontPicker | SegmentedControl/fontTabs/Item(Text)": { effect: "view" },
            "fontPicker | contentArea/fontReset": { effect: "stored" },
            "fontPicker | fontGroup/fontTile": { effect: "stored" },
            "fontPicker | contentArea/fontDone": { effect: "dialog" },
            "style | SettingsSection/headingFontRow/TandryButton(text-aa)": { effect: "dialog" },
            "style | SettingsSection/shapeSection/textFontRow": { effect: "dialog" },
            "style | SettingsSection/textFontRow/TandryButton(text-aa)": { effect: "dialog" },
            "style | SettingRow/reduceMotionSwitch": { effect: "stored" },
            "style | SettingsSection/saveSection/lookSticker": { effect: "popup" },
            "style | SettingsSection/saveSection/saveLook": { effect: "toast" },
            "style, a look saved | themeTile-custom-#": { effect: "theme" },
            "style, a look saved | themeTile-custom-#:right": { effect: "popup" },
            "themeMenu | MenuItem(Use this theme)": { effect: "theme" },
            "themeMenu | MenuItem(Delete theme)": { effect: "stored" },
        })

        function test_everyControl() {
            crawlAll([{ name: "style", open: () => page(5) },
                      { name: "style, a look saved", open: savedLook }])
        }
    }
}

import QtQuick
import QtTest

Item {
    id: root
    width: 400
    height: 300

    StyleTestCase {
        name: "StylePage"

        function swatches(row) {
            const out = []
            const kids = find(row, page).children
            for (let i = 0; i < kids.length; ++i) {
                if (kids[i].objectName === "swatch")
                    out.push(kids[i])
            }
            return out
        }
        function swatch(row, index) { return swatches(row)[index] }

        function sliderAt(name, end) {
            const slider = reveal(find(name, page))
            const x = end === "right" ? slider.width - slider.rightPadding - 1 : slider.leftPadding + 1
            mouseClick(slider, x, slider.height / 2)
        }

        function test_themeTileAppliesAndComesBackAfterARestart() {
            verify(find("themeTile-blossom", page).visible)
            compare(find("preview", tile("blossom")).border.width, 3)
            verify(!badgeShown("blossom"))
            verify(badgeShown("midnight-tandry"))

            click(tile("lilac"))
            compare(Theme.lightThemeId, "lilac")
            compare(Theme.activeThemeId, "lilac")
            compare(find("preview", tile("lilac")).border.width, 3)
            compare(find("preview", tile("blossom")).border.width, 1)

            // A night theme picked by day turns dark mode on; the day theme keeps its badge.
            click(tile("starry-night"))
            verify(SettingsManager.darkMode)
            verify(Theme.darkMode)
            compare(Theme.activeThemeId, "starry-night")
            verify(badgeShown("lilac"))

            restart()
            compare(Theme.lightThemeId, "lilac")
            compare(Theme.darkThemeId, "starry-night")
            verify(Theme.darkMode)
            compare(find("preview", tile("starry-night")).border.width, 3)
            verify(badgeShown("lilac"))
        }

        function test_emptyGroupsAreHidden() {
            verify(!find("themeGroup-custom", page).visible)
            for (const group of ["signature", "dark", "seasonal"])
                verify(find("themeGroup-" + group, page).visible, group)
        }

        function test_seasonalThemeBannerPauseAndRestart() {
            services.setToday("2026-12-10")
            compare(Theme.activeThemeId, "candy-cane")
            const banner = find("seasonBanner", page)
            verify(banner.visible)
            compare(find("bannerText", page).text,
                    "Candy Cane is on for the holidays until Dec 30. Pick any theme to use it instead.")
            compare(find("preview", tile("candy-cane")).border.width, 3)
            verify(badgeShown("blossom"))
            const first = find("seasonRow", page)
            verify(find("seasonPill", first).visible)
            compare(find("seasonDates", first).text, "Candy Cane  \u00B7  Dec 1 \u2013 Dec 30")

            click(find("bannerButton", page))
            compare(Theme.activeThemeId, "blossom")
            compare(find("bannerText", page).text, "The holidays theme is taking a break so you "
                    + "can see your own. Seasonal themes carry on next season.")
            compare(find("bannerButton", page).text, "Bring it back")
            compare(find("seasonPillText", page).text, "Paused")

            // The pause is stored: it holds after a restart until "Bring it back".
            restart()
            services.setToday("2026-12-10")
            compare(Theme.activeThemeId, "blossom")
            verify(Theme.pausedSeason.label !== undefined)
            click(find("bannerButton", page))
            compare(Theme.activeThemeId, "candy-cane")

            // Switched off: no banner, the schedule stays at half strength.
            click(find("seasonalSwitch", page))
            verify(!Theme.seasonalEnabled)
            verify(!find("seasonBanner", page).visible)
            compare(find("seasonRow", page).opacity, 0.5)
            restart()
            verify(!Theme.seasonalEnabled)
            services.setToday("2026-12-10")
            compare(Theme.activeThemeId, "blossom")
        }

        function test_pickingAColourPausesTheSeasonButTextSizeDoesNot() {
            services.setToday("2026-07-02")
            compare(Theme.activeThemeId, "sparklers")
            sliderAt("textSizeSlider", "right")
            compare(Theme.activeThemeId, "sparklers")
            compare(Theme.textScale, 1.3)

            click(swatch("mainSwatches", 11))
            compare(Theme.activeThemeId, "blossom")
            compare(String(Theme.accent), "#5e9fe6")
            compare(find("bannerButton", page).text, "Bring it back")
        }

        // Each control writes its setting, the theme reports it, and it is there after a restart.
        function test_settingReachesTheTheme_data() {
            return [
                { tag: "main color", act: () => click(swatch("mainSwatches", 9)),
                  read: () => String(Theme.accent), expected: "#34a56a" },
                { tag: "second color", act: () => click(swatch("secondSwatches", 13)),
                  read: () => String(Theme.secondary), expected: "#8e72e0" },
                { tag: "pattern", act: () => click(find("pattern-grid", page)),
                  read: () => Theme.pattern, expected: "grid" },
                { tag: "no pattern", act: () => click(find("pattern-none", page)),
                  read: () => Theme.pattern, expected: "none" },
                { tag: "blur", wallpaper: true, act: () => sliderAt("blurSlider", "left"),
                  read: () => Theme.wallpaperBlur, expected: 0 },
                { tag: "soften", wallpaper: true, act: () => sliderAt("softenSlider", "right"),
                  read: () => Theme.wallpaperDim, expected: 0.8 },
                { tag: "floating stickers", act: () => click(find("particlesSwitch", page)),
                  read: () => Theme.overrides.particles, expected: false },
                { tag: "glassiness", act: () => sliderAt("glassSlider", "right"),
                  read: () => Theme.cardOpacity, expected: 0.45 },
                { tag: "roundness", act: () => sliderAt("roundSlider", "left"),
                  read: () => Theme.radiusLarge, expected: 8 },
                { tag: "text size", act: () => sliderAt("textSizeSlider", "left"),
                  read: () => Theme.body.pixelSize, expected: 13 },
                { tag: "reduce motion", act: () => click(find("reduceMotionSwitch", page)),
                  read: () => Theme.animNormal, expected: 0 },
            ]
        }
        function test_settingReachesTheTheme(row) {
            if (row.wallpaper)
                page.useWallpaper(services.makePicture("beach.png"))
            row.act()
            compare(row.read(), row.expected)
            restart()
            compare(row.read(), row.expected, "after a restart")
        }

        function test_controlsFollowTheTheme() {
            Theme.setOverride("textScale", 1.4)
            compare(find("textSizeSlider", page).visualPosition, 1)
            compare(find("textSizeRow", page).hint, "140%")
            Theme.setOverride("reduceMotion", true)
            verify(find("reduceMotionSwitch", page).checked)
            // Reduce motion stops the stickers but leaves their own switch on.
            verify(find("particlesSwitch", page).checked)
            verify(!Theme.particlesEnabled)

            click(find("resetLook", page))
            compare(Theme.overrides, {})
            compare(find("textSizeSlider", page).value, 1)
            verify(!find("reduceMotionSwitch", page).checked)
        }

        function test_swatchMarksOnlyTheCurrentColour() {
            const marked = row => swatches(row).filter(s => s.marked).length
            // Blossom's own main colour is the first swatch; its second colour is none of them.
            compare(marked("mainSwatches"), 1)
            verify(swatch("mainSwatches", 0).marked)
            compare(marked("secondSwatches"), 0)
            // Picking the marked one again changes nothing on screen.
            click(swatch("mainSwatches", 0))
            compare(String(Theme.accent), "#e36f98")
            compare(marked("mainSwatches"), 1)
        }

        function test_wallpaperIsCopiedAndReplaced() {
            verify(!find("removeWallpaper", page).visible)
            compare(find("choosePhoto", page).text, "Choose a photo")
            const picked = services.makePicture("My Photo.PNG")
            page.useWallpaper(picked)
            const first = Theme.wallpaper
            verify(first.startsWith("file://"))
            verify(/\/wallpapers\/wallpaper-\d+\.png$/.test(first), first)
            verify(services.exists(first))
            verify(services.exists(picked), "the user's own file stays")
            compare(find("choosePhoto", page).text, "Change photo")
            verify(find("removeWallpaper", page).visible)

            wait(2)
            const copies = services.wallpaperFiles().length
            page.useWallpaper(services.makePicture("second.jpg"))
            verify(Theme.wallpaper !== first)
            verify(!services.exists(first), "the replaced copy is deleted")
            compare(services.wallpaperFiles().length, copies)

            const kept = Theme.wallpaper
            click(find("removeWallpaper", page))
            compare(Theme.wallpaper, "")
            verify(services.exists(kept), "Remove leaves the copy on disk")
        }

        function test_badPictureSaysSoAndKeepsTheWallpaper_data() {
            return [
                { tag: "missing file", file: () => "file:///no/such/folder/gone.png" },
                { tag: "not a picture", file: () => services.makeNonPicture("notes.png") },
            ]
        }
        function test_badPictureSaysSoAndKeepsTheWallpaper(row) {
            page.useWallpaper(services.makePicture("keep.png"))
            const before = Theme.wallpaper
            page.useWallpaper(row.file())
            compare(Theme.wallpaper, before)
            verify(services.exists(before), "the wallpaper in use stays")
            verify(toaster().visible)
            compare(find("messageText", toaster()).text, "Couldn't use that picture")
            compare(toaster().type, "error")
        }

        function test_savedLookComesBackAndCanBeDeleted() {
            click(swatch("mainSwatches", 12))
            click(find("pattern-hearts", page))
            const field = find("lookName", page)
            field.text = "  Pink <b>Latte</b> "
            click(find("saveLook", page))
            compare(find("messageText", toaster()).text, "Saved \u201CPink <b>Latte</b>\u201D")
            compare(find("messageText", toaster()).textFormat, Text.PlainText)
            compare(toaster().type, "success")
            compare(field.text, "")

            const saved = Theme.themes.filter(t => t.group === "custom")
            compare(saved.length, 1)
            compare(Theme.lightThemeId, saved[0].id)
            restart()
            const again = Theme.themes.filter(t => t.group === "custom")
            compare(again.length, 1)
            compare(again[0].name, "Pink <b>Latte</b>")
            compare(String(again[0].accent), "#5689ec")
            compare(again[0].pattern, "hearts")
            compare(Theme.lightThemeId, again[0].id)
            verify(find("themeGroup-custom", page).visible)
            // A name is text, never markup.
            const name = find("themeName", tile(again[0].id))
            compare(name.textFormat, Text.PlainText)
            compare(name.text, "Pink <b>Latte</b>")

            // A right click on a built-in theme opens nothing; on a saved look, its menu.
            click(tile("lilac"), Qt.RightButton)
            verify(!find("themeMenu", page).visible)
            click(tile(again[0].id), Qt.RightButton)
            const menu = find("themeMenu", page)
            tryCompare(menu, "opened", true)
            menu.itemAt(1).action.trigger()
            compare(Theme.themes.filter(t => t.group === "custom").length, 0)
            compare(Theme.lightThemeId, "blossom")
        }

        function test_blankNameSavesMyTheme() {
            click(find("saveLook", page))
            compare(find("messageText", toaster()).text, "Saved \u201CMy Theme\u201D")
            const saved = Theme.themes.filter(t => t.group === "custom")
            compare(saved[0].name, "My Theme")
            compare(saved[0].emoji, "sparkling_heart")
        }

        function test_dates() {
            compare(page._fmtDay("2026-07-04"), "Jul 4")
            compare(page._scheduleLine({ name: "Sparklers", from: "2026-07-04", to: "2026-07-04" }),
                    "Sparklers  \u00B7  Jul 4")
            compare(page._cap("the holidays"), "The holidays")
            compare(page._cap(""), "")
        }
    }
}

import QtQuick
import QtTest

Item {
    id: root
    width: 400
    height: 300

    StyleTestCase {
        name: "FontPicker"

        function picker() { return find("fontPicker", page) }
        function fontTile(family) {
            const tiles = findAllTiles(picker(), [])
            return tiles.find(t => t.modelData === family)
        }
        function findAllTiles(item, out) {
            for (let i = 0; i < item.children.length; ++i) {
                const child = item.children[i]
                if (child.objectName === "fontTile" && child.visible)
                    out.push(child)
                findAllTiles(child, out)
            }
            return out
        }
        // Scrolls the picker's content so the item shows, then clicks it.
        function pickerClick(item, x, y) {
            const flick = find("contentFlick", picker())
            const p = item.mapToItem(flick.contentItem, 0, 0)
            flick.contentY = Math.max(0, Math.min(p.y - 20, flick.contentHeight - flick.height))
            waitForRendering(win.contentItem)
            mouseClick(item, x === undefined ? item.width / 2 : x, y === undefined ? item.height / 2 : y)
        }
        function pickTile(family) {
            const t = fontTile(family)
            verify(t !== undefined, family + " offered")
            pickerClick(t)
        }
        function selected() {
            return findAllTiles(picker(), []).filter(t => t.selected).map(t => t.modelData)
        }

        function test_everyBundledFamilyIsOffered() {
            const bundled = ["Abril Fatface", "Allura", "Amatic SC", "Bagel Fat One", "Baloo 2",
                "Bubblegum Sans", "Caveat", "Cherry Bomb One", "Chewy", "Comfortaa", "Coming Soon",
                "Cookie", "Cormorant Garamond", "Courgette", "DM Sans", "DM Serif Display",
                "Dancing Script", "Delius", "Fredoka", "Fuzzy Bubbles", "Gochi Hand", "Grandstander",
                "Great Vibes", "Indie Flower", "Itim", "Josefin Sans", "Kalam", "Kaushan Script",
                "Leckerli One", "Lexend", "Lilita One", "Lobster", "Mali", "Montserrat", "Mulish",
                "Nunito", "Outfit", "Pacifico", "Parisienne", "Patrick Hand", "Playfair Display",
                "Plus Jakarta Sans", "Poppins", "Quicksand", "Raleway", "Righteous", "Rubik",
                "Sacramento", "Satisfy", "Shadows Into Light", "Sniglet", "Varela Round", "Yellowtail"]
            click(find("headingFontRow", page))
            const offered = findAllTiles(picker(), []).map(t => t.modelData)
            picker().tab = 1
            const offeredText = findAllTiles(picker(), []).map(t => t.modelData)
            const all = offered.concat(offeredText)
            compare(bundled.filter(f => all.indexOf(f) < 0), [], "bundled families missing")
        }

        function test_picksAtOnceAndResetRemovesTheOverride() {
            click(find("headingFontRow", page))
            verify(picker().dialogVisible)
            compare(picker().tab, 0)
            compare(find("fontTabHint", picker()).text, "Titles, the greeting and big numbers.")
            compare(selected(), ["Fredoka"])

            pickTile("Chewy")
            compare(Theme.fontDisplay, "Chewy")
            compare(Theme.overrides.fontDisplay, "Chewy")
            compare(Theme.headingLarge.family, "Chewy")
            compare(selected(), ["Chewy"])
            verify(picker().dialogVisible, "a pick keeps the dialog open")
            compare(find("familyName", find("headingFontRow", page)).text, "Chewy")

            pickerClick(find("fontReset", picker()))
            compare(Theme.overrides.fontDisplay, undefined)
            compare(Theme.fontDisplay, "Fredoka")
            compare(selected(), ["Fredoka"])

            // The text tab writes the body font; its default is never stored either.
            const tabs = find("fontTabs", picker())
            pickerClick(tabs, tabs.width * 0.75, tabs.height / 2)
            compare(picker().tab, 1)
            compare(find("fontTabHint", picker()).text, "Everything else you read.")
            compare(selected(), ["Nunito"])
            pickTile("Poppins")
            compare(Theme.fontBody, "Poppins")
            compare(Theme.body.family, "Poppins")
            pickTile("Nunito")
            compare(Theme.overrides.fontBody, undefined)

            pickTile("Fredoka")
            compare(Theme.fontBody, "Fredoka")
            restart()
            compare(Theme.fontBody, "Fredoka")
            compare(Theme.fontDisplay, "Fredoka")
            click(find("textFontRow", page))
            compare(picker().tab, 1)
            compare(selected(), ["Fredoka"])
        }

        function test_closingKeepsThePick_data() {
            return [
                { tag: "Done", close: () => pickerClick(find("fontDone", picker())) },
                { tag: "close button", close: () => mouseClick(find("closeButton", picker())) },
                { tag: "Esc", close: () => keyClick(Qt.Key_Escape) },
                { tag: "backdrop", close: () => mouseClick(find("overlay", picker()), 5, 5) },
            ]
        }
        function test_closingKeepsThePick(row) {
            click(find("textFontRow", page))
            pickTile("Lexend")
            row.close()
            verify(!picker().dialogVisible)
            compare(Theme.fontBody, "Lexend")
        }

        function test_sampleGreetsTheUser() {
            click(find("headingFontRow", page))
            compare(picker()._sample, "Hey there")
            Prefs.set("profile.name", "Maya")
            compare(find("fontSample", fontTile("Chewy")).text, "Hey Maya")
            picker().tab = 1
            compare(find("fontSample", fontTile("Poppins")).text, "Quiz due Tue at 11:59 PM")
        }

        function test_staysOpenWhileAnotherPageShows() {
            click(find("textFontRow", page))
            win.navigate(0)
            verify(!picker().visible)
            win.navigate(5)
            verify(picker().dialogVisible)
            win.navigate(0)
            keyClick(Qt.Key_Escape)
            verify(!picker().dialogVisible)
        }

        function test_aFontInNoListSelectsNothing() {
            Theme.setOverride("fontBody", "No Such Family")
            click(find("textFontRow", page))
            compare(selected(), [])
        }
    }
}

import QtQuick
import QtTest
import TandryPlanner

Item {
    id: root
    width: 600
    height: 400

    Component {
        id: backgroundComponent
        AppBackground { anchors.fill: parent }
    }

    Component {
        id: cardComponent
        TandryCard {
            Rectangle { implicitWidth: 100; implicitHeight: 40 }
            Rectangle { implicitWidth: 300; implicitHeight: 10 }
        }
    }

    TestCase {
        name: "Background"
        when: windowShown

        function cleanup() {
            appSystem.userIdle = false
            Theme.pattern = "dots"
            Theme.wallpaper = ""
            Theme.particles = ["heart", "star", "cloud"]
            Theme.particlesEnabled = true
        }

        function floaters(bg) {
            const layer = findChild(bg, "particles")
            const out = []
            for (let i = 0; i < layer.children.length; ++i) {
                if (layer.children[i].sticker !== undefined)
                    out.push(layer.children[i])
            }
            return out
        }

        function test_patternVisibility() {
            const bg = createTemporaryObject(backgroundComponent, root)
            const pattern = findChild(bg, "pattern")
            verify(pattern.visible)
            Theme.pattern = "none"
            verify(!pattern.visible)
            Theme.pattern = "confetti"
            verify(pattern.visible)
            Theme.wallpaper = "image://blank/wall"
            verify(!pattern.visible)
        }

        function hex(c) {
            return [c.r, c.g, c.b].map(v => ("0" + Math.round(v * 255).toString(16)).slice(-2)).join("")
        }

        // The pattern asks the painter for the accent's dots with every third in the second
        // colour, fainter in dark mode than in light.
        function test_patternInksAndStrength_data() {
            return [{ tag: "light", dark: false, strength: 85 }, { tag: "dark", dark: true, strength: 70 }]
        }
        function test_patternInksAndStrength(row) {
            Theme.darkMode = row.dark
            const bg = createTemporaryObject(backgroundComponent, root)
            const source = String(findChild(bg, "pattern").source)
            const expected = "image://pattern/dots/" + hex(Theme.accent) + "/" + hex(Theme.secondary)
                    + "/" + row.strength + "/1x1"
            Theme.darkMode = false
            compare(source, expected)
        }

        function test_particles() {
            const bg = createTemporaryObject(backgroundComponent, root)
            let stickers = floaters(bg)
            compare(stickers.length, 9)
            compare(stickers.map(s => s.sticker),
                    ["heart", "star", "cloud", "heart", "star", "cloud", "heart", "star", "cloud"])
            const first = stickers.find(s => s.index === 0)
            compare(first.size, 26)
            fuzzyCompare(stickers.find(s => s.index === 8).size, 46.774, 0.001)

            Theme.particles = []
            compare(floaters(bg).length, 0)
            Theme.particles = ["heart"]
            compare(floaters(bg).length, 9)
            Theme.particlesEnabled = false
            compare(floaters(bg).length, 0)
        }

        // Left alone, the stickers hold still where they are and drift on from there.
        function test_particlesRestWhileTheUserIsIdle() {
            const bg = createTemporaryObject(backgroundComponent, root)
            const floater = floaters(bg).find(s => s.index === 0)
            verify(findChild(bg, "particles").running)
            tryVerify(() => floater._progress > 0.005, 3000, "drifting")

            appSystem.userIdle = true
            const held = floater._progress
            const heldPhase = floater._phase
            wait(120)
            compare(floater._progress, held)
            compare(floater._phase, heldPhase)

            appSystem.userIdle = false
            wait(60)
            verify(floater._progress >= held, "no jump back to the start")
            tryVerify(() => floater._progress > held, 3000, "drifting again")
        }

        function test_cardNaturalSize() {
            const card = createTemporaryObject(cardComponent, root)
            compare(card.implicitWidth, 132)
            compare(card.implicitHeight, 72)
        }
    }
}

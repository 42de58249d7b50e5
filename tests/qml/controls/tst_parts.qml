import QtQuick
import QtQuick.Layouts
import QtTest
import TandryPlanner

Item {
    id: root
    width: 800
    height: 600

    Component {
        id: iconComponent
        Icon {}
    }
    Component {
        id: stickerComponent
        Sticker {}
    }
    Component {
        id: badgeComponent
        TandryBadge {}
    }
    Component {
        id: cardComponent
        GlassCard {
            Item { implicitWidth: 100; implicitHeight: 40 }
            Item { implicitWidth: 300; implicitHeight: 10 }
        }
    }
    Component {
        id: emptyCardComponent
        GlassCard {}
    }
    Component {
        id: sectionsComponent
        RowLayout {
            property alias first: first
            property alias second: second
            property alias row: row
            width: 700
            SettingsSection {
                id: first
                title: "General"
                icon: "gear-six"
                SettingRow {
                    id: row
                    label: "Reminder pop-ups"
                    hint: "Show a notice before an event starts, even while the planner is in the tray."
                    Rectangle { implicitWidth: 52; implicitHeight: 32 }
                }
                SettingRow { label: "Hidden"; visible: false }
            }
            SettingsSection {
                id: second
                title: "A much longer section title than the first"
                subtitle: "With a subtitle that also takes some room."
            }
        }
    }
    Component {
        id: spyComponent
        SignalSpy {}
    }

    TestCase {
        name: "Parts"
        when: windowShown

        function make(component, props) {
            const item = createTemporaryObject(component, root, props)
            verify(item !== null)
            return item
        }
        function spyOn(target, signal) {
            return createTemporaryObject(spyComponent, root, { target: target, signalName: signal })
        }

        function test_iconAddress_data() {
            return [
                { tag: "opaque", props: { name: "check", weight: "fill", color: "#ffffff" }, source: "image://icon/fill/check/ffffff" },
                { tag: "translucent", props: { name: "check", weight: "fill", color: Qt.rgba(1, 1, 1, 0.8) }, source: "image://icon/fill/check/ccffffff" },
                { tag: "transparent", props: { name: "x", color: "transparent" }, source: "image://icon/regular/x/00000000" },
                { tag: "no name", props: { name: "" }, source: "" },
            ]
        }
        function test_iconAddress(data) {
            const icon = make(iconComponent, data.props)
            const image = icon.children[0]
            compare(String(image.source), data.source)
            compare(icon.implicitWidth, 20)
        }

        function test_iconSourceSizeIsDoubled() {
            const icon = make(iconComponent, { name: "check", size: 12.5 })
            compare(icon.children[0].sourceSize.width, 25)
            compare(icon.implicitHeight, 12.5)
        }

        function test_stickerStatus() {
            const empty = make(stickerComponent, {})
            compare(empty.status, Image.Null)
            const unknown = make(stickerComponent, { sticker: "no_such_sticker" })
            compare(unknown.status, Image.Null)
            const known = make(stickerComponent, { sticker: "sunflower", size: 13 })
            tryCompare(known, "status", Image.Ready)
            compare(known.children[0].sourceSize.width, Math.ceil(13 * Screen.devicePixelRatio))
            compare(known.implicitWidth, 13)
        }

        function test_badgeText_data() {
            return [
                { tag: "zero", count: 0, visible: false },
                { tag: "negative", count: -3, visible: false },
                { tag: "one digit", count: 7, visible: true, text: "7", width: 20 },
                { tag: "two digits", count: 99, visible: true, text: "99" },
                { tag: "many", count: 100, visible: true, text: "99+" },
            ]
        }
        function test_badgeText(data) {
            const badge = make(badgeComponent, { count: data.count })
            compare(badge.visible, data.visible)
            if (!data.visible)
                return
            compare(badge.displayText, data.text)
            compare(badge.implicitHeight, 20)
            verify(badge.implicitWidth >= 20)
            if (data.width !== undefined)
                compare(badge.implicitWidth, data.width)
        }

        function test_badgePopsOnEveryPositiveChange() {
            const badge = make(badgeComponent, { count: 3 })
            badge.count = 2
            verify(badge.scale < 1.0)
            tryCompare(badge, "scale", 1.0)
            badge.count = 0
            verify(!badge.visible)
            compare(badge.scale, 1.0)
        }

        function test_glassCardSizeFromFirstChild() {
            const card = make(cardComponent, {})
            compare(card.implicitWidth, 136)
            compare(card.implicitHeight, 76)
            const empty = make(emptyCardComponent, {})
            compare(empty.implicitWidth, 36)
            compare(empty.implicitHeight, 36)
            compare(card.contentItem.children.length, 2)
        }

        function test_glassCardTapsOnlyWhenHoverable() {
            const card = make(emptyCardComponent, { x: 20, y: 20, width: 120, height: 80 })
            const spy = spyOn(card, "clicked")
            mouseClick(card)
            compare(spy.count, 0)
            mouseMove(card, 60, 40)
            verify(!card.hovered)
            card.hoverable = true
            mouseMove(card, 61, 40)
            verify(card.hovered)
            mouseClick(card)
            compare(spy.count, 1)
            mousePress(card)
            mouseMove(card, 400, 400)
            mouseRelease(card, 400, 400)
            compare(spy.count, 1)
        }

        function test_sectionsSplitEvenlyAndHoldTheirRows() {
            const sections = make(sectionsComponent, {})
            fuzzyCompare(sections.first.width, sections.second.width, 1)
            // The row sits in the section's body column, beside the card's own pieces.
            const body = sections.row.parent
            verify(body !== sections.first)
            verify(body !== sections.first.contentItem)
            compare(body.children.length, 2)
            const holder = sections.row.children[1]
            compare(holder.width, 52)
            compare(holder.height, 32)
            // The hint wraps within the column the switch leaves free.
            const column = sections.row.children[0]
            compare(column.width, sections.row.width - 52 - 12)
            verify(column.children[1].lineCount > 1)
            compare(sections.first.height, sections.first.Layout.preferredHeight)
        }
    }
}

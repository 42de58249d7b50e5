import QtQuick
import QtQuick.Layouts
import TandryPlanner

// Curated galleries of heading and text fonts, each tile drawn in its own family. A tap applies
// the family at once; the dialog stays open so one family after another can be tried.
TandryDialog {
    id: root
    objectName: "fontPicker"

    // 0 = heading fonts, 1 = text fonts.
    property int tab: 0

    // The families the font database knows, read once: a family installed later shows after
    // the next start.
    property var _installed: []
    readonly property string _current: tab === 0 ? Theme.fontDisplay : Theme.fontBody
    readonly property string _sample: {
        void Prefs.revision
        if (tab !== 0)
            return "Quiz due Tue at 11:59 PM"
        const name = String(Prefs.get("profile.name", "")).trim()
        return name !== "" ? "Hey " + name : "Hey there"
    }

    readonly property var _headingGroups: [
        { name: "Cute & bubbly", families: ["Fredoka", "Sniglet", "Baloo 2", "Chewy", "Grandstander",
            "Cherry Bomb One", "Bubblegum Sans", "Itim", "Bagel Fat One", "Lilita One",
            "Fuzzy Bubbles", "Righteous", "Leckerli One", "Varela Round", "Comfortaa", "Quicksand"] },
        { name: "Handwritten", families: ["Caveat", "Patrick Hand", "Gochi Hand", "Indie Flower",
            "Shadows Into Light", "Coming Soon", "Kalam", "Amatic SC", "Delius", "Mali", "Ink Free",
            "Segoe Print", "MV Boli", "Comic Sans MS"] },
        { name: "Script & fancy", families: ["Pacifico", "Dancing Script", "Satisfy", "Great Vibes",
            "Sacramento", "Lobster", "Kaushan Script", "Yellowtail", "Cookie", "Parisienne",
            "Allura", "Courgette", "Segoe Script", "Gabriola"] },
        { name: "Clean & modern", families: ["Nunito", "Poppins", "Lexend", "Outfit", "Rubik",
            "DM Sans", "Mulish", "Plus Jakarta Sans", "Montserrat", "Raleway", "Josefin Sans",
            "Bahnschrift", "Segoe UI", "Trebuchet MS", "Candara", "Corbel"] },
        { name: "Elegant", families: ["Playfair Display", "DM Serif Display", "Cormorant Garamond",
            "Abril Fatface", "Georgia", "Palatino Linotype", "Constantia", "Cambria"] }
    ]
    // No script faces here: body text must stay readable at small sizes.
    readonly property var _textGroups: [
        { name: "Soft & rounded", families: ["Nunito", "Quicksand", "Comfortaa", "Varela Round",
            "Baloo 2", "Fredoka", "Mali"] },
        { name: "Clean & modern", families: ["Poppins", "Lexend", "Outfit", "Rubik", "DM Sans",
            "Mulish", "Plus Jakarta Sans", "Montserrat", "Raleway", "Josefin Sans", "Segoe UI",
            "Candara", "Corbel", "Trebuchet MS", "Bahnschrift", "Verdana"] },
        { name: "Handwritten", families: ["Patrick Hand", "Kalam", "Itim", "Comic Sans MS",
            "Ink Free"] },
        { name: "Classic", families: ["Georgia", "Constantia", "Palatino Linotype", "Cambria"] }
    ]

    function openFor(which) {
        tab = which
        open()
    }

    function _available(list) {
        return list.filter(family => _installed.indexOf(family) >= 0)
    }

    // A default family is never stored: picking it removes the override.
    function _pick(family) {
        if (tab === 0)
            Theme.setOverride("fontDisplay", family === "Fredoka" ? "" : family)
        else
            Theme.setOverride("fontBody", family === "Nunito" ? "" : family)
    }

    title: "Fonts"
    dialogWidth: 820

    Component.onCompleted: _installed = Qt.fontFamilies()

    ColumnLayout {
        width: parent.width
        spacing: 16

        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 18
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            spacing: 14

            SegmentedControl {
                objectName: "fontTabs"
                model: ["Headings", "Text"]
                currentIndex: root.tab
                compact: true
                onActivated: index => root.tab = index
            }

            Text {
                objectName: "fontTabHint"
                Layout.fillWidth: true
                text: root.tab === 0 ? "Titles, the greeting and big numbers." : "Everything else you read."
                font: Theme.bodySmall
                color: Theme.textSecondary
                wrapMode: Text.WordWrap
            }

            TandryButton {
                objectName: "fontReset"
                text: "Reset"
                icon: "arrow-counter-clockwise"
                variant: "ghost"
                compact: true
                onClicked: root._pick(root.tab === 0 ? "Fredoka" : "Nunito")
            }
        }

        Repeater {
            model: root.tab === 0 ? root._headingGroups : root._textGroups

            delegate: ColumnLayout {
                id: block

                required property var modelData
                readonly property var families: root._available(modelData.families)

                objectName: "fontGroup"
                Layout.fillWidth: true
                Layout.leftMargin: 24
                Layout.rightMargin: 24
                visible: families.length > 0
                spacing: 8

                Text {
                    text: block.modelData.name.toUpperCase()
                    font: Theme.label
                    color: Theme.textMuted
                }

                Flow {
                    id: tileFlow

                    readonly property int columns: Math.max(2, Math.floor((width + 10) / (180 + 10)))
                    readonly property int tileWidth: Math.floor((width - 10 * (columns - 1)) / columns)

                    Layout.fillWidth: true
                    spacing: 10

                    Repeater {
                        model: block.families

                        delegate: Rectangle {
                            id: tile

                            required property string modelData
                            readonly property bool selected: root._current === modelData

                            objectName: "fontTile"
                            width: tileFlow.tileWidth
                            height: root.tab === 0 ? 82 : 68
                            radius: Theme.radiusMedium
                            color: selected ? Theme.accentSoft
                                 : tileHover.hovered ? Theme.surfaceAlt : "transparent"
                            border.width: selected ? 2 : 1
                            border.color: selected ? Theme.accent : Theme.divider
                            Behavior on color { ColorAnimation { duration: Theme.animFast } }

                            Text {
                                objectName: "fontSample"
                                anchors.left: parent.left
                                anchors.right: parent.right
                                anchors.top: parent.top
                                anchors.leftMargin: 12
                                anchors.rightMargin: 12
                                anchors.topMargin: 8
                                height: root.tab === 0 ? 36 : 24
                                text: root._sample
                                textFormat: Text.PlainText
                                font.family: tile.modelData
                                // Samples are drawn at fixed sizes, whatever the text size.
                                font.pixelSize: root.tab === 0 ? 24 : 15
                                fontSizeMode: Text.HorizontalFit
                                minimumPixelSize: 12
                                elide: Text.ElideRight
                                verticalAlignment: Text.AlignVCenter
                                color: Theme.textPrimary
                            }

                            Row {
                                anchors.left: parent.left
                                anchors.right: parent.right
                                anchors.bottom: parent.bottom
                                anchors.leftMargin: 12
                                anchors.rightMargin: 12
                                anchors.bottomMargin: 8
                                spacing: 4

                                Icon {
                                    anchors.verticalCenter: parent.verticalCenter
                                    visible: tile.selected
                                    name: "check-circle"
                                    weight: "fill"
                                    size: 16
                                    color: Theme.accent
                                }
                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: parent.width - (tile.selected ? 20 : 0)
                                    text: tile.modelData
                                    textFormat: Text.PlainText
                                    font: Theme.caption
                                    color: tile.selected ? Theme.accentStrong : Theme.textMuted
                                    elide: Text.ElideRight
                                }
                            }

                            HoverHandler {
                                id: tileHover
                                cursorShape: Qt.PointingHandCursor
                            }

                            TapHandler {
                                gesturePolicy: TapHandler.ReleaseWithinBounds
                                onTapped: root._pick(tile.modelData)
                            }
                        }
                    }
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.bottomMargin: 20

            Item { Layout.fillWidth: true }

            TandryButton {
                objectName: "fontDone"
                text: "Done"
                onClicked: root.close()
            }
        }
    }
}

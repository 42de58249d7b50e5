import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import TandryPlanner

// The style page's theme gallery: the season banner, then each group's tiles. A tap applies a
// theme; a saved look's menu is the page's.
SettingsSection {
    id: section

    // The theme groups shown, one row of tiles each, and the season banner's state and words.
    property var groups: []
    property bool paused: false
    property bool inSeason: false
    property string bannerText: ""

    // A saved look's tile asks for its menu (rename, delete).
    signal themeMenuRequested(string themeId)

    function _themesIn(group) {
        return Theme.themes.filter(t => t.group === group)
    }

    function _isActiveBase(theme) {
        if (theme.id === Theme.activeThemeId)
            return true
        return theme.dark ? theme.id === Theme.darkThemeId : theme.id === Theme.lightThemeId
    }

    function _text(value) {
        return value === undefined || value === null ? "" : String(value)
    }

    title: "Themes"
    icon: "swatches"
    subtitle: "Light themes are used in day mode and night themes in dark mode (switch with the moon in the sidebar)."

    Rectangle {
        objectName: "seasonBanner"
        Layout.fillWidth: true
        visible: section.inSeason || section.paused
        implicitHeight: bannerRow.implicitHeight + 24
        radius: Theme.radiusMedium
        color: Theme.accentSoft

        RowLayout {
            id: bannerRow
            anchors.fill: parent
            anchors.margins: 12
            spacing: 12

            Sticker {
                sticker: section._text(section.paused ? Theme.pausedSeason.emoji : Theme.activeSeason.emoji)
                size: 40
            }
            Text {
                objectName: "bannerText"
                Layout.fillWidth: true
                text: section.bannerText
                textFormat: Text.PlainText
                font: Theme.bodyStrong
                color: Theme.textPrimary
                wrapMode: Text.WordWrap
            }
            TandryButton {
                objectName: "bannerButton"
                text: section.paused ? "Bring it back" : "Use my theme"
                variant: "secondary"
                compact: true
                onClicked: section.paused ? Theme.resumeSeason() : Theme.pauseSeason()
            }
        }
    }

    Repeater {
        model: section.groups

        delegate: ColumnLayout {
            id: groupBlock

            required property var modelData
            readonly property var themes: section._themesIn(modelData.id)

            objectName: "themeGroup-" + modelData.id
            Layout.fillWidth: true
            visible: themes.length > 0
            spacing: 8

            Text {
                text: groupBlock.modelData.heading
                font: Theme.label
                color: Theme.textMuted
            }

            Flow {
                id: tileFlow

                readonly property int columns: Math.max(2, Math.floor((width + 12) / (150 + 12)))
                readonly property int tileWidth: Math.floor((width - 12 * (columns - 1)) / columns)
                readonly property int tileHeight: Math.round(0.62 * tileWidth) + 26

                Layout.fillWidth: true
                spacing: 12

                Repeater {
                    model: groupBlock.themes

                    delegate: Item {
                        id: tile

                        required property var modelData
                        readonly property bool active: Theme.activeThemeId === modelData.id
                        readonly property bool chosen: section._isActiveBase(modelData)

                        objectName: "themeTile-" + modelData.id
                        width: tileFlow.tileWidth
                        height: tileFlow.tileHeight

                        Rectangle {
                            id: preview
                            objectName: "preview"
                            width: parent.width
                            height: parent.height - 26
                            radius: Theme.radiusLarge
                            border.width: tile.active ? 3 : 1
                            border.color: tile.active ? Theme.accent : Theme.divider
                            scale: tileHover.hovered ? 1.04 : 1.0
                            Behavior on scale { NumberAnimation { duration: Theme.animFast } }
                            gradient: Gradient {
                                GradientStop { position: 0.0; color: tile.modelData.bgTop }
                                GradientStop { position: 1.0; color: tile.modelData.bgBottom }
                            }

                            // The theme's card, colours and text at a glance.
                            Rectangle {
                                x: 10
                                y: 10
                                width: parent.width - 20
                                height: Math.max(26, parent.height * 0.42)
                                radius: Math.min(10, Theme.radiusMedium)
                                color: tile.modelData.surface
                                opacity: 0.9

                                Column {
                                    anchors.left: parent.left
                                    anchors.leftMargin: 8
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: parent.width - 16
                                    spacing: 4

                                    Rectangle {
                                        width: parent.width * 0.62
                                        height: 7
                                        radius: 3.5
                                        color: tile.modelData.accent
                                    }
                                    Rectangle {
                                        width: parent.width * 0.38
                                        height: 7
                                        radius: 3.5
                                        color: tile.modelData.secondary
                                    }
                                    Rectangle {
                                        width: parent.width * 0.8
                                        height: 3
                                        radius: 1.5
                                        color: tile.modelData.text
                                        opacity: 0.3
                                    }
                                }
                            }

                            Sticker {
                                anchors.right: parent.right
                                anchors.bottom: parent.bottom
                                anchors.margins: 8
                                sticker: section._text(tile.modelData.emoji)
                                size: Math.min(30, preview.height * 0.34)
                            }

                            Rectangle {
                                objectName: "checkBadge"
                                anchors.left: parent.left
                                anchors.bottom: parent.bottom
                                anchors.margins: 8
                                visible: tile.chosen && !tile.active
                                width: 22
                                height: 22
                                radius: 11
                                color: Theme.accent

                                Icon {
                                    anchors.centerIn: parent
                                    name: "check"
                                    size: 14
                                    color: Theme.onAccent
                                }
                            }
                        }

                        Text {
                            objectName: "themeName"
                            anchors.bottom: parent.bottom
                            width: parent.width
                            height: 24
                            text: section._text(tile.modelData.name)
                            textFormat: Text.PlainText
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            elide: Text.ElideRight
                            font.family: Theme.fontBody
                            font.pixelSize: Theme.px(13)
                            font.weight: tile.active ? Font.ExtraBold : Font.Bold
                            color: tile.active ? Theme.accentStrong : Theme.textPrimary
                        }

                        HoverHandler {
                            id: tileHover
                            cursorShape: Qt.PointingHandCursor
                        }
                        TapHandler {
                            gesturePolicy: TapHandler.ReleaseWithinBounds
                            onTapped: Theme.applyTheme(tile.modelData.id)
                            onLongPressed: {
                                if (tile.modelData.group === "custom")
                                    section.themeMenuRequested(tile.modelData.id)
                            }
                        }
                        TapHandler {
                            acceptedButtons: Qt.RightButton
                            acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
                            enabled: tile.modelData.group === "custom"
                            onTapped: section.themeMenuRequested(tile.modelData.id)
                        }
                    }
                }
            }
        }
    }
}

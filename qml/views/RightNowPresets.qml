import QtQuick
import QtQuick.Controls
import TandryPlanner
import "focusIcons.js" as FocusIcons

// The preset library: a two-column grid of preset cards. It changes nothing itself; every
// action goes to the page as a signal, which decides what a locked plan allows.
Item {
    id: root

    property bool planLocked: false
    readonly property var _iconMap: FocusIcons.iconMap
    readonly property var _presets: rightNowVM.presetTasks || []

    signal addToPlan(int presetId, int durationMinutes)
    signal editPreset(int presetId, string name, int minutes, string color, string iconName)
    signal createPreset()
    signal deletePreset(int presetId)

    component PresetMenuItem: MenuItem {
        id: entry
        property bool danger: false
        contentItem: Text {
            text: entry.text
            font: Theme.body
            color: entry.danger ? Theme.error : Theme.textPrimary
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            radius: Theme.radiusSmall
            color: !entry.highlighted ? "transparent"
                 : entry.danger ? Qt.rgba(Theme.error.r, Theme.error.g, Theme.error.b, 0.08)
                 : Theme.surfaceAlt
        }
    }

    function _emojiForIcon(iconName) {
        return FocusIcons.emojiFor(iconName)
    }

    // The values a preset map is sent with: missing, empty or 0 replaced.
    function _presetValues(preset) {
        return {
            id: preset.id,
            name: preset.name || "",
            minutes: preset.defaultMinutes || 25,
            color: preset.color || "#F2A1B3",
            iconName: preset.iconName || "target"
        }
    }

    Item {
        id: header
        width: parent.width
        height: 58

        Row {
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 12
            spacing: 8

            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - newPresetButton.width - parent.spacing
                spacing: 1

                Text {
                    width: parent.width
                    text: "Preset Library"
                    font: Theme.headingSmall
                    color: Theme.textPrimary
                    elide: Text.ElideRight
                }
                Text {
                    objectName: "librarySubtitle"
                    width: parent.width
                    text: root.planLocked ? "A session is running \u2014 presets can be added once it ends"
                                          : "Tap a preset to add it to your plan \u00B7 \u270F\uFE0F to edit"
                    font: Theme.bodySmall
                    color: Theme.textSecondary
                    elide: Text.ElideRight
                }
            }

            TandryButton {
                id: newPresetButton
                objectName: "newPresetButton"
                anchors.verticalCenter: parent.verticalCenter
                height: 44
                variant: "secondary"
                iconText: "+"
                text: "New Preset"
                onClicked: root.createPreset()
            }
        }
    }

    Rectangle {
        id: divider
        anchors.top: header.bottom
        width: parent.width
        height: 1
        color: Qt.rgba(Theme.textMuted.r, Theme.textMuted.g, Theme.textMuted.b, 0.1)
    }

    Item {
        id: contentArea
        anchors.top: divider.bottom
        width: parent.width
        height: root.height - 59

        TandryEmptyState {
            objectName: "libraryEmpty"
            anchors.centerIn: parent
            width: Math.min(320, parent.width - 48)
            visible: root._presets.length === 0
            icon: "\uD83C\uDFAF"
            title: "No presets yet"
            subtitle: "Create preset tasks like \"Deep Focus\" or \"Email\" to quickly build your plan"
            actionText: "Create First Preset"
            onActionClicked: root.createPreset()
        }

        ScrollView {
            id: scroller
            anchors.fill: parent
            visible: root._presets.length > 0
            clip: true
            contentWidth: availableWidth
            contentHeight: grid.height + 20
            ScrollBar.horizontal.policy: ScrollBar.AlwaysOff

            Grid {
                id: grid
                x: 12
                y: 12
                width: scroller.availableWidth - 24
                columns: 2
                columnSpacing: 10
                rowSpacing: 10

                Repeater {
                    model: root._presets

                    delegate: Item {
                        id: card

                        required property var modelData
                        required property int index
                        readonly property var _values: root._presetValues(modelData)
                        readonly property color _tint: modelData.color ? modelData.color : Theme.rose

                        objectName: "presetCard_" + modelData.id
                        width: (grid.width - grid.columnSpacing) / 2
                        height: 72

                        function _add() {
                            root.addToPlan(_values.id, _values.minutes)
                            if (root.planLocked)
                                return
                            addFlash.restart()
                            bounce.restart()
                        }
                        function _edit() {
                            root.editPreset(_values.id, _values.name, _values.minutes, _values.color,
                                            _values.iconName)
                        }
                        function _openMenu() {
                            contextMenu.presetId = _values.id
                            contextMenu.presetName = _values.name
                            contextMenu.presetMinutes = _values.minutes
                            contextMenu.presetColor = _values.color
                            contextMenu.presetIcon = _values.iconName
                            contextMenu.popup()
                        }

                        Rectangle {
                            anchors.fill: parent
                            radius: Theme.radiusLarge
                            border.width: 1
                            border.color: Qt.rgba(Theme.textMuted.r, Theme.textMuted.g, Theme.textMuted.b, 0.1)
                            color: cardTap.pressed ? Theme.roseLight
                                 : cardHover.hovered ? Theme.surfaceAlt : Theme.card
                            Behavior on color { ColorAnimation { duration: Theme.animFast } }
                        }

                        Rectangle {
                            id: flash
                            anchors.fill: parent
                            radius: Theme.radiusMedium
                            color: card._tint
                            opacity: 0
                        }

                        Rectangle {
                            x: 0
                            y: 6
                            width: 3
                            height: parent.height - 12
                            radius: 2
                            color: card._tint
                        }

                        Row {
                            anchors.fill: parent
                            anchors.leftMargin: 14
                            anchors.rightMargin: 8
                            spacing: 8

                            Text {
                                objectName: "presetEmoji"
                                anchors.verticalCenter: parent.verticalCenter
                                text: root._emojiForIcon(card._values.iconName)
                                color: Theme.textPrimary
                                font.pixelSize: 20
                            }

                            Column {
                                anchors.verticalCenter: parent.verticalCenter
                                width: parent.width - 20 - 44 - 44 - 3 * parent.spacing
                                spacing: 2

                                Text {
                                    width: parent.width
                                    text: card._values.name
                                    font.family: Theme.fontBody
                                    font.pixelSize: 13
                                    font.weight: Font.DemiBold
                                    color: Theme.textPrimary
                                    elide: Text.ElideRight
                                }
                                Text {
                                    text: card._values.minutes + " min"
                                    font: Theme.bodySmall
                                    color: Theme.textSecondary
                                }
                            }

                            TandryIconButton {
                                objectName: "editButton"
                                anchors.verticalCenter: parent.verticalCenter
                                size: 44
                                iconText: "\u270F\uFE0F"
                                iconColor: Theme.textMuted
                                onClicked: card._edit()
                            }

                            TandryIconButton {
                                id: plusButton
                                objectName: "addButton"
                                anchors.verticalCenter: parent.verticalCenter
                                size: 44
                                iconText: "+"
                                iconColor: card._tint
                                opacity: root.planLocked ? 0.4 : 1
                                onClicked: card._add()
                            }
                        }

                        HoverHandler {
                            id: cardHover
                            cursorShape: Qt.PointingHandCursor
                        }

                        // The icon buttons take their presses exclusively, so this never sees them.
                        TapHandler {
                            id: cardTap
                            acceptedButtons: Qt.LeftButton | Qt.RightButton
                            gesturePolicy: TapHandler.ReleaseWithinBounds
                            onTapped: (eventPoint, button) => {
                                if (button === Qt.RightButton)
                                    card._openMenu()
                                else
                                    card._add()
                            }
                            onLongPressed: card._openMenu()
                        }

                        SequentialAnimation {
                            id: addFlash
                            NumberAnimation { target: flash; property: "opacity"; to: 0.25; duration: 100 }
                            NumberAnimation {
                                target: flash; property: "opacity"; to: 0; duration: 250
                                easing.type: Easing.OutCubic
                            }
                        }

                        SequentialAnimation {
                            id: bounce
                            NumberAnimation {
                                target: plusButton; property: "scale"; to: 1.3; duration: 100
                                easing.type: Easing.OutQuad
                            }
                            NumberAnimation {
                                target: plusButton; property: "scale"; to: 1.0; duration: 150
                                easing.type: Easing.OutBack; easing.overshoot: 2.0
                            }
                        }
                    }
                }
            }
        }
    }

    Menu {
        id: contextMenu
        objectName: "presetMenu"
        // A press beside the menu closes it and does nothing else.
        modal: true
        dim: true
        Overlay.modal: InputShield {}

        property int presetId: -1
        property string presetName: ""
        property int presetMinutes: 25
        property string presetColor: "#F2A1B3"
        property string presetIcon: "target"

        background: Rectangle {
            implicitWidth: 180
            radius: Theme.radiusMedium
            color: Theme.card
            border.width: 1
            border.color: Qt.rgba(Theme.textMuted.r, Theme.textMuted.g, Theme.textMuted.b, 0.12)
        }

        PresetMenuItem {
            objectName: "menuEdit"
            text: "Edit Preset"
            onTriggered: root.editPreset(contextMenu.presetId, contextMenu.presetName,
                                         contextMenu.presetMinutes, contextMenu.presetColor,
                                         contextMenu.presetIcon)
        }
        PresetMenuItem {
            objectName: "menuAdd"
            text: "Add to Plan"
            onTriggered: root.addToPlan(contextMenu.presetId, contextMenu.presetMinutes)
        }
        MenuSeparator {
            contentItem: Rectangle {
                implicitHeight: 1
                color: Qt.rgba(Theme.textMuted.r, Theme.textMuted.g, Theme.textMuted.b, 0.12)
            }
        }
        PresetMenuItem {
            objectName: "menuDelete"
            text: "Delete"
            danger: true
            onTriggered: root.deletePreset(contextMenu.presetId)
        }
    }
}

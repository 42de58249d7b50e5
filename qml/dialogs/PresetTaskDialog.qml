import QtQuick
import TandryPlanner
import "../views/focusIcons.js" as FocusIcons

// Creates or edits one focus preset: name, default minutes, icon and colour. Deleting is the
// page's job; the Delete button only asks for it.
Item {
    id: root

    property int editId: -1
    property string _name: ""
    property int _minutes: 25
    property string _color: "#F2A1B3"
    property string _iconName: "target"
    property string _error: ""
    property bool _presetsReloaded: false

    readonly property var _iconOptions: FocusIcons.iconOptions
    readonly property var _chipValues: [5, 15, 25, 45, 60]
    readonly property string _trimmedName: _name.trim()

    signal saved()
    signal deleteRequested(int presetId)

    function openCreate() {
        _fill(-1, "", 25, "#F2A1B3", "target")
    }

    function openEdit(presetId, name, minutes, color, iconName) {
        _fill(presetId, name, minutes, color, iconName)
    }

    function close() {
        frame.close()
    }

    function _fill(id, name, minutes, color, iconName) {
        editId = id
        _name = name
        _minutes = minutes
        _color = color
        _iconName = iconName
        _error = ""
        nameField.text = name
        minutesInput.text = String(minutes)
        frame.open()
        nameField.field.forceActiveFocus()
    }

    function _emojiFor(iconName) {
        for (const option of _iconOptions) {
            if (option.name === iconName)
                return option.emoji
        }
        return FocusIcons.fallbackEmoji
    }

    // The view model reloads its presets only after a write that took; without that reload the
    // panel stays open with the typed values and says the preset wasn't saved.
    function _save() {
        const name = _trimmedName
        if (name === "")
            return
        const data = { name: name, defaultMinutes: _minutes, color: _color, iconName: _iconName }
        _presetsReloaded = false
        if (editId === -1)
            rightNowVM.createPreset(data)
        else
            rightNowVM.updatePreset(editId, data)
        if (!_presetsReloaded) {
            _error = editId === -1 ? "Couldn't create the preset. Nothing was saved."
                                   : "Couldn't save the preset. Your changes weren't stored."
            return
        }
        _error = ""
        saved()
        frame.close()
    }

    function _requestDelete() {
        const id = editId
        frame.close()
        deleteRequested(id)
    }

    anchors.fill: parent

    Connections {
        target: rightNowVM
        function onPresetsChanged() {
            root._presetsReloaded = true
        }
    }

    component SectionLabel: Text {
        font.family: Theme.fontBody
        font.pixelSize: 14
        font.weight: Font.Medium
        color: Theme.textSecondary
    }

    TandryDialog {
        id: frame
        objectName: "presetFrame"
        title: root.editId === -1 ? "New Preset" : "Edit Preset"
        dialogWidth: 440
        closeOnOverlayTap: false

        Column {
            width: parent.width
            spacing: 0

            Item {
                width: parent.width
                height: nameColumn.implicitHeight + 40

                Column {
                    id: nameColumn
                    x: 24
                    y: 20
                    width: parent.width - 48
                    spacing: 6

                    SectionLabel { text: "Name" }
                    TandryTextField {
                        id: nameField
                        objectName: "nameField"
                        width: parent.width
                        placeholderText: "e.g. Deep Focus, Email, Meeting..."
                        onTextChanged: root._name = text
                    }
                }
            }

            Item {
                width: parent.width
                height: durationColumn.implicitHeight + 28

                Column {
                    id: durationColumn
                    x: 24
                    y: 4
                    width: parent.width - 48
                    spacing: 6

                    SectionLabel { text: "Default Duration" }
                    Item {
                        width: parent.width
                        height: 44

                        Row {
                            spacing: 8

                            Repeater {
                                model: root._chipValues

                                delegate: Rectangle {
                                    id: chip

                                    required property int modelData
                                    readonly property bool selected: root._minutes === modelData

                                    objectName: "chip_" + modelData
                                    width: Math.max(48, chipLabel.implicitWidth + 18)
                                    height: 44
                                    radius: Theme.radiusMedium
                                    color: selected ? Qt.rgba(Theme.rose.r, Theme.rose.g, Theme.rose.b, 0.18)
                                         : chipHover.hovered ? Theme.surfaceAlt : "transparent"
                                    border.width: selected ? 1.5 : 1
                                    border.color: selected ? Theme.rose
                                                : Qt.rgba(Theme.textMuted.r, Theme.textMuted.g, Theme.textMuted.b, 0.25)
                                    Behavior on color { ColorAnimation { duration: Theme.animFast } }
                                    Behavior on border.color { ColorAnimation { duration: Theme.animFast } }

                                    Text {
                                        id: chipLabel
                                        anchors.centerIn: parent
                                        text: chip.modelData + "m"
                                        font.family: Theme.fontBody
                                        font.pixelSize: 12
                                        font.weight: chip.selected ? Font.DemiBold : Font.Normal
                                        color: chip.selected ? Theme.rose : Theme.textSecondary
                                    }
                                    HoverHandler {
                                        id: chipHover
                                        cursorShape: Qt.PointingHandCursor
                                    }
                                    TapHandler {
                                        onTapped: {
                                            root._minutes = chip.modelData
                                            minutesInput.text = String(chip.modelData)
                                        }
                                    }
                                }
                            }
                        }

                        Row {
                            anchors.right: parent.right
                            spacing: 6

                            Rectangle {
                                width: 64
                                height: 44
                                radius: Theme.radiusMedium
                                color: Theme.surfaceAlt
                                border.width: minutesInput.activeFocus ? 2 : 1
                                border.color: minutesInput.activeFocus ? Theme.rose
                                            : Qt.rgba(Theme.textMuted.r, Theme.textMuted.g, Theme.textMuted.b, 0.3)
                                Behavior on border.color { ColorAnimation { duration: Theme.animNormal } }

                                TextInput {
                                    id: minutesInput
                                    objectName: "minutesInput"
                                    anchors.fill: parent
                                    anchors.margins: 4
                                    horizontalAlignment: TextInput.AlignHCenter
                                    verticalAlignment: TextInput.AlignVCenter
                                    font.family: Theme.fontBody
                                    font.pixelSize: 14
                                    font.weight: Font.DemiBold
                                    color: Theme.textPrimary
                                    selectByMouse: true
                                    inputMethodHints: Qt.ImhDigitsOnly
                                    clip: true
                                    // 1 to 480 with leading zeros; empty and 0 stand as unfinished
                                    // input. An integer validator would let 481 to 999 stand too.
                                    validator: RegularExpressionValidator {
                                        regularExpression: /0*([0-9]{1,2}|[1-3][0-9]{2}|4[0-7][0-9]|480)?/
                                    }
                                    onTextEdited: {
                                        const value = parseInt(text, 10)
                                        if (acceptableInput && value >= 1 && value <= 480)
                                            root._minutes = value
                                    }
                                    Keys.onReturnPressed: focus = false
                                    Keys.onEnterPressed: focus = false
                                }
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: "min"
                                font: Theme.body
                                color: Theme.textMuted
                            }
                        }
                    }
                }
            }

            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: parent.width - 48
                height: 1
                color: Qt.rgba(Theme.textMuted.r, Theme.textMuted.g, Theme.textMuted.b, 0.08)
            }

            Item {
                width: parent.width
                height: iconColumn.implicitHeight + 28

                Column {
                    id: iconColumn
                    x: 24
                    y: 12
                    width: parent.width - 48
                    spacing: 8

                    SectionLabel { text: "Icon" }
                    Flow {
                        width: parent.width
                        spacing: 8

                        Repeater {
                            model: root._iconOptions

                            delegate: Rectangle {
                                id: tile

                                required property var modelData
                                readonly property bool selected: root._iconName === modelData.name

                                objectName: "icon_" + modelData.name
                                width: 40
                                height: 40
                                radius: Theme.radiusMedium
                                color: selected ? Qt.rgba(Theme.rose.r, Theme.rose.g, Theme.rose.b, 0.18)
                                     : tileHover.hovered ? Theme.surfaceAlt : "transparent"
                                border.width: selected ? 2 : 1
                                border.color: selected ? Theme.rose
                                            : Qt.rgba(Theme.textMuted.r, Theme.textMuted.g, Theme.textMuted.b, 0.15)
                                scale: selected ? 1.1 : tileHover.hovered ? 1.05 : 1.0
                                Behavior on color { ColorAnimation { duration: Theme.animFast } }
                                Behavior on border.color { ColorAnimation { duration: Theme.animFast } }
                                Behavior on scale {
                                    NumberAnimation { duration: Theme.animFast; easing.type: Easing.OutCubic }
                                }

                                Text {
                                    anchors.centerIn: parent
                                    text: tile.modelData.emoji
                                    color: Theme.textPrimary
                                    font.pixelSize: 18
                                }
                                HoverHandler {
                                    id: tileHover
                                    cursorShape: Qt.PointingHandCursor
                                }
                                TapHandler {
                                    onTapped: root._iconName = tile.modelData.name
                                }
                            }
                        }
                    }
                }
            }

            Item {
                width: parent.width
                height: colorColumn.implicitHeight + 28

                Column {
                    id: colorColumn
                    x: 24
                    y: 8
                    width: parent.width - 48
                    spacing: 8

                    SectionLabel { text: "Color" }
                    TandryColorPicker {
                        objectName: "colorPicker"
                        selectedColor: root._color
                        onColorSelected: selected => root._color = selected.toString()
                    }
                }
            }

            Item {
                objectName: "preview"
                width: parent.width
                height: visible ? 56 : 0
                visible: root._trimmedName !== ""

                Rectangle {
                    x: 24
                    width: parent.width - 48
                    height: 40
                    radius: Theme.radiusMedium
                    color: Theme.surfaceAlt

                    Row {
                        anchors.centerIn: parent
                        spacing: 10

                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 4
                            height: 24
                            radius: 2
                            color: root._color
                        }
                        Text {
                            objectName: "previewEmoji"
                            anchors.verticalCenter: parent.verticalCenter
                            text: root._emojiFor(root._iconName)
                            color: Theme.textPrimary
                            font.pixelSize: 16
                        }
                        Text {
                            objectName: "previewName"
                            anchors.verticalCenter: parent.verticalCenter
                            text: root._trimmedName
                            font.family: Theme.fontBody
                            font.pixelSize: 14
                            font.weight: Font.DemiBold
                            color: Theme.textPrimary
                        }
                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            width: previewMinutes.implicitWidth + 12
                            height: 22
                            radius: 11
                            color: Qt.rgba(Theme.textMuted.r, Theme.textMuted.g, Theme.textMuted.b, 0.12)

                            Text {
                                id: previewMinutes
                                objectName: "previewMinutes"
                                anchors.centerIn: parent
                                text: root._minutes + " min"
                                font: Theme.caption
                                color: Theme.textSecondary
                            }
                        }
                    }
                }
            }

            Item {
                width: parent.width
                visible: root._error !== ""
                height: visible ? errorText.implicitHeight + 12 : 0

                Text {
                    id: errorText
                    objectName: "errorText"
                    x: 24
                    width: parent.width - 48
                    text: root._error
                    font: Theme.bodySmall
                    color: Theme.error
                    wrapMode: Text.Wrap
                }
            }

            Rectangle {
                width: parent.width
                height: 1
                color: Qt.rgba(Theme.textMuted.r, Theme.textMuted.g, Theme.textMuted.b, 0.12)
            }

            Item {
                width: parent.width
                height: 64

                TandryButton {
                    objectName: "deleteButton"
                    anchors.left: parent.left
                    anchors.leftMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.editId !== -1
                    variant: "ghost"
                    iconText: "\uD83D\uDDD1\uFE0F"
                    text: "Delete"
                    onClicked: root._requestDelete()
                }

                Row {
                    anchors.right: parent.right
                    anchors.rightMargin: 24
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 12

                    TandryButton {
                        objectName: "cancelButton"
                        variant: "ghost"
                        text: "Cancel"
                        onClicked: frame.close()
                    }
                    TandryButton {
                        objectName: "confirmButton"
                        variant: "primary"
                        text: root.editId === -1 ? "Create" : "Save"
                        enabled: root._trimmedName !== ""
                        onClicked: root._save()
                    }
                }
            }
        }
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import TandryPlanner
import "ruleWords.js" as Words

// A stand-alone picker of reminder offsets. It stores nothing: the chosen offsets stay in
// _selectedOffsets for the owner to read after saved().
Item {
    id: root

    property int eventId: -1
    property var existingReminders: []

    signal saved()

    property var _selectedOffsets: []
    property bool _showCustom: false
    property int _customValue: 10
    property int _customUnitIndex: 0

    readonly property var _presets: [
        { label: "At time of event", minutes: 0 },
        { label: "5 minutes before", minutes: 5 },
        { label: "15 minutes before", minutes: 15 },
        { label: "30 minutes before", minutes: 30 },
        { label: "1 hour before", minutes: 60 },
        { label: "1 day before", minutes: 1440 }
    ]
    readonly property var _unitLabels: ["minutes", "hours", "days"]
    readonly property var _unitMultipliers: [1, 60, 1440]

    readonly property alias dialogVisible: dialog.dialogVisible

    anchors.fill: parent

    function open(evId) {
        eventId = evId
        _selectedOffsets = []
        _showCustom = false
        _customValue = 10
        _customUnitIndex = 0
        customValueField.text = "10"
        // A pick in the box replaced its binding (the box sets its own index), so the reset is
        // handed to it as well.
        unitCombo.currentIndex = _customUnitIndex
        if (existingReminders && existingReminders.length > 0)
            _selectedOffsets = existingReminders.slice()
        dialog.open()
    }

    function close() {
        dialog.close()
    }

    function _isOffsetSelected(minutes) {
        return _selectedOffsets.indexOf(minutes) !== -1
    }

    function _toggleOffset(minutes) {
        _selectedOffsets = Words.toggled(_selectedOffsets, minutes)
    }

    function _add() {
        const offset = _customValue * _unitMultipliers[_customUnitIndex]
        if (!_isOffsetSelected(offset))
            _toggleOffset(offset)
    }

    function _save() {
        saved()
        dialog.close()
    }

    TandryDialog {
        id: dialog
        objectName: "reminderPanel"
        title: "Reminders"
        dialogWidth: 400

        Column {
            width: parent.width
            spacing: 0

            Item {
                width: parent.width
                height: contentCol.implicitHeight + 32
                Column {
                    id: contentCol
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.leftMargin: 24
                    anchors.rightMargin: 24
                    anchors.topMargin: 20
                    spacing: 16

                    Text {
                        text: "When to remind"
                        font.family: Theme.fontBody
                        font.pixelSize: 14
                        font.weight: Font.Medium
                        color: Theme.textSecondary
                    }

                    Flow {
                        width: parent.width
                        spacing: 8
                        Repeater {
                            model: root._presets
                            delegate: TandryChip {
                                required property var modelData
                                objectName: "preset_" + modelData.minutes
                                text: modelData.label
                                chipColor: Theme.rose
                                selected: root._isOffsetSelected(modelData.minutes)
                                onClicked: root._toggleOffset(modelData.minutes)
                            }
                        }
                    }

                    Rectangle {
                        width: parent.width
                        height: 1
                        color: Qt.rgba(Theme.textMuted.r, Theme.textMuted.g, Theme.textMuted.b, 0.08)
                    }

                    RowLayout {
                        width: parent.width
                        height: 36
                        spacing: 12
                        Text {
                            text: "Custom reminder"
                            font: Theme.body
                            color: Theme.textPrimary
                            Layout.fillWidth: true
                        }
                        Switch {
                            id: customSwitch
                            objectName: "customSwitch"
                            text: ""
                            checked: root._showCustom
                            onToggled: root._showCustom = checked
                            indicator: Rectangle {
                                implicitWidth: 44
                                implicitHeight: 24
                                x: customSwitch.leftPadding
                                y: (customSwitch.height - height) / 2
                                radius: 12
                                color: customSwitch.checked ? Theme.rose : Theme.textMuted
                                Behavior on color { ColorAnimation { duration: Theme.animFast } }
                                Rectangle {
                                    width: 18
                                    height: 18
                                    radius: 9
                                    y: 3
                                    x: customSwitch.checked ? parent.width - width - 3 : 3
                                    color: "#FFFFFF"
                                    Behavior on x { NumberAnimation { duration: Theme.animNormal; easing.type: Easing.InOutCubic } }
                                }
                            }
                            HoverHandler { cursorShape: Qt.PointingHandCursor }
                        }
                    }

                    Item {
                        objectName: "customBlock"
                        width: parent.width
                        height: root._showCustom ? customRow.implicitHeight : 0
                        visible: height > 0
                        clip: true
                        Behavior on height { NumberAnimation { duration: Theme.animNormal; easing.type: Easing.OutCubic } }
                        RowLayout {
                            id: customRow
                            width: parent.width
                            spacing: 12
                            TandryTextField {
                                id: customValueField
                                objectName: "customValueField"
                                Layout.preferredWidth: 80
                                text: "10"
                                placeholderText: "10"
                                validator: IntValidator { bottom: 1; top: 9999 }
                                onTextChanged: {
                                    const value = parseInt(text, 10)
                                    if (!isNaN(value) && value > 0)
                                        root._customValue = value
                                }
                            }
                            TandryComboBox {
                                id: unitCombo
                                objectName: "unitCombo"
                                Layout.fillWidth: true
                                model: root._unitLabels
                                currentIndex: root._customUnitIndex
                                onActivated: index => root._customUnitIndex = index
                            }
                            TandryButton {
                                objectName: "addButton"
                                text: "Add"
                                variant: "secondary"
                                onClicked: root._add()
                            }
                        }
                    }

                    Column {
                        objectName: "selectedSummary"
                        width: parent.width
                        spacing: 6
                        visible: root._selectedOffsets.length > 0
                        Text {
                            text: "Active reminders"
                            font.family: Theme.fontBody
                            font.pixelSize: 12
                            font.weight: Font.Medium
                            color: Theme.textSecondary
                        }
                        Flow {
                            width: parent.width
                            spacing: 6
                            Repeater {
                                model: root._selectedOffsets
                                delegate: TandryChip {
                                    required property var modelData
                                    objectName: "active_" + modelData
                                    text: Words.offsetText(modelData)
                                    chipColor: Theme.rose
                                    selected: true
                                    closable: true
                                    onCloseClicked: root._toggleOffset(modelData)
                                }
                            }
                        }
                    }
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
                Row {
                    anchors.right: parent.right
                    anchors.rightMargin: 24
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 12
                    TandryButton {
                        objectName: "cancelButton"
                        text: "Cancel"
                        variant: "ghost"
                        onClicked: dialog.close()
                    }
                    TandryButton {
                        objectName: "saveButton"
                        text: "Save"
                        variant: "primary"
                        onClicked: root._save()
                    }
                }
            }
        }
    }
}

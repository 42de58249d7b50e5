import QtQuick
import QtQuick.Layouts
import TandryPlanner
import "ruleWords.js" as Words

// The event editor's Reminders section: presets, a custom reminder in minutes, hours or days,
// and the reminders set so far. It edits nothing itself; the editor owns the list.
Column {
    id: section

    // The reminders set, in minutes before the start, and whether the section is open.
    property var offsets: []
    property bool expanded: false

    signal expandToggled()
    signal presetToggled(int minutes)
    signal customAdded(int minutes)
    signal removed(int minutes)

    // Back to a closed custom row reading "10 minutes".
    function resetCustom() {
        _reminderCustomSwitch.checked = false
        _reminderCustomValue.text = "10"
        _reminderUnitCombo.currentIndex = 0
    }

    function _addCustom() {
        const amount = parseInt(_reminderCustomValue.text, 10)
        if (isNaN(amount) || amount <= 0)
            return
        customAdded(amount * [1, 60, 1440][_reminderUnitCombo.currentIndex])
    }

    width: parent ? parent.width : 0
    spacing: 0

    EditorSectionHeader {
        objectName: "remindersHeader"
        title: "Reminders"
        summary: section.offsets.length > 0 ? section.offsets.length + " set" : "None"
        summaryColor: section.offsets.length > 0 ? Theme.rose : Theme.textMuted
        expanded: section.expanded
        onToggled: section.expandToggled()
    }
    EditorCollapsible {
        shown: section.expanded
        openHeight: remindersBody.implicitHeight
        Column {
            id: remindersBody
            width: parent.width
            spacing: 0

            Item {
                width: parent.width
                height: _reminderPresetsFlow.implicitHeight + 32
                Flow {
                    id: _reminderPresetsFlow
                    readonly property var _presets: [
                        { label: "At time of event", minutes: 0 },
                        { label: "5 min before", minutes: 5 },
                        { label: "15 min before", minutes: 15 },
                        { label: "30 min before", minutes: 30 },
                        { label: "1 hour before", minutes: 60 },
                        { label: "1 day before", minutes: 1440 }
                    ]
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.leftMargin: 24
                    anchors.rightMargin: 24
                    y: 12
                    spacing: 8
                    Repeater {
                        model: _reminderPresetsFlow._presets
                        delegate: TandryChip {
                            required property var modelData
                            objectName: "preset_" + modelData.minutes
                            implicitHeight: 36
                            text: modelData.label
                            chipColor: Theme.rose
                            selected: section.offsets.indexOf(modelData.minutes) !== -1
                            onClicked: section.presetToggled(modelData.minutes)
                        }
                    }
                }
            }

            Item {
                width: parent.width
                height: 44
                RowLayout {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.leftMargin: 24
                    anchors.rightMargin: 24
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 12
                    Text {
                        text: "Custom reminder"
                        font: Theme.body
                        color: Theme.textPrimary
                        Layout.fillWidth: true
                    }
                    EditorSwitch {
                        id: _reminderCustomSwitch
                        objectName: "reminderCustomSwitch"
                    }
                }
            }

            EditorCollapsible {
                shown: _reminderCustomSwitch.checked
                openHeight: _reminderCustomRow.implicitHeight + 16
                RowLayout {
                    id: _reminderCustomRow
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.leftMargin: 24
                    anchors.rightMargin: 24
                    y: 4
                    spacing: 12
                    TandryTextField {
                        id: _reminderCustomValue
                        objectName: "reminderCustomValue"
                        Layout.preferredWidth: 80
                        text: "10"
                        placeholderText: "10"
                        validator: IntValidator { bottom: 1; top: 9999 }
                    }
                    TandryComboBox {
                        id: _reminderUnitCombo
                        objectName: "reminderUnitCombo"
                        Layout.fillWidth: true
                        model: ["minutes", "hours", "days"]
                        currentIndex: 0
                    }
                    TandryButton {
                        objectName: "reminderAddButton"
                        text: "Add"
                        variant: "secondary"
                        onClicked: section._addCustom()
                    }
                }
            }

            EditorCollapsible {
                shown: section.offsets.length > 0
                openHeight: _activeRemindersCol.implicitHeight + 16
                Column {
                    id: _activeRemindersCol
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.leftMargin: 24
                    anchors.rightMargin: 24
                    y: 8
                    spacing: 6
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
                            model: section.offsets
                            delegate: TandryChip {
                                required property var modelData
                                objectName: "active_" + modelData
                                implicitHeight: 36
                                text: Words.offsetText(modelData)
                                chipColor: Theme.rose
                                selected: true
                                closable: true
                                onCloseClicked: section.removed(modelData)
                            }
                        }
                    }
                }
            }

            Item { width: 1; height: 8 }
        }
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import TandryPlanner

// Every control of the module in its main states, for a look in light and dark mode.
Rectangle {
    id: sheet

    // Where the picture tool rests the pointer, once the sheet is laid out.
    function hoverPoint() {
        return hoverTarget.mapToItem(sheet, hoverTarget.width / 2, hoverTarget.height / 2)
    }

    width: 1560
    height: 980
    color: Theme.bgTop

    component Caption: Text {
        font: Theme.caption
        color: Theme.textSecondary
    }
    component Heading: Text {
        font: Theme.headingSmall
        color: Theme.textPrimary
    }

    // Popups need the window, which exists only once the sheet is shown.
    Timer {
        running: true
        interval: 50
        onTriggered: {
            focusedField.field.forceActiveFocus()
            for (let i = 0; i < openCombo.data.length; ++i)
                if (openCombo.data[i].closePolicy !== undefined)
                    openCombo.data[i].open()
            menu.popup(menuAnchor, 0, 0)
        }
    }

    RowLayout {
        anchors.fill: parent
        anchors.margins: 24
        spacing: 32

        // Left column: buttons, toggles, values and choices.
        ColumnLayout {
            Layout.alignment: Qt.AlignTop
            Layout.preferredWidth: 760
            spacing: 10

            Heading { text: "Buttons" }
            Row {
                spacing: 12
                TandryButton { text: "Save"; icon: "floppy-disk" }
                TandryButton { text: "Today"; variant: "secondary" }
                TandryButton { id: hoverTarget; text: "Cancel (hovered)"; variant: "ghost" }
                TandryButton { text: "Erase everything"; variant: "danger"; icon: "trash" }
                TandryButton { icon: "plus" }
            }
            Row {
                spacing: 12
                TandryButton { text: "New task"; compact: true; iconText: "\u2728" }
                TandryButton { text: "Add"; variant: "secondary"; compact: true }
                TandryButton { text: "Later"; variant: "ghost"; compact: true }
                TandryButton { text: "Disabled"; enabled: false }
                TandryButton { text: "Disabled"; variant: "secondary"; enabled: false }
            }
            Caption { text: "Primary, secondary, ghost (hovered), danger, icon only; compact row; disabled" }

            Heading { text: "Icon buttons"; Layout.topMargin: 8 }
            Row {
                spacing: 10
                TandryIconButton { icon: "caret-left" }
                TandryIconButton { icon: "caret-right" }
                TandryIconButton { icon: "magnifying-glass"; variant: "tonal" }
                TandryIconButton { icon: "arrow-right"; variant: "filled" }
                TandryIconButton { icon: "heart"; active: true }
                TandryIconButton { icon: "x"; variant: "filled"; size: 24 }
                TandryIconButton { icon: "dots-three-vertical"; size: 32 }
                TandryIconButton { icon: "moon"; iconWeight: "duotone"; size: 44 }
                TandryIconButton { iconText: "\u2715"; size: 32; iconColor: Theme.textMuted }
                TandryIconButton { iconText: "\u25B6"; size: 38 }
                TandryIconButton { icon: "trash"; enabled: false }
                Item {
                    width: 40; height: 40
                    TandryIconButton { id: tipOwner; icon: "arrow-square-out" }
                    TandryToolTip { parent: tipOwner; text: "Open in Canvas"; visible: true; delay: 0 }
                }
            }
            Caption { text: "Ghost, tonal, filled, active, sizes 24 to 44, glyphs, disabled, tooltip" }

            Heading { text: "Toggles"; Layout.topMargin: 8 }
            Row {
                spacing: 18
                TandrySwitch { checked: false }
                TandrySwitch { checked: true }
                TandrySwitch { checked: false; enabled: false }
                TandrySwitch { checked: true; enabled: false }
                TandryCheckBox { checked: false }
                TandryCheckBox { checked: true }
                TandryCheckBox { text: "Water the plants" }
                TandryCheckBox { text: "Hand in the essay"; checked: true }
            }

            Heading { text: "Slider and progress"; Layout.topMargin: 8 }
            Row {
                spacing: 20
                TandrySlider { width: 200; value: 0.35 }
                TandrySlider { width: 200; from: 1.0; to: 0.45; value: 0.78 }
                TandrySlider { width: 200; from: 0.85; to: 1.3; stepSize: 0.05; snapMode: Slider.SnapAlways; value: 1.3 }
            }
            Row {
                spacing: 20
                TandryProgressBar { value: 0 }
                TandryProgressBar { value: 0.5 }
                TandryProgressBar { value: 1 }
                TandryProgressBar { value: 0.3; barHeight: 6; width: 120 }
            }

            Heading { text: "Choices"; Layout.topMargin: 8 }
            SegmentedControl { model: ["Month", "Week", "Day", "Year", "Agenda"]; currentIndex: 1 }
            Row {
                spacing: 12
                SegmentedControl { compact: true; model: ["Sunday", "Monday"]; currentIndex: 1 }
                SegmentedControl { compact: true; model: ["None", "5 min", "15 min", "30 min", "1 hour"]; currentIndex: -1 }
            }
            Flow {
                Layout.preferredWidth: 760
                spacing: 8
                PillChoice { text: "None" }
                PillChoice { text: "Petals"; on: true }
                PillChoice { text: "Polka dots" }
                PillChoice { text: "Gingham" }
                PillChoice { text: "Notebook" }
            }
            Flow {
                Layout.preferredWidth: 760
                spacing: 8
                TandryChip { text: "5 min before" }
                TandryChip { text: "1 hour before"; selected: true }
                TandryChip { text: "30 min before"; selected: true; closable: true }
                TandryChip { text: "1 day before"; closable: true }
                TandryChip { text: "Event"; chipColor: Theme.lavender }
                TandryChip { text: "Task"; chipColor: Theme.rose }
                TandryChip { text: "At time of event"; implicitHeight: 36 }
                Item { width: 8; height: 1 }
                Text { text: "Plan Timeline"; font: Theme.headingSmall; color: Theme.textPrimary }
                TandryBadge { count: 7 }
                TandryBadge { count: 42 }
                TandryBadge { count: 120 }
            }

            Heading { text: "Icons and stickers"; Layout.topMargin: 8 }
            Row {
                spacing: 12
                Repeater {
                    model: ["house", "calendar-blank", "list-checks", "notebook", "timer", "palette", "gear-six", "bell-ringing", "warning"]
                    Icon { required property string modelData; name: modelData; size: 24 }
                }
                Icon { name: "heart"; weight: "fill"; size: 24; color: Theme.accent }
                Icon { name: "sparkle"; weight: "duotone"; size: 24; color: Theme.accent }
                Icon { name: "check-circle"; weight: "fill"; size: 24; color: Theme.success !== undefined ? Theme.success : Theme.accent }
                Sticker { sticker: "cherry_blossom"; size: 32 }
                Sticker { sticker: "sparkles"; size: 32 }
                Sticker { sticker: "party_popper"; size: 48 }
                Sticker { sticker: "books"; size: 24 }
            }
        }

        // Right column: inputs, combo box, menu and setting sections.
        ColumnLayout {
            Layout.alignment: Qt.AlignTop
            Layout.fillWidth: true
            spacing: 10

            Heading { text: "Text inputs" }
            Row {
                spacing: 12
                TandryTextField { placeholderText: "Theme name"; width: 220 }
                TandryTextField { id: focusedField; text: "Study group"; width: 220 }
                TandryTextField { text: "secret"; echoMode: TextInput.Password; width: 150 }
            }
            Row {
                spacing: 12
                TandryTextArea { width: 300; minimumHeight: 72; placeholderText: "Notes for the day..." }
                TandryTextArea { width: 300; minimumHeight: 72; text: "Bring the lab coat.\nAsk about the quiz on Friday." }
            }
            Row {
                spacing: 12
                TandrySearchBar { width: 300 }
                TandrySearchBar { width: 300; text: "chemistry" }
            }

            Heading { text: "Combo box and menu"; Layout.topMargin: 8 }
            Item {
                Layout.preferredWidth: 700
                Layout.preferredHeight: 250
                TandryComboBox { x: 0; y: 0; width: 200; placeholderText: "No category" }
                TandryComboBox { x: 0; y: 60; width: 200; model: ["minutes", "hours", "days"]; currentIndex: 1 }
                TandryComboBox {
                    id: openCombo
                    x: 220; y: 0; width: 200
                    model: ["No category", "Work", "School", "Health", "Family"]
                    currentIndex: 2
                }
                Item { id: menuAnchor; x: 450; y: 0 }
                ContextMenu {
                    id: menu
                    modal: false
                    focus: false
                    closePolicy: Popup.NoAutoClose
                    Action { text: "Edit"; icon.name: "pencil-simple" }
                    Action { text: "Add steps"; icon.name: "list-checks" }
                    Action { text: "Open in Canvas"; icon.name: "arrow-square-out"; enabled: false }
                    Action { property bool danger: true; text: "Delete"; icon.name: "trash" }
                }
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 16
                SettingsSection {
                    Layout.alignment: Qt.AlignTop
                    title: "General"
                    icon: "gear-six"
                    SettingRow {
                        label: "Reminder pop-ups"
                        hint: "Show a notice before an event starts."
                        TandrySwitch { checked: true }
                    }
                    SettingRow {
                        label: "Week starts on"
                        SegmentedControl { compact: true; model: ["Sunday", "Monday"]; currentIndex: 0 }
                    }
                }
                SettingsSection {
                    Layout.alignment: Qt.AlignTop
                    title: "Shape & text"
                    icon: "text-aa"
                    subtitle: "Round the corners and size the text to your liking."
                    SettingRow {
                        label: "Roundness"
                        TandrySlider { width: 200; from: 0.4; to: 1.6; value: 1.0 }
                    }
                }
            }
        }
    }
}

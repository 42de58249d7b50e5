import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import TandryPlanner

// Cards, backdrop, dialog frame, toasts, empty state and the four pickers, on one sheet.
Item {
    id: sheet
    width: 1560
    height: 1000

    component Caption: Text {
        font: Theme.caption
        color: Theme.textSecondary
    }

    AppBackground {
        anchors.fill: parent
    }

    GridLayout {
        x: 24
        y: 24
        columns: 4
        columnSpacing: 24
        rowSpacing: 24

        ColumnLayout {
            Layout.alignment: Qt.AlignTop
            spacing: 8
            Caption { text: "TandryCard" }
            TandryCard {
                Layout.preferredWidth: 320
                Layout.preferredHeight: 150
                ColumnLayout {
                    anchors.fill: parent
                    spacing: 6
                    Text { text: "Morning focus"; font: Theme.title; color: Theme.textPrimary }
                    Text {
                        Layout.fillWidth: true
                        text: "Three short sessions before lunch, with a walk in between."
                        wrapMode: Text.WordWrap
                        font: Theme.body
                        color: Theme.textSecondary
                    }
                }
            }
            Caption { text: "TandryCard (hoverable)" }
            TandryCard {
                Layout.preferredWidth: 320
                Layout.preferredHeight: 70
                hoverable: true
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Read chapter 4"
                    font: Theme.bodyStrong
                    color: Theme.textPrimary
                }
            }
        }

        ColumnLayout {
            Layout.alignment: Qt.AlignTop
            spacing: 8
            Caption { text: "TandryEmptyState" }
            GlassCard {
                Layout.preferredWidth: 360
                Layout.preferredHeight: 300
                TandryEmptyState {
                    anchors.fill: parent
                    icon: "\uD83C\uDF31"
                    title: "Your plan is empty"
                    subtitle: "Add a few activities from the library to build today's plan."
                    actionText: "Browse presets"
                }
            }
        }

        ColumnLayout {
            Layout.alignment: Qt.AlignTop
            spacing: 8
            Caption { text: "TandryDatePicker" }
            GlassCard {
                padding: 10
                TandryDatePicker {
                    implicitWidth: 300
                    selectedDate: new Date(2026, 1, 12)
                    Component.onCompleted: showMonthOf(selectedDate)
                }
            }
        }

        ColumnLayout {
            Layout.alignment: Qt.AlignTop
            spacing: 8
            Caption { text: "TandryTimePicker (12 h and 24 h)" }
            RowLayout {
                spacing: 12
                TandryTimePicker { hours: 21; minutes: 15; use24Hour: false }
                TandryTimePicker { hours: 9; minutes: 40; use24Hour: true }
            }
            Caption { text: "TandryColorPicker" }
            GlassCard {
                padding: 12
                TandryColorPicker { selectedColor: "#6BACE8" }
            }
        }
    }

    // The dialog frame fills its parent: give it a region of its own.
    Item {
        id: dialogRegion
        x: 24
        y: 500
        width: 560
        height: 476

        Caption { text: "TandryDialog"; y: -20 }

        TandryDialog {
            title: "New category"
            dialogVisible: true
            dialogWidth: 440

            ColumnLayout {
                y: 16
                x: 24
                width: parent.width - 48
                spacing: 12
                TandryTextField { Layout.fillWidth: true; text: "Volunteering" }
                TandryColorPicker { selectedColor: "#7EC8A0" }
                RowLayout {
                    Layout.alignment: Qt.AlignRight
                    Layout.bottomMargin: 16
                    spacing: 8
                    TandryButton { text: "Cancel"; variant: "ghost" }
                    TandryButton { text: "Save" }
                }
            }
        }
    }

    Item {
        id: pickerRegion
        x: 608
        y: 480
        width: 480
        height: 500

        Caption { text: "StickerPicker" }

        StickerPicker {
            id: stickerPicker
            parent: pickerRegion
            y: 20
            modal: false
            dim: false
            closePolicy: Popup.NoAutoClose
        }

        // A popup opens once the sheet is in its window.
        Timer {
            interval: 50
            running: true
            onTriggered: stickerPicker.open()
        }
    }

    Item {
        id: toastRegion
        x: 1110
        y: 500
        width: 430
        height: 476

        Caption { text: "TandryToast" }

        Item {
            width: parent.width
            height: 150
            y: 20
            TandryToast {
                duration: 600000
                Component.onCompleted: show("Task deleted", "info", "Undo")
            }
        }
        Item {
            width: parent.width
            height: 150
            y: 170
            TandryToast {
                duration: 600000
                Component.onCompleted: show("Couldn't save the event. Please try again.", "error")
            }
        }
        Item {
            width: parent.width
            height: 150
            y: 320
            TandryToast {
                duration: 600000
                Component.onCompleted: show("Backup saved", "success")
            }
        }
    }
}

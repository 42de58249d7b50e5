import QtQuick
import QtQuick.Layouts
import TandryPlanner

// The event editor's Optional section: a custom colour, the place, a description and notes.
// The editor owns the values; the section shows them and reports each edit.
Column {
    id: section

    property bool expanded: false
    property bool useCustomColor: false
    property string color: ""
    property string location: ""
    // The fields as typed, for the editor to fill when it opens an event.
    property alias customColorChecked: colorSwitch.checked
    property alias locationText: locationField.text
    property alias descriptionText: descriptionArea.text
    property alias notesText: notesArea.text

    signal expandToggled()
    signal customColorToggled(bool on)
    signal colorPicked(string color)
    signal locationEdited(string text)
    signal descriptionEdited(string text)
    signal notesEdited(string text)

    width: parent ? parent.width : 0
    spacing: 0

    EditorSectionHeader {
        objectName: "optionalHeader"
        title: "Optional"
        summary: section.location.trim() !== "" ? section.location.trim()
               : section.useCustomColor ? "Custom color" : "None"
        summaryMaxWidth: 160
        expanded: section.expanded
        onToggled: section.expandToggled()
    }
    EditorCollapsible {
        shown: section.expanded
        openHeight: optionalBody.implicitHeight
        Column {
            id: optionalBody
            width: parent.width
            spacing: 0

            Item {
                width: parent.width
                height: _optColorCol.implicitHeight + 28
                Column {
                    id: _optColorCol
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.leftMargin: 24
                    anchors.rightMargin: 24
                    anchors.topMargin: 12
                    spacing: 8
                    RowLayout {
                        width: parent.width
                        spacing: 12
                        Text {
                            text: "Custom color"
                            font: Theme.body
                            color: Theme.textPrimary
                            Layout.fillWidth: true
                        }
                        EditorSwitch {
                            id: colorSwitch
                            objectName: "colorSwitch"
                            onToggled: section.customColorToggled(checked)
                        }
                    }
                    Item {
                        width: parent.width
                        height: section.useCustomColor ? colorPicker.implicitHeight : 0
                        visible: height > 0
                        clip: true
                        Behavior on height { NumberAnimation { duration: Theme.animNormal; easing.type: Easing.OutCubic } }
                        TandryColorPicker {
                            id: colorPicker
                            objectName: "colorPicker"
                            selectedColor: section.color !== "" ? section.color : "#F2A1B3"
                            onColorSelected: selected => section.colorPicked(selected.toString())
                        }
                    }
                }
            }

            Item {
                width: parent.width
                height: _optLocCol.implicitHeight + 28
                Column {
                    id: _optLocCol
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.leftMargin: 24
                    anchors.rightMargin: 24
                    anchors.topMargin: 8
                    spacing: 6
                    EditorFieldLabel { text: "Location" }
                    TandryTextField {
                        id: locationField
                        objectName: "locationField"
                        width: parent.width
                        placeholderText: "Location (optional)"
                        onTextChanged: section.locationEdited(text)
                    }
                }
            }

            Item {
                width: parent.width
                height: _optDescCol.implicitHeight + 28
                Column {
                    id: _optDescCol
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.leftMargin: 24
                    anchors.rightMargin: 24
                    anchors.topMargin: 8
                    spacing: 6
                    EditorFieldLabel { text: "Description" }
                    TandryTextArea {
                        id: descriptionArea
                        objectName: "descriptionArea"
                        width: parent.width
                        minimumHeight: 72
                        placeholderText: "Description (optional)"
                        onTextChanged: section.descriptionEdited(text)
                    }
                }
            }

            Item {
                width: parent.width
                height: _optNotesCol.implicitHeight + 28
                Column {
                    id: _optNotesCol
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.leftMargin: 24
                    anchors.rightMargin: 24
                    anchors.topMargin: 8
                    spacing: 6
                    EditorFieldLabel { text: "Notes" }
                    TandryTextArea {
                        id: notesArea
                        objectName: "notesArea"
                        width: parent.width
                        minimumHeight: 72
                        placeholderText: "Notes (optional)"
                        onTextChanged: section.notesEdited(text)
                    }
                }
            }

            Item { width: 1; height: 8 }
        }
    }
}

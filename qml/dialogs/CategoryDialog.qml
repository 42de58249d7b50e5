import QtQuick
import TandryPlanner
import "../widgets/util.js" as U

// Creates a category or renames and recolours one. Deleting is the settings page's business.
Item {
    id: root

    property int editId: -1
    property string categoryName: ""
    property string categoryColor: "#F2A1B3"
    readonly property bool dialogVisible: dialog.dialogVisible
    readonly property bool _canSave: categoryName.trim() !== ""

    signal saved(int id)

    function openCreate() {
        editId = -1
        categoryName = ""
        categoryColor = "#F2A1B3"
        nameField.text = ""
        _show()
    }

    function openEdit(id, name, color) {
        editId = id
        categoryName = name || ""
        categoryColor = color || ""
        nameField.text = categoryName
        _show()
    }

    function close() {
        dialog.close()
    }

    function _show() {
        dialog.open()
        nameField.field.forceActiveFocus()
    }

    // The store's answer is not awaited: a refused write leaves the list as it was.
    function _save() {
        const name = categoryName.trim()
        if (name === "")
            return
        if (editId === -1)
            categoryVM.createCategory(name, categoryColor)
        else
            categoryVM.updateCategory(editId, name, categoryColor)
        saved(editId)
        dialog.close()
    }

    anchors.fill: parent
    z: dialog.z

    TandryDialog {
        id: dialog
        objectName: "categoryFrame"
        title: root.editId === -1 ? "New Category" : "Edit Category"
        dialogWidth: 420
        closeOnOverlayTap: false

        Column {
            width: parent.width
            spacing: 0

            Column {
                x: 24
                width: parent.width - 48
                topPadding: 20
                bottomPadding: 20
                spacing: 8

                Text {
                    text: "Name"
                    font.family: Theme.fontBody
                    font.pixelSize: 14
                    font.weight: Font.Medium
                    color: Theme.textSecondary
                }
                TandryTextField {
                    id: nameField
                    objectName: "nameField"
                    width: parent.width
                    placeholderText: "Category name"
                    onTextChanged: root.categoryName = text
                    field.onAccepted: root._save()
                }
            }

            Column {
                x: 24
                width: parent.width - 48
                topPadding: 4
                bottomPadding: 28
                spacing: 8

                Text {
                    text: "Color"
                    font.family: Theme.fontBody
                    font.pixelSize: 14
                    font.weight: Font.Medium
                    color: Theme.textSecondary
                }
                TandryColorPicker {
                    objectName: "colorPicker"
                    selectedColor: root.categoryColor
                    onColorSelected: selected => root.categoryColor = root._hex(selected)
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
                        text: root.editId === -1 ? "Create" : "Save"
                        variant: "primary"
                        enabled: root._canSave
                        onClicked: root._save()
                    }
                }
            }
        }
    }

    // Swatches report a colour value; the store keeps "#RRGGBB" text.
    function _hex(c) {
        return ("#" + U.hexRgb(c)).toUpperCase()
    }
}

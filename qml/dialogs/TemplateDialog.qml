import QtQuick
import QtQuick.Controls
import TandryPlanner
import "../views/focusIcons.js" as FocusIcons

// Keeps the current plan as a named template ("save") or puts a stored one back ("load").
Item {
    id: root

    property string mode: "save"
    property string _templateName: ""
    readonly property bool _saving: mode === "save"
    readonly property var _templates: rightNowVM.templates || []

    signal templateSaved()
    signal templateLoaded(int id)

    function openSave() {
        mode = "save"
        _templateName = ""
        nameField.text = ""
        dialog.open()
        nameField.field.forceActiveFocus()
    }

    function openLoad() {
        mode = "load"
        dialog.open()
    }

    function close() {
        dialog.close()
    }

    function _formatDuration(totalMinutes) {
        return FocusIcons.durationLong(totalMinutes)
    }

    function _taskCount(count) {
        return FocusIcons.plural(count, "task")
    }

    function _totalMinutes(items) {
        let total = 0
        for (const item of items || [])
            total += item.durationMinutes || 0
        return total
    }

    function _save() {
        const name = _templateName.trim()
        if (name === "")
            return
        rightNowVM.saveAsTemplate(name)
        templateSaved()
        dialog.close()
    }

    function _load(id) {
        rightNowVM.loadTemplate(id)
        templateLoaded(id)
        dialog.close()
    }

    function _askDelete(id, name) {
        confirmDeleteTemplate.targetId = id
        confirmDeleteTemplate.message = "Delete the template \u201C" + (name || "Untitled")
                + "\u201D? Your current plan isn't affected."
        confirmDeleteTemplate.open()
    }

    anchors.fill: parent

    component Summary: Row {
        id: summary
        property int count: 0
        property int minutes: 0
        property int glyphSize: 14
        property int groupSpacing: 6

        Row {
            spacing: parent.groupSpacing
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "\uD83D\uDCCB"
                font.pixelSize: summary.glyphSize
            }
            Text {
                objectName: "countText"
                anchors.verticalCenter: parent.verticalCenter
                text: root._taskCount(count)
                font: Theme.bodySmall
                color: Theme.textSecondary
            }
        }
        Row {
            spacing: parent.groupSpacing
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "\u23F1"
                font.pixelSize: summary.glyphSize
            }
            Text {
                objectName: "minutesText"
                anchors.verticalCenter: parent.verticalCenter
                text: root._formatDuration(minutes)
                font: Theme.bodySmall
                color: Theme.textSecondary
            }
        }
    }

    TandryDialog {
        id: dialog
        objectName: "templateFrame"
        title: root._saving ? "Save Template" : "Load Template"
        dialogWidth: 420
        closeOnOverlayTap: !root._saving

        Column {
            width: parent.width
            spacing: 0

            Item {
                objectName: "saveForm"
                width: parent.width
                visible: root.mode === "save"
                height: visible ? saveColumn.implicitHeight + 36 : 0

                Column {
                    id: saveColumn
                    x: 24
                    y: 20
                    width: parent.width - 48
                    spacing: 12

                    Text {
                        text: "Template Name"
                        font.family: Theme.fontBody
                        font.pixelSize: 14
                        font.weight: Font.Medium
                        color: Theme.textSecondary
                    }
                    TandryTextField {
                        id: nameField
                        objectName: "nameField"
                        width: parent.width
                        placeholderText: "e.g. Morning Routine, Deep Work Block..."
                        onTextChanged: root._templateName = text
                    }
                    Rectangle {
                        objectName: "planSummary"
                        width: parent.width
                        height: planSummary.implicitHeight + 16
                        visible: rightNowVM.planItemCount > 0
                        radius: Theme.radiusMedium
                        color: Theme.surfaceAlt

                        Summary {
                            id: planSummary
                            anchors.centerIn: parent
                            spacing: 16
                            count: rightNowVM.planItemCount
                            minutes: rightNowVM.totalPlannedMinutes
                        }
                    }
                }
            }

            Column {
                objectName: "loadContent"
                width: parent.width
                visible: root.mode === "load"
                height: visible ? implicitHeight : 0

                Item {
                    objectName: "templatesEmpty"
                    width: parent.width
                    height: 120
                    visible: root._templates.length === 0

                    Column {
                        anchors.centerIn: parent
                        spacing: 8
                        Text {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: "\uD83D\uDCC2"
                            font.pixelSize: 36
                        }
                        Text {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: "No templates saved yet"
                            font: Theme.body
                            color: Theme.textSecondary
                        }
                        Text {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: "Build a plan and save it as a template"
                            font: Theme.bodySmall
                            color: Theme.textMuted
                        }
                    }
                }

                Flickable {
                    id: templateList
                    objectName: "templateList"
                    width: parent.width
                    height: Math.min(contentHeight, 360)
                    visible: root._templates.length > 0
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    contentWidth: width
                    contentHeight: listColumn.implicitHeight
                    ScrollBar.vertical: ScrollBar {
                        policy: templateList.contentHeight > templateList.height ? ScrollBar.AsNeeded
                                                                                 : ScrollBar.AlwaysOff
                        contentItem: Rectangle {
                            implicitWidth: 4
                            radius: 2
                            color: Theme.textMuted
                            opacity: 0.3
                        }
                    }

                    Column {
                        id: listColumn
                        width: templateList.width

                        Item { width: 1; height: 12 }

                        Repeater {
                            model: root._templates

                            delegate: Item {
                                id: entry

                                required property var modelData
                                readonly property var items: modelData.items || []

                                objectName: "templateCard_" + modelData.id
                                width: listColumn.width
                                height: card.height + 8

                                Rectangle {
                                    id: card
                                    x: 16
                                    width: parent.width - 32
                                    height: cardColumn.implicitHeight + 24
                                    radius: Theme.radiusMedium
                                    color: cardHover.hovered ? Theme.surfaceAlt : Theme.surface
                                    border.width: 1
                                    border.color: Qt.rgba(Theme.textMuted.r, Theme.textMuted.g, Theme.textMuted.b, 0.1)
                                    Behavior on color { ColorAnimation { duration: Theme.animFast } }

                                    HoverHandler {
                                        id: cardHover
                                        cursorShape: Qt.PointingHandCursor
                                    }
                                    TapHandler {
                                        gesturePolicy: TapHandler.ReleaseWithinBounds
                                        onTapped: root._load(entry.modelData.id)
                                    }

                                    Column {
                                        id: cardColumn
                                        x: 14
                                        y: 14
                                        width: parent.width - 28
                                        spacing: 6

                                        Row {
                                            width: parent.width
                                            spacing: 8

                                            Text {
                                                objectName: "templateName"
                                                anchors.verticalCenter: parent.verticalCenter
                                                width: parent.width - 44 - parent.spacing
                                                text: entry.modelData.name || "Untitled"
                                                font.family: Theme.fontBody
                                                font.pixelSize: 14
                                                font.weight: Font.DemiBold
                                                color: Theme.textPrimary
                                                elide: Text.ElideRight
                                            }
                                            TandryIconButton {
                                                objectName: "deleteTemplateButton"
                                                size: 44
                                                iconText: "\uD83D\uDDD1"
                                                iconColor: Theme.textMuted
                                                onClicked: root._askDelete(entry.modelData.id, entry.modelData.name)
                                            }
                                        }

                                        Summary {
                                            spacing: 12
                                            groupSpacing: 4
                                            glyphSize: 11
                                            count: entry.items.length
                                            minutes: root._totalMinutes(entry.items)
                                        }

                                        Flow {
                                            width: parent.width
                                            spacing: 4
                                            visible: entry.items.length > 0

                                            Repeater {
                                                model: entry.items.slice(0, 4)

                                                delegate: Rectangle {
                                                    id: chip
                                                    required property var modelData
                                                    width: chipRow.implicitWidth + 12
                                                    height: 20
                                                    radius: 10
                                                    color: Qt.rgba(0, 0, 0, 0.05)

                                                    Row {
                                                        id: chipRow
                                                        anchors.centerIn: parent
                                                        spacing: 3
                                                        Rectangle {
                                                            anchors.verticalCenter: parent.verticalCenter
                                                            width: 6
                                                            height: 6
                                                            radius: 3
                                                            color: chip.modelData.color ? chip.modelData.color : Theme.rose
                                                        }
                                                        Text {
                                                            objectName: "chipText"
                                                            text: (chip.modelData.name || "Task") + " "
                                                                  + (chip.modelData.durationMinutes || 0) + "m"
                                                            font: Theme.caption
                                                            color: Theme.textSecondary
                                                        }
                                                    }
                                                }
                                            }
                                            Text {
                                                objectName: "overflowText"
                                                visible: entry.items.length > 4
                                                text: "+" + (entry.items.length - 4) + " more"
                                                font: Theme.caption
                                                color: Theme.textMuted
                                            }
                                        }
                                    }
                                }
                            }
                        }

                        Item { width: 1; height: 12 }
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
                        objectName: "dismissButton"
                        variant: "ghost"
                        text: root._saving ? "Cancel" : "Close"
                        onClicked: dialog.close()
                    }
                    TandryButton {
                        objectName: "saveTemplateButton"
                        variant: "primary"
                        text: "Save Template"
                        visible: root.mode === "save"
                        enabled: root._templateName.trim() !== ""
                        onClicked: root._save()
                    }
                }
            }
        }
    }

    ConfirmDialog {
        id: confirmDeleteTemplate
        objectName: "confirmDeleteTemplate"

        property int targetId: -1

        z: 1001
        title: "Delete Template"
        confirmText: "Delete"
        confirmVariant: "danger"
        onConfirmed: {
            if (targetId >= 0)
                rightNowVM.deleteTemplate(targetId)
            targetId = -1
        }
    }
}

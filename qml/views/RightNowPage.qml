import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import TandryPlanner
import "focusIcons.js" as FocusIcons

// The focus page: preset library, plan builder and session screen as three tabs. The plan and
// the session belong to rightNowVM; the page shows them and explains refusals in its own toast.
Item {
    id: page
    objectName: "rightNowPage"

    property int _currentTab: 0
    readonly property bool _planLocked: rightNowVM.isSessionActive
    readonly property var _plan: rightNowVM.currentPlan || []
    readonly property var _iconMap: FocusIcons.iconMap

    function _emojiForIcon(iconName) {
        return FocusIcons.emojiFor(iconName)
    }

    function _formatDuration(totalMinutes) {
        return FocusIcons.duration(totalMinutes)
    }

    function _plural(n, word) {
        return FocusIcons.plural(n, word)
    }

    function _presetName(presetId) {
        for (const preset of rightNowVM.presetTasks || []) {
            if (preset.id === presetId)
                return preset.name || "this preset"
        }
        return "this preset"
    }

    function _addToPlan(presetId, minutes) {
        if (_planLocked) {
            toast.show("A session is running. Finish or abandon it to change the plan.", "warning")
            return
        }
        rightNowVM.addToPlan(presetId, minutes)
    }

    function _confirmDeletePreset(presetId) {
        if (_planLocked) {
            toast.show("Finish or abandon the current session before deleting a preset.", "warning")
            return
        }
        const usage = rightNowVM.presetUsage(presetId)
        let text = "Delete \u201C" + _presetName(presetId) + "\u201D?"
        if (usage.templateCount > 0) {
            text += " It will be removed from " + _plural(usage.templateCount, "template") + "."
            if (usage.emptiedTemplateCount > 0)
                text += " " + (usage.emptiedTemplateCount === 1 ? "1 template has"
                                                                : usage.emptiedTemplateCount + " templates have")
                        + " no other tasks and will be deleted."
        }
        if (usage.planItemCount > 0)
            text += " " + _plural(usage.planItemCount, "item") + " in your current plan will be removed."
        if (usage.sessionCount > 0)
            text += " Its entries in " + _plural(usage.sessionCount, "past session")
                    + " will be erased from your history."
        if (!usage.templateCount && !usage.planItemCount && !usage.sessionCount)
            text += " It isn't used in any templates or past sessions."
        text += " This can't be undone."
        confirmDeletePresetDialog.targetPresetId = presetId
        confirmDeletePresetDialog.message = text
        confirmDeletePresetDialog.open()
    }

    function _abandonMessage() {
        const left = rightNowVM.totalTasks - rightNowVM.currentTaskIndex - 1
        let text = "Time spent on the current task so far is saved"
        if (left === 1)
            text += " and the remaining task is marked skipped"
        else if (left > 1)
            text += " and the remaining " + left + " tasks are marked skipped"
        return text + ". An abandoned session can't be resumed."
    }

    // The session has already moved on when this arrives, so the item now running is the one
    // that comes next; none once the session has ended.
    function _completionText(taskName) {
        const upNext = rightNowVM.isSessionActive ? (rightNowVM.currentTask || {}) : {}
        return taskName + " complete" + (upNext.name ? ". Up next: " + upNext.name : "")
    }

    Connections {
        target: rightNowVM
        function onSessionStateChanged() {
            if (rightNowVM.isSessionActive)
                page._currentTab = 2
        }
        function onTaskCompleted(taskName) {
            toast.show(page._completionText(taskName), "success")
        }
        function onErrorOccurred(message) {
            toast.show(message, "error")
        }
    }

    GlassCard {
        id: headerCard
        width: parent.width
        height: 76
        radius: Theme.radiusXLarge
        padding: 0

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 18
            anchors.rightMargin: 14
            spacing: 12

            Sticker {
                sticker: "stopwatch"
                size: 44
                Layout.preferredWidth: 44
                Layout.preferredHeight: 44
            }

            Column {
                Layout.fillWidth: true
                Layout.minimumWidth: 0
                spacing: 2

                Text {
                    width: parent.width
                    text: "Focus"
                    font: Theme.headingLarge
                    color: Theme.textPrimary
                    elide: Text.ElideRight
                }
                Text {
                    objectName: "headerSubtitle"
                    width: parent.width
                    text: page._planLocked ? "Session running \u2014 you've got this"
                                           : "Plan a block of time, then work through it"
                    font: Theme.bodySmall
                    color: Theme.textSecondary
                    elide: Text.ElideRight
                }
            }

            Rectangle {
                objectName: "planPill"
                visible: rightNowVM.planItemCount > 0
                Layout.preferredHeight: 36
                Layout.preferredWidth: pillRow.implicitWidth + 24
                radius: 18
                color: Theme.accentSoft

                Row {
                    id: pillRow
                    anchors.centerIn: parent
                    spacing: 8

                    Icon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "list-checks"
                        size: 16
                        color: Theme.accentStrong
                    }
                    Text {
                        objectName: "pillText"
                        anchors.verticalCenter: parent.verticalCenter
                        text: page._plural(rightNowVM.planItemCount, "task") + "  \u00B7  "
                              + page._formatDuration(rightNowVM.totalPlannedMinutes)
                        font: Theme.label
                        color: Theme.accentStrong
                    }
                }
            }

            SegmentedControl {
                objectName: "tabSwitch"
                model: ["Presets", "Plan", page._planLocked ? "Session \u25CF" : "Session"]
                currentIndex: page._currentTab
                onActivated: index => page._currentTab = index
            }
        }
    }

    StackLayout {
        id: tabs
        objectName: "tabs"
        anchors.top: headerCard.bottom
        anchors.topMargin: 12
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        currentIndex: page._currentTab

        RightNowPresets {
            objectName: "presetLibrary"
            planLocked: page._planLocked
            onAddToPlan: (presetId, durationMinutes) => page._addToPlan(presetId, durationMinutes)
            onEditPreset: (presetId, name, minutes, color, iconName) =>
                          presetDialog.openEdit(presetId, name, minutes, color, iconName)
            onCreatePreset: presetDialog.openCreate()
            onDeletePreset: presetId => page._confirmDeletePreset(presetId)
        }

        Item {
            id: planBuilder
            objectName: "planBuilder"

            RightNowQuickAdd {
                id: quickAdd
                objectName: "quickAdd"
                width: Math.min(240, page.width * 0.3)
                height: parent.height
                planLocked: page._planLocked
                onAddToPlan: (presetId, durationMinutes) => page._addToPlan(presetId, durationMinutes)
                onCreatePreset: presetDialog.openCreate()
            }

            ColumnLayout {
                anchors.left: quickAdd.right
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                spacing: 0

                Rectangle {
                    Layout.fillWidth: true
                    Layout.preferredHeight: 44
                    color: Theme.card
                    radius: Theme.radiusLarge

                    Rectangle {
                        anchors.bottom: parent.bottom
                        width: parent.width
                        height: 1
                        color: Qt.rgba(Theme.textMuted.r, Theme.textMuted.g, Theme.textMuted.b, 0.06)
                    }

                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: 16
                        anchors.rightMargin: 16
                        spacing: 8

                        Text {
                            text: "Plan Timeline"
                            font.family: Theme.fontBody
                            font.pixelSize: 14
                            font.weight: Font.DemiBold
                            color: Theme.textPrimary
                        }
                        TandryBadge {
                            count: rightNowVM.planItemCount
                            badgeColor: Theme.rose
                        }
                        Item { Layout.fillWidth: true }
                        TandryButton {
                            objectName: "loadButton"
                            variant: "ghost"
                            compact: true
                            iconText: "\uD83D\uDCC2"
                            text: "Load"
                            enabled: !page._planLocked
                            onClicked: templateDialog.openLoad()
                        }
                        TandryButton {
                            objectName: "saveButton"
                            variant: "ghost"
                            compact: true
                            iconText: "\uD83D\uDCBE"
                            text: "Save"
                            visible: rightNowVM.planItemCount > 0
                            onClicked: templateDialog.openSave()
                        }
                    }
                }

                Rectangle {
                    objectName: "lockBanner"
                    Layout.fillWidth: true
                    Layout.preferredHeight: 60
                    visible: page._planLocked
                    color: Qt.rgba(Theme.rose.r, Theme.rose.g, Theme.rose.b, 0.1)

                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: 16
                        anchors.rightMargin: 12
                        spacing: 12

                        Text {
                            Layout.fillWidth: true
                            text: "\u23F1  A session is running. The plan is locked until it ends."
                            font.family: Theme.fontBody
                            font.pixelSize: 13
                            font.weight: Font.Medium
                            color: Theme.textPrimary
                            wrapMode: Text.Wrap
                        }
                        TandryButton {
                            objectName: "viewSessionButton"
                            variant: "secondary"
                            text: "View Session"
                            onClicked: page._currentTab = 2
                        }
                    }
                }

                Item {
                    id: planArea
                    Layout.fillWidth: true
                    Layout.fillHeight: true

                    TandryEmptyState {
                        objectName: "planEmpty"
                        anchors.centerIn: parent
                        width: Math.min(320, planArea.width - 48)
                        visible: rightNowVM.planItemCount === 0
                        icon: "\uD83D\uDDD3"
                        title: "Your plan is empty"
                        subtitle: "Tap presets on the left to build your plan, or load a template"
                    }

                    // Driven by the item count, so a duration edit or a reorder only re-reads
                    // the rows and the field being typed in keeps its focus.
                    ListView {
                        id: planList
                        objectName: "planList"
                        // No highlight glides after the current row: it would draw frames with nothing to show.
                        highlightFollowsCurrentItem: false
                        anchors.fill: parent
                        anchors.margins: 12
                        visible: rightNowVM.planItemCount > 0
                        clip: true
                        spacing: 6
                        boundsBehavior: Flickable.StopAtBounds
                        model: rightNowVM.planItemCount
                        ScrollBar.vertical: ScrollBar {
                            policy: planList.contentHeight > planList.height ? ScrollBar.AlwaysOn
                                                                             : ScrollBar.AlwaysOff
                            contentItem: Rectangle {
                                implicitWidth: 4
                                radius: 2
                                color: Theme.textMuted
                                opacity: 0.3
                            }
                        }
                        add: Transition {
                            NumberAnimation { property: "opacity"; from: 0; to: 1; duration: Theme.animNormal }
                            NumberAnimation {
                                property: "scale"; from: 0.95; to: 1.0; duration: Theme.animNormal
                                easing.type: Easing.OutCubic
                            }
                        }
                        remove: Transition {
                            NumberAnimation { property: "opacity"; to: 0; duration: Theme.animFast }
                        }
                        displaced: Transition {
                            NumberAnimation { properties: "x,y"; duration: Theme.animNormal; easing.type: Easing.OutCubic }
                        }

                        delegate: TandryCard {
                            id: planRow

                            required property int index
                            readonly property var item: page._plan[index] || ({})
                            readonly property int minutes: item.durationMinutes || 25
                            readonly property color _tint: item.color ? item.color : Theme.rose

                            objectName: "planRow_" + index
                            width: planList.width
                            height: 56
                            padding: 0
                            hoverable: !page._planLocked

                            Item {
                                width: planRow.width
                                height: 56

                                Row {
                                    anchors.fill: parent
                                    anchors.leftMargin: 8
                                    anchors.rightMargin: 6
                                    spacing: 8
                                    enabled: !page._planLocked

                                    Row {
                                        anchors.verticalCenter: parent.verticalCenter
                                        TandryIconButton {
                                            objectName: "upButton"
                                            size: 44
                                            iconText: "\u25B2"
                                            iconColor: Theme.textMuted
                                            enabled: planRow.index > 0
                                            opacity: enabled ? 1.0 : 0.3
                                            onClicked: rightNowVM.reorderPlan(planRow.index, planRow.index - 1)
                                        }
                                        TandryIconButton {
                                            objectName: "downButton"
                                            size: 44
                                            iconText: "\u25BC"
                                            iconColor: Theme.textMuted
                                            enabled: planRow.index < rightNowVM.planItemCount - 1
                                            opacity: enabled ? 1.0 : 0.3
                                            onClicked: rightNowVM.reorderPlan(planRow.index, planRow.index + 1)
                                        }
                                    }
                                    Rectangle {
                                        anchors.verticalCenter: parent.verticalCenter
                                        width: 10
                                        height: 10
                                        radius: 5
                                        color: planRow._tint
                                    }
                                    Text {
                                        objectName: "rowEmoji"
                                        anchors.verticalCenter: parent.verticalCenter
                                        text: page._emojiForIcon(planRow.item.iconName)
                                        color: Theme.textPrimary
                                        font.pixelSize: 15
                                    }
                                    Text {
                                        objectName: "rowName"
                                        anchors.verticalCenter: parent.verticalCenter
                                        width: parent.width - 88 - 10 - 20 - 64 - 44 - 5 * parent.spacing
                                        text: planRow.item.name || ""
                                        font.family: Theme.fontBody
                                        font.pixelSize: 14
                                        font.weight: Font.DemiBold
                                        color: Theme.textPrimary
                                        elide: Text.ElideRight
                                    }
                                    Rectangle {
                                        anchors.verticalCenter: parent.verticalCenter
                                        width: 64
                                        height: 44
                                        radius: Theme.radiusSmall
                                        color: durationField.activeFocus
                                               ? Qt.rgba(Theme.rose.r, Theme.rose.g, Theme.rose.b, 0.12)
                                               : fieldHover.hovered ? Theme.surfaceAlt
                                               : Qt.rgba(Theme.textMuted.r, Theme.textMuted.g, Theme.textMuted.b, 0.08)
                                        border.width: durationField.activeFocus ? 1.5 : 0
                                        border.color: Theme.rose
                                        Behavior on color { ColorAnimation { duration: Theme.animFast } }

                                        HoverHandler { id: fieldHover }

                                        TextInput {
                                            id: durationField
                                            objectName: "durationField"
                                            anchors.fill: parent
                                            anchors.margins: 2
                                            horizontalAlignment: TextInput.AlignHCenter
                                            verticalAlignment: TextInput.AlignVCenter
                                            text: activeFocus ? String(planRow.minutes) : planRow.minutes + "m"
                                            font.family: Theme.fontBody
                                            font.pixelSize: 13
                                            font.weight: Font.Medium
                                            color: activeFocus ? Theme.rose : Theme.textSecondary
                                            selectByMouse: true
                                            inputMethodHints: Qt.ImhDigitsOnly
                                            validator: RegularExpressionValidator { regularExpression: /[0-9]{1,3}m?/ }
                                            onTextEdited: {
                                                const value = parseInt(text, 10)
                                                if (value > 0)
                                                    rightNowVM.setItemDuration(planRow.index, value)
                                            }
                                            Keys.onReturnPressed: focus = false
                                            Keys.onEnterPressed: focus = false
                                        }
                                    }
                                    TandryIconButton {
                                        objectName: "removeButton"
                                        anchors.verticalCenter: parent.verticalCenter
                                        size: 44
                                        iconText: "\u2715"
                                        iconColor: Theme.textMuted
                                        onClicked: rightNowVM.removeFromPlan(planRow.index)
                                    }
                                }

                                Rectangle {
                                    width: 4
                                    height: parent.height
                                    radius: 2
                                    color: planRow._tint
                                }
                            }
                        }
                    }
                }

                Rectangle {
                    Layout.fillWidth: true
                    Layout.preferredHeight: 64
                    color: Theme.card
                    radius: Theme.radiusLarge

                    Rectangle {
                        width: parent.width
                        height: 1
                        color: Qt.rgba(Theme.textMuted.r, Theme.textMuted.g, Theme.textMuted.b, 0.1)
                    }

                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: 20
                        anchors.rightMargin: 20
                        spacing: 12

                        Row {
                            visible: rightNowVM.planItemCount > 0
                            spacing: 8
                            Text {
                                anchors.baseline: totalText.baseline
                                text: "Total:"
                                font: Theme.body
                                color: Theme.textSecondary
                            }
                            Text {
                                id: totalText
                                objectName: "totalText"
                                text: page._formatDuration(rightNowVM.totalPlannedMinutes)
                                font: Theme.headingSmall
                                color: Theme.rose
                            }
                        }
                        Item { Layout.fillWidth: true }
                        TandryButton {
                            objectName: "clearButton"
                            variant: "ghost"
                            text: "Clear"
                            visible: rightNowVM.planItemCount > 0
                            enabled: !page._planLocked
                            onClicked: rightNowVM.clearPlan()
                        }
                        Item {
                            Layout.preferredWidth: 160
                            Layout.preferredHeight: 44

                            Rectangle {
                                id: glow
                                objectName: "startGlow"
                                anchors.fill: parent
                                anchors.margins: -4
                                radius: Theme.radiusMedium + 4
                                color: "transparent"
                                border.width: 2
                                border.color: Qt.rgba(Theme.rose.r, Theme.rose.g, Theme.rose.b, glowAlpha)
                                visible: startButton.enabled

                                // Animated only: an initial value would count as a binding.
                                property real glowAlpha

                                // Glows only while on screen (a page left behind would otherwise
                                // keep the window drawing frames for nothing) and holds still
                                // while the user leaves the window alone.
                                AmbientMotion {
                                    id: glowMotion
                                }

                                SequentialAnimation on glowAlpha {
                                    running: glowMotion.running
                                    paused: running && glowMotion.resting
                                    loops: Animation.Infinite
                                    NumberAnimation { to: 0.35; duration: 1500; easing.type: Easing.InOutSine }
                                    NumberAnimation { to: 0.1; duration: 1500; easing.type: Easing.InOutSine }
                                }
                            }
                            TandryButton {
                                id: startButton
                                objectName: "startButton"
                                anchors.fill: parent
                                variant: "primary"
                                iconText: "\u25B6"
                                text: page._planLocked ? "Session Running" : "Start Session"
                                enabled: rightNowVM.planItemCount > 0 && !page._planLocked
                                onClicked: rightNowVM.startSession()
                            }
                        }
                    }
                }
            }
        }

        RightNowSession {
            objectName: "sessionScreen"
            onGoToPlanBuilder: page._currentTab = 1
            onAbandonRequested: {
                abandonDialog.message = page._abandonMessage()
                abandonDialog.open()
            }
        }
    }

    PresetTaskDialog {
        id: presetDialog
        objectName: "presetDialog"
        onDeleteRequested: presetId => page._confirmDeletePreset(presetId)
    }

    TemplateDialog {
        id: templateDialog
        objectName: "templateDialog"
        onTemplateLoaded: page._currentTab = 1
    }

    ConfirmDialog {
        id: confirmDeletePresetDialog
        objectName: "confirmDeletePresetDialog"

        property int targetPresetId: -1

        title: "Delete Preset"
        confirmText: "Delete"
        confirmVariant: "danger"
        onConfirmed: {
            if (targetPresetId >= 0)
                rightNowVM.deletePreset(targetPresetId)
            targetPresetId = -1
        }
    }

    ConfirmDialog {
        id: abandonDialog
        objectName: "abandonDialog"
        title: "Abandon Session?"
        confirmText: "Abandon"
        cancelText: "Keep Going"
        confirmVariant: "danger"
        onConfirmed: rightNowVM.abandonSession()
    }

    TandryToast {
        id: toast
        objectName: "focusToast"
        z: 2000
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import TandryPlanner
import "ruleWords.js" as Words

// A stand-alone editor of one repeat rule. It stores nothing: the host takes the rule from
// saved(ruleData) or its removal from cleared().
Item {
    id: root

    property var rule: null
    property bool _isEdit: false

    signal saved(var ruleData)
    signal cleared()

    property string _frequency: "weekly"
    property int _intervalVal: 1
    property var _selectedDays: ({})
    property int _dayOfMonth: 1
    property int _monthOfYear: 1
    property string _endType: "never"
    property int _endCount: 10
    property var _endDate: Words.yearLater(new Date())

    readonly property var _frequencyOptions: ["daily", "weekly", "monthly", "yearly"]
    readonly property var _frequencyLabels: ["Daily", "Weekly", "Monthly", "Yearly"]
    readonly property var _unitLabels: Words.unitWords
    readonly property var _dayKeys: Words.dayKeys
    readonly property var _dayLabels: Words.dayLabels
    readonly property var _monthNames: Words.monthNames

    readonly property alias dialogVisible: dialog.dialogVisible

    anchors.fill: parent

    function openCreate() {
        const now = new Date()
        _isEdit = false
        _frequency = "weekly"
        _intervalVal = 1
        _selectedDays = {}
        _dayOfMonth = now.getDate()
        _monthOfYear = now.getMonth() + 1
        _endType = "never"
        _endCount = 10
        _endDate = Words.yearLater(now)
        intervalBox.input.text = "1"
        endCountBox.input.text = "10"
        dialog.open()
    }

    function openEdit(ruleMap) {
        const now = new Date()
        _isEdit = true
        _frequency = ruleMap.frequency ? ruleMap.frequency : "weekly"
        _intervalVal = ruleMap.intervalVal ? ruleMap.intervalVal : 1
        _dayOfMonth = ruleMap.dayOfMonth ? ruleMap.dayOfMonth : now.getDate()
        _monthOfYear = ruleMap.monthOfYear ? ruleMap.monthOfYear : now.getMonth() + 1
        _endType = ruleMap.endType ? ruleMap.endType : "never"
        _endCount = ruleMap.endCount ? ruleMap.endCount : 10
        const end = ruleMap.endDate ? Words.parseDay(ruleMap.endDate) : null
        _endDate = end ? end : Words.yearLater(now)
        _selectedDays = Words.daysFromText(ruleMap.daysOfWeek)
        intervalBox.input.text = String(_intervalVal)
        endCountBox.input.text = String(_endCount)
        dialog.open()
    }

    function close() {
        dialog.close()
    }

    function _ordinal(n) {
        return Words.ordinal(n)
    }

    function _buildDaysOfWeekString() {
        return Words.selectedDaysText(_selectedDays)
    }

    function _buildSummary() {
        return Words.summary({
            frequency: _frequency, interval: _intervalVal, days: _selectedDays,
            dayOfMonth: _dayOfMonth, monthOfYear: _monthOfYear,
            endType: _endType, endCount: _endCount, endDate: _endDate
        })
    }

    function _ruleData() {
        const f = _frequency
        return {
            frequency: f,
            intervalVal: _intervalVal,
            daysOfWeek: f === "weekly" ? _buildDaysOfWeekString() : "",
            dayOfMonth: (f === "monthly" || f === "yearly") ? _dayOfMonth : 0,
            monthOfYear: f === "yearly" ? _monthOfYear : 0,
            endType: _endType,
            endCount: _endType === "after_count" ? _endCount : 0,
            endDate: _endType === "until_date" ? Words.dayText(_endDate) : ""
        }
    }

    function _toggleDay(key) {
        const days = {}
        for (const k in _selectedDays) {
            if (_selectedDays[k] === true)
                days[k] = true
        }
        if (days[key])
            delete days[key]
        else
            days[key] = true
        _selectedDays = days
    }

    function _save() {
        saved(_ruleData())
        dialog.close()
    }

    component SectionLabel: Text {
        font.family: Theme.fontBody
        font.pixelSize: 14
        font.weight: Font.Medium
        color: Theme.textSecondary
    }

    component InsetSeparator: Item {
        width: parent ? parent.width : 0
        height: 1
        Rectangle {
            x: 24
            width: parent.width - 48
            height: 1
            color: Qt.rgba(Theme.textMuted.r, Theme.textMuted.g, Theme.textMuted.b, 0.08)
        }
    }

    component Choice: Rectangle {
        id: choice
        property string label: ""
        property bool selected: false
        property int weight: Font.Medium
        signal tapped()

        radius: Theme.radiusXLarge
        color: selected ? Theme.rose : choiceHover.hovered ? Theme.surfaceAlt : "transparent"
        border.width: selected ? 0 : 1
        border.color: Qt.rgba(Theme.textMuted.r, Theme.textMuted.g, Theme.textMuted.b, 0.3)
        Behavior on color { ColorAnimation { duration: Theme.animFast } }
        Text {
            anchors.centerIn: parent
            text: choice.label
            font.family: Theme.fontBody
            font.pixelSize: 12
            font.weight: choice.weight
            color: choice.selected ? "#FFFFFF" : Theme.textSecondary
            Behavior on color { ColorAnimation { duration: Theme.animFast } }
        }
        HoverHandler { id: choiceHover; cursorShape: Qt.PointingHandCursor }
        TapHandler { onTapped: choice.tapped() }
    }

    component EndOption: Rectangle {
        id: option
        property string label: ""
        property bool selected: false
        property real fixedHeight: 0
        default property alias extras: extrasRow.data
        signal picked()

        width: parent ? parent.width : 0
        height: fixedHeight > 0 ? fixedHeight : optionLayout.implicitHeight + 16
        radius: Theme.radiusMedium
        color: selected ? Theme.roseLight : optionHover.hovered ? Theme.surfaceAlt : "transparent"
        border.width: selected ? 1.5 : 0
        border.color: Theme.rose
        Behavior on color { ColorAnimation { duration: Theme.animFast } }

        RowLayout {
            id: optionLayout
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 14
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            spacing: 10
            Rectangle {
                Layout.alignment: Qt.AlignVCenter
                implicitWidth: 18
                implicitHeight: 18
                radius: 9
                color: "transparent"
                border.width: 2
                border.color: option.selected ? Theme.rose : Theme.textMuted
                Behavior on border.color { ColorAnimation { duration: Theme.animFast } }
                Rectangle {
                    anchors.centerIn: parent
                    width: 10
                    height: 10
                    radius: 5
                    color: Theme.rose
                    visible: option.selected
                }
            }
            Text {
                Layout.alignment: Qt.AlignVCenter
                text: option.label
                font: Theme.body
                color: Theme.textPrimary
            }
            RowLayout {
                id: extrasRow
                Layout.alignment: Qt.AlignVCenter
                spacing: 10
                visible: option.selected
            }
            Item { Layout.fillWidth: true }
        }
        HoverHandler { id: optionHover; cursorShape: Qt.PointingHandCursor }
        TapHandler { onTapped: option.picked() }
    }

    component NumberField: Item {
        id: box
        property alias input: field
        property alias inputName: field.objectName
        property int maxValue: 99
        property real inset: 10
        signal typed(int value)

        Rectangle {
            anchors.fill: parent
            radius: Theme.radiusMedium
            color: Theme.surfaceAlt
            border.width: field.activeFocus ? 2 : 1
            border.color: field.activeFocus ? Theme.rose
                        : Qt.rgba(Theme.textMuted.r, Theme.textMuted.g, Theme.textMuted.b, 0.3)
            Behavior on border.color { ColorAnimation { duration: Theme.animNormal } }
        }
        TextField {
            id: field
            anchors.fill: parent
            anchors.leftMargin: box.inset
            anchors.rightMargin: box.inset
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            font: Theme.body
            color: Theme.textPrimary
            selectByMouse: true
            background: Item {}
            validator: IntValidator { bottom: 1; top: box.maxValue }
            onTextChanged: {
                const value = parseInt(text, 10)
                if (!isNaN(value) && value >= 1)
                    box.typed(value)
            }
        }
    }

    TandryDialog {
        id: dialog
        objectName: "recurrencePanel"
        title: "Repeat"
        dialogWidth: 420

        Column {
            width: parent.width
            spacing: 0

            Flickable {
                id: flickable
                width: parent.width
                height: Math.min(contentCol.implicitHeight, 440)
                contentWidth: width
                contentHeight: contentCol.implicitHeight
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                interactive: contentHeight > height
                ScrollBar.vertical: ScrollBar {
                    policy: flickable.contentHeight > flickable.height ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff
                    contentItem: Rectangle {
                        implicitWidth: 4
                        radius: 2
                        color: Theme.textMuted
                        opacity: 0.3
                    }
                }

                Column {
                    id: contentCol
                    width: flickable.width
                    spacing: 0

                    Item {
                        width: parent.width
                        height: freqCol.implicitHeight + 36
                        Column {
                            id: freqCol
                            anchors.left: parent.left
                            anchors.right: parent.right
                            anchors.top: parent.top
                            anchors.leftMargin: 24
                            anchors.rightMargin: 24
                            anchors.topMargin: 20
                            spacing: 8
                            SectionLabel { text: "Frequency" }
                            Row {
                                spacing: 8
                                Repeater {
                                    model: root._frequencyOptions.length
                                    delegate: Choice {
                                        required property int index
                                        objectName: "freq_" + root._frequencyOptions[index]
                                        label: root._frequencyLabels[index]
                                        width: freqMetrics.width + 28
                                        height: 34
                                        selected: root._frequency === root._frequencyOptions[index]
                                        onTapped: root._frequency = root._frequencyOptions[index]
                                        TextMetrics {
                                            id: freqMetrics
                                            text: root._frequencyLabels[index]
                                            font.family: Theme.fontBody
                                            font.pixelSize: 12
                                            font.weight: Font.Medium
                                        }
                                    }
                                }
                            }
                        }
                    }

                    Item {
                        width: parent.width
                        height: intervalRow.implicitHeight + 28
                        RowLayout {
                            id: intervalRow
                            anchors.left: parent.left
                            anchors.right: parent.right
                            anchors.top: parent.top
                            anchors.leftMargin: 24
                            anchors.rightMargin: 24
                            anchors.topMargin: 4
                            spacing: 10
                            Text { text: "Every"; font: Theme.body; color: Theme.textPrimary }
                            NumberField {
                                id: intervalBox
                                Layout.preferredWidth: 64
                                Layout.preferredHeight: 40
                                inputName: "intervalInput"
                                onTyped: value => {
                                    if (value <= 99)
                                        root._intervalVal = value
                                }
                            }
                            Text {
                                objectName: "unitText"
                                text: (root._unitLabels[root._frequency] || "week") + (root._intervalVal === 1 ? "" : "s")
                                font: Theme.body
                                color: Theme.textPrimary
                            }
                            Item { Layout.fillWidth: true }
                        }
                    }

                    Item {
                        objectName: "weekdaySection"
                        width: parent.width
                        height: root._frequency === "weekly" ? daysCol.implicitHeight + 28 : 0
                        visible: root._frequency === "weekly"
                        clip: true
                        Behavior on height { NumberAnimation { duration: Theme.animNormal; easing.type: Easing.OutCubic } }
                        Column {
                            id: daysCol
                            anchors.left: parent.left
                            anchors.right: parent.right
                            anchors.top: parent.top
                            anchors.leftMargin: 24
                            anchors.rightMargin: 24
                            anchors.topMargin: 4
                            spacing: 8
                            SectionLabel { text: "On days" }
                            Row {
                                spacing: 6
                                Repeater {
                                    model: 7
                                    delegate: Choice {
                                        required property int index
                                        objectName: "day_" + root._dayKeys[index]
                                        width: 38
                                        height: 38
                                        radius: 19
                                        weight: Font.DemiBold
                                        label: root._dayLabels[index]
                                        selected: root._selectedDays[root._dayKeys[index]] === true
                                        onTapped: root._toggleDay(root._dayKeys[index])
                                    }
                                }
                            }
                        }
                    }

                    InsetSeparator {}

                    Item {
                        width: parent.width
                        height: endCol.implicitHeight + 32
                        Column {
                            id: endCol
                            anchors.left: parent.left
                            anchors.right: parent.right
                            anchors.top: parent.top
                            anchors.leftMargin: 24
                            anchors.rightMargin: 24
                            anchors.topMargin: 16
                            spacing: 10
                            SectionLabel { text: "Ends" }
                            EndOption {
                                objectName: "endNever"
                                label: "Never"
                                fixedHeight: 40
                                selected: root._endType === "never"
                                onPicked: root._endType = "never"
                            }
                            EndOption {
                                objectName: "endAfter"
                                label: "After"
                                selected: root._endType === "after_count"
                                onPicked: root._endType = "after_count"
                                NumberField {
                                    id: endCountBox
                                    Layout.preferredWidth: 56
                                    Layout.preferredHeight: 36
                                    maxValue: 999
                                    inset: 8
                                    inputName: "endCountInput"
                                    onTyped: value => root._endCount = value
                                }
                                Text { text: "occurrences"; font: Theme.body; color: Theme.textPrimary }
                            }
                            EndOption {
                                objectName: "endUntil"
                                label: "On date"
                                selected: root._endType === "until_date"
                                onPicked: root._endType = "until_date"
                                Item {
                                    id: endDateField
                                    objectName: "endDateField"
                                    Layout.preferredWidth: 160
                                    Layout.preferredHeight: 36
                                    Rectangle {
                                        anchors.fill: parent
                                        radius: Theme.radiusMedium
                                        color: Theme.surfaceAlt
                                        border.width: endDatePopup.opened ? 2 : 1
                                        border.color: endDatePopup.opened ? Theme.rose
                                                    : endDateFieldHover.hovered ? Theme.textMuted
                                                    : Qt.rgba(Theme.textMuted.r, Theme.textMuted.g, Theme.textMuted.b, 0.3)
                                        Behavior on border.color { ColorAnimation { duration: Theme.animNormal } }
                                    }
                                    Text {
                                        x: 12
                                        anchors.verticalCenter: parent.verticalCenter
                                        text: Words.longDate(root._endDate)
                                        font: Theme.bodySmall
                                        color: Theme.textPrimary
                                    }
                                    HoverHandler { id: endDateFieldHover; cursorShape: Qt.PointingHandCursor }
                                    TapHandler {
                                        onTapped: {
                                            if (endDatePopup.opened)
                                                endDatePopup.close()
                                            else
                                                endDatePopup.open()
                                        }
                                    }
                                    FocusPopup {
                                        id: endDatePopup
                                        x: -60
                                        y: endDateField.height + 4
                                        width: 300
                                        height: endDatePicker.implicitHeight + 16
                                        padding: 8
                                        modal: false
                                        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
                                        background: Item {
                                            Rectangle {
                                                anchors.fill: parent
                                                anchors.leftMargin: -6
                                                anchors.rightMargin: -6
                                                anchors.bottomMargin: -6
                                                anchors.topMargin: 4
                                                radius: Theme.radiusMedium + 6
                                                color: Theme.shadowColor
                                                opacity: 0.12
                                            }
                                            Rectangle {
                                                anchors.fill: parent
                                                radius: Theme.radiusMedium
                                                color: Theme.surface
                                                border.width: 1
                                                border.color: Qt.rgba(Theme.textMuted.r, Theme.textMuted.g, Theme.textMuted.b, 0.12)
                                            }
                                        }
                                        TandryDatePicker {
                                            id: endDatePicker
                                            width: parent.width
                                            selectedDate: root._endDate
                                            onDateSelected: selected => {
                                                root._endDate = selected
                                                endDatePopup.close()
                                            }
                                        }
                                    }
                                }
                            }
                        }
                    }

                    InsetSeparator {}

                    Item {
                        width: parent.width
                        height: summaryText.implicitHeight + 28
                        Text {
                            id: summaryText
                            objectName: "summaryText"
                            anchors.left: parent.left
                            anchors.right: parent.right
                            anchors.top: parent.top
                            anchors.leftMargin: 24
                            anchors.rightMargin: 24
                            anchors.topMargin: 14
                            text: root._buildSummary()
                            font.family: Theme.fontBody
                            font.pixelSize: 12
                            font.weight: Font.Medium
                            font.italic: true
                            color: Theme.rose
                            wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                        }
                    }

                    Item {
                        width: parent.width
                        height: root._isEdit ? 44 : 0
                        visible: root._isEdit
                        Text {
                            id: removeText
                            x: 24
                            anchors.verticalCenter: parent.verticalCenter
                            text: "Remove recurrence"
                            font.family: Theme.fontBody
                            font.pixelSize: 12
                            font.weight: Font.Medium
                            color: removeHover.hovered ? Theme.error : Theme.textMuted
                            opacity: removeHover.hovered ? 1.0 : 0.8
                            Behavior on color { ColorAnimation { duration: Theme.animFast } }
                            Behavior on opacity { NumberAnimation { duration: Theme.animFast } }
                        }
                        Item {
                            objectName: "removeButton"
                            x: 20
                            width: removeText.implicitWidth + 8
                            height: parent.height
                            HoverHandler { id: removeHover; cursorShape: Qt.PointingHandCursor }
                            TapHandler {
                                onTapped: {
                                    root.cleared()
                                    dialog.close()
                                }
                            }
                        }
                    }

                    Item { width: 1; height: 8 }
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

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import TandryPlanner
import "ruleWords.js" as Words

// The event editor's Repeat section: how often, on which days, and when the series ends.
// The editor owns the rule; the section shows it and reports each edit.
Column {
    id: section

    property bool expanded: false
    property bool repeats: false
    property string frequency: "weekly"
    property int interval: 1
    property var selectedDays: ({})
    // 0 takes the day or month from the first event; the effective ones are what that means.
    property int dayOfMonth: 1
    property int monthOfYear: 1
    property int effectiveDayOfMonth: 1
    property int effectiveMonthOfYear: 1
    property string endType: "never"
    property var endDate: new Date()
    property string summary: ""

    signal expandToggled()
    // "none" turns repeating off.
    signal frequencyPicked(string frequency)
    signal intervalTyped(int value)
    // The whole set of weekdays after a tap on one.
    signal daysPicked(var days)
    signal dayOfMonthPicked(int day)
    signal monthOfYearPicked(int month)
    signal endTypePicked(string endType)
    signal endCountTyped(int count)
    signal endDatePicked(var date)

    // Fills the number boxes with the rule's values, as when the editor opens an event.
    function resetBoxes(intervalValue, endCount) {
        intervalBox.input.text = String(intervalValue)
        endCountBox.input.text = String(endCount)
    }

    function _toggleDay(key) {
        const days = {}
        for (const k in selectedDays) {
            if (selectedDays[k] === true)
                days[k] = true
        }
        if (days[key])
            delete days[key]
        else
            days[key] = true
        daysPicked(days)
    }

    width: parent ? parent.width : 0
    spacing: 0

    // Repeat
    EditorSectionHeader {
        objectName: "repeatHeader"
        title: "Repeat"
        summary: section.summary
        summaryColor: section.repeats ? Theme.rose : Theme.textMuted
        expanded: section.expanded
        onToggled: section.expandToggled()
    }
    EditorCollapsible {
        shown: section.expanded
        openHeight: repeatBody.implicitHeight
        Column {
            id: repeatBody
            width: parent.width
            spacing: 0

            Item {
                width: parent.width
                height: repeatFreqRow.implicitHeight + 24
                Row {
                    id: repeatFreqRow
                    x: 24
                    y: 12
                    spacing: 8
                    Repeater {
                        model: ["None", "Daily", "Weekly", "Monthly", "Yearly"]
                        delegate: EditorTogglePill {
                            id: freqPill
                            required property string modelData
                            readonly property string frequency: modelData.toLowerCase()
                            objectName: "freq_" + frequency
                            label: modelData
                            width: labelMetrics.width + 24
                            height: 40
                            selected: frequency === "none" ? !section.repeats
                                      : section.repeats && section.frequency === frequency
                            onTapped: section.frequencyPicked(frequency)
                            TextMetrics {
                                id: labelMetrics
                                text: freqPill.modelData
                                font.family: Theme.fontBody
                                font.pixelSize: 12
                                font.weight: Font.Medium
                            }
                        }
                    }
                }
            }

            EditorCollapsible {
                shown: section.repeats
                openHeight: _repeatIntervalRow.implicitHeight + 20
                RowLayout {
                    id: _repeatIntervalRow
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.leftMargin: 24
                    anchors.rightMargin: 24
                    y: 4
                    spacing: 10
                    Text { text: "Every"; font: Theme.body; color: Theme.textPrimary }
                    EditorNumberBox {
                        id: intervalBox
                        Layout.preferredWidth: 64
                        Layout.preferredHeight: 40
                        maxValue: 99
                        inset: 10
                        inputName: "repeatIntervalInput"
                        onTyped: value => {
                            if (value <= 99)
                                section.intervalTyped(value)
                        }
                    }
                    Text {
                        text: Words.unitWord(section.frequency) + (section.interval === 1 ? "" : "s")
                        font: Theme.body
                        color: Theme.textPrimary
                    }
                    Item { Layout.fillWidth: true }
                }
            }

            EditorCollapsible {
                shown: section.repeats && section.frequency === "weekly"
                openHeight: _repeatDaysCol.implicitHeight + 20
                Column {
                    id: _repeatDaysCol
                    x: 24
                    y: 4
                    spacing: 8
                    Text {
                        text: "On days"
                        font.family: Theme.fontBody
                        font.pixelSize: 13
                        font.weight: Font.Medium
                        color: Theme.textSecondary
                    }
                    Row {
                        spacing: 6
                        Repeater {
                            model: 7
                            delegate: EditorTogglePill {
                                required property int index
                                objectName: "day_" + Words.dayKeys[index]
                                width: 38
                                height: 38
                                radius: 19
                                weight: Font.DemiBold
                                label: Words.dayLabels[index]
                                selected: section.selectedDays[Words.dayKeys[index]] === true
                                onTapped: section._toggleDay(Words.dayKeys[index])
                            }
                        }
                    }
                }
            }

            EditorCollapsible {
                shown: section.repeats
                       && (section.frequency === "monthly" || section.frequency === "yearly")
                openHeight: _repeatDomRow.implicitHeight + 20
                RowLayout {
                    id: _repeatDomRow
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.leftMargin: 24
                    anchors.rightMargin: 24
                    y: 4
                    spacing: 10
                    Text { text: "On the"; font: Theme.body; color: Theme.textPrimary }
                    TandryComboBox {
                        id: _repeatDayCombo
                        objectName: "dayOfMonthCB"
                        Layout.preferredWidth: 100
                        model: Array.from({ length: 31 }, (_, i) => Words.ordinal(i + 1))
                        currentIndex: section.dayOfMonth - 1
                        // A rule that takes its day from the first event shows that day.
                        placeholderText: Words.ordinal(section.effectiveDayOfMonth)
                        // A pick sets the drop-down's own index; tie it to the state again.
                        onActivated: index => {
                            section.dayOfMonthPicked(index + 1)
                            _repeatDayCombo.currentIndex = Qt.binding(() => section.dayOfMonth - 1)
                        }
                    }
                    Text {
                        visible: section.frequency === "yearly"
                        text: "of"
                        font: Theme.body
                        color: Theme.textPrimary
                    }
                    TandryComboBox {
                        id: _repeatMonthCombo
                        objectName: "monthOfYearCB"
                        visible: section.frequency === "yearly"
                        Layout.preferredWidth: 130
                        model: Words.monthNames
                        currentIndex: section.monthOfYear - 1
                        placeholderText: Words.monthNames[section.effectiveMonthOfYear - 1]
                        onActivated: index => {
                            section.monthOfYearPicked(index + 1)
                            _repeatMonthCombo.currentIndex = Qt.binding(() => section.monthOfYear - 1)
                        }
                    }
                    Item { Layout.fillWidth: true }
                }
            }

            // End condition
            EditorCollapsible {
                shown: section.repeats
                openHeight: _repeatEndCol.implicitHeight + 24
                Column {
                    id: _repeatEndCol
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.leftMargin: 24
                    anchors.rightMargin: 24
                    y: 12
                    spacing: 8
                    Rectangle {
                        width: parent.width
                        height: 1
                        color: Qt.rgba(Theme.textMuted.r, Theme.textMuted.g, Theme.textMuted.b, 0.08)
                    }
                    Text {
                        text: "Ends"
                        font.family: Theme.fontBody
                        font.pixelSize: 13
                        font.weight: Font.Medium
                        color: Theme.textSecondary
                    }
                    EditorOptionRow {
                        objectName: "endNever"
                        label: "Never"
                        fixedHeight: 40
                        selected: section.endType === "never"
                        onPicked: section.endTypePicked("never")
                    }
                    EditorOptionRow {
                        objectName: "endAfter"
                        label: "After"
                        selected: section.endType === "after_count"
                        onPicked: section.endTypePicked("after_count")
                        EditorNumberBox {
                            id: endCountBox
                            Layout.preferredWidth: 56
                            Layout.preferredHeight: 36
                            maxValue: 999
                            inputName: "repeatEndCountInput"
                            onTyped: value => section.endCountTyped(value)
                        }
                        Text { text: "occurrences"; font: Theme.body; color: Theme.textPrimary }
                    }
                    EditorOptionRow {
                        objectName: "endUntil"
                        label: "On date"
                        selected: section.endType === "until_date"
                        onPicked: section.endTypePicked("until_date")
                        Item {
                            id: untilField
                            objectName: "untilField"
                            Layout.preferredWidth: 160
                            Layout.preferredHeight: 36
                            Rectangle {
                                anchors.fill: parent
                                radius: Theme.radiusMedium
                                color: Theme.surfaceAlt
                                border.width: _repeatUntilPopup.opened ? 2 : 1
                                border.color: _repeatUntilPopup.opened ? Theme.rose
                                            : _rUntilDateHover.hovered ? Theme.textMuted
                                            : Qt.rgba(Theme.textMuted.r, Theme.textMuted.g, Theme.textMuted.b, 0.3)
                                Behavior on border.color { ColorAnimation { duration: Theme.animNormal } }
                            }
                            Text {
                                x: 12
                                anchors.verticalCenter: parent.verticalCenter
                                text: Words.longDate(section.endDate)
                                font: Theme.bodySmall
                                color: Theme.textPrimary
                            }
                            HoverHandler { id: _rUntilDateHover; cursorShape: Qt.PointingHandCursor }
                            TapHandler {
                                onTapped: {
                                    if (_repeatUntilPopup.opened)
                                        _repeatUntilPopup.close()
                                    else
                                        _repeatUntilPopup.open()
                                }
                            }
                            FocusPopup {
                                id: _repeatUntilPopup
                                x: -60
                                y: untilField.height + 4
                                width: 300
                                height: _repeatUntilDP.implicitHeight + 16
                                padding: 8
                                modal: false
                                closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
                                background: Rectangle {
                                    radius: Theme.radiusMedium
                                    color: Theme.surface
                                    border.width: 1
                                    border.color: Qt.rgba(Theme.textMuted.r, Theme.textMuted.g, Theme.textMuted.b, 0.12)
                                }
                                TandryDatePicker {
                                    id: _repeatUntilDP
                                    width: parent.width
                                    selectedDate: section.endDate
                                    onDateSelected: selected => {
                                        section.endDatePicked(selected)
                                        _repeatUntilPopup.close()
                                    }
                                }
                            }
                        }
                    }
                }
            }

            Item {
                width: parent.width
                height: section.repeats ? _repeatSummaryText.implicitHeight + 20 : 8
                clip: true
                Behavior on height { NumberAnimation { duration: Theme.animNormal; easing.type: Easing.OutCubic } }
                Text {
                    id: _repeatSummaryText
                    objectName: "repeatSummaryLine"
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.leftMargin: 24
                    anchors.rightMargin: 24
                    anchors.topMargin: 8
                    visible: section.repeats
                    text: section.summary
                    font.family: Theme.fontBody
                    font.pixelSize: 12
                    font.weight: Font.Medium
                    font.italic: true
                    color: Theme.rose
                    wrapMode: Text.Wrap
                }
            }
        }
    }
}

import QtQuick
import QtQuick.Layouts
import TandryPlanner
import "ruleWords.js" as Words
import "../widgets/util.js" as U

// The event editor's top: title and sticker, all day, start, end, category and priority.
// The editor owns the values and keeps start and end in step; the section shows them and
// reports each edit.
Column {
    id: section

    property string icon: ""
    property bool allDay: false
    property var startDate: new Date()
    property int startHour: 9
    property int startMinute: 0
    property var endDate: new Date()
    property int endHour: 10
    property int endMinute: 0
    property bool endsNextDay: false
    property bool rangeInvalid: false
    property var categoryOptions: []
    property int priority: 3
    // The fields as typed, for the editor to fill when it opens an event.
    property alias titleText: titleField.text
    property alias allDayChecked: allDaySwitch.checked

    readonly property var _priorityLabels: ["Urgent", "High", "Medium", "Low"]

    signal stickerRequested()
    signal stickerCleared()
    signal titleEdited(string text)
    signal allDayToggled(bool on)
    signal startPicked(var day, int hour, int minute)
    signal endDatePicked(var day)
    signal endTimePicked(int hour, int minute)
    signal categoryPicked(int id)
    signal priorityPicked(int priority)

    // Shows the category with this id, or "No category" when there is none.
    function showCategory(id) {
        categoryCB.currentIndex = Math.max(0, categoryOptions.findIndex(option => option.id === id))
    }

    function _formatDate(d) {
        return Words.longDate(d)
    }

    function _formatTime(h, m) {
        return U.clock(h, m, SettingsManager.use24Hour)
    }

    width: parent ? parent.width : 0
    spacing: 0

    // Title and sticker
    Item {
        width: parent.width
        height: titleCol.implicitHeight + 36

        Column {
            id: titleCol
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.leftMargin: 24
            anchors.rightMargin: 24
            anchors.topMargin: 20
            spacing: 6

            EditorFieldLabel { text: "Title" }

            Row {
                width: parent.width
                spacing: 10

                Rectangle {
                    id: stickerButton
                    objectName: "stickerButton"
                    width: 44
                    height: 44
                    radius: Theme.radiusMedium
                    color: section.icon === "" ? Theme.surfaceAlt : Theme.accentSoft
                    border.width: 1
                    border.color: stickerBtnHover.hovered ? Theme.accent
                                : Qt.rgba(Theme.textMuted.r, Theme.textMuted.g, Theme.textMuted.b, 0.3)

                    Icon {
                        anchors.centerIn: parent
                        visible: section.icon === ""
                        name: "sticker"
                        size: 22
                        color: Theme.textMuted
                    }
                    Sticker {
                        anchors.centerIn: parent
                        visible: section.icon !== ""
                        sticker: section.icon
                        size: 30
                    }
                    HoverHandler {
                        id: stickerBtnHover
                        cursorShape: Qt.PointingHandCursor
                    }
                    TapHandler {
                        acceptedButtons: Qt.LeftButton
                        gesturePolicy: TapHandler.ReleaseWithinBounds
                        onTapped: section.stickerRequested()
                        onLongPressed: section.stickerCleared()
                    }
                    TapHandler {
                        acceptedButtons: Qt.RightButton
                        acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
                        onTapped: section.stickerCleared()
                    }
                    TandryToolTip {
                        visible: stickerBtnHover.hovered
                        text: section.icon === "" ? "Add a sticker" : "Change sticker (right-click to remove)"
                    }
                }

                TandryTextField {
                    id: titleField
                    objectName: "titleField"
                    width: parent.width - 54
                    placeholderText: "Event title"
                    onTextChanged: section.titleEdited(text)
                }
            }
        }
    }

    // All day
    Item {
        width: parent.width
        height: 48
        RowLayout {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 24
            anchors.rightMargin: 24
            anchors.verticalCenter: parent.verticalCenter
            spacing: 12
            Text {
                text: "All Day"
                font: Theme.body
                color: Theme.textPrimary
                Layout.fillWidth: true
            }
            EditorSwitch {
                id: allDaySwitch
                objectName: "allDaySwitch"
                onToggled: section.allDayToggled(checked)
            }
        }
    }

    EditorSeparator {}

    // Start
    Item {
        width: parent.width
        height: startRow.implicitHeight + 24
        Column {
            id: startRow
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.leftMargin: 24
            anchors.rightMargin: 24
            anchors.topMargin: 10
            spacing: 8

            EditorFieldLabel { text: "Start" }
            RowLayout {
                width: parent.width
                spacing: 12
                EditorPopupField {
                    id: startDateField
                    objectName: "startDateField"
                    Layout.fillWidth: true
                    Layout.preferredHeight: 44
                    text: section._formatDate(section.startDate)
                    popup: startDatePopup
                    EditorFieldPopup {
                        id: startDatePopup
                        width: 300
                        height: startDP.implicitHeight + 16
                        onAboutToShow: startDP.showMonthOf(section.startDate)
                        TandryDatePicker {
                            id: startDP
                            width: parent.width
                            selectedDate: section.startDate
                            onDateSelected: selected => {
                                section.startPicked(selected, section.startHour, section.startMinute)
                                startDatePopup.close()
                            }
                        }
                    }
                }
                EditorPopupField {
                    id: startTimeField
                    objectName: "startTimeField"
                    visible: !section.allDay
                    centred: true
                    Layout.preferredWidth: 110
                    Layout.preferredHeight: 44
                    text: section._formatTime(section.startHour, section.startMinute)
                    popup: startTimePopup
                    EditorFieldPopup {
                        id: startTimePopup
                        width: 200
                        height: 216
                        onAboutToShow: startTP.sync()
                        TandryTimePicker {
                            id: startTP
                            anchors.fill: parent
                            hours: section.startHour
                            minutes: section.startMinute
                            onTimeChanged: (h, m) => section.startPicked(section.startDate, h, m)
                        }
                    }
                }
            }
        }
    }

    // End
    Item {
        width: parent.width
        height: endRow.implicitHeight + 24
        Column {
            id: endRow
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.leftMargin: 24
            anchors.rightMargin: 24
            anchors.topMargin: 8
            spacing: 8

            Row {
                spacing: 8
                EditorFieldLabel { id: endLabel; text: "End" }
                Text {
                    objectName: "nextDayHint"
                    anchors.verticalCenter: endLabel.verticalCenter
                    visible: section.endsNextDay
                    text: "(next day)"
                    font: Theme.bodySmall
                    color: Theme.rose
                }
            }
            RowLayout {
                width: parent.width
                spacing: 12
                EditorPopupField {
                    id: endDateField
                    objectName: "endDateField"
                    Layout.fillWidth: true
                    Layout.preferredHeight: 44
                    text: section._formatDate(section.endDate)
                    popup: endDatePopup
                    EditorFieldPopup {
                        id: endDatePopup
                        width: 300
                        height: endDP.implicitHeight + 16
                        onAboutToShow: endDP.showMonthOf(section.endDate)
                        TandryDatePicker {
                            id: endDP
                            width: parent.width
                            selectedDate: section.endDate
                            onDateSelected: selected => {
                                section.endDatePicked(selected)
                                endDatePopup.close()
                            }
                        }
                    }
                }
                EditorPopupField {
                    id: endTimeField
                    objectName: "endTimeField"
                    visible: !section.allDay
                    centred: true
                    Layout.preferredWidth: 110
                    Layout.preferredHeight: 44
                    text: section._formatTime(section.endHour, section.endMinute)
                    popup: endTimePopup
                    EditorFieldPopup {
                        id: endTimePopup
                        width: 200
                        height: 216
                        onAboutToShow: endTP.sync()
                        TandryTimePicker {
                            id: endTP
                            anchors.fill: parent
                            hours: section.endHour
                            minutes: section.endMinute
                            onTimeChanged: (h, m) => section.endTimePicked(h, m)
                        }
                    }
                }
            }
            Text {
                objectName: "rangeMessage"
                width: parent.width
                visible: section.rangeInvalid
                wrapMode: Text.Wrap
                text: section.allDay ? "The end date is before the start date."
                                   : "The end has to be after the start."
                font: Theme.bodySmall
                color: Theme.error
            }
        }
    }

    EditorSeparator {}

    // Category
    Item {
        width: parent.width
        height: catCol.implicitHeight + 32
        Column {
            id: catCol
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.leftMargin: 24
            anchors.rightMargin: 24
            anchors.topMargin: 16
            spacing: 6
            EditorFieldLabel { text: "Category" }
            TandryComboBox {
                id: categoryCB
                objectName: "categoryCB"
                width: parent.width
                model: section.categoryOptions
                displayRole: "name"
                placeholderText: "No category"
                onActivated: index => {
                    if (index >= 0 && index < section.categoryOptions.length)
                        section.categoryPicked(section.categoryOptions[index].id)
                }
            }
        }
    }

    // Priority
    Item {
        width: parent.width
        height: prioCol.implicitHeight + 28
        Column {
            id: prioCol
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.leftMargin: 24
            anchors.rightMargin: 24
            anchors.topMargin: 8
            spacing: 8
            EditorFieldLabel { text: "Priority" }
            Row {
                spacing: 8
                Repeater {
                    model: 4
                    delegate: Rectangle {
                        id: prioPill
                        required property int index
                        readonly property bool selected: section.priority === index
                        readonly property color tone: Theme.priorityColors[index]
                        objectName: "priority_" + index
                        width: prioLabel.implicitWidth + 28
                        height: 40
                        radius: Theme.radiusMedium
                        color: selected ? Qt.rgba(tone.r, tone.g, tone.b, 0.15)
                             : prioHover.hovered ? Theme.surfaceAlt : "transparent"
                        border.width: selected ? 1.5 : 1
                        border.color: selected ? tone
                                    : Qt.rgba(Theme.textMuted.r, Theme.textMuted.g, Theme.textMuted.b, 0.2)
                        Behavior on color { ColorAnimation { duration: Theme.animFast } }
                        Behavior on border.color { ColorAnimation { duration: Theme.animFast } }
                        Row {
                            anchors.centerIn: parent
                            spacing: 5
                            Rectangle {
                                anchors.verticalCenter: parent.verticalCenter
                                width: 8
                                height: 8
                                radius: 4
                                color: prioPill.tone
                            }
                            Text {
                                id: prioLabel
                                anchors.verticalCenter: parent.verticalCenter
                                text: section._priorityLabels[prioPill.index]
                                font.family: Theme.fontBody
                                font.pixelSize: 12
                                font.weight: prioPill.selected ? Font.Medium : Font.Normal
                                color: prioPill.selected ? prioPill.tone : Theme.textSecondary
                                Behavior on color { ColorAnimation { duration: Theme.animFast } }
                            }
                        }
                        HoverHandler { id: prioHover; cursorShape: Qt.PointingHandCursor }
                        TapHandler {
                            gesturePolicy: TapHandler.ReleaseWithinBounds
                            onTapped: section.priorityPicked(prioPill.index)
                        }
                    }
                }
            }
        }
    }

}

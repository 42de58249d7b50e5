import QtQuick
import QtQuick.Layouts
import "../widgets/util.js" as U

// Month calendar for choosing one day. A controlled input: the owner binds selectedDate and
// stores what dateSelected reports; the picker only moves the month it shows.
Item {
    id: root

    property var selectedDate: new Date()
    property var currentMonth: new Date()

    signal dateSelected(var selected)

    readonly property var _monthNames: ["January", "February", "March", "April", "May", "June",
        "July", "August", "September", "October", "November", "December"]
    readonly property int _firstDayOfWeek: SettingsManager.firstDayOfWeek
    readonly property var _dayLabels: {
        const names = ["Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"]
        const out = []
        for (let i = 0; i < 7; ++i)
            out.push(names[U.weekdayAt(i, _firstDayOfWeek)])
        return out
    }
    readonly property int _year: currentMonth.getFullYear()
    readonly property int _month: currentMonth.getMonth()

    // Read once: today's ring stays on the day the picker was made.
    readonly property var _createdAt: new Date()
    readonly property int _todayYear: _createdAt.getFullYear()
    readonly property int _todayMonth: _createdAt.getMonth()
    readonly property int _todayDate: _createdAt.getDate()

    readonly property bool _selValid: _isValidDate(selectedDate)
    readonly property int _selYear: _selValid ? selectedDate.getFullYear() : -1
    readonly property int _selMonth: _selValid ? selectedDate.getMonth() : -1
    readonly property int _selDate: _selValid ? selectedDate.getDate() : -1

    property var _calendarModel: []

    implicitWidth: 300
    implicitHeight: 44 + 28 + 216 + 24

    function _isValidDate(d) {
        return d !== null && d !== undefined && typeof d.getTime === "function" && !isNaN(d.getTime())
    }

    function _dateOf(year, month, day) {
        const d = new Date(0)
        d.setFullYear(year, month, day)
        d.setHours(0, 0, 0, 0)
        return d
    }

    function showMonthOf(d) {
        if (_isValidDate(d))
            currentMonth = _dateOf(d.getFullYear(), d.getMonth(), 1)
    }

    function _buildCalendarModel() {
        // Read the month itself: the _year and _month bindings may not have caught up yet.
        const year = currentMonth.getFullYear()
        const month = currentMonth.getMonth()
        const first = _dateOf(year, month, 1)
        const lead = U.daysIntoWeek(first, _firstDayOfWeek)
        const cells = []
        for (let i = 0; i < 42; ++i) {
            const d = _dateOf(year, month, 1 - lead + i)
            cells.push({
                day: d.getDate(),
                month: d.getMonth(),
                year: d.getFullYear(),
                isCurrentMonth: d.getMonth() === month
            })
        }
        _calendarModel = cells
    }

    function _navigateMonth(delta) {
        currentMonth = _dateOf(currentMonth.getFullYear(), currentMonth.getMonth() + delta, 1)
    }

    function _goToToday() {
        const now = new Date()
        const today = _dateOf(now.getFullYear(), now.getMonth(), now.getDate())
        currentMonth = _dateOf(today.getFullYear(), today.getMonth(), 1)
        dateSelected(today)
    }

    function _pick(cell) {
        const picked = _dateOf(cell.year, cell.month, cell.day)
        if (!cell.isCurrentMonth)
            showMonthOf(picked)
        dateSelected(picked)
    }

    onCurrentMonthChanged: _buildCalendarModel()
    on_FirstDayOfWeekChanged: _buildCalendarModel()
    onSelectedDateChanged: showMonthOf(selectedDate)
    Component.onCompleted: _buildCalendarModel()

    ColumnLayout {
        anchors.fill: parent
        spacing: 4

        RowLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: 44
            spacing: 0

            TandryIconButton {
                objectName: "previousButton"
                size: 40
                iconText: "\u25C0"
                iconColor: Theme.textSecondary
                onClicked: root._navigateMonth(-1)
            }

            Item { Layout.fillWidth: true }

            Text {
                objectName: "monthTitle"
                text: root._monthNames[root._month] + " " + root._year
                font: Theme.headingSmall
                color: Theme.textPrimary
                horizontalAlignment: Text.AlignHCenter

                TapHandler { onTapped: root._goToToday() }
                HoverHandler { cursorShape: Qt.PointingHandCursor }
            }

            Item { Layout.fillWidth: true }

            Rectangle {
                objectName: "todayChip"
                Layout.preferredWidth: todayLabel.implicitWidth + 16
                Layout.preferredHeight: 26
                radius: Theme.radiusSmall
                visible: root._year !== root._todayYear || root._month !== root._todayMonth
                color: todayHover.hovered ? Theme.roseLight : "transparent"

                Behavior on color { ColorAnimation { duration: Theme.animFast } }

                Text {
                    id: todayLabel
                    anchors.centerIn: parent
                    text: "Today"
                    font.family: Theme.fontBody
                    font.pixelSize: 12
                    font.weight: Font.Medium
                    color: Theme.rose
                }

                TapHandler { onTapped: root._goToToday() }
                HoverHandler {
                    id: todayHover
                    cursorShape: Qt.PointingHandCursor
                }
            }

            TandryIconButton {
                objectName: "nextButton"
                size: 40
                iconText: "\u25B6"
                iconColor: Theme.textSecondary
                onClicked: root._navigateMonth(1)
            }
        }

        Row {
            Layout.fillWidth: true
            Layout.preferredHeight: 28

            Repeater {
                model: root._dayLabels

                delegate: Text {
                    required property string modelData
                    width: parent.width / 7
                    height: 28
                    text: modelData
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font.family: Theme.fontBody
                    font.pixelSize: 11
                    font.weight: Font.Medium
                    color: Theme.textMuted
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: Qt.rgba(Theme.textMuted.r, Theme.textMuted.g, Theme.textMuted.b, 0.1)
        }

        Grid {
            id: dayGrid
            objectName: "dayGrid"
            Layout.fillWidth: true
            Layout.preferredHeight: 216
            columns: 7

            Repeater {
                model: root._calendarModel

                delegate: Item {
                    id: dayCell

                    required property var modelData
                    readonly property bool isToday: modelData.day === root._todayDate
                        && modelData.month === root._todayMonth && modelData.year === root._todayYear
                    readonly property bool isSelected: modelData.day === root._selDate
                        && modelData.month === root._selMonth && modelData.year === root._selYear
                    readonly property bool inMonth: modelData.isCurrentMonth

                    width: dayGrid.width / 7
                    height: 36

                    Rectangle {
                        anchors.centerIn: parent
                        width: 32
                        height: 32
                        radius: 16
                        color: dayCell.isSelected ? Theme.rose
                            : (dayHover.hovered && dayCell.inMonth ? Theme.roseLight : "transparent")
                        border.width: dayCell.isToday && !dayCell.isSelected ? 1.5 : 0
                        border.color: Theme.rose
                        scale: dayCell.isSelected ? 1.0 : (dayHover.hovered ? 1.05 : 1.0)

                        Behavior on color { ColorAnimation { duration: Theme.animFast } }
                        Behavior on border.width { NumberAnimation { duration: Theme.animFast } }
                        Behavior on scale {
                            NumberAnimation { duration: Theme.animFast; easing.type: Easing.OutCubic }
                        }
                    }

                    Text {
                        anchors.centerIn: parent
                        text: dayCell.modelData.day
                        font.family: Theme.fontBody
                        font.pixelSize: 12
                        font.weight: dayCell.isToday || dayCell.isSelected ? Font.DemiBold : Font.Normal
                        color: dayCell.isSelected ? "#FFFFFF"
                            : (dayCell.inMonth ? Theme.textPrimary : Theme.textMuted)

                        Behavior on color { ColorAnimation { duration: Theme.animFast } }
                    }

                    TapHandler {
                        gesturePolicy: TapHandler.ReleaseWithinBounds
                        onTapped: root._pick(dayCell.modelData)
                    }

                    HoverHandler {
                        id: dayHover
                        cursorShape: Qt.PointingHandCursor
                    }
                }
            }
        }
    }
}

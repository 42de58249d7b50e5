import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import TandryPlanner
import "../widgets/util.js" as U

// The calendar: a toolbar over five views of the selected date. The date and the view mode
// live in the calendar model, so a change made elsewhere shows here at once.
Item {
    id: root
    objectName: "calendarPage"

    readonly property var _viewModeLabels: ["Month", "Week", "Day", "Year", "Agenda"]
    readonly property var _dayNames: ["Sunday", "Monday", "Tuesday", "Wednesday", "Thursday",
                                      "Friday", "Saturday"]
    readonly property var _monthNames: ["January", "February", "March", "April", "May", "June",
                                        "July", "August", "September", "October", "November",
                                        "December"]
    readonly property bool _compact: width < 1050
    readonly property bool _keysEnabled: visible && MainActions.window !== null
                                         && MainActions.dialogStack.length === 0

    function _selectedLocalDate() {
        return new Date(calendarVM.currentYear, calendarVM.currentMonth - 1, calendarVM.currentDay)
    }

    function _weekRange() {
        const sd = _selectedLocalDate()
        const offset = U.daysIntoWeek(sd, SettingsManager.firstDayOfWeek)
        const start = new Date(sd.getFullYear(), sd.getMonth(), sd.getDate() - offset)
        const end = new Date(start.getFullYear(), start.getMonth(), start.getDate() + 6)
        return [start, end]
    }

    function _titleMain() {
        switch (calendarVM.viewMode) {
        case 0:
            return calendarVM.currentMonthName
        case 1: {
            const range = _weekRange()
            const start = range[0]
            const end = range[1]
            let text = _monthNames[start.getMonth()].substring(0, 3) + " " + start.getDate() + " \u2013 "
            if (end.getMonth() !== start.getMonth())
                text += _monthNames[end.getMonth()].substring(0, 3) + " "
            return text + end.getDate()
        }
        case 2:
            return _dayNames[_selectedLocalDate().getDay()]
        case 3:
            return String(calendarVM.currentYear)
        default:
            return "Upcoming"
        }
    }

    function _titleSub() {
        switch (calendarVM.viewMode) {
        case 0:
            return String(calendarVM.currentYear)
        case 1:
            return String(_weekRange()[1].getFullYear())
        case 2: {
            const d = _selectedLocalDate()
            return _monthNames[d.getMonth()] + " " + d.getDate() + ", " + d.getFullYear()
        }
        case 3:
            return "Year at a glance"
        default:
            return "Your next few weeks"
        }
    }

    function _navigateBack() {
        _step(-1)
    }

    function _navigateForward() {
        _step(1)
    }

    function _step(direction) {
        switch (calendarVM.viewMode) {
        case 0: calendarVM.navigateMonth(direction); break
        case 1: calendarVM.navigateWeek(direction); break
        case 2: calendarVM.navigateDay(direction); break
        case 3: calendarVM.navigateMonth(12 * direction); break
        default: break
        }
    }

    function _openCreate(date, hour) {
        MainActions.openNewEvent(date, hour)
    }

    function _openEdit(eventId) {
        MainActions.openEditEvent(eventId)
    }


    ColumnLayout {
        anchors.fill: parent
        spacing: 12

        GlassCard {
            id: toolbar
            objectName: "calendarToolbar"
            Layout.fillWidth: true
            Layout.preferredHeight: 76
            padding: 0
            radius: Theme.radiusXLarge

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 22
                anchors.rightMargin: 14
                spacing: 6

                Column {
                    Layout.alignment: Qt.AlignVCenter
                    Layout.rightMargin: 10
                    spacing: -2

                    Text {
                        objectName: "titleMain"
                        text: {
                            // Every input of the titles, so a change of any of them re-runs them.
                            calendarVM.viewMode; calendarVM.currentYear; calendarVM.currentMonth
                            calendarVM.currentDay; calendarVM.currentMonthName
                            SettingsManager.firstDayOfWeek
                            return root._titleMain()
                        }
                        font: Theme.headingLarge
                        color: Theme.textPrimary
                    }
                    Text {
                        objectName: "titleSub"
                        text: {
                            calendarVM.viewMode; calendarVM.currentYear; calendarVM.currentMonth
                            calendarVM.currentDay; SettingsManager.firstDayOfWeek
                            return root._titleSub()
                        }
                        font: Theme.label
                        color: Theme.textMuted
                    }
                }

                TandryIconButton {
                    objectName: "previousButton"
                    icon: "caret-left"
                    size: 42
                    tooltip: "Previous (\u2190)"
                    visible: calendarVM.viewMode !== 4
                    onClicked: root._navigateBack()
                }
                TandryIconButton {
                    objectName: "nextButton"
                    icon: "caret-right"
                    size: 42
                    tooltip: "Next (\u2192)"
                    visible: calendarVM.viewMode !== 4
                    onClicked: root._navigateForward()
                }
                TandryButton {
                    objectName: "todayButton"
                    Layout.leftMargin: 4
                    text: "Today"
                    variant: "secondary"
                    compact: true
                    onClicked: calendarVM.goToToday()
                }

                Item {
                    Layout.fillWidth: true
                }

                SegmentedControl {
                    objectName: "viewSwitch"
                    model: root._compact ? ["M", "W", "D", "Y", "A"] : root._viewModeLabels
                    currentIndex: calendarVM.viewMode
                    onActivated: index => calendarVM.viewMode = index
                }

                TandryButton {
                    objectName: "newEventButton"
                    Layout.leftMargin: 8
                    icon: "plus"
                    variant: "primary"
                    text: root._compact ? "" : "New event"
                    onClicked: root._openCreate(root._selectedLocalDate(), -1)
                }
            }
        }

        Item {
            id: viewsArea
            Layout.fillWidth: true
            Layout.fillHeight: true

            StackLayout {
                id: viewStack
                objectName: "viewStack"
                anchors.fill: parent
                currentIndex: calendarVM.viewMode

                // A view is built the first time it is shown and kept from then on: the page
                // opens with the one view on show, and a hidden view keeps its state.
                component ViewSlot: Loader {
                    required property int viewIndex
                    readonly property bool _shown: calendarVM.viewMode === viewIndex

                    active: false
                    on_ShownChanged: if (_shown) active = true
                    Component.onCompleted: if (_shown) active = true
                }

                // The views other than the month are named by their file, so the page's first
                // visit neither loads nor compiles a view it does not show.
                component CardSlot: ViewSlot {
                    id: slot

                    required property string file
                    required property string viewName

                    sourceComponent: Component {
                        GlassCard {
                            radius: Theme.radiusXLarge
                            padding: 6

                            Loader {
                                id: view

                                anchors.fill: parent
                                source: slot.file
                                onLoaded: item.objectName = slot.viewName
                            }
                            Connections {
                                target: view.item
                                ignoreUnknownSignals: true
                                function onOpenEventDialog(eventId) { root._openEdit(eventId) }
                                function onCreateEventOnDate(eventDate, hour) { root._openCreate(eventDate, hour) }
                            }
                        }
                    }
                }

                ViewSlot {
                    viewIndex: 0
                    sourceComponent: MonthView {
                        objectName: "monthView"
                        onOpenEventDialog: eventId => root._openEdit(eventId)
                        onCreateEventOnDate: (eventDate, hour) => root._openCreate(eventDate, hour)
                    }
                }
                CardSlot { viewIndex: 1; file: "WeekView.qml"; viewName: "weekView" }
                CardSlot { viewIndex: 2; file: "DayView.qml"; viewName: "dayView" }
                CardSlot { viewIndex: 3; file: "YearView.qml"; viewName: "yearView" }
                CardSlot { viewIndex: 4; file: "AgendaView.qml"; viewName: "agendaView" }
            }

            Item {
                anchors.fill: parent
                z: 50

                DragHandler {
                    id: swipe
                    objectName: "swipe"

                    property real _dx: 0

                    target: null
                    enabled: calendarVM.viewMode !== 4
                    acceptedDevices: PointerDevice.TouchScreen | PointerDevice.TouchPad
                    xAxis.enabled: true
                    yAxis.enabled: false

                    onActiveChanged: {
                        if (active) {
                            _dx = 0
                            return
                        }
                        if (Math.abs(_dx) < 80)
                            return
                        if (_dx < 0)
                            root._navigateForward()
                        else
                            root._navigateBack()
                    }
                    onTranslationChanged: if (active) _dx = translation.x
                }
            }
        }
    }

    Shortcut {
        sequence: "Left"
        enabled: root._keysEnabled
        onActivated: root._navigateBack()
    }
    Shortcut {
        sequence: "Right"
        enabled: root._keysEnabled
        onActivated: root._navigateForward()
    }
    Shortcut {
        sequence: "T"
        enabled: root._keysEnabled
        onActivated: calendarVM.goToToday()
    }
    Repeater {
        model: ["M", "W", "D", "Y", "A"]
        delegate: Item {
            id: modeKey
            required property int index
            required property string modelData
            Shortcut {
                sequence: modeKey.modelData
                enabled: root._keysEnabled
                onActivated: calendarVM.viewMode = modeKey.index
            }
        }
    }
}

import QtQuick
import QtTest
import TandryPlanner

Item {
    id: root
    width: 400
    height: 400

    Component {
        id: pickerComponent
        TandryDatePicker {
            width: 300
            height: 312
        }
    }

    SignalSpy {
        id: dateSpy
        signalName: "dateSelected"
    }

    TestCase {
        name: "DatePicker"
        when: windowShown

        function init() {
            SettingsManager.firstDayOfWeek = 1
        }

        function cleanup() {
            SettingsManager.firstDayOfWeek = 1
        }

        function makePicker(selected) {
            const picker = createTemporaryObject(pickerComponent, root)
            if (selected)
                picker.selectedDate = selected
            dateSpy.clear()
            dateSpy.target = picker
            return picker
        }

        // Layouts place rebuilt cells on the next polish; wait for it before clicking.
        function settle(picker) {
            waitForItemPolished(findChild(picker, "dayGrid"))
            waitForItemPolished(findChild(picker, "todayChip").parent)
        }

        function cells(picker) {
            settle(picker)
            const grid = findChild(picker, "dayGrid")
            const out = []
            for (let i = 0; i < grid.children.length; ++i) {
                if (grid.children[i].modelData !== undefined)
                    out.push(grid.children[i])
            }
            compare(out.length, 42)
            return out
        }

        function ymd(record) {
            return [record.year, record.month + 1, record.day]
        }

        function test_grid_data() {
            return [
                { tag: "Jan 2025, Monday first", firstDay: 1, year: 2025, month: 0,
                  first: [2024, 12, 30], last: [2025, 2, 9], labels: ["Mon", "Sun"] },
                { tag: "Jan 2025, Sunday first", firstDay: 7, year: 2025, month: 0,
                  first: [2024, 12, 29], last: [2025, 2, 8], labels: ["Sun", "Sat"] },
                { tag: "Feb 2026, Sunday first", firstDay: 7, year: 2026, month: 1,
                  first: [2026, 2, 1], last: [2026, 3, 14], labels: ["Sun", "Sat"] },
                { tag: "Feb 2026, Monday first", firstDay: 1, year: 2026, month: 1,
                  first: [2026, 1, 26], last: [2026, 3, 8], labels: ["Mon", "Sun"] },
            ]
        }

        function test_grid(data) {
            SettingsManager.firstDayOfWeek = data.firstDay
            const picker = makePicker()
            picker.showMonthOf(new Date(data.year, data.month, 17))
            const model = picker._calendarModel
            compare(model.length, 42)
            compare(ymd(model[0]), data.first)
            compare(ymd(model[41]), data.last)
            compare(picker._dayLabels[0], data.labels[0])
            compare(picker._dayLabels[6], data.labels[1])
            // In-month flags cover exactly the month on show.
            const inMonth = model.filter(c => c.isCurrentMonth)
            compare(inMonth[0].day, 1)
            verify(inMonth.every(c => c.month === data.month && c.year === data.year))
            compare(findChild(picker, "monthTitle").text,
                    picker._monthNames[data.month] + " " + data.year)
        }

        function test_firstDayChangeRebuildsAtOnce() {
            const picker = makePicker()
            picker.showMonthOf(new Date(2026, 1, 1))
            compare(ymd(picker._calendarModel[0]), [2026, 1, 26])
            SettingsManager.firstDayOfWeek = 7
            compare(ymd(picker._calendarModel[0]), [2026, 2, 1])
            compare(picker._dayLabels[0], "Sun")
        }

        function test_neighbourDayTap() {
            const selected = new Date(2025, 0, 15, 10, 30)
            const picker = makePicker(selected)
            compare(picker._month, 0)
            const all = cells(picker)
            // 9 February 2025, the last cell, greyed.
            const trailing = all[41]
            verify(!trailing.inMonth)
            mouseClick(trailing)
            compare(dateSpy.count, 1)
            const reported = dateSpy.signalArguments[0][0]
            compare(reported.getFullYear(), 2025)
            compare(reported.getMonth(), 1)
            compare(reported.getDate(), 9)
            compare(reported.getHours(), 0)
            compare(reported.getMinutes(), 0)
            // The view follows the tapped day; the selection waits for the owner.
            compare(picker._month, 1)
            compare(picker.selectedDate.getDate(), 15)
            verify(cells(picker).every(c => !c.isSelected))

            // A leading day of the previous month goes back.
            const leading = cells(picker)[0]
            compare(ymd(leading.modelData), [2025, 1, 27])
            mouseClick(leading)
            compare(picker._month, 0)
            verify(leading !== cells(picker)[0])
            verify(cells(picker).some(c => c.isSelected))
        }

        function test_ownerBindingMarksDay() {
            const picker = makePicker(new Date(2025, 0, 15))
            picker.dateSelected.connect(d => picker.selectedDate = d)
            const day20 = cells(picker).find(c => c.inMonth && c.modelData.day === 20)
            mouseClick(day20)
            compare(picker.selectedDate.getDate(), 20)
            verify(day20.isSelected)
            compare(cells(picker).filter(c => c.isSelected).length, 1)
        }

        function test_monthNavigation() {
            const picker = makePicker(new Date(2025, 0, 15))
            mouseClick(findChild(picker, "previousButton"))
            compare(picker._year, 2024)
            compare(picker._month, 11)
            mouseClick(findChild(picker, "nextButton"))
            mouseClick(findChild(picker, "nextButton"))
            compare(picker._year, 2025)
            compare(picker._month, 1)
            compare(dateSpy.count, 0)
        }

        function test_todayChip() {
            const now = new Date()
            const picker = makePicker(now)
            const chip = findChild(picker, "todayChip")
            verify(!chip.visible)
            picker.showMonthOf(new Date(now.getFullYear() - 1, 5, 1))
            verify(chip.visible)
            settle(picker)
            mouseClick(chip)
            compare(dateSpy.count, 1)
            const reported = dateSpy.signalArguments[0][0]
            compare(reported.getDate(), now.getDate())
            compare(reported.getHours(), 0)
            compare(picker._month, now.getMonth())
            verify(!chip.visible)
        }

        function test_invalidValues() {
            const picker = makePicker(new Date(2025, 3, 2))
            picker.showMonthOf(null)
            picker.showMonthOf(new Date(NaN))
            picker.selectedDate = new Date(NaN)
            compare(picker._month, 3)
            verify(cells(picker).every(c => !c.isSelected))
        }
    }
}

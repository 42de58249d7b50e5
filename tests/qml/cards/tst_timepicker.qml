import QtQuick
import QtTest
import TandryPlanner

Item {
    id: root
    width: 400
    height: 300

    Component {
        id: pickerComponent
        TandryTimePicker { use24Hour: false }
    }

    SignalSpy {
        id: timeSpy
        signalName: "timeChanged"
    }

    TestCase {
        name: "TimePicker"
        when: windowShown

        function makePicker(props) {
            const picker = createTemporaryObject(pickerComponent, root, props)
            timeSpy.clear()
            timeSpy.target = picker
            return picker
        }

        function test_twelveHourHalves_data() {
            return [
                { tag: "9:15 PM", hours: 9, minutes: 15, half: "pmButton", expected: [21, 15] },
                { tag: "AM at 9:15 reports nothing", hours: 9, minutes: 15, half: "amButton", expected: null },
                { tag: "12:40 AM", hours: 12, minutes: 40, half: "amButton", expected: [0, 40] },
                { tag: "12:05 PM", hours: 0, minutes: 5, half: "pmButton", expected: [12, 5] },
                { tag: "PM at 23:59 reports nothing", hours: 23, minutes: 59, half: "pmButton", expected: null },
            ]
        }

        function test_twelveHourHalves(data) {
            const picker = makePicker({ hours: data.hours, minutes: data.minutes })
            mouseClick(findChild(picker, data.half))
            if (data.expected === null) {
                compare(timeSpy.count, 0)
            } else {
                compare(timeSpy.count, 1)
                compare(timeSpy.signalArguments[0][0], data.expected[0])
                compare(timeSpy.signalArguments[0][1], data.expected[1])
            }
            // A controlled input: the picker did not change its own value.
            compare(picker.hours, data.hours)
        }

        function test_twelveHourWheel_data() {
            return [
                { tag: "midnight", hours: 0, index: 11, pm: false },
                { tag: "morning", hours: 9, index: 8, pm: false },
                { tag: "noon", hours: 12, index: 11, pm: true },
                { tag: "afternoon", hours: 13, index: 0, pm: true },
                { tag: "late", hours: 23, index: 10, pm: true },
            ]
        }

        function test_twelveHourWheel(data) {
            const picker = makePicker({ hours: data.hours, minutes: 7 })
            const hourWheel = findChild(picker, "hourWheel")
            compare(hourWheel.count, 12)
            compare(hourWheel.currentIndex, data.index)
            compare(findChild(picker, "minuteWheel").currentIndex, 7)
            // The wheel stands on the time at once instead of spinning there.
            const current = hourWheel.currentItem
            fuzzyCompare(current.mapToItem(hourWheel, 0, current.height / 2).y, hourWheel.height / 2, 1)
            compare(findChild(picker, "pmButton").active, data.pm)
            compare(findChild(picker, "amButton").active, !data.pm)
        }

        function test_wheelsKeepTheHalf() {
            const picker = makePicker({ hours: 11, minutes: 30 })
            findChild(picker, "hourWheel").currentIndex = 11   // shows 12
            compare(timeSpy.count, 1)
            compare(timeSpy.signalArguments[0][0], 0)
            compare(timeSpy.signalArguments[0][1], 30)

            const evening = makePicker({ hours: 23, minutes: 30 })
            findChild(evening, "hourWheel").currentIndex = 11
            compare(timeSpy.count, 1)
            compare(timeSpy.signalArguments[0][0], 12)
        }

        function test_syncingReportsNothing() {
            const picker = makePicker({ hours: 9, minutes: 15 })
            // Owner feeding values in, and the owner's sync(), move the wheels silently.
            picker.hours = 18
            picker.minutes = 45
            picker.sync()
            picker.use24Hour = true
            compare(timeSpy.count, 0)
            compare(findChild(picker, "hourWheel").count, 24)
            compare(findChild(picker, "hourWheel").currentIndex, 18)
            compare(findChild(picker, "minuteWheel").currentIndex, 45)
            picker.use24Hour = false
            compare(findChild(picker, "hourWheel").currentIndex, 5)
            compare(timeSpy.count, 0)
        }

        function test_ownerFeedbackDoesNotReportAgain() {
            const picker = makePicker({ hours: 9, minutes: 15 })
            picker.timeChanged.connect((h, m) => { picker.hours = h; picker.minutes = m })
            findChild(picker, "minuteWheel").currentIndex = 20
            compare(timeSpy.count, 1)
            compare(picker.minutes, 20)
            mouseClick(findChild(picker, "pmButton"))
            compare(timeSpy.count, 2)
            compare(picker.hours, 21)
            compare(findChild(picker, "hourWheel").currentIndex, 8)
        }

        function test_twentyFourHourMode() {
            const picker = makePicker({ hours: 21, minutes: 5, use24Hour: true })
            const hourWheel = findChild(picker, "hourWheel")
            compare(hourWheel.count, 24)
            compare(hourWheel.currentIndex, 21)
            verify(!findChild(picker, "pmButton").parent.visible)
            hourWheel.currentIndex = 3
            compare(timeSpy.count, 1)
            compare(timeSpy.signalArguments[0][0], 3)
            compare(timeSpy.signalArguments[0][1], 5)
        }
    }
}

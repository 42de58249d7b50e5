import QtQuick
import QtTest
import "qrc:/qt/qml/TandryPlanner/qml/widgets/util.js" as U

// Every wording function against one table; run under several time zones.
TestCase {
    name: "Util"

    readonly property var palette: ["#p0", "#p1", "#p2", "#p3", "#p4", "#p5", "#p6", "#p7", "#p8",
                                    "#p9", "#p10", "#p11"]

    function pad(n) { return n < 10 ? "0" + n : "" + n }
    function day(offset) {
        const t = new Date()
        return new Date(t.getFullYear(), t.getMonth(), t.getDate() + offset, 15, 45)
    }
    function dayText(offset) {
        const d = day(offset)
        return d.getFullYear() + "-" + pad(d.getMonth() + 1) + "-" + pad(d.getDate())
    }
    function monthForm(offset) {
        const d = day(offset)
        return U.monthShort[d.getMonth()] + " " + d.getDate()
    }
    function minutes(m, s) { return (m * 60 + (s || 0)) * 1000 }
    function canvasSaying(answer) { return { courseColor: name => answer } }

    function test_wording_data() {
        return [
            { tag: "clock midnight 12h", fn: "clock", args: [0, 0, false], expected: "12:00 AM" },
            { tag: "clock midnight 24h", fn: "clock", args: [0, 0, true], expected: "00:00" },
            { tag: "clock noon 12h", fn: "clock", args: [12, 0, false], expected: "12:00 PM" },
            { tag: "clock noon 24h", fn: "clock", args: [12, 0, true], expected: "12:00" },
            { tag: "clock morning 12h", fn: "clock", args: [9, 5, false], expected: "9:05 AM" },
            { tag: "clock morning 24h", fn: "clock", args: [9, 5, true], expected: "09:05" },
            { tag: "clock last minute", fn: "clock", args: [23, 59, false], expected: "11:59 PM" },
            { tag: "clock after noon", fn: "clock", args: [12, 30, false], expected: "12:30 PM" },
            { tag: "clock after midnight 24h", fn: "clock", args: [0, 5, true], expected: "00:05" },
            { tag: "hourLabel midnight", fn: "hourLabel", args: [0, false], expected: "12 AM" },
            { tag: "hourLabel noon", fn: "hourLabel", args: [12, false], expected: "12 PM" },
            { tag: "hourLabel afternoon", fn: "hourLabel", args: [13, false], expected: "1 PM" },
            { tag: "hourLabel 24h", fn: "hourLabel", args: [7, true], expected: "07:00" },
            { tag: "shortClock midnight", fn: "shortClock", args: [0, 0, false], expected: "12am" },
            { tag: "shortClock noon", fn: "shortClock", args: [12, 0, false], expected: "12pm" },
            { tag: "shortClock with minutes", fn: "shortClock", args: [0, 30, false], expected: "12:30am" },
            { tag: "shortClock 24h", fn: "shortClock", args: [9, 0, true], expected: "09:00" },
            // 1 March 2026 is a Sunday.
            { tag: "Sunday in a Monday week", fn: "daysIntoWeek", args: [new Date(2026, 2, 1), 1], expected: 6 },
            { tag: "Sunday in a Sunday week", fn: "daysIntoWeek", args: [new Date(2026, 2, 1), 7], expected: 0 },
            { tag: "Monday in a Sunday week", fn: "daysIntoWeek", args: [new Date(2026, 2, 2), 7], expected: 1 },
            { tag: "first column of a Sunday week", fn: "weekdayAt", args: [0, 7], expected: 0 },
            { tag: "last column of a Sunday week", fn: "weekdayAt", args: [6, 7], expected: 6 },
            { tag: "last column of a Monday week", fn: "weekdayAt", args: [6, 1], expected: 0 },
            { tag: "time drops seconds", fn: "time", args: ["2024-10-22T18:30:59", false], expected: "6:30 PM" },
            { tag: "time 24h", fn: "time", args: ["2024-10-22T18:30:59", true], expected: "18:30" },
            { tag: "time in a spring-forward night", fn: "time", args: ["2024-03-10T01:15:00", true], expected: "01:15" },
            { tag: "dayKey", fn: "dayKey", args: [new Date(2024, 9, 22, 23, 59)], expected: 20241022 },
            { tag: "relativeDay today", fn: "relativeDay", args: [day(0)], expected: "Today" },
            { tag: "relativeDay tomorrow", fn: "relativeDay", args: [day(1)], expected: "Tomorrow" },
            { tag: "relativeDay yesterday", fn: "relativeDay", args: [day(-1)], expected: "Yesterday" },
            { tag: "relativeDay in two days", fn: "relativeDay", args: [day(2)], expected: U.dayShort[day(2).getDay()] },
            { tag: "relativeDay in six days", fn: "relativeDay", args: [day(6)], expected: U.dayShort[day(6).getDay()] },
            { tag: "relativeDay in a week", fn: "relativeDay", args: [day(7)], expected: monthForm(7) },
            { tag: "relativeDay two days back", fn: "relativeDay", args: [day(-2)], expected: monthForm(-2) },
            { tag: "relativeDay of a parsed day", fn: "relativeDay", args: [U.parseDay(dayText(1))], expected: "Tomorrow" },
            { tag: "countdown zero", fn: "countdown", args: [0], expected: "now" },
            { tag: "countdown past", fn: "countdown", args: [-5000], expected: "now" },
            { tag: "countdown under half a minute", fn: "countdown", args: [29000], expected: "in 0 min" },
            { tag: "countdown half a minute", fn: "countdown", args: [30000], expected: "in 1 min" },
            { tag: "countdown 59:29", fn: "countdown", args: [minutes(59, 29)], expected: "in 59 min" },
            { tag: "countdown 59:30", fn: "countdown", args: [minutes(59, 30)], expected: "in 1h" },
            { tag: "countdown 90 min", fn: "countdown", args: [minutes(90)], expected: "in 1h 30m" },
            { tag: "countdown 23h59m29s", fn: "countdown", args: [minutes(23 * 60 + 59, 29)], expected: "in 23h 59m" },
            { tag: "countdown 23h59m30s", fn: "countdown", args: [minutes(23 * 60 + 59, 30)], expected: "tomorrow" },
            { tag: "countdown just under 36h", fn: "countdown", args: [minutes(36 * 60) - 1], expected: "tomorrow" },
            { tag: "countdown 36h", fn: "countdown", args: [minutes(36 * 60)], expected: "in 2 days" },
            { tag: "dueLabel yesterday", fn: "dueLabel", args: [{ dueDate: dayText(-1), dueTime: "09:00", isCompleted: false }, false], expected: "Overdue \u00B7 Yesterday" },
            { tag: "dueLabel ten days ago", fn: "dueLabel", args: [{ dueDate: dayText(-10), dueTime: "", isCompleted: false }, false], expected: "Overdue \u00B7 " + monthForm(-10) },
            { tag: "dueLabel completed and late", fn: "dueLabel", args: [{ dueDate: dayText(-1), dueTime: "", isCompleted: true }, false], expected: "Overdue \u00B7 Yesterday" },
            { tag: "dueLabel today 12h", fn: "dueLabel", args: [{ dueDate: dayText(0), dueTime: "23:59", isCompleted: false }, false], expected: "Today 11:59 PM" },
            { tag: "dueLabel today 24h", fn: "dueLabel", args: [{ dueDate: dayText(0), dueTime: "23:59", isCompleted: false }, true], expected: "Today 23:59" },
            { tag: "dueLabel tomorrow", fn: "dueLabel", args: [{ dueDate: dayText(1), dueTime: "", isCompleted: false }, false], expected: "Tomorrow" },
            { tag: "dueLabel no date", fn: "dueLabel", args: [{ dueDate: "", dueTime: "10:00", isCompleted: false }, false], expected: "" },
            { tag: "isOverdue completed long ago", fn: "isOverdue", args: [{ dueDate: dayText(-40), isCompleted: true }], expected: false },
            { tag: "isOverdue today at a past time", fn: "isOverdue", args: [{ dueDate: dayText(0), dueTime: "00:00", isCompleted: false }], expected: false },
            { tag: "isOverdue yesterday", fn: "isOverdue", args: [{ dueDate: dayText(-1), dueTime: "", isCompleted: false }], expected: true },
            { tag: "isOverdue no date", fn: "isOverdue", args: [{ dueDate: "", isCompleted: false }], expected: false },
            // A caller's own clock (one minute after a fixed midnight) decides what today is.
            { tag: "relativeDay by the caller's clock", fn: "relativeDay", args: [new Date(2024, 9, 22, 9), new Date(2024, 9, 23, 0, 1)], expected: "Yesterday" },
            { tag: "dueLabel by the caller's clock", fn: "dueLabel", args: [{ dueDate: "2024-10-23", dueTime: "09:30", isCompleted: false }, false, new Date(2024, 9, 23, 0, 1)], expected: "Today 9:30 AM" },
            { tag: "dueLabel overdue by the caller's clock", fn: "dueLabel", args: [{ dueDate: "2024-10-22", dueTime: "", isCompleted: false }, false, new Date(2024, 9, 23, 0, 1)], expected: "Overdue \u00B7 Yesterday" },
            { tag: "isOverdue by the caller's clock", fn: "isOverdue", args: [{ dueDate: "2024-10-22", isCompleted: false }, new Date(2024, 9, 23, 0, 1)], expected: true },
            { tag: "isOverdue the day before, by the caller's clock", fn: "isOverdue", args: [{ dueDate: "2024-10-22", isCompleted: false }, new Date(2024, 9, 22, 23, 59)], expected: false },
            { tag: "courseColor abc", fn: "courseColor", args: ["abc", palette, null], expected: "#p6" },
            { tag: "courseColor empty name", fn: "courseColor", args: ["", palette, null], expected: "#p0" },
            { tag: "courseColor empty palette", fn: "courseColor", args: ["abc", [], null], expected: "#E36F98" },
            { tag: "courseColor feed wins", fn: "courseColor", args: ["abc", palette, canvasSaying("#123456")], expected: "#123456" },
            { tag: "courseColor feed silent", fn: "courseColor", args: ["abc", palette, canvasSaying("")], expected: "#p6" },
            // 31 * h overflows 2^32 after a few letters: the unsigned wrap keeps the pick in range.
            { tag: "courseColor long name wraps", fn: "courseColor", args: ["Organic Chemistry II Lab", palette, null], expected: palette[wrappedHash("Organic Chemistry II Lab") % 12] },
        ]
    }

    function wrappedHash(text) {
        let h = 0
        for (let i = 0; i < text.length; ++i)
            h = (h * 31 + text.charCodeAt(i)) % 4294967296
        return h
    }

    function test_wording(row) {
        compare(U[row.fn].apply(null, row.args), row.expected)
    }

    // A day text is local midnight of that day in every zone, daylight-saving days included.
    function test_parseDay_data() {
        return [
            { tag: "plain day", text: "2024-10-22", y: 2024, m: 9, d: 22 },
            { tag: "spring forward", text: "2024-03-10", y: 2024, m: 2, d: 10 },
            { tag: "southern spring forward", text: "2024-09-29", y: 2024, m: 8, d: 29 },
            { tag: "date-time text", text: "2024-11-03T18:30:00", y: 2024, m: 10, d: 3 },
        ]
    }

    function test_parseDay(row) {
        const d = U.parseDay(row.text)
        compare([d.getFullYear(), d.getMonth(), d.getDate(), d.getHours(), d.getMinutes()],
                [row.y, row.m, row.d, 0, 0])
    }
}

.pragma library

// Date and time wording shared by every screen. Stateless: callers pass the 24-hour choice,
// the colour palette and the feed service in.

var dayShort = ["Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"]
var monthShort = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"]
var monthLong = ["January", "February", "March", "April", "May", "June", "July", "August",
                 "September", "October", "November", "December"]

// A colour as "rrggbb", its alpha left out.
function hexRgb(c) {
    return [c.r, c.g, c.b].map(v => ("0" + Math.round(v * 255).toString(16)).slice(-2)).join("")
}

function pad2(n) {
    return n < 10 ? "0" + n : "" + n
}

// The clock texts and the week start are the native side's (DateWords), which the models and
// the month chips use too; a shared script sees SettingsManager only in the global object.
function clock(h, m, use24) {
    return SettingsManager.clockText(h, m, use24)
}

// A whole hour of a time grid: "9 AM", "12 PM" or "09:00".
function hourLabel(h, use24) {
    return SettingsManager.hourText(h, use24)
}

// The short form of grids and blocks: "9am", "9:05pm" or "09:05".
function shortClock(h, m, use24) {
    return SettingsManager.shortClockText(h, m, use24)
}

// Days from the first day of `d`'s week (`firstDayOfWeek` 1 Monday to 7 Sunday) to `d`.
function daysIntoWeek(d, firstDayOfWeek) {
    return SettingsManager.daysIntoWeek(d.getDay(), firstDayOfWeek)
}

// The script weekday (0 Sunday to 6 Saturday) of a week's column 0 to 6.
function weekdayAt(column, firstDayOfWeek) {
    return SettingsManager.weekdayAt(column, firstDayOfWeek) % 7
}

// Reads a stored date-time text as local wall-clock time; a text with a zone is converted.
function parseLocal(iso) {
    var s = String(iso)
    var m = s.match(/^(\d+)-(\d+)-(\d+)[T ](\d+):(\d+)(?::(\d+))?(?:\.\d+)?$/)
    if (m)
        return new Date(parseInt(m[1], 10), parseInt(m[2], 10) - 1, parseInt(m[3], 10),
                        parseInt(m[4], 10), parseInt(m[5], 10), m[6] ? parseInt(m[6], 10) : 0)
    return new Date(s)
}

function time(iso, use24) {
    var d = parseLocal(iso)
    return clock(d.getHours(), d.getMinutes(), use24)
}

function dayKey(d) {
    return d.getFullYear() * 10000 + (d.getMonth() + 1) * 100 + d.getDate()
}

function _midnight(d) {
    return new Date(d.getFullYear(), d.getMonth(), d.getDate())
}

// `now` (optional) is the caller's clock; the system clock when it is missing.
function _today(now) {
    return _midnight(now instanceof Date ? now : new Date())
}

function relativeDay(d, now) {
    var today = _today(now)
    var target = _midnight(d)
    var diff = Math.round((target.getTime() - today.getTime()) / 86400000)
    if (diff === 0)
        return "Today"
    if (diff === 1)
        return "Tomorrow"
    if (diff === -1)
        return "Yesterday"
    if (diff >= 2 && diff <= 6)
        return dayShort[d.getDay()]
    return monthShort[d.getMonth()] + " " + d.getDate()
}

function countdown(ms) {
    if (ms <= 0)
        return "now"
    var mins = Math.floor(ms / 60000 + 0.5)
    if (mins < 60)
        return "in " + mins + " min"
    var hours = Math.floor(mins / 60)
    var rem = mins % 60
    if (hours < 24)
        return "in " + hours + "h" + (rem !== 0 ? " " + rem + "m" : "")
    var days = Math.floor(ms / 86400000 + 0.5)
    return days === 1 ? "tomorrow" : "in " + days + " days"
}

function parseDay(s) {
    var parts = String(s).split("-")
    return new Date(parseInt(parts[0], 10), parseInt(parts[1], 10) - 1, parseInt(parts[2], 10))
}

function dueLabel(task, use24, now) {
    if (!task || !task.dueDate)
        return ""
    var d = parseDay(task.dueDate)
    var label = relativeDay(d, now)
    if (d.getTime() < _today(now).getTime())
        return "Overdue \u00B7 " + label
    if (task.dueTime) {
        var hm = String(task.dueTime).split(":")
        label += " " + clock(parseInt(hm[0], 10), parseInt(hm[1], 10), use24)
    }
    return label
}

function isOverdue(task, now) {
    if (!task || !task.dueDate || task.isCompleted)
        return false
    return parseDay(task.dueDate).getTime() < _today(now).getTime()
}

function courseColor(name, palette, canvas) {
    if (canvas) {
        var answer = canvas.courseColor(name)
        if (answer)
            return answer
    }
    var text = name === undefined || name === null ? "" : String(name)
    var h = 0
    for (var i = 0; i < text.length; ++i)
        h = ((h * 31) + text.charCodeAt(i)) >>> 0
    if (palette && palette.length > 0)
        return palette[h % palette.length]
    return "#E36F98"
}

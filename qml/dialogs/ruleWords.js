.pragma library

// Words and small conversions shared by the event editor and the repeat and reminder dialogs.

var monthNames = ["January", "February", "March", "April", "May", "June", "July", "August",
                  "September", "October", "November", "December"]
var dayKeys = ["mon", "tue", "wed", "thu", "fri", "sat", "sun"]
var dayLabels = ["M", "T", "W", "T", "F", "S", "S"]
var unitWords = { "daily": "day", "weekly": "week", "monthly": "month", "yearly": "year" }

function pad2(n) {
    return n < 10 ? "0" + n : "" + n
}

function ordinal(n) {
    var v = n % 100
    var suffixes = ["th", "st", "nd", "rd"]
    var suffix = suffixes[(v - 20) % 10] || suffixes[v] || "th"
    return n + suffix
}

function unitWord(frequency) {
    return unitWords[frequency] || "week"
}

// "March 5, 2026", whatever the date-format setting says.
function longDate(d) {
    return monthNames[d.getMonth()] + " " + d.getDate() + ", " + d.getFullYear()
}

// A stored "yyyy-MM-dd" read as a local calendar day; the script's own parser would read a
// date-only text as UTC and land on the previous day west of Greenwich.
function parseDay(text) {
    var parts = String(text).split("-")
    if (parts.length !== 3)
        return null
    var d = new Date(parseInt(parts[0], 10), parseInt(parts[1], 10) - 1, parseInt(parts[2], 10))
    return isNaN(d.getTime()) ? null : d
}

function dayText(d) {
    return d.getFullYear() + "-" + pad2(d.getMonth() + 1) + "-" + pad2(d.getDate())
}

function yearLater(d) {
    var later = new Date(d.getTime())
    later.setFullYear(later.getFullYear() + 1)
    return later
}

function selectedDaysText(selected) {
    return dayKeys.filter(function (k) { return selected && selected[k] === true }).join(",")
}

function daysFromText(text) {
    var set = {}
    String(text || "").split(",").forEach(function (piece) {
        var key = piece.trim().toLowerCase()
        if (key !== "")
            set[key] = true
    })
    return set
}

// The rule in words: "Every 2 weeks, on Mon, Wed, 10 times".
function summary(rule) {
    var unit = unitWord(rule.frequency)
    var parts = [rule.interval === 1 ? "Every " + unit : "Every " + rule.interval + " " + unit + "s"]
    if (rule.frequency === "weekly") {
        var names = dayKeys.filter(function (k) { return rule.days && rule.days[k] === true })
                           .map(function (k) { return k.charAt(0).toUpperCase() + k.slice(1) })
        if (names.length > 0)
            parts.push("on " + names.join(", "))
    } else if (rule.frequency === "monthly") {
        parts.push("on the " + ordinal(rule.dayOfMonth))
    } else if (rule.frequency === "yearly") {
        var month = monthNames[rule.monthOfYear - 1]
        parts.push("on " + (month ? month + " " : "") + ordinal(rule.dayOfMonth))
    }
    if (rule.endType === "after_count")
        parts.push(rule.endCount + " time" + (rule.endCount === 1 ? "" : "s"))
    else if (rule.endType === "until_date" && rule.endDate)
        parts.push("until " + longDate(rule.endDate))
    return parts.join(", ")
}

// The words on an active-reminder chip: "At event time", "1h 30m before", "1d 12h before".
function offsetText(m) {
    if (m === 0)
        return "At event time"
    if (m < 60)
        return m + " min before"
    if (m < 1440) {
        var h = Math.floor(m / 60)
        var r = m % 60
        return r === 0 ? h + (h === 1 ? " hour" : " hours") + " before" : h + "h " + r + "m before"
    }
    var d = Math.floor(m / 1440)
    var rh = Math.floor((m % 1440) / 60)
    return rh === 0 ? d + (d === 1 ? " day" : " days") + " before" : d + "d " + rh + "h before"
}

// A copy of the list with every entry equal to value dropped, or value appended when none was.
function toggled(list, value) {
    var kept = list.filter(function (x) { return x !== value })
    if (kept.length === list.length)
        kept.push(value)
    return kept
}

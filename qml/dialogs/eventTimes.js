.pragma library
.import "ruleWords.js" as Words

// Local days and clock times as the event editor reads, compares and writes them.

function midnight(d) {
    return new Date(d.getFullYear(), d.getMonth(), d.getDate())
}

// The local moment a day and clock time name. A clock time that the spring-forward gap skips
// lands as far past the gap as it lay inside it (02:30 becomes 03:30), as the model does.
function localAt(day, h, m) {
    const y = day.getFullYear(), mo = day.getMonth(), d = day.getDate()
    const plain = new Date(y, mo, d, h, m)
    if (plain.getHours() === h && plain.getMinutes() === m && plain.getDate() === d)
        return plain
    const offsetBefore = new Date(y, mo, d - 1, h, m).getTimezoneOffset()
    return new Date(Date.UTC(y, mo, d, h, m) + offsetBefore * 60000)
}

// "2026-03-10T09:00:00" for a day and clock time, as stored.
function isoText(date, hour, minute) {
    const t = localAt(date, hour, minute)
    return t.getFullYear() + "-" + Words.pad2(t.getMonth() + 1) + "-" + Words.pad2(t.getDate())
            + "T" + Words.pad2(t.getHours()) + ":" + Words.pad2(t.getMinutes()) + ":00"
}

function daysBetween(a, b) {
    return Math.round((Date.UTC(b.getFullYear(), b.getMonth(), b.getDate())
                       - Date.UTC(a.getFullYear(), a.getMonth(), a.getDate())) / 86400000)
}

// The day and clock time of a stored "YYYY-MM-DDTHH:MM..." text, or null.
function readDateTime(text) {
    const match = String(text).match(/^(\d+)-(\d+)-(\d+)[T ](\d+):(\d+)/)
    if (!match)
        return null
    return {
        day: new Date(parseInt(match[1], 10), parseInt(match[2], 10) - 1, parseInt(match[3], 10)),
        hour: parseInt(match[4], 10),
        minute: parseInt(match[5], 10)
    }
}

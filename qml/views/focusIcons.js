.pragma library

// The emoji drawn for a focus preset's icon name, shared by the focus page, the preset library
// and the preset editor (which keeps the order of this table for its tiles). Mail, coffee and
// heart are text symbols in the usual fonts, not colour pictures: whatever draws them gives its
// text the theme's ink, or they come out black on a dark tile.
const iconOptions = [
    { name: "mail", emoji: "\u2709" },
    { name: "target", emoji: "\uD83C\uDFAF" },
    { name: "coffee", emoji: "\u2615" },
    { name: "users", emoji: "\uD83D\uDC65" },
    { name: "activity", emoji: "\uD83C\uDFC3" },
    { name: "book", emoji: "\uD83D\uDCD6" },
    { name: "clipboard", emoji: "\uD83D\uDCCB" },
    { name: "palette", emoji: "\uD83C\uDFA8" },
    { name: "star", emoji: "\u2B50" },
    { name: "heart", emoji: "\u2665" }
]

const iconMap = (function () {
    const map = {}
    for (const option of iconOptions)
        map[option.name] = option.emoji
    return map
})()

const fallbackEmoji = "\uD83C\uDFAF"

// An unknown name shows its first character in upper case; code points above U+FFFF stay whole.
function emojiFor(iconName) {
    if (iconName === undefined || iconName === null || iconName === "")
        return fallbackEmoji
    const name = String(iconName)
    if (Object.prototype.hasOwnProperty.call(iconMap, name))
        return iconMap[name]
    return String.fromCodePoint(name.codePointAt(0)).toUpperCase()
}

// 45 -> "45m", 120 -> "2h", 90 -> "1h 30m".
function duration(totalMinutes) {
    const minutes = Math.max(0, Math.floor(Number(totalMinutes) || 0))
    if (minutes < 60)
        return minutes + "m"
    const h = Math.floor(minutes / 60)
    const m = minutes % 60
    return m === 0 ? h + "h" : h + "h " + m + "m"
}

// The template dialog's wording: 45 -> "45 min", otherwise as duration().
function durationLong(totalMinutes) {
    const minutes = Math.max(0, Math.floor(Number(totalMinutes) || 0))
    return minutes < 60 ? minutes + " min" : duration(minutes)
}

// 1 -> "1 task", 3 -> "3 tasks".
function plural(n, word) {
    return n + " " + word + (n === 1 ? "" : "s")
}

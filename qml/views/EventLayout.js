.pragma library

// Side-by-side layout of one day's timed events for the hour grids. Events linked by overlaps
// form a cluster with its own column count, so one clash does not narrow the rest of the day;
// inside a cluster each event takes the leftmost column that is free when it starts. Every event
// takes at least half an hour of layout space. Pure: reads its argument, touches nothing else.

var TOLERANCE = 0.001

function layout(events) {
    if (!events || events.length === 0)
        return []

    var items = []
    for (var i = 0; i < events.length; ++i) {
        var ev = events[i]
        var s = ev.startHour !== undefined && ev.startHour !== null ? ev.startHour : 0
        var e = ev.endHour
        if (e === undefined || e === null || e <= s)
            e = s + Math.max(ev.durationMinutes || 0, 30) / 60
        items.push({ data: ev, startH: s, endH: Math.max(e, s + 0.5), col: 0, totalCols: 1 })
    }
    items.sort(function (a, b) {
        var byStart = a.startH - b.startH
        return byStart !== 0 ? byStart : b.endH - a.endH
    })

    var cluster = []
    var columnEnds = []
    var clusterEnd = -1
    function close() {
        for (var k = 0; k < cluster.length; ++k)
            cluster[k].totalCols = columnEnds.length
    }
    for (var j = 0; j < items.length; ++j) {
        var r = items[j]
        if (r.startH >= clusterEnd - TOLERANCE) {
            close()
            cluster = []
            columnEnds = []
            clusterEnd = -1
        }
        var placed = false
        for (var c = 0; c < columnEnds.length; ++c) {
            if (r.startH >= columnEnds[c] - TOLERANCE) {
                r.col = c
                columnEnds[c] = r.endH
                placed = true
                break
            }
        }
        if (!placed) {
            r.col = columnEnds.length
            columnEnds.push(r.endH)
        }
        cluster.push(r)
        clusterEnd = Math.max(clusterEnd, r.endH)
    }
    close()
    return items
}

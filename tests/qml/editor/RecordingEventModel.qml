import QtQml

// Stand-in for the event view model: records every call with a copy of its arguments and
// answers as the test scripts it. Unscripted writes succeed; reads come from `events`,
// `rules`, `reminders` and `counts`.
QtObject {
    id: model

    property var calls: []
    property var answers: ({})
    property var failures: ({})
    property var events: ({})
    property var rules: ({})
    property var reminders: ({})
    property var counts: ({})
    property int nextId: 100

    signal operationFailed(string message)

    function reset() {
        calls = []
        answers = {}
        failures = {}
        events = {}
        rules = {}
        reminders = {}
        counts = {}
        nextId = 100
    }

    function names() {
        return calls.map(c => c.name)
    }

    function call(name) {
        return calls.find(c => c.name === name)
    }

    function _record(name, args, fallback) {
        calls = calls.concat([{ name: name, args: JSON.parse(JSON.stringify(args)) }])
        if (failures[name] !== undefined)
            operationFailed(failures[name])
        const answer = answers[name]
        return answer === undefined ? fallback : answer
    }

    function getEvent(id) { return _record("getEvent", [id], events[id] || {}) }
    function getRecurrenceRule(id) { return _record("getRecurrenceRule", [id], rules[id] || {}) }
    function getRemindersForEvent(id) { return _record("getRemindersForEvent", [id], reminders[id] || []) }
    function seriesCount(id) { return _record("seriesCount", [id], id > 0 ? (counts[id] || 0) : 0) }
    function createEvent(data) { return _record("createEvent", [data], nextId++) }
    function createEventSeries(data, rule, offsets) { return _record("createEventSeries", [data, rule, offsets], nextId++) }
    function createRecurrenceRule(rule) { return _record("createRecurrenceRule", [rule], nextId++) }
    function deleteRecurrenceRule(id) { _record("deleteRecurrenceRule", [id], undefined) }
    function createRecurrenceInstances(first, rule, offsets) { _record("createRecurrenceInstances", [first, rule, offsets], undefined) }
    function setRemindersForEvent(id, offsets, start) { _record("setRemindersForEvent", [id, offsets, start], undefined) }
    function updateEvent(id, data) { return _record("updateEvent", [id, data], true) }
    function updateFollowing(id, data, rule, offsets) { return _record("updateFollowing", [id, data, rule, offsets], true) }
    function updateEventSeries(id, data, offsets) { return _record("updateEventSeries", [id, data, offsets], true) }
    function deleteEvent(id) { return _record("deleteEvent", [id], true) }
    function deleteFollowing(id) { return _record("deleteFollowing", [id], true) }
    function deleteSeries(id) { return _record("deleteSeries", [id], true) }
}

/*
 * Creates, edits, moves and deletes events and repeating series for the interface, and announces
 * due reminders from a timer. A series is one rule plus a real event row for each occurrence,
 * written ahead to a horizon; series without an end are topped up as today moves on. Occurrences
 * moved to another day or taken out are recorded as exceptions, which keeps the top-up from
 * writing them again. Writes to a whole series run in one SqlTransaction, and after the commit
 * reload() marks the allEvents() cache stale and tells listeners to read again.
 */
#include "models/EventViewModel.h"

#include <QDebug>
#include <QTimer>

#include <algorithm>
#include <optional>

#include "appearance/SettingsManager.h"
#include "data/Database.h"
#include "data/Reminder.h"
#include "data/WriteGate.h"
#include "models/Clock.h"
#include "models/EventMaps.h"
#include "models/PreviousRows.h"
#include "models/RecurrenceExpander.h"
#include "models/SqlTransaction.h"

namespace {

constexpr int kReminderIntervalMs = 30000;
// The first check comes soon after construction, so that a reminder that is already due need not
// wait for the full 30-second interval.
constexpr int kFirstReminderCheckMs = 3000;
// A start that leaves the series' top-up for the window's first frame writes it by then anyway.
constexpr int kSeriesTopUpLatestMs = 3000;

const QString kNever = QStringLiteral("never");
const QString kAfterCount = QStringLiteral("after_count");
const QString kUntilDate = QStringLiteral("until_date");

bool isOnGrid(const RecurrenceRule &rule, const QDate &anchor)
{
    // Expands the rule over the anchor day alone. The result is empty when the first event lies
    // off its own rule, such as a Wednesday event with a rule for Mondays.
    return !RecurrenceExpander::occurrences(rule, anchor, anchor, anchor).isEmpty();
}

bool hasClockChange(const QDate &date)
{
    // The UTC offset at the start and at the end of a day differs only if the clocks change within
    // it.
    return date.startOfDay().offsetFromUtc() != date.endOfDay().offsetFromUtc();
}

// The row that shows the series' clock time: its first, unless the clocks change on that day
// (a time in the spring-forward gap is stored past it).
const Event &seriesClockRow(const QList<Event> &rows)
{
    // If the clocks change on the day of each row, the first row has to do. The list must not be
    // empty, since constFirst() needs an element.
    const auto steady = std::find_if(rows.cbegin(), rows.cend(), [](const Event &row) {
        return !hasClockChange(row.startTime.toLocalTime().date());
    });
    return steady != rows.cend() ? *steady : rows.constFirst();
}

// The date a series' first row fixes its grid with, given the day that row was moved from.
QDate anchorOf(const Event &first, const QDate &movedFrom)
{
    // An invalid movedFrom means the row was not moved. Without the original day, a weekly series
    // whose first row went from Monday to Tuesday would be expanded from the wrong day.
    return movedFrom.isValid() ? movedFrom : first.startTime.toLocalTime().date();
}

// Where "this and following" cuts the old series: after the event as stored, or, when the
// edit moves it to an earlier day, from that day on, so no old occurrence stays beside the new.
QDateTime seriesCut(const Event &stored, const Event &edited)
{
    if (edited.startTime >= stored.startTime)
        return stored.startTime;
    // One second before the new day begins: an event moved from the 10th to the 8th cuts at
    // 23:59:59 on the 7th, so old occurrences on the 8th and 9th go too.
    return EventMaps::localAt(edited.startTime.toLocalTime().date(), QTime(0, 0)).addSecs(-1);
}

// Whether two reads of an event give the same map.
bool sameRow(const Event &a, const Event &b)
{
    // allEvents() reuses the earlier map when this returns true, so a field that toMap() puts into
    // the map must be compared here, or its changes would not show.
    return a.id == b.id && a.allDay == b.allDay && a.categoryId == b.categoryId &&
           a.priority == b.priority && a.recurrenceId == b.recurrenceId &&
           PreviousRows::sameStamp(a.startTime, b.startTime) &&
           PreviousRows::sameStamp(a.endTime, b.endTime) && a.title == b.title &&
           a.description == b.description && a.location == b.location && a.color == b.color &&
           a.notes == b.notes && a.source == b.source && a.externalId == b.externalId &&
           a.icon == b.icon;
}

// An event's reminders, one per offset before its start; one whose time has passed already is
// stored as fired, so it is never announced.
QList<Reminder> remindersFor(int eventId, const QDateTime &start, const QList<int> &offsets,
                             const QDateTime &now)
{
    QList<Reminder> reminders;
    reminders.reserve(offsets.size());
    for (int offset : offsets) {
        Reminder reminder;
        reminder.eventId = eventId;
        reminder.taskId = -1;
        // Offsets are minutes before the start: 30 puts the reminder 1800 seconds earlier. The
        // 60LL makes the product 64 bits wide, so a large offset does not overflow int.
        reminder.remindAt = start.addSecs(-60LL * offset);
        reminder.offsetMinutes = offset;
        reminder.type = QStringLiteral("notification");
        reminder.isFired = reminder.remindAt < now;
        reminders.append(reminder);
    }
    return reminders;
}

} // namespace

EventViewModel::EventViewModel(QObject *parent, SeriesTopUp topUp)
    : QObject(parent)
    , m_events(Database::instance().connection())
    , m_rules(Database::instance().connection())
    , m_exceptions(Database::instance().connection())
    , m_reminders(Database::instance().connection())
{
    // Comes before the series check and the first reload(), so that both work on the timestamps as
    // this call leaves them.
    m_events.normalizeUtcTimestamps();
    // Almost every start finds each series reaching months past what the first screen shows:
    // one read tells, and the top-up's few statements per series wait until the window shows.
    if (topUp == SeriesTopUp::Now ||
        m_events.seriesStopsBefore(kNever, Clock::today().addDays(kFirstScreenReachDays + 1)))
        extendOpenEndedSeries();
    else
        leaveSeriesTopUpForLater();
    reload();

    m_reminderTimer = new QTimer(this);
    connect(m_reminderTimer, &QTimer::timeout, this, &EventViewModel::checkReminders);
    m_reminderTimer->start(kReminderIntervalMs);
    QTimer::singleShot(kFirstReminderCheckMs, this, &EventViewModel::checkReminders);
}

EventViewModel::~EventViewModel() = default;

// ---------------------------------------------------------------------------------------------
// Single events

QVariantList EventViewModel::allEvents() const
{
    // The cache is filled on demand: reload() only sets the flag, and however many changes come
    // before the next call, the table is read once.
    if (!m_allEventsStale)
        return m_allEvents;
    QList<Event> rows = m_events.findAll();
    const QByteArray zone = qgetenv("TZ");
    // The maps hold local times, so after a change of time zone an unchanged row still needs a new
    // map. Clearing the old rows forces every map to be built again.
    if (zone != m_mappedZone)
        m_mappedRows.clear();
    PreviousRows::Positions positions(m_mappedRows);
    QVariantList maps;
    maps.reserve(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const Event &row = rows.at(i);
        // Looks up where the same event stood in the previous read; a negative position means it
        // is new. An unchanged row takes over its old map, which saves building it again.
        const qsizetype old = positions.of(i, row.id);
        maps.append(old >= 0 && sameRow(m_mappedRows.at(old), row) ? m_allEvents.at(old)
                                                                   : EventMaps::toMap(row));
    }
    // m_allEvents and m_mappedRows must be replaced together, because the same index in both has
    // to mean the same event at the next rebuild.
    m_allEvents = std::move(maps);
    m_mappedRows = std::move(rows);
    m_mappedZone = zone;
    m_allEventsStale = false;
    return m_allEvents;
}

QVariantMap EventViewModel::getEvent(int id)
{
    // Reads the table and not the allEvents() cache; an unknown id gives an empty map.
    const auto event = m_events.findById(id);
    return event ? EventMaps::toMap(*event) : QVariantMap();
}

int EventViewModel::createEvent(const QVariantMap &data)
{
    const Event event = EventMaps::fromMap(data);
    if (!validateEvent(event))
        return -1;
    const int id = m_events.create(event);
    if (id < 1) {
        emit operationFailed(tr("Couldn't save the event. Please try again."));
        return -1;
    }
    // The reload comes before the signal, so a listener of eventCreated that asks for allEvents()
    // already finds the new row.
    reload();
    emit eventCreated(id);
    return id;
}

bool EventViewModel::updateEvent(int id, const QVariantMap &data)
{
    Event event = EventMaps::fromMap(data);
    // fromMap() sets the id to -1, so the real one is put back before the update.
    event.id = id;
    if (!validateEvent(event))
        return false;
    // The stored row must be read before the update: its old start and old series decide what has
    // to be recorded below.
    const auto stored = m_events.findById(id);
    SqlTransaction transaction(Database::instance().connection());
    // Also true when the map has no recurrenceId, because that reads as -1 and differs from the
    // stored series.
    const bool leavesSeries =
        stored && stored->recurrenceId > 0 && stored->recurrenceId != event.recurrenceId;
    // The steps run from left to right and the first failure skips the rest, so that the rollback
    // undoes all of them. An event that leaves its series gets no move record, since leaveSeries()
    // already handles its date.
    if (!transaction.isActive() || (leavesSeries && !leaveSeries(*stored)) ||
        (stored && !leavesSeries && !recordMove(*stored, event.startTime)) ||
        !m_events.update(event) || !transaction.commit()) {
        transaction.rollback();
        emit operationFailed(tr("Couldn't save your changes. Please try again."));
        return false;
    }
    // Reminders keep their offsets when the start moves, whoever sets them afterwards.
    if (stored && stored->startTime != event.startTime) {
        // A reminder stores its absolute time, so it must be computed again: with an offset of 15,
        // moving the start from 10:00 to 11:00 turns 09:45 into 10:45. This runs in a transaction
        // of its own after the commit.
        const QList<int> offsets = reminderOffsets(id);
        if (!offsets.isEmpty())
            replaceReminders(id, event.startTime, offsets);
    }
    reload();
    emit eventUpdated(id);
    return true;
}

bool EventViewModel::deleteEvent(int id)
{
    // Read first, because once the row is deleted its series could no longer be found.
    const auto stored = m_events.findById(id);
    SqlTransaction transaction(Database::instance().connection());
    const bool inSeries = stored && stored->recurrenceId > 0;
    // The order matters: leaveSeries() hands the exceptions to another row before this one goes,
    // and the rule is checked last, since it still counts as used while the event is in the table.
    if (!transaction.isActive() || (inSeries && !leaveSeries(*stored)) ||
        !m_reminders.removeByEventId(id) || !m_events.remove(id) ||
        (inSeries && !removeRuleIfUnused(stored->recurrenceId)) || !transaction.commit()) {
        transaction.rollback();
        emit operationFailed(tr("Couldn't delete the event."));
        return false;
    }
    reload();
    emit eventDeleted(id);
    return true;
}

void EventViewModel::moveEvent(int id, const QString &newStart, const QString &newEnd)
{
    const QDateTime start = EventMaps::parseLocal(newStart);
    const QDateTime end = EventMaps::parseLocal(newEnd);
    if (!start.isValid() || !end.isValid())
        return;
    const auto stored = m_events.findById(id);
    SqlTransaction transaction(Database::instance().connection());
    // The move is recorded together with the new times. If it were lost, the top-up would take the
    // original day for a missing occurrence.
    if (!stored || !transaction.isActive() || !recordMove(*stored, start) ||
        !m_events.moveEvent(id, start, end) || !transaction.commit())
        return;
    // The offsets are read as an argument, so they are collected before replaceReminders() deletes
    // the reminders they come from.
    replaceReminders(id, start, reminderOffsets(id));
    reload();
    emit eventUpdated(id);
}

QVariantMap EventViewModel::movedTimes(int id, int days, int minutes) const
{
    // Only calculates and stores nothing. Moving 09:00 to 10:30 by one day and 30 minutes gives
    // 09:30 to 11:00 on the next day.
    const auto event = m_events.findById(id);
    if (!event)
        return {};
    // The end keeps its wall-clock distance from the start, so a start pushed past the gap
    // never leaves the end at or before it.
    const QDateTime start = EventMaps::shiftedToMinute(event->startTime, days, 60LL * minutes);
    const qint64 length = EventMaps::wallClockSeconds(event->startTime, event->endTime);
    return {
        {QStringLiteral("startTime"), EventMaps::localText(start)},
        {QStringLiteral("endTime"),
         EventMaps::localText(EventMaps::shiftedToMinute(start, 0, length))},
    };
}

QVariantMap EventViewModel::resizedTimes(int id, int minutes) const
{
    constexpr qint64 kShortestSeconds = 15 * 60;
    const auto event = m_events.findById(id);
    if (!event)
        return {};
    QDateTime end = EventMaps::shiftedToMinute(event->endTime, 0, 60LL * minutes);
    // Keeps at least 15 minutes, also when the end is dragged before the start. For 10:00 to 11:00
    // and -55 minutes the end would be 10:05, so it becomes 10:15.
    if (event->startTime.secsTo(end) < kShortestSeconds)
        end = event->startTime.addSecs(kShortestSeconds);
    return {
        {QStringLiteral("startTime"), EventMaps::localText(event->startTime)},
        {QStringLiteral("endTime"), EventMaps::localText(end)},
    };
}

void EventViewModel::loadEvent(int id)
{
    // An unknown id leaves an empty map here, and the signal is sent all the same.
    m_currentEvent = getEvent(id);
    emit currentEventChanged();
}

QVariantList EventViewModel::eventsForDate(const QDate &date)
{
    return toMaps(m_events.findByDate(date));
}

QVariantList EventViewModel::eventsForDateRange(const QString &from, const QString &to)
{
    const QDateTime start = EventMaps::parseLocal(from);
    const QDateTime end = EventMaps::parseLocal(to);
    if (!start.isValid() || !end.isValid())
        return {};
    return toMaps(m_events.findByDateRange(start, end));
}

void EventViewModel::refresh()
{
    m_events.normalizeUtcTimestamps();
    reload();
}

void EventViewModel::reload()
{
    // The flag must be set before the signal: a directly connected listener calls allEvents()
    // during the emit and would otherwise get the old list.
    m_allEventsStale = true;
    emit eventsChanged();
}

bool EventViewModel::validateEvent(const Event &event)
{
    // Each failed check sends its own message, so callers just return and must not report a second
    // one.
    if (event.title.trimmed().isEmpty()) {
        emit operationFailed(tr("Please give the event a title."));
        return false;
    }
    if (!event.startTime.isValid() || !event.endTime.isValid()) {
        emit operationFailed(tr("That date or time isn't valid."));
        return false;
    }
    // Equal times pass, so an event of zero length is allowed.
    if (event.endTime < event.startTime) {
        emit operationFailed(tr("The event ends before it starts."));
        return false;
    }
    return true;
}

QVariantList EventViewModel::toMaps(const QList<Event> &events) const
{
    QVariantList maps;
    maps.reserve(events.size());
    for (const Event &event : events)
        maps.append(EventMaps::toMap(event));
    return maps;
}

// ---------------------------------------------------------------------------------------------
// Repeating series

RecurrenceRule EventViewModel::ruleFromMap(const QVariantMap &map)
{
    // Frequency, interval and end type keep the defaults of RecurrenceRule when their key is
    // missing; the other numbers read as 0 and the texts as empty.
    RecurrenceRule rule;
    rule.id = -1;
    if (map.contains(QStringLiteral("frequency")))
        rule.frequency = map.value(QStringLiteral("frequency")).toString();
    // An interval of 0, a negative one or a text that is no number becomes 1, so the rule always
    // steps forward.
    if (map.contains(QStringLiteral("intervalVal")))
        rule.intervalVal = std::max(1, map.value(QStringLiteral("intervalVal")).toInt());
    rule.daysOfWeek = map.value(QStringLiteral("daysOfWeek")).toString();
    rule.dayOfMonth = map.value(QStringLiteral("dayOfMonth")).toInt();
    rule.monthOfYear = map.value(QStringLiteral("monthOfYear")).toInt();
    if (map.contains(QStringLiteral("endType")))
        rule.endType = map.value(QStringLiteral("endType")).toString();
    rule.endCount = map.value(QStringLiteral("endCount")).toInt();
    // The first ten characters are enough, so "2025-03-01T00:00:00" works like "2025-03-01". An
    // empty text leaves the end date unset.
    const QString endDate = map.value(QStringLiteral("endDate")).toString().trimmed();
    if (!endDate.isEmpty())
        rule.endDate = QDate::fromString(endDate.left(10), Qt::ISODate);
    return rule;
}

int EventViewModel::createEventSeries(const QVariantMap &eventData, const QVariantMap &ruleData,
                                      const QVariantList &reminderOffsets)
{
    const Event first = EventMaps::fromMap(eventData);
    if (!validateEvent(first))
        return -1;
    SqlTransaction transaction(Database::instance().connection());
    // The clock is read from the map and not from the event: on a gap day the event already has
    // its moved time, and every later occurrence would inherit it.
    const int id = transaction.isActive()
                       ? writeEventSeries(first, EventMaps::seriesClock(eventData), ruleData,
                                          offsetList(reminderOffsets))
                       : -1;
    // The rollback removes the rule, the first event and its reminders together, so a failure
    // halfway leaves no partial series.
    if (id < 1 || !transaction.commit()) {
        transaction.rollback();
        emit operationFailed(tr("Couldn't save the event. Please try again."));
        return -1;
    }
    reload();
    emit eventCreated(id);
    return id;
}

// The writes of createEventSeries, inside its transaction: the first event's id, or -1.
int EventViewModel::writeEventSeries(Event first, const EventMaps::SeriesClock &clock,
                                     const QVariantMap &ruleData, const QList<int> &offsets)
{
    std::optional<RecurrenceRule> rule;
    // Without rule data this writes a single event with its reminders.
    if (!ruleData.isEmpty()) {
        const int ruleId = m_rules.create(ruleFromMap(ruleData));
        // The rule is read back because the one from ruleFromMap() still has id -1, and the rows
        // need the stored id.
        rule = ruleId > 0 ? m_rules.findById(ruleId) : std::nullopt;
        if (!rule)
            return -1;
    }
    // The event gets its series id before it is written, so no second update is needed.
    first.recurrenceId = rule ? rule->id : -1;
    first.id = m_events.create(first);
    if (first.id < 1 || !addReminders(first.id, first.startTime, offsets))
        return -1;
    if (rule) {
        const QDate anchor = first.startTime.toLocalTime().date();
        const QDate horizon = RecurrenceExpander::expansionHorizon(*rule, anchor);
        // Starts on the day after the anchor, since the first event is stored already and would
        // otherwise appear twice.
        if (materializeOccurrences(first, clock, *rule, anchor, anchor.addDays(1), horizon,
                                   offsets) < 0)
            return -1;
    }
    return first.id;
}

int EventViewModel::createRecurrenceRule(const QVariantMap &ruleData)
{
    return m_rules.create(ruleFromMap(ruleData));
}

void EventViewModel::deleteRecurrenceRule(int ruleId)
{
    m_rules.remove(ruleId);
}

QVariantMap EventViewModel::getRecurrenceRule(int ruleId)
{
    const auto rule = m_rules.findById(ruleId);
    if (!rule)
        return {};
    // The same keys that ruleFromMap() reads, plus the id, so a map can be edited and passed back.
    // An unset end date becomes an empty text, which is read as unset again.
    return {
        {QStringLiteral("id"), rule->id},
        {QStringLiteral("frequency"), rule->frequency},
        {QStringLiteral("intervalVal"), rule->intervalVal},
        {QStringLiteral("daysOfWeek"), rule->daysOfWeek},
        {QStringLiteral("dayOfMonth"), rule->dayOfMonth},
        {QStringLiteral("monthOfYear"), rule->monthOfYear},
        {QStringLiteral("endType"), rule->endType},
        {QStringLiteral("endCount"), rule->endCount},
        {QStringLiteral("endDate"),
         rule->endDate.isValid() ? rule->endDate.toString(Qt::ISODate) : QString()},
    };
}

int EventViewModel::seriesCount(int recurrenceId)
{
    if (recurrenceId < 1)
        return 0;
    // Counts the rows stored so far; for a series without an end this grows with each top-up.
    return static_cast<int>(m_events.findByRecurrenceId(recurrenceId).size());
}

int EventViewModel::materializeOccurrences(const Event &templateEvent,
                                           const EventMaps::SeriesClock &clock,
                                           const RecurrenceRule &rule, const QDate &anchor,
                                           const QDate &from, const QDate &to,
                                           const QList<int> &offsets)
{
    // Returns the number of rows written, or -1. Events and reminders are separate writes, so the
    // caller must hold a transaction and roll it back on -1.
    QList<QDate> dates = RecurrenceExpander::occurrences(rule, anchor, from, to);
    // The template is stored already and is one of the series' occurrences, also when it is
    // not on the rule's grid itself: a count covers every stored row.
    if (rule.endType == kAfterCount && from > anchor && !isOnGrid(rule, anchor))
        dates = dates.mid(0, std::max(0, rule.endCount - 1));

    QList<Event> rows;
    rows.reserve(dates.size());
    for (const QDate &date : std::as_const(dates)) {
        Event row = templateEvent;
        row.id = -1;
        row.recurrenceId = rule.id;
        // Each date is resolved separately: a 02:30 series lands at 03:30 on the day of the spring
        // gap and at 02:30 on the others. The template's own times are not used.
        row.startTime = EventMaps::localAt(date, clock.timeOfDay);
        row.endTime = EventMaps::addWallClockSeconds(row.startTime, clock.seconds);
        rows.append(row);
    }
    const QList<int> ids = m_events.createAll(rows);
    // The ids are matched to the rows by index below, so a different number means the write failed
    // and no reminder may be attached.
    if (ids.size() != rows.size())
        return -1;
    const QDateTime now = Clock::now();
    QList<Reminder> reminders;
    reminders.reserve(rows.size() * offsets.size());
    for (qsizetype i = 0; i < rows.size(); ++i)
        reminders += remindersFor(ids.at(i), rows.at(i).startTime, offsets, now);
    return m_reminders.createAll(reminders) ? static_cast<int>(ids.size()) : -1;
}

bool EventViewModel::createRecurrenceInstances(int firstEventId, int recurrenceId,
                                               const QVariantList &reminderOffsets)
{
    const auto first = m_events.findById(firstEventId);
    const auto rule = m_rules.findById(recurrenceId);
    if (!first || !rule)
        return false;
    // Repeats an event that is stored already. There is no typed text here, so the clock time
    // comes from the stored row.
    const QDate anchor = first->startTime.toLocalTime().date();
    const QDate horizon = RecurrenceExpander::expansionHorizon(*rule, anchor);

    SqlTransaction transaction(Database::instance().connection());
    if (!transaction.isActive() ||
        materializeOccurrences(*first, EventMaps::seriesClock(*first), *rule, anchor,
                               anchor.addDays(1), horizon, offsetList(reminderOffsets)) < 0 ||
        !transaction.commit()) {
        transaction.rollback();
        emit operationFailed(tr("Couldn't save the repeats of this event. Please try again."));
        return false;
    }
    reload();
    return true;
}

bool EventViewModel::updateEventSeries(int eventId, const QVariantMap &data,
                                       const QVariantList &reminderOffsets)
{
    const auto stored = m_events.findById(eventId);
    if (!stored) {
        emit operationFailed(tr("That event no longer exists."));
        return false;
    }
    const Event edited = EventMaps::fromMap(data);
    if (!validateEvent(edited))
        return false;
    const QList<int> offsets = offsetList(reminderOffsets);

    if (stored->recurrenceId < 1) {
        // The event does not repeat, so the ordinary update does the work and sends its own
        // signals. The reminders are replaced afterwards, because updateEvent() keeps the old
        // offsets while the caller passed new ones.
        if (!updateEvent(eventId, data))
            return false;
        replaceReminders(eventId, edited.startTime, offsets);
        return true;
    }

    const int ruleId = stored->recurrenceId;
    // The clock time as typed: on a gap day the edited start lies past the gap.
    const EventMaps::SeriesClock clock = EventMaps::seriesClock(data);
    SqlTransaction transaction(Database::instance().connection());
    bool ok = transaction.isActive();
    const QList<Event> rows = ok ? m_events.findByRecurrenceId(ruleId) : QList<Event>();
    // Every row keeps its own date and takes the remaining fields from the edit. Changing one
    // occurrence from the 10th at 09:00 to the 12th at 14:00 therefore puts all of them at 14:00
    // without moving any to another day.
    for (const Event &row : rows) {
        Event rewritten = edited;
        rewritten.id = row.id;
        rewritten.recurrenceId = ruleId;
        rewritten.startTime =
            EventMaps::localAt(row.startTime.toLocalTime().date(), clock.timeOfDay);
        rewritten.endTime = EventMaps::addWallClockSeconds(rewritten.startTime, clock.seconds);
        // Stops at the first failure; the rollback then restores the rows that were already
        // rewritten.
        if (!m_events.update(rewritten) ||
            !replaceReminders(rewritten.id, rewritten.startTime, offsets)) {
            ok = false;
            break;
        }
    }
    if (!ok || !transaction.commit())
        return seriesCutFailed(transaction, tr("Couldn't update the repeating event."));
    reload();
    emit eventUpdated(eventId);
    return true;
}

bool EventViewModel::updateFollowing(int eventId, const QVariantMap &data,
                                     const QVariantMap &ruleData,
                                     const QVariantList &reminderOffsets)
{
    const auto stored = m_events.findById(eventId);
    if (!stored) {
        emit operationFailed(tr("That event no longer exists."));
        return false;
    }
    Event edited = EventMaps::fromMap(data);
    if (!validateEvent(edited))
        return false;
    edited.id = eventId;
    const QList<int> offsets = offsetList(reminderOffsets);
    const int oldRuleId = stored->recurrenceId;

    SqlTransaction transaction(Database::instance().connection());
    const QString saveFailed = tr("Couldn't save your changes. Please try again.");
    if (!transaction.isActive())
        return seriesCutFailed(transaction, saveFailed);
    // For Mondays on the 1st, 8th, 15th and 22nd, an edit of the 15th deletes the 22nd and leaves
    // the 1st and 8th with the old rule. The deletion must come before leaveSeries(), which would
    // otherwise hand the exceptions to a row about to be deleted.
    if (oldRuleId > 0 &&
        (!m_events.deleteByRecurrenceIdAfter(oldRuleId, seriesCut(*stored, edited), eventId) ||
         !leaveSeries(*stored)))
        return seriesCutFailed(transaction, saveFailed);

    std::optional<RecurrenceRule> newRule;
    // Without rule data the event becomes a single one, and the following occurrences stay
    // deleted.
    if (!ruleData.isEmpty()) {
        const int newRuleId = m_rules.create(ruleFromMap(ruleData));
        newRule = newRuleId > 0 ? m_rules.findById(newRuleId) : std::nullopt;
        if (!newRule)
            return seriesCutFailed(transaction, tr("Couldn't save the repeat settings."));
    }
    edited.recurrenceId = newRule ? newRule->id : -1;
    // The edited event keeps its id and becomes the first row of the new series, so it is updated
    // here and not created.
    if (!m_events.update(edited) || !replaceReminders(eventId, edited.startTime, offsets))
        return seriesCutFailed(transaction, saveFailed);

    if (newRule) {
        const QDate anchor = edited.startTime.toLocalTime().date();
        const QDate horizon = RecurrenceExpander::expansionHorizon(*newRule, anchor);
        // The clock comes from the typed data again, so that an edited start in the gap does not
        // shift the whole new series.
        if (materializeOccurrences(edited, EventMaps::seriesClock(data), *newRule, anchor,
                                   anchor.addDays(1), horizon, offsets) < 0)
            return seriesCutFailed(transaction, saveFailed);
    }
    // Runs after the event has left the old rule; before that, the event itself could count as the
    // last kept row. If no earlier row remains, the first call changes nothing and the second
    // removes the rule.
    if (oldRuleId > 0 && (!endRuleAtLastKept(oldRuleId) || !removeRuleIfUnused(oldRuleId)))
        return seriesCutFailed(transaction, saveFailed);
    if (!transaction.commit())
        return seriesCutFailed(transaction, saveFailed);
    reload();
    emit eventUpdated(eventId);
    return true;
}

bool EventViewModel::deleteFollowing(int eventId)
{
    const auto stored = m_events.findById(eventId);
    if (!stored)
        return false;
    if (stored->recurrenceId < 1)
        return deleteEvent(eventId);

    const int ruleId = stored->recurrenceId;
    const QString failed = tr("Couldn't delete the events. Please try again.");
    SqlTransaction transaction(Database::instance().connection());
    // The deletion includes the chosen event, as its own start is the limit. The rule is then
    // shortened to the last row left, or removed when there is none.
    if (!transaction.isActive() || !m_events.deleteByRecurrenceIdFrom(ruleId, stored->startTime) ||
        !endRuleAtLastKept(ruleId) || !removeRuleIfUnused(ruleId) || !transaction.commit())
        return seriesCutFailed(transaction, failed);
    reload();
    emit eventDeleted(eventId);
    return true;
}

bool EventViewModel::deleteSeries(int recurrenceId)
{
    if (recurrenceId < 1)
        return false;
    // The deletion by start date is reused for the whole series, with the start of 1900 as its
    // limit.
    static const QDateTime kEarliest(QDate(1900, 1, 1), QTime(0, 0));
    SqlTransaction transaction(Database::instance().connection());
    bool ok = transaction.isActive();
    // Both deletions report false also when there was nothing to delete.
    if (ok && !m_events.deleteByRecurrenceIdFrom(recurrenceId, kEarliest))
        ok = !m_events.hasEventsForRecurrence(recurrenceId);
    if (ok && !m_rules.remove(recurrenceId))
        ok = !m_rules.findById(recurrenceId).has_value();
    if (!ok || !transaction.commit())
        return seriesCutFailed(transaction, tr("Couldn't delete the events. Please try again."));
    reload();
    // The id -1 says that no single event was deleted but a whole series.
    emit eventDeleted(-1);
    return true;
}

void EventViewModel::deleteEventSeriesFrom(int recurrenceId, const QString &fromDate)
{
    const QDateTime from = EventMaps::parseLocal(fromDate);
    if (recurrenceId < 1 || !from.isValid())
        return;
    SqlTransaction transaction(Database::instance().connection());
    bool ok = transaction.isActive();
    if (ok && !m_events.deleteByRecurrenceIdFrom(recurrenceId, from)) {
        // False also when nothing started that late: only rows still there are a failure.
        const QList<Event> rows = m_events.findByRecurrenceId(recurrenceId);
        // Relies on findByRecurrenceId() returning the rows in order of their start: if the last
        // one lies before the limit, nothing was left to delete.
        ok = rows.isEmpty() || rows.constLast().startTime < from;
    }
    if (!ok || !endRuleAtLastKept(recurrenceId) || !removeRuleIfUnused(recurrenceId) ||
        !transaction.commit()) {
        seriesCutFailed(transaction, tr("Couldn't delete the events. Please try again."));
        return;
    }
    reload();
}

bool EventViewModel::endRuleAtLastKept(int ruleId)
{
    // After later rows are deleted the rule must stop as well, or the top-up would write those
    // dates again for a series without an end.
    auto rule = m_rules.findById(ruleId);
    if (!rule)
        return true;
    const QList<Event> rows = m_events.findByRecurrenceId(ruleId);
    // With no rows there is no date to end at; removeRuleIfUnused() deals with that rule.
    if (rows.isEmpty())
        return true;
    const QDate lastKept = rows.constLast().startTime.toLocalTime().date();
    // A rule that already ends by then is left alone. With the last kept row on 8 June, an end of
    // 30 June is shortened to 8 June, while one of 5 June stays, as when the last row was moved
    // later.
    if (rule->endType == kUntilDate && rule->endDate.isValid() && rule->endDate <= lastKept)
        return true;
    rule->endType = kUntilDate;
    rule->endDate = lastKept;
    rule->endCount = 0;
    return m_rules.update(*rule);
}

bool EventViewModel::removeRuleIfUnused(int ruleId)
{
    if (ruleId < 1 || m_events.hasEventsForRecurrence(ruleId))
        return true;
    // remove() can also fail because the rule is gone already, so only a rule that can still be
    // found counts as a failure.
    return m_rules.remove(ruleId) || !m_rules.findById(ruleId).has_value();
}

bool EventViewModel::seriesCutFailed(SqlTransaction &transaction, const QString &message)
{
    // Roll back before anyone hears of the change, so that listeners read committed rows.
    transaction.rollback();
    emit operationFailed(message);
    // Listeners read again after a failure too, which replaces anything they show of the rejected
    // change. The result is always false, so callers can return it directly.
    reload();
    return false;
}

void EventViewModel::leaveSeriesTopUpForLater()
{
    // The flag lets the top-up run once, whether the timer or an earlier call to
    // finishSeriesTopUp() comes first.
    m_seriesTopUpLeft = true;
    QTimer::singleShot(kSeriesTopUpLatestMs, this, &EventViewModel::finishSeriesTopUp);
}

void EventViewModel::finishSeriesTopUp()
{
    if (!m_seriesTopUpLeft)
        return;
    // Cleared before the work: the top-up may end in reload(), and a listener that calls this
    // method again from there must find nothing left to do.
    m_seriesTopUpLeft = false;
    extendOpenEndedSeries();
}

void EventViewModel::extendOpenEndedSeries()
{
    const QDate today = Clock::today();
    const QList<RecurrenceRule> rules = m_rules.findAll();
    // Every series' reach from one read, in the rules' order.
    const QList<SeriesReach> reaches = m_events.seriesReaches();
    bool wrote = false;
    qsizetype next = 0;
    for (const RecurrenceRule &rule : rules) {
        // Walks both lists side by side, which needs both in ascending rule id. For rules 2, 5 and
        // 7 with reaches for 2 and 7, rule 5 stops at reach 7 and is skipped, and rule 7 then
        // finds its reach still in place.
        while (next < reaches.size() && reaches.at(next).ruleId < rule.id)
            ++next;
        // A rule made after the read (by a sync beside the window) waits for the next top-up;
        // one the read failed to cover is never taken for a rule without rows.
        if (next == reaches.size() || reaches.at(next).ruleId != rule.id) {
            qWarning() << "EventViewModel::extendOpenEndedSeries has no reach of rule" << rule.id;
            continue;
        }
        // Each series has its own transaction, so one that fails is logged and the others are
        // still extended.
        if (!extendSeries(rule, reaches.at(next), today, wrote))
            qWarning() << "EventViewModel::extendOpenEndedSeries failed for rule" << rule.id;
    }
    // One reload after all series, so that listeners read again once and not for each rule.
    if (wrote)
        reload();
}

bool EventViewModel::extendSeries(const RecurrenceRule &rule, const SeriesReach &reach,
                                  const QDate &today, bool &wrote)
{
    // At almost every start a series already reaches its horizon: its reach tells, and the
    // whole series is read only when rows are to be written.
    if (reach.first.id < 0)
        return m_rules.remove(rule.id);
    if (rule.endType != kNever)
        return true;
    // Measured from today and not from the anchor, so the horizon moves on with time and an old
    // series keeps getting new rows.
    const QDate horizon = RecurrenceExpander::expansionHorizon(rule, today);
    // Removed occurrences are not written again, and moved ones count on their own day.
    const QDate lastDate = reach.lastCovered;
    if (lastDate >= horizon)
        return true;
    // A weekly or monthly series mostly has no date between its last row and the horizon: the
    // whole series is read only when there is one to write.
    if (RecurrenceExpander::occurrences(rule, anchorOf(reach.first, reach.firstMovedFrom),
                                        lastDate.addDays(1), horizon)
            .isEmpty())
        return true;
    // The reach holds just the first row and the last date; the latest row to copy and a row that
    // shows the true clock time need the full list.
    const QList<Event> rows = m_events.findByRecurrenceId(rule.id);
    if (rows.isEmpty())
        return true;
    const Event &last = rows.constLast();
    const QDate anchor = seriesAnchor(rows.constFirst());
    // The new rows copy the latest one, but at the series' own clock time and length: the row
    // of a spring-forward day lies past the gap and must not hand its shifted time on.
    SqlTransaction transaction(Database::instance().connection());
    if (!transaction.isActive())
        return false;
    // Starts on the day after the last covered date, so no existing occurrence is written twice.
    // The new rows get the reminder offsets of the latest row, as they stand after any edits.
    const int created =
        materializeOccurrences(last, EventMaps::seriesClock(seriesClockRow(rows)), rule, anchor,
                               lastDate.addDays(1), horizon, reminderOffsets(last.id));
    if (created < 0 || !transaction.commit())
        return false;
    // Combined with the earlier value, so that a series without new rows does not hide that
    // another one wrote some.
    wrote = wrote || created > 0;
    return true;
}

// The date a series' first row fixes its grid with: the day it was moved from, if it was.
QDate EventViewModel::seriesAnchor(const Event &first) const
{
    return anchorOf(first, m_exceptions.movedFrom(first.id));
}

// An occurrence moved to another day keeps the day it came from, so that the top-up neither
// writes that day again nor skips the days it was moved over.
bool EventViewModel::recordMove(const Event &stored, const QDateTime &newStart)
{
    const QDate from = stored.startTime.toLocalTime().date();
    // A change of the clock time alone needs no record, because the occurrence still covers its
    // own day of the rule.
    if (stored.recurrenceId < 1 || newStart.toLocalTime().date() == from)
        return true;
    return m_exceptions.recordMove(stored.id, from);
}

bool EventViewModel::leaveSeries(const Event &stored)
{
    // Its date stays taken, so that the start-up top-up does not write it again; the series'
    // earlier exceptions move to a row that stays in it.
    const QList<Event> rows = m_events.findByRecurrenceId(stored.recurrenceId);
    // Exceptions are attached to an event row, so another row of the series has to carry them once
    // this one leaves.
    const auto carrier = std::find_if(rows.cbegin(), rows.cend(),
                                      [&](const Event &row) { return row.id != stored.id; });
    // No other row remains, so there is no series left to protect and the exceptions are deleted.
    if (carrier == rows.cend())
        return m_exceptions.removeByEventId(stored.id);
    // A moved row gives up the day it came from.
    const QDate movedFrom = m_exceptions.movedFrom(stored.id);
    // An occurrence moved from the 10th to the 12th belongs to the 10th in the rule, so the 10th
    // is the date that must stay taken.
    const QDate date = movedFrom.isValid() ? movedFrom : stored.startTime.toLocalTime().date();
    // The move is forgotten first, so that it is not passed on to the carrier with the other
    // exceptions; the carrier was never moved from that day.
    return m_exceptions.forgetMove(stored.id) && m_exceptions.moveToEvent(stored.id, carrier->id) &&
           m_exceptions.addRemovedOccurrence(carrier->id, date);
}

// ---------------------------------------------------------------------------------------------
// Reminders

QList<int> EventViewModel::offsetList(const QVariantList &offsets)
{
    QList<int> minutes;
    minutes.reserve(offsets.size());
    // An entry that is no number reads as 0, which means a reminder at the start itself.
    for (const QVariant &offset : offsets)
        minutes.append(offset.toInt());
    return minutes;
}

QList<int> EventViewModel::reminderOffsets(int eventId) const
{
    QList<int> offsets;
    const QList<Reminder> reminders = m_reminders.findByEventId(eventId);
    for (const Reminder &reminder : reminders)
        offsets.append(reminder.offsetMinutes);
    return offsets;
}

QVariantList EventViewModel::getRemindersForEvent(int eventId)
{
    QVariantList offsets;
    for (int offset : reminderOffsets(eventId))
        offsets.append(offset);
    return offsets;
}

void EventViewModel::setRemindersForEvent(int eventId, const QVariantList &offsetMinutesList,
                                          const QString &eventStartTime)
{
    // The start comes from the caller as text; if it cannot be read, the reminders stay as they
    // are.
    const QDateTime start = EventMaps::parseLocal(eventStartTime);
    if (start.isValid() && !replaceReminders(eventId, start, offsetList(offsetMinutesList)))
        emit operationFailed(tr("Couldn't save the reminders. Please try again."));
}

bool EventViewModel::replaceReminders(int eventId, const QDateTime &start,
                                      const QList<int> &offsets)
{
    // updateEventSeries() and updateFollowing() call this inside their own transaction on the same
    // connection, so SqlTransaction has to allow nesting.
    SqlTransaction transaction(Database::instance().connection());
    // Deleting and writing belong together: if the new reminders cannot be stored, the rollback
    // brings the old ones back. An empty list simply clears them.
    if (transaction.isActive() && m_reminders.removeByEventId(eventId) &&
        addReminders(eventId, start, offsets) && transaction.commit())
        return true;
    transaction.rollback();
    return false;
}

bool EventViewModel::addReminders(int eventId, const QDateTime &start, const QList<int> &offsets)
{
    return m_reminders.createAll(remindersFor(eventId, start, offsets, Clock::now()));
}

void EventViewModel::checkReminders()
{
    // Marking a reminder fired is a write; the next check after the replacement does it.
    if (WriteGate::instance().isClosed()) {
        qInfo() << "Reminder check skipped: the data is being replaced";
        return;
    }
    // One time serves the whole check, so each reminder is judged against the same moment however
    // long the loop takes.
    const QDateTime now = Clock::now();
    const bool announce = SettingsManager::instance()->notificationsEnabled();
    const QList<Reminder> due = m_reminders.findPending(now);
    for (const Reminder &reminder : due) {
        // Announce only what was marked: a row that stays pending would come back every check.
        if (!m_reminders.markFired(reminder.id) || !announce)
            continue;
        // A reminder that is too late, for example because the program was not running, has been
        // marked above and is dropped without an announcement.
        if (!reminder.remindAt.isValid() || reminder.remindAt.secsTo(now) > kLatenessLimitSeconds)
            continue;
        // Reminders made here for events carry a real event id; one without it has no event whose
        // title could be shown.
        if (reminder.eventId < 1)
            continue;
        // The title is read now and not stored with the reminder, so a renamed event is announced
        // under its current name, and a missing one not at all.
        if (const auto event = m_events.findById(reminder.eventId))
            emit reminderFired(event->title, reminder.offsetMinutes, event->id);
    }
}

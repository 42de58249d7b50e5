/*
 * Turns the stored events into the lists and maps that the calendar views read, for a day, a week,
 * a month or an agenda, and keeps the selected date. Changes are announced by signals, and the
 * views then ask again. Results for the shown month and its neighbours are held in m_countsAhead,
 * m_rowsAhead and m_dayAhead. These hold only while readAheadCurrent() finds the database
 * unchanged, so it has to be called before any of them is read. One timer fills them for the
 * neighbouring months, another notices a new day.
 */
#include "models/CalendarViewModel.h"

#include <QLocale>
#include <QSet>

#include <algorithm>

#include "appearance/DateWords.h"
#include "appearance/SettingsManager.h"
#include "data/Database.h"
#include "models/Clock.h"
#include "models/EventMaps.h"
#include "models/FixedKeyMap.h"

#include <QSqlQuery>

namespace {

// Six weeks of seven days. A 31-day month that begins in the last column needs 6 + 31 = 37 cells,
// more than five weeks offer, and a fixed count keeps the grid the same height.
constexpr int kGridCells = 42;
constexpr qint64 kMinDayCheckMs = 1000;
constexpr qint64 kMaxDayCheckMs = 3600000;
// After a month switch: long enough for its frame to be drawn first.
constexpr int kReadAheadDelayMs = 100;

QVariantMap gridCell(const QDate &date, bool inMonth, bool isToday, int eventCount)
{
    return {
        {QStringLiteral("day"), date.day()},   {QStringLiteral("month"), date.month()},
        {QStringLiteral("year"), date.year()}, {QStringLiteral("isCurrentMonth"), inMonth},
        {QStringLiteral("isToday"), isToday},  {QStringLiteral("eventCount"), eventCount},
    };
}

// Minutes since midnight on the local wall clock: 14:35 gives 14 * 60 + 35 = 875.
int minuteOfDay(const QDateTime &time)
{
    const QTime clock = EventMaps::local(time).time();
    return clock.hour() * 60 + clock.minute();
}

// Whether an event touches the day, by the overlap rule on its wall-clock reading: it starts
// before the next midnight and ends after this one or starts on the day.
bool touchesDay(const Event &event, const QDate &day)
{
    const QDateTime start = EventMaps::local(event.startTime);
    const QDateTime end = EventMaps::local(event.endTime);
    // An event that ends at exactly 00:00 does not reach into that day: 22:00 on the 3rd to 00:00
    // on the 4th touches only the 3rd.
    const bool endsAfterMidnight =
        end.date() > day || (end.date() == day && end.time() > QTime(0, 0));
    // The last condition keeps an event without length: one that starts and ends at 00:00 on the
    // 4th doesn't end after midnight, yet it starts on the day and so belongs to it.
    return start.date() <= day && (endsAfterMidnight || start.date() >= day);
}

// The clock time of a map's "yyyy-MM-ddTHH:mm" text: "09:05" or "9:05 AM".
QString clockText(const QVariant &localText, bool use24Hour)
{
    const QString text = localText.toString();
    // In "2024-05-03T09:05" the T is at 10, the hour at 11, the colon at 13 and the minutes at 14,
    // so the text needs at least at + 6 = 16 characters. Anything that doesn't fit gives an empty
    // text.
    const qsizetype at = text.indexOf(u'T');
    if (at < 0 || text.size() < at + 6 || text.at(at + 3) != u':')
        return {};
    bool hourOk = false;
    bool minuteOk = false;
    const int hour = QStringView(text).mid(at + 1, 2).toInt(&hourOk);
    const int minute = QStringView(text).mid(at + 4, 2).toInt(&minuteOk);
    if (!hourOk || !minuteOk)
        return {};
    return DateWords::clock(hour, minute, use24Hour);
}

// True for an all-day event and for a day in the middle of a longer one, where neither the start
// nor the end falls on the day and no clock time would make sense.
bool spansTheDay(const QVariantMap &occurrence)
{
    return occurrence.value(QStringLiteral("allDay")).toBool() ||
           (occurrence.value(QStringLiteral("continuesBefore")).toBool() &&
            occurrence.value(QStringLiteral("continuesAfter")).toBool());
}

// The day panel's two time lines of an occurrence: its start, or "Until" when it began on an
// earlier day, over its end, or "Next day" when it runs past the next midnight.
QString rowTimeText(const QVariantMap &occurrence, bool use24Hour)
{
    if (spansTheDay(occurrence))
        return QStringLiteral("All day");
    // The line below then holds the end time, so the two read as "Until" over, say, "09:05".
    if (occurrence.value(QStringLiteral("continuesBefore")).toBool())
        return QStringLiteral("Until");
    return clockText(occurrence.value(QStringLiteral("startTime")), use24Hour);
}

// Must be kept in step with rowTimeText(), since the two lines are read as a pair. An all-day row
// leaves this one empty.
QString rowTimeSubText(const QVariantMap &occurrence, bool use24Hour)
{
    if (spansTheDay(occurrence))
        return {};
    if (!occurrence.value(QStringLiteral("continuesBefore")).toBool() &&
        occurrence.value(QStringLiteral("continuesAfter")).toBool())
        return QStringLiteral("Next day");
    return clockText(occurrence.value(QStringLiteral("endTime")), use24Hour);
}

// What a widget asks of the agenda's events; see agendaEvents().
struct AgendaFilter
{
    // An empty source or exceptSource and an invalid startsAfter or endsAfter mean no restriction,
    // and a limit of 0 means no limit. accepts() judges one event on one day; `distinct` and
    // `limit` depend on what was found before, so agendaEvents() applies them.
    QString source;
    QString exceptSource;
    QDateTime startsAfter;
    QDateTime endsAfter;
    bool timedOnly = false;
    bool markedOnly = false;
    bool skipContinued = false;
    bool distinct = false;
    int limit = 0;

    // A key missing from the map gives the value that restricts nothing. A negative limit is
    // raised to 0, which also means unlimited.
    explicit AgendaFilter(const QVariantMap &map)
        : source(map.value(QStringLiteral("source")).toString())
        , exceptSource(map.value(QStringLiteral("exceptSource")).toString())
        , startsAfter(map.value(QStringLiteral("startsAfter")).toDateTime())
        , endsAfter(map.value(QStringLiteral("endsAfter")).toDateTime())
        , timedOnly(map.value(QStringLiteral("timedOnly")).toBool())
        , markedOnly(map.value(QStringLiteral("markedOnly")).toBool())
        , skipContinued(map.value(QStringLiteral("skipContinued")).toBool())
        , distinct(map.value(QStringLiteral("distinct")).toBool())
        , limit(std::max(0, map.value(QStringLiteral("limit")).toInt()))
    {}

    // The part of the filter SQL can apply.
    EventNarrowing narrowing() const { return {source, exceptSource, markedOnly}; }

    // Tests the sources and marks again although narrowing() hands them to the query, so the
    // answer doesn't depend on how much the query filters.
    bool accepts(const Event &event, const QDate &day) const
    {
        if (!source.isEmpty() && event.source != source)
            return false;
        if (!exceptSource.isEmpty() && event.source == exceptSource)
            return false;
        if (timedOnly && event.allDay)
            return false;
        // Marked: an all-day event or one with a sticker, the ones worth counting down to.
        if (markedOnly && !event.allDay && event.icon.isEmpty())
            return false;
        // A timed event that began on an earlier day is left out, so it shows on its first day
        // alone. All-day events are exempt and appear on each day they touch.
        if (skipContinued && !event.allDay && EventMaps::local(event.startTime).date() < day)
            return false;
        // Strictly later: an event that starts exactly at startsAfter is left out, and the same
        // holds for endsAfter below.
        if (startsAfter.isValid() && !(EventMaps::local(event.startTime) > startsAfter))
            return false;
        return !endsAfter.isValid() || EventMaps::local(event.endTime) > endsAfter;
    }
};

} // namespace

CalendarViewModel::CalendarViewModel(QObject *parent)
    : QObject(parent)
    , m_events(Database::instance().connection())
    , m_selectedDate(Clock::today())
    , m_lastKnownToday(Clock::today())
{
    // The first weekday decides both where the grid begins and the order of the column names, so
    // both are announced.
    connect(SettingsManager::instance(), &SettingsManager::firstDayOfWeekChanged, this, [this] {
        rebuildMonthGrid();
        emit weekDaysChanged();
    });
    rebuildMonthGrid();
    // Single shot, because checkDayChange() works out a new waiting time after each run.
    m_dayChangeTimer.setSingleShot(true);
    connect(&m_dayChangeTimer, &QTimer::timeout, this, &CalendarViewModel::checkDayChange);
    scheduleDayChangeCheck();
    // Starting a running timer begins its wait anew, so quick switches through several months
    // cause no reading until the last of them has settled.
    m_readAheadTimer.setSingleShot(true);
    m_readAheadTimer.setInterval(kReadAheadDelayMs);
    connect(&m_readAheadTimer, &QTimer::timeout, this, &CalendarViewModel::readAheadStep);
}

CalendarViewModel::~CalendarViewModel() = default;

// ---------------------------------------------------------------------------------------------
// Selected date and view mode

void CalendarViewModel::setSelectedDate(const QDate &date)
{
    applySelectedDate(date);
}

// The name comes in the language of the system's locale.
QString CalendarViewModel::currentMonthName() const
{
    return QLocale::system().monthName(m_selectedDate.month(), QLocale::LongFormat);
}

void CalendarViewModel::setViewMode(int mode)
{
    if (mode == m_viewMode)
        return;
    m_viewMode = mode;
    emit viewModeChanged();
}

void CalendarViewModel::goToToday()
{
    applySelectedDate(Clock::today());
}

// Goes to the first day of the target month, so the 31st of January plus one month selects the 1st
// of February. readAheadStep() counts on this when it reads that day's events in advance.
void CalendarViewModel::navigateMonth(int delta)
{
    const QDate first(m_selectedDate.year(), m_selectedDate.month(), 1);
    applySelectedDate(first.addMonths(delta));
}

void CalendarViewModel::navigateWeek(int delta)
{
    // 7LL makes the product 64 bits wide, so a large delta can't overflow an int.
    applySelectedDate(m_selectedDate.addDays(7LL * delta));
}

void CalendarViewModel::navigateDay(int delta)
{
    applySelectedDate(m_selectedDate.addDays(delta));
}

void CalendarViewModel::selectDate(int year, int month, int day)
{
    const QDate date(year, month, day);
    // A date that doesn't exist, such as the 30th of February, is ignored and the selection stays.
    if (date.isValid())
        applySelectedDate(date);
}

// The way in for each method that moves the selection. Setting the same date again emits nothing,
// which also stops a view that writes back the value it was just given.
void CalendarViewModel::applySelectedDate(const QDate &date)
{
    if (date == m_selectedDate)
        return;
    // Worked out before m_selectedDate changes, as it compares the old month with the new one. A
    // move within the month leaves the grid alone, since no cell depends on the selected day.
    const bool sameMonth =
        date.year() == m_selectedDate.year() && date.month() == m_selectedDate.month();
    m_selectedDate = date;
    emit selectedDateChanged();
    emit eventsChanged();
    if (!sameMonth)
        rebuildMonthGrid();
}

// ---------------------------------------------------------------------------------------------
// Month grid

int CalendarViewModel::firstDayOfWeek()
{
    // The setting is already a weekday 1 (Monday) to 7 (Sunday).
    return SettingsManager::instance()->firstDayOfWeek();
}

// The order follows the user's setting, while the names come from the system's locale.
QVariantList CalendarViewModel::weekDays() const
{
    const int first = firstDayOfWeek();
    const QLocale locale = QLocale::system();
    QVariantList names;
    for (int k = 0; k < 7; ++k)
        names.append(locale.dayName(DateWords::weekdayAt(k, first), QLocale::ShortFormat));
    return names;
}

// The grid is made when it is next read: only the month view reads it, and a start or an edit
// behind another page need not count the month's events.
void CalendarViewModel::rebuildMonthGrid()
{
    // The mark must be cleared before the signal, or a view that reads the grid at once would get
    // the old one.
    m_monthGridMade = false;
    emit monthChanged();
}

QVariantList CalendarViewModel::daysInMonthGrid()
{
    if (m_monthGridMade)
        return m_monthGrid;
    const QDate first(m_selectedDate.year(), m_selectedDate.month(), 1);
    const QDate today = Clock::today();
    // The number of cells before the 1st: with 2, the grid opens two days before the month begins.
    const int leading = DateWords::daysIntoWeek(first.dayOfWeek(), firstDayOfWeek());
    // One read for the whole month, instead of one for each cell.
    const auto counts = monthCounts(first);

    QVariantList grid;
    grid.reserve(kGridCells);
    QDate date = first.addDays(-leading);
    for (int cell = 0; cell < kGridCells; ++cell, date = date.addDays(1)) {
        const bool inMonth = date.month() == first.month() && date.year() == first.year();
        // The counts cover this month alone, so days of the neighbouring months are given 0.
        grid.append(gridCell(date, inMonth, date == today, inMonth ? counts.value(date, 0) : 0));
    }
    m_monthGrid = std::move(grid);
    m_monthGridMade = true;
    return m_monthGrid;
}

// ---------------------------------------------------------------------------------------------
// Queries

QVariantMap CalendarViewModel::occurrenceToMap(const Event &event, const QDate &day)
{
    // The map starts with the event's own values. For a timed event on a valid day, hours and
    // duration are then cut to the part that falls on that day, which is what a day column has to
    // draw.
    QVariantMap map = EventMaps::toMap(event);
    bool continuesBefore = false;
    bool continuesAfter = false;
    // An all-day event, or a call without a valid day as eventsForWeek() makes it, keeps its own
    // times, and both flags stay false.
    if (day.isValid() && !event.allDay && event.startTime.isValid() && event.endTime.isValid()) {
        const QDateTime start = EventMaps::local(event.startTime);
        const QDateTime end = EventMaps::local(event.endTime);
        const QDate nextDay = day.addDays(1);
        continuesBefore = start.date() < day;
        // Ends after the next midnight on the wall clock.
        continuesAfter =
            end.date() > nextDay || (end.date() == nextDay && end.time() > QTime(0, 0));
        // An end at exactly midnight fills the day to 24:00 without running on. 22:00 to 00:00
        // gives 1440 - 1320 = 120 minutes with continuesAfter false.
        const bool runsToMidnight = continuesAfter || end.date() > day;
        // A night event from 22:00 to 02:00, seen on its second day, starts at minute 0 and ends
        // at 120, so its duration there is 120 minutes and not 240.
        const int startMinute = continuesBefore ? 0 : minuteOfDay(start);
        const int endMinute = runsToMidnight ? 24 * 60 : minuteOfDay(end);
        if (continuesBefore)
            map.insert(QStringLiteral("startHour"), 0.0);
        if (runsToMidnight)
            map.insert(QStringLiteral("endHour"), 24.0);
        map.insert(QStringLiteral("durationMinutes"), endMinute - startMinute);
    }
    map.insert(QStringLiteral("continuesBefore"), continuesBefore);
    map.insert(QStringLiteral("continuesAfter"), continuesAfter);
    return map;
}

// Reads one day, or takes it from m_dayAhead. `keep` stores a day that isn't selected, as the
// read-ahead needs; other days are read afresh, so browsing the agenda doesn't fill the store. An
// invalid date gives an empty list.
QVariantList CalendarViewModel::dayEvents(const QDate &day, bool keep)
{
    QVariantList maps;
    if (!day.isValid())
        return maps;
    // readAheadCurrent() has to come first: it empties the store after a change. It also makes the
    // insertion below belong to the present stamp.
    if (readAheadCurrent() && m_dayAhead.contains(day))
        return m_dayAhead.value(day);
    const QList<Event> events = m_events.findByDate(day);
    maps.reserve(events.size());
    for (const Event &event : events)
        maps.append(occurrenceToMap(event, day));
    // The selected day is read by every view that shows it.
    if (keep || day == m_selectedDate)
        m_dayAhead.insert(day, maps);
    return maps;
}

// Reads the whole range with one query and deals the events out to their days. An event over
// several days appears under each day it touches, and a day without events has no entry.
QMap<QDate, QList<Event>> CalendarViewModel::eventsPerDay(const QDate &first, const QDate &last,
                                                          const EventNarrowing &narrowing) const
{
    QMap<QDate, QList<Event>> days;
    if (!first.isValid() || !last.isValid() || last < first)
        return days;
    // Read in the day query's order, so every day's share keeps that order.
    const QList<Event> events = m_events.findByDays(first, last, narrowing);
    for (const Event &event : events) {
        if (!event.startTime.isValid() || !event.endTime.isValid())
            continue;
        const QDate startDay = event.startTime.date();
        const QDate endDay = event.endTime.date();
        // Cuts the event to the range asked for: with the 3rd to the 4th wanted, an event from the
        // 1st to the 5th is tried on two days. The inner max keeps the start day for an event
        // whose end lies before its start.
        const QDate to = std::min(last, std::max(startDay, endDay));
        for (QDate day = std::max(first, startDay); day <= to; day = day.addDays(1)) {
            // The date range alone would include the day on which an event ends at 00:00; this
            // test leaves that day out.
            if (touchesDay(event, day))
                days[day].append(event);
        }
    }
    return days;
}

QVariantList CalendarViewModel::eventsForDate(int year, int month, int day)
{
    return dayEvents(QDate(year, month, day));
}

// The first `count` events of a day, cut down to what a row shows. "total" counts all of them, so
// the view can tell how many are left out.
QVariantMap CalendarViewModel::eventsForDateHead(int year, int month, int day, int count)
{
    // The values streamed in below carry no names and match these keys by position. A new key
    // needs its value at the same place there.
    static const FixedKeyMap shape{"color",        "icon",        "id",       "location",
                                   "recurrenceId", "timeSubText", "timeText", "title"};
    const QVariantList events = dayEvents(QDate(year, month, day));
    const bool use24Hour = SettingsManager::instance()->use24Hour();
    QVariantList rows;
    rows.reserve(std::clamp<qsizetype>(count, 0, events.size()));
    // A negative count gives no rows, and one beyond the end gives them all.
    for (const QVariant &event : events.mid(0, std::max(0, count))) {
        const QVariantMap map = event.toMap();
        rows.append((shape.fill()
                     << map.value(QStringLiteral("color")) << map.value(QStringLiteral("icon"))
                     << map.value(QStringLiteral("id")) << map.value(QStringLiteral("location"))
                     << map.value(QStringLiteral("recurrenceId")) << rowTimeSubText(map, use24Hour)
                     << rowTimeText(map, use24Hour) << map.value(QStringLiteral("title")))
                        .take());
    }
    return {{QStringLiteral("total"), events.size()}, {QStringLiteral("rows"), rows}};
}

QVariantList CalendarViewModel::eventsForWeek(int year, int month, int day)
{
    const QDate date(year, month, day);
    if (!date.isValid())
        return {};
    // The week runs from Monday here, whatever the first-day setting says. A Thursday is day 4, so
    // 1 - 4 goes back three days.
    const QDate monday = date.addDays(1 - date.dayOfWeek());
    const QList<Event> events = m_events.findByDateRange(QDateTime(monday, QTime(0, 0)),
                                                         QDateTime(monday.addDays(7), QTime(0, 0)));
    QVariantList maps;
    maps.reserve(events.size());
    // No day is passed on, so the times aren't cut: an event over several days comes once, with
    // its full length.
    for (const Event &event : events)
        maps.append(occurrenceToMap(event, QDate()));
    return maps;
}

QVariantMap CalendarViewModel::eventCountsForMonth(int year, int month)
{
    QVariantMap counts;
    if (!QDate(year, month, 1).isValid())
        return counts;
    const auto perDay = m_events.eventCountsForMonth(year, month);
    // The keys are the day numbers as text, such as "7", because a QVariantMap takes only strings
    // as keys.
    for (auto it = perDay.cbegin(); it != perDay.cend(); ++it)
        counts.insert(QString::number(it.key().day()), it.value());
    return counts;
}

// Gives each day's first events and its total count. Asking for the shown month also sets the
// number of rows for the read-ahead and starts it; asking for another month does neither.
QVariantMap CalendarViewModel::eventRowsForMonth(int year, int month, int rowsPerDay)
{
    const QDate first(year, month, 1);
    if (!first.isValid())
        return {};
    // A value of 0 or more also tells readAheadStep() that rows have been asked for at all.
    rowsPerDay = std::max(0, rowsPerDay);
    if (first.year() != m_selectedDate.year() || first.month() != m_selectedDate.month()) {
        // A month beside the shown one, read ahead with the same rows, is served from there.
        if (rowsPerDay == m_rowsPerDay && readAheadCurrent() && m_rowsAhead.contains(first))
            return m_rowsAhead.value(first);
        // Not stored: this month may lie far from the shown one or be asked for with another
        // number of rows.
        return readMonthRows(first, rowsPerDay);
    }
    // The month on show: its neighbours are read ahead with the same number of rows.
    if (rowsPerDay != m_rowsPerDay) {
        // The stored maps were cut to the old number of rows, so none of them fits the new one.
        m_rowsPerDay = rowsPerDay;
        m_rowsAhead.clear();
    }
    // Started even when the rows are already stored, because the neighbours may still be missing.
    m_readAheadTimer.start();
    if (readAheadCurrent() && m_rowsAhead.contains(first))
        return m_rowsAhead.value(first);
    const QVariantMap rows = readMonthRows(first, rowsPerDay);
    m_rowsAhead.insert(first, rows);
    return rows;
}

QVariantMap CalendarViewModel::readMonthRows(const QDate &first, int rowsPerDay)
{
    QVariantMap rows;
    // The last day is found from the next month's first: 1 February becomes 1 March and then 28 or
    // 29 February. For each day, `first` holds up to rowsPerDay events and `count` the total.
    const auto heads = m_events.findFirstOfDays(first, first.addMonths(1).addDays(-1), rowsPerDay);
    for (auto it = heads.cbegin(); it != heads.cend(); ++it) {
        QVariantList events;
        events.reserve(it->first.size());
        for (const Event &event : it->first)
            events.append(occurrenceToMap(event, it.key()));
        rows.insert(
            QString::number(it.key().day()),
            QVariantMap{{QStringLiteral("count"), it->count}, {QStringLiteral("events"), events}});
    }
    return rows;
}

// Groups `count` days by date, beginning startDaysFromToday after today; a negative start begins
// in the past. Days without events get no group, so the list may be shorter than `count`.
QVariantList CalendarViewModel::agendaItems(int startDaysFromToday, int count)
{
    QVariantList groups;
    if (count <= 0)
        return groups;
    const QDate today = Clock::today();
    const QDate first = today.addDays(startDaysFromToday);
    const QLocale locale = QLocale::system();
    // The last day is included, hence the - 1: seven days from the 1st end on the 7th.
    const auto perDay = eventsPerDay(first, first.addDays(count - 1));
    for (auto it = perDay.cbegin(); it != perDay.cend(); ++it) {
        const QDate day = it.key();
        QVariantList events;
        events.reserve(it->size());
        for (const Event &event : *it)
            events.append(occurrenceToMap(event, day));
        groups.append(QVariantMap{
            {QStringLiteral("date"), day.toString(Qt::ISODate)},
            {QStringLiteral("dayName"), locale.dayName(day.dayOfWeek(), QLocale::LongFormat)},
            {QStringLiteral("isToday"), day == today},
            {QStringLiteral("events"), events},
        });
    }
    return groups;
}

// A flat list over the same kind of range, filtered. An event over several days comes once for
// each accepted day, unless the filter asks for distinct ones.
QVariantList CalendarViewModel::agendaEvents(int startDaysFromToday, int count,
                                             const QVariantMap &filterMap)
{
    QVariantList found;
    if (count <= 0)
        return found;
    const AgendaFilter filter(filterMap);
    const QDate first = Clock::today().addDays(startDaysFromToday);
    const QDate last = first.addDays(count - 1);
    QSet<int> seen;
    // With a limit the answer is usually in the first days: read a day, then a week, then the
    // rest, rather than months of events at once.
    QDate from = first;
    // With a limit and 30 days, the reads cover day 0, days 1 to 7 and days 8 to 29, as chunk goes
    // from 1 to 7 to 28 and the last is cut at the end. Without a limit the first chunk is the
    // whole range.
    qint64 chunk = filter.limit > 0 ? 1 : count;
    while (from <= last) {
        const QDate to = std::min(last, from.addDays(chunk - 1));
        const auto perDay = eventsPerDay(from, to, filter.narrowing());
        for (auto it = perDay.cbegin(); it != perDay.cend(); ++it) {
            for (const Event &event : *it) {
                if (!filter.accepts(event, it.key()))
                    continue;
                // Checked after accepts(), so an event refused on one day can still be taken on a
                // later one, and the first accepted day stands for it.
                if (filter.distinct) {
                    if (seen.contains(event.id))
                        continue;
                    seen.insert(event.id);
                }
                found.append(occurrenceToMap(event, it.key()));
                // Leaves all the loops at once, so the later chunks are never read.
                if (filter.limit > 0 && found.size() >= filter.limit)
                    return found;
            }
        }
        from = to.addDays(1);
        chunk = chunk == 1 ? 7 : chunk * 4;
    }
    return found;
}

void CalendarViewModel::refreshEvents()
{
    // The revision is part of storeStamp(), so raising it makes the next read drop what was
    // stored. It has to happen before the signals, since views may read while those are being
    // sent.
    ++m_revision;
    rebuildMonthGrid();
    emit eventsChanged();
}

// ---------------------------------------------------------------------------------------------
// Read ahead

QString CalendarViewModel::storeStamp()
{
    // Rows changed through this connection, and commits made through any other: a write that
    // never reached refreshEvents() still drops what was read ahead.
    if (m_stampQuery.lastQuery().isEmpty()) {
        // Prepared once and kept, because the stamp is asked for before each use of the stored
        // results.
        m_stampQuery = QSqlQuery(Database::instance().connection());
        m_stampQuery.setForwardOnly(true);
        if (!m_stampQuery.prepare(QStringLiteral(
                "SELECT total_changes(), (SELECT data_version FROM pragma_data_version)")))
            return {};
    }
    // A failure gives an empty stamp, which readAheadCurrent() takes as changed, so the data is
    // read from the database again.
    if (!m_stampQuery.exec() || !m_stampQuery.next())
        return {};
    // The separators keep the numbers apart: without them 1, 23, 4 and 12, 3, 4 would give the
    // same text.
    const QString stamp = QString::number(m_revision) + u'/' + m_stampQuery.value(0).toString() +
                          u'/' + m_stampQuery.value(1).toString();
    // A statement left open would keep its read transaction.
    m_stampQuery.finish();
    return stamp;
}

// More than a test: when the stamp differs it takes over the new one and empties all three stores,
// so whatever is inserted next belongs to the new stamp. As the stamp is taken before the data is
// read, a write in between makes the next call drop that data.
bool CalendarViewModel::readAheadCurrent()
{
    const QString stamp = storeStamp();
    if (!stamp.isEmpty() && stamp == m_readAheadStamp)
        return true;
    m_readAheadStamp = stamp;
    m_countsAhead.clear();
    m_rowsAhead.clear();
    m_dayAhead.clear();
    return false;
}

// Shared by the grid and the read-ahead, so a switch to a neighbour that was read in advance finds
// its counts without a query.
QMap<QDate, int> CalendarViewModel::monthCounts(const QDate &first)
{
    if (readAheadCurrent() && m_countsAhead.contains(first))
        return m_countsAhead.value(first);
    const auto counts = m_events.eventCountsForMonth(first.year(), first.month());
    m_countsAhead.insert(first, counts);
    return counts;
}

// Does a small piece of work and starts the timer again for the next, so the window can react in
// between. With both neighbours stored, the loop runs through and the timer stays off.
void CalendarViewModel::readAheadStep()
{
    const QDate shown(m_selectedDate.year(), m_selectedDate.month(), 1);
    const bool current = readAheadCurrent();
    // Only the shown month and its neighbours are kept.
    const auto isNear = [&shown](const QDate &day) {
        const QDate first(day.year(), day.month(), 1);
        return first >= shown.addMonths(-1) && first <= shown.addMonths(1);
    };
    // Without this, each month visited would stay in memory until the next change to the database.
    m_countsAhead.removeIf([&](const auto &entry) { return !isNear(entry.key()); });
    m_rowsAhead.removeIf([&](const auto &entry) { return !isNear(entry.key()); });
    m_dayAhead.removeIf([&](const auto &entry) { return !isNear(entry.key()); });
    // One month per step, the next before the one before; a switch meanwhile waits for less.
    for (const int delta : {1, -1}) {
        const QDate first = shown.addMonths(delta);
        // The counts need no test here, because they are read in the same step before the rows and
        // the day.
        if (current && m_rowsAhead.contains(first) && m_dayAhead.contains(first))
            continue;
        monthCounts(first);
        // m_rowsPerDay is below 0 as long as no month rows have been asked for; there is then no
        // number of rows to read with.
        if (m_rowsPerDay >= 0 && !m_rowsAhead.contains(first))
            m_rowsAhead.insert(first, readMonthRows(first, m_rowsPerDay));
        // A month switch selects the month's first day.
        if (!m_dayAhead.contains(first))
            dayEvents(first, true);
        m_readAheadTimer.start();
        return;
    }
}

// ---------------------------------------------------------------------------------------------
// Day roll-over

void CalendarViewModel::scheduleDayChangeCheck()
{
    const QDateTime now = Clock::now();
    // Aims five seconds past midnight, so a timer that fires slightly early still finds the new
    // date.
    const QDateTime target(now.date().addDays(1), QTime(0, 0, 5));
    // At 23:30 the wait is 1,805,000 ms; at 15:00 it would be over nine hours and is cut to one. A
    // changed clock is thus noticed within about an hour, and the lower bound prevents rapid
    // repeats.
    const qint64 wait = std::clamp(now.msecsTo(target), kMinDayCheckMs, kMaxDayCheckMs);
    m_dayChangeTimer.start(static_cast<int>(wait));
}

void CalendarViewModel::checkDayChange()
{
    const QDate today = Clock::today();
    // Most wake-ups come from the hourly limit and find the same date, so they announce nothing.
    // The selected date stays as it is even on a new day.
    if (today != m_lastKnownToday) {
        m_lastKnownToday = today;
        ++m_dayStamp;
        // The "isToday" marks are stored in the grid's cells, so it has to be made anew.
        rebuildMonthGrid();
        emit todayChanged();
    }
    // Needed after each run, changed date or not: the timer is single shot, and without this the
    // checks would end.
    scheduleDayChangeCheck();
}

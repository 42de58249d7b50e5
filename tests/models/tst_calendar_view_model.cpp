/*
 * Checks the calendar's day, week, month and agenda reads on events stored in a real database. A
 * test writes its events, builds a CalendarViewModel, which starts on the pinned clock's today,
 * and reads back variant maps that small helpers reduce to titles or ids. Hand-written cases cover
 * clipping at midnight, signals, filters and the change of day. A seeded random planner is then
 * compared with a plain SQL statement, and the last test checks rows read in advance against later
 * writes. The database, the clock and the first day of the week are shared state, so init() sets
 * them before each run.
 */
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QTest>

#include "appearance/SettingsManager.h"
#include "data/EventRepository.h"
#include "models/CalendarViewModel.h"

#include "tests/common/TestMain.h"
#include "tests/models/ModelTestSupport.h"

using namespace ModelTest;

// Stands at namespace scope so that its constructor runs before main(). The clock-change row of
// dayClipping_data() depends on this zone: on 10 March 2024 New York skips from 2:00 to 3:00.
static NewYorkZone zone;

namespace {

// Passes on the result of create(), which is above 0 for a stored event. The tests here drop it,
// so a failed insert shows up as a missing event in a later comparison.
int addEvent(const QDateTime &start, const QDateTime &end, bool allDay = false)
{
    Event event(-1, QStringLiteral("Shift"), start, end);
    event.allDay = allDay;
    return EventRepository(Database::instance().connection()).create(event);
}

// A failing QVERIFY returns from this helper and not from the test that called it: the test is
// marked as failed but still runs on to its own comparisons.
void addNamedEvent(const QString &title, const QDateTime &start, const QDateTime &end,
                   const QString &source = {}, const QString &icon = {}, bool allDay = false)
{
    Event event(-1, title, start, end);
    event.source = source;
    event.icon = icon;
    event.allDay = allDay;
    QVERIFY(EventRepository(Database::instance().connection()).create(event) > 0);
}

// Keeps order and repeats, so an event that touches two days of an agenda appears twice in the
// list.
QStringList titlesOf(const QVariantList &events)
{
    QStringList titles;
    for (const QVariant &event : events)
        titles.append(event.toMap().value("title").toString());
    return titles;
}

// Gives an empty map both for no event and for more than one, so a caller that checks isEmpty()
// also rules out duplicates.
QVariantMap onlyEventOn(CalendarViewModel &model, const QDate &day)
{
    const QVariantList events = model.eventsForDate(day.year(), day.month(), day.day());
    return events.size() == 1 ? events.first().toMap() : QVariantMap();
}

} // namespace

// Qt Test calls the private slots itself and runs a slot once for each row of its _data() partner.
// The class is declared in a .cpp file, which is why the .moc file is included at the end.
class TestCalendarViewModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void monthGrid_data();
    void monthGrid();
    void selectionSignals();
    void firstDayChangeRebuildsGrid();
    void dayClipping_data();
    void dayClipping();
    void weekCountsAndAgenda();
    void agendaEventsFilter_data();
    void agendaEventsFilter();
    void midnightRollOver();
    void readsMatchPlainQueries();
    void readAheadFollowsTheStore_data();
    void readAheadFollowsTheStore();
};

void TestCalendarViewModel::initTestCase()
{
    QVERIFY(openDatabase());
}

// Runs before each test and again before each data row. The first day of the week lives in a
// singleton and would otherwise carry over: firstDayChangeRebuildsGrid() leaves it at 7. The
// pinned moment is a Wednesday, so the current Monday-based week is 10 to 16 June.
void TestCalendarViewModel::init()
{
    clearPlannerRows();
    Clock::setNow(at(2024, 6, 12, 10));
    SettingsManager::instance()->setFirstDayOfWeek(1);
}

// Days of the week use Qt's numbers, 1 for Monday to 7 for Sunday. February 2021 starts on a
// Monday and fills exactly four weeks, yet the grid keeps six rows and runs 41 days on, to 14
// March. June 2024 starts on a Saturday, so a Sunday-first grid opens with six days of May.
void TestCalendarViewModel::monthGrid_data()
{
    QTest::addColumn<QDate>("month");
    QTest::addColumn<int>("firstDay");
    QTest::addColumn<QDate>("firstCell");
    QTest::addColumn<int>("leading");
    QTest::addColumn<QDate>("lastCell");

    QTest::newRow("February 2021, Monday first")
        << QDate(2021, 2, 1) << 1 << QDate(2021, 2, 1) << 0 << QDate(2021, 3, 14);
    QTest::newRow("June 2024, Sunday first")
        << QDate(2024, 6, 1) << 7 << QDate(2024, 5, 26) << 6 << QDate(2024, 7, 6);
}

void TestCalendarViewModel::monthGrid()
{
    QFETCH(QDate, month);
    QFETCH(int, firstDay);
    QFETCH(QDate, firstCell);
    QFETCH(int, leading);
    QFETCH(QDate, lastCell);
    SettingsManager::instance()->setFirstDayOfWeek(firstDay);
    // The third of the month gets two events, one of which runs past midnight into the fourth; the
    // last day of the previous month gets one. The counts below therefore have to be 2, 1 and, for
    // the cell outside the month, 0.
    addEvent(QDateTime(month.addDays(2), QTime(9, 0)), QDateTime(month.addDays(2), QTime(10, 0)));
    addEvent(QDateTime(month.addDays(2), QTime(22, 0)), QDateTime(month.addDays(3), QTime(2, 0)));
    addEvent(QDateTime(month.addDays(-1), QTime(9, 0)), QDateTime(month.addDays(-1), QTime(10, 0)));
    CalendarViewModel model;
    model.selectDate(month.year(), month.month(), 1);
    const QVariantList grid = model.daysInMonthGrid();
    QCOMPARE(grid.size(), 42);
    // Rebuilds a cell's date from its three numbers, so that the corner cells are checked for
    // month and year as well as day.
    auto cellDate = [](const QVariant &cell) {
        const QVariantMap map = cell.toMap();
        return QDate(map["year"].toInt(), map["month"].toInt(), map["day"].toInt());
    };
    QCOMPARE(cellDate(grid.first()), firstCell);
    QCOMPARE(cellDate(grid.last()), lastCell);
    QCOMPARE(grid.at(leading).toMap().value("isCurrentMonth").toBool(), true);
    // Only a grid with leading cells can show that a day outside the month reports no events
    // although one is stored there. The February row has none, and index leading - 1 would be -1.
    if (leading > 0) {
        QCOMPARE(grid.at(leading - 1).toMap().value("isCurrentMonth").toBool(), false);
        QCOMPARE(grid.at(leading - 1).toMap().value("eventCount").toInt(), 0);
    }
    QCOMPARE(grid.at(leading + 2).toMap().value("eventCount").toInt(), 2);
    QCOMPARE(grid.at(leading + 3).toMap().value("eventCount").toInt(), 1);
}

void TestCalendarViewModel::selectionSignals()
{
    CalendarViewModel model;
    QSignalSpy selected(&model, &CalendarViewModel::selectedDateChanged);
    QSignalSpy events(&model, &CalendarViewModel::eventsChanged);
    QSignalSpy month(&model, &CalendarViewModel::monthChanged);

    // 30 February is no date and must be ignored, and today is already selected, so neither call
    // may emit anything.
    model.selectDate(2024, 2, 30);
    model.goToToday();
    QCOMPARE(selected.count() + events.count() + month.count(), 0);

    model.navigateDay(1);
    QCOMPARE(model.currentDay(), 13);
    QCOMPARE(selected.count(), 1);
    QCOMPARE(events.count(), 1);
    QCOMPARE(month.count(), 0);

    // A step by months lands on the first of the target month, whatever day was selected: 31
    // January becomes 1 February and 15 March 2024 becomes 1 March 2023. The two selections and
    // two steps each change the month, which makes the 4 signals counted below.
    model.selectDate(2024, 1, 31);
    model.navigateMonth(1);
    QCOMPARE(model.selectedDate(), QDate(2024, 2, 1));
    model.selectDate(2024, 3, 15);
    model.navigateMonth(-12);
    QCOMPARE(model.selectedDate(), QDate(2023, 3, 1));
    QCOMPARE(month.count(), 4);
    // Moving the selection leaves the revision alone; it is refreshEvents() that raises it.
    QCOMPARE(model.revision(), 0);

    model.refreshEvents();
    QCOMPARE(model.revision(), 1);

    QSignalSpy mode(&model, &CalendarViewModel::viewModeChanged);
    // Setting the same mode a second time must stay silent.
    model.setViewMode(3);
    model.setViewMode(3);
    QCOMPARE(mode.count(), 1);
}

// The model has to react to the settings singleton by itself, since nothing is called on it here.
// The step from 1 to 7 is a real change because init() has set Monday.
void TestCalendarViewModel::firstDayChangeRebuildsGrid()
{
    CalendarViewModel model;
    QSignalSpy weekDays(&model, &CalendarViewModel::weekDaysChanged);
    QSignalSpy month(&model, &CalendarViewModel::monthChanged);
    SettingsManager::instance()->setFirstDayOfWeek(7);
    QCOMPARE(month.count(), 1);
    QCOMPARE(weekDays.count(), 1);
    QCOMPARE(model.weekDays().first().toString(),
             QLocale::system().dayName(7, QLocale::ShortFormat));
}

// Hours count from midnight of the asked day and stay within 0 to 24; the minutes are that day's
// share. For 22:00 to 2:00 the first day shows 22 to 24 and the second 0 to 2, 120 minutes each.
// The two flags tell whether the event goes on before or after the day.
void TestCalendarViewModel::dayClipping_data()
{
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("end");
    QTest::addColumn<bool>("allDay");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<double>("startHour");
    QTest::addColumn<double>("endHour");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<bool>("before");
    QTest::addColumn<bool>("after");

    const QDateTime tenPm = at(2024, 6, 10, 22);
    QTest::newRow("overnight, first day")
        << tenPm << at(2024, 6, 11, 2) << false << QDate(2024, 6, 10) << 22.0 << 24.0 << 120
        << false << true;
    QTest::newRow("overnight, second day")
        << tenPm << at(2024, 6, 11, 2) << false << QDate(2024, 6, 11) << 0.0 << 2.0 << 120 << true
        << false;
    // An end at 0:00 is hour 24 of the day before, and the event doesn't count as continuing into
    // the next day.
    QTest::newRow("ends at midnight") << at(2024, 6, 10, 23) << at(2024, 6, 11, 0) << false
                                      << QDate(2024, 6, 10) << 23.0 << 24.0 << 60 << false << false;
    QTest::newRow("middle of three days")
        << at(2024, 6, 10, 10) << at(2024, 6, 12, 9) << false << QDate(2024, 6, 11) << 0.0 << 24.0
        << 1440 << true << true;
    // All-day events aren't clipped: the middle day shows the event's own clock hours, 0:00 to
    // 23:59, its full length of 3 * 1440 - 1 = 4319 minutes, and neither flag.
    QTest::newRow("all day over three days")
        << at(2024, 6, 10) << at(2024, 6, 12, 23, 59) << true << QDate(2024, 6, 11) << 0.0
        << 23.0 + 59.0 / 60 << 3 * 1440 - 1 << false << false;
    // Minutes follow the wall clock. From 0:00 to 4:00 is 240 minutes here, although only three
    // hours pass that night.
    QTest::newRow("across the spring clock change")
        << at(2024, 3, 9, 22) << at(2024, 3, 10, 4) << false << QDate(2024, 3, 10) << 0.0 << 4.0
        << 240 << true << false;
}

void TestCalendarViewModel::dayClipping()
{
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, end);
    QFETCH(bool, allDay);
    QFETCH(QDate, day);
    QFETCH(double, startHour);
    QFETCH(double, endHour);
    QFETCH(int, minutes);
    QFETCH(bool, before);
    QFETCH(bool, after);
    addEvent(start, end, allDay);
    CalendarViewModel model;
    const QVariantMap map = onlyEventOn(model, day);
    // Has to come before the comparisons: a key missing from an empty map reads as 0 or false,
    // which several rows expect.
    QVERIFY(!map.isEmpty());
    QCOMPARE(map.value("startHour").toDouble(), startHour);
    // QCOMPARE compares doubles with a small tolerance, so 23 + 59/60 need not match to the last
    // bit.
    QCOMPARE(map.value("endHour").toDouble(), endHour);
    QCOMPARE(map.value("durationMinutes").toInt(), minutes);
    QCOMPARE(map.value("continuesBefore").toBool(), before);
    QCOMPARE(map.value("continuesAfter").toBool(), after);
    // The start time stays the event's own, even on a day where startHour is clipped to 0.
    QCOMPARE(map.value("startTime").toString(), text(start));
}

void TestCalendarViewModel::weekCountsAndAgenda()
{
    addEvent(at(2024, 6, 12, 9), at(2024, 6, 12, 10));
    addEvent(at(2024, 6, 14, 23), at(2024, 6, 15, 1));
    addEvent(at(2024, 6, 30, 9), at(2024, 6, 30, 10));
    addEvent(at(2024, 6, 5, 9), at(2024, 6, 5, 10));
    CalendarViewModel model;

    // The Monday-based week of Sunday 16 June, unclipped.
    const QVariantList week = model.eventsForWeek(2024, 6, 16);
    // The week of 10 to 16 June holds the events of the 12th and the 14th. The overnight one is
    // listed once with its real end hour, 1.0, where a read of the 14th alone would clip it to 24.
    QCOMPARE(week.size(), 2);
    QCOMPARE(week.at(1).toMap().value("endHour").toDouble(), 1.0);

    // Keys are day numbers without a leading zero. The overnight event counts on both the 14th and
    // the 15th, and a day without events has no key.
    const QVariantMap counts = model.eventCountsForMonth(2024, 6);
    QCOMPARE(counts, (QVariantMap{{"5", 1}, {"12", 1}, {"14", 1}, {"15", 1}, {"30", 1}}));
    QVERIFY(model.eventCountsForMonth(2024, 8).isEmpty());

    // The arguments are an offset from today and a number of days, so this covers 12 June to 11
    // July. Days without events get no group. Starting at -7 adds 5 June, hence the fifth group
    // below.
    const QVariantList agenda = model.agendaItems(0, 30);
    QStringList dates;
    for (const QVariant &group : agenda)
        dates.append(group.toMap().value("date").toString());
    QCOMPARE(dates, (QStringList{"2024-06-12", "2024-06-14", "2024-06-15", "2024-06-30"}));
    QCOMPARE(agenda.first().toMap().value("isToday").toBool(), true);
    QCOMPARE(agenda.at(2).toMap().value("events").toList().first().toMap().value("continuesBefore"),
             QVariant(true));
    QCOMPARE(model.agendaItems(-7, 35).size(), 5);
    QVERIFY(model.agendaItems(0, 0).isEmpty());
}

// Now is 12 June 2024, 10:00. The filtered list must equal the agenda's own events, in its
// order, with the filter applied by hand.
void TestCalendarViewModel::agendaEventsFilter_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("days");
    QTest::addColumn<QVariantMap>("filter");
    QTest::addColumn<QStringList>("titles");

    const QVariant now = at(2024, 6, 12, 10);
    // Late film runs from 23:00 to 1:00, so without a filter it is listed under the 12th and again
    // under the 13th.
    QTest::newRow("no filter: every day's share")
        << 0 << 30 << QVariantMap()
        << QStringList{"Night shift", "Breakfast", "Late film", "Late film",
                       "Shift",       "Trip",      "Party"};
    // Breakfast ends at 10:00, exactly now, and is left out: endsAfter asks for a strictly later
    // end.
    QTest::newRow("next timed event still running or to come")
        << 0 << 30 << QVariantMap{{"timedOnly", true}, {"endsAfter", now}, {"limit", 1}}
        << QStringList{"Late film"};
    // The window opens on 5 June, so Night shift touches two of its days, the 11th and the 12th;
    // skipContinued drops the second.
    QTest::newRow("shifts, each on its first day")
        << -7 << 35 << QVariantMap{{"source", "starbucks"}, {"skipContinued", true}}
        << QStringList{"Night shift", "Shift"};
    // The window opens on the 13th, yet Late film is kept: startsAfter looks at the event's own
    // start, 23:00 on the 12th, and not at the start of the day's share.
    QTest::newRow("upcoming from tomorrow, one each, no shifts")
        << 1 << 120
        << QVariantMap{{"exceptSource", "starbucks"}, {"startsAfter", now}, {"distinct", true}}
        << QStringList{"Late film", "Trip", "Party"};
    // Trip has no icon but is an all-day event, and that is enough to pass markedOnly.
    QTest::newRow("first marked upcoming") << 1 << 120
                                           << QVariantMap{{"exceptSource", "starbucks"},
                                                          {"startsAfter", now},
                                                          {"markedOnly", true},
                                                          {"limit", 1}}
                                           << QStringList{"Trip"};
    // The limit counts over the whole window: Trip is on the 14th and Party on the 20th, with
    // empty days before and between them.
    QTest::newRow("a limit reaching past the first day")
        << 0 << 30 << QVariantMap{{"startsAfter", at(2024, 6, 13, 12)}, {"limit", 2}}
        << QStringList{"Trip", "Party"};
    QTest::newRow("no days") << 0 << 0 << QVariantMap() << QStringList();
}

void TestCalendarViewModel::agendaEventsFilter()
{
    QFETCH(int, from);
    QFETCH(int, days);
    QFETCH(QVariantMap, filter);
    QFETCH(QStringList, titles);
    addNamedEvent("Night shift", at(2024, 6, 11, 22), at(2024, 6, 12, 6), "starbucks");
    addNamedEvent("Breakfast", at(2024, 6, 12, 9), at(2024, 6, 12, 10));
    addNamedEvent("Late film", at(2024, 6, 12, 23), at(2024, 6, 13, 1));
    addNamedEvent("Shift", at(2024, 6, 13, 8), at(2024, 6, 13, 16), "starbucks");
    addNamedEvent("Trip", at(2024, 6, 14, 0), at(2024, 6, 14, 23, 59), {}, {}, true);
    addNamedEvent("Party", at(2024, 6, 20, 19), at(2024, 6, 20, 21), {}, "balloon");
    CalendarViewModel model;

    QCOMPARE(titlesOf(model.agendaEvents(from, days, filter)), titles);
    // An unfiltered call must also give the same maps as the agenda's groups joined in order, not
    // just the same titles.
    if (filter.isEmpty()) {
        QVariantList flattened;
        for (const QVariant &group : model.agendaItems(from, days))
            flattened += group.toMap().value("events").toList();
        QCOMPARE(model.agendaEvents(from, days), flattened);
    }
}

void TestCalendarViewModel::midnightRollOver()
{
    Clock::setNow(at(2024, 6, 12, 21, 30));
    CalendarViewModel model;
    // Two and a half hours remain until midnight, but the wait is capped at one hour.
    QCOMPARE(model.msUntilDayChangeCheck(), 3600000);
    QSignalSpy today(&model, &CalendarViewModel::todayChanged);
    QSignalSpy month(&model, &CalendarViewModel::monthChanged);

    // The hourly check before midnight changes nothing and arms the timer again.
    Clock::setNow(at(2024, 6, 12, 23, 59, 58));
    model.checkDayChange();
    QCOMPARE(today.count(), 0);
    // Two seconds to midnight plus a margin of five: the next check falls at 0:00:05, the moment
    // pinned below.
    QCOMPARE(model.msUntilDayChangeCheck(), 7000);

    Clock::setNow(QDateTime(QDate(2024, 6, 13), QTime(0, 0, 5)));
    model.checkDayChange();
    QCOMPARE(today.count(), 1);
    QCOMPARE(model.dayStamp(), 1);
    // The month signal makes views read the grid again, so that the today mark moves to the 13th;
    // the selection stays on the 12th.
    QCOMPARE(month.count(), 1);
    QCOMPARE(model.selectedDate(), QDate(2024, 6, 12));
    int todayCells = 0;
    for (const QVariant &cell : model.daysInMonthGrid()) {
        const QVariantMap map = cell.toMap();
        if (map.value("isToday").toBool()) {
            ++todayCells;
            QCOMPARE(map.value("day").toInt(), 13);
        }
    }
    QCOMPARE(todayCells, 1);
    // A second check on the same day must not announce the day again.
    model.checkDayChange();
    QCOMPARE(today.count(), 1);
}

namespace {

// The overlap rule as one plain statement, no index tricks: the reference for every read.
QStringList plainTouching(const QString &from, const QString &to, const char *orderBy)
{
    QSqlQuery query(Database::instance().connection());
    // Stored times are fixed-width ISO text, so comparing them as text orders them by time. The
    // second half of the OR keeps events that end at or before their start: one from 0:00 to 0:00
    // still belongs to its day. An event that began earlier and ends exactly at the lower bound
    // fails both halves.
    query.prepare(QStringLiteral("SELECT id FROM events WHERE start_time < ? AND (end_time > ? OR "
                                 "start_time >= ?) ") +
                  QLatin1String(orderBy));
    // The values follow the order of the question marks: the upper bound comes first, then the
    // lower bound twice.
    query.addBindValue(to);
    query.addBindValue(from);
    query.addBindValue(from);
    QStringList ids;
    if (query.exec()) {
        while (query.next())
            ids.append(query.value(0).toString());
    }
    return ids;
}

// All-day events come first and the id settles equal starts, so the expected order is exact even
// for events that begin together.
QStringList plainDay(const QDate &day)
{
    return plainTouching(text(day.startOfDay()), text(day.addDays(1).startOfDay()),
                         "ORDER BY all_day DESC, start_time, id");
}

QStringList idsOf(const QVariantList &maps)
{
    QStringList ids;
    for (const QVariant &map : maps)
        ids.append(map.toMap().value("id").toString());
    return ids;
}

} // namespace

void TestCalendarViewModel::readsMatchPlainQueries()
{
    // Short, long, zero-length, backwards, midnight-ending and all-day events on a grid coarse
    // enough for equal starts, and a long one written after the first reads.
    QRandomGenerator random(7);
    // The fixed seed gives the same planner on each run. Starts fall on whole hours within 200
    // days. The kinds are: 0 no length, 1 ending an hour before the start, 2 ending at the next
    // midnight, 3 lasting one to eight days, 4 and 5 lasting 15 to 165 minutes. Odd rows of kind 4
    // are all-day.
    const QDateTime origin = at(2024, 1, 1);
    for (int i = 0; i < 400; ++i) {
        const QDateTime start = origin.addSecs(3600LL * random.bounded(24 * 200));
        const int kind = random.bounded(6);
        const QDateTime end = kind == 0   ? start
                              : kind == 1 ? start.addSecs(-3600)
                              : kind == 2 ? QDateTime(start.date().addDays(1), QTime(0, 0))
                              : kind == 3 ? start.addDays(random.bounded(1, 9))
                                          : start.addSecs(900LL * random.bounded(1, 12));
        addEvent(start, end, kind == 4 && i % 2);
    }
    CalendarViewModel model;
    const QDate first(2024, 3, 1);
    const int days = 60;
    // The second round repeats the reads after the extra event at the end of the loop, with no
    // refreshEvents() between. Anything the model kept from the first round has to give way to
    // that write.
    for (int round = 0; round < 2; ++round) {
        QMap<QString, QStringList> agenda;
        // The agenda counts from the pinned today, so 1 March is asked for with the offset -103.
        // Collecting the groups in a map checks their dates and rows but not the order of the
        // groups.
        for (const QVariant &group : model.agendaItems(Clock::today().daysTo(first), days)) {
            const QVariantMap map = group.toMap();
            agenda.insert(map.value("date").toString(), idsOf(map.value("events").toList()));
        }
        QMap<QString, QStringList> plainAgenda;
        for (QDate day = first; day < first.addDays(days); day = day.addDays(1)) {
            const QStringList plain = plainDay(day);
            const QVariantList events = model.eventsForDate(day.year(), day.month(), day.day());
            QCOMPARE(idsOf(events), plain);
            // The head of a busy day: its first rows as the whole list has them, and its length.
            for (const int count : {0, 3}) {
                const QVariantMap head =
                    model.eventsForDateHead(day.year(), day.month(), day.day(), count);
                QCOMPARE(head.value("total"), QVariant(events.size()));
                QCOMPARE(idsOf(head.value("rows").toList()), idsOf(events.mid(0, count)));
            }
            if (!plain.isEmpty())
                plainAgenda.insert(day.toString(Qt::ISODate), plain);
        }
        QCOMPARE(agenda, plainAgenda);

        // The last start is on 18 July and no event lasts more than eight days, so August checks a
        // month without events.
        for (int month = 1; month <= 8; ++month) {
            QVariantMap plainCounts;
            const QDate firstOfMonth(2024, month, 1);
            for (QDate day = firstOfMonth; day.month() == month; day = day.addDays(1)) {
                // Days without events are left out here because the model gives them no key.
                if (const int count = plainDay(day).size())
                    plainCounts.insert(QString::number(day.day()), count);
            }
            QCOMPARE(model.eventCountsForMonth(2024, month), plainCounts);
            // The month grid's read: each day's count and first rows, as the day reads them.
            for (const int rows : {0, 2, 7}) {
                QVariantMap dayRows;
                for (QDate day = firstOfMonth; day.month() == month; day = day.addDays(1)) {
                    const QVariantList events = model.eventsForDate(2024, month, day.day());
                    if (!events.isEmpty()) {
                        dayRows.insert(
                            QString::number(day.day()),
                            QVariantMap{{"count", events.size()}, {"events", events.mid(0, rows)}});
                    }
                }
                // With 0 rows a busy day must still be present with its full count and an empty
                // list.
                QCOMPARE(model.eventRowsForMonth(2024, month, rows), dayRows);
            }
        }
        QVERIFY(model.eventRowsForMonth(2024, 13, 3).isEmpty());
        for (const QDate &day : {QDate(2024, 3, 13), QDate(2024, 4, 3)}) {
            // Moves back to Monday: 13 March 2024 is a Wednesday, day 3, so 1 - 3 = -2 leads to 11
            // March. The week's order, unlike the day's, doesn't put all-day events first.
            const QDate monday = day.addDays(1 - day.dayOfWeek());
            QCOMPARE(idsOf(model.eventsForWeek(day.year(), day.month(), day.day())),
                     plainTouching(text(monday.startOfDay()), text(monday.addDays(7).startOfDay()),
                                   "ORDER BY start_time, id"));
        }
        // Begins before the other events and ends at 0:00 on 15 April, inside the 60 days checked,
        // so 14 April is the last day it touches.
        addEvent(at(2023, 6, 1), at(2024, 4, 15), true);
    }
}

void TestCalendarViewModel::readAheadFollowsTheStore_data()
{
    QTest::addColumn<QString>("write");
    QTest::addColumn<int>("expected");
    QTest::newRow("nothing written") << QString() << 1;
    QTest::newRow("written here, no refresh") << QStringLiteral("here") << 2;
    QTest::newRow("written by another connection") << QStringLiteral("other") << 2;
    QTest::newRow("written, then refreshed") << QStringLiteral("refresh") << 2;
}

// What is read ahead for the month beside the shown one is what a fresh read gives, and a
// change of the store drops it, whichever connection made it and whether or not anything
// called refreshEvents().
void TestCalendarViewModel::readAheadFollowsTheStore()
{
    QFETCH(QString, write);
    QFETCH(int, expected);
    const QDate next(2024, 7, 1);
    addEvent(at(2024, 7, 1, 9), at(2024, 7, 1, 10));
    CalendarViewModel model;
    model.eventRowsForMonth(2024, 6, 2);
    // Must be checked before the wait: if no reading had begun, the wait below would succeed at
    // once and the test would prove nothing.
    QVERIFY(model.readingAhead());
    QTRY_VERIFY(!model.readingAhead());

    if (write == QLatin1String("other")) {
        {
            // The inner block ends the life of this connection object before removeDatabase(),
            // which must not be called while the connection is still in use.
            QSqlDatabase other = QSqlDatabase::cloneDatabase(Database::instance().connection(),
                                                             QStringLiteral("other"));
            QVERIFY(other.open());
            Event event(-1, QStringLiteral("Late"), at(2024, 7, 1, 11), at(2024, 7, 1, 12));
            QVERIFY(EventRepository(other).create(event) > 0);
        }
        QSqlDatabase::removeDatabase(QStringLiteral("other"));
    } else if (!write.isEmpty()) {
        addEvent(at(2024, 7, 1, 11), at(2024, 7, 1, 12));
        if (write == QLatin1String("refresh"))
            model.refreshEvents();
    }

    // Selects 1 July, the day of the written events. The day list, the month rows and the grid
    // cell below must then agree on the count.
    model.navigateMonth(1);
    QCOMPARE(model.eventsForSelectedDate().size(), expected);
    QCOMPARE(model.eventRowsForMonth(2024, 7, 2).value("1").toMap().value("count").toInt(),
             expected);
    const auto cells = model.daysInMonthGrid();
    // The grid runs from 1 July to 11 August and has two cells for day 1, so the number alone
    // would not pick out the right one.
    const auto cell = std::find_if(cells.cbegin(), cells.cend(), [&next](const QVariant &c) {
        const QVariantMap map = c.toMap();
        return map.value("isCurrentMonth").toBool() && map.value("day").toInt() == next.day();
    });
    QVERIFY(cell != cells.cend());
    QCOMPARE(cell->toMap().value("eventCount").toInt(), expected);
}

TANDRY_TEST_MAIN(TestCalendarViewModel)
#include "tst_calendar_view_model.moc"

/*
 * Checks how EventViewModel creates, repeats, reads, edits and moves events whose clock times fall
 * in the hour that Berlin skips in spring. The time zone is fixed before main() runs, one database
 * is opened for the whole run, and its planner rows are cleared before each test. Times go in as
 * plain ISO text and are compared as such, either through getEvent() or through raw SQL. Where a
 * result depends on the current day, the test first sets Clock and then builds the model.
 */
#include <QSignalSpy>
#include <QTest>

#include "models/EventViewModel.h"
#include "tests/common/TestMain.h"
#include "tests/models/ModelTestSupport.h"

#include <ctime>

using namespace ModelTest;

// Berlin moves its clocks from 02:00 to 03:00 on 29 March 2026 and on 28 March 2027: clock
// times from 02:00 to 02:59 do not exist on those days.
namespace {

struct BerlinZone
{
    // tzset() makes the C library read TZ again; without it, a zone read earlier could stay in
    // use.
    BerlinZone()
    {
        qputenv("TZ", "Europe/Berlin");
        tzset();
    }
};

// Built during static initialisation, so the zone is in place before main() and before a test asks
// for local time.
BerlinZone zone;

// Times stay text without a zone, so 02:30 on a gap day reaches the model as typed. A QDateTime
// built here could already have been moved out of the gap.
QVariantMap eventData(const QString &title, const QString &start, const QString &end)
{
    return {{QStringLiteral("title"), title},
            {QStringLiteral("startTime"), start},
            {QStringLiteral("endTime"), end}};
}

// Has just these two keys because moveAndResizeStepOverTheGap() compares the whole map with what
// the model returns.
QVariantMap span(const QString &start, const QString &end)
{
    return {{QStringLiteral("startTime"), start}, {QStringLiteral("endTime"), end}};
}

} // namespace

// Qt Test runs the slots in the order declared and calls init() before every data row. The
// database and Clock are shared by the tests, so what one test sets in Clock lasts until it is set
// again or reset.
class TestEventClockGap : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void topUpKeepsTheSeriesClockTime();
    void seriesFromTheGapKeepsItsClockTime_data();
    void seriesFromTheGapKeepsItsClockTime();
    void eventInTheGapMovesPastItWhole_data();
    void eventInTheGapMovesPastItWhole();
    void storedGapTimeReadsPastTheGap();
    void moveAndResizeStepOverTheGap_data();
    void moveAndResizeStepOverTheGap();
};

void TestEventClockGap::initTestCase()
{
    // When this fails, Qt Test runs none of the test functions.
    QVERIFY(openDatabase());
}

void TestEventClockGap::init()
{
    // Some tests find their event by a query without a title or id, so rows left from an earlier
    // data row would mislead them.
    clearPlannerRows();
}

void TestEventClockGap::cleanupTestCase()
{
    Clock::reset();
}

void TestEventClockGap::topUpKeepsTheSeriesClockTime()
{
    // Written on 28 March 2026, the series reaches 28 March 2027, a gap day: its last row is
    // stored at 03:30. The rows the top-up adds later keep the series' 02:30.
    Clock::setNow(at(2026, 3, 28, 12));
    {
        // The inner scope ends this model before the restarted ones are built, as closing the
        // program would.
        EventViewModel model;
        QVERIFY(model.createEventSeries(eventData(QStringLiteral("Bake"),
                                                  QStringLiteral("2026-03-28T02:30:00"),
                                                  QStringLiteral("2026-03-28T03:00:00")),
                                        {{QStringLiteral("frequency"), QStringLiteral("daily")},
                                         {QStringLiteral("endType"), QStringLiteral("never")}},
                                        {}) > 0);
    }
    // Character 12 is where the clock part of "2026-03-29T04:00:00" begins, so a row reads as
    // start, space, end time.
    const QString starts = QStringLiteral(
        "SELECT start_time || ' ' || substr(end_time, 12) FROM events WHERE start_time >= '%1' "
        "ORDER BY start_time LIMIT %2");
    // On the gap day 02:30 becomes 03:30 and the half hour is kept, so the end becomes 04:00. The
    // next day is back at 02:30.
    QCOMPARE(column(starts.arg(QStringLiteral("2026-03-29")).arg(2)),
             (QStringList{"2026-03-29T03:30:00 04:00:00", "2026-03-30T02:30:00 03:00:00"}));
    // The limit of 9 is above the two rows expected, so a row written past 28 March 2027 would
    // show up here.
    QCOMPARE(column(starts.arg(QStringLiteral("2027-03-27")).arg(9)),
             (QStringList{"2027-03-27T02:30:00 03:00:00", "2027-03-28T03:30:00 04:00:00"}));

    // Noon on 29, 30 and 31 March 2026 in turn. Building the model is enough to top up the series,
    // as nothing is called on it.
    for (int day = 1; day <= 3; ++day) {
        Clock::setNow(at(2026, 3, 28 + day, 12));
        EventViewModel restarted;
    }
    // Three starts carry the series three days on, to 31 March 2027. A top-up that copied the
    // clock time of the last stored row would give 03:30 on the new days.
    QCOMPARE(column(starts.arg(QStringLiteral("2027-03-28")).arg(9)),
             (QStringList{"2027-03-28T03:30:00 04:00:00", "2027-03-29T02:30:00 03:00:00",
                          "2027-03-30T02:30:00 03:00:00", "2027-03-31T02:30:00 03:00:00"}));
}

void TestEventClockGap::seriesFromTheGapKeepsItsClockTime_data()
{
    // The scope picks the call under test: createEventSeries(), updateFollowing() or
    // updateEventSeries(). The three must lead to the same five rows.
    QTest::addColumn<QString>("scope");
    QTest::newRow("new series") << "new";
    QTest::newRow("this and following") << "following";
    QTest::newRow("all events") << "all";
}

// A series whose first day is a gap day starts at 02:30 on every later day: only the gap day
// itself moves past the gap, keeping the length of the event.
void TestEventClockGap::seriesFromTheGapKeepsItsClockTime()
{
    QFETCH(QString, scope);
    Clock::setNow(at(2026, 3, 1, 12));
    EventViewModel model;
    // Lasts 90 minutes, so the gap day is expected as 03:30 to 05:00 and the later days as 02:30
    // to 04:00.
    const QVariantMap bake =
        eventData(QStringLiteral("Bake"), QStringLiteral("2026-03-29T02:30:00"),
                  QStringLiteral("2026-03-29T04:00:00"));
    const QVariantMap fiveDays = {{QStringLiteral("frequency"), QStringLiteral("daily")},
                                  {QStringLiteral("endType"), QStringLiteral("after_count")},
                                  {QStringLiteral("endCount"), 5}};
    if (scope == QLatin1String("new")) {
        QVERIFY(model.createEventSeries(bake, fiveDays, {}) > 0);
    } else {
        // A series from the day before, edited on its gap day.
        const QVariantMap before =
            eventData(QStringLiteral("Bake"), QStringLiteral("2026-03-28T06:00:00"),
                      QStringLiteral("2026-03-28T07:00:00"));
        // This rule has no end. For "following" that does not matter, as updateFollowing() is
        // given fiveDays as the new rule from the edited day on.
        QVariantMap rule = {{QStringLiteral("frequency"), QStringLiteral("daily")}};
        // updateEventSeries() is given no rule, so the count must be right from the start: six
        // days from 28 March run to 2 April, five of them from the gap day on.
        if (scope == QLatin1String("all"))
            rule = {{QStringLiteral("frequency"), QStringLiteral("daily")},
                    {QStringLiteral("endType"), QStringLiteral("after_count")},
                    {QStringLiteral("endCount"), 6}};
        QVERIFY(model.createEventSeries(before, rule, {}) > 0);
        // Used to fetch an id, not a number of rows. The series still starts at 06:00 here, so its
        // row for 29 March has that date in its text.
        const int onGapDay = count("SELECT id FROM events WHERE start_time LIKE '2026-03-29%'");
        QVariantMap edit = model.getEvent(onGapDay);
        edit.insert(QStringLiteral("startTime"), bake.value(QStringLiteral("startTime")));
        edit.insert(QStringLiteral("endTime"), bake.value(QStringLiteral("endTime")));
        QVERIFY(scope == QLatin1String("all")
                    ? model.updateEventSeries(onGapDay, edit, {})
                    : model.updateFollowing(onGapDay, edit, fiveDays, {}));
    }
    // The date filter leaves out 28 March, which two of the scopes have and the new series does
    // not.
    QCOMPARE(column("SELECT start_time || ' ' || substr(end_time, 12) FROM events WHERE "
                    "start_time >= '2026-03-29' ORDER BY start_time"),
             (QStringList{"2026-03-29T03:30:00 05:00:00", "2026-03-30T02:30:00 04:00:00",
                          "2026-03-31T02:30:00 04:00:00", "2026-04-01T02:30:00 04:00:00",
                          "2026-04-02T02:30:00 04:00:00"}));
}

void TestEventClockGap::eventInTheGapMovesPastItWhole_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QVariantMap>("stored");
    // Moving the start alone would put it at 03:30, after the end at 03:00, so the end has to move
    // along.
    QTest::newRow("02:30 to 03:00")
        << "2026-03-29T02:30:00"
        << "2026-03-29T03:00:00" << span("2026-03-29T03:30:00", "2026-03-29T04:00:00");
    // The end at 03:15 does exist that day, yet it moves to 04:15 because the event keeps its 45
    // minutes.
    QTest::newRow("02:30 to 03:15")
        << "2026-03-29T02:30:00"
        << "2026-03-29T03:15:00" << span("2026-03-29T03:30:00", "2026-03-29T04:15:00");
    QTest::newRow("02:15 to 02:45")
        << "2026-03-29T02:15:00"
        << "2026-03-29T02:45:00" << span("2026-03-29T03:15:00", "2026-03-29T03:45:00");
    // The start exists and stays. The end is read as 03:30, which is one real hour after 01:30 on
    // that day.
    QTest::newRow("only the end in the gap")
        << "2026-03-29T01:30:00"
        << "2026-03-29T02:30:00" << span("2026-03-29T01:30:00", "2026-03-29T03:30:00");
}

// A time the clocks skip is read past the gap; an event that starts there moves whole.
void TestEventClockGap::eventInTheGapMovesPastItWhole()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QVariantMap, stored);
    EventViewModel model;
    QSignalSpy failed(&model, &EventViewModel::operationFailed);
    const int id = model.createEvent(eventData(QStringLiteral("Night shift"), start, end));
    // value(0) gives an empty value when no signal came, so the message can be built either way.
    QVERIFY2(id > 0, qPrintable(failed.value(0).value(0).toString()));
    const QVariantMap event = model.getEvent(id);
    QCOMPARE(event.value("startTime"), stored.value("startTime"));
    QCOMPARE(event.value("endTime"), stored.value("endTime"));

    // Saves the typed gap times over the moved ones. The end must come out as before, not pushed
    // on by another hour.
    QVariantMap edit = event;
    edit.insert(QStringLiteral("startTime"), start);
    edit.insert(QStringLiteral("endTime"), end);
    QVERIFY(model.updateEvent(id, edit));
    QCOMPARE(model.getEvent(id).value("endTime"), stored.value("endTime"));
}

void TestEventClockGap::storedGapTimeReadsPastTheGap()
{
    // An imported row names a clock time that the gap skips.
    QVERIFY(exec("INSERT INTO events (title, start_time, end_time) VALUES "
                 "('Import', '2026-03-29T02:30:00', '2026-03-29T02:45:00')"));
    // The import is the only row, since init() cleared the table.
    const int id = count("SELECT id FROM events");
    EventViewModel model;
    const QVariantMap event = model.getEvent(id);
    QCOMPARE(event.value("startTime").toString(), QStringLiteral("2026-03-29T03:30:00"));
    QCOMPARE(event.value("endTime").toString(), QStringLiteral("2026-03-29T03:45:00"));
    // Both times are read an hour later, so 02:30 to 02:45 becomes 03:30 to 03:45: the start hour
    // is 3.5 and the length stays 15 minutes.
    QCOMPARE(event.value("startHour").toDouble(), 3.5);
    QCOMPARE(event.value("durationMinutes").toInt(), 15);
    QCOMPARE(model.eventsForDate(QDate(2026, 3, 29)).size(), 1);

    // The same text typed into the editor saves the same time, and the event stays editable.
    QVariantMap edit = event;
    edit.insert(QStringLiteral("title"), QStringLiteral("Edited"));
    edit.insert(QStringLiteral("startTime"), QStringLiteral("2026-03-29T02:30:00"));
    QVERIFY(model.updateEvent(id, edit));
    // Read by SQL to show that the row itself now holds 03:30 in place of the imported 02:30.
    QCOMPARE(column("SELECT title || ' ' || start_time FROM events"),
             QStringList{QStringLiteral("Edited 2026-03-29T03:30:00")});
}

void TestEventClockGap::moveAndResizeStepOverTheGap_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<bool>("resize");
    QTest::addColumn<QVariantMap>("expected");

    // 01:30 plus 60 minutes is 02:30, which is read as 03:30; the end follows to keep the 15
    // minutes.
    QTest::newRow("an hour later into the gap")
        << "2026-03-29T01:30:00"
        << "2026-03-29T01:45:00" << 0 << 60 << false
        << span("2026-03-29T03:30:00", "2026-03-29T03:45:00");
    QTest::newRow("a day later onto the gap") << "2026-03-28T02:15:00"
                                              << "2026-03-28T03:15:00" << 1 << 0 << false
                                              << span("2026-03-29T03:15:00", "2026-03-29T04:15:00");
    // Two days and 15 minutes are added on the clock: 09:00 becomes 09:15, although the lost hour
    // makes the real distance 47 hours and 15 minutes.
    QTest::newRow("across the change keeps the clock time")
        << "2026-03-28T09:00:00"
        << "2026-03-28T10:30:00" << 2 << 15 << false
        << span("2026-03-30T09:15:00", "2026-03-30T10:45:00");
    // 01:45 plus 45 minutes is 02:30, read as 03:30. A resize leaves the start alone.
    QTest::newRow("end stretched into the gap")
        << "2026-03-29T01:00:00"
        << "2026-03-29T01:45:00" << 0 << 45 << true
        << span("2026-03-29T01:00:00", "2026-03-29T03:30:00");
    // 120 minutes back from 03:30 is 01:30 on the clock, no later than the start, so the end is
    // held at 01:45.
    QTest::newRow("end kept a quarter hour after the start")
        << "2026-03-29T01:30:00"
        << "2026-03-29T03:30:00" << 0 << -120 << true
        << span("2026-03-29T01:30:00", "2026-03-29T01:45:00");
}

void TestEventClockGap::moveAndResizeStepOverTheGap()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(int, days);
    QFETCH(int, minutes);
    QFETCH(bool, resize);
    QFETCH(QVariantMap, expected);
    Clock::setNow(at(2026, 3, 1, 12));
    EventViewModel model;
    const int id = model.createEvent(eventData(QStringLiteral("Shift"), start, end));
    QVERIFY(id > 0);
    // The map holds the proposed times; they are handed to moveEvent() below and read back, so
    // proposal and stored row must agree.
    const QVariantMap times =
        resize ? model.resizedTimes(id, minutes) : model.movedTimes(id, days, minutes);
    QCOMPARE(times, expected);
    model.moveEvent(id, times.value("startTime").toString(), times.value("endTime").toString());
    const QVariantMap stored = model.getEvent(id);
    QCOMPARE(stored.value("startTime"), expected.value("startTime"));
    QCOMPARE(stored.value("endTime"), expected.value("endTime"));
    // The table holds one event, so id + 1 names none and the answer must be an empty map.
    QVERIFY(model.movedTimes(id + 1, 0, 15).isEmpty());
}

TANDRY_TEST_MAIN(TestEventClockGap)

#include "tst_event_clock_gap.moc"

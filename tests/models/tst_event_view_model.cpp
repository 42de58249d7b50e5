/*
 * Drives EventViewModel against a real SQL database and checks each call from three sides: the
 * value it returns, the signals a QSignalSpy recorded, and the rows that plain SQL finds
 * afterwards. Time comes from Clock::setNow, so "today", the age of a reminder and how far a
 * repeating series is filled are all fixed numbers. A restart of the program is played by building
 * another EventViewModel over the same tables, because its constructor tops up series. Models keep
 * nothing between tests; the database, the clock, the settings and the write gate are shared, so
 * init() sets a known start and tests that disturb shared state put it back before they compare.
 */
#include <QSignalSpy>
#include <QTest>

#include "appearance/SettingsManager.h"
#include "data/WriteGate.h"
#include "models/EventViewModel.h"
#include "tests/common/TestMain.h"
#include "tests/models/ModelTestSupport.h"

using namespace ModelTest;

// Built during static initialisation, before any test runs. The expected local times rest on New
// York: 13:15 UTC in May has to read back as 09:15, and the daylight saving tests need its change
// days.
static NewYorkZone zone;

namespace {

// Builds the map that the create and update calls take. Times go in as text, the form the model
// also hands back, and a ruleId of -1 means the event belongs to no series.
QVariantMap eventData(const QString &title, const QDateTime &start, const QDateTime &end,
                      int ruleId = -1)
{
    return {{QStringLiteral("title"), title},
            {QStringLiteral("startTime"), text(start)},
            {QStringLiteral("endTime"), text(end)},
            {QStringLiteral("recurrenceId"), ruleId}};
}

// Fills all five keys even where they do not apply, for instance endCount 0 for a rule that never
// ends. The endType decides which of the last two counts: "after_count" goes with endCount,
// "until_date" with endDate.
QVariantMap ruleData(const QString &frequency, const QString &days = {},
                     const QString &endType = QStringLiteral("never"), int endCount = 0,
                     const QString &endDate = {})
{
    return {{QStringLiteral("frequency"), frequency},
            {QStringLiteral("daysOfWeek"), days},
            {QStringLiteral("endType"), endType},
            {QStringLiteral("endCount"), endCount},
            {QStringLiteral("endDate"), endDate}};
}

// Reads the table directly, so it shows what is stored and not what a model remembers. The ISO
// texts have a fixed width, so sorting them as text is sorting by time, and first() and
// constLast() are the earliest and latest occurrence.
QStringList startsOfRule(int ruleId)
{
    return column(QStringLiteral("SELECT start_time FROM events WHERE recurrence_id = %1 "
                                 "ORDER BY start_time")
                      .arg(ruleId));
}

// Joins time and fired flag into one string, so a single compare covers both:
// "2024-05-02T09:45:00/1" is a reminder for 09:45 that has been dealt with, "/0" one that is still
// waiting.
QStringList reminderTimes(int eventId)
{
    return column(QStringLiteral("SELECT remind_at || '/' || is_fired FROM reminders "
                                 "WHERE event_id = %1 ORDER BY remind_at")
                      .arg(eventId));
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot ending in _data feeds
// rows to the test of the same name. init() runs before each of those rows too, so rows do not see
// each other's events.
class TestEventViewModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void validation_data();
    void validation();
    void mapReadsDefaultsAndConvertsTimes();
    void allEventsFollowChanges_data();
    void allEventsFollowChanges();
    void updateAndDeleteFailures();
    void updateWithoutRecurrenceIdMakesOneOff();
    void deletingLastOccurrenceDropsRule();
    void moveKeepsReminderOffsets();
    void moveWithBadTimeChangesNothing();
    void loadAndRangeQueries();

    void remindersAreWrittenPerOffset();
    void reminderCheck_data();
    void reminderCheck();
    void reminderCheckSilentWhenNotificationsOff();
    void reminderCheckWaitsWhileTheDataIsReplaced();
    void remindersAnnouncedInOrderAndOnce();
    void onlyRemindersOfExistingEventsAreAnnounced_data();
    void onlyRemindersOfExistingEventsAreAnnounced();

    void weeklySeriesFillsItsHorizon();
    void seriesCreatedInOneCall();
    void failedSeriesCreateWritesNothing_data();
    void failedSeriesCreateWritesNothing();
    void failedReminderReplaceKeepsOldReminders();
    void countedSeriesCountsEveryStoredRow_data();
    void countedSeriesCountsEveryStoredRow();
    void editWholeSeriesKeepsDates();
    void editFollowingSplitsSeries();
    void followingMovedEarlierReplacesTheDaysBetween();
    void stopRepeatingFromHere();
    void oneOffBecomesSeries();
    void deleteFollowingStaysCutAfterRestart();
    void deleteSeries();
    void deleteSeriesFromEndsTheRule();
    void topUpAtStart();
    void windowStartTopsUpWhatTheFirstScreenReads_data();
    void windowStartTopsUpWhatTheFirstScreenReads();
    void startWithoutAFrameTopsUpAllTheSame();
    void removedLastOccurrencesStayRemoved();
    void movedLastOccurrenceAcrossATopUp_data();
    void movedLastOccurrenceAcrossATopUp();
    void failedSeriesWritesChangeNothing();
    void seriesAcrossDaylightSavingKeepsClockTime();

private:
    int makeSeries(EventViewModel &model, const QVariantMap &rule, const QDateTime &start,
                   const QDateTime &end, const QVariantList &offsets = {});
};

// Opens the database once for the whole run. If this check fails, Qt Test runs none of the tests,
// which is better than a failure in each of them.
void TestEventViewModel::initTestCase()
{
    QVERIFY(openDatabase());
}

// Sets the start that the numbers below count on: no rows, Wednesday 1 May 2024 at noon,
// notifications on. The settings object and the clock outlive a test, so a test that changed them
// would otherwise steer the next one.
void TestEventViewModel::init()
{
    clearPlannerRows();
    Clock::setNow(at(2024, 5, 1, 12, 0));
    SettingsManager::instance()->setNotificationsEnabled(true);
}

void TestEventViewModel::cleanupTestCase()
{
    Clock::reset();
}

// Builds a series step by step and returns the id of the rule, not of the first event. The order
// is fixed by the ids: the first event needs the rule's id, and the remaining occurrences need the
// first event's. No step is checked here, so a failed one shows up in the caller's row counts.
int TestEventViewModel::makeSeries(EventViewModel &model, const QVariantMap &rule,
                                   const QDateTime &start, const QDateTime &end,
                                   const QVariantList &offsets)
{
    const int ruleId = model.createRecurrenceRule(rule);
    const int first = model.createEvent(eventData(QStringLiteral("Class"), start, end, ruleId));
    // This call is given the first event alone; the offsets are passed on again below for the
    // occurrences that createRecurrenceInstances adds.
    if (!offsets.isEmpty())
        model.setRemindersForEvent(first, offsets, text(start));
    model.createRecurrenceInstances(first, ruleId, offsets);
    return ruleId;
}

// An empty message marks a row that must be accepted; any other text is the exact failure message
// expected.
void TestEventViewModel::validation_data()
{
    QTest::addColumn<QVariantMap>("data");
    QTest::addColumn<QString>("message");

    const QDateTime start = at(2024, 5, 2, 9, 0);
    // Spaces alone count as no title, so the text has to be trimmed before it is tested for being
    // empty.
    QTest::newRow("blank title") << eventData(QStringLiteral("   "), start, start.addSecs(3600))
                                 << QStringLiteral("Please give the event a title.");
    // Takes the key out of otherwise valid data. A missing time and an unreadable one, such as
    // "soon" in the next row, must end in the same message.
    QVariantMap noStart = eventData(QStringLiteral("Gym"), start, start);
    noStart.remove(QStringLiteral("startTime"));
    QTest::newRow("no start") << noStart << QStringLiteral("That date or time isn't valid.");
    QTest::newRow("garbage end") << QVariantMap{{QStringLiteral("title"), QStringLiteral("Gym")},
                                                {QStringLiteral("startTime"), text(start)},
                                                {QStringLiteral("endTime"), QStringLiteral("soon")}}
                                 << QStringLiteral("That date or time isn't valid.");
    QTest::newRow("ends before start")
        << eventData(QStringLiteral("Gym"), start, start.addSecs(-60))
        << QStringLiteral("The event ends before it starts.");
    // The end may equal the start. Only an end before the start is refused, as in the row above,
    // where it lies 60 seconds earlier.
    QTest::newRow("zero length is fine")
        << eventData(QStringLiteral("Gym"), start, start) << QString();
}

// Checks both outcomes of createEvent. Accepted data gives a positive id and one eventsChanged;
// refused data gives -1, one operationFailed with its message and no eventsChanged.
void TestEventViewModel::validation()
{
    QFETCH(QVariantMap, data);
    QFETCH(QString, message);
    EventViewModel model;
    QSignalSpy failed(&model, &EventViewModel::operationFailed);
    QSignalSpy changed(&model, &EventViewModel::eventsChanged);
    const int id = model.createEvent(data);
    if (message.isEmpty()) {
        QVERIFY(id > 0);
        QCOMPARE(failed.count(), 0);
        QCOMPARE(changed.count(), 1);
        return;
    }
    QCOMPARE(id, -1);
    QCOMPARE(failed.count(), 1);
    QCOMPARE(failed.first().first().toString(), message);
    QCOMPARE(changed.count(), 0);
    // The return value and the signals could be right while a row was left behind, so the table
    // itself is counted.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM events")), 0);
}

// Covers what the model fills in or converts between the data given and the map returned: the
// title is trimmed, a date without a time becomes local midnight, a missing category or rule reads
// as -1, a missing priority as 2, and UTC times come back as local text without a zone.
void TestEventViewModel::mapReadsDefaultsAndConvertsTimes()
{
    EventViewModel model;
    const int dateOnly = model.createEvent({{QStringLiteral("title"), QStringLiteral(" Trip ")},
                                            {QStringLiteral("startTime"), "2024-05-03"},
                                            {QStringLiteral("endTime"), "2024-05-04"}});
    QVariantMap map = model.getEvent(dateOnly);
    QCOMPARE(map.value("title").toString(), QStringLiteral("Trip"));
    QCOMPARE(map.value("startTime").toString(), QStringLiteral("2024-05-03T00:00:00"));
    QCOMPARE(map.value("categoryId").toInt(), -1);
    QCOMPARE(map.value("priority").toInt(), 2);
    QCOMPARE(map.value("recurrenceId").toInt(), -1);

    // 13:00 UTC is 09:00 in New York in May.
    const int utc = model.createEvent({{QStringLiteral("title"), QStringLiteral("Call")},
                                       {QStringLiteral("startTime"), "2024-05-03T13:15:00Z"},
                                       {QStringLiteral("endTime"), "2024-05-03T14:45:00Z"}});
    map = model.getEvent(utc);
    QCOMPARE(map.value("startTime").toString(), QStringLiteral("2024-05-03T09:15:00"));
    // Hours are decimal fractions of the day: 09:15 is 9 + 15/60 = 9.25 and 10:45 is 10.75. The
    // difference of 1.5 hours is the 90 minutes checked below.
    QCOMPARE(map.value("startHour").toDouble(), 9.25);
    QCOMPARE(map.value("endHour").toDouble(), 10.75);
    QCOMPARE(map.value("durationMinutes").toInt(), 90);
    QCOMPARE(model.allEvents().size(), 2);
    QCOMPARE(model.allEvents().first().toMap().value("id").toInt(), dateOnly);
}

void TestEventViewModel::allEventsFollowChanges_data()
{
    // The short word in this column, not the row's title, picks the branch in the test.
    QTest::addColumn<QString>("change");
    QTest::newRow("title") << "title";
    QTest::newRow("moved past others") << "moved";
    QTest::newRow("written behind the model") << "behind";
    QTest::newRow("deleted and made anew") << "replaced";
    // Same stored times: on 10 March New York loses an hour, London does not.
    QTest::newRow("zone changed") << "zone";
}

// A read of allEvents keeps the maps of the events that did not change; every map must still
// be the one the stored event gives.
void TestEventViewModel::allEventsFollowChanges()
{
    QFETCH(QString, change);
    EventViewModel model;
    // One event on each day from 8 to 12 March, 01:00 to 04:00. The one on 10 March spans the hour
    // that New York skips, which the zone case needs.
    for (int day = 8; day <= 12; ++day) {
        model.createEvent(
            eventData(QStringLiteral("e%1").arg(day), at(2024, 3, day, 1), at(2024, 3, day, 4)));
    }
    // Without this first read the second one would have no kept maps to reuse, and the test would
    // say nothing about stale ones.
    QCOMPARE(model.allEvents().size(), 5); // every map made once

    const int id = count("SELECT id FROM events WHERE title = 'e9'");
    if (change == "title") {
        model.updateEvent(id, eventData("renamed", at(2024, 3, 9, 1), at(2024, 3, 9, 4)));
    } else if (change == "moved") {
        // Takes e9 from second place past e10 and e11, which starts at 01:00 that day, so the
        // order of the list changes as well as the map.
        model.moveEvent(id, "2024-03-11T05:00:00", "2024-03-11T06:00:00");
    } else if (change == "behind") {
        // Goes past the model straight to the table, so refresh() is what tells the model to look
        // again.
        exec("UPDATE events SET location = 'room 4' WHERE title = 'e10'");
        model.refresh();
    } else if (change == "replaced") {
        // The new row gets the id of the deleted one. A map looked up by id alone would still
        // carry the old title and times.
        model.deleteEvent(id);
        exec(QStringLiteral("INSERT INTO events (id, title, start_time, end_time) VALUES (%1, "
                            "'new', '2024-03-08T07:00:00', '2024-03-08T08:00:00')")
                 .arg(id));
        model.refresh();
    } else if (change == "zone") {
        // The C library reads TZ again on tzset(). The stored texts stay the same, so it is only
        // values worked out from them, such as the duration, that can change.
        qputenv("TZ", "Europe/London");
        tzset();
        model.refresh();
    }
    // Read while the changed zone is still set, then the zone is put back before anything is
    // compared. A failed QCOMPARE leaves the function at once and would otherwise leave London
    // time to the tests that follow.
    const QVariantList maps = model.allEvents();
    qputenv("TZ", "America/New_York");
    tzset();
    QCOMPARE(maps.size(), 5);
    // Index 2 is the event of 10 March. From 01:00 to 04:00 is 180 minutes in London but 120 in
    // New York, where an hour is missing. The comparison below is skipped here because getEvent
    // would now answer in New York time again.
    if (change == "zone") {
        QCOMPARE(maps.at(2).toMap().value("durationMinutes").toInt(), 180);
        return;
    }
    for (const QVariant &map : maps)
        QCOMPARE(map.toMap(), model.getEvent(map.toMap().value("id").toInt()));
}

// The table is empty, so id 999 names no event. Both calls must return false and report it, each
// with its own message, instead of passing as an update or delete of nothing.
void TestEventViewModel::updateAndDeleteFailures()
{
    EventViewModel model;
    QSignalSpy failed(&model, &EventViewModel::operationFailed);
    const QDateTime start = at(2024, 5, 2, 9);
    QVERIFY(!model.updateEvent(999, eventData(QStringLiteral("X"), start, start)));
    // takeFirst() also empties the spy, so the next check sees the signal of the delete and not
    // this one.
    QCOMPARE(failed.takeFirst().first().toString(),
             QStringLiteral("Couldn't save your changes. Please try again."));
    QVERIFY(!model.deleteEvent(999));
    QCOMPARE(failed.takeFirst().first().toString(), QStringLiteral("Couldn't delete the event."));
}

// A missing recurrenceId means the same as -1: the event leaves its series. A caller that edits
// one occurrence and wants it to stay in the series has to pass the id along.
void TestEventViewModel::updateWithoutRecurrenceIdMakesOneOff()
{
    EventViewModel model;
    const int ruleId =
        makeSeries(model, ruleData(QStringLiteral("daily"), {}, QStringLiteral("after_count"), 3),
                   at(2024, 5, 2, 9), at(2024, 5, 2, 10));
    const QStringList ids =
        column(QStringLiteral("SELECT id FROM events WHERE recurrence_id = %1 ORDER BY start_time")
                   .arg(ruleId));
    QCOMPARE(ids.size(), 3);
    // Starts from the full map, so the removed key is the only difference from what is stored.
    QVariantMap data = model.getEvent(ids.at(1).toInt());
    data.remove(QStringLiteral("recurrenceId"));
    QVERIFY(model.updateEvent(ids.at(1).toInt(), data));
    QCOMPARE(model.getEvent(ids.at(1).toInt()).value("recurrenceId").toInt(), -1);
    // The rule and its other two occurrences stay; only the edited one is no longer counted.
    QCOMPARE(model.seriesCount(ruleId), 2);
}

// A rule lives only as long as an event uses it. No further occurrences are made here, so this one
// event is the whole series and deleting it must take the rule along.
void TestEventViewModel::deletingLastOccurrenceDropsRule()
{
    EventViewModel model;
    const int ruleId = model.createRecurrenceRule(ruleData(QStringLiteral("weekly")));
    const int id = model.createEvent(
        eventData(QStringLiteral("Solo"), at(2024, 5, 2, 9), at(2024, 5, 2, 10), ruleId));
    QVERIFY(model.deleteEvent(id));
    QVERIFY(model.getRecurrenceRule(ruleId).isEmpty());
}

// Reminders hang on the start of the event. When the start moves, each keeps its offset and gets a
// new time, and its fired flag is worked out again from the clock.
void TestEventViewModel::moveKeepsReminderOffsets()
{
    EventViewModel model;
    const QDateTime start = at(2024, 5, 3, 10);
    const int id =
        model.createEvent(eventData(QStringLiteral("Dentist"), start, start.addSecs(1800)));
    model.setRemindersForEvent(id, {15}, text(start));
    QSignalSpy updated(&model, &EventViewModel::eventUpdated);
    model.moveEvent(id, text(at(2024, 5, 3, 14)), text(at(2024, 5, 3, 15)));
    QCOMPARE(updated.count(), 1);
    // The offset of 15 minutes is kept: 14:00 less 15 is 13:45, where the old start gave 09:45.
    QCOMPARE(reminderTimes(id), QStringList{QStringLiteral("2024-05-03T13:45:00/0")});

    // Moved into the past: stored as fired, never announced.
    model.moveEvent(id, text(at(2024, 4, 30, 14)), text(at(2024, 4, 30, 15)));
    QCOMPARE(reminderTimes(id), QStringList{QStringLiteral("2024-04-30T13:45:00/1")});

    // A full edit that moves the start takes the reminders along too.
    QVERIFY(model.updateEvent(
        id, eventData(QStringLiteral("Dentist"), at(2024, 5, 6, 8), at(2024, 5, 6, 9))));
    // The flag is back to 0 although it was 1 before the edit, because 07:45 on 6 May lies ahead
    // of the clock at 1 May. A reminder moved into the future will be announced.
    QCOMPARE(reminderTimes(id), QStringList{QStringLiteral("2024-05-06T07:45:00/0")});
}

// The new start can be read and the new end cannot. The move must then write neither, because a
// start taken alone would put 12:00 before the old end of 11:00.
void TestEventViewModel::moveWithBadTimeChangesNothing()
{
    EventViewModel model;
    const int id =
        model.createEvent(eventData(QStringLiteral("Gym"), at(2024, 5, 3, 10), at(2024, 5, 3, 11)));
    QSignalSpy changed(&model, &EventViewModel::eventsChanged);
    model.moveEvent(id, text(at(2024, 5, 3, 12)), QStringLiteral("noon-ish"));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(model.getEvent(id).value("startTime").toString(),
             QStringLiteral("2024-05-03T10:00:00"));
}

// Reads in their good and bad forms. An id or a date that leads nowhere gives an empty result
// instead of what was there before.
void TestEventViewModel::loadAndRangeQueries()
{
    EventViewModel model;
    const int id =
        model.createEvent(eventData(QStringLiteral("Gym"), at(2024, 5, 3, 10), at(2024, 5, 3, 11)));
    QSignalSpy current(&model, &EventViewModel::currentEventChanged);
    model.loadEvent(id);
    QCOMPARE(model.currentEvent().value("id").toInt(), id);
    model.loadEvent(12345);
    QVERIFY(model.currentEvent().isEmpty());
    // One signal for the event loaded and one for the unknown id. The second matters to a
    // listener, which would otherwise go on showing the previous event.
    QCOMPARE(current.count(), 2);
    // The range takes two date texts. When one of them cannot be read, as in the next check, the
    // answer is an empty list and not an open-ended range.
    QCOMPARE(
        model.eventsForDateRange(QStringLiteral("2024-05-03"), QStringLiteral("2024-05-04")).size(),
        1);
    QVERIFY(model.eventsForDateRange(QStringLiteral("2024-05-03"), QStringLiteral("x")).isEmpty());
    QCOMPARE(model.eventsForDate(QDate(2024, 5, 3)).size(), 1);
}

// One row per offset, each at the start less its minutes: for 10:00, the offsets 15 and 60 give
// 09:45 and 09:00.
void TestEventViewModel::remindersAreWrittenPerOffset()
{
    EventViewModel model;
    const QDateTime start = at(2024, 5, 2, 10);
    const int id = model.createEvent(eventData(QStringLiteral("Exam"), start, start.addSecs(3600)));
    model.setRemindersForEvent(id, {15, 60}, text(start));
    QCOMPARE(reminderTimes(id), (QStringList{QStringLiteral("2024-05-02T09:00:00/0"),
                                             QStringLiteral("2024-05-02T09:45:00/0")}));
    // The offsets come back in order of time and not in the order given, so 60 (09:00) stands
    // before 15 (09:45).
    QCOMPARE(model.getRemindersForEvent(id), (QVariantList{60, 15}));

    // An unreadable start leaves the stored reminders alone, whereas an empty list with a good
    // start, as in the call after it, removes them. The two must not be confused, or a bad date
    // would wipe reminders.
    model.setRemindersForEvent(id, {5}, QStringLiteral("not a time"));
    QCOMPARE(model.getRemindersForEvent(id), (QVariantList{60, 15}));
    model.setRemindersForEvent(id, {}, text(start));
    QVERIFY(model.getRemindersForEvent(id).isEmpty());

    const int past = model.createEvent(
        eventData(QStringLiteral("Earlier"), at(2024, 5, 1, 11), at(2024, 5, 1, 12)));
    model.setRemindersForEvent(past, {15}, text(at(2024, 5, 1, 11)));
    // 10:45 is already past at noon on 1 May, so the row is written as fired and the next check
    // will not announce it.
    QCOMPARE(reminderTimes(past), QStringList{QStringLiteral("2024-05-01T10:45:00/1")});
}

// A reminder may be announced up to and including 15 minutes late: 900 seconds still counts, 960
// does not.
void TestEventViewModel::reminderCheck_data()
{
    QTest::addColumn<int>("lateSeconds");
    QTest::addColumn<bool>("announced");
    QTest::newRow("on time") << 0 << true;
    QTest::newRow("14 minutes late (asleep)") << 14 * 60 << true;
    QTest::newRow("exactly 15 minutes late") << 900 << true;
    QTest::newRow("16 minutes late") << 16 * 60 << false;
}

void TestEventViewModel::reminderCheck()
{
    QFETCH(int, lateSeconds);
    QFETCH(bool, announced);
    EventViewModel model;
    const QDateTime start = at(2024, 5, 2, 10);
    const int id = model.createEvent(eventData(QStringLiteral("Exam"), start, start.addSecs(3600)));
    model.setRemindersForEvent(id, {15}, text(start));
    QSignalSpy fired(&model, &EventViewModel::reminderFired);
    // The reminder is due at 09:45, so the four rows check at 09:45, 09:59, 10:00 and 10:01.
    Clock::setNow(at(2024, 5, 2, 9, 45).addSecs(lateSeconds));
    model.checkReminders();
    QCOMPARE(fired.count(), announced ? 1 : 0);
    // The signal carries the event's title, the offset in minutes and the event's id, in this
    // order.
    if (announced)
        QCOMPARE(fired.first(), (QVariantList{QStringLiteral("Exam"), 15, id}));
    // Marked as fired in all rows, also when it was too late to announce. Left at 0, it would be
    // looked at again by each later check.
    QCOMPARE(reminderTimes(id), QStringList{QStringLiteral("2024-05-02T09:45:00/1")});
}

// With notifications off, a due reminder is used up silently and not saved for later. At 09:50 it
// is only 5 minutes late, so the second check, with notifications on again, would announce it if
// the first had not marked it.
void TestEventViewModel::reminderCheckSilentWhenNotificationsOff()
{
    EventViewModel model;
    const QDateTime start = at(2024, 5, 2, 10);
    const int id = model.createEvent(eventData(QStringLiteral("Exam"), start, start.addSecs(3600)));
    model.setRemindersForEvent(id, {15}, text(start));
    QSignalSpy fired(&model, &EventViewModel::reminderFired);
    SettingsManager::instance()->setNotificationsEnabled(false);
    Clock::setNow(at(2024, 5, 2, 9, 50));
    model.checkReminders();
    SettingsManager::instance()->setNotificationsEnabled(true);
    model.checkReminders();
    QCOMPARE(fired.count(), 0);
    QCOMPARE(reminderTimes(id), QStringList{QStringLiteral("2024-05-02T09:45:00/1")});
}

// Marking a reminder fired is a write: while an import or an erase replaces the data the check
// writes nothing (and fails at nothing); the first check after it does the work.
void TestEventViewModel::reminderCheckWaitsWhileTheDataIsReplaced()
{
    EventViewModel model;
    const QDateTime start = at(2024, 5, 2, 10);
    const int id = model.createEvent(eventData(QStringLiteral("Exam"), start, start.addSecs(3600)));
    model.setRemindersForEvent(id, {15}, text(start));
    QSignalSpy fired(&model, &EventViewModel::reminderFired);
    Clock::setNow(at(2024, 5, 2, 9, 46));
    bool replacing = false;
    // The callback has run by the time close() returns here, which the next line relies on; from
    // this point the data counts as being replaced.
    WriteGate::instance().close(QStringLiteral("Replacing"), [&replacing] { replacing = true; });
    QVERIFY(replacing);
    // Turns any warning logged from here on into a failure of the test. A check that tried to
    // write and was turned away with a warning would be caught this way.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    model.checkReminders();
    // Opened again before the compares, because a failing one returns at once and would leave the
    // gate shut for the tests that follow.
    WriteGate::instance().open();
    QCOMPARE(fired.count(), 0);
    // Still waiting, and at 09:46 only a minute late, so the next check can both announce and mark
    // it.
    QCOMPARE(reminderTimes(id), QStringList{QStringLiteral("2024-05-02T09:45:00/0")});
    model.checkReminders();
    QCOMPARE(fired.count(), 1);
    QCOMPARE(reminderTimes(id), QStringList{QStringLiteral("2024-05-02T09:45:00/1")});
}

// The event due later is created first, so the order of the ids is the opposite of the order the
// signals must come in.
void TestEventViewModel::remindersAnnouncedInOrderAndOnce()
{
    EventViewModel model;
    const int late = model.createEvent(
        eventData(QStringLiteral("Second"), at(2024, 5, 2, 10), at(2024, 5, 2, 11)));
    const int early = model.createEvent(
        eventData(QStringLiteral("First"), at(2024, 5, 2, 9, 50), at(2024, 5, 2, 11)));
    model.setRemindersForEvent(late, {10}, text(at(2024, 5, 2, 10)));
    model.setRemindersForEvent(early, {10}, text(at(2024, 5, 2, 9, 50)));
    QSignalSpy fired(&model, &EventViewModel::reminderFired);
    // Both are due: "First" since 09:40, exactly at the limit of 15 minutes, and "Second" since
    // 09:50. The check is then run twice, and the count of 2 instead of 4 shows that marking stops
    // a repeat.
    Clock::setNow(at(2024, 5, 2, 9, 55));
    model.checkReminders();
    model.checkReminders();
    QCOMPARE(fired.count(), 2);
    QCOMPARE(fired.at(0).at(0).toString(), QStringLiteral("First"));
    QCOMPARE(fired.at(1).at(0).toString(), QStringLiteral("Second"));
}

// Two rows that are due but have no event to name: one belongs to a task, the other to event 9999,
// which does not exist. Neither can give a title for the signal.
void TestEventViewModel::onlyRemindersOfExistingEventsAreAnnounced_data()
{
    QTest::addColumn<QString>("insert");
    QTest::newRow("task reminder")
        << "INSERT INTO reminders (task_id, remind_at, offset_minutes) SELECT id, "
           "'2024-05-02T09:45:00', 15 FROM tasks";
    QTest::newRow("event gone") << "INSERT INTO reminders (event_id, remind_at, offset_minutes) "
                                   "VALUES (9999, '2024-05-02T09:45:00', 15)";
}

void TestEventViewModel::onlyRemindersOfExistingEventsAreAnnounced()
{
    QFETCH(QString, insert);
    EventViewModel model;
    QVERIFY(exec(QStringLiteral("INSERT INTO tasks (title) VALUES ('Essay')")));
    // With foreign keys enforced, SQLite could refuse a reminder for an event that is not there,
    // and that is the row the test needs.
    QVERIFY(exec(QStringLiteral("PRAGMA foreign_keys = OFF")));
    // The result is kept and checked only after enforcement is back on. A check placed here would
    // return on failure and leave the shared connection without foreign keys.
    const bool inserted = exec(insert);
    QVERIFY(exec(QStringLiteral("PRAGMA foreign_keys = ON")));
    QVERIFY(inserted);
    QSignalSpy fired(&model, &EventViewModel::reminderFired);
    // Five minutes late, well inside the time for announcing, so lateness cannot be the reason for
    // the silence.
    Clock::setNow(at(2024, 5, 2, 9, 50));
    model.checkReminders();
    QCOMPARE(fired.count(), 0);
    // Marked all the same, so it does not come back at every check.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM reminders WHERE is_fired = 1")), 1);
}

// A rule without end is written out for one year from its first start. Monday 6 May 2024 plus 52
// weeks of three days is 156 rows, and Monday 5 May 2025 is the 157th; Wednesday 7 May lies past
// the year.
void TestEventViewModel::weeklySeriesFillsItsHorizon()
{
    EventViewModel model;
    const int ruleId =
        makeSeries(model, ruleData(QStringLiteral("weekly"), QStringLiteral("mon,wed,fri")),
                   at(2024, 5, 6, 9), at(2024, 5, 6, 10), {15});
    const QStringList starts = startsOfRule(ruleId);
    QCOMPARE(starts.size(), 157);
    QCOMPARE(starts.at(1), QStringLiteral("2024-05-08T09:00:00"));
    QCOMPARE(starts.constLast(), QStringLiteral("2025-05-05T09:00:00"));
    for (const QString &start : starts) {
        // Qt counts weekdays from 1 for Monday to 7 for Sunday, so 1, 3 and 5 are the days of the
        // rule.
        const int weekday = QDateTime::fromString(start, Qt::ISODate).date().dayOfWeek();
        QVERIFY2(weekday == 1 || weekday == 3 || weekday == 5, qPrintable(start));
    }
    // One reminder for each occurrence. A total above 157 would mean that the first event got its
    // reminder twice.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM reminders r JOIN events e ON "
                                  "e.id = r.event_id WHERE e.recurrence_id = %1")
                       .arg(ruleId)),
             157);

    // Restarting changes nothing: the series already reaches its horizon.
    EventViewModel restarted;
    QCOMPARE(startsOfRule(ruleId).size(), 157);
}

// createEventSeries does in one call what makeSeries does in several. Listeners hear one
// eventCreated, with the id of the first event, and one eventsChanged, however many rows were
// written.
void TestEventViewModel::seriesCreatedInOneCall()
{
    EventViewModel model;
    QSignalSpy created(&model, &EventViewModel::eventCreated);
    QSignalSpy changed(&model, &EventViewModel::eventsChanged);
    const int first = model.createEventSeries(
        eventData(QStringLiteral("Class"), at(2024, 5, 6, 9), at(2024, 5, 6, 10)),
        ruleData(QStringLiteral("weekly"), QStringLiteral("mon,wed,fri")), {15, 60});
    QVERIFY(first > 0);
    QCOMPARE(created.count(), 1);
    QCOMPARE(created.first().first().toInt(), first);
    QCOMPARE(changed.count(), 1);

    const int ruleId = model.getEvent(first).value("recurrenceId").toInt();
    QCOMPARE(model.getRecurrenceRule(ruleId).value("daysOfWeek").toString(),
             QStringLiteral("mon,wed,fri"));
    const QStringList starts = startsOfRule(ruleId);
    QCOMPARE(starts.size(), 157);
    QCOMPARE(starts.constLast(), QStringLiteral("2025-05-05T09:00:00"));
    QCOMPARE(model.getRemindersForEvent(first), (QVariantList{60, 15}));
    // Two offsets for each of the 157 occurrences make 314 rows.
    QCOMPARE(count("SELECT COUNT(*) FROM reminders"), 2 * 157);

    // Without repeat settings the call stores a one-off event with its reminders.
    const int single = model.createEventSeries(
        eventData(QStringLiteral("Exam"), at(2024, 5, 9, 9), at(2024, 5, 9, 11), ruleId), {}, {30});
    // The event data named an existing rule, but the empty rule map decides: the event stands
    // alone and does not join that series.
    QCOMPARE(model.getEvent(single).value("recurrenceId").toInt(), -1);
    QCOMPARE(reminderTimes(single), QStringList{QStringLiteral("2024-05-09T08:30:00/0")});
}

// Each trigger refuses a write at another stage: the rule, the first event, its reminder, an
// occurrence near the end, a reminder near the end. The last row has no trigger and fails on its
// title. The reminder goes 10 minutes before 07:00, so it falls on the event's own day and the
// date patterns match both tables.
void TestEventViewModel::failedSeriesCreateWritesNothing_data()
{
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");
    const QString saveFailed = QStringLiteral("Couldn't save the event. Please try again.");
    QTest::newRow("rule refused") << "BEFORE INSERT ON recurrence_rules"
                                  << "Walk" << saveFailed;
    QTest::newRow("first event refused")
        << "BEFORE INSERT ON events WHEN NEW.start_time LIKE '2024-05-02%'"
        << "Walk" << saveFailed;
    QTest::newRow("first reminder refused")
        << "BEFORE INSERT ON reminders WHEN NEW.remind_at LIKE '2024-05-02%'"
        << "Walk" << saveFailed;
    // 30 April 2025 lies 363 days after the first event, so the refusal comes deep into the
    // series, with a great deal already written that has to be taken back.
    QTest::newRow("late occurrence refused")
        << "BEFORE INSERT ON events WHEN NEW.start_time LIKE '2025-04-30%'"
        << "Walk" << saveFailed;
    QTest::newRow("late reminder refused")
        << "BEFORE INSERT ON reminders WHEN NEW.remind_at LIKE '2025-04-30%'"
        << "Walk" << saveFailed;
    QTest::newRow("no title") << QString() << "  "
                              << "Please give the event a title.";
}

// A series is stored whole or not at all. The call returns -1, announces nothing as created and
// reports one failure, wherever it broke off.
void TestEventViewModel::failedSeriesCreateWritesNothing()
{
    QFETCH(QString, trigger);
    QFETCH(QString, title);
    QFETCH(QString, message);
    // RAISE(ABORT) undoes just the statement that set it off and leaves the transaction open.
    // Empty tables at the end therefore show that the call itself rolled back what it had written
    // before.
    if (!trigger.isEmpty())
        QVERIFY(exec(QStringLiteral("CREATE TEMP TRIGGER fail_write %1 BEGIN SELECT "
                                    "RAISE(ABORT, 'disk full'); END")
                         .arg(trigger)));
    EventViewModel model;
    QSignalSpy created(&model, &EventViewModel::eventCreated);
    QSignalSpy failed(&model, &EventViewModel::operationFailed);
    QCOMPARE(model.createEventSeries(eventData(title, at(2024, 5, 2, 7), at(2024, 5, 2, 8)),
                                     ruleData(QStringLiteral("daily")), {10}),
             -1);
    QCOMPARE(failed.count(), 1);
    QCOMPARE(failed.first().first().toString(), message);
    QCOMPARE(created.count(), 0);
    // All three tables are counted, since a rule without events or a reminder without its event
    // would be left unseen by a count of the events alone.
    for (const char *table : {"events", "recurrence_rules", "reminders"})
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))), 0);
}

// Replacing reminders is a delete followed by inserts. Here offset 60 is refused, and the old
// reminder of 5 minutes must still be there, without the new 15, so both steps have to stand or
// fall together.
void TestEventViewModel::failedReminderReplaceKeepsOldReminders()
{
    EventViewModel model;
    const QDateTime start = at(2024, 5, 2, 10);
    const int id = model.createEvent(eventData(QStringLiteral("Exam"), start, start.addSecs(3600)));
    model.setRemindersForEvent(id, {5}, text(start));
    QVERIFY(exec("CREATE TEMP TRIGGER fail_write BEFORE INSERT ON reminders WHEN "
                 "NEW.offset_minutes = 60 BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    QSignalSpy failed(&model, &EventViewModel::operationFailed);
    model.setRemindersForEvent(id, {15, 60}, text(start));
    QCOMPARE(model.getRemindersForEvent(id), QVariantList{5});
    QCOMPARE(failed.count(), 1);
}

// The first event counts as an occurrence of its series: daily ten times from 2 May ends on 11
// May, not on 12 May. An end date is included, so 2 to 9 May gives eight rows.
void TestEventViewModel::countedSeriesCountsEveryStoredRow_data()
{
    QTest::addColumn<QVariantMap>("rule");
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("last");

    QTest::newRow("daily ten times")
        << ruleData(QStringLiteral("daily"), {}, QStringLiteral("after_count"), 10)
        << at(2024, 5, 2, 9) << 10 << QStringLiteral("2024-05-11T09:00:00");
    // 7 May 2024 is a Tuesday, which the rule does not name. It still uses up one of the three:
    // Tuesday 7, Wednesday 8 and Monday 13 May.
    QTest::newRow("first event off the weekday grid")
        << ruleData(QStringLiteral("weekly"), QStringLiteral("mon,wed"),
                    QStringLiteral("after_count"), 3)
        << at(2024, 5, 7, 9) << 3 << QStringLiteral("2024-05-13T09:00:00");
    QTest::newRow("until date includes the end date")
        << ruleData(QStringLiteral("daily"), {}, QStringLiteral("until_date"), 0,
                    QStringLiteral("2024-05-09"))
        << at(2024, 5, 2, 9) << 8 << QStringLiteral("2024-05-09T09:00:00");
}

void TestEventViewModel::countedSeriesCountsEveryStoredRow()
{
    QFETCH(QVariantMap, rule);
    QFETCH(QDateTime, start);
    QFETCH(int, rows);
    QFETCH(QString, last);
    EventViewModel model;
    const int ruleId = makeSeries(model, rule, start, start.addSecs(3600));
    const QStringList starts = startsOfRule(ruleId);
    QCOMPARE(starts.size(), rows);
    QCOMPARE(starts.constLast(), last);
    // The model's own count must agree with the rows in the table, the first event included.
    QCOMPARE(model.seriesCount(ruleId), rows);
}

// An edit of the whole series takes title, clock times and reminders from the data and leaves each
// occurrence on its own day. The data says 9 May on purpose, while the edited event is that of 4
// May, and no row may move there.
void TestEventViewModel::editWholeSeriesKeepsDates()
{
    EventViewModel model;
    const int ruleId =
        makeSeries(model, ruleData(QStringLiteral("daily"), {}, QStringLiteral("after_count"), 5),
                   at(2024, 5, 2, 9), at(2024, 5, 2, 10), {10});
    const int third =
        column(QStringLiteral("SELECT id FROM events ORDER BY start_time")).at(2).toInt();
    QSignalSpy updated(&model, &EventViewModel::eventUpdated);
    QVERIFY(model.updateEventSeries(
        third, eventData(QStringLiteral("Lab"), at(2024, 5, 9, 14), at(2024, 5, 9, 15, 30)), {30}));
    // One signal for the whole edit, although five rows changed.
    QCOMPARE(updated.count(), 1);
    QCOMPARE(startsOfRule(ruleId),
             (QStringList{"2024-05-02T14:00:00", "2024-05-03T14:00:00", "2024-05-04T14:00:00",
                          "2024-05-05T14:00:00", "2024-05-06T14:00:00"}));
    // The time starts at the 12th character of the stored text, after ten for the date and the T.
    // One distinct result means that title and end are the same in all five rows.
    QCOMPARE(column("SELECT DISTINCT title || ' ' || substr(end_time, 12) FROM events"),
             QStringList{QStringLiteral("Lab 15:30:00")});
    QCOMPARE(reminderTimes(third), QStringList{QStringLiteral("2024-05-04T13:30:00/0")});
    // Five and not ten: the reminders with offset 10 were replaced, not added to.
    QCOMPARE(count("SELECT COUNT(*) FROM reminders"), 5);
}

// Editing "this and following" cuts the series in two. The old rule ends on the day before and
// keeps its earlier rows, while the edited event keeps its id, gets a new rule and becomes the
// first occurrence under it.
void TestEventViewModel::editFollowingSplitsSeries()
{
    EventViewModel model;
    const int oldRule =
        makeSeries(model, ruleData(QStringLiteral("daily")), at(2024, 5, 2, 9), at(2024, 5, 2, 10));
    // Index 4 is the fifth day, 6 May, which leaves 2, 3, 4 and 5 May to the old series.
    const int fifth =
        column(QStringLiteral("SELECT id FROM events ORDER BY start_time")).at(4).toInt();
    QVERIFY(model.updateFollowing(
        fifth, eventData(QStringLiteral("Later"), at(2024, 5, 6, 11), at(2024, 5, 6, 12)),
        ruleData(QStringLiteral("weekly")), {}));
    QCOMPARE(startsOfRule(oldRule).size(), 4);
    const int newRule = model.getEvent(fifth).value("recurrenceId").toInt();
    QVERIFY(newRule > 0 && newRule != oldRule);
    const QStringList newStarts = startsOfRule(newRule);
    QCOMPARE(newStarts.first(), QStringLiteral("2024-05-06T11:00:00"));
    QCOMPARE(newStarts.at(1), QStringLiteral("2024-05-13T11:00:00"));
    QCOMPARE(model.getRecurrenceRule(oldRule).value("endDate").toString(),
             QStringLiteral("2024-05-05"));

    // The next start neither brings the old daily rows back nor doubles the weekly ones.
    const int before = count("SELECT COUNT(*) FROM events");
    // Three months on, the weekly series is due for new rows, so the restart has something to
    // write. Without this step, an old rule that was still open would go unnoticed.
    Clock::setNow(at(2024, 8, 1, 9));
    EventViewModel restarted;
    QCOMPARE(startsOfRule(oldRule).size(), 4);
    // Any row added by the restart must belong to the new rule; a daily row that came back would
    // make the left side larger.
    QCOMPARE(count("SELECT COUNT(*) FROM events") - before,
             startsOfRule(newRule).size() - newStarts.size());
    // No two events may share a start, which is how a weekly row written twice would show.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) - COUNT(DISTINCT start_time) FROM events")), 0);
}

void TestEventViewModel::followingMovedEarlierReplacesTheDaysBetween()
{
    // The fifth of a daily series (6 May) moved back to 3 May: the old 3 to 5 May rows give way
    // to the new series instead of standing beside it; 2 May stays in the old series.
    EventViewModel model;
    const int oldRule =
        makeSeries(model, ruleData(QStringLiteral("daily")), at(2024, 5, 2, 9), at(2024, 5, 2, 10));
    const int fifth =
        column(QStringLiteral("SELECT id FROM events ORDER BY start_time")).at(4).toInt();
    QVERIFY(model.updateFollowing(
        fifth, eventData(QStringLiteral("Moved"), at(2024, 5, 3, 11), at(2024, 5, 3, 12)),
        ruleData(QStringLiteral("daily")), {}));
    QCOMPARE(startsOfRule(oldRule), QStringList{QStringLiteral("2024-05-02T09:00:00")});
    const int newRule = model.getEvent(fifth).value("recurrenceId").toInt();
    QCOMPARE(startsOfRule(newRule).mid(0, 3),
             (QStringList{"2024-05-03T11:00:00", "2024-05-04T11:00:00", "2024-05-05T11:00:00"}));
    // The old row at 09:00 has gone and the new one at 11:00 stands, so the day holds one event
    // and not two.
    QCOMPARE(count("SELECT COUNT(*) FROM events WHERE start_time LIKE '2024-05-04%'"), 1);
}

// An empty rule map in updateFollowing means no more repeating: the event itself becomes a
// one-off, the ones after it are deleted and the ones before it stay.
void TestEventViewModel::stopRepeatingFromHere()
{
    EventViewModel model;
    const int rule =
        makeSeries(model, ruleData(QStringLiteral("daily")), at(2024, 5, 2, 9), at(2024, 5, 2, 10));
    const int fifth =
        column(QStringLiteral("SELECT id FROM events ORDER BY start_time")).at(4).toInt();
    QVERIFY(model.updateFollowing(fifth, model.getEvent(fifth), {}, {}));
    QCOMPARE(model.getEvent(fifth).value("recurrenceId").toInt(), -1);
    QCOMPARE(startsOfRule(rule).size(), 4);
    // The four rows from 2 to 5 May and the event of 6 May, now on its own.
    QCOMPARE(count("SELECT COUNT(*) FROM events"), 5);

    // Four months later a rule still without an end would be filled up again at the start, so the
    // count must hold at five.
    Clock::setNow(at(2024, 9, 1, 9));
    EventViewModel restarted;
    QCOMPARE(count("SELECT COUNT(*) FROM events"), 5);
}

// updateFollowing also takes an event that has no series yet. It becomes the first of the new one,
// so a count of 3 adds two rows, 3 and 4 May.
void TestEventViewModel::oneOffBecomesSeries()
{
    EventViewModel model;
    const int id =
        model.createEvent(eventData(QStringLiteral("Run"), at(2024, 5, 2, 7), at(2024, 5, 2, 8)));
    QVERIFY(model.updateFollowing(
        id, model.getEvent(id),
        ruleData(QStringLiteral("daily"), {}, QStringLiteral("after_count"), 3), {}));
    const int rule = model.getEvent(id).value("recurrenceId").toInt();
    QCOMPARE(startsOfRule(rule).size(), 3);
}

// Deletes an occurrence and those after it, and ends the rule so that a later start does not write
// them again. The fifth Tuesday is 4 June, so 7, 14, 21 and 28 May remain, each with its reminder.
void TestEventViewModel::deleteFollowingStaysCutAfterRestart()
{
    EventViewModel model;
    const int rule = makeSeries(model, ruleData(QStringLiteral("weekly"), QStringLiteral("tue")),
                                at(2024, 5, 7, 18), at(2024, 5, 7, 19), {15});
    const QStringList ids = column(QStringLiteral("SELECT id FROM events ORDER BY start_time"));
    QSignalSpy deleted(&model, &EventViewModel::eventDeleted);
    QVERIFY(model.deleteFollowing(ids.at(4).toInt()));
    // The signal names the event that the deletion started from, not each of the rows removed.
    QCOMPARE(deleted.first().first().toInt(), ids.at(4).toInt());
    QCOMPARE(startsOfRule(rule).size(), 4);
    QCOMPARE(count("SELECT COUNT(*) FROM reminders"), 4);

    Clock::setNow(at(2025, 1, 10, 9));
    EventViewModel restarted;
    QCOMPARE(startsOfRule(rule).size(), 4);

    // Starting from the first occurrence leaves nothing of the series, so the rule has to go with
    // the events.
    QVERIFY(restarted.deleteFollowing(ids.at(0).toInt()));
    QCOMPARE(count("SELECT COUNT(*) FROM events"), 0);
    QVERIFY(restarted.getRecurrenceRule(rule).isEmpty());
}

// Removes the rule, its events and their reminders together. An id of 0 is refused, since it names
// no series.
void TestEventViewModel::deleteSeries()
{
    EventViewModel model;
    QVERIFY(!model.deleteSeries(0));
    const int rule =
        makeSeries(model, ruleData(QStringLiteral("daily"), {}, QStringLiteral("after_count"), 4),
                   at(2024, 5, 2, 9), at(2024, 5, 2, 10), {5});
    QSignalSpy deleted(&model, &EventViewModel::eventDeleted);
    QVERIFY(model.deleteSeries(rule));
    // No single event stands for the deletion, so the signal carries -1.
    QCOMPARE(deleted.first().first().toInt(), -1);
    QCOMPARE(count("SELECT COUNT(*) FROM events"), 0);
    QCOMPARE(count("SELECT COUNT(*) FROM reminders"), 0);
    QVERIFY(model.getRecurrenceRule(rule).isEmpty());
    // A rule that has no events yet can be deleted too; finding no rows to remove is not a
    // failure.
    const int empty = model.createRecurrenceRule(ruleData(QStringLiteral("daily")));
    QVERIFY(model.deleteSeries(empty));
}

// The rule ends on the last day kept, so a later top-up does not bring the deleted days back.
void TestEventViewModel::deleteSeriesFromEndsTheRule()
{
    EventViewModel model;
    const int rule = makeSeries(model, ruleData(QStringLiteral("weekly"), QStringLiteral("tue")),
                                at(2024, 5, 7, 18), at(2024, 5, 7, 19), {});
    // Makes sure that there are rows past the cut; otherwise the compare below could pass without
    // anything being deleted.
    QVERIFY(startsOfRule(rule).size() > 4);
    model.deleteEventSeriesFrom(rule, QStringLiteral("2024-06-04T00:00:00"));
    const QStringList kept{"2024-05-07T18:00:00", "2024-05-14T18:00:00", "2024-05-21T18:00:00",
                           "2024-05-28T18:00:00"};
    QCOMPARE(startsOfRule(rule), kept);
    const QVariantMap ended = model.getRecurrenceRule(rule);
    QCOMPARE(ended.value("endType").toString(), QStringLiteral("until_date"));
    // The end is the day of the last row kept, 28 May, and not 3 June, the day before the cut.
    QCOMPARE(ended.value("endDate").toString(), QStringLiteral("2024-05-28"));

    Clock::setNow(at(2024, 9, 1, 9));
    EventViewModel restarted;
    QCOMPARE(startsOfRule(rule), kept);
}

void TestEventViewModel::topUpAtStart()
{
    // A weekly series written on 1 June 2024 whose last row is 20 June 2025.
    Clock::setNow(at(2024, 6, 1, 8));
    int rule = 0;
    {
        EventViewModel model;
        rule = makeSeries(model, ruleData(QStringLiteral("weekly")), at(2024, 6, 20, 9),
                          at(2024, 6, 20, 10), {30});
        // Marks the last row alone, by SQL, so that the check further down can tell which row the
        // top-up copies from.
        QVERIFY(exec(QStringLiteral("UPDATE events SET title = 'Renamed' WHERE start_time = "
                                    "'2025-06-19T09:00:00'")));
    }
    QCOMPARE(startsOfRule(rule).constLast(), QStringLiteral("2025-06-19T09:00:00"));
    // The rule is made after this temporary model has done its start-up work, so it is the next
    // model that finds it without events and drops it.
    const int orphan = EventViewModel().createRecurrenceRule(ruleData(QStringLiteral("daily")));

    { // Same day again: nothing to add; the rule without rows is dropped.
        EventViewModel model;
        // 20 June 2024 plus 52 weeks is 19 June 2025, which makes 53 rows; the next Thursday lies
        // more than a year after the first.
        QCOMPARE(startsOfRule(rule).size(), 53);
        QVERIFY(model.getRecurrenceRule(orphan).isEmpty());
    }
    Clock::setNow(at(2025, 7, 1, 8));
    EventViewModel model;
    const QStringList starts = startsOfRule(rule);
    // Index 53 is the first row added. It lies before the clock of 1 July 2025: the top-up carries
    // on from the last row, so the weeks of the absence are not left out. The last one is 25 June
    // 2026, because 2 July would be more than a year ahead.
    QCOMPARE(starts.at(53), QStringLiteral("2025-06-26T09:00:00"));
    QCOMPARE(starts.constLast(), QStringLiteral("2026-06-25T09:00:00"));
    // Only the last old row had this title, so the new rows took theirs from it and not from the
    // first event.
    QCOMPARE(column("SELECT DISTINCT title FROM events WHERE start_time > '2025-06-20'"),
             QStringList{QStringLiteral("Renamed")});
    const int lastId =
        column("SELECT id FROM events ORDER BY start_time DESC LIMIT 1").first().toInt();
    // The added rows get reminders as well, with the offset of the rows before them.
    QCOMPARE(model.getRemindersForEvent(lastId), QVariantList{30});
}

// The date decides how much is written at once. From 2 May 2024 the first screen reads to 29
// October, well inside the rows, so nothing is added. From 10 November it reads to 9 May 2025,
// past the last row on 1 May, so the series is filled for a full year. On 3 June 2025 the rows
// have already run out.
void TestEventViewModel::windowStartTopsUpWhatTheFirstScreenReads_data()
{
    QTest::addColumn<QDate>("back");
    QTest::addColumn<QString>("lastAtStart");
    // The series' rows reach 1 May 2025; the first screen reads 180 days ahead.
    QTest::newRow("the next day: the rest waits for the window")
        << QDate(2024, 5, 2) << "2025-05-01T07:00:00";
    QTest::newRow("the first screen would run past the rows")
        << QDate(2024, 11, 10) << "2025-11-10T07:00:00";
    QTest::newRow("away longer than the rows reach") << QDate(2025, 6, 3) << "2026-06-03T07:00:00";
}

// A window's start writes a series' rows at once only when the first screen would miss some:
// a series due today always shows at start; the rest is written once the window shows.
void TestEventViewModel::windowStartTopsUpWhatTheFirstScreenReads()
{
    QFETCH(QDate, back);
    QFETCH(QString, lastAtStart);
    Clock::setNow(at(2024, 5, 1, 8));
    // Each EventViewModel() here lives for one statement. Only what it stored is left for the
    // start under test.
    const int first = EventViewModel().createEventSeries(
        eventData(QStringLiteral("Walk"), at(2024, 5, 1, 7), at(2024, 5, 1, 8)),
        ruleData(QStringLiteral("daily")), {});
    const int rule = EventViewModel().getEvent(first).value("recurrenceId").toInt();

    Clock::setNow(QDateTime(back, QTime(9, 0)));
    EventViewModel started(nullptr, EventViewModel::SeriesTopUp::WhenShown);
    QCOMPARE(startsOfRule(rule).constLast(), lastAtStart);
    // The day itself must show its event even in the last case, where no row existed for it until
    // the constructor ran.
    const QVariantList today = started.eventsForDate(back);
    QCOMPARE(today.size(), 1);
    QCOMPARE(today.first().toMap().value("title").toString(), QStringLiteral("Walk"));

    QSignalSpy changed(&started, &EventViewModel::eventsChanged);
    // Writes what the start put off. The last row then lies one year after the day of the start,
    // whichever case ran before.
    started.finishSeriesTopUp();
    const QString horizon = back.addYears(1).toString(Qt::ISODate) + "T07:00:00";
    QCOMPARE(startsOfRule(rule).constLast(), horizon);
    // Listeners are told only if rows were added. When the start already wrote the full year,
    // there is nothing left to do and no signal.
    QCOMPARE(changed.count(), lastAtStart == horizon ? 0 : 1);
}

// A start to the tray draws no frame until the window is opened: what the start left of the
// top-up is written a few seconds in all the same.
void TestEventViewModel::startWithoutAFrameTopsUpAllTheSame()
{
    Clock::setNow(at(2024, 5, 1, 8));
    const int first = EventViewModel().createEventSeries(
        eventData(QStringLiteral("Walk"), at(2024, 5, 1, 7), at(2024, 5, 1, 8)),
        ruleData(QStringLiteral("daily")), {});
    const int rule = EventViewModel().getEvent(first).value("recurrenceId").toInt();

    Clock::setNow(at(2024, 5, 2, 9));
    EventViewModel started(nullptr, EventViewModel::SeriesTopUp::WhenShown);
    // Straight after the constructor the row for 2 May 2025 is still missing, which shows that the
    // rest was put off and not written at once.
    QCOMPARE(startsOfRule(rule).constLast(), QStringLiteral("2025-05-01T07:00:00"));
    // Nobody calls finishSeriesTopUp() here. The macro keeps the event loop running while it
    // repeats the query, for up to 10 seconds, so delayed work inside the model gets its turn.
    QTRY_COMPARE_WITH_TIMEOUT(startsOfRule(rule).constLast(), QStringLiteral("2025-05-02T07:00:00"),
                              10000);
}

// Takes away the ends of a series in several ways: 1 May and 30 April 2025 are deleted, 29 April
// becomes a one-off, and the first event of all is deleted. The top-up must still know how far the
// series had once been written.
void TestEventViewModel::removedLastOccurrencesStayRemoved()
{
    // A daily series without end, written on 1 May 2024, reaches 1 May 2025.
    Clock::setNow(at(2024, 5, 1, 8));
    int rule = 0;
    {
        EventViewModel model;
        const int first = model.createEventSeries(
            eventData(QStringLiteral("Walk"), at(2024, 5, 1, 7), at(2024, 5, 1, 8)),
            ruleData(QStringLiteral("daily")), {});
        rule = model.getEvent(first).value("recurrenceId").toInt();
        // Asks anew at each call, because the last row is another one after each removal.
        const auto lastId = [] {
            return column("SELECT id FROM events ORDER BY start_time DESC LIMIT 1").first().toInt();
        };
        QVERIFY(model.deleteEvent(lastId()));
        QVERIFY(model.deleteEvent(lastId()));
        // The next one leaves the series as a one-off; then the first row goes too.
        const int oneOff = lastId();
        QVariantMap data = model.getEvent(oneOff);
        data.remove(QStringLiteral("recurrenceId"));
        QVERIFY(model.updateEvent(oneOff, data));
        // With the first event gone, the series no longer has a row at the date it began on.
        QVERIFY(model.deleteEvent(first));
    }
    // The bounds are compared as text. "2025-05-02T07:00:00" is longer than "2025-05-02" and sorts
    // after it, so 2 May is left out and the query covers 29 April to 1 May.
    const QString onDays = QStringLiteral("SELECT COUNT(*) FROM events WHERE start_time BETWEEN "
                                          "'2025-04-29' AND '2025-05-02'");
    EventViewModel().refresh();
    QCOMPARE(startsOfRule(rule).constLast(), QStringLiteral("2025-04-28T07:00:00"));
    // The one event found is the one-off of 29 April; neither deleted day has come back.
    QCOMPARE(count(onDays), 1);

    // Ten days on, the top-up carries on after the removed dates.
    Clock::setNow(at(2024, 5, 11, 8));
    EventViewModel later;
    const QStringList starts = startsOfRule(rule);
    QCOMPARE(count(onDays), 1);
    // Ten new rows, from 2 to 11 May 2025. They begin after the last date ever written and not
    // after 28 April, the last row that still exists.
    QCOMPARE(starts.at(starts.size() - 10), QStringLiteral("2025-05-02T07:00:00"));
    QCOMPARE(starts.constLast(), QStringLiteral("2025-05-11T07:00:00"));
}

// A start on 5 May 2024 fills the series to 5 May 2025, so 2 to 5 May are to be added in each case
// and 1 May must stay empty.
void TestEventViewModel::movedLastOccurrenceAcrossATopUp_data()
{
    QTest::addColumn<int>("days");
    QTest::addColumn<bool>("dragged");
    QTest::addColumn<bool>("deletedAfter");
    QTest::addColumn<QStringList>("dates");
    // The series' last day, 1 May 2025, is moved; the next start is on 5 May 2024.
    QTest::newRow("edited one day earlier")
        << -1 << false << false << QStringList{"2025-04-30", "2025-04-30", "2025-05-02",
                                               "2025-05-03", "2025-05-04", "2025-05-05"};
    // The moved event stands on 4 May, and the series still gets its own row for that day, hence
    // the date twice. If the top-up went by the latest stored row, 2 and 3 May would be missing.
    QTest::newRow("dragged three days later")
        << 3 << true << false << QStringList{"2025-04-30", "2025-05-02", "2025-05-03",
                                             "2025-05-04", "2025-05-04", "2025-05-05"};
    QTest::newRow("dragged three days later, then deleted")
        << 3 << true << true
        << QStringList{"2025-04-30", "2025-05-02", "2025-05-03", "2025-05-04", "2025-05-05"};
}

// An occurrence moved by the user neither comes back on its old day nor leaves the days it
// skipped empty when the series is topped up.
void TestEventViewModel::movedLastOccurrenceAcrossATopUp()
{
    QFETCH(int, days);
    QFETCH(bool, dragged);
    QFETCH(bool, deletedAfter);
    QFETCH(QStringList, dates);
    Clock::setNow(at(2024, 5, 1, 8));
    int rule = 0;
    {
        EventViewModel model;
        const int first = model.createEventSeries(
            eventData(QStringLiteral("Walk"), at(2024, 5, 1, 7), at(2024, 5, 1, 8)),
            ruleData(QStringLiteral("daily")), {});
        rule = model.getEvent(first).value("recurrenceId").toInt();
        const int last =
            column("SELECT id FROM events ORDER BY start_time DESC LIMIT 1").first().toInt();
        QCOMPARE(model.getEvent(last).value("startTime"), QVariant("2025-05-01T07:00:00"));
        const QDateTime start = at(2025, 5, 1, 7).addDays(days);
        // A drag goes through moveEvent and an edit through updateEvent. Both have to leave the
        // same knowledge of the day that the event came from.
        if (dragged) {
            model.moveEvent(last, text(start), text(start.addSecs(3600)));
        } else {
            // The map keeps its recurrenceId, so the edited event stays in the series, as the
            // check after the two branches confirms.
            QVariantMap data = model.getEvent(last);
            data.insert(QStringLiteral("startTime"), text(start));
            data.insert(QStringLiteral("endTime"), text(start.addSecs(3600)));
            QVERIFY(model.updateEvent(last, data));
        }
        QCOMPARE(model.getEvent(last).value("recurrenceId").toInt(), rule);
        if (deletedAfter)
            QVERIFY(model.deleteEvent(last));
    }
    Clock::setNow(at(2024, 5, 5, 8));
    EventViewModel restarted;
    QCOMPARE(column(QStringLiteral("SELECT substr(start_time, 1, 10) FROM events WHERE "
                                   "recurrence_id = %1 AND start_time >= '2025-04-30' ORDER BY "
                                   "start_time")
                        .arg(rule)),
             dates);
}

// Refuses one row in the middle of each kind of series write and checks that the rows before it
// were taken back. The triggers differ in the operation they watch: insert, update, delete.
void TestEventViewModel::failedSeriesWritesChangeNothing()
{
    EventViewModel model;
    QSignalSpy failed(&model, &EventViewModel::operationFailed);
    const int rule = model.createRecurrenceRule(ruleData(QStringLiteral("daily")));
    const int first = model.createEvent(
        eventData(QStringLiteral("Walk"), at(2024, 5, 2, 7), at(2024, 5, 2, 8), rule));
    QVERIFY(exec("CREATE TEMP TRIGGER fail_write BEFORE INSERT ON events WHEN NEW.start_time "
                 "LIKE '2024-06-15%' BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    // The trigger fires on 15 June, weeks into the series, yet the first event must be the only
    // one left.
    QVERIFY(!model.createRecurrenceInstances(first, rule, {}));
    QCOMPARE(failed.count(), 1);
    QCOMPARE(count("SELECT COUNT(*) FROM events"), 1);

    // Removes the refusal, so the same call can now succeed, and frees the name for the next
    // trigger.
    exec("DROP TRIGGER temp.fail_write");
    QVERIFY(model.createRecurrenceInstances(first, rule, {}));
    const int rows = count("SELECT COUNT(*) FROM events");
    // Edits keep the dates of the rows, so the row of 1 July still matches by its new start and
    // stops the update halfway.
    QVERIFY(exec("CREATE TEMP TRIGGER fail_write BEFORE UPDATE ON events WHEN NEW.start_time "
                 "LIKE '2024-07-01%' BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    QVERIFY(!model.updateEventSeries(
        first, eventData(QStringLiteral("Jog"), at(2024, 5, 2, 6), at(2024, 5, 2, 7)), {}));
    QCOMPARE(failed.last().first().toString(),
             QStringLiteral("Couldn't update the repeating event."));
    // One distinct title, the old one: the rows renamed before 1 July were put back.
    QCOMPARE(column("SELECT DISTINCT title FROM events"), QStringList{QStringLiteral("Walk")});

    exec("DROP TRIGGER temp.fail_write");
    QVERIFY(exec("CREATE TEMP TRIGGER fail_write BEFORE DELETE ON events WHEN OLD.start_time "
                 "LIKE '2024-08-01%' BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    // The tenth occurrence is 11 May, so the refused row of 1 August is among those that
    // deleteFollowing would remove.
    const int tenth = column("SELECT id FROM events ORDER BY start_time").at(9).toInt();
    QVERIFY(!model.deleteFollowing(tenth));
    QVERIFY(!model.deleteSeries(rule));
    QCOMPARE(count("SELECT COUNT(*) FROM events"), rows);
    // Cutting a series also sets an end on its rule. That change has to be undone with the
    // deletes, or the series would stop growing while its rows were still there.
    QCOMPARE(model.getRecurrenceRule(rule).value("endType").toString(), QStringLiteral("never"));
}

void TestEventViewModel::seriesAcrossDaylightSavingKeepsClockTime()
{
    // New York moves its clocks on 10 March and 3 November 2024.
    Clock::setNow(at(2024, 3, 1, 12));
    EventViewModel model;
    const int weekly =
        makeSeries(model, ruleData(QStringLiteral("weekly"), {}, QStringLiteral("after_count"), 3),
                   at(2024, 3, 3, 9), at(2024, 3, 3, 10), {60});
    // Sunday 10 March is a change day. Adding seven times 24 hours to 3 March, 09:00, would give
    // 10:00; stepping by calendar days keeps 09:00.
    QCOMPARE(startsOfRule(weekly),
             (QStringList{"2024-03-03T09:00:00", "2024-03-10T09:00:00", "2024-03-17T09:00:00"}));
    const int second = column("SELECT id FROM events ORDER BY start_time").at(1).toInt();
    // 60 minutes before the occurrence's own start, which lies after the change, so 08:00.
    QCOMPARE(reminderTimes(second), QStringList{QStringLiteral("2024-03-10T08:00:00/0")});

    // An all-day and an overnight series keep their clock times on the change days.
    const int allDay =
        makeSeries(model, ruleData(QStringLiteral("daily"), {}, QStringLiteral("after_count"), 4),
                   at(2024, 11, 1), at(2024, 11, 2));
    // 3 November has 25 hours. An end set 24 hours after midnight would fall on 23:00 of the same
    // day and not on midnight of 4 November.
    QCOMPARE(column(QStringLiteral("SELECT end_time FROM events WHERE recurrence_id = %1 ORDER "
                                   "BY start_time")
                        .arg(allDay)),
             (QStringList{"2024-11-02T00:00:00", "2024-11-03T00:00:00", "2024-11-04T00:00:00",
                          "2024-11-05T00:00:00"}));
    const int night =
        makeSeries(model, ruleData(QStringLiteral("daily"), {}, QStringLiteral("after_count"), 3),
                   at(2024, 3, 8, 22), at(2024, 3, 9, 6));
    // The night from 9 to 10 March is only seven hours long. Adding the eight hours of the first
    // night to 22:00 would end it at 07:00.
    QCOMPARE(column(QStringLiteral("SELECT end_time FROM events WHERE recurrence_id = %1 ORDER "
                                   "BY start_time")
                        .arg(night)),
             (QStringList{"2024-03-09T06:00:00", "2024-03-10T06:00:00", "2024-03-11T06:00:00"}));

    // A night shift at a clock time that the spring-forward gap skips still gets that day's row,
    // as far past the gap as it lay inside it; so does an edit of the whole series.
    const QString spans = QStringLiteral("SELECT substr(start_time, 6) || ' ' || substr(end_time, "
                                         "12) FROM events WHERE recurrence_id = %1 ORDER BY "
                                         "start_time");
    const int gap =
        makeSeries(model, ruleData(QStringLiteral("daily"), {}, QStringLiteral("after_count"), 3),
                   at(2024, 3, 9, 2, 30), at(2024, 3, 9, 4));
    // 02:30 does not exist on 10 March. Half an hour into the gap becomes half an hour after it,
    // 03:30, and the end moves along to 05:00, so the length stays 90 minutes. The next day is
    // back at 02:30: the shift is not carried on.
    QCOMPARE(column(spans.arg(gap)),
             (QStringList{"03-09T02:30:00 04:00:00", "03-10T03:30:00 05:00:00",
                          "03-11T02:30:00 04:00:00"}));
    const int gapFirst =
        column(QStringLiteral("SELECT id FROM events WHERE recurrence_id = %1").arg(gap))
            .first()
            .toInt();
    QVERIFY(model.updateEventSeries(
        gapFirst, eventData(QStringLiteral("Shift"), at(2024, 3, 9, 2, 15), at(2024, 3, 9, 3)),
        {}));
    // The same rule after the edit: 02:15 becomes 03:15 on 10 March, and the end goes from 03:00
    // to 04:00, which keeps the 45 minutes.
    QCOMPARE(column(spans.arg(gap)),
             (QStringList{"03-09T02:15:00 03:00:00", "03-10T03:15:00 04:00:00",
                          "03-11T02:15:00 03:00:00"}));
}

// The class with Q_OBJECT is declared in this source file and not in a header, so the code that
// moc makes for it has to be included below; without it the program would not link.
TANDRY_TEST_MAIN(TestEventViewModel)
#include "tst_event_view_model.moc"

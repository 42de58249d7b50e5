/*
 * Runs an EventRepository against a real SQL database and checks both what it writes as text and
 * what it reads back. Each test function, and each data row of a data-driven one, starts with a
 * new ScopedDatabase and a repository built on its connection, so tests share no rows and ids
 * begin at 1. The process time zone is fixed once before the first test, because event times are
 * stored as local wall-clock text and most expected values depend on it. Where the stored form
 * matters, raw SQL bypasses the repository; elsewhere the tests go through its create, update,
 * delete and query methods and compare ids, titles or counts.
 */
#include "data/EventRepository.h"
#include "tests/common/TestMain.h"
#include "tests/data/DataTestSupport.h"

#include <QSqlQuery>

#include <ctime>

using namespace DataTest;

namespace {

// ISO text without an offset is parsed as local time, so the result depends on the zone set in
// initTestCase. A fraction of a second in the text is kept here.
QDateTime at(const QString &text)
{
    return QDateTime::fromString(text, Qt::ISODate);
}

// The id -1 stands for an event that has no row yet; create returns the real one. A null title is
// passed on unchanged, which failedWritesAreLogged uses.
Event makeEvent(const QString &title, const QString &start, const QString &end)
{
    return Event(-1, title, at(start), at(end));
}

// Keeps the order of the query result, so comparing title lists checks the sorting as well as
// which events were found.
QStringList titles(const QList<Event> &events)
{
    QStringList result;
    for (const Event &e : events)
        result.append(e.title);
    return result;
}

} // namespace

class TestEventRepository : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void createStoresNullsAndLocalText();
    void zonedTimesAreStoredAsLocalWallClock();
    void valuesAreBoundNotPasted();
    void updateKeepsImportedOrigin();
    void writesOnMissingIdsReturnFalseSilently();
    void failedWritesAreLogged();

    void dayQueryFollowsOverlapRule_data();
    void dayQueryFollowsOverlapRule();
    void dayQueryListsAllDayFirst();
    void rangeQueryUsesHalfOpenBounds();
    void monthCountsSpreadOverDays();

    void seriesDeletesAndQueries();
    void normalizeRewritesUtcTexts_data();
    void normalizeRewritesUtcTexts();

private:
    // Declared before the repository that uses its connection, so even default destruction, which
    // runs in reverse order, drops the repository first.
    std::unique_ptr<ScopedDatabase> m_fixture;
    std::unique_ptr<EventRepository> m_repository;
    // Dereferences the fixture, so it may be called only between init and cleanup.
    QSqlDatabase &db() { return m_fixture->connection(); }
};

void TestEventRepository::initTestCase()
{
    // Covers a daylight-saving change: 2024-03-10 02:00 does not exist in New York.
    qputenv("TZ", "America/New_York");
    // The C library caches the zone, so it has to read TZ again after the change. This must happen
    // before the first local time is converted.
    tzset();
}

void TestEventRepository::init()
{
    m_fixture = std::make_unique<ScopedDatabase>();
    // A failed check returns from init at once, so no repository is built on a connection that did
    // not open.
    QVERIFY(m_fixture->open());
    m_repository = std::make_unique<EventRepository>(m_fixture->connection());
}

void TestEventRepository::cleanup()
{
    // The repository goes first because it works on the connection that the fixture owns.
    m_repository.reset();
    m_fixture.reset();
}

void TestEventRepository::createStoresNullsAndLocalText()
{
    // The start carries 250 ms on purpose: the stored text and the value read back must both end
    // at whole seconds, 09:30:00.
    Event lecture = makeEvent("Lecture", "2024-05-01T09:30:00.250", "2024-05-01T10:45:00");
    const int id = m_repository->create(lecture);
    QCOMPARE(id, 1);

    // Fields left unset must be stored as NULL rather than as empty text or -1: the seven 1s are
    // the IS NULL results. The last two columns show the defaults, all_day 0 and priority 2.
    QCOMPARE(rows(db(),
                  "SELECT start_time, end_time, description IS NULL, location IS NULL, "
                  "color IS NULL, category_id IS NULL, recurrence_id IS NULL, source IS NULL, "
                  "icon IS NULL, all_day, priority FROM events",
                  11),
             QList<QVariantList>(
                 {{"2024-05-01T09:30:00", "2024-05-01T10:45:00", 1, 1, 1, 1, 1, 1, 1, 0, 2}}));

    const std::optional<Event> back = m_repository->findById(id);
    QVERIFY(back);
    QCOMPARE(back->title, QStringLiteral("Lecture"));
    // On the way back the NULL columns turn into an empty string and into -1 for the two ids, the
    // same values an unset Event has.
    QVERIFY(back->description.isEmpty());
    QCOMPARE(back->categoryId, -1);
    QCOMPARE(back->recurrenceId, -1);
    QCOMPARE(back->startTime, at("2024-05-01T09:30:00"));

    Event full = makeEvent("Shift", "2024-05-02T06:00:00", "2024-05-02T14:00:00");
    full.description = "Open";
    full.location = "Store";
    full.allDay = true;
    full.color = "#112233";
    full.categoryId = 2;
    // Zero differs from the default of 2 seen above, so a create that took 0 for "not set" would
    // be caught.
    full.priority = 0;
    full.notes = "Bring apron";
    full.source = "starbucks";
    full.externalId = "w1";
    full.icon = "hot_beverage";
    const std::optional<Event> fullBack = m_repository->findById(m_repository->create(full));
    QVERIFY(fullBack);
    // Fields are compared by name through the meta-object, and QVERIFY2 prints the name that
    // differs. The names must match Event's properties exactly, because an unknown name gives an
    // invalid property on both sides and two invalid reads compare equal.
    for (const char *name : {"description", "location", "allDay", "color", "categoryId", "priority",
                             "notes", "source", "externalId", "icon", "startTime"}) {
        const QMetaProperty p =
            Event::staticMetaObject.property(Event::staticMetaObject.indexOfProperty(name));
        QVERIFY2(p.readOnGadget(&*fullBack) == p.readOnGadget(&full), name);
    }
}

void TestEventRepository::zonedTimesAreStoredAsLocalWallClock()
{
    // 14:00 UTC is 10:00 in New York (EDT) and 20:30 at +06:30 is 10:00 too.
    const QDateTime utc(QDate(2024, 6, 3), QTime(14, 0), Qt::UTC);
    // The offset is given in seconds: 6 * 3600 + 1800 = 23400. Start and end are therefore the
    // same instant written in two different ways.
    const QDateTime offset(QDate(2024, 6, 3), QTime(20, 30), Qt::OffsetFromUTC, 6 * 3600 + 1800);
    const int id = m_repository->create(Event(-1, "Call", utc, offset));
    QCOMPARE(rows(db(), "SELECT start_time, end_time FROM events", 2),
             QList<QVariantList>({{"2024-06-03T10:00:00", "2024-06-03T10:00:00"}}));
    const Event back = *m_repository->findById(id);
    // The time spec needs its own check because QDateTime equality compares instants: 10:00 local
    // and 14:00 UTC are equal in the next line.
    QCOMPARE(back.startTime.timeSpec(), Qt::LocalTime);
    QCOMPARE(back.startTime, utc);
}

void TestEventRepository::valuesAreBoundNotPasted()
{
    // Pasted into the SQL, the quote would end the text literal and the rest would run as a
    // statement. Two rows left after two creates, plus an unchanged title, show that it was
    // treated as data.
    const QString title = QStringLiteral("x'); DELETE FROM events; --");
    const int first =
        m_repository->create(makeEvent(title, "2024-05-01T09:00:00", "2024-05-01T10:00:00"));
    QVERIFY(m_repository->create(makeEvent(title, "2024-05-01T11:00:00", "2024-05-01T12:00:00")) >
            0);
    QCOMPARE(scalar(db(), "SELECT COUNT(*) FROM events").toInt(), 2);
    QCOMPARE(m_repository->findById(first)->title, title);
}

void TestEventRepository::updateKeepsImportedOrigin()
{
    Event imported = makeEvent("Quiz", "2024-05-01T09:00:00", "2024-05-01T10:00:00");
    imported.source = "canvas";
    imported.externalId = "q-7";
    // The new id has to be copied into the event, since update finds its row by id.
    imported.id = m_repository->create(imported);

    Event edited = imported;
    edited.title = "Quiz 1";
    // The edited copy has lost its origin. Update must leave those two columns as they are instead
    // of writing the empty values, while the changed title and category do go through.
    edited.source.clear();
    edited.externalId.clear();
    edited.categoryId = 4;
    QVERIFY(m_repository->update(edited));
    const Event back = *m_repository->findById(imported.id);
    QCOMPARE(back.title, QStringLiteral("Quiz 1"));
    QCOMPARE(back.categoryId, 4);
    QCOMPARE(back.source, QStringLiteral("canvas"));
    QCOMPARE(back.externalId, QStringLiteral("q-7"));
}

void TestEventRepository::writesOnMissingIdsReturnFalseSilently()
{
    // The log must exist before the calls it watches. A statement that matches no row is not an
    // SQL error, so the false result is the only signal and nothing may be logged.
    MessageLog log;
    Event ghost = makeEvent("Ghost", "2024-05-01T09:00:00", "2024-05-01T10:00:00");
    ghost.id = 42;
    QVERIFY(!m_repository->update(ghost));
    QVERIFY(!m_repository->remove(42));
    QVERIFY(!m_repository->moveEvent(42, at("2024-05-02T09:00:00"), at("2024-05-02T10:00:00")));
    QVERIFY(!m_repository->findById(42));
    QVERIFY(log.messages().isEmpty());
}

void TestEventRepository::failedWritesAreLogged()
{
    MessageLog log;
    Event orphan = makeEvent("Orphan", "2024-05-01T09:00:00", "2024-05-01T10:00:00");
    // Three different causes must end the same way, with -1 and one log message: a category id
    // that is refused, invalid times and a null title. The final count shows that no partial row
    // stays behind.
    orphan.categoryId = 99;
    QCOMPARE(m_repository->create(orphan), -1);
    QCOMPARE(m_repository->create(Event(-1, "No time", {}, {})), -1);
    QCOMPARE(
        m_repository->create(makeEvent(QString(), "2024-05-01T09:00:00", "2024-05-01T10:00:00")),
        -1);
    QCOMPARE(log.messagesStartingWith("EventRepository::create failed: \"").size(), 3);
    QCOMPARE(scalar(db(), "SELECT COUNT(*) FROM events").toInt(), 0);
}

void TestEventRepository::dayQueryFollowsOverlapRule_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<bool>("onDay");
    QTest::addColumn<bool>("onNextDay");

    // The day is 2024-03-10, the spring-forward day in New York.
    QTest::newRow("crosses midnight") << "2024-03-10T23:00:00"
                                      << "2024-03-11T01:00:00" << true << true;
    // The end is exclusive: an event that stops at 00:00 on the 11th does not touch the 11th.
    QTest::newRow("ends at midnight") << "2024-03-10T10:00:00"
                                      << "2024-03-11T00:00:00" << true << false;
    // With start equal to end, a plain "ends after the day starts" test could lose events placed
    // at midnight, but here the event simply belongs to the day it starts on.
    QTest::newRow("no length") << "2024-03-10T09:00:00"
                               << "2024-03-10T09:00:00" << true << false;
    // An end before the start does not hide the event; it counts on its start day only.
    QTest::newRow("end before start") << "2024-03-10T09:00:00"
                                      << "2024-03-10T08:00:00" << true << false;
    QTest::newRow("ends at day start") << "2024-03-09T22:00:00"
                                       << "2024-03-10T00:00:00" << false << false;
    QTest::newRow("starts at next day") << "2024-03-11T00:00:00"
                                        << "2024-03-11T01:00:00" << false << true;
    QTest::newRow("spans both days") << "2024-03-09T12:00:00"
                                     << "2024-03-12T12:00:00" << true << true;
    // This event starts 19 days before the day asked for, so a lookup that only considers recent
    // starts would miss it.
    QTest::newRow("three weeks, started long before") << "2024-02-20T08:00:00"
                                                      << "2024-03-12T08:00:00" << true << true;
    QTest::newRow("long, ended before the day") << "2024-01-01T08:00:00"
                                                << "2024-03-09T23:59:59" << false << false;
    QTest::newRow("long, ends at day start") << "2024-01-01T08:00:00"
                                             << "2024-03-10T00:00:00" << false << false;
    QTest::newRow("long, starts after the day") << "2024-03-11T08:00:00"
                                                << "2024-04-11T08:00:00" << false << true;
    // Local clocks jump from 02:00 to 03:00 here, so this event lasts one real hour, not two. It
    // must still count once, and only on the 10th.
    QTest::newRow("across the skipped hour") << "2024-03-10T01:30:00"
                                             << "2024-03-10T03:30:00" << true << false;
}

void TestEventRepository::dayQueryFollowsOverlapRule()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(bool, onDay);
    QFETCH(bool, onNextDay);

    // Each row begins with an empty events table, so the single probe makes every expected count 0
    // or 1.
    QVERIFY(m_repository->create(makeEvent("Probe", start, end)) > 0);
    const QDate day(2024, 3, 10);
    QCOMPARE(m_repository->findByDate(day).size(), onDay ? 1 : 0);
    QCOMPARE(m_repository->findByDate(day.addDays(1)).size(), onNextDay ? 1 : 0);
    // The list, the day count and the month count have to agree for the same day, so a change to
    // the overlap rule must reach all three.
    QCOMPARE(m_repository->eventCountForDate(day), onDay ? 1 : 0);
    QCOMPARE(m_repository->eventCountForDate(day.addDays(1)), onNextDay ? 1 : 0);

    const QMap<QDate, int> counts = m_repository->eventCountsForMonth(2024, 3);
    // A day without events may be absent from the map; value() then gives 0.
    QCOMPARE(counts.value(day), onDay ? 1 : 0);
    QCOMPARE(counts.value(day.addDays(1)), onNextDay ? 1 : 0);
}

void TestEventRepository::dayQueryListsAllDayFirst()
{
    // All-day events use the same exclusive end: one day runs from midnight to the next midnight.
    Event holiday = makeEvent("Holiday", "2024-05-01T00:00:00", "2024-05-02T00:00:00");
    holiday.allDay = true;
    Event trip = makeEvent("Trip", "2024-04-30T00:00:00", "2024-05-03T00:00:00");
    trip.allDay = true;
    m_repository->create(makeEvent("Late", "2024-05-01T18:00:00", "2024-05-01T19:00:00"));
    m_repository->create(holiday);
    m_repository->create(makeEvent("Early", "2024-05-01T07:00:00", "2024-05-01T08:00:00"));
    m_repository->create(trip);
    // All-day events come first, then start time decides within each group: Trip (April 30) before
    // Holiday (May 1), and Early (07:00) before Late (18:00). The rows were created in another
    // order, so ordering by id would fail.
    QCOMPARE(titles(m_repository->findByDate(QDate(2024, 5, 1))),
             QStringList({"Trip", "Holiday", "Early", "Late"}));
    // For these four events, ordering by start alone gives the same list, so this check does not
    // demand all-day priority from findAll.
    QCOMPARE(titles(m_repository->findAll()), QStringList({"Trip", "Holiday", "Early", "Late"}));
}

void TestEventRepository::rangeQueryUsesHalfOpenBounds()
{
    m_repository->create(makeEvent("Before", "2024-05-01T08:00:00", "2024-05-01T09:00:00"));
    m_repository->create(makeEvent("Inside", "2024-05-01T09:30:00", "2024-05-01T10:00:00"));
    m_repository->create(makeEvent("Overlaps", "2024-05-01T11:30:00", "2024-05-01T13:00:00"));
    m_repository->create(makeEvent("AtEnd", "2024-05-01T12:00:00", "2024-05-01T13:00:00"));
    m_repository->create(makeEvent("Semester", "2024-01-10T08:00:00", "2024-05-20T17:00:00"));
    m_repository->create(makeEvent("Yesterday", "2024-04-30T10:00:00", "2024-05-01T09:30:00"));
    // The range is 09:00 to 12:00. Before ends exactly at 09:00 and AtEnd starts exactly at 12:00,
    // so both stay out; Yesterday ends at 09:30 and is in. Results are sorted by start, which puts
    // Semester first.
    QCOMPARE(
        titles(m_repository->findByDateRange(at("2024-05-01T09:00:00"), at("2024-05-01T12:00:00"))),
        QStringList({"Semester", "Yesterday", "Inside", "Overlaps"}));
    // Semester ends exactly where this range starts, so touching is not overlapping.
    QVERIFY(m_repository->findByDateRange(at("2024-05-20T17:00:00"), at("2024-05-21T00:00:00"))
                .isEmpty());
    // An inverted range still follows the rule: starts before its end, ends after its start.
    QCOMPARE(
        titles(m_repository->findByDateRange(at("2024-05-02T00:00:00"), at("2024-01-11T00:00:00"))),
        QStringList({"Semester"}));
}

void TestEventRepository::monthCountsSpreadOverDays()
{
    // Adds 1 to each day from January 28 to 31, and to February 1 to 3 when that month is asked
    // for.
    m_repository->create(makeEvent("Trip", "2024-01-28T10:00:00", "2024-02-03T12:00:00"));
    m_repository->create(makeEvent("Night", "2024-01-10T23:00:00", "2024-01-11T01:00:00"));
    // Counts on the 15th only, because its end at midnight is exclusive. Together with A that day
    // reaches 2.
    m_repository->create(makeEvent("To midnight", "2024-01-15T20:00:00", "2024-01-16T00:00:00"));
    m_repository->create(makeEvent("A", "2024-01-15T09:00:00", "2024-01-15T10:00:00"));
    // Counts on its start day, the 20th, and not on the 19th.
    m_repository->create(makeEvent("Backwards", "2024-01-20T09:00:00", "2024-01-19T09:00:00"));
    m_repository->create(makeEvent("December", "2023-12-31T09:00:00", "2023-12-31T10:00:00"));

    QMap<QDate, int> january;
    for (int d = 28; d <= 31; ++d)
        january.insert(QDate(2024, 1, d), 1);
    january.insert(QDate(2024, 1, 10), 1);
    january.insert(QDate(2024, 1, 11), 1);
    january.insert(QDate(2024, 1, 15), 2);
    january.insert(QDate(2024, 1, 20), 1);
    // The whole map is compared, so a day without events must have no entry at all; an entry of 0
    // would fail.
    QCOMPARE(m_repository->eventCountsForMonth(2024, 1), january);

    const QMap<QDate, int> february{
        {QDate(2024, 2, 1), 1}, {QDate(2024, 2, 2), 1}, {QDate(2024, 2, 3), 1}};
    QCOMPARE(m_repository->eventCountsForMonth(2024, 2), february);
    QVERIFY(m_repository->eventCountsForMonth(2024, 13).isEmpty());
}

void TestEventRepository::seriesDeletesAndQueries()
{
    // The events below refer to this rule as id 1, which it gets as the first rule inserted.
    QVERIFY(QSqlQuery(db()).exec("INSERT INTO recurrence_rules (frequency) VALUES ('weekly')"));
    // Written out of date order: "latest" goes by start, not by id.
    for (const char *day : {"2024-05-15", "2024-05-01", "2024-05-08"}) {
        Event occurrence =
            makeEvent("Yoga", QString("%1T18:00:00").arg(day), QString("%1T19:00:00").arg(day));
        occurrence.recurrenceId = 1;
        occurrence.categoryId = 3;
        QVERIFY(m_repository->create(occurrence) > 0);
    }
    m_repository->create(makeEvent("Other", "2024-05-02T18:00:00", "2024-05-02T19:00:00"));

    QCOMPARE(m_repository->findByRecurrenceId(1).size(), 3);
    QCOMPARE(m_repository->findByCategory(3).size(), 3);
    QVERIFY(m_repository->hasEventsForRecurrence(1));
    // Of each rule: the first row by start and the latest day covered.
    const auto reach = [this] {
        const QList<SeriesReach> reaches = m_repository->seriesReaches();
        return reaches.size() == 1 ? reaches.first() : SeriesReach{};
    };
    QCOMPARE(reach().ruleId, 1);
    QCOMPARE(reach().first.startTime, at("2024-05-01T18:00:00"));
    QCOMPARE(reach().lastCovered, QDate(2024, 5, 15));

    // "From" includes the given time and returns false when no row matched, as here, where the
    // last occurrence is on the 15th.
    QVERIFY(!m_repository->deleteByRecurrenceIdFrom(1, at("2024-05-16T00:00:00")));
    // "After" excludes the given time, so the occurrence starting at exactly 18:00 on the 15th
    // stays, yet the result is true although nothing was deleted. The next call removes it,
    // leaving the 1st and the 8th.
    QVERIFY(m_repository->deleteByRecurrenceIdAfter(1, at("2024-05-15T18:00:00")));
    QVERIFY(m_repository->deleteByRecurrenceIdAfter(1, at("2024-05-08T18:00:00")));
    QCOMPARE(m_repository->findByRecurrenceId(1).size(), 2);
    QCOMPARE(reach().lastCovered, QDate(2024, 5, 8));
    // The bound equals the first start and is inclusive, so both remaining occurrences go.
    QVERIFY(m_repository->deleteByRecurrenceIdFrom(1, at("2024-05-01T18:00:00")));
    QVERIFY(!m_repository->hasEventsForRecurrence(1));
    // Deleting the events does not delete the rule: it is still reported, with id -1 for its first
    // event and an invalid last day.
    QCOMPARE(reach().ruleId, 1);
    QCOMPARE(reach().first.id, -1);
    QVERIFY(!reach().lastCovered.isValid());
    // Other belongs to no rule, so none of the series deletes may touch it.
    QCOMPARE(titles(m_repository->findAll()), QStringList({"Other"}));
}

void TestEventRepository::normalizeRewritesUtcTexts_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("remindAt");
    QTest::addColumn<QList<QVariantList>>("events");
    QTest::addColumn<QString>("reminder");
    // New York is five hours behind UTC in January and four in July: 15:00Z becomes 10:00, but the
    // reminder's 12:00Z becomes 08:00. One fixed offset could not satisfy both.
    const QList<QVariantList> local{{"2024-01-15T10:00:00", "2024-01-15T11:00:00"}};
    QTest::newRow("all in UTC") << "2024-01-15T15:00:00Z"
                                << "2024-01-15T16:00:00Z"
                                << "2024-07-01T12:00:00Z" << local << "2024-07-01T08:00:00";
    // Only one of the three texts is in UTC in this row and the next, so each column must be
    // recognised by itself and local texts left alone.
    QTest::newRow("only an end") << "2024-01-15T10:00:00"
                                 << "2024-01-15T16:00:00Z"
                                 << "2024-07-01T08:00:00" << local << "2024-07-01T08:00:00";
    QTest::newRow("only a reminder") << "2024-01-15T10:00:00"
                                     << "2024-01-15T11:00:00"
                                     << "2024-07-01T12:00:00Z" << local << "2024-07-01T08:00:00";
    QTest::newRow("nothing to do") << "2024-01-15T10:00:00"
                                   << "2024-01-15T11:00:00"
                                   << "2024-07-01T08:00:00" << local << "2024-07-01T08:00:00";
}

void TestEventRepository::normalizeRewritesUtcTexts()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, remindAt);
    QFETCH(QList<QVariantList>, events);
    QFETCH(QString, reminder);
    // Raw SQL is needed to plant these texts, since create writes local time without a Z.
    QSqlQuery raw(db());
    raw.prepare("INSERT INTO events (title, start_time, end_time) VALUES ('Z', ?, ?)");
    raw.addBindValue(start);
    raw.addBindValue(end);
    QVERIFY(raw.exec());
    // Read before the query is prepared again, because the id belongs to the insert just executed.
    const QVariant eventId = raw.lastInsertId();
    raw.prepare("INSERT INTO reminders (event_id, remind_at) VALUES (?, ?)");
    raw.addBindValue(eventId);
    raw.addBindValue(remindAt);
    QVERIFY(raw.exec());
    m_repository->normalizeUtcTimestamps();
    QCOMPARE(rows(db(), "SELECT start_time, end_time FROM events", 2), events);
    QCOMPARE(scalar(db(), "SELECT remind_at FROM reminders").toString(), reminder);
    // After the rewrite the event must also be found through the normal day query, on its local
    // day.
    QCOMPARE(m_repository->findByDate(QDate(2024, 1, 15)).size(), 1);
}

TANDRY_TEST_MAIN(TestEventRepository)
#include "tst_event_repository.moc"

/*
 * Tests the reminder and recurrence rule repositories against a real SQLite database that is
 * opened anew for every test. The tests write through a repository and check the stored row with
 * plain SQL, or insert with SQL and read through the repository, so that an error in one direction
 * cannot hide one in the other. They also fix which failures are logged: a rejected insert leaves
 * a message, while an id that is not found gives only false or an empty result. The fixture has to
 * be open before the repositories are made and must outlive them.
 */
#include "data/RecurrenceRuleRepository.h"
#include "data/ReminderRepository.h"
#include "tests/common/TestMain.h"
#include "tests/data/DataTestSupport.h"

#include <QSqlQuery>

using namespace DataTest;

namespace {

// Text that is not an ISO date gives an invalid QDateTime, which reminderConstraintFailures uses
// on purpose.
QDateTime at(const QString &text)
{
    return QDateTime::fromString(text, Qt::ISODate);
}

// Leaves taskId at -1 and type at its default, so the event is the only owner.
Reminder reminderFor(int eventId, const QString &remindAt, int offset = 10)
{
    Reminder reminder;
    reminder.eventId = eventId;
    reminder.remindAt = at(remindAt);
    reminder.offsetMinutes = offset;
    return reminder;
}

// Keeps the order of the list, so comparing ids checks the sorting of a query as well as its
// content.
QList<int> ids(const QList<Reminder> &reminders)
{
    QList<int> result;
    for (const Reminder &r : reminders)
        result.append(r.id);
    return result;
}

} // namespace

class TestReminderAndRuleRepositories : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void reminderCreateRules();
    void reminderConstraintFailures();
    void pendingIsInclusiveAndUnfired();
    void reminderSilentWrites();
    void reminderNullColumnsMap();

    void ruleStoresEndOnlyForItsKind_data();
    void ruleStoresEndOnlyForItsKind();
    void ruleReadsBackNullsAsDefaults();
    void ruleMissingIdsAndRemoval();

private:
    std::unique_ptr<ScopedDatabase> m_fixture;
    std::unique_ptr<ReminderRepository> m_reminders;
    std::unique_ptr<RecurrenceRuleRepository> m_rules;
    // Valid only between init and cleanup, while the fixture exists.
    QSqlDatabase &db() { return m_fixture->connection(); }
};

void TestReminderAndRuleRepositories::init()
{
    m_fixture = std::make_unique<ScopedDatabase>();
    QVERIFY(m_fixture->open());
    QSqlQuery query(db());
    // The only event in these tests. In a new database it gets id 1, the number the reminders
    // below refer to.
    QVERIFY(query.exec("INSERT INTO events (title, start_time, end_time) VALUES "
                       "('Exam', '2024-05-10T09:00:00', '2024-05-10T11:00:00')"));
    m_reminders = std::make_unique<ReminderRepository>(db());
    m_rules = std::make_unique<RecurrenceRuleRepository>(db());
}

void TestReminderAndRuleRepositories::cleanup()
{
    // Repositories go first because they were built on the fixture's connection.
    m_reminders.reset();
    m_rules.reset();
    m_fixture.reset();
}

void TestReminderAndRuleRepositories::reminderCreateRules()
{
    Reminder fired = reminderFor(1, "2024-05-10T08:50:00");
    // create ignores this flag: the row below holds is_fired 0, so a new reminder starts out
    // pending.
    fired.isFired = true;
    const int id = m_reminders->create(fired);
    QCOMPARE(id, 1);
    // The second column is 1 because a taskId of -1 is stored as NULL and not as a number.
    QCOMPARE(rows(db(),
                  "SELECT event_id, task_id IS NULL, remind_at, offset_minutes, type, "
                  "is_fired FROM reminders",
                  6),
             QList<QVariantList>({{1, 1, "2024-05-10T08:50:00", 10, "notification", 0}}));

    const QList<Reminder> found = m_reminders->findByEventId(1);
    QCOMPARE(found.size(), 1);
    QCOMPARE(found.first().remindAt, at("2024-05-10T08:50:00"));
    QCOMPARE(found.first().taskId, -1);
    QVERIFY(!found.first().isFired);
}

void TestReminderAndRuleRepositories::reminderConstraintFailures()
{
    MessageLog log;
    // With eventId and taskId both -1 the reminder has no owner at all.
    QCOMPARE(m_reminders->create(reminderFor(-1, "2024-05-10T08:50:00")), -1); // CHECK
    QCOMPARE(m_reminders->create(reminderFor(0, "2024-05-10T08:50:00")), -1);  // no event 0
    QCOMPARE(m_reminders->create(reminderFor(1, "not a time")), -1);           // NOT NULL
    Reminder untyped = reminderFor(1, "2024-05-10T08:50:00");
    // A null type is refused as well, although leaving the column out of an insert gives
    // "notification", as reminderNullColumnsMap shows.
    untyped.type = QString();
    QCOMPARE(m_reminders->create(untyped), -1);
    // One message for each of the four rejected inserts.
    QCOMPARE(log.messagesStartingWith("ReminderRepository::create failed: \"").size(), 4);
    QCOMPARE(scalar(db(), "SELECT COUNT(*) FROM reminders").toInt(), 0);
}

void TestReminderAndRuleRepositories::pendingIsInclusiveAndUnfired()
{
    const int early = m_reminders->create(reminderFor(1, "2024-05-10T08:00:00", 60));
    const int due = m_reminders->create(reminderFor(1, "2024-05-10T08:50:00"));
    const int later = m_reminders->create(reminderFor(1, "2024-05-10T08:55:00", 5));
    // The fired reminder is the earliest, so it would lead the pending lists below if the flag
    // were not checked.
    QVERIFY(m_reminders->markFired(early));

    // A reminder set for exactly the given time counts as due: 08:50:00 is found at 08:50:00,
    // while 08:55:00 is not.
    QCOMPARE(ids(m_reminders->findPending(at("2024-05-10T08:50:00"))), QList<int>({due}));
    // One second earlier nothing is left, since the 08:00 reminder has already fired.
    QVERIFY(m_reminders->findPending(at("2024-05-10T08:49:59")).isEmpty());
    QCOMPARE(ids(m_reminders->findPending(at("2024-05-10T12:00:00"))), QList<int>({due, later}));
    // The list for an event includes fired reminders too.
    QCOMPARE(ids(m_reminders->findByEventId(1)), QList<int>({early, due, later}));
}

void TestReminderAndRuleRepositories::reminderSilentWrites()
{
    MessageLog log;
    // Clearing an event's reminders succeeds even with none there, whereas remove and markFired
    // return false when the id matches no row.
    QVERIFY(m_reminders->removeByEventId(1)); // nothing to delete
    QVERIFY(!m_reminders->remove(9));
    QVERIFY(!m_reminders->markFired(9));
    QVERIFY(m_reminders->findByEventId(-1).isEmpty());

    const int id = m_reminders->create(reminderFor(1, "2024-05-10T08:50:00"));
    QVERIFY(m_reminders->markFired(id));
    // Success means that the row was found, not that its value changed.
    QVERIFY(m_reminders->markFired(id)); // matched again
    QVERIFY(m_reminders->remove(id));
    QVERIFY(log.messages().isEmpty());

    // Two reminders, to show that one call clears all those of the event.
    m_reminders->create(reminderFor(1, "2024-05-10T08:50:00"));
    m_reminders->create(reminderFor(1, "2024-05-10T08:40:00"));
    QVERIFY(m_reminders->removeByEventId(1));
    QVERIFY(m_reminders->findByEventId(1).isEmpty());
}

void TestReminderAndRuleRepositories::reminderNullColumnsMap()
{
    // The insert leaves out task_id, offset_minutes and type, so the checks below show what a
    // reader gets for a row not written by create.
    QVERIFY(QSqlQuery(db()).exec(
        "INSERT INTO reminders (event_id, remind_at) VALUES (1, '2024-05-10T08:30:00')"));
    const Reminder reminder = m_reminders->findByEventId(1).first();
    QCOMPARE(reminder.taskId, -1);
    QCOMPARE(reminder.offsetMinutes, 0);
    QCOMPARE(reminder.type, QStringLiteral("notification"));
}

void TestReminderAndRuleRepositories::ruleStoresEndOnlyForItsKind_data()
{
    // The stored values are text because the query turns NULL into the word 'NULL', which lets one
    // column express both a value and its absence.
    QTest::addColumn<QString>("endType");
    QTest::addColumn<int>("endCount");
    QTest::addColumn<QDate>("endDate");
    QTest::addColumn<QString>("storedCount");
    QTest::addColumn<QString>("storedDate");

    const QDate date(2024, 12, 31);
    // Zero is a real count for after_count and is stored as 0, not NULL; the date is dropped
    // because it belongs to another kind of end.
    QTest::newRow("count zero kept") << "after_count" << 0 << date << "0"
                                     << "NULL";
    QTest::newRow("count when never") << "never" << 5 << QDate() << "NULL"
                                      << "NULL";
    // Here the count of 3 is dropped and only the date is kept.
    QTest::newRow("until with date") << "until_date" << 3 << date << "NULL"
                                     << "2024-12-31";
    // An invalid date is stored as NULL, and the rule is still accepted.
    QTest::newRow("until without date") << "until_date" << 0 << QDate() << "NULL"
                                        << "NULL";
    // Kinds are matched with exact case, so "After_Count" keeps neither its count of 4 nor its
    // date, though the text itself is stored as given.
    QTest::newRow("other letter case") << "After_Count" << 4 << date << "NULL"
                                       << "NULL";
}

void TestReminderAndRuleRepositories::ruleStoresEndOnlyForItsKind()
{
    QFETCH(QString, endType);
    QFETCH(int, endCount);
    QFETCH(QDate, endDate);
    QFETCH(QString, storedCount);
    QFETCH(QString, storedDate);

    RecurrenceRule rule;
    rule.endType = endType;
    rule.endCount = endCount;
    rule.endDate = endDate;
    const int id = m_rules->create(rule);
    QVERIFY(id > 0);
    QCOMPARE(rows(db(),
                  "SELECT IFNULL(end_count, 'NULL'), IFNULL(end_date, 'NULL'), end_type FROM "
                  "recurrence_rules",
                  3),
             QList<QVariantList>({{storedCount, storedDate, endType}}));

    // Update applies the same rules.
    RecurrenceRule changed = *m_rules->findById(id);
    // The count and date set next do not fit "never", so update has to store both as NULL,
    // whatever the row held before.
    changed.endType = QStringLiteral("never");
    changed.endCount = 9;
    changed.endDate = QDate(2030, 1, 1);
    QVERIFY(m_rules->update(changed));
    QCOMPARE(
        scalar(db(), "SELECT end_count IS NULL AND end_date IS NULL FROM recurrence_rules").toInt(),
        1);
}

void TestReminderAndRuleRepositories::ruleReadsBackNullsAsDefaults()
{
    QVERIFY(m_rules->findAll().isEmpty());

    RecurrenceRule monthly;
    monthly.frequency = "monthly";
    monthly.intervalVal = 2;
    monthly.dayOfMonth = 31;
    // A negative month counts as not set: it is stored as NULL and reads back as 0, not -3.
    monthly.monthOfYear = -3;
    const int first = m_rules->create(monthly);

    RecurrenceRule weekly;
    weekly.daysOfWeek = "Mon,Wed";
    // Zero takes the same path, to NULL in the table and back to 0.
    weekly.dayOfMonth = 0;
    const int second = m_rules->create(weekly);

    // Row one has day 31 and neither month nor weekdays; row two has no day or month, but its
    // weekdays are present, hence the last 0.
    QCOMPARE(rows(db(),
                  "SELECT IFNULL(day_of_month, 'NULL'), month_of_year IS NULL, "
                  "days_of_week IS NULL FROM recurrence_rules ORDER BY id",
                  3),
             QList<QVariantList>({{31, 1, 1}, {"NULL", 1, 0}}));

    const QList<RecurrenceRule> all = m_rules->findAll();
    QCOMPARE(all.size(), 2);
    QCOMPARE(all.at(0).id, first);
    QCOMPARE(all.at(0).frequency, QStringLiteral("monthly"));
    QCOMPARE(all.at(0).intervalVal, 2);
    QCOMPARE(all.at(0).dayOfMonth, 31);
    QCOMPARE(all.at(0).monthOfYear, 0);
    QVERIFY(all.at(0).daysOfWeek.isEmpty());
    QCOMPARE(all.at(1).id, second);
    QCOMPARE(all.at(1).daysOfWeek, QStringLiteral("Mon,Wed"));
    QCOMPARE(all.at(1).dayOfMonth, 0);

    // A day that does not exist reads back as an invalid date.
    QVERIFY(QSqlQuery(db()).exec("UPDATE recurrence_rules SET end_type = 'until_date', end_date = "
                                 "'2025-02-30' WHERE id = 1"));
    // February 2025 has 28 days, so the stored text cannot become a date; the rule itself is still
    // returned.
    QVERIFY(!m_rules->findById(first)->endDate.isValid());
}

void TestReminderAndRuleRepositories::ruleMissingIdsAndRemoval()
{
    MessageLog log;
    RecurrenceRule ghost;
    ghost.id = 12;
    // Ids without a row give false or nothing and leave the log empty.
    QVERIFY(!m_rules->update(ghost));
    QVERIFY(!m_rules->remove(12));
    QVERIFY(!m_rules->findById(12));
    QVERIFY(log.messages().isEmpty());

    RecurrenceRule unset;
    // A null frequency is rejected by the database, and unlike a missing id this is logged.
    unset.frequency = QString();
    QCOMPARE(m_rules->create(unset), -1);
    QCOMPARE(log.messagesStartingWith("RecurrenceRuleRepository::create failed: \"").size(), 1);

    const int id = m_rules->create(RecurrenceRule());
    // Ties the fixture's single event to the rule, so that the removal has something to affect.
    QVERIFY(QSqlQuery(db()).exec(QStringLiteral("UPDATE events SET recurrence_id = %1").arg(id)));
    QVERIFY(m_rules->remove(id));
    // The event survives the removal of its rule and merely loses the reference.
    QCOMPARE(scalar(db(), "SELECT COUNT(*) FROM events WHERE recurrence_id IS NULL").toInt(), 1);
}

TANDRY_TEST_MAIN(TestReminderAndRuleRepositories)
#include "tst_reminder_and_rule_repositories.moc"

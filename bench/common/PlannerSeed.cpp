/*
 * Fills a planner database with benchmark data in two ways. The first makes repeating series
 * through the EventViewModel, then inserts one-off events, reminders and tasks directly until the
 * wanted event count is reached. The second writes classes, one-off events, tasks and journal
 * notes around a given day through prepared statements, and can be run as a whole process that
 * also creates the file and marks reminders as seen. Both take their variety from the row index
 * and from a generator with a fixed seed, so adding or moving a random draw changes the rows that
 * follow it.
 */
#include "bench/common/PlannerSeed.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>

#include "data/Database.h"
#include "data/KeyValueStore.h"
#include "models/Clock.h"
#include "models/EventViewModel.h"
#include "models/SqlTransaction.h"
#include "resources/Resources.h"

namespace BenchSeed {

namespace {

QSqlDatabase &db()
{
    return Database::instance().connection();
}

QVariantMap eventData(const QString &title, const QDateTime &start, const QDateTime &end,
                      int ruleId)
{
    return {{QStringLiteral("title"), title},
            {QStringLiteral("startTime"), stamp(start)},
            {QStringLiteral("endTime"), stamp(end)},
            {QStringLiteral("recurrenceId"), ruleId}};
}

} // namespace

// The config and data folders are only named here, not created.
void usePrivateProfile(const QString &folder)
{
    qputenv("HOME", folder.toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (folder + "/config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", (folder + "/data").toLocal8Bit());
}

// The fixed width, largest unit first and without a zone, makes text order equal time order.
// markRemindersSeen relies on this when it compares remind_at as text in SQL.
QString stamp(const QDateTime &time)
{
    return time.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
}

// The rule comes first because the event carries its id, and the first event must exist before
// reminders and further instances can be attached to it. The same offsets go to both calls, and an
// empty list stands for a series without reminders.
void makeSeries(EventViewModel &model, const QVariantMap &rule, const QDateTime &start, int minutes,
                const QVariantList &offsets)
{
    const int ruleId = model.createRecurrenceRule(rule);
    const int first = model.createEvent(eventData(QStringLiteral("Series %1").arg(ruleId), start,
                                                  start.addSecs(60 * minutes), ruleId));
    model.setRemindersForEvent(first, offsets, stamp(start));
    model.createRecurrenceInstances(first, ruleId, offsets);
}

void seed(EventViewModel &model, int events)
{
    QRandomGenerator random(42);
    const QDateTime origin(QDate(2023, 1, 2), QTime(0, 0));
    // The product is taken in 64 bits before dividing, and the result is at least 1. With 1,000
    // events, 40 weekly series would come to 0 and become 1, while 10,000 tasks become 200.
    const auto scaled = [events](int full) {
        return std::max(1, int(qint64(full) * events / kFullEvents));
    };
    // A smaller planner is a younger one: its series began more recently, so that the top-up
    // of never-ending series at start (to a year ahead) grows it in proportion too.
    const qint64 age = origin.date().daysTo(Clock::today());
    // With 1,000 of 50,000 events the series start a fiftieth of the age ago: if the fixed origin
    // lies 1,000 days back, they start 20 days back.
    const QDateTime seriesOrigin =
        events >= kFullEvents
            ? origin
            : QDateTime(Clock::today().addDays(-age * events / kFullEvents), QTime(0, 0));
    // Daily and weekly series over years, half of them with a reminder.
    for (int i = 0; i < scaled(6); ++i) {
        // Each daily series starts 20 days and one hour later than the one before. For i = 5 that
        // is day 100 at 12:00, with a reminder because 5 is odd.
        makeSeries(model, {{"frequency", "daily"}},
                   seriesOrigin.addDays(i * 20).addSecs(3600 * (7 + i)), 45,
                   i % 2 ? QVariantList{15} : QVariantList{});
    }
    for (int i = 0; i < scaled(40); ++i) {
        makeSeries(model, {{"frequency", "weekly"}, {"daysOfWeek", "mon,wed,fri"}},
                   seriesOrigin.addDays(i * 7).addSecs(3600 * (8 + i % 10)), 60,
                   i % 2 ? QVariantList{10} : QVariantList{});
    }
    SqlTransaction transaction(db());
    QSqlQuery insert(db());
    insert.prepare("INSERT INTO events (title, description, location, start_time, end_time, "
                   "all_day, priority) VALUES (?, ?, ?, ?, ?, 0, 2)");
    QSqlQuery reminder(db());
    reminder.prepare("INSERT INTO reminders (event_id, remind_at, offset_minutes, type, "
                     "is_fired) VALUES (?, ?, 15, 'notification', ?)");
    // The series above have already added rows, so the one-off events only fill the gap up to
    // `events`. If the series alone reach that number, the loop below adds nothing.
    const int existing = [] {
        QSqlQuery count(db());
        count.exec("SELECT COUNT(*) FROM events");
        return count.next() ? count.value(0).toInt() : 0;
    }();
    for (int i = existing; i < events; ++i) {
        // Starts fall on quarter hours within 1,460 days of the origin, and lengths run from 15
        // minutes to 3 hours.
        const QDateTime start =
            origin.addDays(random.bounded(4 * 365)).addSecs(60 * 15 * random.bounded(4 * 24));
        const QDateTime end = start.addSecs(60 * 15 * (1 + random.bounded(12)));
        insert.addBindValue(QStringLiteral("Appointment %1").arg(i));
        insert.addBindValue(i % 7 == 0 ? QStringLiteral("meeting notes") : QString());
        insert.addBindValue(i % 11 == 0 ? QStringLiteral("Room %1").arg(i % 50) : QString());
        insert.addBindValue(stamp(start));
        insert.addBindValue(stamp(end));
        insert.exec();
        // The id has to be read before the next event is inserted. The 900 seconds taken off the
        // start are the 15 minutes written as offset_minutes in the statement, so the two must
        // change together.
        if (i % 3 == 0) {
            reminder.addBindValue(insert.lastInsertId());
            reminder.addBindValue(stamp(start.addSecs(-900)));
            reminder.addBindValue(start < Clock::now() ? 1 : 0);
            reminder.exec();
        }
    }
    QSqlQuery task(db());
    task.prepare("INSERT INTO tasks (title, description, due_date, priority, parent_task_id, "
                 "sort_order, is_completed) VALUES (?, ?, ?, ?, ?, ?, ?)");
    const int tasks = scaled(10000);
    // The first four fifths are top-level tasks and the rest are steps of them: of 200 tasks, 0 to
    // 159 are top-level and 160 to 199 are steps. Parents are inserted first, and a step picks its
    // parent as an id from 1 to topLevel, which presumes a tasks table that was empty and numbers
    // its rows from 1.
    const int topLevel = tasks * 4 / 5;
    for (int i = 0; i < tasks; ++i) {
        const bool step = i >= topLevel;
        task.addBindValue(QStringLiteral("Task %1").arg(i));
        task.addBindValue(i % 5 == 0 ? QStringLiteral("read chapter") : QString());
        task.addBindValue(
            i % 3 == 0
                ? QVariant(QMetaType::fromType<QString>())
                : QVariant(origin.date().addDays(random.bounded(1200)).toString(Qt::ISODate)));
        task.addBindValue(i % 4);
        task.addBindValue(step ? QVariant(1 + random.bounded(topLevel))
                               : QVariant(QMetaType::fromType<int>()));
        task.addBindValue(i);
        task.addBindValue(i % 6 == 0 ? 1 : 0);
        task.exec();
    }
    transaction.commit();
}

} // namespace BenchSeed

namespace BenchSeed {

namespace {

// Both arrays are indexed with a remainder of 6, so they need at least six entries; a shorter one
// would be read past its end.
const char *const kColors[] = {"#F2A1B3", "#8EC5FC", "#A8E6CF", "#FFD3B6", "#C3B1E1", "#FFB347"};
const char *const kStickers[] = {"red_heart", "cherry_blossom", "hot_beverage",
                                 "sunflower", "bubble_tea",     "tulip"};

// Writes one grown planner through three prepared statements that are reused for each row. Values
// are bound by position, so the order of the addBindValue calls must follow the column list in
// prepare. The span covers 730 days, from 365 days before today to 364 days after it.
class GrownSeed
{
public:
    GrownSeed(QSqlDatabase &db, const QDate &today)
        : m_db(db)
        , m_today(today)
        , m_first(today.addDays(-365))
        , m_random(2024)
    {}

    void run(int events)
    {
        // Classes are written first and count towards `events`; one-off events fill the rest and
        // continue the numbering. For 50,000 events there are 12 classes of about 313 events each,
        // and for 100 events the single class uses up the whole number and no one-off is written.
        prepare();
        // About one class a week per 4,000 events, Monday, Wednesday and Friday for two years.
        const int series = std::max(1, events / 4000);
        int written = 0;
        for (int s = 0; s < series && written < events; ++s)
            written += weeklyClass(s, events - written);
        for (int i = written; i < events; ++i)
            oneOff(i);
        for (int i = 0; i < events / 5; ++i)
            task(i);
        for (QDate day = m_first; day < m_today; day = day.addDays(3))
            journal(day);
    }

private:
    void prepare()
    {
        // The member queries are default-constructed, so each is replaced by one on the given
        // connection before it is prepared.
        m_event = QSqlQuery(m_db);
        m_event.prepare(QStringLiteral(
            "INSERT INTO events (title, description, location, start_time, end_time, all_day, "
            "color, priority, recurrence_id, icon) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        m_reminder = QSqlQuery(m_db);
        m_reminder.prepare(QStringLiteral(
            "INSERT INTO reminders (event_id, remind_at, offset_minutes, type, is_fired) "
            "VALUES (?, ?, 15, 'notification', ?)"));
        m_task = QSqlQuery(m_db);
        m_task.prepare(QStringLiteral(
            "INSERT INTO tasks (title, description, is_completed, due_date, due_time, priority, "
            "parent_task_id, sort_order) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    }

    static QVariant nullText() { return QVariant(QMetaType::fromType<QString>()); }
    static QVariant nullInt() { return QVariant(QMetaType::fromType<int>()); }

    int bounded(int n) { return static_cast<int>(m_random.bounded(n)); }

    // The index alone decides the optional columns. Index 63 gets a description (63 % 7 is 0), the
    // colour at 63 % 6 = 3, priority 3 and a reminder, but no place and no sticker.
    void addEvent(const QString &title, const QDateTime &start, const QDateTime &end, bool allDay,
                  const QVariant &ruleId, int index)
    {
        m_event.addBindValue(title);
        m_event.addBindValue(index % 7 == 0 ? QVariant(QStringLiteral("bring the notes"))
                                            : nullText());
        m_event.addBindValue(index % 5 == 0 ? QVariant(QStringLiteral("Room %1").arg(index % 40))
                                            : nullText());
        m_event.addBindValue(stamp(start));
        m_event.addBindValue(stamp(end));
        m_event.addBindValue(allDay ? 1 : 0);
        m_event.addBindValue(index % 3 == 0 ? QVariant(QString::fromLatin1(kColors[index % 6]))
                                            : nullText());
        m_event.addBindValue(index % 4);
        m_event.addBindValue(ruleId);
        m_event.addBindValue(index % 20 == 0 ? QVariant(QString::fromLatin1(kStickers[index % 6]))
                                             : nullText());
        m_event.exec();
        // An all-day event gets no reminder even when its index is a multiple of three.
        if (index % 3 != 0 || allDay)
            return;
        const QDateTime remindAt = start.addSecs(-15 * 60);
        m_reminder.addBindValue(m_event.lastInsertId());
        m_reminder.addBindValue(stamp(remindAt));
        // Noon of the given day stands in for the current time, so the flag depends on `today` and
        // not on the clock: a reminder at 11:45 that day counts as fired, one at 12:00 does not.
        m_reminder.addBindValue(remindAt < QDateTime(m_today, QTime(12, 0)) ? 1 : 0);
        m_reminder.exec();
    }

    // Writes at most `room` events and returns how many it wrote, so that run can keep to the
    // total. The rule's end date is the last day the loop can reach, 364 days ahead.
    int weeklyClass(int s, int room)
    {
        QSqlQuery rule(m_db);
        rule.prepare(QStringLiteral(
            "INSERT INTO recurrence_rules (frequency, interval_val, days_of_week, end_type, "
            "end_date) VALUES ('weekly', 1, 'mon,wed,fri', 'date', ?)"));
        rule.addBindValue(m_today.addDays(364).toString(Qt::ISODate));
        rule.exec();
        const QVariant ruleId = rule.lastInsertId();
        // Spreads the classes over the day: s = 13 starts at 11:15, from 8 + 3 hours and 1 x 15
        // minutes.
        const QTime at(8 + (s % 10), (s % 4) * 15);
        int written = 0;
        for (QDate day = m_first; day < m_today.addDays(365) && written < room;
             day = day.addDays(1)) {
            if (day.dayOfWeek() != 1 && day.dayOfWeek() != 3 && day.dayOfWeek() != 5)
                continue;
            const QDateTime start(day, at);
            addEvent(QStringLiteral("Class %1").arg(s + 1), start, start.addSecs(75 * 60), false,
                     ruleId, written++);
        }
        return written;
    }

    void oneOff(int i)
    {
        const QDate day = m_first.addDays(bounded(730));
        // One draw out of 100 picks the kind: 0 to 3 is an all-day event, 4 a trip of one to three
        // days, and the other 95 an appointment.
        const int kind = bounded(100);
        if (kind < 4) {
            addEvent(QStringLiteral("Holiday plan %1").arg(i), QDateTime(day, QTime(0, 0)),
                     QDateTime(day.addDays(1), QTime(0, 0)), true, nullInt(), i);
        } else if (kind < 5) {
            const QDateTime start(day, QTime(9 + bounded(8), 0));
            addEvent(QStringLiteral("Trip %1").arg(i), start, start.addDays(1 + bounded(3)), false,
                     nullInt(), i);
        } else {
            // The latest start is 20:45 and the longest appointment 180 minutes, so an appointment
            // ends by 23:45 on its own day.
            const QDateTime start(day, QTime(7 + bounded(14), bounded(4) * 15));
            addEvent(QStringLiteral("Appointment %1").arg(i), start,
                     start.addSecs(60 * (30 + 15 * bounded(11))), false, nullInt(), i);
        }
    }

    void task(int i)
    {
        const bool dated = i % 5 != 0;
        // Drawn for undated tasks too, so that the sequence of draws does not depend on whether a
        // task has a date.
        const QDate due = m_first.addDays(bounded(730));
        // The condition covers both tests: a dated task that is past due is done in 70% of cases,
        // any other task in 10%.
        const bool done = dated && due < m_today ? bounded(100) < 70 : bounded(100) < 10;
        m_task.addBindValue(QStringLiteral("Task %1").arg(i));
        m_task.addBindValue(i % 4 == 0 ? QVariant(QStringLiteral("read the chapter")) : nullText());
        m_task.addBindValue(done ? 1 : 0);
        m_task.addBindValue(dated ? QVariant(due.toString(Qt::ISODate)) : nullText());
        m_task.addBindValue(
            dated && i % 3 == 0
                ? QVariant(QTime(8 + bounded(12), bounded(4) * 15).toString("HH:mm"))
                : nullText());
        m_task.addBindValue(i % 4);
        m_task.addBindValue(nullInt());
        m_task.addBindValue(i);
        m_task.exec();
        if (i % 5 != 1)
            return;
        // The steps reuse the same query, so the parent's id must be kept before the first of them
        // is executed. Tasks 1, 6, 11 and so on get one to four steps, and only the first step can
        // be done, when its parent is.
        const QVariant parent = m_task.lastInsertId();
        const int steps = 1 + bounded(4);
        for (int k = 0; k < steps; ++k) {
            m_task.addBindValue(QStringLiteral("Step %1").arg(k + 1));
            m_task.addBindValue(nullText());
            m_task.addBindValue(k == 0 && done ? 1 : 0);
            m_task.addBindValue(nullText());
            m_task.addBindValue(nullText());
            m_task.addBindValue(2);
            m_task.addBindValue(parent);
            m_task.addBindValue(k);
            m_task.exec();
        }
    }

    void journal(const QDate &day)
    {
        QSqlQuery entry(m_db);
        entry.prepare(QStringLiteral("INSERT INTO day_entries (date, journal, stickers) VALUES "
                                     "(?, ?, ?)"));
        entry.addBindValue(day.toString(Qt::ISODate));
        entry.addBindValue(QStringLiteral("A good day."));
        // The stickers column holds a JSON array as text: day 15 of a month gives 15 % 6 = 3,
        // stored as ["sunflower"]. Even days store null.
        entry.addBindValue(
            day.day() % 2
                ? QVariant(QStringLiteral("[\"%1\"]").arg(QLatin1String(kStickers[day.day() % 6])))
                : nullText());
        entry.exec();
    }

    QSqlDatabase &m_db;
    QDate m_today;
    QDate m_first;
    QRandomGenerator m_random;
    QSqlQuery m_event;
    QSqlQuery m_reminder;
    QSqlQuery m_task;
};

} // namespace

void seedGrown(QSqlDatabase &db, int events, const QDate &today)
{
    // Without the transaction each insert would be committed by itself. ANALYZE follows the
    // commit, so its statistics count the new rows.
    SqlTransaction transaction(db);
    GrownSeed(db, today).run(events);
    transaction.commit();
    QSqlQuery(db).exec(QStringLiteral("ANALYZE"));
}

void markRemindersSeen(QSqlDatabase &db)
{
    QSqlQuery seen(db);
    seen.prepare(QStringLiteral("UPDATE reminders SET is_fired = 1 WHERE remind_at < ?"));
    seen.addBindValue(stamp(Clock::now().addSecs(3600)));
    if (!seen.exec())
        qWarning("the reminders could not be marked seen");
}

// The order matters: the profile folders are set before the application object exists, and the old
// file is removed before the database opens it, so the seeding starts without earlier rows. The
// temporary profile is declared first and is therefore deleted last, after the application object
// is gone.
int writeGrownPlanner(int &argc, char **argv, const QString &file, int events)
{
    QTemporaryDir profile;
    usePrivateProfile(profile.path());
    tandryInitResources();
    QCoreApplication app(argc, argv);
    QFile::remove(file);
    if (!Database::instance().initialize(file))
        return 1;
    seedGrown(Database::instance().connection(), events, QDate::currentDate());
    markRemindersSeen(Database::instance().connection());
    KeyValueStore::setValue(QStringLiteral("pref.welcome.seen"), QVariant(true));
    return 0;
}

} // namespace BenchSeed

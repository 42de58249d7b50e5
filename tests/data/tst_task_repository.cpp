/*
 * Tests the task repository against a real SQLite database that is new for every test. The first
 * tests follow a task through create, update, completion and removal, comparing what the
 * repository returns with what SQL finds in the table. The later ones build small sets of tasks
 * and compare titles in order, which checks filtering and sorting together. Row ids count up from
 * 1 in creation order, and several tests rely on that. The repository works on the fixture's
 * connection, so it is made after the fixture and released before it.
 */
#include "data/TaskRepository.h"
#include "tests/common/TestMain.h"
#include "tests/data/DataTestSupport.h"

#include <QSqlQuery>

using namespace DataTest;

namespace {

// The defaults give a task without date or time: an invalid QDate and an empty string. The id is
// -1 because the database assigns the real one.
Task makeTask(const QString &title, const QDate &due = {}, const QString &dueTime = {},
              int sortOrder = 0)
{
    Task task(-1, title);
    task.dueDate = due;
    task.dueTime = dueTime;
    task.sortOrder = sortOrder;
    return task;
}

QStringList titles(const QList<Task> &tasks)
{
    QStringList result;
    for (const Task &t : tasks)
        result.append(t.title);
    return result;
}

} // namespace

class TestTaskRepository : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void createStoresNullsAndIgnoresOrigin();
    void updateOverwritesRecordButKeepsOrigin();
    void completionStampsUtcAndClears();
    void missingIdsAndFailures();

    void overdueIsBeforeLocalToday();
    void dueBetweenOrdersByTimeThenManualOrder();
    void listsOrderOpenFirst();
    void subtaskCountsAndCascade();

private:
    std::unique_ptr<ScopedDatabase> m_fixture;
    std::unique_ptr<TaskRepository> m_repository;
    // Valid only between init and cleanup, while the fixture exists.
    QSqlDatabase &db() { return m_fixture->connection(); }
};

void TestTaskRepository::init()
{
    m_fixture = std::make_unique<ScopedDatabase>();
    QVERIFY(m_fixture->open());
    m_repository = std::make_unique<TaskRepository>(m_fixture->connection());
}

void TestTaskRepository::cleanup()
{
    // The repository goes before the connection it was built on.
    m_repository.reset();
    m_fixture.reset();
}

void TestTaskRepository::createStoresNullsAndIgnoresOrigin()
{
    Task task(-1, QStringLiteral("Essay"));
    // create drops these four origin fields, so their columns are NULL in the row below.
    task.source = "canvas";
    task.externalId = "a-1";
    task.url = "https://example.edu/a/1";
    task.course = "BIO 101";
    const int id = m_repository->create(task);
    QCOMPARE(id, 1);
    // The twelve ones mean that every optional column is NULL, not an empty string or -1; then
    // come the default priority 2 and is_completed 0.
    QCOMPARE(rows(db(),
                  "SELECT description IS NULL, due_date IS NULL, due_time IS NULL, tags IS NULL, "
                  "notes IS NULL, category_id IS NULL, parent_task_id IS NULL, source IS NULL, "
                  "external_id IS NULL, url IS NULL, course IS NULL, completed_at IS NULL, "
                  "priority, is_completed FROM tasks",
                  14),
             QList<QVariantList>({{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 0}}));

    const Task back = *m_repository->findById(id);
    // NULL references turn back into -1, and NULL text into an empty string.
    QCOMPARE(back.categoryId, -1);
    QCOMPARE(back.parentTaskId, -1);
    QVERIFY(back.dueTime.isEmpty());
    QVERIFY(back.source.isEmpty());
    QVERIFY(!back.dueDate.isValid());

    // This task fills the optional fields, to show that they survive the round trip.
    Task full = makeTask("Lab report", QDate(2024, 2, 29), "23:59", 4);
    full.description = "Section B";
    full.priority = 1;
    full.categoryId = 4;
    full.parentTaskId = id;
    full.tags = "school";
    full.notes = "Use template";
    const Task fullBack = *m_repository->findById(m_repository->create(full));
    QCOMPARE(fullBack.dueDate, QDate(2024, 2, 29));
    QCOMPARE(fullBack.dueTime, QStringLiteral("23:59"));
    QCOMPARE(fullBack.parentTaskId, id);
    QCOMPARE(fullBack.categoryId, 4);
    QCOMPARE(fullBack.tags, QStringLiteral("school"));
    // The first task took id 1, so this one is 2. Its date is stored as ISO text, which sorts in
    // date order.
    QCOMPARE(scalar(db(), "SELECT due_date FROM tasks WHERE id = 2").toString(),
             QStringLiteral("2024-02-29"));
}

void TestTaskRepository::updateOverwritesRecordButKeepsOrigin()
{
    const int id = m_repository->create(makeTask("Read ch. 3", QDate(2024, 3, 1), "09:00"));
    // The origin is written with SQL because create does not store it.
    QVERIFY(QSqlQuery(db()).exec(
        "UPDATE tasks SET source = 'canvas', external_id = 'r3', course = 'HIS 210'"));

    Task edited = *m_repository->findById(id);
    edited.title = "Read chapter 3";
    // Clearing date and time must overwrite the old values with NULL; update writes the whole
    // record and not just the fields that are filled.
    edited.dueDate = QDate();
    edited.dueTime.clear();
    edited.isCompleted = true;
    edited.completedAt = QDateTime(QDate(2024, 3, 2), QTime(8, 15, 30));
    QVERIFY(m_repository->update(edited));

    // Source and course still hold what SQL put there. The completion time is stored as given,
    // without a zone.
    QCOMPARE(rows(db(),
                  "SELECT title, due_date IS NULL, due_time IS NULL, completed_at, source, "
                  "course FROM tasks",
                  6),
             QList<QVariantList>(
                 {{"Read chapter 3", 1, 1, "2024-03-02T08:15:30", "canvas", "HIS 210"}}));
    const Task back = *m_repository->findById(id);
    QCOMPARE(back.completedAt, QDateTime(QDate(2024, 3, 2), QTime(8, 15, 30)));
    QCOMPARE(back.externalId, QStringLiteral("r3"));
}

void TestTaskRepository::completionStampsUtcAndClears()
{
    const int id = m_repository->create(makeTask("Laundry"));
    // Two seconds of slack on either side leave room for a stamp cut to whole seconds: a call at
    // 10:00:00.900 may be stored as 10:00:00, which is before the call.
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-2);
    QVERIFY(m_repository->setCompleted(id, true));
    const QDateTime after = QDateTime::currentDateTimeUtc().addSecs(2);

    const Task done = *m_repository->findById(id);
    QVERIFY(done.isCompleted);
    QVERIFY(done.completedAt.isValid());
    // Stored as SQLite's UTC text; its digits are the UTC time of the call.
    const QDateTime digits(done.completedAt.date(), done.completedAt.time(), Qt::UTC);
    QVERIFY2(digits >= before && digits <= after, qPrintable(done.completedAt.toString()));

    // Reopening the task must also erase the time, or it would look open and finished at once.
    QVERIFY(m_repository->setCompleted(id, false));
    const Task open = *m_repository->findById(id);
    QVERIFY(!open.isCompleted);
    QVERIFY(!open.completedAt.isValid());
}

void TestTaskRepository::missingIdsAndFailures()
{
    {
        // The inner block ends this log before the next one starts, so the quiet calls and the
        // failing ones are judged apart.
        MessageLog log;
        Task ghost = makeTask("Ghost");
        ghost.id = 77;
        QVERIFY(!m_repository->update(ghost));
        QVERIFY(!m_repository->remove(77));
        QVERIFY(!m_repository->setCompleted(77, true));
        QVERIFY(!m_repository->updateSortOrder(77, 3));
        QVERIFY(!m_repository->findById(77));
        // A parent that does not exist has zero subtasks, which is no error.
        QCOMPARE(m_repository->subtaskCount(77), 0);
        QVERIFY(log.messages().isEmpty());
    }
    MessageLog log;
    QCOMPARE(m_repository->create(Task()), -1); // no title
    Task orphan = makeTask("Orphan");
    // No task has id 500, so the database refuses the reference.
    orphan.parentTaskId = 500;
    QCOMPARE(m_repository->create(orphan), -1);
    QCOMPARE(log.messagesStartingWith("TaskRepository::create failed: \"").size(), 2);
    QCOMPARE(scalar(db(), "SELECT COUNT(*) FROM tasks").toInt(), 0);
}

void TestTaskRepository::overdueIsBeforeLocalToday()
{
    // "Today" is the clock handed in, never the system date.
    const QDate today(2031, 5, 20);
    // Replaces the repository made in init with one that takes a fixed date.
    m_repository =
        std::make_unique<TaskRepository>(m_fixture->connection(), [today] { return today; });
    m_repository->create(makeTask("Yesterday", today.addDays(-1), {}, 2));
    m_repository->create(makeTask("Last week", today.addDays(-7)));
    // Due at midnight today, yet not overdue: only the date is compared, not the time.
    m_repository->create(makeTask("Today", today, "00:00"));
    m_repository->create(makeTask("No date"));
    const int done = m_repository->create(makeTask("Done", today.addDays(-3)));
    // Three days late but completed, so it must not be listed.
    m_repository->setCompleted(done, true);
    Task step = makeTask("Old step", today.addDays(-1), {}, 1);
    // The parent is "Yesterday", created first and so id 1. Subtasks do count as overdue.
    step.parentTaskId = 1;
    m_repository->create(step);

    // The earliest date comes first. The other two are both due on 19 May, so sortOrder decides
    // and 1 comes before 2.
    QCOMPARE(titles(m_repository->findOverdue()),
             QStringList({"Last week", "Old step", "Yesterday"}));
}

void TestTaskRepository::dueBetweenOrdersByTimeThenManualOrder()
{
    const QDate day(2024, 4, 10);
    m_repository->create(makeTask("Untimed B", day, {}, 2));
    m_repository->create(makeTask("Evening", day, "18:30"));
    m_repository->create(makeTask("Untimed A", day, {}, 1));
    // The high sortOrder of 9 does not matter, since the time of day is compared first.
    m_repository->create(makeTask("Morning", day, "08:00", 9));
    m_repository->create(makeTask("Next day", day.addDays(1), "07:00"));
    m_repository->create(makeTask("Before", day.addDays(-1)));
    Task step = makeTask("Step", day, "07:00");
    // A subtask due at 07:00 would come first if findDueBetween listed subtasks; it does not.
    step.parentTaskId = 1;
    m_repository->create(step);

    // Both ends of the range are included, so the same day twice means that one day. Tasks without
    // a time follow the timed ones, in manual order.
    QCOMPARE(titles(m_repository->findDueBetween(day, day)),
             QStringList({"Morning", "Evening", "Untimed A", "Untimed B"}));
    // The date outranks the time: 07:00 on the next day comes after the untimed tasks of the day
    // before.
    QCOMPARE(m_repository->findDueBetween(day, day.addDays(1)).last().title,
             QStringLiteral("Next day"));
    // An invalid date at either end should not be read as an open range; here the start is missing
    // and the result is empty.
    QVERIFY(m_repository->findDueBetween(QDate(), day).isEmpty());
    // Five and not four, because findByDueDate includes the subtask.
    QCOMPARE(m_repository->findByDueDate(day).size(), 5);
    QVERIFY(m_repository->findByDueDate(QDate()).isEmpty());
}

void TestTaskRepository::listsOrderOpenFirst()
{
    const int first = m_repository->create(makeTask("First", {}, {}, 0));
    m_repository->create(makeTask("Second", {}, {}, 1));
    m_repository->create(makeTask("Third", {}, {}, 2));
    Task step = makeTask("Step", {}, {}, 0);
    step.parentTaskId = first;
    // No other task has priority 0, since the rest keep the default 2.
    step.priority = 0;
    m_repository->create(step);
    m_repository->setCompleted(first, true);
    // Id 3 is "Third". A negative position is allowed and moves it ahead of the others.
    QVERIFY(m_repository->updateSortOrder(3, -1));

    // Open tasks come first by sortOrder, -1 before 1. "First" has 0 but is completed, so it goes
    // last, and the subtask is left out.
    QCOMPARE(titles(m_repository->findTopLevel()), QStringList({"Third", "Second", "First"}));
    QCOMPARE(titles(m_repository->findAll()).first(), QStringLiteral("Third"));
    QCOMPARE(titles(m_repository->findByPriority(0)), QStringList({"Step"}));
    QVERIFY(m_repository->findByCategory(1).isEmpty());
}

void TestTaskRepository::subtaskCountsAndCascade()
{
    const int parent = m_repository->create(makeTask("Move"));
    for (int i = 0; i < 3; ++i) {
        // Positions run against creation order: Box 0 gets 2, Box 1 gets 1 and Box 2 gets 0.
        Task step = makeTask(QStringLiteral("Box %1").arg(i), {}, {}, 2 - i);
        step.parentTaskId = parent;
        m_repository->create(step);
    }
    // The parent has id 1 and the boxes 2 to 4, so id 3 is "Box 1".
    m_repository->setCompleted(3, true);
    QCOMPARE(m_repository->subtaskCount(parent), 3);
    QCOMPARE(m_repository->completedSubtaskCount(parent), 1);
    // The completed "Box 1" stays in the middle: subtasks keep their manual order and are not
    // regrouped with open ones first.
    QCOMPARE(titles(m_repository->findSubtasks(parent)), QStringList({"Box 2", "Box 1", "Box 0"}));

    QVERIFY(m_repository->remove(parent));
    QCOMPARE(m_repository->subtaskCount(parent), 0);
    // An empty table shows that the subtasks were deleted with their parent, not left behind as
    // top-level tasks.
    QCOMPARE(scalar(db(), "SELECT COUNT(*) FROM tasks").toInt(), 0);
}

TANDRY_TEST_MAIN(TestTaskRepository)
#include "tst_task_repository.moc"

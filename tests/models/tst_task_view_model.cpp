#include <QSignalSpy>
#include <QTest>

#include "models/TaskViewModel.h"
#include "tests/common/TestMain.h"
#include "tests/models/ModelTestSupport.h"

using namespace ModelTest;

namespace {

QVariantMap task(const QString &title, const QVariantMap &extra = {})
{
    QVariantMap map = extra;
    map.insert(QStringLiteral("title"), title);
    return map;
}

QStringList titles(const QVariantList &maps)
{
    QStringList result;
    for (const QVariant &map : maps)
        result.append(map.toMap().value("title").toString());
    return result;
}

int idOf(const QString &title)
{
    return count(QStringLiteral("SELECT id FROM tasks WHERE title = '%1'").arg(title));
}

} // namespace

class TestTaskViewModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void sorting_data();
    void sorting();
    void filtersAndCounts();
    void editsKeepCompletionAndClearMissingKeys();
    void stepsAndProgress();
    void dueQueries();
    void dueRowsMatchTheDayQueries_data();
    void dueRowsMatchTheDayQueries();
    void courseSummary();
};

void TestTaskViewModel::initTestCase()
{
    QVERIFY(openDatabase());
}

void TestTaskViewModel::init()
{
    clearPlannerRows();
    Clock::setNow(at(2025, 3, 10, 12));
}

void TestTaskViewModel::sorting_data()
{
    QTest::addColumn<QString>("sortBy");
    QTest::addColumn<QList<QVariantMap>>("stored");
    QTest::addColumn<QStringList>("expected");

    const QList<QVariantMap> dated = {task("none", {}), task("may5", {{"dueDate", "2025-05-05"}}),
                                      task("may3", {{"dueDate", "2025-05-03"}})};
    QTest::newRow("due date, undated last")
        << QStringLiteral("dueDate") << dated << QStringList{"may3", "may5", "none"};
    QTest::newRow("capital D keeps stored order")
        << QStringLiteral("DueDate") << dated << QStringList{"none", "may5", "may3"};
    QTest::newRow("priority is stable")
        << QStringLiteral("priority")
        << QList<QVariantMap>{task("low", {{"priority", 3}}), task("u1", {{"priority", 0}}),
                              task("med", {{"priority", 2}}), task("u2", {{"priority", 0}})}
        << QStringList{"u1", "u2", "med", "low"};
    QTest::newRow("title ignores case, keeps ties")
        << QStringLiteral("title")
        << QList<QVariantMap>{task("banana"), task("Apple"), task("apple")}
        << QStringList{"Apple", "apple", "banana"};
}

void TestTaskViewModel::sorting()
{
    QFETCH(QString, sortBy);
    QFETCH(QList<QVariantMap>, stored);
    QFETCH(QStringList, expected);
    TaskViewModel model;
    for (int i = 0; i < stored.size(); ++i) {
        QVariantMap data = stored.at(i);
        data.insert("sortOrder", i);
        model.createTask(data);
    }
    model.setSortBy(sortBy);
    QCOMPARE(titles(model.tasks()), expected);
}

void TestTaskViewModel::filtersAndCounts()
{
    TaskViewModel model;
    QCOMPARE(model.revision(), 1);
    model.createTask(task("work", {{"categoryId", 2}, {"sortOrder", 0}}));
    model.createTask(task("loose", {{"sortOrder", 1}}));
    model.createTask(task("done", {{"sortOrder", 2}, {"priority", 0}}));
    model.toggleCompleted(idOf("done"));
    QCOMPARE(titles(model.tasks()), (QStringList{"work", "loose"}));
    QCOMPARE(model.totalCount(), 3);
    QCOMPARE(model.completedCount(), 1);

    QSignalSpy changed(&model, &TaskViewModel::tasksChanged);
    const int revision = model.revision();
    model.setShowCompleted(false);
    QCOMPARE(changed.count(), 0);
    model.setShowCompleted(true);
    QCOMPARE(titles(model.tasks()), (QStringList{"work", "loose", "done"}));
    model.setFilterCategory("2");
    QCOMPARE(titles(model.tasks()), QStringList{"work"});
    model.setFilterCategory("-1");
    QCOMPARE(titles(model.tasks()), (QStringList{"loose", "done"}));
    model.setFilterCategory("abc");
    QCOMPARE(model.tasks().size(), 3);
    model.setFilterPriority(0);
    QCOMPARE(titles(model.tasks()), QStringList{"done"});
    QCOMPARE(model.revision(), revision + 5);
    model.refresh();
    QCOMPARE(model.revision(), revision + 6);
}

void TestTaskViewModel::editsKeepCompletionAndClearMissingKeys()
{
    TaskViewModel model;
    model.createTask(
        task("essay", {{"dueDate", "2025-03-12"}, {"dueTime", "09:00"}, {"categoryId", 1}}));
    const int id = idOf("essay");
    QSignalSpy completed(&model, &TaskViewModel::taskCompleted);
    model.toggleCompleted(id);
    QCOMPARE(completed.count(), 1);
    model.updateTask(id, task("essay v2"));
    const QVariantMap map = model.getTask(id);
    QCOMPARE(map.value("title").toString(), QStringLiteral("essay v2"));
    QVERIFY(map.value("isCompleted").toBool());
    QVERIFY(!map.value("completedAt").toString().isEmpty());
    QCOMPARE(map.value("dueDate").toString(), QString());
    QCOMPARE(map.value("categoryId").toInt(), -1);
    QCOMPARE(map.size(), 19);
    model.deleteTask(id);
    QVERIFY(model.getTask(id).isEmpty());
}

void TestTaskViewModel::stepsAndProgress()
{
    TaskViewModel model;
    model.createTask(task("project"));
    const int parent = idOf("project");
    model.addSubtask(parent, "   ");
    for (const char *step : {"a", "b", "c"})
        model.addSubtask(parent, QString::fromLatin1(step));
    model.toggleCompleted(idOf("b"));
    QCOMPARE(titles(model.subtasksFor(parent)), (QStringList{"a", "b", "c"}));
    QCOMPARE(titles(model.tasks()), QStringList{"project"});
    const QVariantMap map = model.tasks().first().toMap();
    QCOMPARE(map.value("subtaskCount").toInt(), 3);
    QCOMPARE(map.value("completedSubtaskCount").toInt(), 1);
    QCOMPARE(map.value("subtaskProgress").toDouble(), 1.0 / 3);
    QCOMPARE(model.completionProgress(parent), 1.0 / 3);

    // The grouped count of long lists gives the same numbers as the per-task counts.
    for (int i = 0; i < 20; ++i)
        model.createTask(task(QStringLiteral("filler %1").arg(i), {{"sortOrder", i + 1}}));
    QCOMPARE(model.tasks().first().toMap(), model.getTask(parent));

    model.deleteTask(parent);
    QCOMPARE(count("SELECT COUNT(*) FROM tasks WHERE parent_task_id IS NOT NULL"), 0);
}

void TestTaskViewModel::dueQueries()
{
    TaskViewModel model;
    model.createTask(task("overdue", {{"dueDate", "2025-03-01"}}));
    model.createTask(task("overdue done", {{"dueDate", "2025-03-02"}}));
    model.createTask(task("today untimed", {{"dueDate", "2025-03-10"}}));
    model.createTask(task("today 8am", {{"dueDate", "2025-03-10"}, {"dueTime", "08:00"}}));
    model.createTask(task("in a week", {{"dueDate", "2025-03-17"}}));
    model.createTask(task("too far", {{"dueDate", "2025-03-18"}}));
    model.createTask(task("today done", {{"dueDate", "2025-03-10"}}));
    model.toggleCompleted(idOf("overdue done"));
    model.toggleCompleted(idOf("today done"));
    model.addSubtask(idOf("overdue"), "step");
    exec("UPDATE tasks SET due_date = '2025-03-01' WHERE title = 'step'");

    QCOMPARE(titles(model.dueSoon(7)),
             (QStringList{"overdue", "today 8am", "today untimed", "in a week"}));
    QCOMPARE(titles(model.dueSoon(0)), (QStringList{"overdue", "today 8am", "today untimed"}));
    QCOMPARE(titles(model.dueSoon(-1)), QStringList{"overdue"});
    QCOMPARE(titles(model.tasksDueOn(2025, 3, 10)),
             (QStringList{"today 8am", "today untimed", "today done"}));
    QVERIFY(model.tasksDueOn(2025, 2, 30).isEmpty());

    const QVariantMap counts = model.dueCountsForMonth(2025, 3);
    QCOMPARE(counts.value("2").toMap(), (QVariantMap{{"total", 1}, {"open", 0}}));
    QCOMPARE(counts.value("10").toMap(), (QVariantMap{{"total", 3}, {"open", 2}}));
    QCOMPARE(counts.value("1").toMap(), (QVariantMap{{"total", 1}, {"open", 1}}));
    QCOMPARE(counts.size(), 5);
}

void TestTaskViewModel::dueRowsMatchTheDayQueries_data()
{
    QTest::addColumn<int>("rows");
    QTest::newRow("counts only") << 0;
    QTest::newRow("one row") << 1;
    QTest::newRow("three rows") << 3;
    QTest::newRow("every row") << 50;
}

void TestTaskViewModel::dueRowsMatchTheDayQueries()
{
    QFETCH(int, rows);
    TaskViewModel model;
    // Both edges of the month and the days beside it, timed and untimed tasks, equal sort
    // orders, done tasks, a task with steps and a step due in the month.
    const QStringList days{"2025-02-28", "2025-03-01", "2025-03-01",
                           "2025-03-15", "2025-03-31", "2025-04-01"};
    for (int i = 0; i < 24; ++i) {
        QVariantMap extra{{"dueDate", days.at(i % days.size())}};
        if (i % 4 == 1)
            extra.insert("dueTime", QStringLiteral("%1:30").arg(8 + i % 3, 2, 10, QChar('0')));
        model.createTask(task(QStringLiteral("task %1").arg(i), extra));
        if (i % 5 == 0)
            model.toggleCompleted(idOf(QStringLiteral("task %1").arg(i)));
    }
    model.addSubtask(idOf("task 1"), "step one");
    model.addSubtask(idOf("task 1"), "step two");
    model.toggleCompleted(idOf("step two"));
    exec("UPDATE tasks SET due_date = '2025-03-01' WHERE title = 'step one'");

    QVariantMap expected;
    for (int day = 1; day <= 31; ++day) {
        const QVariantList due = model.tasksDueOn(2025, 3, day);
        if (due.isEmpty())
            continue;
        QVariantMap entry = model.dueCountsForMonth(2025, 3).value(QString::number(day)).toMap();
        entry.insert("tasks", due.mid(0, rows));
        expected.insert(QString::number(day), entry);
    }
    QCOMPARE(expected.size(), 3);
    QCOMPARE(model.dueRowsForMonth(2025, 3, rows), expected);
    QVERIFY(model.dueRowsForMonth(2025, 13, rows).isEmpty());
}

void TestTaskViewModel::courseSummary()
{
    TaskViewModel model;
    for (const char *title : {"t1", "t2", "t3", "t4"})
        model.createTask(task(QString::fromLatin1(title)));
    model.addSubtask(idOf("t1"), "step");
    exec("UPDATE tasks SET course = 'bio 101' WHERE title IN ('t1', 't2')");
    exec("UPDATE tasks SET course = 'BIO 101' WHERE title = 't3'");
    exec("UPDATE tasks SET course = 'Art' WHERE title = 'step'");
    model.toggleCompleted(idOf("t2"));
    const QVariantList summary = model.courses();
    QCOMPARE(summary.size(), 2);
    QStringList names = {summary.at(0).toMap().value("name").toString(),
                         summary.at(1).toMap().value("name").toString()};
    names.sort();
    QCOMPARE(names, (QStringList{"BIO 101", "bio 101"}));
    for (const QVariant &entry : summary) {
        const QVariantMap map = entry.toMap();
        if (map.value("name") == "bio 101")
            QCOMPARE(map, (QVariantMap{{"name", "bio 101"}, {"total", 2}, {"open", 1}}));
    }
}

TANDRY_TEST_MAIN(TestTaskViewModel)
#include "tst_task_view_model.moc"

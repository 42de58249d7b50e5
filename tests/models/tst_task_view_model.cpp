/*
 * Tests TaskViewModel against a real database: tests put tasks in through the model or straight
 * into the store with exec(), then compare what the model answers with lists of titles, with maps,
 * or with a second way to the same answer. That second way is another model set up differently,
 * the queries of TaskRepository, or the model's own single-task and single-day calls. The database
 * and Clock are shared by the whole run, so init() empties the rows and puts the clock back before
 * each test. The due dates written out in the tests are chosen around that clock. Small helpers
 * turn the model's answers into plain lists, so that a mismatch shows as titles in order.
 */
#include <QRegularExpression>
#include <QSignalSpy>

#include <QTest>
#include <functional>
#include <memory>

#include "data/Database.h"
#include "data/TaskRepository.h"
#include "models/DueSoonList.h"
#include "models/TaskArrangement.h"
#include "models/TaskViewModel.h"
#include "tests/common/TestMain.h"
#include "tests/models/ModelTestSupport.h"

using namespace ModelTest;

namespace {

// The title goes in after the copy of `extra`, so a title inside `extra` would be replaced. Keys
// left out stay absent from the map, which matters to updateTask(): it clears what it is not
// given.
QVariantMap task(const QString &title, const QVariantMap &extra = {})
{
    QVariantMap map = extra;
    map.insert(QStringLiteral("title"), title);
    return map;
}

// Keeps the order of the list and gives an empty string for a map without a title, so comparing
// the result checks order and length along with the names.
QStringList titles(const QVariantList &maps)
{
    QStringList result;
    for (const QVariant &map : maps)
        result.append(map.toMap().value("title").toString());
    return result;
}

// The rows of a due list the model handed over, each as a map of its roles.
QVariantList rowsOf(QObject *handedOver)
{
    // The caller owns the list that dueSoon() hands over. Taking it into a unique_ptr first
    // deletes it on the way out, so the rows are copied into plain maps before that and a caller
    // must not use the object afterwards.
    const std::unique_ptr<QObject> owned(handedOver);
    const auto *list = qobject_cast<QAbstractItemModel *>(handedOver);
    QVariantList rows;
    // A null object, or one that is no item model, makes `list` null; the loop then does not run
    // and the result is an empty list.
    for (int row = 0; list && row < list->rowCount(); ++row) {
        QVariantMap values;
        const QHash<int, QByteArray> roles = list->roleNames();
        // The role names become the keys, so a due row can be read by titles() in the same way as
        // a task map from tasks().
        for (auto it = roles.cbegin(); it != roles.cend(); ++it)
            values.insert(QString::fromUtf8(it.value()), list->index(row, 0).data(it.key()));
        rows.append(values);
    }
    return rows;
}

// Reads the id through count(), which gives the query's number. The title is put into the SQL
// between single quotes as it is, so it must not hold a quote itself, and it should belong to one
// task if the id is to be a definite one.
int idOf(const QString &title)
{
    return count(QStringLiteral("SELECT id FROM tasks WHERE title = '%1'").arg(title));
}

} // namespace

// Qt Test runs the private slots in the order they are declared here. A slot named like a test
// plus "_data" fills a table, and the test then runs once per row of it, with init() before each
// run; no test can therefore build on the rows of an earlier one.
class TestTaskViewModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void sorting_data();
    void sorting();
    void filtersAndCounts();
    void listOptionsAtOnce_data();
    void listOptionsAtOnce();
    void editsKeepCompletionAndClearMissingKeys();
    void stepsAndProgress();
    void refusedWritesSayWhy_data();
    void refusedWritesSayWhy();
    void writesOnAGoneTask();
    void mapsFollowChanges_data();
    void mapsFollowChanges();
    void dueQueries();
    void dueRowsMatchTheDayQueries_data();
    void dueRowsMatchTheDayQueries();
    void dueListsFollowTheStore_data();
    void dueListsFollowTheStore();
    void longDueSoonListReadsAsItShows();
    void dueSoonFollowsChangesAndTheDay_data();
    void dueSoonFollowsChangesAndTheDay();
    void firstReadSeesTheWholeStore_data();
    void firstReadSeesTheWholeStore();
    void pageArrangement_data();
    void pageArrangement();
    void longListsComeRowByRow();
    void courseSummary();
};

// Opens the one database that all the tests share. If this check fails, Qt Test runs none of the
// test functions.
void TestTaskViewModel::initTestCase()
{
    QVERIFY(openDatabase());
}

// Today is 10 March 2025, at noon, for every test. The clock has to be set each time and not once,
// because a test may move it, as dueSoonFollowsChangesAndTheDay() does. Changing this date shifts
// what counts as overdue, today or this week in the tests with fixed dates.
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

    // Stored with the undated task first and the later date before the earlier one, so neither the
    // stored order nor its reverse matches the order by due date.
    const QList<QVariantMap> dated = {task("none", {}), task("may5", {{"dueDate", "2025-05-05"}}),
                                      task("may3", {{"dueDate", "2025-05-03"}})};
    QTest::newRow("due date, undated last")
        << QStringLiteral("dueDate") << dated << QStringList{"may3", "may5", "none"};
    // Sort names are matched with their case: "DueDate" is no known name, and the list stays in
    // the order of sortOrder.
    QTest::newRow("capital D keeps stored order")
        << QStringLiteral("DueDate") << dated << QStringList{"none", "may5", "may3"};
    // Priority 0 comes first. Tasks u1 and u2 are tied at 0 and keep their stored order, positions
    // 1 and 3, ahead of med (2) and low (3).
    QTest::newRow("priority is stable")
        << QStringLiteral("priority")
        << QList<QVariantMap>{task("low", {{"priority", 3}}), task("u1", {{"priority", 0}}),
                              task("med", {{"priority", 2}}), task("u2", {{"priority", 0}})}
        << QStringList{"u1", "u2", "med", "low"};
    // "Apple" and "apple" are equal when case is ignored, so the one stored earlier stays first; a
    // comparison with case would put "banana" between them or rely on their letters.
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
    // The position in the table becomes the sortOrder, which makes the stored order explicit for
    // the rows that test ties and the unknown sort name.
    for (int i = 0; i < stored.size(); ++i) {
        QVariantMap data = stored.at(i);
        data.insert("sortOrder", i);
        model.createTask(data);
    }
    model.setSortBy(sortBy);
    QCOMPARE(titles(model.tasks()), expected);
}

// The list hides completed tasks until told otherwise, while totalCount() and completedCount()
// cover the stored tasks whatever the filter: here 3 and 1 with two titles listed.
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
    // Taken after the creates and the toggle, so the later sums count the filter changes alone.
    const int revision = model.revision();
    // Completed tasks are hidden already, so this sets the value it has: no signal and no new
    // revision.
    model.setShowCompleted(false);
    QCOMPARE(changed.count(), 0);
    model.setShowCompleted(true);
    QCOMPARE(titles(model.tasks()), (QStringList{"work", "loose", "done"}));
    model.setFilterCategory("2");
    QCOMPARE(titles(model.tasks()), QStringList{"work"});
    // "-1" stands for tasks without a category, and is not the same as an empty filter, which
    // lists all categories.
    model.setFilterCategory("-1");
    QCOMPARE(titles(model.tasks()), (QStringList{"loose", "done"}));
    // Text that is no number filters nothing, so all three tasks are back.
    model.setFilterCategory("abc");
    QCOMPARE(model.tasks().size(), 3);
    model.setFilterPriority(0);
    QCOMPARE(titles(model.tasks()), QStringList{"done"});
    // Five settings really changed: completed shown, category "2", "-1" and "abc", and priority 0.
    // The repeated setShowCompleted(false) adds nothing.
    QCOMPARE(model.revision(), revision + 5);
    // An explicit refresh raises the revision even though no task and no setting changed.
    model.refresh();
    QCOMPARE(model.revision(), revision + 6);
}

void TestTaskViewModel::listOptionsAtOnce_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<int>("priority");
    QTest::addColumn<QString>("sortBy");
    QTest::addColumn<bool>("showCompleted");
    // The number expected for three things at once: filterChanged signals, tasksChanged signals
    // and steps of the revision. It is 1 however many settings differ from the start, and 0 if
    // none does.
    QTest::addColumn<int>("reloads");

    QTest::newRow("as the tasks page lists") << QString() << -1 << "dueDate" << true << 1;
    // These four values are the ones a new model starts with: no category, priority -1 for no
    // priority filter, manual order and completed tasks hidden.
    QTest::newRow("as at start: nothing to do") << QString() << -1 << "sortOrder" << false << 0;
    QTest::newRow("category and priority") << "2" << 0 << "title" << true << 1;
    // Priority 1 fits "a undated" and "d done", but completed tasks stay hidden, so one task is
    // left.
    QTest::newRow("one setting only") << QString() << 1 << "sortOrder" << false << 1;
}

// One write of all four settings lists what four writes one by one list, with one reload.
void TestTaskViewModel::listOptionsAtOnce()
{
    QFETCH(QString, category);
    QFETCH(int, priority);
    QFETCH(QString, sortBy);
    QFETCH(bool, showCompleted);
    QFETCH(int, reloads);
    const QList<QVariantMap> stored = {
        task("b later", {{"dueDate", "2025-04-02"}, {"priority", 0}, {"categoryId", 2}}),
        task("a undated", {{"priority", 1}}),
        task("c soon", {{"dueDate", "2025-03-12"}, {"priority", 0}, {"categoryId", 2}}),
        task("d done", {{"dueDate", "2025-03-11"}, {"priority", 1}}),
    };
    // A throwaway model makes each task, so neither of the two models compared below has seen the
    // store change under it.
    for (int i = 0; i < stored.size(); ++i) {
        QVariantMap data = stored.at(i);
        data.insert("sortOrder", i);
        TaskViewModel().createTask(data);
    }
    // Marks the task done in the store directly; both models are made after this and so read it as
    // completed.
    exec("UPDATE tasks SET is_completed = 1 WHERE title = 'd done'");

    TaskViewModel oneByOne;
    oneByOne.setFilterCategory(category);
    oneByOne.setFilterPriority(priority);
    oneByOne.setSortBy(sortBy);
    oneByOne.setShowCompleted(showCompleted);

    // Made separately from the model above, with its spies in place before the call, so the
    // signals counted come from setListOptions() alone.
    TaskViewModel atOnce;
    QSignalSpy settings(&atOnce, &TaskViewModel::filterChanged);
    QSignalSpy lists(&atOnce, &TaskViewModel::tasksChanged);
    const int revision = atOnce.revision();
    atOnce.setListOptions(category, priority, sortBy, showCompleted);
    QCOMPARE(atOnce.tasks(), oneByOne.tasks());
    QCOMPARE(atOnce.filterCategory(), category);
    QCOMPARE(atOnce.filterPriority(), priority);
    QCOMPARE(atOnce.sortBy(), sortBy);
    QCOMPARE(atOnce.showCompleted(), showCompleted);
    QCOMPARE(settings.count(), reloads);
    QCOMPARE(lists.count(), reloads);
    QCOMPARE(atOnce.revision(), revision + reloads);
}

// updateTask() treats its map as the whole form: a key that is missing clears the field.
// Completion is the exception, since it is changed through toggleCompleted() and must outlive an
// edit of the other fields.
void TestTaskViewModel::editsKeepCompletionAndClearMissingKeys()
{
    TaskViewModel model;
    model.createTask(
        task("essay", {{"dueDate", "2025-03-12"}, {"dueTime", "09:00"}, {"categoryId", 1}}));
    const int id = idOf("essay");
    QSignalSpy completed(&model, &TaskViewModel::taskCompleted);
    model.toggleCompleted(id);
    QCOMPARE(completed.count(), 1);
    // The map holds nothing but a title, so the due date, the time and category 1 are absent from
    // it on purpose.
    model.updateTask(id, task("essay v2"));
    const QVariantMap map = model.getTask(id);
    QCOMPARE(map.value("title").toString(), QStringLiteral("essay v2"));
    QVERIFY(map.value("isCompleted").toBool());
    QVERIFY(!map.value("completedAt").toString().isEmpty());
    QCOMPARE(map.value("dueDate").toString(), QString());
    // A cleared category reads as -1, the same value that setFilterCategory("-1") filters by.
    QCOMPARE(map.value("categoryId").toInt(), -1);
    // Pins the number of keys in a task map. Adding or removing a key in the model needs a change
    // here as well.
    QCOMPARE(map.size(), 19);
    model.deleteTask(id);
    QVERIFY(model.getTask(id).isEmpty());
}

// A write the store refuses changes nothing, says so by its result, and gives the user a
// reason; the screen that asked then keeps what was typed.
void TestTaskViewModel::refusedWritesSayWhy_data()
{
    QTest::addColumn<QString>("refused");
    // The lambdas below all take the id and return a bool, even where the id is unused:
    // std::function deduces its type from them, and it has to be the type of this column.
    QTest::addColumn<std::function<bool(TaskViewModel &, int)>>("write");
    // createTask() and addSubtask() answer with an id, so success is an id above 0; the other
    // writes answer with a bool.
    QTest::newRow("create") << "INSERT" << std::function([](TaskViewModel &model, int) {
        return model.createTask(task("new")) > 0;
    });
    QTest::newRow("update") << "UPDATE" << std::function([](TaskViewModel &model, int id) {
        return model.updateTask(id, task("renamed"));
    });
    QTest::newRow("delete") << "DELETE" << std::function([](TaskViewModel &model, int id) {
        return model.deleteTask(id);
    });
    // Completing a task is an UPDATE in the store, hence the same trigger as for an edit.
    QTest::newRow("complete") << "UPDATE" << std::function([](TaskViewModel &model, int id) {
        return model.toggleCompleted(id);
    });
    // A step is a row of the tasks table too, with a parent id, so the trigger on INSERT catches
    // it.
    QTest::newRow("add a step") << "INSERT" << std::function([](TaskViewModel &model, int id) {
        return model.addSubtask(id, "step") > 0;
    });
}

void TestTaskViewModel::refusedWritesSayWhy()
{
    QFETCH(QString, refused);
    QFETCH(std::function<bool(TaskViewModel &, int)>, write);
    TaskViewModel model;
    model.createTask(task("kept"));
    const int id = idOf("kept");
    // The trigger makes SQLite abort one kind of statement on tasks, so the refusal comes from the
    // store itself and the other kinds still work. It is made after the task "kept", which the
    // INSERT rows could not store otherwise. CREATE fails if the name is taken, so this check also
    // shows that no such trigger is left from an earlier row.
    QVERIFY(exec(QStringLiteral("CREATE TEMP TRIGGER fail_write BEFORE %1 ON tasks "
                                "BEGIN SELECT RAISE(ABORT, 'disk refused'); END")
                     .arg(refused)));
    // Each row is joined into one string of id, title and completed flag, so that a renamed,
    // toggled, added or missing task all show up in one comparison.
    const QStringList before = column("SELECT id || title || is_completed FROM tasks");
    const int revision = model.revision();
    QSignalSpy failed(&model, &TaskViewModel::operationFailed);
    QSignalSpy created(&model, &TaskViewModel::taskCreated);
    // Has to be set before the write. It keeps the expected warning out of the output and also
    // demands it: Qt Test fails the test if no matching message comes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^TaskRepository::\\w+ failed:"));
    QVERIFY(!write(model, id));
    QCOMPARE(failed.count(), 1);
    QVERIFY(!failed.first().first().toString().isEmpty());
    QCOMPARE(created.count(), 0);
    // No reload follows a refused write; the revision stays, so nothing bound to it is read again.
    QCOMPARE(model.revision(), revision);
    QCOMPARE(column("SELECT id || title || is_completed FROM tasks"), before);
}

// A task deleted meanwhile: deleting it again is what was asked; editing it is not possible.
void TestTaskViewModel::writesOnAGoneTask()
{
    TaskViewModel model;
    model.createTask(task("gone"));
    const int id = idOf("gone");
    QVERIFY(model.deleteTask(id));
    QSignalSpy failed(&model, &TaskViewModel::operationFailed);
    // The second delete finds no row and still returns true without operationFailed, as the task
    // is gone either way.
    QVERIFY(model.deleteTask(id));
    QCOMPARE(failed.count(), 0);
    QVERIFY(!model.updateTask(id, task("back?")));
    QVERIFY(!model.toggleCompleted(id));
    // One failure from updateTask() and one from toggleCompleted(); the delete before them added
    // none.
    QCOMPARE(failed.count(), 2);
    // The refused edit must not bring the task back as a new row.
    QCOMPARE(count("SELECT COUNT(*) FROM tasks"), 0);
}

void TestTaskViewModel::stepsAndProgress()
{
    TaskViewModel model;
    model.createTask(task("project"));
    const int parent = idOf("project");
    // A title of blanks makes no step, so the counts below see three steps and not four.
    model.addSubtask(parent, "   ");
    for (const char *step : {"a", "b", "c"})
        model.addSubtask(parent, QString::fromLatin1(step));
    model.toggleCompleted(idOf("b"));
    // Steps keep the order in which they were added, and a completed one is still listed, although
    // completed tasks are hidden in tasks().
    QCOMPARE(titles(model.subtasksFor(parent)), (QStringList{"a", "b", "c"}));
    // Steps are reached through their parent and are no entries of the task list.
    QCOMPARE(titles(model.tasks()), QStringList{"project"});
    const QVariantMap map = model.tasks().first().toMap();
    QCOMPARE(map.value("subtaskCount").toInt(), 3);
    QCOMPARE(map.value("completedSubtaskCount").toInt(), 1);
    // One of three steps is done. The parent's own completion plays no part: it is still open.
    QCOMPARE(map.value("subtaskProgress").toDouble(), 1.0 / 3);
    QCOMPARE(model.completionProgress(parent), 1.0 / 3);

    // The grouped count of long lists gives the same numbers as the per-task counts.
    for (int i = 0; i < 20; ++i)
        model.createTask(task(QStringLiteral("filler %1").arg(i), {{"sortOrder", i + 1}}));
    // The fillers have sort orders 1 to 20, so the project, made without one, is still first among
    // the 21 tasks. The map taken from the long list must equal the one getTask() gives for the
    // single task.
    QCOMPARE(model.tasks().first().toMap(), model.getTask(parent));

    // Deleting the parent takes its three steps along; none may stay behind with a parent id that
    // leads nowhere.
    model.deleteTask(parent);
    QCOMPARE(count("SELECT COUNT(*) FROM tasks WHERE parent_task_id IS NOT NULL"), 0);
}

void TestTaskViewModel::mapsFollowChanges_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("title") << "title";
    QTest::newRow("completed") << "completed";
    QTest::newRow("step added") << "step added";
    QTest::newRow("step ticked") << "step ticked";
    QTest::newRow("written behind the model") << "behind";
    QTest::newRow("deleted and made anew") << "replaced";
}

// A reload keeps the maps of tasks that did not change; every listed map must still be the one
// the stored task gives.
void TestTaskViewModel::mapsFollowChanges()
{
    QFETCH(QString, change);
    TaskViewModel model;
    // Without this the "completed" row would lose t1 from the list, and the check for four maps
    // below would fail.
    model.setShowCompleted(true);
    for (int i = 0; i < 4; ++i)
        model.createTask(task(QStringLiteral("t%1").arg(i), {{"sortOrder", i}}));
    model.addSubtask(idOf("t1"), "step");
    QCOMPARE(model.tasks().size(), 4); // every map made once

    const int id = idOf("t1");
    // Steps count towards the map of their parent, so adding or ticking one must renew the map of
    // t1 and not just that of the step.
    if (change == "title")
        model.updateTask(id, task("renamed"));
    else if (change == "completed")
        model.toggleCompleted(id);
    else if (change == "step added")
        model.addSubtask(id, "another");
    else if (change == "step ticked")
        model.toggleCompleted(idOf("step"));
    else if (change == "behind") {
        // Written past the model, which learns of it through the refresh() below. A map kept for
        // t2 because the model itself changed nothing would show the old notes and date.
        exec("UPDATE tasks SET notes = 'new', due_date = '2025-03-11' WHERE title = 't2'");
        model.refresh();
    } else if (change == "replaced") {
        // The same id again, with other values.
        const int first = idOf("t0");
        // The new row gets the id of the deleted t0, so an id that was seen before is no proof
        // that a kept map still fits.
        model.deleteTask(first);
        exec(QStringLiteral("INSERT INTO tasks (id, title, sort_order) VALUES (%1, 'new', 0)")
                 .arg(first));
        model.refresh();
    }
    const QVariantList maps = model.tasks();
    QCOMPARE(maps.size(), 4);
    for (const QVariant &map : maps)
        QCOMPARE(map.toMap(), model.getTask(map.toMap().value("id").toInt()));
}

// Today is 10 March. A task is overdue by its day and not by its time: at noon "today 8am" still
// counts as due today, so it is in dueSoon(0) and missing from dueSoon(-1).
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
    // Gives the step an overdue date of its own. It must appear in no due list and in no count:
    // the entry for day 1 stays at one task.
    exec("UPDATE tasks SET due_date = '2025-03-01' WHERE title = 'step'");

    // Seven days ahead includes 17 March and leaves out the 18th. Overdue tasks come first, and on
    // one day a task with a time comes before one without.
    QCOMPARE(titles(rowsOf(model.dueSoon(7))),
             (QStringList{"overdue", "today 8am", "today untimed", "in a week"}));
    QCOMPARE(titles(rowsOf(model.dueSoon(0))),
             (QStringList{"overdue", "today 8am", "today untimed"}));
    // A negative span ends before today, so the overdue tasks are all that is left.
    QCOMPARE(titles(rowsOf(model.dueSoon(-1))), QStringList{"overdue"});
    // Unlike dueSoon(), the list of a day includes completed tasks.
    QCOMPARE(titles(model.tasksDueOn(2025, 3, 10)),
             (QStringList{"today 8am", "today untimed", "today done"}));
    // A day that does not exist, such as 30 February, gives an empty list and does not roll over
    // into March.
    QVERIFY(model.tasksDueOn(2025, 2, 30).isEmpty());

    const QVariantMap counts = model.dueCountsForMonth(2025, 3);
    // The keys are day numbers as text without a leading zero. "total" includes done tasks and
    // "open" leaves them out.
    QCOMPARE(counts.value("2").toMap(), (QVariantMap{{"total", 1}, {"open", 0}}));
    QCOMPARE(counts.value("10").toMap(), (QVariantMap{{"total", 3}, {"open", 2}}));
    QCOMPARE(counts.value("1").toMap(), (QVariantMap{{"total", 1}, {"open", 1}}));
    // Days 1, 2, 10, 17 and 18 have tasks; a day without any has no entry at all.
    QCOMPARE(counts.size(), 5);
}

void TestTaskViewModel::dueRowsMatchTheDayQueries_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("wholeListRead");
    QTest::newRow("counts only") << 0 << false;
    QTest::newRow("one row") << 1 << false;
    QTest::newRow("three rows") << 3 << false;
    // Fifty is more than any day here holds, so it asks for each day's full list.
    QTest::newRow("every row") << 50 << false;
    QTest::newRow("one row from the whole list") << 1 << true;
    QTest::newRow("every row from the whole list") << 50 << true;
}

void TestTaskViewModel::dueRowsMatchTheDayQueries()
{
    QFETCH(int, rows);
    QFETCH(bool, wholeListRead);
    TaskViewModel model;
    // Both edges of the month and the days beside it, timed and untimed tasks, equal sort
    // orders, done tasks, a task with steps and a step due in the month.
    const QStringList days{"2025-02-28", "2025-03-01", "2025-03-01",
                           "2025-03-15", "2025-03-31", "2025-04-01"};
    // Each of the six places in `days` gets 4 tasks, and 1 March stands there twice, so it holds
    // 8. Tasks 1 and 13 are both due then at 09:30, which tests the order of equal times. Task 20
    // is the done one among them, so the day counts 8 in total and 7 open.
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
    // Asked for its effect: counting makes the model read all tasks, so the month query then
    // answers from that list. The number is 24 because the two steps are not counted.
    if (wholeListRead)
        QCOMPARE(model.totalCount(), 24);

    QVariantMap expected;
    // The expected answer is put together from the single-day list and the month's counts. Days
    // without tasks are left out, as dueRowsForMonth() must do too.
    for (int day = 1; day <= 31; ++day) {
        const QVariantList due = model.tasksDueOn(2025, 3, day);
        if (due.isEmpty())
            continue;
        QVariantMap entry = model.dueCountsForMonth(2025, 3).value(QString::number(day)).toMap();
        // mid() gives an empty list for 0 rows and the whole list when fewer than `rows` exist;
        // the counts beside it still cover the full day.
        entry.insert("tasks", due.mid(0, rows));
        expected.insert(QString::number(day), entry);
    }
    // Days 1, 15 and 31. This keeps the comparison below from passing on two empty maps, and shows
    // that 28 February and 1 April stay outside.
    QCOMPARE(expected.size(), 3);
    QCOMPARE(model.dueRowsForMonth(2025, 3, rows), expected);
    QVERIFY(model.dueRowsForMonth(2025, 13, rows).isEmpty());
}

// A long list comes from the store a few rows at a time as the page asks for them: every row is
// in its place whichever row is asked for first.
void TestTaskViewModel::longListsComeRowByRow()
{
    TaskViewModel model;
    const QString today = Clock::today().toString(Qt::ISODate);
    // Two days of many tasks each, in manual order within the day, and one undated task.
    QStringList expected;
    // The days are today plus 2 and today plus 3. Both are past tomorrow and within seven days, so
    // all 90 tasks fall under one header, "This week".
    for (int day = 1; day <= 2; ++day) {
        for (int i = 0; i < 45; ++i) {
            const QString title =
                QStringLiteral("day %1 task %2").arg(day).arg(i, 2, 10, QChar('0'));
            model.createTask(
                task(title, {{"dueDate", Clock::today().addDays(day + 1).toString(Qt::ISODate)}}));
            expected.append(title);
        }
    }
    model.createTask(task("undated"));
    // The caller owns the arrangement, hence the unique_ptr. Today is handed over as ISO text.
    std::unique_ptr<QObject> arranged(model.arrange("todo", {}, today));
    auto *arrangement = qobject_cast<TaskArrangement *>(arranged.get());
    QVERIFY(arrangement);
    // The header "This week", its 90 tasks, the header "Someday" and the undated task: 93 rows.
    QCOMPARE(arrangement->count(), 1 + 90 + 1 + 1);
    // From the end backwards, then from the start: the same rows.
    QStringList backwards;
    // Starting at the last row asks for rows whose predecessors have not been read through this
    // arrangement, so a row's place must not depend on reading in order. The "#" marks headers, so
    // a header can't pass for a task of the same name.
    for (int row = arrangement->count() - 1; row >= 0; --row)
        backwards.prepend(
            arrangement->row(row).value("kind") == "header"
                ? QStringLiteral("#") + arrangement->row(row).value("name").toString()
                : arrangement->row(row).value("task").toMap().value("title").toString());
    const QStringList rows =
        QStringList{"#This week"} + expected + QStringList{"#Someday", "undated"};
    QCOMPARE(backwards, rows);
    QStringList forwards;
    for (const QVariant &row : arrangement->rows()) {
        const QVariantMap map = row.toMap();
        forwards.append(map.value("kind") == "header"
                            ? QStringLiteral("#") + map.value("name").toString()
                            : map.value("task").toMap().value("title").toString());
    }
    QCOMPARE(forwards, backwards);
    // One past the end and -1 give an empty map, so a view that asks for a row out of range gets
    // no task.
    QCOMPARE(arrangement->row(arrangement->count()), QVariantMap());
    QCOMPARE(arrangement->row(-1), QVariantMap());
}

void TestTaskViewModel::courseSummary()
{
    TaskViewModel model;
    for (const char *title : {"t1", "t2", "t3", "t4"})
        model.createTask(task(QString::fromLatin1(title)));
    model.addSubtask(idOf("t1"), "step");
    // Courses differ by case: "bio 101" and "BIO 101" are two entries. The step's course "Art"
    // must not make a third, since steps are not part of the summary.
    exec("UPDATE tasks SET course = 'bio 101' WHERE title IN ('t1', 't2')");
    exec("UPDATE tasks SET course = 'BIO 101' WHERE title = 't3'");
    exec("UPDATE tasks SET course = 'Art' WHERE title = 'step'");
    model.toggleCompleted(idOf("t2"));
    const QVariantList summary = model.courses();
    QCOMPARE(summary.size(), 2);
    QStringList names = {summary.at(0).toMap().value("name").toString(),
                         summary.at(1).toMap().value("name").toString()};
    // Sorted here so that the test does not depend on the order in which courses() lists its
    // entries; capitals sort before small letters.
    names.sort();
    QCOMPARE(names, (QStringList{"BIO 101", "bio 101"}));
    for (const QVariant &entry : summary) {
        // Tasks t1 and t2 share this course and t2 is done, which gives 2 in total and 1 open.
        const QVariantMap map = entry.toMap();
        if (map.value("name") == "bio 101")
            QCOMPARE(map, (QVariantMap{{"name", "bio 101"}, {"total", 2}, {"open", 1}}));
    }
}

void TestTaskViewModel::dueListsFollowTheStore_data()
{
    QTest::addColumn<bool>("wholeListRead");
    QTest::newRow("before the whole list is read") << false;
    QTest::newRow("after the whole list is read") << true;
}

// The model answers its due lists from the tasks it last read; they must be what the store's
// own due queries give: tasks due on a day, overdue tasks then those due soon, per-day counts.
void TestTaskViewModel::dueListsFollowTheStore()
{
    QFETCH(bool, wholeListRead);
    // Ties on purpose: imported tasks all have sort order 0; some have a due time.
    const char *rows[] = {
        "('a', '2025-03-08', NULL, 0, 0)",    "('b', '2025-03-08', '09:00', 0, 0)",
        "('c', '2025-03-08', NULL, 0, 1)",    "('d', '2025-03-09', '23:00', 2, 0)",
        "('e', '2025-03-09', NULL, 1, 0)",    "('f', '2025-03-10', NULL, 0, 0)",
        "('g', '2025-03-10', '07:30', 0, 1)", "('h', '2025-03-10', '07:30', 0, 0)",
        "('i', '2025-03-10', NULL, 0, 1)",    "('j', '2025-03-12', NULL, 3, 0)",
        "('k', '2025-03-12', '18:00', 3, 0)", "('l', NULL, NULL, 0, 0)",
        "('m', '2025-03-17', NULL, 0, 0)",    "('n', '2025-03-18', NULL, 0, 0)",
        "('o', '2025-02-27', NULL, 5, 0)",    "('p', '2025-04-01', NULL, 0, 0)",
    };
    for (const char *row : rows) {
        // Each tuple holds title, due date, due time, sort order and completed flag. The rows are
        // in the store before the model is made.
        exec(QStringLiteral("INSERT INTO tasks (title, due_date, due_time, sort_order, "
                            "is_completed) VALUES %1")
                 .arg(QLatin1String(row)));
    }
    TaskViewModel model;
    model.addSubtask(idOf("a"), "step");
    exec("UPDATE tasks SET due_date = '2025-03-08' WHERE title = 'step'");
    model.toggleCompleted(idOf("e"));
    // Sixteen tasks, as the step added to "a" is not counted.
    if (wholeListRead)
        QCOMPARE(model.totalCount(), 16);

    // Uses the same clock as the model, so both agree on which day is today.
    const TaskRepository store(Database::instance().connection(), &Clock::today);
    const auto titlesOf = [](const QList<Task> &tasks) {
        QStringList result;
        for (const Task &task : tasks)
            result.append(task.title);
        return result;
    };
    // Starts a day before the earliest due date, 27 February, and ends a day after the latest, 1
    // April, so days with no tasks are compared as well.
    for (QDate day(2025, 2, 26); day <= QDate(2025, 4, 2); day = day.addDays(1)) {
        const QVariantList due = model.tasksDueOn(day.year(), day.month(), day.day());
        QCOMPARE(titles(due), titlesOf(store.findDueBetween(day, day)));
        // The day panel's read: the first rows of the same list, and its length.
        const QVariantMap head = model.tasksDueOnHead(day.year(), day.month(), day.day(), 2);
        // The total is that of the whole day, although two rows at most are handed over.
        QCOMPARE(head.value("total"), QVariant(due.size()));
        QCOMPARE(head.value("tasks").toList(), due.mid(0, 2));
    }
    // With -1 the range from today ends yesterday and is empty, leaving the overdue tasks. With 7
    // the task "m" on the 17th is in and "n" on the 18th is out; 30 reaches into April.
    for (const int days : {-1, 0, 2, 7, 30}) {
        QList<Task> expected;
        for (const Task &task : store.findOverdue()) {
            // A negative parentTaskId marks a task that is no step. The step "step" is overdue
            // too, and dueSoon() must not list it.
            if (task.parentTaskId < 0)
                expected.append(task);
        }
        for (const Task &task : store.findDueBetween(Clock::today(), Clock::today().addDays(days)))
            if (!task.isCompleted)
                expected.append(task);
        QCOMPARE(titles(rowsOf(model.dueSoon(days))), titlesOf(expected));
        QCOMPARE(model.dueSoonCount(days), expected.size());
    }
    for (const int month : {2, 3, 4}) {
        QVariantMap expected;
        // The last day is found as the first of the next month less one day, so February ends on
        // the 28th.
        const QDate first(2025, month, 1);
        for (const Task &task : store.findDueBetween(first, first.addMonths(1).addDays(-1))) {
            // For 10 March the rows f, g, h and i add up to 4 in total and 2 open, since g and i
            // are done.
            QVariantMap day = expected.value(QString::number(task.dueDate.day())).toMap();
            day["total"] = day.value("total").toInt() + 1;
            day["open"] = day.value("open").toInt() + (task.isCompleted ? 0 : 1);
            expected[QString::number(task.dueDate.day())] = day;
        }
        QCOMPARE(model.dueCountsForMonth(2025, month), expected);
    }

    // A change through the model is in the next answers.
    model.deleteTask(idOf("f"));
    // Tasks g and h share the time 07:30 and keep the order they were stored in, though g is done
    // and h is open; i has no time and comes last.
    QCOMPARE(titles(model.tasksDueOn(2025, 3, 10)), (QStringList{"g", "h", "i"}));
}

// A list of several pages of due tasks: every row, read as the list shows it, is the store's
// in Home's order, however the rows are visited; a list made before a change keeps its length.
void TestTaskViewModel::longDueSoonListReadsAsItShows()
{
    // Today is 10 March 2025: a hundred tasks from 40 days late to 20 days ahead, some timed,
    // some done, one with a date the store can't read.
    for (int i = 0; i < 100; ++i) {
        // 37 and 61 have no common factor, so the first 61 tasks hit each offset from -40 to 20
        // once, in mixed order, and the rest fall on days already used. Task 0 is due 40 days ago,
        // at 08:30, and is done. Every third task has a time: 08:30, 11:30 or 14:30.
        exec(QStringLiteral("INSERT INTO tasks (title, due_date, due_time, sort_order, "
                            "is_completed) VALUES ('t%1', '%2', %3, %4, %5)")
                 .arg(i)
                 .arg(QDate(2025, 3, 10).addDays((i * 37) % 61 - 40).toString(Qt::ISODate))
                 .arg(i % 3 == 0 ? QStringLiteral("'%1:30'").arg(8 + i % 9, 2, 10, QChar('0'))
                                 : QStringLiteral("NULL"))
                 .arg(i % 4)
                 .arg(i % 10 == 0 ? 1 : 0));
    }
    exec(
        "INSERT INTO tasks (title, due_date, is_completed) VALUES ('unreadable', '2025-02-30', 0)");
    TaskViewModel model;
    const TaskRepository store(Database::instance().connection(), &Clock::today);
    QStringList expected;
    for (const Task &task : store.findOverdue())
        expected.append(task.title);
    for (const Task &task : store.findDueBetween(Clock::today(), Clock::today().addDays(7)))
        if (!task.isCompleted)
            expected.append(task.title);
    // The list leaves out a task whose date is no real day, so its title is removed from the
    // expected ones in case the store's query returns it.
    expected.removeAll(QStringLiteral("unreadable"));
    // The test has a point only if the list spans more than two pages; this fails if the page size
    // grows past the data.
    QVERIFY(expected.size() > 2 * DueSoonList::kPageRows);
    QCOMPARE(model.dueSoonCount(7), expected.size());
    QCOMPARE(titles(rowsOf(model.dueSoon(7))), expected);

    // From the end backwards, as a list scrolled to its end and back reads it.
    const std::unique_ptr<QObject> list(model.dueSoon(7));
    const auto *rows = qobject_cast<QAbstractItemModel *>(list.get());
    QCOMPARE(rows->rowCount(), expected.size());
    // Reads one role of each row from the last to the first, so a page must be fetched for the row
    // asked for and not simply after the one before it.
    for (int row = rows->rowCount() - 1; row >= 0; --row)
        QCOMPARE(rows->index(row, 0).data(DueSoonList::TitleRole).toString(), expected.at(row));

    model.toggleCompleted(idOf(expected.first()));
    // The list handed out earlier keeps its rows after the change, so a view that shows it does
    // not lose rows under its feet. A new count is already one lower.
    QCOMPARE(rows->rowCount(), expected.size());
    QCOMPARE(model.dueSoonCount(7), expected.size() - 1);
}

void TestTaskViewModel::dueSoonFollowsChangesAndTheDay_data()
{
    QTest::addColumn<bool>("wholeListRead");
    QTest::newRow("before the whole list is read") << false;
    QTest::newRow("after the whole list is read") << true;
}

// Home's due list and its count share one read: each change of the tasks, and the next day,
// shows in both.
void TestTaskViewModel::dueSoonFollowsChangesAndTheDay()
{
    QFETCH(bool, wholeListRead);
    TaskViewModel model;
    model.createTask(task("late", {{"dueDate", "2025-03-09"}}));
    model.createTask(task("today", {{"dueDate", "2025-03-10"}}));
    if (wholeListRead)
        QCOMPARE(model.totalCount(), 2);
    // Asks for the list and then the count. If they disagree it returns a text that matches no
    // expected list, so each comparison below checks both.
    const auto dueSoon = [&model] {
        const QStringList shown = titles(rowsOf(model.dueSoon(7)));
        return model.dueSoonCount(7) == shown.size() ? shown : QStringList{"the count differs"};
    };
    QCOMPARE(dueSoon(), (QStringList{"late", "today"}));

    model.createTask(task("added", {{"dueDate", "2025-03-11"}}));
    QCOMPARE(dueSoon(), (QStringList{"late", "today", "added"}));
    model.toggleCompleted(idOf("late"));
    QCOMPARE(dueSoon(), (QStringList{"today", "added"}));
    // Starts from the full map because updateTask() clears missing keys; here the due date alone
    // is to change. 1 April is past the window that ends on 17 March, so the task leaves the list.
    QVariantMap moved = model.getTask(idOf("today"));
    moved["dueDate"] = "2025-04-01";
    model.updateTask(idOf("today"), moved);
    QCOMPARE(dueSoon(), QStringList{"added"});

    // No task changes here, so the new day alone must make the model answer afresh. On 26 March
    // the window reaches 2 April: "today", due on 1 April, comes back in, and "added", due on the
    // 11th, is now overdue and stands first.
    Clock::setNow(at(2025, 3, 26, 0, 0, 1));
    QCOMPARE(dueSoon(), (QStringList{"added", "today"}));
}

namespace {

// What a model answers, asked `first` before anything else.
QVariantMap answersOf(TaskViewModel &model, const QString &first)
{
    // The functions hold the model by reference and run when called, so building this table asks
    // the model nothing and leaves the first question to `first`.
    const QMap<QString, std::function<QVariant()>> queries = {
        {"tasks", [&] { return model.tasks(); }},
        {"totalCount", [&] { return model.totalCount(); }},
        {"completedCount", [&] { return model.completedCount(); }},
        {"dueSoon",
         [&] {
             return QVariantList{rowsOf(model.dueSoon(7)), rowsOf(model.dueSoon(0)),
                                 rowsOf(model.dueSoon(-1))};
         }},
        {"dueSoonCount", [&] { return model.dueSoonCount(7); }},
        {"tasksDueOn", [&] { return model.tasksDueOn(2025, 3, 10); }},
        {"dueCountsForMonth", [&] { return model.dueCountsForMonth(2025, 3); }},
        {"dueRowsForMonth", [&] { return model.dueRowsForMonth(2025, 3, 2); }},
        {"arrange",
         [&] {
             // Held until rows() has returned its list by value; the arrangement is deleted after
             // that.
             std::unique_ptr<QObject> arranged(model.arrange("todo", {}, "2025-03-10"));
             return qobject_cast<TaskArrangement *>(arranged.get())->rows();
         }},
    };
    // `first` must be a key of the table: for an unknown name value() gives an empty function, and
    // calling it throws.
    QVariantMap answers{{first, queries.value(first)()}};
    // The rest follow in the key order of QMap, which is the same in every run, and `first` is
    // skipped so that it is not asked a second time.
    for (auto it = queries.cbegin(); it != queries.cend(); ++it) {
        if (it.key() != first)
            answers.insert(it.key(), it.value()());
    }
    return answers;
}

} // namespace

void TestTaskViewModel::firstReadSeesTheWholeStore_data()
{
    QTest::addColumn<QString>("first");
    for (const char *query : {"tasks", "totalCount", "completedCount", "dueSoon", "dueSoonCount",
                              "tasksDueOn", "dueCountsForMonth", "dueRowsForMonth", "arrange"})
        QTest::newRow(query) << QString::fromLatin1(query);
}

// The tasks are read when something first needs them all, and the due queries of the first
// screen read only their own rows before that: whatever comes first, with changes and list
// settings made before any read, every answer is the one of a model that read everything.
void TestTaskViewModel::firstReadSeesTheWholeStore()
{
    QFETCH(QString, first);
    exec("INSERT INTO tasks (title, due_date, due_time, sort_order, is_completed) VALUES "
         "('late', '2025-03-01', NULL, 0, 0), ('late done', '2025-03-02', NULL, 0, 1), "
         "('today', '2025-03-10', NULL, 1, 0), ('today 8am', '2025-03-10', '08:00', 2, 0), "
         "('week', '2025-03-17', NULL, 0, 0), ('april', '2025-04-02', NULL, 0, 0), "
         "('undated', NULL, NULL, 0, 0)");
    // The SELECT looks up the parent's id. The step is done and due today, so it must count in the
    // progress of "today" without becoming a due row of its own.
    exec("INSERT INTO tasks (title, parent_task_id, due_date, is_completed) "
         "SELECT 'step', id, '2025-03-10', 1 FROM tasks WHERE title = 'today'");
    exec("UPDATE tasks SET course = 'BIO 101', url = 'https://school.example/1' "
         "WHERE title = 'late'");
    TaskViewModel fresh;
    // These writes come before the first question, so a first read has to take in the list
    // settings, the new task and "week" being done, which removes it from the seven-day list.
    fresh.setListOptions(QString(), -1, QStringLiteral("dueDate"), true);
    fresh.createTask(task("made before any read", {{"dueDate", "2025-03-10"}}));
    fresh.toggleCompleted(idOf("week"));
    const QVariantMap answers = answersOf(fresh, first);

    // Made after the writes above, so it finds them in the store. Asking the queries writes
    // nothing, so both models answer from the same rows and their maps, ids included, can be
    // compared.
    TaskViewModel whole;
    whole.setListOptions(QString(), -1, QStringLiteral("dueDate"), true);
    QVERIFY(titles(whole.tasks()).contains("made before any read"));
    QCOMPARE(answers, answersOf(whole, QStringLiteral("tasks")));
}

void TestTaskViewModel::pageArrangement_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("rows");

    // A header is written as "#name:count" and a task as its title. The edges are tested from both
    // sides: 7 days ahead is "This week" and 8 is "This month", 30 is still "This month" and 31 is
    // "Later". Within a bucket the earlier date comes first.
    QTest::newRow("to do: every bucket but Done")
        << "todo" << QStringList{"#Overdue:2", "late bio",      "late",       "#Today:1",
                                 "today",      "#Tomorrow:1",   "tomorrow",   "#This week:1",
                                 "in 7",       "#This month:2", "in 8",       "in 30",
                                 "#Later:1",   "in 31",         "#Someday:1", "undated"};
    QTest::newRow("today takes the overdue too")
        << "today" << QStringList{"#Overdue:2", "late bio", "late", "#Today:1", "today"};
    QTest::newRow("next 7 days") << "week"
                                 << QStringList{"#Overdue:2", "late bio",     "late",
                                                "#Today:1",   "today",        "#Tomorrow:1",
                                                "tomorrow",   "#This week:1", "in 7"};
    QTest::newRow("no due date") << "nodate" << QStringList{"#Someday:1", "undated"};
    // The order goes by the time of completion: 9 March before 1 March, and a task without a stamp
    // last.
    QTest::newRow("done: the latest finished first")
        << "done" << QStringList{"#Done:3", "done last", "done first", "done never stamped"};
    // The task "late" has the course "bio" in small letters and stays out.
    QTest::newRow("a class, case counts") << "course:Bio" << QStringList{"#Overdue:1", "late bio"};
    QTest::newRow("a category") << "cat:2" << QStringList{"#Today:1", "today"};
    // With no task to show there are no headers either, and the list is empty.
    QTest::newRow("a category nothing has") << "cat:9" << QStringList{};
}

// The tasks page's list: the rows of a filter in due buckets, and the counts of every entry.
void TestTaskViewModel::pageArrangement()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, rows);
    const QDate today = Clock::today();
    const auto day = [&today](int offset) { return today.addDays(offset).toString(Qt::ISODate); };
    TaskViewModel model;
    // Stored with the latest date first, so the order of the rows has to come from the due dates
    // and not from the order of creation.
    const QList<QVariantMap> stored = {
        task("in 31", {{"dueDate", day(31)}}),
        task("in 30", {{"dueDate", day(30)}}),
        task("in 8", {{"dueDate", day(8)}}),
        task("in 7", {{"dueDate", day(7)}}),
        task("tomorrow", {{"dueDate", day(1)}}),
        task("today", {{"dueDate", day(0)}, {"categoryId", 2}}),
        task("late", {{"dueDate", day(-1)}}),
        task("late bio", {{"dueDate", day(-3)}}),
        task("undated"),
        task("hidden", {{"dueDate", day(0)}}),
        task("done first", {{"dueDate", day(-2)}}),
        task("done last"),
        task("done never stamped"),
    };
    for (const QVariantMap &data : stored)
        model.createTask(data);
    exec("UPDATE tasks SET course = 'Bio' WHERE title = 'late bio'");
    exec("UPDATE tasks SET course = 'bio' WHERE title = 'late'");
    // "done first" was due two days ago, but a completed task belongs under "Done" and not
    // "Overdue", which therefore counts 2.
    exec("UPDATE tasks SET is_completed = 1, completed_at = '2025-03-01 10:00:00' "
         "WHERE title = 'done first'");
    exec("UPDATE tasks SET is_completed = 1, completed_at = '2025-03-09 08:00:00' "
         "WHERE title = 'done last'");
    exec("UPDATE tasks SET is_completed = 1 WHERE title = 'done never stamped'");
    // The courses and completions were written past the model, which has to read them before it
    // arranges the list.
    model.refresh();
    model.setListOptions(QString(), -1, QStringLiteral("dueDate"), true);

    // Hidden tasks are given as a map with the id as text for its key. Of the 13 tasks this leaves
    // 12: 9 open and 3 done. The counts of courses and categories cover the open ones: two have a
    // course, so 7 have none, and one is in category 2, so 8 are in none.
    const QVariantMap hidden{{QString::number(idOf("hidden")), true}};
    std::unique_ptr<QObject> arranged(model.arrange(filter, hidden, today.toString(Qt::ISODate)));
    auto *arrangement = qobject_cast<TaskArrangement *>(arranged.get());
    QVERIFY(arrangement);
    QStringList summary;
    for (const QVariant &row : arrangement->rows()) {
        const QVariantMap map = row.toMap();
        summary.append(map.value("kind") == "header"
                           ? QStringLiteral("#%1:%2").arg(map.value("name").toString(),
                                                          map.value("count").toString())
                           : map.value("task").toMap().value("title").toString());
    }
    QCOMPARE(summary, rows);
    // Every task row carries the model's task map.
    for (const QVariant &row : arrangement->rows()) {
        const QVariantMap map = row.toMap();
        // Headers carry a name and a count but no task, so they are passed over.
        if (map.value("kind") == "task") {
            const QVariantMap taskMap = map.value("task").toMap();
            QCOMPARE(taskMap, model.getTask(taskMap.value("id").toInt()));
        }
    }
    // The hidden task is in no count; the rail's counts cover every course and category.
    QCOMPARE(arrangement->counts(), (QVariantMap{{"todo", 9},
                                                 {"today", 3},
                                                 {"week", 5},
                                                 {"nodate", 1},
                                                 {"done", 3},
                                                 {"course:", 7},
                                                 {"course:Bio", 1},
                                                 {"course:bio", 1},
                                                 {"cat:-1", 8},
                                                 {"cat:2", 1}}));
}

// The class uses Q_OBJECT and is declared in a .cpp, so the code moc generates for it has to be
// included here, after the full class, for the test to link.
TANDRY_TEST_MAIN(TestTaskViewModel)
#include "tst_task_view_model.moc"

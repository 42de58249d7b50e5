/*
 * Runs RightNowViewModel against the SQL database that initTestCase() opens once, and checks both
 * what the model reports and the rows it writes. A typical test stores presets, copies them into a
 * plan, starts a session and compares signals, getters and table contents at each step. Time is
 * pinned through Clock and moved by hand, with the model's tick slot called directly, so no test
 * waits. SignalLog records the signals in order, and take() empties it, so a comparison covers
 * just the steps since the previous one. init() clears the tables, the failure triggers and the
 * clock before each test; a model built before such a reset would hold stale data, so the tests
 * build their own.
 */
#include <QSignalSpy>
#include <QTest>

#include <utility>

#include "models/RightNowViewModel.h"
#include "tests/common/TestMain.h"
#include "tests/models/ModelTestSupport.h"

using namespace ModelTest;

namespace {

// init() sets the clock back to this moment before each test, so elapsed time is the exact sum of
// the steps a test takes.
const QDateTime startTime = at(2025, 4, 2, 9, 0);

// Every signal of the view model, by name, in the order it went out.
class SignalLog : public QObject
{
public:
    // Connects with the log as context object, so the connections end with the log and a test can
    // create a new one in an inner scope. Model and log live in the same thread, so the lambdas
    // run during the emit and the list keeps the true order. Signals sent before the log was
    // created are not in it.
    explicit SignalLog(RightNowViewModel &model)
    {
        // Builds one handler per signal. The inner lambda keeps just the pointer, which stays
        // valid because the names passed in are string literals. It takes no arguments, so Qt
        // drops whatever the signal carries.
        const auto record = [this](const char *name) {
            return [this, name] { names.append(QString::fromLatin1(name)); };
        };
        connect(&model, &RightNowViewModel::presetsChanged, this, record("presetsChanged"));
        connect(&model, &RightNowViewModel::planChanged, this, record("planChanged"));
        connect(&model, &RightNowViewModel::sessionStateChanged, this,
                record("sessionStateChanged"));
        connect(&model, &RightNowViewModel::currentTaskChanged, this, record("currentTaskChanged"));
        connect(&model, &RightNowViewModel::timerTick, this, record("timerTick"));
        connect(&model, &RightNowViewModel::templatesChanged, this, record("templatesChanged"));
        // The text is joined to the entry, so one list comparison checks both the order and the
        // payload, as in "taskCompleted:Focus".
        connect(&model, &RightNowViewModel::taskCompleted, this,
                [this](const QString &name) { names.append("taskCompleted:" + name); });
        connect(&model, &RightNowViewModel::sessionCompleted, this, record("sessionCompleted"));
        connect(&model, &RightNowViewModel::errorOccurred, this,
                [this](const QString &message) { names.append("error:" + message); });
    }

    // Hands over the entries and leaves an empty list. Tests also call it without using the
    // result, to discard the signals of their setup steps.
    QStringList take() { return std::exchange(names, {}); }

    QStringList names;
};

// Uses count() to read an id, not a number of rows. The name goes into the SQL as it stands, so
// test names must hold no single quote, and a name used twice in one test would make the id
// ambiguous.
int presetNamed(const QString &name)
{
    return count(QStringLiteral("SELECT id FROM preset_tasks WHERE name = '%1'").arg(name));
}

// Creates the preset through the model, then looks its id up by name in the table. This makes the
// model send presetsChanged, so most tests create their SignalLog after the presets.
int makePreset(RightNowViewModel &model, const QString &name, int minutes = 25)
{
    model.createPreset({{"name", name},
                        {"defaultMinutes", minutes},
                        {"color", "#F2A1B3"},
                        {"iconName", "target"}});
    return presetNamed(name);
}

// Moves the pinned clock on and lets the session's timer fire once.
void tickAfter(RightNowViewModel &model, qint64 milliseconds)
{
    // The clock has to move before the slot runs, because the model works out the elapsed time
    // from it. The slot is called by name and in the same thread, so its effects are complete on
    // return. However large the step, the model sees a single tick.
    Clock::setNow(Clock::now().addMSecs(milliseconds));
    QMetaObject::invokeMethod(&model, "onTimerTick");
}

QStringList planNames(const RightNowViewModel &model)
{
    QStringList names;
    for (const QVariant &item : model.currentPlan())
        names.append(item.toMap().value("name").toString());
    return names;
}

// Gives one string per session: status, planned minutes, actual minutes, and 1 or 0 for whether an
// end time is set. "abandoned 40 5 1" is an abandoned session with 40 minutes planned, 5 spent and
// its end recorded.
QStringList sessionRows()
{
    return column("SELECT status || ' ' || total_planned_minutes || ' ' || total_actual_minutes "
                  "|| ' ' || (finished_at IS NOT NULL) FROM plan_sessions ORDER BY id");
}

// A NULL in actual_minutes is shown as "-", which keeps an item without recorded minutes ("pending
// -") apart from one closed with none spent ("skipped 0").
QStringList itemRows()
{
    return column("SELECT status || ' ' || IFNULL(actual_minutes, '-') FROM plan_session_items "
                  "ORDER BY session_id, sort_order");
}

// Makes chosen writes fail. The second argument is all that stands between the trigger's name and
// BEGIN: timing, table and an optional WHEN. RAISE(ABORT) undoes only the statement that hit it,
// so undoing earlier writes is up to the model. The name must be one that init() drops, or the
// trigger would stay in force for later tests on this connection.
void addFailTrigger(const QString &name, const QString &when)
{
    QVERIFY(exec(QStringLiteral("CREATE TEMP TRIGGER %1 %2 BEGIN SELECT RAISE(ABORT, 'disk "
                                "refused'); END")
                     .arg(name, when)));
}

} // namespace

// Qt Test finds the tests through the private slots: initTestCase() runs once at the start, init()
// before each test and each data row, and a slot ending in _data supplies the rows for the test of
// the same name.
class TestRightNowViewModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void presetLibraryEdits();
    void addToPlanMinutes_data();
    void addToPlanMinutes();
    void planEditing();
    void templatesRoundTrip();
    void deletingAPresetInUse();
    void planLockedWhileASessionExists();
    void twoItemPlanRunsToCompletion();
    void pausedTimeIsNotCounted();
    void minutesRoundHalfUp_data();
    void minutesRoundHalfUp();
    void abandonOnSecondOfFour();
    void skippingTheLastItemEndsTheSession();
    void clockJumps();
    void startDropsItemsOfDeletedPresets();
    void failedStartSavesNothing();
    void failedWritesAreReportedAndRepaired();
    void failedEndShowsNoSummary();
    void quitRecordsTheRunningSession_data();
    void quitRecordsTheRunningSession();
    void staleSessionsAreClosedAtStart();
    void reloadAfterDataChange();
};

// The seeded presets can be checked only here, because init() deletes them before the first test.
// Later tests rely on a model built over the emptied table not filling it again: they expect
// exactly the presets they made.
void TestRightNowViewModel::initTestCase()
{
    QVERIFY(openDatabase());
    // The seeded library, as a fresh profile has it.
    RightNowViewModel model;
    QCOMPARE(model.presetTasks().size(), 8);
    QCOMPARE(model.presetTasks().first().toMap(), (QVariantMap{{"id", presetNamed("Email Check")},
                                                               {"name", "Email Check"},
                                                               {"defaultMinutes", 15},
                                                               {"color", "#C5B8E8"},
                                                               {"iconName", "mail"},
                                                               {"categoryId", -1},
                                                               {"sortOrder", 0}}));
}

// Only the parent tables are emptied. The item tables have to lose their rows along with them,
// since itemRows() reads the whole table and tests compare its full result. IF EXISTS is needed
// because most tests create no trigger.
void TestRightNowViewModel::init()
{
    for (const char *trigger : {"fail_insert", "fail_update", "fail_end", "fail_item"})
        exec(QStringLiteral("DROP TRIGGER IF EXISTS temp.%1").arg(QLatin1String(trigger)));
    for (const char *table : {"plan_sessions", "plan_templates", "preset_tasks"})
        exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    Clock::setNow(startTime);
}

// Shows that an update may name just some fields, that the others keep their values, and that a
// preset already copied into the plan doesn't follow the change.
void TestRightNowViewModel::presetLibraryEdits()
{
    RightNowViewModel model;
    SignalLog log(model);
    const int id = makePreset(model, "Study", 40);
    QVERIFY(id > 0);
    model.addToPlan(id);
    model.updatePreset(id, {{"name", "Revision"}});
    const QVariantMap stored = model.presetTasks().first().toMap();
    QCOMPARE(stored.value("name").toString(), "Revision");
    QCOMPARE(stored.value("defaultMinutes").toInt(), 40);
    QCOMPARE(stored.value("iconName").toString(), "target");
    // The plan keeps the copy it made.
    QCOMPARE(planNames(model), QStringList{"Study"});
    // No preset has this id. The call sends neither presetsChanged nor an error, so the three
    // entries below come from the create, the add and the first update.
    model.updatePreset(id + 1000, {{"name", "nobody"}});
    QCOMPARE(log.take(), (QStringList{"presetsChanged", "planChanged", "presetsChanged"}));
}

// Zero and every tested negative number fall back to the preset's own 45 minutes. Positive values
// are taken as they are, and 600 shows that a long item isn't cut down.
void TestRightNowViewModel::addToPlanMinutes_data()
{
    QTest::addColumn<int>("requested");
    QTest::addColumn<int>("expected");
    QTest::newRow("default") << -1 << 45;
    QTest::newRow("zero") << 0 << 45;
    QTest::newRow("negative") << -5 << 45;
    QTest::newRow("one") << 1 << 1;
    QTest::newRow("long") << 600 << 600;
}

void TestRightNowViewModel::addToPlanMinutes()
{
    QFETCH(int, requested);
    QFETCH(int, expected);
    RightNowViewModel model;
    const int id = makePreset(model, "Gym", 45);
    model.addToPlan(id, requested);
    QCOMPARE(model.currentPlan().first().toMap().value("durationMinutes").toInt(), expected);
    QCOMPARE(model.totalPlannedMinutes(), expected);
}

// Covers the plan edits, and which of them stay silent because they change nothing or point
// outside the plan.
void TestRightNowViewModel::planEditing()
{
    RightNowViewModel model;
    const int x = makePreset(model, "X", 10);
    const int y = makePreset(model, "Y", 20);
    const int z = makePreset(model, "Z", 30);
    SignalLog log(model);
    // The sum plus 1000 is larger than each of the three ids, so it can't match a preset. An
    // unknown id adds nothing and sends nothing.
    model.addToPlan(x + y + z + 1000);
    QCOMPARE(log.take(), QStringList());
    for (int id : {x, y, z})
        model.addToPlan(id);
    QCOMPARE(model.totalPlannedMinutes(), 60);
    QCOMPARE(model.planItemCount(), 3);
    QCOMPARE(model.totalTasks(), 3);

    // The target is the item's position after the move: taking X out of X, Y, Z and putting it at
    // 2 gives Y, Z, X. Moving 2 to 0 restores the order.
    model.reorderPlan(0, 2);
    QCOMPARE(planNames(model), (QStringList{"Y", "Z", "X"}));
    model.reorderPlan(2, 0);
    QCOMPARE(planNames(model), (QStringList{"X", "Y", "Z"}));
    log.take();
    // Five calls that must send nothing: a move onto itself, a target past the last index 2, the
    // 20 minutes Y already has, a duration of 0, and a removal past the end. Here 0 is ignored,
    // whereas addToPlan() reads it as the preset's default.
    model.reorderPlan(1, 1);
    model.reorderPlan(0, 3);
    model.setItemDuration(1, 20);
    model.setItemDuration(1, 0);
    model.removeFromPlan(3);
    QCOMPARE(log.take(), QStringList());

    model.setItemDuration(1, 5);
    QCOMPARE(model.currentPlan().at(1).toMap(), (QVariantMap{{"presetId", y},
                                                             {"name", "Y"},
                                                             {"color", "#F2A1B3"},
                                                             {"iconName", "target"},
                                                             {"durationMinutes", 5},
                                                             {"index", 1}}));
    model.removeFromPlan(0);
    QCOMPARE(planNames(model), (QStringList{"Y", "Z"}));
    model.clearPlan();
    // Clearing a plan that is already empty still signals. The four entries are the new duration,
    // the removal and both clears.
    model.clearPlan();
    QCOMPARE(log.take(), QStringList(4, "planChanged"));
}

// A template stores preset ids, minutes and order but no names, so loading one picks up a rename,
// unlike a plan that already holds its copies.
void TestRightNowViewModel::templatesRoundTrip()
{
    RightNowViewModel model;
    const int read = makePreset(model, "Read", 30);
    const int walk = makePreset(model, "Walk", 15);
    SignalLog log(model);
    // Both saves are ignored without a signal or an error message, one with a blank name and both
    // with an empty plan.
    model.saveAsTemplate("   ");
    model.saveAsTemplate("Empty plan");
    QCOMPARE(log.take(), QStringList());

    model.addToPlan(walk, 10);
    model.addToPlan(read);
    model.addToPlan(walk);
    model.saveAsTemplate("  Evening  ");
    QCOMPARE(column("SELECT name || '|' || IFNULL(description, 'NULL') FROM plan_templates"),
             QStringList{"Evening|NULL"});
    // The minutes come from the plan, not the preset: Walk was added with 10, then with its
    // default of 15, and Read with its default of 30. The same preset may appear twice, and the
    // total is 10 + 30 + 15 = 55.
    QCOMPARE(column("SELECT preset_task_id || ':' || duration_minutes || ':' || sort_order "
                    "FROM plan_template_items ORDER BY sort_order"),
             (QStringList{QString("%1:10:0").arg(walk), QString("%1:30:1").arg(read),
                          QString("%1:15:2").arg(walk)}));
    const QVariantMap saved = model.templates().first().toMap();
    QCOMPARE(saved.value("itemCount").toInt(), 3);
    QCOMPARE(saved.value("totalMinutes").toInt(), 55);
    QCOMPARE(saved.value("description").toString(), "");

    // Loading names the items as the presets are named now.
    model.updatePreset(walk, {{"name", "Stroll"}});
    model.clearPlan();
    log.take();
    // An unknown template id is ignored silently and leaves the plan alone.
    model.loadTemplate(saved.value("id").toInt() + 1000);
    QCOMPARE(log.take(), QStringList());
    model.loadTemplate(saved.value("id").toInt());
    QCOMPARE(planNames(model), (QStringList{"Stroll", "Read", "Stroll"}));
    QCOMPARE(model.totalPlannedMinutes(), 55);

    model.deleteTemplate(saved.value("id").toInt());
    QVERIFY(model.templates().isEmpty());
    QCOMPARE(log.take(), (QStringList{"planChanged", "templatesChanged"}));

    // A failed item insert leaves no half-saved template.
    addFailTrigger("fail_insert", "BEFORE INSERT ON plan_template_items WHEN NEW.sort_order = 2");
    // The loaded plan still has three items, numbered 0 to 2, so the insert of the last one is
    // refused. The count of 0 shows that the model also takes back the template row, which the
    // trigger by itself would not undo.
    model.saveAsTemplate("Broken");
    QCOMPARE(log.take(), QStringList{"error:Couldn't save the template. Nothing was saved."});
    QCOMPARE(count("SELECT COUNT(*) FROM plan_templates"), 0);
}

// presetUsage() counts a template or session once, however many of its items use the preset, but
// counts plan items one by one. "Mixed" and the past session hold the preset twice and count once
// each, while the plan's two items count as 2. "Only gone" is the one template that would be left
// empty.
void TestRightNowViewModel::deletingAPresetInUse()
{
    RightNowViewModel model;
    const int gone = makePreset(model, "Gone", 10);
    const int other = makePreset(model, "Other", 20);
    model.addToPlan(gone);
    model.saveAsTemplate("Only gone");
    model.addToPlan(other);
    model.addToPlan(gone);
    model.saveAsTemplate("Mixed");
    // One past session that used it.
    model.startSession();
    // The session has to end before the delete, which is refused while one exists. Abandoning
    // keeps the three plan items, so the next add makes four.
    model.abandonSession();
    model.addToPlan(other);
    // The plan is now: gone, other, gone, other.

    QCOMPARE(model.presetUsage(gone), (QVariantMap{{"templateCount", 2},
                                                   {"emptiedTemplateCount", 1},
                                                   {"sessionCount", 1},
                                                   {"planItemCount", 2}}));
    SignalLog log(model);
    // Deleting removes the preset's items from the plan, the templates and past sessions. A
    // template left with no items goes too, while "Mixed" keeps one of its three. The session row
    // itself stays.
    model.deletePreset(gone);
    QCOMPARE(log.take(), (QStringList{"planChanged", "presetsChanged", "templatesChanged"}));
    QCOMPARE(planNames(model), (QStringList{"Other", "Other"}));
    QCOMPARE(model.templates().size(), 1);
    const QVariantMap mixed = model.templates().first().toMap();
    QCOMPARE(mixed.value("name").toString(), "Mixed");
    QCOMPARE(mixed.value("itemCount").toInt(), 1);
    QCOMPARE(count("SELECT COUNT(*) FROM plan_sessions"), 1);
    QCOMPARE(column("SELECT preset_task_id FROM plan_session_items"),
             QStringList{QString::number(other)});

    // A second delete of the same id reports an error, whereas updatePreset() ignores an unknown
    // id silently.
    model.deletePreset(gone);
    QCOMPARE(log.take(), QStringList{"error:Couldn't delete the preset."});
    QCOMPARE(model.presetTasks().size(), 1);
}

// While a session is running or paused, the plan and the presets it may use must not change,
// because the session works from them.
void TestRightNowViewModel::planLockedWhileASessionExists()
{
    RightNowViewModel model;
    const int a = makePreset(model, "A", 10);
    const int b = makePreset(model, "B", 20);
    model.addToPlan(a);
    model.addToPlan(b);
    model.saveAsTemplate("Pair");
    const int templateId = model.templates().first().toMap().value("id").toInt();
    model.startSession();
    // The same calls are made in both states. The log is created after the pause, so the signals
    // of pausing are not in it.
    for (bool paused : {false, true}) {
        if (paused)
            model.pauseSession();
        SignalLog log(model);
        model.addToPlan(a);
        model.removeFromPlan(0);
        model.reorderPlan(0, 1);
        model.setItemDuration(0, 3);
        model.clearPlan();
        model.loadTemplate(templateId);
        model.startSession();
        model.deletePreset(a);
        // Eight calls are refused but there is just one entry, so seven of them do nothing
        // silently. The checks below show that plan, minutes and presets are unchanged.
        QCOMPARE(log.take(), QStringList{"error:Finish or abandon the current session first."});
        QCOMPARE(planNames(model), (QStringList{"A", "B"}));
        QCOMPARE(model.totalPlannedMinutes(), 30);
        QCOMPARE(model.presetTasks().size(), 2);
    }
    // Templates and presets stay editable.
    model.saveAsTemplate("During");
    model.createPreset({{"name", "C"}});
    QCOMPARE(model.templates().size(), 2);
    QCOMPARE(model.presetTasks().size(), 3);
    // Still one row, so the repeated startSession() calls wrote nothing.
    QCOMPARE(count("SELECT COUNT(*) FROM plan_sessions"), 1);
}

// Follows a whole session of 1 + 2 minutes and checks signals, rows and getters at each stage,
// including the order in which signals go out when an item or the session ends.
void TestRightNowViewModel::twoItemPlanRunsToCompletion()
{
    RightNowViewModel model;
    model.addToPlan(makePreset(model, "Focus"), 1);
    model.addToPlan(makePreset(model, "Break"), 2);
    SignalLog log(model);
    model.startSession();
    QCOMPARE(log.take(), (QStringList{"sessionStateChanged", "currentTaskChanged", "timerTick"}));
    QCOMPARE(sessionRows(), QStringList{"active 3 0 0"});
    QCOMPARE(itemRows(), (QStringList{"active -", "pending -"}));
    QCOMPARE(count("SELECT COUNT(*) FROM plan_sessions WHERE template_id IS NULL"), 1);
    // Just the first item has begun, so one row has a start time.
    QCOMPARE(count("SELECT COUNT(*) FROM plan_session_items WHERE started_at IS NOT NULL"), 1);
    QCOMPARE(model.remainingSeconds(), 60);
    QCOMPARE(model.nextTask().value("name").toString(), "Break");
    QCOMPARE(model.currentTask().value("remainingSeconds").toInt(), 60);

    // One timerTick per whole second of item time, not per tick.
    tickAfter(model, 250);
    tickAfter(model, 250);
    tickAfter(model, 250);
    tickAfter(model, 250);
    QCOMPARE(log.take(), QStringList{"timerTick"});
    QCOMPARE(model.elapsedSeconds(), 1);
    // Brings the item to 1,000 + 58,500 = 59,500 ms. The half second left still reads as 1 in
    // whole seconds, while both progress values use milliseconds: 59,500 of 60,000 for the item
    // and of 180,000 for the session.
    tickAfter(model, 58500);
    QCOMPARE(model.remainingSeconds(), 1);
    QCOMPARE(model.taskProgress(), 59500.0 / 60000.0);
    QCOMPARE(model.sessionProgress(), 59500.0 / 180000.0);

    // The handler sees the session already on the next item.
    int indexInHandler = -2;
    // The index variable starts at -2 because -1 already means "no current item"; a handler that
    // was never called would show up as -2.
    connect(&model, &RightNowViewModel::taskCompleted, this,
            [&] { indexInHandler = model.currentTaskIndex(); });
    log.take();
    // The last 500 ms bring the item to exactly 60,000 ms, which is enough to complete it.
    // taskCompleted comes last, after the index and the rows have moved on.
    tickAfter(model, 500);
    QCOMPARE(log.take(), (QStringList{"currentTaskChanged", "timerTick", "taskCompleted:Focus"}));
    QCOMPARE(indexInHandler, 1);
    QCOMPARE(itemRows(), (QStringList{"completed 1", "active -"}));
    QCOMPARE(model.elapsedSeconds(), 0);
    QVERIFY(model.nextTask().isEmpty());

    QSignalSpy completed(&model, &RightNowViewModel::sessionCompleted);
    // The last item ends the session as well. sessionCompleted goes out before taskCompleted here,
    // and by then the index is -1.
    tickAfter(model, 120000);
    QCOMPARE(log.take(), (QStringList{"sessionStateChanged", "currentTaskChanged", "timerTick",
                                      "sessionCompleted", "taskCompleted:Break"}));
    QCOMPARE(indexInHandler, -1);
    QCOMPARE(sessionRows(), QStringList{"completed 3 3 1"});
    QCOMPARE(itemRows(), (QStringList{"completed 1", "completed 2"}));
    const QVariantMap stats = {{"status", "completed"},   {"totalPlannedMinutes", 3},
                               {"totalActualMinutes", 3}, {"tasksCompleted", 2},
                               {"tasksSkipped", 0},       {"totalTasks", 2}};
    QCOMPARE(completed.first().first().toMap(), stats);
    QCOMPARE(model.sessionStats(), stats);
    QVERIFY(!model.isSessionActive());
    QCOMPARE(model.currentTaskIndex(), -1);
    QCOMPARE(model.sessionProgress(), 0.0);
    // Finishing doesn't empty the plan, so the same plan can be started again.
    QCOMPARE(planNames(model), (QStringList{"Focus", "Break"}));

    // A new start forgets the last statistics without a signal.
    model.startSession();
    QVERIFY(model.sessionStats().isEmpty());
    model.abandonSession();
}

// Paused time must not reach the elapsed time, whether it is read between ticks or after one.
// Pausing twice or resuming twice signals once.
void TestRightNowViewModel::pausedTimeIsNotCounted()
{
    RightNowViewModel model;
    model.addToPlan(makePreset(model, "Essay"), 10);
    model.addToPlan(makePreset(model, "Rest"), 5);
    model.startSession();
    tickAfter(model, 10000);
    SignalLog log(model);
    model.pauseSession();
    model.pauseSession();
    QCOMPARE(log.take(), (QStringList{"sessionStateChanged", "timerTick"}));
    QVERIFY(model.isPaused());
    // The clock moves without a tick, so this checks that the getter itself leaves out the pause.
    // The tick after it checks that a stray timer call adds nothing either.
    Clock::setNow(Clock::now().addSecs(300));
    QCOMPARE(model.elapsedSeconds(), 10);
    QMetaObject::invokeMethod(&model, "onTimerTick");
    QCOMPARE(model.elapsedSeconds(), 10);
    model.resumeSession();
    model.resumeSession();
    QCOMPARE(log.take(), (QStringList{"sessionStateChanged", "timerTick"}));
    // 10 s before the pause and 5 s after it give 15; the 300 s between are left out.
    tickAfter(model, 5000);
    QCOMPARE(model.elapsedSeconds(), 15);

    // Moving on while paused stays paused on the next item.
    model.pauseSession();
    model.completeCurrentTask();
    QVERIFY(model.isPaused());
    QCOMPARE(model.currentTaskIndex(), 1);
    QCOMPARE(model.taskProgress(), 0.0);
    Clock::setNow(Clock::now().addSecs(600));
    QCOMPARE(model.elapsedSeconds(), 0);
    model.abandonSession();
    // The 15 is the planned 10 + 5 minutes. The 15 seconds spent on the first item round to 0
    // minutes.
    QCOMPARE(sessionRows(), QStringList{"abandoned 15 0 1"});
    QCOMPARE(model.sessionStats().value("totalActualMinutes").toInt(), 0);
}

// A half minute or more rounds up: 29,999 ms gives 0, 30,000 gives 1, 89,999 still 1 and 90,000
// gives 2. The 40 days are 3,456,000,000 ms, above the 32-bit limit of 2,147,483,647, and make 40
// x 1,440 = 57,600 minutes. The cast on the first factor keeps the product in 64 bits.
void TestRightNowViewModel::minutesRoundHalfUp_data()
{
    QTest::addColumn<qint64>("elapsedMs");
    QTest::addColumn<int>("minutes");
    QTest::newRow("29 s") << qint64(29000) << 0;
    QTest::newRow("29.999 s") << qint64(29999) << 0;
    QTest::newRow("30 s") << qint64(30000) << 1;
    QTest::newRow("89.999 s") << qint64(89999) << 1;
    QTest::newRow("90 s") << qint64(90000) << 2;
    // Past what minutes x 60,000 can hold in 32 bits.
    QTest::newRow("40 days") << qint64(40) * 24 * 3600 * 1000 << 57600;
}

void TestRightNowViewModel::minutesRoundHalfUp()
{
    QFETCH(qint64, elapsedMs);
    QFETCH(int, minutes);
    RightNowViewModel model;
    // 100,000 minutes is about 69 days, longer than the longest row. The tick therefore can't
    // complete the item by itself, and completeCurrentTask() does it with the exact time given.
    model.addToPlan(makePreset(model, "Long"), 100000);
    model.startSession();
    tickAfter(model, elapsedMs);
    model.completeCurrentTask();
    QCOMPARE(itemRows(), QStringList{QString("completed %1").arg(minutes)});
    QCOMPARE(model.sessionStats().value("totalActualMinutes").toInt(), minutes);
}

// The completed item keeps its 3 minutes. The current one is skipped but keeps the 2 already
// spent, and the two not yet begun are skipped with 0, so the total is 5 with three skipped.
void TestRightNowViewModel::abandonOnSecondOfFour()
{
    RightNowViewModel model;
    for (const char *name : {"One", "Two", "Three", "Four"})
        model.addToPlan(makePreset(model, QString::fromLatin1(name)), 10);
    model.startSession();
    tickAfter(model, 3 * 60000);
    model.completeCurrentTask();
    tickAfter(model, 2 * 60000);
    SignalLog log(model);
    model.abandonSession();
    QCOMPARE(log.take(), (QStringList{"sessionStateChanged", "currentTaskChanged", "timerTick",
                                      "sessionCompleted"}));
    QCOMPARE(itemRows(), (QStringList{"completed 3", "skipped 2", "skipped 0", "skipped 0"}));
    QCOMPARE(sessionRows(), QStringList{"abandoned 40 5 1"});
    QCOMPARE(model.sessionStats(), (QVariantMap{{"status", "abandoned"},
                                                {"totalPlannedMinutes", 40},
                                                {"totalActualMinutes", 5},
                                                {"tasksCompleted", 1},
                                                {"tasksSkipped", 3},
                                                {"totalTasks", 4}}));
    // With no session left, abandoning again does nothing and sends nothing.
    model.abandonSession();
    QCOMPARE(log.take(), QStringList());
}

// A skip sends no taskCompleted, even for the last item. A session that runs off the end of its
// plan counts as completed although both items were skipped; only abandonSession() marks it
// abandoned.
void TestRightNowViewModel::skippingTheLastItemEndsTheSession()
{
    RightNowViewModel model;
    model.addToPlan(makePreset(model, "First"), 5);
    model.addToPlan(makePreset(model, "Last"), 5);
    model.startSession();
    SignalLog log(model);
    model.skipCurrentTask();
    QCOMPARE(log.take(), (QStringList{"currentTaskChanged", "timerTick"}));
    // 45 s round up to 1 minute, which a skipped item keeps and the session total includes.
    tickAfter(model, 45000);
    log.take();
    model.skipCurrentTask();
    QCOMPARE(log.take(), (QStringList{"sessionStateChanged", "currentTaskChanged", "timerTick",
                                      "sessionCompleted"}));
    QCOMPARE(itemRows(), (QStringList{"skipped 0", "skipped 1"}));
    QCOMPARE(sessionRows(), QStringList{"completed 10 1 1"});
    QCOMPARE(model.sessionStats().value("tasksSkipped").toInt(), 2);
}

void TestRightNowViewModel::clockJumps()
{
    RightNowViewModel model;
    model.addToPlan(makePreset(model, "Lab"), 30);
    model.addToPlan(makePreset(model, "Notes"), 30);
    model.startSession();
    tickAfter(model, 60000);
    // An hour backwards neither adds nor takes away time. Counting goes on from the new clock
    // value, so the next 10 s make 60 + 10 = 70.
    tickAfter(model, -3600 * 1000);
    QCOMPARE(model.elapsedSeconds(), 60);
    tickAfter(model, 10000);
    QCOMPARE(model.elapsedSeconds(), 70);

    QSignalSpy completed(&model, &RightNowViewModel::taskCompleted);
    // One tick ends at most one item. The jump brings Lab to 3,670 s, recorded as 61 minutes and
    // not cut to the planned 30. The 1,870 s beyond the plan would be enough to finish Notes too,
    // so staying at index 1 shows they are not carried over.
    tickAfter(model, 3600 * 1000);
    QCOMPARE(completed.count(), 1);
    QCOMPARE(model.currentTaskIndex(), 1);
    QCOMPARE(itemRows().first(), "completed 61");
}

void TestRightNowViewModel::startDropsItemsOfDeletedPresets()
{
    RightNowViewModel model;
    const int first = makePreset(model, "First");
    const int kept = makePreset(model, "Kept");
    const int third = makePreset(model, "Third");
    for (int id : {first, kept, third})
        model.addToPlan(id);
    // Deleting by SQL leaves the items in the model's plan, which deletePreset() would have
    // removed. Only then does startSession() find items without a preset.
    exec(QStringLiteral("DELETE FROM preset_tasks WHERE id IN (%1, %2)").arg(first).arg(third));
    SignalLog log(model);
    model.startSession();
    // The first start removes the two items and stops, so the plan can be looked over before
    // anything is recorded. The second start runs with what is left.
    QCOMPARE(log.take(), (QStringList{"planChanged",
                                      "error:2 plan items used deleted presets and were removed. "
                                      "Check the plan, then start."}));
    QCOMPARE(planNames(model), QStringList{"Kept"});
    QCOMPARE(count("SELECT COUNT(*) FROM plan_sessions"), 0);
    model.startSession();
    QVERIFY(model.isSessionActive());
    model.abandonSession();

    model.addToPlan(makePreset(model, "Soon gone"));
    exec("DELETE FROM preset_tasks WHERE name = 'Soon gone'");
    log.take();
    model.startSession();
    // One item gets the singular wording. last() is used because planChanged goes out before the
    // error.
    QCOMPARE(log.take().last(), "error:1 plan item used a deleted preset and was removed. Check "
                                "the plan, then start.");
}

void TestRightNowViewModel::failedStartSavesNothing()
{
    RightNowViewModel model;
    model.addToPlan(makePreset(model, "A"), 5);
    model.addToPlan(makePreset(model, "B"), 5);
    // The first item's insert is let through and the second refused, so zero rows in both tables
    // show that the session and its first item were taken back.
    addFailTrigger("fail_insert", "BEFORE INSERT ON plan_session_items WHEN NEW.sort_order = 1");
    SignalLog log(model);
    model.startSession();
    QCOMPARE(log.take(), QStringList{"error:Couldn't start the session. Nothing was saved."});
    QVERIFY(!model.isSessionActive());
    QCOMPARE(count("SELECT COUNT(*) FROM plan_sessions"), 0);
    QCOMPARE(count("SELECT COUNT(*) FROM plan_session_items"), 0);
}

// A failed status write must not stop the session: the model moves on in memory, reports the error
// and stores the correct statuses when the session ends.
void TestRightNowViewModel::failedWritesAreReportedAndRepaired()
{
    RightNowViewModel model;
    model.addToPlan(makePreset(model, "Flaky"), 5);
    model.addToPlan(makePreset(model, "Fine"), 5);
    model.startSession();
    tickAfter(model, 120000);
    addFailTrigger("fail_item", "BEFORE UPDATE OF status ON plan_session_items");
    SignalLog log(model);
    model.completeCurrentTask();
    const QString progressError = "error:Couldn't save the session's progress. It will be saved "
                                  "again when the session ends.";
    // Completing an item tries two status writes, and each refusal is reported. The usual signals
    // still follow.
    QCOMPARE(log.take(), (QStringList{progressError, progressError, "currentTaskChanged",
                                      "timerTick", "taskCompleted:Flaky"}));
    // The status is still the last one stored, while the 2 minutes are there because a running
    // item's minutes are saved along the way.
    QCOMPARE(itemRows().first(), "active 2");

    // The end of the session writes what the failed writes missed.
    exec("DROP TRIGGER temp.fail_item");
    model.completeCurrentTask();
    // Entry 3 follows the three state signals directly, so no error came before the end of the
    // session this time.
    QCOMPARE(log.take().at(3), "sessionCompleted");
    QCOMPARE(itemRows(), (QStringList{"completed 2", "completed 0"}));
    QCOMPARE(sessionRows(), QStringList{"completed 10 2 1"});
}

// When the end can't be stored, the error takes the place of sessionCompleted and no statistics
// are kept, yet the session is over in memory and taskCompleted is still sent. The inner block
// destroys this model before the next one is built.
void TestRightNowViewModel::failedEndShowsNoSummary()
{
    {
        RightNowViewModel model;
        model.addToPlan(makePreset(model, "Only"), 5);
        model.startSession();
        tickAfter(model, 60000);
        addFailTrigger("fail_end", "BEFORE UPDATE OF finished_at ON plan_sessions");
        SignalLog log(model);
        model.completeCurrentTask();
        QCOMPARE(log.take(), (QStringList{"sessionStateChanged", "currentTaskChanged", "timerTick",
                                          "error:Couldn't save the end of the session. Its "
                                          "record will be closed the next time Tandry starts.",
                                          "taskCompleted:Only"}));
        QVERIFY(model.sessionStats().isEmpty());
        QVERIFY(!model.isSessionActive());
        // The row still reads as active with no end time, which is what the next model looks for
        // when it is built.
        QCOMPARE(sessionRows(), QStringList{"active 5 1 0"});
        // The trigger must go before the next model is built, because closing the row sets
        // finished_at.
        exec("DROP TRIGGER temp.fail_end");
    }
    // The next start closes the row; every item was done, so it counts as completed.
    RightNowViewModel nextRun;
    QCOMPARE(sessionRows(), QStringList{"completed 5 1 1"});
    QCOMPARE(itemRows(), QStringList{"completed 1"});
}

void TestRightNowViewModel::quitRecordsTheRunningSession_data()
{
    QTest::addColumn<bool>("quitSignal");
    QTest::newRow("application quits") << true;
    QTest::newRow("model destroyed") << false;
}

// A session still open at exit is recorded as abandoned, both on the application's quit signal and
// on destruction of the model. The model is on the heap so that the second case can delete it in
// the middle of the test.
void TestRightNowViewModel::quitRecordsTheRunningSession()
{
    QFETCH(bool, quitSignal);
    auto *model = new RightNowViewModel;
    model->addToPlan(makePreset(*model, "Write"), 30);
    model->addToPlan(makePreset(*model, "Edit"), 30);
    model->addToPlan(makePreset(*model, "Send"), 30);
    model->startSession();
    tickAfter(*model, 5 * 60000);
    model->completeCurrentTask();
    for (int second = 0; second < 3 * 60; ++second)
        tickAfter(*model, 1000);
    // While it runs the rows already hold the minutes so far, in case the program dies.
    QCOMPARE(sessionRows(), QStringList{"active 90 8 0"});
    QCOMPARE(itemRows(), (QStringList{"completed 5", "active 3", "pending -"}));
    // The second item is now at 3 min 20 s, which still rounds to 3. The paused hour that follows
    // must not be counted, so the total stays at 5 + 3 = 8.
    tickAfter(*model, 20000);
    model->pauseSession();
    Clock::setNow(Clock::now().addSecs(3600));

    // Sending the signal by name lets the model react while the test keeps running. In the other
    // case the pointer is set to null, so the later delete does nothing.
    if (quitSignal)
        QVERIFY(QMetaObject::invokeMethod(qApp, "aboutToQuit"));
    else
        delete std::exchange(model, nullptr);
    QCOMPARE(sessionRows(), QStringList{"abandoned 90 8 1"});
    QCOMPARE(itemRows(), (QStringList{"completed 5", "skipped 3", "skipped 0"}));
    // In the quit case the model has already closed its session; the last check shows that
    // destroying it afterwards leaves the row as it was.
    delete model;

    RightNowViewModel nextRun;
    QCOMPARE(count("SELECT COUNT(*) FROM plan_sessions WHERE status = 'active'"), 0);
    QCOMPARE(sessionRows(), QStringList{"abandoned 90 8 1"});
}

// Session 1 has unfinished items and becomes abandoned: its active item keeps 2 minutes and the
// NULL of the pending one turns into 0. Session 2 has all items done and becomes completed.
// Session 3 wasn't active, so it is left alone, even without an end time.
void TestRightNowViewModel::staleSessionsAreClosedAtStart()
{
    // Rows as a run that died mid-session leaves them.
    RightNowViewModel seed;
    // This model only serves to create a preset for the rows. It is built before they are
    // inserted, so it can't close them itself.
    const int preset = makePreset(seed, "Any");
    QVERIFY(exec(QStringLiteral(
        "INSERT INTO plan_sessions (id, status, total_planned_minutes, total_actual_minutes) "
        "VALUES (1, 'active', 30, 7), (2, 'active', 20, 20), (3, 'completed', 5, 5)")));
    QVERIFY(exec(QStringLiteral("INSERT INTO plan_session_items (session_id, preset_task_id, "
                                "planned_minutes, actual_minutes, status, sort_order) VALUES "
                                "(1, %1, 10, 5, 'completed', 0), (1, %1, 10, 2, 'active', 1), "
                                "(1, %1, 10, NULL, 'pending', 2), (2, %1, 20, 20, 'completed', 0), "
                                "(3, %1, 5, 5, 'completed', 0)")
                     .arg(preset)));
    // Has to be registered before the model is built, since the message comes from its
    // construction. The test also fails if the message never appears, so the count of 2 is checked
    // as well.
    QTest::ignoreMessage(QtInfoMsg, "Closed 2 focus session(s) left unfinished by an earlier run");
    RightNowViewModel nextRun;
    QCOMPARE(sessionRows(),
             (QStringList{"abandoned 30 7 1", "completed 20 20 1", "completed 5 5 0"}));
    QCOMPARE(itemRows(),
             (QStringList{"completed 5", "skipped 2", "skipped 0", "completed 20", "completed 5"}));
}

// After the data is replaced, the model must drop its plan and running session without writing,
// because the rows they refer to are gone. No sessionCompleted is sent, as there is nothing left
// to record.
void TestRightNowViewModel::reloadAfterDataChange()
{
    RightNowViewModel model;
    model.addToPlan(makePreset(model, "Before"), 5);
    model.saveAsTemplate("Old");
    model.startSession();
    tickAfter(model, 30000);

    // The whole content replaced behind the model's back.
    exec("DELETE FROM plan_sessions");
    exec("DELETE FROM plan_templates");
    exec("DELETE FROM preset_tasks");
    exec("INSERT INTO preset_tasks (name, default_minutes, sort_order) VALUES ('Imported', 5, 0)");
    SignalLog log(model);
    model.reloadAfterDataChange();
    QCOMPARE(log.take(), (QStringList{"presetsChanged", "templatesChanged", "planChanged",
                                      "sessionStateChanged", "currentTaskChanged", "timerTick"}));
    QVERIFY(!model.isSessionActive());
    QCOMPARE(model.currentTaskIndex(), -1);
    QCOMPARE(model.planItemCount(), 0);
    QVERIFY(model.templates().isEmpty());
    QCOMPARE(model.presetTasks().size(), 1);
    QCOMPARE(model.presetTasks().first().toMap().value("name").toString(), "Imported");
    // A late timer call must find no session: it sends no signal and creates no row.
    tickAfter(model, 60000);
    QCOMPARE(log.take(), QStringList());
    QCOMPARE(count("SELECT COUNT(*) FROM plan_sessions"), 0);
}

// The .moc include below is needed because a Q_OBJECT class is defined in a .cpp, and it must come
// after that class.
TANDRY_TEST_MAIN(TestRightNowViewModel)
#include "tst_right_now_view_model.moc"

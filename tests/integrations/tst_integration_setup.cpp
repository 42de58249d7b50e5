/*
 * Runs the integration set-up against the planner database and checks what it publishes, who owns
 * the objects and which view models reload when an importer reports changed rows. One test passes
 * a real QML engine; the others pass a recorder that stores each published name and object. The
 * reload tests emit importedItemsChanged() by hand, so the path from signal to categories to
 * reload runs without a download. Imported rows are planted by SQL without a category, which makes
 * the categorising step visible as a count that falls to zero.
 */
#include "integrations/CanvasSync.h"
#include "integrations/IntegrationSetup.h"
#include "integrations/ScheduleImporter.h"
#include "integrations/SyllabusImporter.h"
#include "models/EventViewModel.h"
#include "models/TaskViewModel.h"
#include "tests/common/TestMain.h"
#include "tests/models/ModelTestSupport.h"

#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QSignalSpy>

using namespace ModelTest;

namespace {

const NewYorkZone newYorkZone;

// What the set-up published, in order.
struct Published
{
    // Parallel lists: the object at an index was published under the name at the same index, so
    // both are appended together.
    QStringList names;
    QList<QObject *> objects;

    // The returned function captures this, so the Published object must stay in place for as long
    // as the set-up may call it.
    PublishObject recorder()
    {
        return [this](const QString &name, QObject *object) {
            names.append(name);
            objects.append(object);
        };
    }
    CanvasSync *canvasSync() const
    {
        // An unknown name gives index -1, for which QList::value() returns a null pointer. The
        // cast passes null on, so null means either not published or of another class.
        return qobject_cast<CanvasSync *>(
            objects.value(names.indexOf(QStringLiteral("canvasSync"))));
    }
    QObject *object(const char *name) const { return objects.value(names.indexOf(name)); }
};

void addUncategorisedImports()
{
    // The row count makes the external ids differ: the first task in an empty table gets 'a0', the
    // next 'a1'.
    exec(QStringLiteral("INSERT INTO tasks (title, source, external_id) VALUES ('Essay', 'canvas', "
                        "'a' || (SELECT COUNT(*) FROM tasks))"));
    exec(QStringLiteral("INSERT INTO events (title, start_time, end_time, source, external_id) "
                        "VALUES ('Lecture', '2024-01-11T09:00:00', '2024-01-11T10:00:00', "
                        "'canvas', 'e' || (SELECT COUNT(*) FROM events))"));
}

int uncategorisedImports()
{
    // Adds up both tables, so 0 means that every imported task and event has a category. Rows
    // without a source are not counted.
    return count(QStringLiteral("SELECT (SELECT COUNT(*) FROM tasks WHERE source IS NOT NULL AND "
                                "category_id IS NULL) + (SELECT COUNT(*) FROM events WHERE source "
                                "IS NOT NULL AND category_id IS NULL)"));
}

} // namespace

class TestIntegrationSetup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void servicesArePublishedAndCategoriesApplied();
    void feedSyncReloadsTasksThenEvents();
    void missingTaskListStillReloadsEvents();
    void importersReloadWhatTheyWrite();
    void storedFeedSyncsSoonAfterStart();
};

void TestIntegrationSetup::initTestCase()
{
    TandryTest::ScriptErrorGuard::install();
    QVERIFY(openDatabase());
}

void TestIntegrationSetup::init()
{
    clearPlannerRows();
    // A feed address left behind by one test would make the next registerIntegrations() start a
    // sync of its own.
    exec(QStringLiteral("DELETE FROM user_settings WHERE key LIKE 'canvas.%'"));
}

void TestIntegrationSetup::servicesArePublishedAndCategoriesApplied()
{
    addUncategorisedImports();
    // Declared before the engine and therefore destroyed after it, so the published children of
    // application outlive the QML context that refers to them.
    QObject application;
    QQmlApplicationEngine engine;
    // Both view models may be null: the services are still published, and rows already in the
    // database get their categories during this call, without any signal.
    registerIntegrations(engine, &application, nullptr, nullptr);
    auto *sync = engine.rootContext()->contextProperty("canvasSync").value<QObject *>();
    QVERIFY(qobject_cast<CanvasSync *>(sync));
    QCOMPARE(sync->parent(), &application);
    QVERIFY(!qobject_cast<CanvasSync *>(sync)->isSyncing());
    QCOMPARE(uncategorisedImports(), 0);
}

void TestIntegrationSetup::feedSyncReloadsTasksThenEvents()
{
    QObject application;
    auto *events = new EventViewModel(&application);
    auto *tasks = new TaskViewModel(&application);
    Published published;
    registerIntegrations(published.recorder(), &application, events, tasks);
    QCOMPARE(published.names.first(), QStringLiteral("canvasSync"));
    QVERIFY(published.canvasSync());

    QStringList reloads;
    connect(tasks, &TaskViewModel::tasksChanged, this, [&] { reloads.append("tasks"); });
    // Notes whether the categories were in place at the moment of the reload; a reload that came
    // too early would appear in the list under the other text.
    connect(events, &EventViewModel::eventsChanged, this, [&] {
        reloads.append(uncategorisedImports() == 0 ? "events" : "events before categories");
    });
    // Added after the set-up, so only the reaction to the signal can give these rows a category.
    addUncategorisedImports();
    // Everything happens inside the emit: the comparisons follow at once, with no event loop in
    // between.
    emit published.canvasSync()->importedItemsChanged();
    QCOMPARE(reloads, QStringList({"tasks", "events"}));
    QCOMPARE(uncategorisedImports(), 0);
    QCOMPARE(tasks->totalCount(), 1);
}

void TestIntegrationSetup::missingTaskListStillReloadsEvents()
{
    QObject application;
    auto *events = new EventViewModel(&application);
    Published published;
    registerIntegrations(published.recorder(), &application, events, nullptr);
    QSignalSpy reloaded(events, &EventViewModel::eventsChanged);
    addUncategorisedImports();
    emit published.canvasSync()->importedItemsChanged();
    QCOMPARE(reloaded.size(), 1);
    QCOMPARE(uncategorisedImports(), 0);
}

void TestIntegrationSetup::importersReloadWhatTheyWrite()
{
    QObject application;
    auto *events = new EventViewModel(&application);
    auto *tasks = new TaskViewModel(&application);
    Published published;
    registerIntegrations(published.recorder(), &application, events, tasks);
    // Compares the whole list, so the order of publishing is fixed too.
    QCOMPARE(published.names, QStringList({"canvasSync", "scheduleImporter", "syllabusImporter"}));
    auto *schedule = qobject_cast<ScheduleImporter *>(published.object("scheduleImporter"));
    auto *syllabus = qobject_cast<SyllabusImporter *>(published.object("syllabusImporter"));
    QVERIFY(schedule && syllabus);
    QCOMPARE(schedule->parent(), &application);
    QCOMPARE(syllabus->parent(), &application);

    // The spies are attached after the set-up, so reloads during registration would not be
    // counted.
    QSignalSpy eventReloads(events, &EventViewModel::eventsChanged);
    QSignalSpy taskReloads(tasks, &TaskViewModel::tasksChanged);
    exec(QStringLiteral("INSERT INTO events (title, start_time, end_time, source, external_id) "
                        "VALUES ('Shift', '2024-01-11T09:00:00', '2024-01-11T17:00:00', "
                        "'starbucks', 'shift-2024-01-11')"));
    // A schedule import reloads events and leaves the task list alone. The planted shift must also
    // have reached the Work category, which the join below looks up by name.
    emit schedule->importedItemsChanged();
    QCOMPARE(eventReloads.size(), 1);
    QCOMPARE(taskReloads.size(), 0);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM events e JOIN categories c ON "
                                  "c.id = e.category_id WHERE c.name = 'Work'")),
             1);
    emit syllabus->importedItemsChanged();
    // Still 1 from the schedule import above: the syllabus importer adds a task reload only.
    QCOMPARE(eventReloads.size(), 1);
    QCOMPARE(taskReloads.size(), 1);
}

void TestIntegrationSetup::storedFeedSyncsSoonAfterStart()
{
    // The address points at this machine, so no outside server is involved, and the sync is
    // expected to end in a failed download.
    IntegrationStore(Database::instance().connection())
        .setSetting(QStringLiteral("canvas.feedUrl"),
                    QStringLiteral("https://127.0.0.1:9/feeds/calendars/user_abc.ics"));
    QObject application;
    Published published;
    registerIntegrations(published.recorder(), &application, nullptr, nullptr);
    CanvasSync *sync = published.canvasSync();
    QSignalSpy syncing(sync, &CanvasSync::syncingChanged);
    // Keeps the event loop running for four seconds to show that the start is delayed: no sync may
    // begin in that time, and one must finish within the ten seconds after it.
    QTest::qWait(4000);
    QCOMPARE(syncing.size(), 0);
    // Has to be registered before the warning is logged. QtTest also fails the test if the message
    // does not arrive.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^CanvasSync: feed download failed:"));
    QSignalSpy finished(sync, &CanvasSync::syncFinished);
    QVERIFY(finished.wait(10000));
    QVERIFY(syncing.size() >= 2); // started, then ended
}

TANDRY_TEST_MAIN(TestIntegrationSetup)
#include "tst_integration_setup.moc"

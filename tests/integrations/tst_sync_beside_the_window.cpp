// The feed sync and the schedule import beside the real window: what the user saves, edits and
// deletes while they run is stored, none of it lost or overwritten, and quitting during a sync
// does not wait for it.
#include "data/TextBounds.h"
#include "integrations/CanvasKeys.h"
#include "integrations/CanvasSync.h"
#include "models/Clock.h"
#include "tests/common/FeedBuilder.h"
#include "tests/common/LocalHttpsServer.h"
#include "tests/common/PlannerWindow.h"
#include "tests/common/TestMain.h"
#include "tests/integrations/PdfFixtures.h"
#include "tests/models/ModelTestSupport.h"

#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

using namespace ModelTest;
using TandryTest::PlannerWindow;

namespace {

const NewYorkZone newYorkZone;

// Big enough that the sync's steps run for a good while after the window's first save.
constexpr int feedItems = 8000;

QString path(int n)
{
    return QStringLiteral("/feeds/calendars/feed_%1.ics").arg(n);
}

LocalHttpsServer::Response calendar(const QByteArray &body)
{
    LocalHttpsServer::Response response;
    response.body = body;
    return response;
}

int undoNotes()
{
    return PlannerWindow::value(QStringLiteral("SELECT COUNT(*) FROM user_settings WHERE key LIKE "
                                               "'canvas.syncUndo.%'"))
        .toInt();
}

QString titleOf(const QString &table, const QString &externalId)
{
    return PlannerWindow::value(QStringLiteral("SELECT title FROM %1 WHERE external_id = '%2'")
                                    .arg(table, externalId))
        .toString();
}

} // namespace

class TestSyncBesideTheWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void editsDuringALargeSyncAreKept();
    void aThirtyMegabyteTitleIsCutAndTheWindowDraws();
    void editsBesideAScheduleImportAndASyncAreKept();
    void aSyncDroppedAfterAnImportFiledItsRowsLeavesNothing();
    void quittingDuringASyncDoesNotWaitForIt();

private:
    bool sync(const std::function<void()> &start);
    // The schedule import's dialog with the printout read, ready to apply; null when it failed.
    QObject *previewedScheduleImport();

    PlannerWindow m_window;
    LocalHttpsServer m_server;
    CanvasSync *m_canvas = nullptr;
};

void TestSyncBesideTheWindow::initTestCase()
{
    TandryTest::ScriptErrorGuard::install();
    Clock::setNow(at(2026, 3, 10, 9));
    QVERIFY(m_window.open());
    m_canvas = qobject_cast<CanvasSync *>(m_window.service("canvasSync"));
    QVERIFY(m_canvas);
    m_canvas->setExtraTrustedCertificates({LocalHttpsServer::trustedCertificate()});
    QVERIFY(m_server.isListening());
}

bool TestSyncBesideTheWindow::sync(const std::function<void()> &start)
{
    QSignalSpy finished(m_canvas, &CanvasSync::syncFinished);
    start();
    return finished.wait(120000) && finished.first().first().toBool();
}

// While a sync of thousands of items writes its steps, the user makes and changes an event and
// a task, deletes one of each, and changes two of the feed's own rows that the sync has yet to
// reach. Every change is kept; the sync leaves the two rows as the user made them.
void TestSyncBesideTheWindow::editsDuringALargeSyncAreKept()
{
    const QDate firstDay = Clock::today().addDays(1);
    m_server.setResponse(path(1), calendar(FeedBuilder::feed(feedItems, firstDay)));
    QVERIFY(sync([this] { QVERIFY(m_canvas->connectFeed(m_server.url(path(1)).toString())); }));
    const int lastTask =
        PlannerWindow::value(QStringLiteral("SELECT id FROM tasks WHERE external_id = "
                                            "'event-assignment-%1'")
                                 .arg(feedItems - 2))
            .toInt();
    const int lastEvent =
        PlannerWindow::value(QStringLiteral("SELECT id FROM events WHERE external_id = "
                                            "'event-calendar-event-%1'")
                                 .arg(feedItems - 1))
            .toInt();
    QVERIFY(lastTask > 0 && lastEvent > 0);

    m_server.setResponse(path(1), calendar(FeedBuilder::feed(feedItems, firstDay, "Renamed")));
    QSignalSpy finished(m_canvas, &CanvasSync::syncFinished);
    m_canvas->syncNow();
    QTRY_VERIFY_WITH_TIMEOUT(undoNotes() > 0, 60000);
    QVERIFY(m_window.renameTask(lastTask, QStringLiteral("My essay")));
    QVERIFY(m_window.deleteEvent(lastEvent));
    const int dentist = m_window.createEvent(QStringLiteral("Dentist"), at(2026, 3, 12, 10));
    QVERIFY(dentist > 0);
    QVERIFY(m_window.renameEvent(dentist, QStringLiteral("Dentist at ten")));
    const int gym = m_window.createEvent(QStringLiteral("Gym"), at(2026, 3, 12, 18));
    QVERIFY(gym > 0);
    QVERIFY(m_window.deleteEvent(gym));
    const int laundry = m_window.createTask(QStringLiteral("Laundry"));
    QVERIFY(laundry > 0);
    QVERIFY(m_window.renameTask(laundry, QStringLiteral("Laundry and towels")));
    const int call = m_window.createTask(QStringLiteral("Call home"));
    QVERIFY(call > 0);
    QVERIFY(m_window.deleteTask(call));
    QVERIFY2(m_canvas->isSyncing(), "the sync ended before the edits: make the feed larger");

    QVERIFY(finished.wait(120000));
    QCOMPARE(finished.first().first(), QVariant(true));
    QCOMPARE(undoNotes(), 0);
    QCOMPARE(PlannerWindow::rowsTitled(QStringLiteral("Dentist at ten")), 1);
    QCOMPARE(PlannerWindow::rowsTitled(QStringLiteral("Laundry and towels")), 1);
    QCOMPARE(PlannerWindow::rowsTitled(QStringLiteral("Gym")) +
                 PlannerWindow::rowsTitled(QStringLiteral("Call home")) +
                 PlannerWindow::rowsTitled(QStringLiteral("Dentist")) +
                 PlannerWindow::rowsTitled(QStringLiteral("Laundry")),
             0);
    QCOMPARE(
        titleOf(QStringLiteral("tasks"), QStringLiteral("event-assignment-%1").arg(feedItems - 2)),
        QStringLiteral("My essay"));
    QCOMPARE(PlannerWindow::value(
                 QStringLiteral("SELECT COUNT(*) FROM events WHERE id = %1").arg(lastEvent))
                 .toInt(),
             0);
    QCOMPARE(titleOf(QStringLiteral("tasks"), QStringLiteral("event-assignment-0")),
             QStringLiteral("Renamed 0"));
    QCOMPARE(m_canvas->lastResult().value("total").toInt(), feedItems);
}

// One item's title is 30 MB: it is stored cut to its bound, and the calendar that shows it still
// draws frames.
void TestSyncBesideTheWindow::aThirtyMegabyteTitleIsCutAndTheWindowDraws()
{
    const QByteArray hugeTitle(30 * 1024 * 1024, 'T');
    m_server.setResponse(path(2), calendar(FeedBuilder::calendar(FeedBuilder::item(
                                      "event-calendar-event-huge", hugeTitle + " [BIO 101]",
                                      "DTSTART:20260310T100000\r\nDTEND:20260310T110000\r\n"))));
    QVERIFY(sync([this] { QVERIFY(m_canvas->connectFeed(m_server.url(path(2)).toString())); }));
    QCOMPARE(PlannerWindow::value(QStringLiteral("SELECT length(title) FROM events WHERE "
                                                 "external_id = 'event-calendar-event-huge'"))
                 .toInt(),
             int(TextBounds::title));
    QMetaObject::invokeMethod(m_window.window(), "navigate", Q_ARG(QVariant, 1));
    const int before = m_window.frames();
    m_window.window()->update();
    QTRY_VERIFY_WITH_TIMEOUT(m_window.frames() > before, 10000);
}

// A schedule import is previewed in its dialog, and then, while a feed sync writes, the user
// saves and deletes an event and a task and applies the import: the import, the sync and every
// edit are stored.
QObject *TestSyncBesideTheWindow::previewedScheduleImport()
{
    QMetaObject::invokeMethod(m_window.window(), "openScheduleImport");
    auto *loader = m_window.window()->findChild<QObject *>(QStringLiteral("scheduleImportLoader"));
    QObject *dialog = loader ? loader->property("item").value<QObject *>() : nullptr;
    if (!dialog)
        return nullptr;
    const QString printout =
        QUrl::fromLocalFile(PdfFixtures::path("schedule-name-and-day-apart-chromium.pdf"))
            .toString();
    QMetaObject::invokeMethod(dialog, "_load", Q_ARG(QVariant, QVariantList{printout}));
    return dialog->property("_ok").toBool() ? dialog : nullptr;
}

void TestSyncBesideTheWindow::editsBesideAScheduleImportAndASyncAreKept()
{
    Clock::setNow(at(2026, 12, 10, 9));
    QObject *dialog = previewedScheduleImport();
    QVERIFY(dialog);

    m_server.setResponse(path(3),
                         calendar(FeedBuilder::feed(feedItems, Clock::today().addDays(1))));
    QSignalSpy finished(m_canvas, &CanvasSync::syncFinished);
    QVERIFY(m_canvas->connectFeed(m_server.url(path(3)).toString()));
    QTRY_VERIFY_WITH_TIMEOUT(undoNotes() > 0, 60000);
    const int lecture = m_window.createEvent(QStringLiteral("Guest lecture"), at(2026, 12, 15, 14));
    QVERIFY(lecture > 0);
    const int errand = m_window.createTask(QStringLiteral("Buy stamps"));
    QVERIFY(errand > 0);
    QVERIFY(QMetaObject::invokeMethod(dialog, "_apply"));
    QVERIFY(m_window.deleteTask(errand));
    const int scratch = m_window.createEvent(QStringLiteral("Scratch"), at(2026, 12, 16, 8));
    QVERIFY(m_window.deleteEvent(scratch));
    QVERIFY(finished.wait(120000));
    QCOMPARE(finished.first().first(), QVariant(true));

    QCOMPARE(PlannerWindow::value(QStringLiteral("SELECT COUNT(*) FROM events WHERE source = "
                                                 "'starbucks' AND external_id LIKE 'shift-%'"))
                 .toInt(),
             4);
    QCOMPARE(PlannerWindow::rowsTitled(QStringLiteral("Guest lecture")), 1);
    QCOMPARE(PlannerWindow::rowsTitled(QStringLiteral("Buy stamps")) +
                 PlannerWindow::rowsTitled(QStringLiteral("Scratch")),
             0);
    QCOMPARE(m_canvas->lastResult().value("total").toInt(), feedItems);
    QCOMPARE(undoNotes(), 0);
}

// While a sync writes, a schedule import is applied, and its end files the imported rows under
// their categories; then the user connects another feed, which drops the sync. Nothing of the
// dropped sync stays (its rows were left as it wrote them, so its undoing knows them all), and
// the new feed's rows are filed under the feed's category once its sync is done.
void TestSyncBesideTheWindow::aSyncDroppedAfterAnImportFiledItsRowsLeavesNothing()
{
    // The week's shifts go, so that the import adds them again.
    QVERIFY(exec(QStringLiteral("DELETE FROM events WHERE source = 'starbucks'")));
    QObject *dialog = previewedScheduleImport();
    QVERIFY(dialog);
    const QDate firstDay = Clock::today().addDays(1);
    // Items the planner has not seen: the sync adds their rows.
    m_server.setResponse(path(5), calendar(FeedBuilder::calendar(FeedBuilder::items(
                                      feedItems, firstDay, "Dropped", 4 * feedItems))));
    m_server.setResponse(path(6), calendar(FeedBuilder::feed(30, firstDay, "Kept")));
    QVERIFY(m_canvas->connectFeed(m_server.url(path(5)).toString()));
    QTRY_VERIFY_WITH_TIMEOUT(undoNotes() > 0, 60000);
    QVERIFY(QMetaObject::invokeMethod(dialog, "_apply"));
    QTRY_COMPARE(PlannerWindow::value(QStringLiteral("SELECT COUNT(*) FROM events WHERE source = "
                                                     "'starbucks' AND category_id IS NOT NULL"))
                     .toInt(),
                 4);
    QVERIFY2(m_canvas->isSyncing(), "the sync ended before the import: make the feed larger");

    QVERIFY(sync([this] { QVERIFY(m_canvas->connectFeed(m_server.url(path(6)).toString())); }));
    QCOMPARE(PlannerWindow::value(QStringLiteral("SELECT (SELECT COUNT(*) FROM tasks WHERE title "
                                                 "LIKE 'Dropped %') + (SELECT COUNT(*) FROM "
                                                 "events WHERE title LIKE 'Dropped %')"))
                 .toInt(),
             0);
    QCOMPARE(PlannerWindow::value(QStringLiteral("SELECT (SELECT COUNT(*) FROM tasks WHERE title "
                                                 "LIKE 'Kept %' AND category_id IS NOT NULL) + "
                                                 "(SELECT COUNT(*) FROM events WHERE title LIKE "
                                                 "'Kept %' AND category_id IS NOT NULL)"))
                 .toInt(),
             30);
    QCOMPARE(PlannerWindow::value(QStringLiteral("SELECT (SELECT COUNT(*) FROM tasks WHERE source "
                                                 "= 'canvas' AND category_id IS NULL) + (SELECT "
                                                 "COUNT(*) FROM events WHERE source = 'canvas' "
                                                 "AND category_id IS NULL)"))
                 .toInt(),
             0);
    QCOMPARE(undoNotes(), 0);
}

// Quitting asks the running sync to stop: the program's loop ends at once, the sync writes no
// more and never finishes, and what it wrote stays noted for the next start to undo.
void TestSyncBesideTheWindow::quittingDuringASyncDoesNotWaitForIt()
{
    const auto storedResult = [] {
        return PlannerWindow::value(
                   QStringLiteral(
                       "SELECT value FROM user_settings WHERE key = 'canvas.lastResult'"))
            .toString();
    };
    const QString resultBefore = storedResult();
    QVERIFY(!resultBefore.isEmpty());
    m_server.setResponse(
        path(4), calendar(FeedBuilder::feed(4 * feedItems, Clock::today().addDays(1), "Last")));
    QVERIFY(m_canvas->connectFeed(m_server.url(path(4)).toString()));
    QTRY_VERIFY_WITH_TIMEOUT(undoNotes() > 0, 60000);
    QObject *system = m_window.service("appSystem");
    QVERIFY(system);
    QTimer::singleShot(0, system, [system] { QMetaObject::invokeMethod(system, "quitApp"); });
    qApp->exec();

    // The step that was writing ends; given the time, the sync would go on writing and end with
    // its result stored.
    QTest::qWait(300);
    const int notes = undoNotes();
    QTest::qWait(3000);
    QCOMPARE(undoNotes(), notes);
    QVERIFY(notes > 0);
    QVERIFY(PlannerWindow::rowsTitled(QStringLiteral("Last 0")) +
                PlannerWindow::rowsTitled(QStringLiteral("Last 1")) <=
            2);
    QCOMPARE(storedResult(), resultBefore);
}

TANDRY_TEST_MAIN(TestSyncBesideTheWindow)

#include "tst_sync_beside_the_window.moc"

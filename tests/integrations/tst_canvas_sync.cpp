/*
 * Runs CanvasSync against a local HTTPS server and checks what ends up in the planner's SQLite
 * database. A typical test serves a calendar feed, lets a sync download and write it, then
 * compares rows, settings, counts and messages with expected values or with a snapshot taken
 * earlier. The sync writes through a connection of its own while the tests read through the shared
 * one, so helpers can watch a running sync by the notes it has committed. Triggers in the database
 * file make chosen writes fail or imitate edits by the user. The database, the clock and one
 * environment variable are shared by the tests, and init() resets them before each one.
 */
#include "data/TextBounds.h"
#include "integrations/CanvasKeys.h"
#include "integrations/CanvasSync.h"
#include "tests/common/FeedBuilder.h"
#include "tests/common/LocalHttpsServer.h"
#include "tests/common/TestMain.h"
#include "tests/models/ModelTestSupport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTimer>

#include <memory>
#include <optional>

#include <zlib.h>

using namespace ModelTest;

namespace {

// Constructed before main and alive until the program ends, so every test runs under it.
const NewYorkZone newYorkZone;
// Serving another response at this same path is how a feed changes between two syncs without a new
// connectFeed().
const QString feedPath = QStringLiteral("/feeds/calendars/user_abc.ics");

// The expected messages are written out again here, so a change of wording in CanvasSync has to be
// made in this file too.
const QString cantSave = QStringLiteral("Couldn't save your Canvas items. Please try again.");
const QString generalLink = QStringLiteral(
    "That doesn't look like a Canvas calendar feed link. In Canvas, open Calendar, choose "
    "“Calendar Feed” and copy the link (it ends in .ics).");
const QString tooLarge = QStringLiteral("That calendar feed is too large to import.");
const QString tooSlow =
    QStringLiteral("Canvas took too long to answer. Tandry will try again later.");
const QString unreadableFile = QStringLiteral("Couldn't read that calendar file.");

// A file that can't be opened gives an empty body, so a missing fixture shows up later as a failed
// sync or a wrong count, not at this call.
QByteArray feed(const QString &name)
{
    QFile file(QFINDTESTDATA(QStringLiteral("feeds/") + name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// `size` bytes of nothing, gzip-compressed into a few kilobytes.
QByteArray gzipOfZeros(qint64 size)
{
    // Zeroed allocator fields make zlib use its own default memory functions.
    z_stream stream{};
    // Window bits of 15 stand for a 32 KiB window, and adding 16 asks for a gzip header and
    // trailer instead of zlib's. Without that the body would not match the "gzip" Content-Encoding
    // it is sent with.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
    const QByteArray chunk(1 << 20, '\0');
    // The output buffer is set once and does not grow in the loop, so it must hold the whole
    // result. Deflate shrinks by at most about 1032 to 1: 64 MiB of zeros come to roughly 65 KB,
    // and this reserves 131072 + 4096 = 135168 bytes.
    QByteArray out(int(size / 512) + 4096, '\0');
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    // The same zeroed 1 MiB block is fed again on every turn. For 64 MiB that is 64 turns, and the
    // last, where `left` equals the block's size, passes Z_FINISH so that the stream gets its end
    // and checksum.
    for (qint64 left = size; left > 0; left -= chunk.size()) {
        // zlib declares next_in without const by default but only reads from it, so the cast does
        // not lead to a write into the shared block.
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(chunk.constData()));
        stream.avail_in = uInt(qMin<qint64>(left, chunk.size()));
        deflate(&stream, left <= chunk.size() ? Z_FINISH : Z_NO_FLUSH);
    }
    out.resize(int(stream.total_out));
    deflateEnd(&stream);
    return out;
}

// Status, headers and pacing stay at the defaults of Response; a test that needs others changes
// the returned value before handing it to the server.
LocalHttpsServer::Response calendar(const QByteArray &body)
{
    LocalHttpsServer::Response response;
    response.body = body;
    return response;
}

// The local server's certificate comes from no public authority, so the service must be told to
// trust it or every handshake would fail. The second argument is true only in
// syncsByItselfEveryThreeHours, which expects a running timer; here syncs start when a test asks
// for them.
std::unique_ptr<CanvasSync> makeSync()
{
    auto sync = std::make_unique<CanvasSync>(nullptr, false);
    sync->setExtraTrustedCertificates({LocalHttpsServer::trustedCertificate()});
    return sync;
}

// Runs one sync to its end; the result of syncFinished. A sync still running after a minute
// fails the test rather than passing for one that ended in failure: under the sanitizers on a
// busy machine a large one and its undoing take tens of seconds.
bool finishes(CanvasSync &sync, const std::function<void()> &start)
{
    // The spy must exist before start() to record the signal. Its wait() ends only on an emission
    // that arrives while it is waiting, so this relies on syncFinished coming from the event loop
    // and not from inside start().
    QSignalSpy finished(&sync, &CanvasSync::syncFinished);
    start();
    if (!finished.wait(60000)) {
        // QFAIL contains a plain return and can't be used in a function with a result, so the
        // failure is recorded directly. The false returned next would satisfy a test that expects
        // a failing sync, but the test is already marked as failed.
        QTest::qFail("the sync did not finish", __FILE__, __LINE__);
        return false;
    }
    return finished.first().first().toBool();
}

// Every imported and planner row, as text, to compare before and after.
QStringList snapshot()
{
    // In SQL, joining text with NULL gives NULL, so without IFNULL one missing date or colour
    // would blank out the whole row. The settings under 'canvas.' include the undo notes, so equal
    // snapshots also mean that no notes were left over. Only the columns listed here are compared.
    return column(QStringLiteral(
               "SELECT 'task ' || id || ' ' || title || ' ' || IFNULL(due_date, '-') || ' ' || "
               "IFNULL(due_time, '-') || ' ' || is_completed || ' ' || IFNULL(source, '-') FROM "
               "tasks ORDER BY id")) +
           column(QStringLiteral(
               "SELECT 'event ' || id || ' ' || title || ' ' || start_time || ' ' || end_time || "
               "' ' || all_day || ' ' || IFNULL(color, '-') || ' ' || IFNULL(icon, '-') || ' ' || "
               "IFNULL(category_id, '-') FROM events ORDER BY id")) +
           column(QStringLiteral("SELECT key || '=' || value FROM user_settings WHERE key LIKE "
                                 "'canvas.%' ORDER BY key"));
}

// The keys must match lastResult() exactly, since the maps are compared whole. The total counts
// the items of the feed, including those too old to import: a first sync of canvas-feed.ics gives
// 6 added of 7.
QVariantMap counts(int added, int updated, int removed, int total)
{
    return {{"added", added}, {"updated", updated}, {"removed", removed}, {"total", total}};
}

// One joined string lets a single comparison check ids, titles, order and the absence of further
// rows. Tasks from a syllabus also carry the source 'canvas' and appear here.
QString taskTitles()
{
    return column(QStringLiteral("SELECT external_id || ':' || title FROM tasks WHERE source = "
                                 "'canvas' ORDER BY external_id"))
        .join(QLatin1Char('|'));
}

// An event without a colour shows as '-', which keeps its row from turning into NULL.
QString eventRows()
{
    return column(
               QStringLiteral("SELECT external_id || ' ' || start_time || ' ' || end_time || ' ' "
                              "|| all_day || ' ' || IFNULL(color, '-') FROM events WHERE "
                              "source = 'canvas' ORDER BY external_id"))
        .join(QLatin1Char('|'));
}

// Notes of a sync that has not ended: what it would have to undo.
int undoNotes()
{
    // Read through the tests' own connection, which sees only what the sync has committed. A count
    // above zero therefore means that at least one writing step is done and the sync has not yet
    // cleaned up after itself.
    return count(QStringLiteral("SELECT COUNT(*) FROM user_settings WHERE key LIKE '") +
                 CanvasKeys::syncUndoPrefix + QStringLiteral("%'"));
}

// Counts by source alone, so rows from a syllabus or from an earlier feed count as well.
int canvasRows()
{
    return count(QStringLiteral("SELECT COUNT(*) FROM tasks WHERE source = 'canvas'")) +
           count(QStringLiteral("SELECT COUNT(*) FROM events WHERE source = 'canvas'"));
}

// Text that holds no JSON object, the empty text included, gives an empty object, so a caller can
// use isEmpty() to tell that nothing was stored.
QJsonObject storedObject(const QString &key)
{
    return QJsonDocument::fromJson(
               IntegrationStore(Database::instance().connection()).setting(key).toUtf8())
        .object();
}

// A feed big enough that the sync writes it in many steps.
constexpr int manySteps = 3000;
// The day after the date init() sets, so that generated feeds start in the future and stay clear
// of the edge of the import window.
const QDate firstDay(2024, 1, 11);

// A trigger of the file refuses one statement: the sync writes through a connection of its own,
// so a trigger of this connection's alone would not reach it.
class RefusedStatement
{
public:
    // `raise` ABORT undoes the statement alone; ROLLBACK ends the whole transaction.
    explicit RefusedStatement(const QString &when, const QString &raise = QStringLiteral("ABORT"))
        : created(exec(
              QStringLiteral("CREATE TRIGGER refuse_one %1 BEGIN SELECT RAISE(%2, 'refused'); END")
                  .arg(when, raise)))
    {}
    // The trigger is stored in the database file and would go on refusing writes in later tests,
    // so it is dropped even when a failed check leaves the test early.
    ~RefusedStatement() { exec(QStringLiteral("DROP TRIGGER IF EXISTS refuse_one")); }
    // A constructor can't fail a test, so the outcome is kept for the caller to check. The trigger
    // has a fixed name, so a second object made while one is alive does not get its trigger.
    const bool created;
};

} // namespace

// Qt Test runs the private slots in the order they are declared, with init() before each test and
// each data row. A slot whose name ends in _data is not a test itself but supplies the rows for
// the slot of the same name.
class TestCanvasSync : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void linkRules_data();
    void linkRules();
    void fileLinksNeedThePermissionAtEverySync();
    void downloadFailureMessages_data();
    void downloadFailureMessages();
    void syncMirrorsTheFeed();
    void pastItemsStillCountAndColourTheirCourse();
    void failedDownloadChangesNothing_data();
    void failedDownloadChangesNothing();
    void failedApplyChangesNothing_data();
    void failedApplyChangesNothing();
    void oneFailedWriteLeavesTheRestSaved_data();
    void oneFailedWriteLeavesTheRestSaved();
    void syncWaitsOffTheWindowsThread();
    void disconnectRemovesAllOrNothing();
    void replyAfterDisconnectIsDropped();
    void resultAfterDisconnectAndReconnectIsDropped();
    void syncsByItselfEveryThreeHours();
    void newItemsOfTheLastFourteenDaysArrive_data();
    void newItemsOfTheLastFourteenDaysArrive();
    void largeSyncIsAllOrNothing();
    void aFinishedSyncStaysWhenItsNotesOutliveIt();
    void rowsThePlannerChangesDuringASyncStay();
    void quittingLeavesTheSyncForTheNextStart();
    void hugeFieldsAreCut();
    void courseColours();
    void titleAndCourse_data();
    void titleAndCourse();
};

void TestCanvasSync::init()
{
    // When this fails, Qt Test skips the test that was about to run.
    QVERIFY(openDatabase());
    clearPlannerRows();
    // The stored link, known ids and undo notes live in these settings. Left in place, they would
    // make the next test's CanvasSync start out connected, or start undoing the sync of an earlier
    // test.
    exec(QStringLiteral("DELETE FROM user_settings WHERE key LIKE 'canvas.%'"));
    // fileLinksNeedThePermissionAtEverySync ends with the variable set, and without this the tests
    // after it would run with file links allowed.
    qunsetenv("TANDRY_ALLOW_FILE_FEEDS");
    // Expected sync times and the import window depend on this fixed noon: fourteen days back from
    // 10 January 2024 is 27 December 2023.
    Clock::setNow(at(2024, 1, 10, 12));
}

void TestCanvasSync::linkRules_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("accepted");
    // Holds the cleaned link when the input is accepted and the error message when it is refused.
    QTest::addColumn<QString>("result");

    const QString secure = QStringLiteral(
        "Tandry only uses secure feed links (starting with https://). Copy the Calendar Feed link "
        "from Canvas again.");
    const QString canvas = QStringLiteral("https://school.instructure.com/feeds/calendars/u_1.ics");
    // Blanks, quotes and angle brackets come off in turn, and the webcal scheme, in any case,
    // becomes https, which leaves the plain link in `canvas`.
    QTest::newRow("pasted with blanks, quotes, brackets and webcal")
        << "  \"<WebCal://school.instructure.com/feeds/calendars/u_1.ics>\" " << true << canvas;
    // The extension matches in any case, and the link keeps the spelling it was given.
    QTest::newRow("extension in capitals")
        << "https://school.instructure.com/feeds/calendars/u_1.ICS" << true
        << "https://school.instructure.com/feeds/calendars/u_1.ICS";
    // Unlike the extension, the path segments must match in lower case.
    QTest::newRow("segment in other case")
        << "https://school.instructure.com/Feeds/Calendars/u_1.ics" << false << generalLink;
    QTest::newRow("not a feed") << "https://school.instructure.com/courses/7" << false
                                << generalLink;
    // Apart from its scheme this link is well formed, so it gets the message about secure links
    // and not the general one.
    QTest::newRow("plain http") << "http://school.instructure.com/feeds/calendars/u_1.ics" << false
                                << secure;
    QTest::newRow("not a link") << "my calendar please" << false << generalLink;
    QTest::newRow("only blanks") << "   " << false << "Paste your Canvas Calendar Feed link first.";
    // The first and the last character are the same one here, so removing a pair of quotes must
    // cope with a length of one. The answer is the general message, not the one for blank input.
    QTest::newRow("one quote") << "\"" << false << generalLink;
    // The path has the form of a feed link, so only the missing permission, removed by init(), can
    // be the reason for the refusal.
    QTest::newRow("local file without permission")
        << "file:///feeds/calendars/u_1.ics" << false << generalLink;
}

void TestCanvasSync::linkRules()
{
    QFETCH(QString, input);
    QFETCH(bool, accepted);
    QFETCH(QString, result);
    const CanvasSync::LinkCheck check = CanvasSync::normalizeFeedUrl(input);
    QCOMPARE(check.accepted, accepted);
    QCOMPARE(accepted ? check.url : check.message, result);

    if (accepted)
        return; // connecting would reach out to the network
    // A refused link changes nothing but the error.
    auto sync = makeSync();
    // Watches for a stored link: a refusal must not announce a new one.
    QSignalSpy feedChanged(sync.get(), &CanvasSync::feedUrlChanged);
    QVERIFY(!sync->connectFeed(input));
    QCOMPARE(sync->lastError(), result);
    QVERIFY(!sync->isConnected());
    QCOMPARE(feedChanged.size(), 0);
}

void TestCanvasSync::fileLinksNeedThePermissionAtEverySync()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("feed.ics"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(feed(QStringLiteral("canvas-feed.ics")));
    file.close();
    // Full encoding keeps blanks or other special characters in the temporary folder's path from
    // failing the strict parsing tested below.
    const QString link = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);

    auto sync = makeSync();
    QVERIFY(!sync->connectFeed(link));
    // Of the two values tried, only "1" grants the permission. The variable is read at the time of
    // use, so the same CanvasSync object sees it change.
    qputenv("TANDRY_ALLOW_FILE_FEEDS", "true");
    QVERIFY(!sync->connectFeed(link));
    qputenv("TANDRY_ALLOW_FILE_FEEDS", "1");
    // The permission is in place by now, so this one is refused for its extension.
    QVERIFY(!sync->connectFeed(
        QUrl::fromLocalFile(dir.filePath("feed.txt")).toString(QUrl::FullyEncoded)));
    // A link that strict parsing rejects is refused, not stored as an empty link.
    QVERIFY(!sync->connectFeed(QStringLiteral("file:///my feed.ics")));
    QVERIFY(!sync->isConnected());

    // A QVERIFY inside a lambda returns from the lambda only. Should connectFeed() refuse the
    // link, the test is marked as failed but finishes() still waits its full minute.
    QVERIFY2(finishes(*sync, [&] { QVERIFY(sync->connectFeed(link)); }),
             qPrintable(sync->lastError()));
    QCOMPARE(sync->lastResult(), counts(6, 0, 0, 7));

    // Permission taken away after connecting: the next sync refuses the file.
    qunsetenv("TANDRY_ALLOW_FILE_FEEDS");
    const QStringList before = snapshot();
    // syncNow() works from the stored link, so this shows that the permission is checked again at
    // the sync and not only when connecting.
    QVERIFY(!finishes(*sync, [&] { sync->syncNow(); }));
    QCOMPARE(sync->lastError(), generalLink);
    QCOMPARE(snapshot(), before);

    // Only a regular file is read, and no more of it than of a download.
    qputenv("TANDRY_ALLOW_FILE_FEEDS", "1");
    QVERIFY(file.remove());
    // A folder of the same name keeps the link valid, with its .ics ending, so the sync gets as
    // far as reading and fails there.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("feed.ics")));
    QVERIFY(!finishes(*sync, [&] { sync->syncNow(); }));
    QCOMPARE(sync->lastError(), unreadableFile);
    QVERIFY(QDir(dir.path()).rmdir(QStringLiteral("feed.ics")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // One byte more than 32 MiB, which is 33554432 bytes. Resizing gives the file its length
    // without writing any content, and the size alone must be enough to refuse it.
    QVERIFY(file.resize(33554433));
    file.close();
    QVERIFY(!finishes(*sync, [&] { sync->syncNow(); }));
    QCOMPARE(sync->lastError(), tooLarge);
    // The same snapshot still holds after three different failures, so none of them touched a row
    // or a setting.
    QCOMPARE(snapshot(), before);
}

void TestCanvasSync::downloadFailureMessages_data()
{
    // A status of 0 stands for a request that got no HTTP answer; the message then depends on the
    // network error alone.
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("message");

    using E = QNetworkReply::NetworkError;
    const QString refused = QStringLiteral("Canvas didn't accept this feed link. It may have been "
                                           "reset: copy a fresh Calendar Feed link from Canvas.");
    const QString missing = QStringLiteral(
        "Canvas couldn't find this calendar feed. Copy the Calendar Feed link from Canvas again.");
    const QString unreachable =
        QStringLiteral("Couldn't reach Canvas. Check your internet connection and try again.");
    QTest::newRow("403") << 403 << int(E::ContentAccessDenied) << refused;
    // Both values point to different messages, and the one for the status must come out.
    QTest::newRow("status wins over the error")
        << 401 << int(E::SslHandshakeFailedError) << refused;
    // Here and in the other row named this way, the number is the value of Qt's own error code,
    // not an HTTP status.
    QTest::newRow("error 204") << 0 << int(E::AuthenticationRequiredError) << refused;
    QTest::newRow("410") << 410 << int(E::ContentGoneError) << missing;
    QTest::newRow("error 203") << 0 << int(E::ContentNotFoundError) << missing;
    QTest::newRow("503") << 503 << int(E::ServiceUnavailableError)
                         << "Canvas is having trouble right now. Tandry will try again later.";
    // A refusal without a text of its own names its status, so the 429 passed in must turn up in
    // the message.
    QTest::newRow("429") << 429 << int(E::UnknownContentError)
                         << "Canvas turned the request down (error 429). Try again later.";
    QTest::newRow("refused connection") << 0 << int(E::ConnectionRefusedError) << unreachable;
    // A proxy that times out counts as not reaching Canvas, while a plain timeout counts as Canvas
    // being slow.
    QTest::newRow("proxy timeout") << 0 << int(E::ProxyTimeoutError) << unreachable;
    QTest::newRow("timeout") << 0 << int(E::TimeoutError) << tooSlow;
    // Qt reports this error for an aborted reply, which is also how a transfer timeout ends, so it
    // gets the message about slowness.
    QTest::newRow("cancelled") << 0 << int(E::OperationCanceledError) << tooSlow;
    QTest::newRow("tls") << 0 << int(E::SslHandshakeFailedError)
                         << "Couldn't make a secure connection to Canvas.";
    QTest::newRow("insecure redirect")
        << 0 << int(E::InsecureRedirectError)
        << "Canvas sent Tandry somewhere unexpected. Copy the Calendar Feed link from Canvas "
           "again.";
    // Stands for the errors without a message of their own and checks the fallback text.
    QTest::newRow("anything else") << 0 << int(E::ProtocolFailure)
                                   << "Couldn't download your Canvas calendar. Try again later.";
}

void TestCanvasSync::downloadFailureMessages()
{
    QFETCH(int, status);
    QFETCH(int, error);
    QFETCH(QString, message);
    QCOMPARE(CanvasSync::downloadFailureMessage(status, QNetworkReply::NetworkError(error)),
             message);
}

void TestCanvasSync::syncMirrorsTheFeed()
{
    LocalHttpsServer server;
    QVERIFY(server.isListening());
    server.setResponse(feedPath, calendar(feed(QStringLiteral("canvas-feed.ics"))));
    // This task has the source 'canvas' but an id the feed does not contain. It must survive both
    // syncs and must not count as removed, although an event that leaves the feed does go.
    exec(QStringLiteral("INSERT INTO tasks (title, source, external_id) VALUES ('From a syllabus', "
                        "'canvas', 'syllabus-assignment-9')"));
    auto sync = makeSync();
    QSignalSpy changed(sync.get(), &CanvasSync::importedItemsChanged);

    // First sync: every item inside the window arrives once.
    QVERIFY(finishes(*sync, [&] { QVERIFY(sync->connectFeed(server.url(feedPath).toString())); }));
    QCOMPARE(sync->lastError(), QString());
    // Three tasks and three events arrive; the seventh item is too old to import but is part of
    // the total.
    QCOMPARE(sync->lastResult(), counts(6, 0, 0, 7));
    // The signal comes once for the whole sync, not once per item.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(sync->lastSync(), QStringLiteral("2024-01-10T12:00:00"));
    QCOMPARE(taskTitles(), QStringLiteral("event-assignment-101:Essay draft|event-assignment-102:"
                                          "Lab report|event-sub_assignment-301:Peer review|"
                                          "syllabus-assignment-9:From a syllabus"));
    // The pattern leaves out the syllabus task. The third row shows '-' because a task due on a
    // date without a time keeps its due_time NULL.
    QCOMPARE(column(QStringLiteral("SELECT due_date || ' ' || IFNULL(due_time, '-') || ' ' || "
                                   "course FROM tasks WHERE external_id LIKE 'event-%' ORDER BY "
                                   "external_id")),
             QStringList(
                 {"2024-01-15 23:59 ENG 102", "2024-01-11 23:59 BIO 101", "2024-01-19 - ENG 102"}));
    // An all-day event is stored from midnight of its first day to 23:59 of its last, here 15 to
    // 17 January. The last event has no course and so no colour.
    QCOMPARE(eventRows(),
             QStringLiteral("event-calendar-event-201 2024-01-11T10:00:00 2024-01-11T11:30:00 0 "
                            "#F2A1B3|event-calendar-event-202 2024-01-15T00:00:00 "
                            "2024-01-17T23:59:00 1 #C5B8E8|event-calendar-event-204 "
                            "2024-01-12T14:00:00 2024-01-12T14:00:00 0 -"));
    // A course met only in an item too old to import is still counted and coloured.
    QCOMPARE(sync->courses(),
             QVariantList({QVariantMap{{"name", "BIO 101"}, {"color", "#F2A1B3"}, {"count", 2}},
                           QVariantMap{{"name", "ENG 102"}, {"color", "#C5B8E8"}, {"count", 3}},
                           QVariantMap{{"name", "HIS 210"}, {"color", "#7EC8A0"}, {"count", 1}}}));
    // value(0) gives an empty request when the server saw none, so the checks below fail with a
    // readable difference instead of reading past the end of the list.
    const LocalHttpsServer::Request request = server.requests().value(0);
    QCOMPARE(request.method, QByteArray("GET"));
    QCOMPARE(request.headers.value("user-agent"),
             QByteArray("TandryPlanner/") + qApp->applicationVersion().toUtf8());
    QCOMPARE(request.headers.value("accept"), QByteArray("text/calendar, */*;q=0.5"));

    // Unchanged feed: nothing to do, but the sync time moves on.
    Clock::setNow(at(2024, 1, 10, 15));
    // Resets the count so that the check below sees this sync's signals only.
    changed.clear();
    QVERIFY(finishes(*sync, [&] { sync->syncNow(); }));
    QCOMPARE(sync->lastResult(), counts(0, 0, 0, 7));
    // The signal tells views to read again, so a sync without changes must not send it, even
    // though it stores a new time.
    QCOMPARE(changed.size(), 0);
    QCOMPARE(sync->lastSync(), QStringLiteral("2024-01-10T15:00:00"));

    // Meanwhile the user completes one task, deletes another, and dresses up an event.
    exec(QStringLiteral("UPDATE tasks SET is_completed = 1 WHERE external_id = "
                        "'event-assignment-102'"));
    // This item is still in the changed feed. The sync must remember that it once imported it and
    // take the missing row as the user's deletion, not as a new item.
    exec(QStringLiteral("DELETE FROM tasks WHERE external_id = 'event-sub_assignment-301'"));
    exec(QStringLiteral("UPDATE events SET icon = 'star', category_id = 1, color = '#000000' WHERE "
                        "external_id = 'event-calendar-event-201'"));

    // Changed feed: one assignment renamed, one lecture moved, two new items, two gone.
    server.setResponse(feedPath, calendar(feed(QStringLiteral("canvas-feed-changed.ics"))));
    QVERIFY(finishes(*sync, [&] { sync->syncNow(); }));
    // Added are assignment 104 and event 205; updated are assignment 101 and event 201. Assignment
    // 102 and event 204 have left the feed, but 102 stays because the user completed it, which
    // makes one removal.
    QCOMPARE(sync->lastResult(), counts(2, 2, 1, 7));
    QCOMPARE(taskTitles(),
             QStringLiteral("event-assignment-101:Essay final|event-assignment-102:Lab report|"
                            "event-assignment-104:Problem set|syllabus-assignment-9:From a "
                            "syllabus"));
    QCOMPARE(count(QStringLiteral("SELECT is_completed FROM tasks WHERE external_id = "
                                  "'event-assignment-102'")),
             1);
    // Event 201 moves from 10:00 to 11:00 and gets its course's colour back in place of the black
    // set above. Event 205 belongs to a course not met before and takes a new colour.
    QCOMPARE(eventRows(),
             QStringLiteral("event-calendar-event-201 2024-01-11T11:00:00 2024-01-11T12:30:00 0 "
                            "#F2A1B3|event-calendar-event-202 2024-01-15T00:00:00 "
                            "2024-01-17T23:59:00 1 #C5B8E8|event-calendar-event-205 "
                            "2024-01-13T10:00:00 2024-01-13T11:00:00 0 #6BACE8"));
    // Icon and category belong to the user, so an update from the feed leaves them alone.
    QCOMPARE(column(QStringLiteral("SELECT icon || ' ' || category_id FROM events WHERE "
                                   "external_id = 'event-calendar-event-201'")),
             QStringList({"star 1"}));
    const QJsonObject courses =
        QJsonDocument::fromJson(
            IntegrationStore(Database::instance().connection()).setting("canvas.courses").toUtf8())
            .object();
    // The counts are taken afresh from the latest feed and not added up: BIO 101 goes from 2 to 1,
    // and the four values come to the 7 items of the total.
    QCOMPARE(courses,
             QJsonObject({{"BIO 101", 1}, {"ENG 102", 3}, {"HIS 210", 1}, {"MATH 120", 2}}));
}

void TestCanvasSync::pastItemsStillCountAndColourTheirCourse()
{
    // The history course appears only in items from before the import window, and first.
    LocalHttpsServer server;
    QVERIFY(server.isListening());
    server.setResponse(feedPath, calendar(feed(QStringLiteral("course-only-in-the-past.ics"))));
    auto sync = makeSync();
    QVERIFY(finishes(*sync, [&] { QVERIFY(sync->connectFeed(server.url(feedPath).toString())); }));
    QCOMPARE(sync->lastResult(), counts(1, 0, 0, 3));
    QCOMPARE(eventRows(), QStringLiteral("event-calendar-event-403 2024-01-11T10:00:00 "
                                         "2024-01-11T11:30:00 0 #C5B8E8"));
    // Colours are handed out in the order the courses appear in the feed, while the list is sorted
    // by name. HIS 210 comes first in the feed and takes the palette's first colour, which leaves
    // the second for BIO 101.
    QCOMPARE(sync->courses(),
             QVariantList({QVariantMap{{"name", "BIO 101"}, {"color", "#C5B8E8"}, {"count", 1}},
                           QVariantMap{{"name", "HIS 210"}, {"color", "#F2A1B3"}, {"count", 2}}}));
    const QJsonObject courses =
        QJsonDocument::fromJson(
            IntegrationStore(Database::instance().connection()).setting("canvas.courses").toUtf8())
            .object();
    QCOMPARE(courses, QJsonObject({{"BIO 101", 1}, {"HIS 210", 2}}));
}

void TestCanvasSync::failedDownloadChangesNothing_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    // A value above zero makes the server send the body in small pieces that many milliseconds
    // apart, and makes the test shorten the sync's time limit.
    QTest::addColumn<int>("trickleMs");
    QTest::addColumn<bool>("untrusted");
    // Says whether the failure must write a warning. Qt Test fails a test whose announced message
    // does not come, so the column has to be exact.
    QTest::addColumn<bool>("logged");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QByteArray>("encoding");

    QTest::newRow("HTTP error") << 404 << QByteArray("gone") << 0 << false << true
                                << "Canvas couldn't find this calendar feed. Copy the Calendar "
                                   "Feed link from Canvas again."
                                << QByteArray();
    // The body is a good calendar that would change rows, so the certificate alone must stop it.
    QTest::newRow("bad certificate")
        << 200 << feed(QStringLiteral("canvas-feed-changed.ics")) << 0 << true << true
        << "Couldn't make a secure connection to Canvas." << QByteArray();
    // One byte more than 32 MiB of plain content.
    QTest::newRow("oversized body")
        << 200 << QByteArray(33554433, 'x') << 0 << false << false << tooLarge << QByteArray();
    // Only about 65 KB travel over the network, but they unpack to 64 MiB. The size has to be
    // checked on the unpacked data for this to be refused.
    QTest::newRow("gzip bomb") << 200 << gzipOfZeros(64LL << 20) << 0 << false << false << tooLarge
                               << QByteArray("gzip");
    // The calendar is good and keeps arriving, so a limit on silence would not end it; only the
    // limit on the whole download does.
    QTest::newRow("trickling body") << 200 << feed(QStringLiteral("canvas-feed-changed.ics")) << 25
                                    << false << false << tooSlow << QByteArray();
    // The server answers 200, as a login page would, so the content itself must be checked.
    QTest::newRow("not a calendar")
        << 200 << QByteArray("<html>Log in</html>") << 0 << false << false
        << "That link didn't return a calendar. Make sure you copied the Calendar Feed link from "
           "Canvas."
        << QByteArray();
}

void TestCanvasSync::failedDownloadChangesNothing()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(int, trickleMs);
    QFETCH(bool, untrusted);
    QFETCH(bool, logged);
    QFETCH(QString, message);
    QFETCH(QByteArray, encoding);

    LocalHttpsServer server;
    server.setResponse(feedPath, calendar(feed(QStringLiteral("canvas-feed.ics"))));
    auto sync = makeSync();
    QVERIFY(finishes(*sync, [&] { sync->connectFeed(server.url(feedPath).toString()); }));
    const QStringList before = snapshot();
    const QVariantMap result = sync->lastResult();

    // Its certificate is not the one makeSync() adds as trusted, so the handshake with this server
    // fails.
    LocalHttpsServer stranger(LocalHttpsServer::Certificate::Untrusted);
    LocalHttpsServer::Response response = calendar(body);
    response.status = status;
    if (!encoding.isEmpty())
        response.headers.append({"Content-Encoding", encoding});
    response.trickleIntervalMs = trickleMs;
    server.setResponse(feedPath, response);
    stranger.setResponse(feedPath, response);
    // Shortened only after the first sync has succeeded, so the tight limit applies to the failing
    // download alone.
    if (trickleMs > 0) {
        CanvasSync::Limits limits;
        limits.overallMs = 1500;
        sync->setLimits(limits);
    }

    // Announced before the sync starts, because the warning is written while it runs.
    if (logged) {
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("^CanvasSync: feed download failed:"));
    }
    QSignalSpy changed(sync.get(), &CanvasSync::importedItemsChanged);
    // A stranger can only be reached under another address, so this case connects anew, while the
    // others fail at the address already stored.
    if (untrusted)
        QVERIFY(!finishes(*sync, [&] { sync->connectFeed(stranger.url(feedPath).toString()); }));
    else
        QVERIFY(!finishes(*sync, [&] { sync->syncNow(); }));
    QCOMPARE(sync->lastError(), message);
    QVERIFY(!sync->isSyncing());
    // The counts shown remain those of the last sync that succeeded.
    QCOMPARE(sync->lastResult(), result);
    QCOMPARE(sync->lastSync(), QStringLiteral("2024-01-10T12:00:00"));
    QCOMPARE(changed.size(), 0);
    QStringList after = snapshot();
    if (untrusted) // the new link itself is stored
        after.replaceInStrings(stranger.url(feedPath).toString(), server.url(feedPath).toString());
    QCOMPARE(after, before);
}

void TestCanvasSync::failedApplyChangesNothing_data()
{
    // Holds the part of a CREATE TRIGGER statement that says when it fires: the moment, the table
    // and the condition.
    QTest::addColumn<QString>("refused");
    QTest::addColumn<QString>("raise");
    QTest::addColumn<QString>("warning");
    // The items are all written, then the known ids fail.
    QTest::newRow("a setting of the sync")
        << "BEFORE INSERT ON user_settings WHEN NEW.key = 'canvas.knownIds'"
        << "ABORT"
        << "^IntegrationStore::setSetting failed: .*refused";
    // As a full disk does: the failure ends the whole transaction, after a task was updated.
    QTest::newRow("a failure that ends the transaction")
        << "BEFORE INSERT ON events WHEN NEW.external_id = 'event-calendar-event-205'"
        << "ROLLBACK"
        << "^IntegrationStore::insertEvent failed: .*refused";
}

void TestCanvasSync::failedApplyChangesNothing()
{
    QFETCH(QString, refused);
    QFETCH(QString, raise);
    QFETCH(QString, warning);
    LocalHttpsServer server;
    server.setResponse(feedPath, calendar(feed(QStringLiteral("canvas-feed.ics"))));
    auto sync = makeSync();
    QVERIFY(finishes(*sync, [&] { sync->connectFeed(server.url(feedPath).toString()); }));
    const QStringList before = snapshot();

    // Made only after the first sync, which stores known ids too and would otherwise be refused
    // already.
    const RefusedStatement refuse(refused, raise);
    QVERIFY(refuse.created);
    server.setResponse(feedPath, calendar(feed(QStringLiteral("canvas-feed-changed.ics"))));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(warning));
    QSignalSpy changed(sync.get(), &CanvasSync::importedItemsChanged);
    QVERIFY(!finishes(*sync, [&] { sync->syncNow(); }));
    QCOMPARE(sync->lastError(), cantSave);
    // No signal is expected here. largeSyncIsAllOrNothing does expect one, because views may have
    // read steps of that sync before they were undone.
    QCOMPARE(changed.size(), 0);
    QCOMPARE(sync->lastResult(), counts(6, 0, 0, 7));
    QCOMPARE(snapshot(), before);
}

void TestCanvasSync::oneFailedWriteLeavesTheRestSaved_data()
{
    QTest::addColumn<QString>("refused");
    QTest::addColumn<QString>("warning");
    // The counts of the sync in which one write fails; the next column has those of the sync after
    // it, when the fault is gone.
    QTest::addColumn<QVariantMap>("withTheFailure");
    QTest::addColumn<QVariantMap>("nextSync");

    // The changed feed renames a task and moves an event, brings a task and an event, and drops
    // an open task and an event.
    QTest::newRow("nothing fails")
        << QString() << QString() << counts(2, 2, 2, 7) << counts(0, 0, 0, 7);
    // Two items are new and one is refused, so one is counted as added. The refused event must not
    // be noted as known, or the next sync would take its missing row for a deletion by the user.
    QTest::newRow("a new event")
        << "BEFORE INSERT ON events WHEN NEW.external_id = 'event-calendar-event-205'"
        << "^IntegrationStore::insertEvent failed: .*refused" << counts(1, 2, 2, 7)
        << counts(1, 0, 0, 7);
    // The old title stays in the row, so the next sync finds the difference again and counts one
    // update.
    QTest::newRow("a renamed task")
        << "BEFORE UPDATE ON tasks WHEN OLD.external_id = 'event-assignment-101'"
        << "^IntegrationStore::updateTaskDetails failed: .*refused" << counts(2, 1, 2, 7)
        << counts(0, 1, 0, 7);
    // Its reminder goes with it only when the event goes.
    QTest::newRow("an event that left the feed")
        << "BEFORE DELETE ON events WHEN OLD.external_id = 'event-calendar-event-204'"
        << "^IntegrationStore::removeEvent failed: .*refused" << counts(2, 2, 1, 7)
        << counts(0, 0, 1, 7);
}

// A write that fails is logged and left out of the counts; the rest of the sync is saved, and
// the next sync, once the fault has passed, does what is left.
void TestCanvasSync::oneFailedWriteLeavesTheRestSaved()
{
    QFETCH(QString, refused);
    QFETCH(QString, warning);
    QFETCH(QVariantMap, withTheFailure);
    QFETCH(QVariantMap, nextSync);
    LocalHttpsServer server;
    server.setResponse(feedPath, calendar(feed(QStringLiteral("canvas-feed.ics"))));
    auto sync = makeSync();
    QVERIFY(finishes(*sync, [&] { sync->connectFeed(server.url(feedPath).toString()); }));
    // The reminder can be attached only now, because it needs the row id the event got in the
    // first sync.
    QVERIFY(exec(QStringLiteral(
        "INSERT INTO reminders (event_id, remind_at, offset_minutes) SELECT id, start_time, 15 "
        "FROM events WHERE external_id = 'event-calendar-event-204'")));
    // Gives 1 only while both the event and its reminder exist, because the join drops a reminder
    // whose event is gone.
    const auto reminderOfTheDroppedEvent = [] {
        return count(QStringLiteral("SELECT COUNT(*) FROM reminders r JOIN events e ON e.id = "
                                    "r.event_id WHERE e.external_id = "
                                    "'event-calendar-event-204'"));
    };

    server.setResponse(feedPath, calendar(feed(QStringLiteral("canvas-feed-changed.ics"))));
    {
        // Lives only in this block, so the trigger is dropped before the second sync. In the row
        // where nothing fails it stays empty.
        std::optional<RefusedStatement> refuse;
        if (!refused.isEmpty()) {
            refuse.emplace(refused);
            QVERIFY(refuse->created);
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(warning));
        }
        QSignalSpy changed(sync.get(), &CanvasSync::importedItemsChanged);
        // One refused write does not fail the sync: it reports success and leaves no error, and
        // only the counts show the gap.
        QVERIFY(finishes(*sync, [&] { sync->syncNow(); }));
        QCOMPARE(sync->lastError(), QString());
        QCOMPARE(sync->lastResult(), withTheFailure);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(sync->lastSync(), QStringLiteral("2024-01-10T12:00:00"));
        // Two removals mean that the dropped event went; one means that its deletion was refused,
        // and then its reminder must still be there.
        const int eventKept = withTheFailure.value("removed").toInt() < 2 ? 1 : 0;
        QCOMPARE(reminderOfTheDroppedEvent(), eventKept);
    }

    Clock::setNow(at(2024, 1, 10, 13));
    QVERIFY(finishes(*sync, [&] { sync->syncNow(); }));
    QCOMPARE(sync->lastResult(), nextSync);
    // Whichever write was refused, the rows end up the same after the second sync.
    QCOMPARE(taskTitles(), QStringLiteral("event-assignment-101:Essay final|event-assignment-104:"
                                          "Problem set|event-sub_assignment-301:Peer review"));
    QCOMPARE(eventRows(),
             QStringLiteral("event-calendar-event-201 2024-01-11T11:00:00 2024-01-11T12:30:00 0 "
                            "#F2A1B3|event-calendar-event-202 2024-01-15T00:00:00 "
                            "2024-01-17T23:59:00 1 #C5B8E8|event-calendar-event-205 "
                            "2024-01-13T10:00:00 2024-01-13T11:00:00 0 #6BACE8"));
}

// While another writer holds the database, the sync waits on its worker thread: the window's
// event loop keeps turning and the service says it is syncing until the feed is written.
void TestCanvasSync::syncWaitsOffTheWindowsThread()
{
    LocalHttpsServer server;
    server.setResponse(feedPath, calendar(feed(QStringLiteral("canvas-feed.ics"))));
    auto sync = makeSync();
    {
        // SQLite's locks work between connections, so the other writer needs one of its own, under
        // its own name.
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other-writer");
        other.setDatabaseName(Database::instance().connection().databaseName());
        QVERIFY(other.open());
        QSqlQuery hold(other);
        // Takes the write lock at once, without writing anything. A plain BEGIN would take no lock
        // before its first statement.
        QVERIFY(hold.exec("BEGIN IMMEDIATE"));

        QSignalSpy finished(sync.get(), &CanvasSync::syncFinished);
        QVERIFY(sync->connectFeed(server.url(feedPath).toString()));
        QTRY_COMPARE(server.requests().size(), 1);
        int ticks = 0;
        QTimer timer;
        connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
        timer.start(10);
        // Twenty ticks of 10 ms mean at least 200 ms of a turning event loop. Were the sync
        // waiting for the lock on this thread, the timer could not fire.
        QTRY_VERIFY(ticks >= 20);
        QVERIFY(sync->isSyncing());
        QCOMPARE(finished.size(), 0);

        // Releases the lock, after which the waiting sync can write and finish.
        QVERIFY(hold.exec("COMMIT"));
        QVERIFY(finished.wait(20000));
        QCOMPARE(finished.first().first(), QVariant(true));
    }
    // Qt wants no database or query object to use a connection when it is removed, which is why
    // both live in the block that has just ended.
    QSqlDatabase::removeDatabase("other-writer");
    QVERIFY(!sync->isSyncing());
    QCOMPARE(sync->lastResult(), counts(6, 0, 0, 7));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM tasks WHERE source = 'canvas'")) +
                 count(QStringLiteral("SELECT COUNT(*) FROM events WHERE source = 'canvas'")),
             6);
}

void TestCanvasSync::disconnectRemovesAllOrNothing()
{
    LocalHttpsServer server;
    server.setResponse(feedPath, calendar(feed(QStringLiteral("canvas-feed.ics"))));
    exec(QStringLiteral("INSERT INTO tasks (title) VALUES ('Mine')"));
    auto sync = makeSync();
    QVERIFY(finishes(*sync, [&] { sync->connectFeed(server.url(feedPath).toString()); }));
    // Added after the sync and not part of the feed, but marked with the source 'canvas', so
    // removing the items has to take it along.
    exec(QStringLiteral("INSERT INTO tasks (title, source, external_id) VALUES ('From a syllabus', "
                        "'canvas', 'syllabus-assignment-9')"));
    const QStringList before = snapshot();

    // A TEMP trigger exists only for the connection that made it. That is enough here because
    // disconnectFeed() deletes through the shared connection, unlike a sync, which needs the
    // triggers of RefusedStatement.
    QVERIFY(exec(QStringLiteral("CREATE TEMP TRIGGER fail_write BEFORE DELETE ON events BEGIN "
                                "SELECT RAISE(ABORT, 'refused'); END")));
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression("^IntegrationStore::removeEventsFromSource failed:"));
    sync->disconnectFeed(true);
    QCOMPARE(sync->lastError(),
             QStringLiteral("Couldn't remove your Canvas items. Please try again."));
    // The link is kept when the removal fails, so the user can try again.
    QVERIFY(sync->isConnected());
    QCOMPARE(snapshot(), before);

    exec(QStringLiteral("DROP TRIGGER temp.fail_write"));
    QSignalSpy changed(sync.get(), &CanvasSync::importedItemsChanged);
    QSignalSpy connectedChanged(sync.get(), &CanvasSync::connectedChanged);
    sync->disconnectFeed(true);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(connectedChanged.size(), 1);
    QVERIFY(!sync->isConnected());
    QCOMPARE(sync->lastError(), QString());
    QVERIFY(sync->courses().isEmpty());
    // The user's own task has no source and stays; both the feed's tasks and the syllabus task are
    // gone.
    QCOMPARE(column(QStringLiteral("SELECT title FROM tasks")), QStringList({"Mine"}));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM events")), 0);
    // Only the course colours are kept for a later feed.
    QCOMPARE(column(QStringLiteral("SELECT key FROM user_settings WHERE key LIKE 'canvas.%'")),
             QStringList({"canvas.courseColors"}));
}

void TestCanvasSync::replyAfterDisconnectIsDropped()
{
    LocalHttpsServer server;
    LocalHttpsServer::Response slow = calendar(feed(QStringLiteral("canvas-feed.ics")));
    // Pieces 5 ms apart keep the body under way while the test disconnects.
    slow.trickleIntervalMs = 5;
    server.setResponse(feedPath, slow);
    auto sync = makeSync();
    QSignalSpy finished(sync.get(), &CanvasSync::syncFinished);
    QVERIFY(sync->connectFeed(server.url(feedPath).toString()));
    QTRY_COMPARE(server.requests().size(), 1);
    sync->disconnectFeed(false);
    QVERIFY(!sync->isSyncing());
    // Leaves time for a reply that was not dropped to arrive and show itself in the checks below.
    QTest::qWait(300);
    // A dropped sync ends without any signal, not even one for failure.
    QCOMPARE(finished.size(), 0);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM events")), 0);
    QCOMPARE(sync->lastError(), QString());
}

// A sync still writing when the user disconnects and connects another feed: its result is
// dropped, what it wrote is undone, and only the new feed's items and counts are shown.
void TestCanvasSync::resultAfterDisconnectAndReconnectIsDropped()
{
    const QString otherPath = QStringLiteral("/feeds/calendars/user_new.ics");
    LocalHttpsServer server;
    // Four times the usual size, 12000 items, so that the sync is still writing when the test
    // disconnects.
    server.setResponse(feedPath, calendar(FeedBuilder::feed(4 * manySteps, firstDay, "Old")));
    server.setResponse(otherPath, calendar(feed(QStringLiteral("canvas-feed.ics"))));
    auto sync = makeSync();
    QSignalSpy finished(sync.get(), &CanvasSync::syncFinished);
    QVERIFY(sync->connectFeed(server.url(feedPath).toString()));
    // Once a note is visible, a step has been committed, so the disconnect falls into the writing
    // and not into the download.
    QTRY_VERIFY_WITH_TIMEOUT(undoNotes() > 0, 20000);
    sync->disconnectFeed(false);
    QVERIFY(sync->connectFeed(server.url(otherPath).toString()));
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 20000);
    // A late signal from the first sync would come within this wait and raise the count to two.
    QTest::qWait(200);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first().first(), QVariant(true));
    QCOMPARE(sync->lastError(), QString());
    QCOMPARE(sync->lastResult(), counts(6, 0, 0, 7));
    // The third argument of the feed builder starts each title, which tells the old feed's rows
    // from the new ones.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM tasks WHERE title LIKE 'Old %'")) +
                 count(QStringLiteral("SELECT COUNT(*) FROM events WHERE title LIKE 'Old %'")),
             0);
    QCOMPARE(canvasRows(), 6);
    QCOMPARE(undoNotes(), 0);
}

void TestCanvasSync::syncsByItselfEveryThreeHours()
{
    CanvasSync sync(nullptr, true);
    // Finds the timer by its object name, so the interval can be checked without waiting three
    // hours. Renaming the timer makes this test fail.
    const auto *timer = sync.findChild<QTimer *>(QStringLiteral("syncTimer"));
    QVERIFY(timer);
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 3 * 60 * 60 * 1000);
}

void TestCanvasSync::newItemsOfTheLastFourteenDaysArrive_data()
{
    QTest::addColumn<QByteArray>("uid");
    QTest::addColumn<int>("daysAgo");
    QTest::addColumn<bool>("imported");
    // The uid decides whether an item becomes a task or an event, so both kinds are tried on both
    // sides of the limit: 27 December is imported and 26 December is not.
    QTest::newRow("assignment due 14 days ago") << QByteArray("event-assignment-1") << 14 << true;
    QTest::newRow("assignment due 15 days ago") << QByteArray("event-assignment-1") << 15 << false;
    QTest::newRow("class 14 days ago") << QByteArray("event-calendar-event-1") << 14 << true;
    QTest::newRow("class 15 days ago") << QByteArray("event-calendar-event-1") << 15 << false;
}

void TestCanvasSync::newItemsOfTheLastFourteenDaysArrive()
{
    QFETCH(QByteArray, uid);
    QFETCH(int, daysAgo);
    QFETCH(bool, imported);
    // Early in the morning of that day, so only the date decides.
    const QByteArray day = Clock::today().addDays(-daysAgo).toString("yyyyMMdd").toLatin1();
    LocalHttpsServer server;
    // The item starts at 00:01 while the clock says noon. On the fourteenth day it is therefore
    // almost 14 and a half days old and must still arrive, so counting hours would give the wrong
    // answer.
    server.setResponse(feedPath,
                       calendar(FeedBuilder::calendar(FeedBuilder::item(
                           uid, "Old item [BIO 101]",
                           "DTSTART:" + day + "T000100\r\nDTEND:" + day + "T010000\r\n"))));
    auto sync = makeSync();
    QVERIFY(finishes(*sync, [&] { sync->connectFeed(server.url(feedPath).toString()); }));
    // An item too old to import still counts in the total.
    QCOMPARE(sync->lastResult(), counts(imported ? 1 : 0, 0, 0, 1));
    QCOMPARE(canvasRows(), imported ? 1 : 0);
}

// A feed of thousands of items is written in many short steps, and is still kept whole or not
// at all: when its last write fails, every step before it is undone.
void TestCanvasSync::largeSyncIsAllOrNothing()
{
    LocalHttpsServer server;
    server.setResponse(feedPath, calendar(FeedBuilder::feed(manySteps, firstDay)));
    auto sync = makeSync();
    QVERIFY(finishes(*sync, [&] { sync->connectFeed(server.url(feedPath).toString()); }));
    QCOMPARE(sync->lastResult(), counts(manySteps, 0, 0, manySteps));
    QCOMPARE(canvasRows(), manySteps);
    // A sync that ends well clears its notes away.
    QCOMPARE(undoNotes(), 0);
    // What the service shows is what the sync stored, in the same commit as its rows.
    QCOMPARE(storedObject(CanvasKeys::lastResult).toVariantMap(), sync->lastResult());
    QCOMPARE(storedObject(CanvasKeys::courses).size(), 6);
    QCOMPARE(storedObject(CanvasKeys::courseColors).size(), 6);
    const QStringList before = snapshot();

    // Every title changes; the sync's last write is refused after all its other steps.
    server.setResponse(feedPath, calendar(FeedBuilder::feed(manySteps, firstDay, "Renamed")));
    // The known ids are written last, so by the time this is refused, the 3000 renamed rows have
    // been written and have to be put back from the notes.
    const RefusedStatement refuse(
        QStringLiteral("BEFORE INSERT ON user_settings WHEN NEW.key = 'canvas.knownIds'"));
    QVERIFY(refuse.created);
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression("^IntegrationStore::setSetting failed: .*refused"));
    QSignalSpy changed(sync.get(), &CanvasSync::importedItemsChanged);
    QVERIFY(!finishes(*sync, [&] { sync->syncNow(); }));
    QCOMPARE(sync->lastError(), cantSave);
    // The snapshot includes ids, so undoing has to restore the old rows themselves and not make
    // similar new ones.
    QCOMPARE(snapshot(), before);
    QCOMPARE(undoNotes(), 0);
    // The views read again what they may have read in between.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(sync->lastResult(), counts(manySteps, 0, 0, manySteps));
}

// A sync whose last commit went through is done, even when the removal of its notes, which
// follows in short steps, is cut short: the next start removes the notes and keeps every row,
// and the rows are filed under their category meanwhile.
void TestCanvasSync::aFinishedSyncStaysWhenItsNotesOutliveIt()
{
    LocalHttpsServer server;
    server.setResponse(feedPath, calendar(FeedBuilder::feed(manySteps, firstDay)));
    auto sync = makeSync();
    {
        // Lets everything be saved and refuses only the deletion of notes, as if the program had
        // ended just after the final commit.
        const RefusedStatement refuse(
            QStringLiteral("BEFORE DELETE ON user_settings WHEN OLD.key LIKE 'canvas.syncUndo.%'"));
        QVERIFY(refuse.created);
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression("^IntegrationStore::removeSetting failed: .*refused"));
        QVERIFY(finishes(*sync, [&] { sync->connectFeed(server.url(feedPath).toString()); }));
    }
    QVERIFY(undoNotes() > 0);
    QCOMPARE(canvasRows(), manySteps);
    // Rows named in leftover notes must get their category too, because their sync is finished.
    IntegrationStore(Database::instance().connection()).applyDefaultCategories();
    QCOMPARE(count(QStringLiteral("SELECT (SELECT COUNT(*) FROM tasks WHERE category_id IS NULL) + "
                                  "(SELECT COUNT(*) FROM events WHERE category_id IS NULL)")),
             0);
    // Every row and setting but the notes and the mark.
    QStringList before = snapshot();
    // Notes and mark are about to be cleaned up, so they are taken out of the expected snapshot.
    // It is read after the categories were set, since events are compared with theirs.
    before.removeIf([](const QString &line) {
        return line.startsWith(CanvasKeys::syncUndoPrefix) ||
               line.startsWith(CanvasKeys::syncFinished);
    });

    // The first service has to be gone before the second one is made, as in a real restart. The
    // trigger was dropped at the end of the block above, so the notes can now be deleted.
    sync.reset();
    // Creating the service is enough to start the cleanup; no sync is asked for.
    auto next = makeSync();
    QTRY_COMPARE_WITH_TIMEOUT(undoNotes(), 0, 20000);
    QTRY_COMPARE(count(QStringLiteral("SELECT COUNT(*) FROM user_settings WHERE key = '") +
                       CanvasKeys::syncFinished + QStringLiteral("'")),
                 0);
    QCOMPARE(snapshot(), before);
    // The new service has run no sync, so these counts come from what the last one stored.
    QCOMPARE(next->lastResult(), counts(manySteps, 0, 0, manySteps));
}

// The window's saves come in between the sync's steps. A row the planner changed or deleted
// after the sync read it is left as the planner has it, by the sync and by its undoing. The
// planner's changes are made here by the sync's own writes, through triggers, so they land at a
// known point of the sync.
void TestCanvasSync::rowsThePlannerChangesDuringASyncStay()
{
    LocalHttpsServer server;
    server.setResponse(feedPath, calendar(FeedBuilder::feed(manySteps, firstDay)));
    auto sync = makeSync();
    QVERIFY(finishes(*sync, [&] { sync->connectFeed(server.url(feedPath).toString()); }));

    // An id is in one of the two tables, so the list has one title, or none when the row was
    // deleted.
    const auto title = [](const char *uid) {
        return column(QStringLiteral("SELECT title FROM tasks WHERE external_id = '%1' UNION ALL "
                                     "SELECT title FROM events WHERE external_id = '%1'")
                          .arg(QLatin1String(uid)));
    };
    {
        // While the sync renames every item, the user renames and completes one task it has yet
        // to reach, and deletes one such class.
        QVERIFY(exec(QStringLiteral(
            "CREATE TRIGGER user_edits AFTER UPDATE OF title ON tasks WHEN NEW.external_id = "
            "'event-assignment-0' BEGIN UPDATE tasks SET title = 'Mine', is_completed = 1 WHERE "
            "external_id = 'event-assignment-2998'; DELETE FROM events WHERE external_id = "
            "'event-calendar-event-2999'; END")));
        // Drops the trigger even if a check leaves the block early, and in any case before the
        // next sync, which would set it off again.
        const auto dropTrigger =
            qScopeGuard([] { exec(QStringLiteral("DROP TRIGGER IF EXISTS user_edits")); });
        server.setResponse(feedPath, calendar(FeedBuilder::feed(manySteps, firstDay, "Renamed")));
        QVERIFY(finishes(*sync, [&] { sync->syncNow(); }));
    }
    // Of 3000 renamed items, the one the user renamed and the one the user deleted are left out,
    // which makes 2998 updates. The user's deletion is not counted as a removal by the sync.
    QCOMPARE(sync->lastResult(), counts(0, manySteps - 2, 0, manySteps));
    QCOMPARE(title("event-assignment-2998"), QStringList({"Mine"}));
    QCOMPARE(count(QStringLiteral("SELECT is_completed FROM tasks WHERE external_id = "
                                  "'event-assignment-2998'")),
             1);
    // The neighbouring task is renamed as usual, so only the rows the user touched are passed
    // over.
    QCOMPARE(title("event-assignment-2996"), QStringList({"Renamed 2996"}));
    QCOMPARE(title("event-calendar-event-2999"), QStringList());
    // The deleted class stays deleted: the next sync does not bring it back.
    QVERIFY(finishes(*sync, [&] { sync->syncNow(); }));
    // The one update is the task titled 'Mine'. It was changed before this sync read it, so it is
    // an ordinary difference from the feed by now.
    QCOMPARE(sync->lastResult(), counts(0, 1, 0, manySteps));
    QCOMPARE(title("event-calendar-event-2999"), QStringList());

    // A sync that then fails takes back what it added, all but the row the user changed since.
    server.setResponse(feedPath, calendar(FeedBuilder::calendar(
                                     FeedBuilder::items(manySteps, firstDay) +
                                     FeedBuilder::items(manySteps, firstDay, "New", manySteps))));
    // The new items run from 3000 to 5999. Inserting 5998, near the end, changes the title of
    // 3000, which was written long before, so the row no longer matches what the sync put there.
    QVERIFY(exec(QStringLiteral(
        "CREATE TRIGGER user_edits AFTER INSERT ON tasks WHEN NEW.external_id = "
        "'event-assignment-5998' BEGIN UPDATE tasks SET title = 'Kept' WHERE external_id = "
        "'event-assignment-3000'; END")));
    const RefusedStatement refuse(
        QStringLiteral("BEFORE INSERT ON user_settings WHEN NEW.key = 'canvas.knownIds'"));
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression("^IntegrationStore::setSetting failed: .*refused"));
    QVERIFY(!finishes(*sync, [&] { sync->syncNow(); }));
    exec(QStringLiteral("DROP TRIGGER IF EXISTS user_edits"));
    // Of the 3000 rows added, the undoing leaves only the one that was changed after the sync
    // wrote it.
    QCOMPARE(column(QStringLiteral("SELECT title FROM tasks WHERE title LIKE 'New %' OR title = "
                                   "'Kept' UNION ALL SELECT title FROM events WHERE title LIKE "
                                   "'New %'")),
             QStringList({"Kept"}));
    QCOMPARE(undoNotes(), 0);
}

// Quitting asks a running sync to stop and does not wait for it to end; the rows it wrote so far
// are undone when the planner next starts.
void TestCanvasSync::quittingLeavesTheSyncForTheNextStart()
{
    LocalHttpsServer server;
    // 12000 items take long enough to write that the sync is still busy when the service is
    // destroyed.
    server.setResponse(feedPath, calendar(FeedBuilder::feed(4 * manySteps, firstDay)));
    auto sync = makeSync();
    QVERIFY(sync->connectFeed(server.url(feedPath).toString()));
    QTRY_VERIFY_WITH_TIMEOUT(undoNotes() > 0, 20000);
    sync.reset();
    // With the notes gone, the sync would have completed and the rest of the test would prove
    // nothing about an interrupted one.
    QVERIFY2(undoNotes() > 0, "the sync ran to its end");
    // The result is stored with the last commit, so an empty one shows that the sync did not get
    // there.
    QVERIFY(storedObject(CanvasKeys::lastResult).isEmpty());
    QVERIFY(canvasRows() > 0);

    auto next = makeSync();
    QSignalSpy changed(next.get(), &CanvasSync::importedItemsChanged);
    // The new service undoes the leftover rows on its own and then tells the views to read again.
    QVERIFY(changed.wait(20000));
    QCOMPARE(undoNotes(), 0);
    QCOMPARE(canvasRows(), 0);
}

// Every text of an item has its bound, cut at a character boundary: one huge value is not
// stored whole.
void TestCanvasSync::hugeFieldsAreCut()
{
    // Kept under 32 MiB together with the other fields, so the feed is not refused for its size
    // and the bound on the title has to do the work.
    const QByteArray hugeTitle(30 * 1024 * 1024, 'T');
    // An emoji (two UTF-16 units) across the title's bound.
    const QByteArray straddling = QByteArray(int(TextBounds::title) - 1, 'a') + "\xF0\x9F\x98\x80"
                                                                                "b";
    const QByteArray times = "DTSTART:20240111T100000\r\nDTEND:20240111T110000\r\n";
    const QByteArray items =
        FeedBuilder::item("event-calendar-event-1", hugeTitle + " [" + QByteArray(5000, 'C') + "]",
                          times,
                          "LOCATION:" + QByteArray(5000, 'L') +
                              "\r\nDESCRIPTION:" + QByteArray(300000, 'D') + "\r\n") +
        FeedBuilder::item("event-assignment-2", straddling, times,
                          "URL:https://school.example/" + QByteArray(9000, 'u') + "\r\n");
    LocalHttpsServer server;
    server.setResponse(feedPath, calendar(FeedBuilder::calendar(items)));
    auto sync = makeSync();
    QVERIFY(finishes(*sync, [&] { sync->connectFeed(server.url(feedPath).toString()); }));
    QCOMPARE(sync->lastResult(), counts(2, 0, 0, 2));
    // An event keeps its course in the description column and the feed's own description in notes,
    // which is why the second length is compared with the bound for courses.
    QCOMPARE(column(QStringLiteral("SELECT length(title) || ' ' || length(description) || ' ' || "
                                   "length(location) || ' ' || length(notes) FROM events")),
             QStringList({QStringLiteral("%1 %2 %3 %4")
                              .arg(TextBounds::title)
                              .arg(TextBounds::course)
                              .arg(TextBounds::location)
                              .arg(TextBounds::longText)}));
    // A cut exactly at the bound would split the emoji's two units. It is dropped whole, so the
    // title ends one unit short of the bound.
    QCOMPARE(column(QStringLiteral("SELECT title FROM tasks")),
             QStringList({QString(TextBounds::title - 1, QLatin1Char('a'))}));
    QCOMPARE(count(QStringLiteral("SELECT length(url) FROM tasks")), int(TextBounds::url));
    // The name in the course list is cut to the same length as the one stored with the event.
    QCOMPARE(sync->courses().first().toMap().value("name").toString().size(),
             qsizetype(TextBounds::course));
}

void TestCanvasSync::courseColours()
{
    // Thirteen courses stored: the palette runs out and starts again.
    QJsonObject stored;
    // The numbers are padded to two digits, C00 to C12, so that sorting by name keeps them in
    // numeric order.
    for (int i = 0; i < 13; ++i)
        stored.insert(QStringLiteral("C%1").arg(i, 2, 10, QLatin1Char('0')), 1);
    // Stored before the service is created, which picks its courses up from the settings.
    IntegrationStore(Database::instance().connection())
        .setSetting(QStringLiteral("canvas.courses"),
                    QString::fromUtf8(QJsonDocument(stored).toJson(QJsonDocument::Compact)));
    auto sync = makeSync();
    QCOMPARE(sync->courses().size(), 13);
    QCOMPARE(sync->courses().at(11).toMap().value("color"), QVariant("#A0C4FF"));
    // The palette has twelve colours: index 11 gets the last one, and index 12 starts over with
    // the first.
    QCOMPARE(sync->courses().at(12).toMap().value("color"), QVariant("#F2A1B3"));

    QCOMPARE(sync->courseColor(QString()), QString());
    // A course that no feed has brought still gets a colour from the palette, the same one each
    // time it is asked for, but asking must not store it.
    const QString guessed = sync->courseColor(QStringLiteral("ART 300"));
    QVERIFY(CanvasSync::coursePalette().contains(guessed));
    QCOMPARE(sync->courseColor(QStringLiteral("ART 300")), guessed);
    QVERIFY(!IntegrationStore(Database::instance().connection())
                 .setting(QStringLiteral("canvas.courseColors"))
                 .contains(QStringLiteral("ART 300")));

    // The event is tied to its course by the description column, and that is how setCourseColor()
    // finds the rows to recolour.
    exec(QStringLiteral("INSERT INTO events (title, start_time, end_time, source, external_id, "
                        "description, color) VALUES ('Lab', '2024-01-11T09:00:00', "
                        "'2024-01-11T10:00:00', 'canvas', 'e1', 'C00', '#F2A1B3')"));
    QSignalSpy changed(sync.get(), &CanvasSync::importedItemsChanged);
    // Blanks are trimmed and a colour name is accepted; both the setting and the event end up with
    // the upper-case hex form.
    sync->setCourseColor(QStringLiteral("C00"), QStringLiteral(" red "));
    QCOMPARE(sync->courseColor(QStringLiteral("C00")), QStringLiteral("#FF0000"));
    QCOMPARE(column(QStringLiteral("SELECT color FROM events")), QStringList({"#FF0000"}));
    QCOMPARE(changed.size(), 1);
    // The same colour in lower case, a blank course and an unknown colour name must each be
    // ignored, so the signal count stays at one.
    sync->setCourseColor(QStringLiteral("C00"), QStringLiteral("#ff0000"));
    sync->setCourseColor(QStringLiteral(" "), QStringLiteral("red"));
    sync->setCourseColor(QStringLiteral("C00"), QStringLiteral("not a colour"));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(sync->courseColor(QStringLiteral("C00")), QStringLiteral("#FF0000"));
}

void TestCanvasSync::titleAndCourse_data()
{
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("course");
    QTest::newRow("title and course") << " Essay  [ ENG 102 ] "
                                      << "Essay"
                                      << "ENG 102";
    // Only the group at the very end is taken as the course; an earlier one stays in the title.
    QTest::newRow("last group only") << "Lab [A] [BIO 101]"
                                     << "Lab [A]"
                                     << "BIO 101";
    // The opening bracket has to be found by matching pairs from the end. Taking the nearest one
    // would give "lab] 101" as the course.
    QTest::newRow("nested group") << "Quiz [BIO [lab] 101]"
                                  << "Quiz"
                                  << "BIO [lab] 101";
    // Taking the group away would leave no title, so the text stays whole and there is no course.
    QTest::newRow("one group from the start") << "[BIO 101]"
                                              << "[BIO 101]"
                                              << "";
    QTest::newRow("text after the group") << "Quiz [BIO 101] late"
                                          << "Quiz [BIO 101] late"
                                          << "";
    // Without an opening bracket to match the last one, the text is left as it is.
    QTest::newRow("unbalanced") << "Quiz BIO 101]"
                                << "Quiz BIO 101]"
                                << "";
}

void TestCanvasSync::titleAndCourse()
{
    QFETCH(QString, summary);
    QString title;
    QString course;
    CanvasSync::splitTitleAndCourse(summary, title, course);
    // QTEST compares the variable with the column of that name in the current data row.
    QTEST(title, "title");
    QTEST(course, "course");
}

// The test class is declared in a .cpp file, so the code moc generates for Q_OBJECT has to be
// included here, after the class.
TANDRY_TEST_MAIN(TestCanvasSync)
#include "tst_canvas_sync.moc"

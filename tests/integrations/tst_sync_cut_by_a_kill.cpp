// A feed sync cut short by a kill, as the user meets it: the planner is connected to a large
// feed and killed while the sync writes; at the next start, with the feed failing, nothing of
// the cut sync is left and the settings say nothing was synced; once the feed answers again,
// the next sync stores it once. The first life is this program run again as a child in the
// same private profile, the real window on the real start; the parent kills it.
#include "integrations/CanvasKeys.h"
#include "integrations/CanvasSync.h"
#include "models/Clock.h"
#include "resources/Resources.h"
#include "tests/common/FeedBuilder.h"
#include "tests/common/LocalHttpsServer.h"
#include "tests/common/PlannerWindow.h"
#include "tests/common/TestMain.h"
#include "tests/models/ModelTestSupport.h"

#include <QApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>

#include <csignal>

using namespace ModelTest;
using TandryTest::PlannerWindow;

namespace {

const NewYorkZone newYorkZone;

// Set in the child: the feed link its first life connects.
constexpr const char *firstLifeFeed = "TANDRY_FIRST_LIFE_FEED";

// Large enough that the sync is still writing its steps when the child is killed.
constexpr int feedItems = 12000;
const QString feedPath = QStringLiteral("/feeds/calendars/user_cut.ics");

QDateTime pinnedNow()
{
    return at(2026, 3, 10, 9);
}

QByteArray fullFeed()
{
    return FeedBuilder::feed(feedItems, pinnedNow().date().addDays(1));
}

LocalHttpsServer::Response answer(int status, const QByteArray &body = {})
{
    LocalHttpsServer::Response response;
    response.status = status;
    response.body = body;
    return response;
}

void nameTheApplication(QApplication &app)
{
    QCoreApplication::setOrganizationName(QStringLiteral("TandryPlanner"));
    QCoreApplication::setApplicationName(QStringLiteral("Tandry Planner"));
    app.setAttribute(Qt::AA_Use96Dpi, true);
}

// The child: the planner starts, the user connects the feed, and the program runs until the
// parent kills it.
int runFirstLife(int argc, char *argv[], const QString &feed)
{
    QApplication app(argc, argv);
    nameTheApplication(app);
    Clock::setNow(pinnedNow());
    PlannerWindow window;
    if (!window.open())
        return 2;
    auto *canvas = qobject_cast<CanvasSync *>(window.service("canvasSync"));
    if (!canvas)
        return 3;
    canvas->setExtraTrustedCertificates({LocalHttpsServer::trustedCertificate()});
    if (!canvas->connectFeed(feed))
        return 4;
    return app.exec();
}

// Reads the file the child writes, through a connection of its own.
class FileProbe
{
public:
    explicit FileProbe(const QString &path)
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name());
        database.setDatabaseName(path);
        database.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        database.open();
    }
    ~FileProbe() { QSqlDatabase::removeDatabase(name()); }

    int count(const QString &sql) const
    {
        QSqlQuery query(QSqlDatabase::database(name()));
        return query.exec(sql) && query.next() ? query.value(0).toInt() : -1;
    }

private:
    static QString name() { return QStringLiteral("first-life-probe"); }
};

QString notesCount()
{
    return QStringLiteral("SELECT COUNT(*) FROM user_settings WHERE key LIKE '") +
           CanvasKeys::syncUndoPrefix + QStringLiteral("%'");
}

QString feedRowsCount()
{
    return QStringLiteral("SELECT (SELECT COUNT(*) FROM tasks WHERE source = 'canvas') + (SELECT "
                          "COUNT(*) FROM events WHERE source = 'canvas')");
}

} // namespace

class TestSyncCutByAKill : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void aKilledSyncLeavesNothingAndTheNextOneStoresTheFeedOnce();

private:
    LocalHttpsServer m_server;
    PlannerWindow m_window;
};

void TestSyncCutByAKill::initTestCase()
{
    TandryTest::ScriptErrorGuard::install();
    Clock::setNow(pinnedNow());
    QVERIFY(m_server.isListening());
}

void TestSyncCutByAKill::aKilledSyncLeavesNothingAndTheNextOneStoresTheFeedOnce()
{
    const QString link = m_server.url(feedPath).toString();
    m_server.setResponse(feedPath, answer(200, fullFeed()));

    // The first life: connected, killed while its sync writes.
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(firstLifeFeed), link);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(child.waitForStarted());
    const QString file = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
                         QStringLiteral("/tandry_planner.db");
    QTRY_VERIFY_WITH_TIMEOUT(child.state() != QProcess::Running || QFile::exists(file), 60000);
    {
        const FileProbe probe(file);
        // A few steps written: the program's end comes in the middle of the sync.
        QTRY_VERIFY_WITH_TIMEOUT(
            child.state() != QProcess::Running || probe.count(notesCount()) >= 2, 120000);
        QCOMPARE(child.state(), QProcess::Running);
        QCOMPARE(::kill(pid_t(child.processId()), SIGKILL), 0);
        QVERIFY(child.waitForFinished(30000));
        QVERIFY2(probe.count(notesCount()) > 0, "the sync ended before the kill: a larger feed");
        QVERIFY(probe.count(feedRowsCount()) > 0);
    }

    // The next start, with the feed failing when the user syncs.
    m_server.setResponse(feedPath, answer(404));
    QVERIFY(m_window.open());
    auto *canvas = qobject_cast<CanvasSync *>(m_window.service("canvasSync"));
    QVERIFY(canvas);
    canvas->setExtraTrustedCertificates({LocalHttpsServer::trustedCertificate()});
    QCOMPARE(canvas->feedUrl(), link);
    QTRY_COMPARE_WITH_TIMEOUT(count(notesCount()), 0, 60000);
    QCOMPARE(count(feedRowsCount()), 0);
    QSignalSpy finished(canvas, &CanvasSync::syncFinished);
    canvas->syncNow();
    QVERIFY(finished.wait(60000));
    QCOMPARE(finished.first().first(), QVariant(false));
    QCOMPARE(count(feedRowsCount()), 0);
    for (const QString &key :
         {CanvasKeys::lastResult, CanvasKeys::lastSync, CanvasKeys::knownIds, CanvasKeys::courses})
        QCOMPARE(
            count(QStringLiteral("SELECT COUNT(*) FROM user_settings WHERE key = '%1'").arg(key)),
            0);
    QVERIFY(canvas->lastResult().isEmpty());
    QVERIFY(canvas->lastSync().isEmpty());
    QVERIFY(canvas->courses().isEmpty());
    QVERIFY(!canvas->lastError().isEmpty());

    // The feed answers again: every item once, filed under the feed's category.
    m_server.setResponse(feedPath, answer(200, fullFeed()));
    finished.clear();
    canvas->syncNow();
    QVERIFY(finished.wait(120000));
    QCOMPARE(finished.first().first(), QVariant(true));
    QCOMPARE(count(feedRowsCount()), feedItems);
    QCOMPARE(count(QStringLiteral("SELECT (SELECT COUNT(DISTINCT external_id) FROM tasks WHERE "
                                  "source = 'canvas') + (SELECT COUNT(DISTINCT external_id) FROM "
                                  "events WHERE source = 'canvas')")),
             feedItems);
    QCOMPARE(count(QStringLiteral("SELECT (SELECT COUNT(*) FROM tasks WHERE source = 'canvas' AND "
                                  "category_id IS NULL) + (SELECT COUNT(*) FROM events WHERE "
                                  "source = 'canvas' AND category_id IS NULL)")),
             0);
    QCOMPARE(canvas->lastResult().value("added").toInt(), feedItems);
    QCOMPARE(canvas->lastResult().value("total").toInt(), feedItems);
    QCOMPARE(count(notesCount()), 0);
}

int main(int argc, char *argv[])
{
    tandryInitResources();
    const QString feed = qEnvironmentVariable(firstLifeFeed);
    // The child keeps its parent's private profile, inherited through the environment.
    if (!feed.isEmpty())
        return runFirstLife(argc, argv, feed);
    TandryTest::makePrivateProfile();
    QApplication app(argc, argv);
    nameTheApplication(app);
    TestSyncCutByAKill test;
    QTEST_SET_MAIN_SOURCE_PATH
    return TandryTest::ScriptErrorGuard::finish(QTest::qExec(&test, argc, argv));
}

#include "tst_sync_cut_by_a_kill.moc"

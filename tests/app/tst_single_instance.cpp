/*
 * Plays out the start of several launches against one another: the first claims a lock and listens
 * on a local socket, and a later one sends its arguments there as a JSON line and is refused its
 * own claim. Where both sides run in this process, the primary lives on the test's thread and the
 * later launch on a worker, while the test's thread keeps its event loop turning so that the
 * primary can answer. Where the lock's holder must stay silent, the flock program holds the lock
 * file instead. All cases share one temporary folder, and a key for each scenario keeps them
 * apart.
 */
#include "app/SingleInstance.h"
#include "tests/common/TestMain.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <pwd.h>
#include <unistd.h>

namespace {

// Runs a later launch's claim on a thread of its own, so the primary's event loop can answer.
bool claimOnOtherThread(const QString &key, const QString &folder, const QStringList &arguments,
                        qint64 *elapsedMs = nullptr)
{
    // Starts at the answer the callers do not expect: they check for a refused claim, so a thread
    // that never ran its function would fail them.
    bool result = true;
    QElapsedTimer timer;
    timer.start();
    // The later instance is built, used and destroyed inside the worker, so its Qt objects belong
    // to that thread. Capturing the locals by reference works only because this function waits for
    // the thread to end before it returns.
    QThread *thread = QThread::create([&] {
        SingleInstance later(key, nullptr, folder);
        result = later.claim(arguments);
    });
    thread->start();
    // Each round waits up to 10 ms, then handles pending events. One long wait would stall the
    // primary, which lives on this thread, and the hand-over would get no answer.
    while (!thread->wait(10))
        QCoreApplication::processEvents();
    delete thread;
    // Includes starting the thread and up to one polling round, so limits set on it need some
    // slack.
    if (elapsedMs)
        *elapsedMs = timer.elapsed();
    return result;
}

} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT
private slots:
    void keyIsPureFunctionOfDomainAndUser_data();
    void keyIsPureFunctionOfDomainAndUser();
    void keyComesFromRealUser();
    void secondLaunchHandsOver_data();
    void secondLaunchHandsOver();
    void serverAnswersOnlyShowLines();
    void messageIsOneCompactJsonLine_data();
    void messageIsOneCompactJsonLine();
    void socketIsPrivateToUser();
    void unresponsivePrimaryEndsTheLaunch();
    void restartWaitsForTheOldInstance();
    void restartWordIsNeverForwarded();
    void endedInstanceLetsTheNextLaunchIn();
    void floodingAndIdleClientsAreCut();

private:
    // Given to every instance built here, so a run does not meet a planner the user has open. The
    // folder and its contents go with the test object.
    QTemporaryDir m_dir;
};

// The first and last rows work out the hash on their own; the middle one only ties two spellings
// together and would not notice a changed format. An empty domain keeps its backslash, so "\alice"
// is what gets hashed.
void TestSingleInstance::keyIsPureFunctionOfDomainAndUser_data()
{
    QTest::addColumn<QString>("domain");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("expected");
    // Expected values: "TandryPlanner-" + first 16 hex digits of SHA-256("<domain>\<user>"
    // lower-cased).
    QTest::newRow("no domain") << QString() << QStringLiteral("alice")
                               << QStringLiteral("TandryPlanner-") +
                                      QString::fromLatin1(QCryptographicHash::hash(
                                                              "\\alice", QCryptographicHash::Sha256)
                                                              .toHex()
                                                              .left(16));
    QTest::newRow("case does not matter")
        << QStringLiteral("HOME") << QStringLiteral("Alice")
        << SingleInstance::instanceKeyFor(QStringLiteral("home"), QStringLiteral("alice"));
    // The name must be lower-cased as Unicode before it is encoded: lower-casing ASCII letters
    // alone would leave É as it is and give another hash.
    QTest::newRow("unicode lower-cased")
        << QString() << QStringLiteral("ÉLODIE")
        << QStringLiteral("TandryPlanner-") +
               QString::fromLatin1(QCryptographicHash::hash(QStringLiteral("\\élodie").toUtf8(),
                                                            QCryptographicHash::Sha256)
                                       .toHex()
                                       .left(16));
}

void TestSingleInstance::keyIsPureFunctionOfDomainAndUser()
{
    QFETCH(QString, domain);
    QFETCH(QString, user);
    QFETCH(QString, expected);
    const QString key = SingleInstance::instanceKeyFor(domain, user);
    QCOMPARE(key, expected);
    // The prefix with its dash has 14 characters, and 16 hex digits are the first 8 bytes of the
    // digest.
    QCOMPARE(key.size(), 14 + 16);
    // The same user name in two domains must not share an instance.
    QVERIFY(SingleInstance::instanceKeyFor(QStringLiteral("a"), QStringLiteral("bob")) !=
            SingleInstance::instanceKeyFor(QStringLiteral("b"), QStringLiteral("bob")));
}

void TestSingleInstance::keyComesFromRealUser()
{
    // The expected name comes from the account entry of the real user id. getpwuid returns storage
    // that a later call may overwrite, so the name is copied at once.
    const QString login = QString::fromLocal8Bit(::getpwuid(::getuid())->pw_name);
    // A key built from the environment would now differ from the expected one. Both variables stay
    // changed for the rest of the process; the other cases pass their keys or user names
    // explicitly.
    qputenv("USERNAME", "somebody-else");
    qputenv("USER", "somebody-else");
    QCOMPARE(SingleInstance::instanceKey(), SingleInstance::instanceKeyFor(QString(), login));
}

void TestSingleInstance::secondLaunchHandsOver_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("forwarded");
    QTest::addColumn<bool>("raises");
    QTest::newRow("no arguments") << QStringList() << QStringList() << true;
    QTest::newRow("tray does not raise")
        << QStringList{QStringLiteral("--tray")} << QStringList{QStringLiteral("--tray")} << false;
    QTest::newRow("arguments kept in order")
        << QStringList{QStringLiteral("b"), QStringLiteral("a")}
        << QStringList{QStringLiteral("b"), QStringLiteral("a")} << true;
}

void TestSingleInstance::secondLaunchHandsOver()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, forwarded);
    QFETCH(bool, raises);
    // The first two letters of the row's name tell the keys apart: "no", "tr" and "ar".
    const QString key = QStringLiteral("TandryPlanner-handover-") +
                        QString::fromLatin1(QTest::currentDataTag()).left(2);
    SingleInstance primary(key, nullptr, m_dir.path());
    QVERIFY(primary.claim({}));
    QVERIFY(primary.isListening());
    // The spies must be in place before the hand-over, because the primary's signals can already
    // fire while claimOnOtherThread handles events.
    QSignalSpy messages(&primary, &SingleInstance::messageReceived);
    QSignalSpy shows(&primary, &SingleInstance::showRequested);

    // A plain second launch waits at most for the lock it cannot get, never 15 s.
    qint64 elapsed = 0;
    QVERIFY(!claimOnOtherThread(key, m_dir.path(), arguments, &elapsed));
    QVERIFY(elapsed < 3000);
    QTRY_COMPARE(messages.size(), 1);
    QCOMPARE(messages.at(0).at(0).toStringList(), forwarded);
    // Every row delivers one message, but a launch with --tray must not ask for the window.
    QCOMPARE(shows.size(), raises ? 1 : 0);
}

void TestSingleInstance::serverAnswersOnlyShowLines()
{
    SingleInstance primary(QStringLiteral("TandryPlanner-lines"), nullptr, m_dir.path());
    QVERIFY(primary.claim({}));
    QSignalSpy shows(&primary, &SingleInstance::showRequested);

    QLocalSocket client;
    client.connectToServer(primary.serverPath());
    QVERIFY(client.waitForConnected(1000));
    // Four lines go out in one write, so the server has to split them itself. The broken line and
    // the unknown command get no answer, and the connection must survive them for the two show
    // lines to count.
    client.write("not json\n{\"command\":\"quit\"}\n{\"args\":[],\"command\":\"show\"}\n"
                 "{\"args\":[\"a\"],\"command\":\"show\"}\n");
    QTRY_COMPARE(shows.size(), 2);
    // Two answers of 3 bytes make 6; reading earlier could catch just the first. The exact
    // comparison then also rules out an answer to the ignored lines.
    QTRY_VERIFY(client.bytesAvailable() >= 6);
    QCOMPARE(client.readAll(), QByteArray("ok\nok\n"));
}

void TestSingleInstance::messageIsOneCompactJsonLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("no arguments") << QStringList()
                                  << QByteArray("{\"args\":[],\"command\":\"show\"}\n");
    QTest::newRow("args before command")
        << QStringList{QStringLiteral("--tray"), QStringLiteral("say \"hi\"")}
        << QByteArray("{\"args\":[\"--tray\",\"say \\\"hi\\\"\"],\"command\":\"show\"}\n");
}

// The exact bytes a later launch writes, as a running instance of any build reads them.
void TestSingleInstance::messageIsOneCompactJsonLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, line);
    const QString key = QStringLiteral("TandryPlanner-wire-") +
                        QString::fromLatin1(QTest::currentDataTag()).left(2);
    // This instance makes no claim: it only supplies the socket path and sends. A bare
    // QLocalServer takes the primary's place, so the bytes can be caught before anything parses
    // them.
    SingleInstance later(key, nullptr, m_dir.path());
    QLocalServer server;
    QVERIFY(server.listen(later.serverPath()));
    QByteArray received;
    connect(&server, &QLocalServer::newConnection, this, [&] {
        QLocalSocket *socket = server.nextPendingConnection();
        connect(socket, &QLocalSocket::readyRead, socket, [&received, socket] {
            // A local socket is a byte stream and may deliver the line in pieces, so they are
            // gathered and the answer waits for the line end.
            received += socket->readAll();
            if (received.endsWith('\n'))
                socket->write("ok\n");
        });
    });

    bool sent = false;
    // The sender needs a thread of its own, because the server above answers from this thread's
    // event loop.
    QThread *thread = QThread::create([&] { sent = later.sendToPrimary(arguments); });
    thread->start();
    while (!thread->wait(10))
        QCoreApplication::processEvents();
    delete thread;
    QVERIFY(sent);
    // Compared as bytes, not as parsed JSON, so key order, spacing, escaping and the single line
    // end all count.
    QCOMPARE(received, line);
}

void TestSingleInstance::socketIsPrivateToUser()
{
    SingleInstance primary(QStringLiteral("TandryPlanner-private"), nullptr, m_dir.path());
    QVERIFY(primary.claim({}));
    const QFileInfo socket(primary.serverPath());
    QVERIFY(socket.exists());
    // Only the bits for group and others are kept, and none may be set: mode 0600 or 0700 would
    // pass, 0660 would not.
    QCOMPARE(socket.permissions() &
                 (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
             QFile::Permissions());
    QVERIFY(primary.lockPath().startsWith(m_dir.path()));
}

void TestSingleInstance::unresponsivePrimaryEndsTheLaunch()
{
    if (QStandardPaths::findExecutable(QStringLiteral("flock")).isEmpty())
        QSKIP("flock(1) is not installed");
    // Another process holds the lock but nobody listens: 3 s of attempts, 5 s for the lock.
    const QString key = QStringLiteral("TandryPlanner-silent");
    QProcess holder;
    // With -o, flock closes the lock's descriptor before it runs the command, so sleep does not
    // inherit the lock and killing flock alone frees it. The 30 s outlast the waits of the later
    // launch.
    holder.start(QStringLiteral("flock"),
                 {QStringLiteral("-o"), m_dir.filePath(key + QStringLiteral(".lock")),
                  QStringLiteral("sleep"), QStringLiteral("30")});
    QVERIFY(holder.waitForStarted());
    // waitForStarted tells only that the process runs, not that it has the lock yet; the pause
    // gives it time to take it.
    QTest::qWait(300);
    // Must be set before the claim that logs it. The case also fails if the warning does not come.
    QTest::ignoreMessage(QtWarningMsg, "Another Tandry is running but not responding; exiting");
    SingleInstance later(key, nullptr, m_dir.path());
    QVERIFY(!later.claim({}));
    holder.kill();
    // The next claim expects a free lock, so the holder must really have ended first.
    holder.waitForFinished();

    // Once the holder is gone, the next launch takes over at once.
    SingleInstance next(key, nullptr, m_dir.path());
    QVERIFY(next.claim({}));
}

void TestSingleInstance::restartWaitsForTheOldInstance()
{
    if (QStandardPaths::findExecutable(QStringLiteral("flock")).isEmpty())
        QSKIP("flock(1) is not installed");
    // The old instance lets go of the lock a moment after the new one was started.
    const QString key = QStringLiteral("TandryPlanner-restart");
    QProcess old;
    old.start(QStringLiteral("flock"),
              {QStringLiteral("-o"), m_dir.filePath(key + QStringLiteral(".lock")),
               QStringLiteral("sleep"), QStringLiteral("1.5")});
    QVERIFY(old.waitForStarted());
    QTest::qWait(300);
    QElapsedTimer timer;
    timer.start();
    SingleInstance restarted(key, nullptr, m_dir.path());
    QVERIFY(restarted.claim({QStringLiteral("--after-restart")}));
    // The lock is held for 1.5 s and about 0.3 s have passed before the timer starts, leaving some
    // 1.2 s. The lower bound of 800 ms shows that the claim waited, with room for uneven timing.
    QVERIFY(timer.elapsed() >= 800);
    QVERIFY(restarted.isListening());
    old.waitForFinished();
}

void TestSingleInstance::restartWordIsNeverForwarded()
{
    // The running planner never lets go, so the restarted launch hands its arguments over after
    // its wait; the restart word is for this launch alone.
    const QString key = QStringLiteral("TandryPlanner-restart-word");
    SingleInstance primary(key, nullptr, m_dir.path());
    QVERIFY(primary.claim({}));
    QSignalSpy messages(&primary, &SingleInstance::messageReceived);
    QVERIFY(!claimOnOtherThread(key, m_dir.path(),
                                {QStringLiteral("--after-restart"), QStringLiteral("--tray")}));
    QTRY_COMPARE(messages.size(), 1);
    QCOMPARE(messages.at(0).at(0).toStringList(), QStringList{QStringLiteral("--tray")});
}

void TestSingleInstance::endedInstanceLetsTheNextLaunchIn()
{
    // An instance that is gone holds nothing: the next launch claims at once, without the
    // seconds of hand-over attempts to a server that no longer answers.
    const QString key = QStringLiteral("TandryPlanner-ended");
    {
        // The inner block destroys this instance before the timer starts, so its destructor has to
        // release what it holds.
        SingleInstance first(key, nullptr, m_dir.path());
        QVERIFY(first.claim({}));
    }
    QElapsedTimer timer;
    timer.start();
    SingleInstance next(key, nullptr, m_dir.path());
    QVERIFY(next.claim({}));
    // Less than the 3 s of hand-over attempts, so a launch that went through them first would fail
    // here.
    QVERIFY(timer.elapsed() < 2000);
    QVERIFY(next.isListening());
}

void TestSingleInstance::floodingAndIdleClientsAreCut()
{
    SingleInstance primary(QStringLiteral("TandryPlanner-cut"), nullptr, m_dir.path());
    QVERIFY(primary.claim({}));
    QSignalSpy messages(&primary, &SingleInstance::messageReceived);

    QLocalSocket flooding;
    QLocalSocket idle;
    flooding.connectToServer(primary.serverPath());
    idle.connectToServer(primary.serverPath());
    QVERIFY(flooding.waitForConnected(1000));
    QVERIFY(idle.waitForConnected(1000));

    // 64 KiB without a line end is more than any launch sends: the connection goes at once.
    QElapsedTimer timer;
    timer.start();
    // 70000 bytes are past the limit of 65536, and none of them is a line end.
    flooding.write(QByteArray(70000, 'x'));
    QTRY_COMPARE_WITH_TIMEOUT(flooding.state(), QLocalSocket::UnconnectedState, 5000);
    QVERIFY(timer.elapsed() < 5000);
    // Cutting one client must leave the others connected.
    QCOMPARE(idle.state(), QLocalSocket::ConnectedState);

    // A client that says nothing is dropped after its 10 s.
    QTRY_COMPARE_WITH_TIMEOUT(idle.state(), QLocalSocket::UnconnectedState, 15000);
    // The idle client connected shortly before the timer started, so its 10 s can measure slightly
    // less here; 9 s allows for that.
    QVERIFY(timer.elapsed() >= 9000);
    QCOMPARE(messages.size(), 0);
}

TANDRY_TEST_MAIN(TestSingleInstance)
#include "tst_single_instance.moc"

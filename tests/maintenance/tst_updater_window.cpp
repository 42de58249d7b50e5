// Updates in the real window: a release with a third version part is offered on the settings
// page, a swap of the program file that fails leaves the old program in place and says so, and
// an update that unpacks beside the window and restarts the planner keeps what the user saves,
// edits and deletes meanwhile, a deletion still waiting on its undo included.
#include "maintenance/Updater.h"
#include "models/Clock.h"
#include "tests/common/PlannerWindow.h"
#include "tests/common/TestMain.h"
#include "tests/maintenance/UpdateFixtures.h"
#include "tests/models/ModelTestSupport.h"

#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>

using namespace ModelTest;
using namespace UpdateFixtures;
using TandryTest::PlannerWindow;

namespace {

// Bytes that don't compress, so that the package takes a while to unpack.
QByteArray noise(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    // The fixed seed gives the same bytes on each run, so the package doesn't vary between runs.
    QRandomGenerator generator(47);
    // fillRange() counts in words of 32 bits, so the size has to be a multiple of 4 or the last
    // bytes stay unset. The 48 << 20 bytes used below make 12,582,912 words.
    generator.fillRange(reinterpret_cast<quint32 *>(bytes.data()), size / 4);
    return bytes;
}

} // namespace

// All tests share one window, server and program file, so each has to put back what would disturb
// the next. The test that really replaces the program and restarts comes last.
class TestUpdaterWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void aReleaseWithAThirdPartIsOffered();
    void aFailedSwapLeavesTheProgramInPlace();
    void editsWhileAnUpdateUnpacksSurviveItsRestart();

private:
    // Publishes a release of that version, its package holding the given program file.
    void publish(const QString &version, const QByteArray &program);
    // Null when the window has no such service, which the tests check before they use it.
    Updater *updater() const;
    // What the settings page's update row says.
    QString updateRowText();

    // Read at each rename, so a test can make the swap fail although the updater was configured
    // long before.
    bool m_swapFails = false;
    TestKey m_key;
    FileServer m_server;
    QTemporaryDir m_folder;
    QString m_program;
    // Declared last so that it is destroyed first, while the server, the key and the program's
    // folder that its updater was set up with still exist.
    PlannerWindow m_window;
};

void TestUpdaterWindow::initTestCase()
{
    TandryTest::ScriptErrorGuard::install();
    QCoreApplication::setApplicationVersion(QStringLiteral("2.1.2"));
    // A fixed present, the morning of 10 March 2026, puts the events created for 12 March in the
    // future whenever the test runs.
    Clock::setNow(at(2026, 3, 10, 9));
    m_program = m_folder.filePath(QStringLiteral("TandryPlanner"));
    QFile program(m_program);
    QVERIFY(program.open(QIODevice::WriteOnly));
    program.write("#!/bin/sh\nexit 0\n");
    program.close();
    SystemServices::Outside outside;
    // Changes the updater's configuration for the test, so it has to be in place before open() is
    // given it.
    outside.updates = [this](UpdaterConfig &config) {
        config.publicKeyBase64 = m_key.publicKeyBase64();
        config.baseUrl = m_server.base();
        config.allowLoopbackHttp = true;
        config.executablePath = m_program;
        // The new file cannot be moved in when a test asks; the old one can always go back.
        config.renameFile = [this](const QString &from, const QString &to) {
            if (m_swapFails && to == m_program && from != m_program + QStringLiteral(".old"))
                return false;
            return QFile::rename(from, to);
        };
    };
    QVERIFY(m_window.open(outside));
}

void TestUpdaterWindow::publish(const QString &version, const QByteArray &program)
{
    const QByteArray name = "TandryPlanner-" + version.toLatin1();
    const QByteArray package = zipOf({{name + "/bin/TandryPlanner", program}});
    const QByteArray manifest = manifestFor(version, package, QString::fromLatin1(name + ".zip"));
    // Replaces the whole set of files, so an earlier release is no longer served. For version
    // 2.1.1 the package is TandryPlanner-2.1.1.zip, with the program in TandryPlanner-2.1.1/bin.
    m_server.files = {{"latest.json", manifest},
                      {"latest.json.sig", m_key.signDer(manifest).toBase64()},
                      {name + ".zip", package}};
}

Updater *TestUpdaterWindow::updater() const
{
    return qobject_cast<Updater *>(m_window.service("appUpdater"));
}

QString TestUpdaterWindow::updateRowText()
{
    // Navigates on each call, so a caller that retries brings the page up again. A row that is
    // missing or hidden reads as empty text, which lets QTRY_COMPARE wait for it to appear.
    QMetaObject::invokeMethod(m_window.window(), "navigate", Q_ARG(QVariant, 6));
    auto *text = m_window.window()->findChild<QQuickItem *>(QStringLiteral("updateText"));
    return text && text->isVisible() ? text->property("text").toString() : QString();
}

void TestUpdaterWindow::aReleaseWithAThirdPartIsOffered()
{
    QCoreApplication::setApplicationVersion(QStringLiteral("2.1"));
    // Put back by a guard because a failed check returns from the function early, and the later
    // tests expect 2.1.2.
    const auto restoreVersion =
        qScopeGuard([] { QCoreApplication::setApplicationVersion(QStringLiteral("2.1.2")); });
    publish(QStringLiteral("2.1.1"), "#!/bin/sh\nexit 0\n");
    QVERIFY(updater());
    updater()->check(false);
    QTRY_COMPARE_WITH_TIMEOUT(updater()->state(), QStringLiteral("available"), 20000);
    QTRY_COMPARE(updateRowText(), QStringLiteral("Tandry 2.1.1 is available."));
}

void TestUpdaterWindow::aFailedSwapLeavesTheProgramInPlace()
{
    // Content and permissions are taken from the file as it is now, so the test doesn't depend on
    // what was installed before it.
    QFile before(m_program);
    QVERIFY(before.open(QIODevice::ReadOnly));
    const QByteArray oldProgram = before.readAll();
    const QFileDevice::Permissions oldPermissions = before.permissions();
    before.close();
    m_swapFails = true;
    // Runs on an early return as well; otherwise the next test's swap would fail too.
    const auto restore = qScopeGuard([this] { m_swapFails = false; });
    publish(QStringLiteral("2.3.0"), "#!/bin/sh\necho 2.3.0 > /dev/null\n");
    QVERIFY(updater());
    bool restarted = false;
    // The handler writes to a local variable, so the connection is kept in order to cut it once
    // the outcome is known.
    const QMetaObject::Connection watch =
        connect(updater(), &Updater::restartRequested, this, [&restarted] { restarted = true; });
    updater()->check(false);
    QTRY_COMPARE_WITH_TIMEOUT(updater()->state(), QStringLiteral("available"), 20000);
    updater()->installUpdate();
    QTRY_COMPARE_WITH_TIMEOUT(updater()->state(), QStringLiteral("error"), 30000);
    disconnect(watch);
    const QString message =
        QStringLiteral("Tandry couldn't put the new version in place, so nothing was changed.");
    QCOMPARE(updater()->error(), message);
    QTRY_COMPARE(updateRowText(), message);
    QVERIFY(!restarted);
    QFile after(m_program);
    QVERIFY2(after.open(QIODevice::ReadOnly), "the program file is gone");
    QCOMPARE(after.readAll(), oldProgram);
    // A program put back without its permissions might no longer start, so equal content isn't
    // enough.
    QCOMPARE(after.permissions(), oldPermissions);
}

void TestUpdaterWindow::editsWhileAnUpdateUnpacksSurviveItsRestart()
{
    const QByteArray newProgram = "#!/bin/sh\necho 2.2.0 > /dev/null\n";
    // The noise keeps the unpacking going long enough for the edits to be made while it is under
    // way.
    const QByteArray package = zipOf({{"TandryPlanner-2.2.0/bin/TandryPlanner", newProgram},
                                      {"TandryPlanner-2.2.0/share/data.bin", noise(48 << 20)}});
    const QByteArray manifest = manifestFor("2.2.0", package, "TandryPlanner-2.2.0.zip");
    m_server.files = {{"latest.json", manifest},
                      {"latest.json.sig", m_key.signDer(manifest).toBase64()},
                      {"TandryPlanner-2.2.0.zip", package}};
    auto *updater = qobject_cast<Updater *>(m_window.service("appUpdater"));
    QVERIFY(updater);

    const int kept = m_window.createEvent(QStringLiteral("Dentist"), at(2026, 3, 12, 10));
    const int doomed = m_window.createTask(QStringLiteral("Old errand"));
    QVERIFY(kept > 0 && doomed > 0);
    bool editedWhileInstalling = false;
    // Called directly while the signal is being sent, so the edits fall into the installation and
    // not after it. A failed QVERIFY in here leaves only the handler, but still fails the test.
    connect(updater, &Updater::changed, this, [&] {
        if (editedWhileInstalling || updater->state() != QLatin1String("installing"))
            return;
        editedWhileInstalling = true;
        QVERIFY(m_window.renameEvent(kept, QStringLiteral("Dentist at ten")));
        QVERIFY(m_window.createTask(QStringLiteral("Pack lunch")) > 0);
        // Created and deleted within the same installation, so neither half of the pair may be
        // lost at the restart.
        const int gym = m_window.createEvent(QStringLiteral("Gym"), at(2026, 3, 12, 18));
        QVERIFY(gym > 0);
        QVERIFY(m_window.deleteEvent(gym));
        // Deleted, with the undo still on offer when the planner restarts.
        QVERIFY(m_window.deleteTask(doomed, false));
    });
    bool restarted = false;
    connect(updater, &Updater::restartRequested, this, [&restarted] { restarted = true; });
    // Carries the update on by itself: an offered release is installed at once, and an error ends
    // the loop instead of waiting for the time limit.
    connect(updater, &Updater::changed, this, [updater] {
        if (updater->state() == QLatin1String("available"))
            updater->installUpdate();
        else if (updater->state() == QLatin1String("error"))
            qApp->quit();
    });
    // Queued so that the check begins only once the loop below is running.
    QTimer::singleShot(0, updater, [updater] { updater->check(false); });
    // A limit for an update that never ends; restarted is then still false and the first check
    // after the loop reports it.
    QTimer::singleShot(60000, qApp, [] { qApp->quit(); });
    // The program's real loop has to run here, since the restart must end it the way it does for a
    // user.
    qApp->exec();

    QVERIFY2(restarted, qPrintable(updater->error()));
    QVERIFY(editedWhileInstalling);
    QFile program(m_program);
    QVERIFY(program.open(QIODevice::ReadOnly));
    QCOMPARE(program.readAll(), newProgram);
    // Counts stored rows by their full title: "Dentist at ten" has to be found once while
    // "Dentist" is found no more.
    QCOMPARE(PlannerWindow::rowsTitled(QStringLiteral("Dentist at ten")), 1);
    QCOMPARE(PlannerWindow::rowsTitled(QStringLiteral("Pack lunch")), 1);
    // Counts can't be negative, so a sum of 0 means that the old title, the deleted task and the
    // deleted event are each gone.
    QCOMPARE(PlannerWindow::rowsTitled(QStringLiteral("Dentist")) +
                 PlannerWindow::rowsTitled(QStringLiteral("Old errand")) +
                 PlannerWindow::rowsTitled(QStringLiteral("Gym")),
             0);
}

TANDRY_TEST_MAIN(TestUpdaterWindow)

#include "tst_updater_window.moc"

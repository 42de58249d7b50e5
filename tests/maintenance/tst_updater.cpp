/*
 * Takes the updater from a signed manifest to a swapped program file, with a small shell script as
 * the installed program. init() lays out a new folder, settings file and old program for each test
 * and data row, and makeUpdater() ties an Updater to them and to the test's own key. A test either
 * lets check() fetch the manifest or hands it straight to processManifest(), then calls
 * installUpdate() and waits for state() or for restartRequested. Where an installation has to
 * fail, the exact message and the program file are compared afterwards. The application version
 * and the environment belong to the whole process, so they are set afresh or put back between
 * tests.
 */
#include "maintenance/ManifestSignature.h"
#include "maintenance/Updater.h"
#include "tests/common/TestMain.h"
#include "tests/maintenance/UpdateFixtures.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <sys/time.h>

#include <archive.h>
#include <archive_entry.h>
#include <openssl/ecdsa.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <memory>

namespace {

using namespace UpdateFixtures;

// Finding exactly these bytes at m_exe after an attempt is how the tests know that the program
// wasn't replaced.
const QByteArray kOldProgram = "#!/bin/sh\necho old\n";

// The system's temporary folder pointed at a folder of the test while it lives.
struct TemporaryFolder
{
    // Qt looks up TMPDIR each time the temporary path is asked for, so this also reaches an
    // Updater that already exists, provided it comes before the call that creates or cleans up
    // work folders.
    explicit TemporaryFolder(const QString &folder)
        : path(folder)
        , before(qgetenv("TMPDIR"))
    {
        // A temporary folder can't be created inside a folder that doesn't exist.
        QDir().mkpath(path);
        qputenv("TMPDIR", QFile::encodeName(path));
    }
    ~TemporaryFolder()
    {
        // qgetenv() gives a null array for a variable that isn't set and an empty one for a
        // variable set to nothing. Testing for null keeps the two apart, so the environment
        // returns exactly as it was.
        if (before.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", before);
    }
    const QString path;
    const QByteArray before;
};

} // namespace

// Qt Test runs the private slots in this order. A slot ending in _data fills the table for the
// slot of the same name, which then runs once per row with init() and cleanup() around each run.
class TestUpdater : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void manifestRules_data();
    void manifestRules();
    void versionsCompare_data();
    void versionsCompare();
    void addressOverrideMustBeHttps();
    void installsASignedPackageAndCleansUpAtNextStart();
    void tamperedDownloadsInstallNothing_data();
    void tamperedDownloadsInstallNothing();
    void unsafeArchivesInstallNothing_data();
    void unsafeArchivesInstallNothing();
    void answerDuringDownloadIsIgnored();
    void unpacksOffTheWindowsThread();
    void releaseWithAThirdPartIsNewer();
    void checksEverySixHours();
    void failedSwapPutsTheProgramBack_data();
    void failedSwapPutsTheProgramBack();
    void workFoldersAKilledUpdateLeftGoAtTheNextStart();

private:
    std::unique_ptr<Updater> makeUpdater(const QString &base = QString());
    void waitForEnd(Updater &updater);
    bool programUntouched() const;

    // One key for the whole class: makeUpdater() gives its public half to the updater, so what a
    // test signs with it is accepted.
    TestKey m_key;
    // Holds everything a single test writes to disk, the settings file included, so it has to
    // outlive m_settings.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QSettings> m_settings;
    QString m_exe;
    // The script installed by installsASignedPackageAndCleansUpAtNextStart() writes its arguments
    // here, which proves that it was really started.
    QString m_marker;
};

void TestUpdater::init()
{
    // Manifests are compared with this version. It is set before each test because
    // releaseWithAThirdPartIsNewer() leaves 2.1 behind.
    QCoreApplication::setApplicationVersion(QStringLiteral("2.1.2"));
    // An address from the environment takes precedence over the one makeUpdater() configures, and
    // a failed check in addressOverrideMustBeHttps() can return before that test clears it.
    qunsetenv("TANDRY_UPDATE_URL");
    m_dir = std::make_unique<QTemporaryDir>();
    m_settings = std::make_unique<QSettings>(m_dir->filePath("settings.ini"), QSettings::IniFormat);
    m_exe = m_dir->filePath(QStringLiteral("program/TandryPlanner"));
    m_marker = m_dir->filePath(QStringLiteral("started-with.txt"));
    QDir().mkpath(m_dir->filePath("program"));
    QFile file(m_exe);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(kOldProgram);
    file.close();
}

void TestUpdater::cleanup()
{
    // QSettings writes pending changes when it is destroyed, and its file lies in the folder
    // removed next, so the settings have to go first.
    m_settings.reset();
    m_dir.reset();
}

// The updater is given a plain pointer to m_settings, so a test must let it go before cleanup()
// runs; a local variable does that.
std::unique_ptr<Updater> TestUpdater::makeUpdater(const QString &base)
{
    UpdaterConfig config;
    config.publicKeyBase64 = m_key.publicKeyBase64();
    // The default host lies in a domain reserved for examples. Tests that keep it pass their
    // manifest in by hand and need no answer from it.
    config.baseUrl = base.isEmpty() ? QStringLiteral("https://updates.example/") : base;
    config.executablePath = m_exe;
    // Admits plain http for this machine only; addressOverrideMustBeHttps() checks that other
    // hosts are still refused.
    config.allowLoopbackHttp = true;
    // A check that started by itself could change the state in the middle of a test or add to the
    // changed signals it counts.
    config.startTimers = false;
    return std::make_unique<Updater>(m_settings.get(), nullptr, config);
}

// Until the check or the installation has ended; a successful one restarts from "installing"
// and is waited for by its restart request instead.
void TestUpdater::waitForEnd(Updater &updater)
{
    // If no work has begun at the first look, this returns at once, so it relies on check() and
    // installUpdate() entering one of these states before they return. A timeout only leaves this
    // function; the caller's own comparison of the state then fails as well.
    QTRY_VERIFY_WITH_TIMEOUT(updater.state() != "downloading" && updater.state() != "checking" &&
                                 updater.state() != "installing",
                             10000);
}

// Leftovers count as a change too: the old program moved aside ends in .old, and the file due to
// take its name ends in .new.
bool TestUpdater::programUntouched() const
{
    QFile file(m_exe);
    return file.open(QIODevice::ReadOnly) && file.readAll() == kOldProgram &&
           !QFile::exists(m_exe + ".old") && !QFile::exists(m_exe + ".new");
}

void TestUpdater::manifestRules_data()
{
    QTest::addColumn<QByteArray>("manifest");
    QTest::addColumn<QString>("signing"); // der, raw, der-lf, other-key, none
    // Appended to the manifest after signing, so the signature no longer covers the bytes that are
    // handed in.
    QTest::addColumn<QByteArray>("tamper");
    QTest::addColumn<QString>("state");

    // 2.1.10 is newer than the running 2.1.2 only when parts are compared as numbers; as text it
    // would sort before it.
    const QByteArray good = manifestFor("2.1.10", "package", "TandryPlanner-2.1.10.zip");
    QTest::newRow("DER, newer") << good << "der" << QByteArray() << "available";
    QTest::newRow("raw r||s") << good << "raw" << QByteArray() << "available";
    QTest::newRow("Base64 ending in a line feed")
        << good << "der-lf" << QByteArray() << "available";
    // A trailing line feed changes nothing in the JSON's meaning, so only a signature checked over
    // the exact bytes can refuse it.
    QTest::newRow("a byte added after signing") << good << "der" << QByteArray("\n") << "error";
    QTest::newRow("signed by another key") << good << "other-key" << QByteArray() << "error";
    QTest::newRow("signature of 5 bytes") << good << "short" << QByteArray() << "error";
    // These two are correctly signed but not newer, which is an ordinary outcome and not an error.
    QTest::newRow("equal version")
        << manifestFor("2.1.2", "p", "a.zip") << "der" << QByteArray() << "upToDate";
    QTest::newRow("older version")
        << manifestFor("2.0.99", "p", "a.zip") << "der" << QByteArray() << "upToDate";
    // The edit is made before manifestRules() signs, so the signature is good and only the rule
    // for the edited field can refuse the manifest. If the text to replace weren't found, the
    // manifest would stay a valid 2.2.0 and the row would fail with "available". The package "p"
    // is one byte long, which is why the size row looks for 1.
    const auto edited = [](const char *from, const char *to) {
        QByteArray m = manifestFor("2.2.0", "p", "a.zip");
        return m.replace(from, to);
    };
    QTest::newRow("schema as text")
        << edited("\"schema\": 1", "\"schema\": \"1\"") << "der" << QByteArray() << "error";
    QTest::newRow("two-part version") << edited("2.2.0", "2.2") << "der" << QByteArray() << "error";
    QTest::newRow("file with a slash")
        << edited("a.zip", "x/a.zip") << "der" << QByteArray() << "error";
    QTest::newRow("extension in capitals")
        << edited("a.zip", "a.ZIP") << "der" << QByteArray() << "error";
    QTest::newRow("size 0") << edited("\"size\": 1", "\"size\": 0") << "der" << QByteArray()
                            << "error";
}

void TestUpdater::manifestRules()
{
    QFETCH(QByteArray, manifest);
    QFETCH(QString, signing);
    QFETCH(QByteArray, tamper);
    QFETCH(QString, state);

    QByteArray signature;
    // Each form signs the manifest without the tamper bytes. The row for another key uses a
    // TestKey of its own, so its signature is well formed but doesn't belong to the public key in
    // the updater's configuration.
    if (signing == "der")
        signature = m_key.signDer(manifest).toBase64();
    else if (signing == "der-lf")
        signature = m_key.signDer(manifest).toBase64() + "\n";
    else if (signing == "raw")
        signature = m_key.signRaw(manifest).toBase64();
    else if (signing == "other-key")
        signature = TestKey().signDer(manifest).toBase64();
    else if (signing == "short")
        signature = QByteArray("abcde").toBase64();

    auto updater = makeUpdater();
    QSignalSpy changed(updater.get(), &Updater::changed);
    updater->processManifest(manifest + tamper, signature, false);
    QCOMPARE(updater->state(), state);
    // The verdict has to arrive as a single signal; a passing state on the way to it would be
    // counted here.
    QCOMPARE(changed.size(), 1);
    // A bad signature and a bad field give the same message.
    if (state == "error")
        QCOMPARE(updater->error(),
                 QString("The update couldn't be verified, so it wasn't offered."));
    if (state == "available") {
        QCOMPARE(updater->availableVersion(), QString("2.1.10"));
        QCOMPARE(updater->notes(), QString("Faster calendar."));
    } else {
        // After an error or an older release no version may be left behind that could still be
        // offered.
        QVERIFY(updater->availableVersion().isEmpty());
    }
}

void TestUpdater::versionsCompare_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    // 1 when a is newer than b, -1 when it is older, 0 when they are equal.
    QTest::addColumn<int>("result");
    // The first two parts are equal and 10 is greater than 2, so the result is 1; a comparison as
    // text would give -1.
    QTest::newRow("10 after 2") << "2.1.10"
                                << "2.1.2" << 1;
    QTest::newRow("older") << "2.0.99"
                           << "2.1.2" << -1;
    QTest::newRow("missing part is 0") << "2.1"
                                       << "2.1.0" << 0;
    // The x counts as 0, so both sides read 2, 0, 1.
    QTest::newRow("text part is 0") << "2.x.1"
                                    << "2.0.1" << 0;
    // This row and the next swap the same pair, so a missing part has to count as 0 on either
    // side: 1 against 0 gives 1, and 0 against 1 gives -1.
    QTest::newRow("a third part after none") << "2.1.1"
                                             << "2.1" << 1;
    QTest::newRow("none before a third part") << "2.1"
                                              << "2.1.1" << -1;
}

void TestUpdater::versionsCompare()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, result);
    QCOMPARE(Updater::compareVersions(a, b), result);
}

void TestUpdater::addressOverrideMustBeHttps()
{
    auto updater = makeUpdater();
    // Set after the updater was made, so the address must be read at the time of the call. It has
    // no slash at its end: plain URL resolution would replace "tandry" with the file name, and the
    // expected result shows that the folder is kept.
    qputenv("TANDRY_UPDATE_URL", "https://mirror.example/tandry");
    QCOMPARE(updater->updateUrl("latest.json").toString(),
             QString("https://mirror.example/tandry/latest.json"));
    // An override that isn't https is passed over in favour of the configured address and doesn't
    // cause an error.
    qputenv("TANDRY_UPDATE_URL", "http://mirror.example/tandry/");
    QCOMPARE(updater->updateUrl("latest.json").toString(),
             QString("https://updates.example/latest.json"));
    // Cleared so that the next updater is judged by its configured address alone.
    qunsetenv("TANDRY_UPDATE_URL");

    // Plain http is refused outside loopback even with the test setting.
    auto plain = makeUpdater(QStringLiteral("http://updates.example/"));
    QVERIFY(!plain->updateUrl("latest.json").isValid());
    // No wait follows, so the refusal has to be complete when check() returns.
    plain->check(false);
    QCOMPARE(plain->state(), QString("error"));
}

void TestUpdater::installsASignedPackageAndCleansUpAtNextStart()
{
    // The marker's path is in single quotes so that the shell takes it as one word even with
    // spaces in it.
    const QByteArray program = "#!/bin/sh\necho \"$@\" > '" + m_marker.toUtf8() + "'\n";
    // Declared before the updaters so that it is destroyed after them and can answer for as long
    // as they live.
    FileServer server;
    // The program lies two folders deep in the archive, so the installation has to find it by its
    // name.
    const QByteArray package = zipOf({{"TandryPlanner-2.2.0/bin/TandryPlanner", program}});
    const QByteArray manifest = manifestFor("2.2.0", package, "TandryPlanner-2.2.0.zip");
    server.files = {{"latest.json", manifest},
                    {"latest.json.sig", m_key.signDer(manifest).toBase64()},
                    {"TandryPlanner-2.2.0.zip", package}};

    auto updater = makeUpdater(server.base());
    updater->check(false);
    waitForEnd(*updater);
    QCOMPARE(updater->state(), QString("available"));

    // Both spies must exist before installUpdate(), or signals sent during the call would be
    // missed.
    QSignalSpy restart(updater.get(), &Updater::restartRequested);
    QSignalSpy progress(updater.get(), &Updater::progressChanged);
    updater->installUpdate();
    QTRY_COMPARE_WITH_TIMEOUT(restart.size(), 1, 10000);
    QCOMPARE(updater->state(), QString("installing"));
    QVERIFY(progress.size() >= 2);
    QFile installed(m_exe);
    QVERIFY(installed.open(QIODevice::ReadOnly));
    QCOMPARE(installed.readAll(), program);
    // init() creates the old program without execute permission, so the permission has to come
    // from the installation.
    QVERIFY(QFileInfo(m_exe).isExecutable());
    // The replaced file stays for now; removing it is left to the next start.
    QVERIFY(QFile::exists(m_exe + ".old"));
    // The started program writes its arguments; the file exists before its content does.
    const auto startedWith = [this] {
        QFile marker(m_marker);
        return marker.open(QIODevice::ReadOnly) ? marker.readAll().trimmed() : QByteArray();
    };
    // Compared without the line feed that echo adds, and retried until the script has written its
    // line.
    QTRY_COMPARE_WITH_TIMEOUT(startedWith(), QByteArray("--after-restart"), 5000);

    // The next start removes the replaced file.
    auto next = makeUpdater(server.base());
    next->cleanupAfterUpdate();
    QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(m_exe + ".old"), 5000);
}

void TestUpdater::tamperedDownloadsInstallNothing_data()
{
    QTest::addColumn<QByteArray>("served");
    QTest::addColumn<qint64>("announcedSize");
    // tamperedDownloadsInstallNothing() signs a manifest for these same bytes, so the two copies
    // have to stay equal.
    const QByteArray package = "#!/bin/sh\necho new\n";
    QByteArray changed = package;
    // Turns "#!/bin/sh" into "#!/Xin/sh". The length stays 19 bytes, so a check of the size alone
    // would let it through.
    changed[3] = 'X';
    QTest::newRow("a byte changed") << changed << qint64(package.size());
    // 19 bytes are announced and 4115 are served.
    QTest::newRow("larger than announced")
        << package + QByteArray(4096, 'x') << qint64(package.size());
}

void TestUpdater::tamperedDownloadsInstallNothing()
{
    QFETCH(QByteArray, served);
    QFETCH(qint64, announcedSize);
    const QByteArray package = "#!/bin/sh\necho new\n";
    FileServer server;
    // An .exe package is the program itself and nothing has to be unpacked, so the failure can
    // only come from checking the download.
    const QByteArray manifest = manifestFor("2.2.0", package, "TandryPlanner.exe", announcedSize);
    auto updater = makeUpdater(server.base());
    updater->processManifest(manifest, m_key.signDer(manifest).toBase64(), false);
    QCOMPARE(updater->state(), QString("available"));
    server.files = {{"TandryPlanner.exe", served}};

    QSignalSpy restart(updater.get(), &Updater::restartRequested);
    updater->installUpdate();
    waitForEnd(*updater);
    QCOMPARE(updater->state(), QString("error"));
    QCOMPARE(updater->error(),
             QString("The download didn't match the published update, so it wasn't installed."));
    QCOMPARE(restart.size(), 0);
    QVERIFY(programUntouched());
}

void TestUpdater::unsafeArchivesInstallNothing_data()
{
    QTest::addColumn<QByteArray>("package");
    const QByteArray program = "#!/bin/sh\n";
    // This row and the next also hold a proper program, so it is the misplaced entry that gets
    // them refused and not a missing program.
    QTest::newRow("parent folder") << zipOf({{"../x", program}, {"TandryPlanner", program}});
    QTest::newRow("absolute path") << zipOf({{"/tmp/x", program}, {"TandryPlanner", program}});
    // The entry has the program's name but is a link to /bin/sh; installing it would put a link
    // where the program file belongs.
    QTest::newRow("link") << zipOf({{"TandryPlanner", "/bin/sh", true}});
    QTest::newRow("no program inside") << zipOf({{"README", "hello"}});
}

void TestUpdater::unsafeArchivesInstallNothing()
{
    QFETCH(QByteArray, package);
    FileServer server;
    const QByteArray manifest = manifestFor("2.2.0", package, "pkg.zip");
    server.files = {{"pkg.zip", package}};
    auto updater = makeUpdater(server.base());
    updater->processManifest(manifest, m_key.signDer(manifest).toBase64(), false);
    updater->installUpdate();
    waitForEnd(*updater);
    QCOMPARE(updater->state(), QString("error"));
    // All four archives are signed and arrive intact, so the refusal comes at the unpacking, with
    // one message for every cause.
    QCOMPARE(updater->error(), QString("Couldn't unpack the update."));
    QVERIFY(programUntouched());
    QVERIFY(!QFile::exists(m_dir->filePath("x")));
}

void TestUpdater::answerDuringDownloadIsIgnored()
{
    const QByteArray package = "#!/bin/sh\n";
    const QByteArray manifest = manifestFor("2.2.0", package, "TandryPlanner.exe");
    const QByteArray older = manifestFor("2.1.0", package, "TandryPlanner.exe");
    // The test never returns to the event loop after installUpdate(), so no network answer can be
    // handled and the state stays at "downloading" for the checks below.
    auto updater = makeUpdater(QStringLiteral("http://127.0.0.1:9/"));
    updater->processManifest(manifest, m_key.signDer(manifest).toBase64(), false);
    updater->installUpdate();
    QCOMPARE(updater->state(), QString("downloading"));
    // Correctly signed but older than 2.1.2: on an idle updater this would give "upToDate" and
    // hide the download under way.
    updater->processManifest(older, m_key.signDer(older).toBase64(), true);
    QCOMPARE(updater->state(), QString("downloading"));
    // A second request during the download must not disturb it either.
    updater->installUpdate();
    QCOMPARE(updater->state(), QString("downloading"));
}

// The package is saved, checked and unpacked on a worker thread: the window's thread is back in
// its event loop before the unpacking ends, and the unpacking goes on while that thread is held.
void TestUpdater::unpacksOffTheWindowsThread()
{
    const QByteArray program = "#!/bin/sh\nexit 0\n";
    const QByteArray package = zipOf({{"TandryPlanner-2.2.0/bin/TandryPlanner", program}});
    const QByteArray manifest = manifestFor("2.2.0", package, "TandryPlanner-2.2.0.zip");
    FileServer server;
    server.files = {{"TandryPlanner-2.2.0.zip", package}};
    auto updater = makeUpdater(server.base());
    updater->processManifest(manifest, m_key.signDer(manifest).toBase64(), false);

    // The installation unpacks into a new folder of the temporary folder: this test's own.
    const TemporaryFolder temporaryFolder(m_dir->filePath(QStringLiteral("temporary")));
    const QString temporary = temporaryFolder.path;
    // Looks for the program below an "unpacked" folder and compares its size with the expected 17
    // bytes, since a file appears under its name before its content is complete.
    const auto unpacked = [&temporary, &program] {
        QDirIterator files(temporary, {QStringLiteral("TandryPlanner")}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QFileInfo file(files.next());
            if (file.filePath().contains(QStringLiteral("/unpacked/")) &&
                file.size() == program.size())
                return true;
        }
        return false;
    };

    QSignalSpy restart(updater.get(), &Updater::restartRequested);
    // The flags start at values that fail the checks at the end, so a handler that never ran can't
    // pass for success.
    bool held = false;
    bool endedBeforeTheLoopTurned = true;
    bool unpackedWhileHeld = false;
    // Runs from the event loop, once the installation has handed its work on.
    connect(
        updater.get(), &Updater::changed, this,
        [&] {
            // changed is sent more than once; only the first call that finds the installation
            // under way may hold the thread.
            if (held || updater->state() != QLatin1String("installing"))
                return;
            held = true;
            // A restart already requested here would mean that the whole installation ran inside
            // one call on this thread.
            endedBeforeTheLoopTurned = restart.size() > 0;
            // The sleep below handles no events, so a finished file can only come from another
            // thread. The deadline keeps a failure from hanging the test.
            const QDeadlineTimer deadline(20000);
            while (!(unpackedWhileHeld = unpacked()) && !deadline.hasExpired())
                QThread::msleep(5);
        },
        Qt::QueuedConnection);
    updater->installUpdate();
    QTRY_COMPARE_WITH_TIMEOUT(restart.size(), 1, 20000);
    QVERIFY(held);
    QVERIFY(!endedBeforeTheLoopTurned);
    QVERIFY(unpackedWhileHeld);
}

// A program that calls itself 2.1 is offered 2.1.1.
void TestUpdater::releaseWithAThirdPartIsNewer()
{
    // The missing third part counts as 0, so 2.1.1 is newer by one.
    QCoreApplication::setApplicationVersion(QStringLiteral("2.1"));
    const QByteArray manifest = manifestFor("2.1.1", "#!/bin/sh\n", "TandryPlanner.exe");
    auto updater = makeUpdater();
    updater->processManifest(manifest, m_key.signDer(manifest).toBase64(), false);
    QCOMPARE(updater->state(), QString("available"));
    QCOMPARE(updater->availableVersion(), QString("2.1.1"));
}

void TestUpdater::checksEverySixHours()
{
    // Built by hand because makeUpdater() turns the timers off, and the timer is what this test
    // looks at.
    UpdaterConfig config;
    config.publicKeyBase64 = m_key.publicKeyBase64();
    config.executablePath = m_exe;
    Updater updater(m_settings.get(), nullptr, config);
    // The timer is reached by its object name, so renaming that object breaks this test.
    const auto *timer = updater.findChild<QTimer *>(QStringLiteral("updateCheckTimer"));
    QVERIFY(timer);
    QVERIFY(timer->isActive());
    // 21,600,000 milliseconds.
    QCOMPARE(timer->interval(), 6 * 60 * 60 * 1000);
}

void TestUpdater::failedSwapPutsTheProgramBack_data()
{
    QTest::addColumn<bool>("renameBackFails");
    QTest::newRow("renamed back") << false;
    QTest::newRow("copied back when it can't be renamed") << true;
}

// The new file can't take the program's name once the program file has been moved aside: the
// program file is put back, nothing restarts, and the user is told nothing changed.
void TestUpdater::failedSwapPutsTheProgramBack()
{
    QFETCH(bool, renameBackFails);
    const QByteArray package = "#!/bin/sh\necho new\n";
    FileServer server;
    server.files = {{"TandryPlanner.exe", package}};
    const QByteArray manifest = manifestFor("2.2.0", package, "TandryPlanner.exe");
    UpdaterConfig config;
    config.publicKeyBase64 = m_key.publicKeyBase64();
    config.baseUrl = server.base();
    config.executablePath = m_exe;
    config.allowLoopbackHttp = true;
    config.startTimers = false;
    const QString exe = m_exe;
    // Moving the program aside succeeds, because its target isn't the program's name. Moving the
    // .new file in always fails. In the second row moving the old file back fails too, so only a
    // copy can restore it.
    config.renameFile = [exe, renameBackFails](const QString &from, const QString &to) {
        if (to == exe && (from.endsWith(".new") || renameBackFails))
            return false;
        return QFile::rename(from, to);
    };
    Updater updater(m_settings.get(), nullptr, config);
    updater.processManifest(manifest, m_key.signDer(manifest).toBase64(), false);
    QSignalSpy restart(&updater, &Updater::restartRequested);
    updater.installUpdate();
    waitForEnd(updater);
    QCOMPARE(updater.state(), QString("error"));
    QCOMPARE(updater.error(),
             QString("Tandry couldn't put the new version in place, so nothing was changed."));
    QCOMPARE(restart.size(), 0);
    // Read back by content, since a restored copy is as good as a renamed file.
    QFile program(m_exe);
    QVERIFY(program.open(QIODevice::ReadOnly));
    QCOMPARE(program.readAll(), kOldProgram);
    QVERIFY(!QFile::exists(m_exe + ".new"));
}

// Only this planner's own folders go, and only those no running update uses: ones older than
// this start and not locked.
void TestUpdater::workFoldersAKilledUpdateLeftGoAtTheNextStart()
{
    const TemporaryFolder temporaryFolder(m_dir->filePath(QStringLiteral("temporary")));
    const QString temporary = temporaryFolder.path;
    // Lays out a work folder as an interrupted installation leaves it, with a program already
    // unpacked, and returns its path.
    const auto folder = [&temporary](const QString &name) {
        const QString path = temporary + QLatin1Char('/') + name;
        QDir().mkpath(path + QStringLiteral("/unpacked"));
        QFile file(path + QStringLiteral("/unpacked/TandryPlanner"));
        if (file.open(QIODevice::WriteOnly))
            file.write("#!/bin/sh\n");
        return path;
    };
    // Last changed an hour ago, as by a program started before this one.
    const auto anHourAgo = [](const QString &path) {
        // utimes() takes the access time first and the modification time second; both are set to
        // the same moment.
        struct timeval times[2];
        gettimeofday(&times[0], nullptr);
        times[0].tv_sec -= 3600;
        times[1] = times[0];
        return utimes(QFile::encodeName(path).constData(), times) == 0;
    };
    const QString killed = folder(QStringLiteral("TandryUpdate-a1B2c3"));
    // Backdating has to be the last change to a folder, because creating an entry in it renews its
    // modification time.
    QVERIFY(anHourAgo(killed));
    const QString killedWithItsLock = folder(QStringLiteral("TandryUpdate-d4E5f6"));
    {
        // The lock of an update whose program was killed: as this program writes it, but naming
        // a process that has ended.
        const QString path = killedWithItsLock + QStringLiteral("/.lock");
        QLockFile lock(path);
        QVERIFY(lock.tryLock(0));
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        // The first line of a lock file holds the process id; the remaining lines are kept as
        // QLockFile wrote them.
        QList<QByteArray> lines = written.readAll().split('\n');
        written.close();
        // Unlocking deletes the file, so its content is read before this and written anew below.
        lock.unlock();
        QProcess ended;
        ended.start(QStringLiteral("sleep"), {QStringLiteral("0.1")});
        QVERIFY(ended.waitForStarted());
        // The id has to be taken while the process runs, since QProcess reports 0 once it has
        // ended.
        lines[0] = QByteArray::number(ended.processId());
        QVERIFY(ended.waitForFinished());
        QVERIFY(written.open(QIODevice::WriteOnly));
        written.write(lines.join('\n'));
    }
    QVERIFY(anHourAgo(killedWithItsLock));
    const QString inUse = folder(QStringLiteral("TandryUpdate-g7H8i9"));
    // Held until the test returns and naming this living process, so the folder counts as in use
    // although it is an hour old.
    QLockFile held(inUse + QStringLiteral("/.lock"));
    QVERIFY(held.tryLock(0));
    QVERIFY(anHourAgo(inUse));
    const QString notOurs = folder(QStringLiteral("OtherUpdate-j1K2l3"));
    QVERIFY(anHourAgo(notOurs));
    const QString target = folder(QStringLiteral("kept"));
    // A link under a matching name: neither the link nor the folder it points to may go.
    QVERIFY(QFile::link(target, temporary + QStringLiteral("/TandryUpdate-m4N5o6")));

    auto updater = makeUpdater();
    // Made after the updater and not backdated, so it isn't older than this start.
    const QString changedSinceTheStart = folder(QStringLiteral("TandryUpdate-p7Q8r9"));
    updater->cleanupAfterUpdate();
    // Waiting for both removals first gives meaning to the checks below: before the cleanup had
    // run, every folder would still be there.
    QTRY_VERIFY(!QFileInfo::exists(killed));
    QTRY_VERIFY(!QFileInfo::exists(killedWithItsLock));
    QVERIFY(QFileInfo::exists(inUse + QStringLiteral("/unpacked/TandryPlanner")));
    QVERIFY(QFileInfo::exists(notOurs + QStringLiteral("/unpacked/TandryPlanner")));
    QVERIFY(QFileInfo::exists(changedSinceTheStart + QStringLiteral("/unpacked/TandryPlanner")));
    QVERIFY(QFileInfo(temporary + QStringLiteral("/TandryUpdate-m4N5o6")).isSymLink());
    QVERIFY(QFileInfo::exists(target + QStringLiteral("/unpacked/TandryPlanner")));
}

TANDRY_TEST_MAIN(TestUpdater)

#include "tst_updater.moc"

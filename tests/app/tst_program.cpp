/*
 * Runs the built executable as a separate process and judges it from outside: by its exit code,
 * its log, its files and its saved settings. init() gives each test a fresh profile and an
 * environment that points into it, and waitForAttached() polls the log until the main window is
 * reported. Starts within one test share that log, so the tests count how often a line occurs. The
 * processes are local objects, so one still running when a check fails is killed before cleanup()
 * deletes the profile.
 */
#include "tests/common/TestMain.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <sys/stat.h>

namespace {

// Builds that keep the message context (Debug) end each line with " (file.cpp:123)".
bool hasLine(const QString &log, const QString &pattern)
{
    // The two \S+ at the front take the date and the time. `pattern` is itself a regular
    // expression, so brackets and dots in it need escaping. The multiline option lets ^ and $
    // match at every line of the log, not just at its ends.
    const QRegularExpression line(QStringLiteral("^\\S+ \\S+ ") + pattern +
                                      QStringLiteral("( \\(\\S+:\\d+\\))?$"),
                                  QRegularExpression::MultilineOption);
    return line.match(log).hasMatch();
}

} // namespace

// Starts the real executable in a private profile, offscreen, as a user would.
namespace {

// The paths among `paths` that are missing or that a group or other user may use.
QStringList notPrivate(const QStringList &paths)
{
    QStringList open;
    for (const QString &path : paths) {
        struct stat info
        {
        };
        // A missing path is reported as well, so a file that was never created can't pass as
        // private. 077 picks the bits of group and others: 0644 gives 044 and is reported, 0600
        // gives 0.
        if (::stat(QFile::encodeName(path).constData(), &info) != 0)
            open << path + QStringLiteral(" (missing)");
        else if ((info.st_mode & 077) != 0)
            open << path + QStringLiteral(" (%1)").arg(info.st_mode & 0777, 0, 8);
    }
    return open;
}

// Every migration script compiled into the program.
int migrationCount()
{
    // Reads the resources of the test's own process, so the scripts have to be linked into the
    // test too.
    return int(QDir(QStringLiteral(":/migrations"))
                   .entryList({QStringLiteral("*.sql")}, QDir::Files)
                   .size());
}

} // namespace

class TestProgram : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void comesUpHandsOverAndQuitsCleanly();
    void killedPrimaryDoesNotBlockTheNextStart();
    void unopenableDatabaseExitsWithOne();
    void terminationDuringStartUpEndsCleanly_data();
    void terminationDuringStartUpEndsCleanly();
    void secondUserOfTheDataFolderHandsOverOrRefuses();
    void filesStayTheOwnersAlone();
    void quitsCleanlyOnADisplay();
    void firstStartCentresTheWindow_data();
    void firstStartCentresTheWindow();

private:
    // Has to agree with XDG_DATA_HOME as init() sets it, and with the two folder names the program
    // adds below it.
    QString dataFolder() const
    {
        return m_dir->filePath(QStringLiteral("data/TandryPlanner/Tandry Planner"));
    }
    QString logText() const;
    // Reads the whole log again at each call; a log that isn't there yet counts as 0.
    int count(const QString &needle) const { return int(logText().count(needle)); }
    // An empty environment means the test's own.
    void start(QProcess &process, const QStringList &arguments = {},
               const QProcessEnvironment &environment = {});
    QProcessEnvironment withOtherRuntimeFolder() const;
    int runToEnd(const QStringList &arguments);
    bool waitForAttached(int times);

    // Held by pointer so that every test gets a folder of its own: init() makes it, and cleanup()
    // deletes it with all it holds.
    std::unique_ptr<QTemporaryDir> m_dir;
    QProcessEnvironment m_env;
};

void TestProgram::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_env = QProcessEnvironment::systemEnvironment();
    for (const char *name :
         {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
        // The folder is the variable's name in lower case, such as xdg_config_home. Tests that
        // look for settings or backups spell these names out.
        const QString folder = m_dir->filePath(QString::fromLatin1(name).toLower());
        QDir().mkpath(folder);
        // mkpath() leaves the mode to the umask, but a runtime folder is expected to be open to
        // its owner alone, so 0700 is set outright.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_env.insert(QString::fromLatin1(name), folder);
    }
    // Replaces the value from the loop, since dataFolder() looks below `data`.
    m_env.insert(QStringLiteral("XDG_DATA_HOME"), m_dir->filePath(QStringLiteral("data")));
    QDir().mkpath(m_dir->filePath(QStringLiteral("data")));
    m_env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // An AppImage sets this variable for what it starts; without it the run doesn't depend on how
    // the test itself was launched.
    m_env.remove(QStringLiteral("APPIMAGE"));
}

void TestProgram::cleanup()
{
    m_dir.reset();
}

QString TestProgram::logText() const
{
    QFile file(QDir(dataFolder()).filePath(QStringLiteral("logs/tandry.log")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void TestProgram::start(QProcess &process, const QStringList &arguments,
                        const QProcessEnvironment &environment)
{
    process.setProcessEnvironment(environment.isEmpty() ? m_env : environment);
    // Output is thrown away here because callers judge by the log. Tests that read standard error
    // set their process up themselves.
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(QStringLiteral(TANDRY_EXECUTABLE), arguments);
    // By default a failed check returns from this helper only: the caller goes on, with the
    // failure recorded.
    QVERIFY(process.waitForStarted());
}

// Only the runtime folder differs from m_env, so a launch with this environment shares the data
// and settings of the others but nothing kept in the runtime folder.
QProcessEnvironment TestProgram::withOtherRuntimeFolder() const
{
    const QString folder = m_dir->filePath(QStringLiteral("other-runtime"));
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment environment = m_env;
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder);
    return environment;
}

// Gives -1 for a run that hangs for more than 20 seconds or crashes. Exit codes are never negative
// here, so a comparison with 0 or 1 fails on both.
int TestProgram::runToEnd(const QStringList &arguments)
{
    QProcess process;
    start(process, arguments);
    if (!process.waitForFinished(20000)) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

bool TestProgram::waitForAttached(int times)
{
    QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired()) {
        // `times` counts over the whole log of the test, earlier starts included: the second start
        // in one profile waits for 2.
        if (count(QStringLiteral("SystemServices: main window attached")) >= times)
            return true;
        QTest::qWait(100);
    }
    return false;
}

void TestProgram::comesUpHandsOverAndQuitsCleanly()
{
    QProcess primary;
    start(primary);
    QVERIFY2(waitForAttached(1), qPrintable(logText()));
    QTest::qWait(500);

    // The database was created and migrated.
    {
        // The block ends the life of the query and the connection object before removeDatabase(),
        // which warns about a connection still in use otherwise.
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("peek"));
        db.setDatabaseName(QDir(dataFolder()).filePath(QStringLiteral("tandry_planner.db")));
        QVERIFY(db.open());
        QSqlQuery q(QStringLiteral("SELECT MAX(version) FROM schema_version"), db);
        QVERIFY(q.next());
        // The two agree as long as the scripts are numbered from 1 without gaps.
        QCOMPARE(q.value(0).toInt(), migrationCount());
    }
    QSqlDatabase::removeDatabase(QStringLiteral("peek"));

    // A second launch hands over and ends without touching the log.
    QCOMPARE(runToEnd({}), 0);
    QCOMPARE(runToEnd({QStringLiteral("--tray")}), 0);
    QCOMPARE(count(QStringLiteral("starting - Qt")), 1);
    // The version is part of the pattern and has to change with the program's. Nothing but the
    // source place may follow "args:", as the primary was started without arguments.
    QVERIFY2(hasLine(logText(),
                     QStringLiteral(
                         "\\[info\\] Tandry Planner 2\\.1\\.2 starting - Qt \\S+ on .+ - args:")),
             qPrintable(logText().section(QLatin1Char('\n'), 0, 0)));
    QCOMPARE(primary.state(), QProcess::Running);

    // No script error or warning while the window came up.
    const QStringList faults = TandryTest::ScriptErrorGuard::faultsInLog(logText());
    QVERIFY2(faults.isEmpty(), qPrintable(faults.mid(0, 5).join(QLatin1Char('\n'))));

    primary.terminate();
    QVERIFY(primary.waitForFinished(10000));
    QCOMPARE(primary.exitStatus(), QProcess::NormalExit);
    QCOMPARE(primary.exitCode(), 0);
    // trimmed() drops the newline at the end; with it, the last section would be empty instead of
    // the last line.
    QVERIFY(hasLine(logText().trimmed().section(QLatin1Char('\n'), -1),
                    QStringLiteral("\\[info\\] Tandry exiting")));
}

void TestProgram::killedPrimaryDoesNotBlockTheNextStart()
{
    QProcess first;
    start(first);
    QVERIFY(waitForAttached(1));
    // SIGKILL can't be caught, so the program has no chance to tidy up, and the next start finds
    // whatever it left behind.
    first.kill();
    first.waitForFinished();

    QProcess next;
    start(next);
    // Waits for 2, since the killed run's own line is still in the log.
    QVERIFY2(waitForAttached(2), qPrintable(logText()));
    // The new primary must take launches over again: this third one ends with 0 and adds no start
    // line, so the count below stays at 2.
    QCOMPARE(runToEnd({}), 0);
    QCOMPARE(count(QStringLiteral("starting - Qt")), 2);
    next.terminate();
    QVERIFY(next.waitForFinished(30000));
    QCOMPARE(next.exitCode(), 0);
}

void TestProgram::unopenableDatabaseExitsWithOne()
{
    // A folder in the database's place can't be opened as a file by any user. Taking permissions
    // away would not stop a test run as root.
    QVERIFY(QDir().mkpath(QDir(dataFolder()).filePath(QStringLiteral("tandry_planner.db"))));
    QCOMPARE(runToEnd({}), 1);
    QVERIFY(hasLine(logText(),
                    QStringLiteral("\\[critical\\] Failed to initialize database\\. Exiting\\.")));
    QVERIFY(!logText().contains(QLatin1String("main window attached")));
}

void TestProgram::terminationDuringStartUpEndsCleanly_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGHUP (terminal closed)") << int(SIGHUP);
}

// A signal while the database opens and the window loads ends the run like a quit.
void TestProgram::terminationDuringStartUpEndsCleanly()
{
    QFETCH(int, signalNumber);
    QProcess process;
    start(process);
    QDeadlineTimer deadline(30000);
    // The start line is the first sign of life in the log. Looking every 2 ms, not every 100 as
    // waitForAttached() does, lets the signal arrive while the start is still going on.
    while (count(QStringLiteral("starting - Qt")) < 1 && !deadline.hasExpired())
        QThread::msleep(2);
    // QProcess::terminate() sends nothing but SIGTERM, so the other signals need the system call.
    QCOMPARE(::kill(pid_t(process.processId()), signalNumber), 0);

    QVERIFY(process.waitForFinished(30000));
    // A process ended by a signal's default action counts as crashed, so a normal exit shows that
    // the program handled the signal itself.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    QVERIFY2(hasLine(logText().trimmed().section(QLatin1Char('\n'), -1),
                     QStringLiteral("\\[info\\] Tandry exiting")),
             qPrintable(logText()));
}

// Two launches with different runtime folders share one data folder: the second must neither
// run beside the first nor swap a staged restore in under it.
void TestProgram::secondUserOfTheDataFolderHandsOverOrRefuses()
{
    QProcess primary;
    start(primary);
    QVERIFY(waitForAttached(1));
    const QDir data(dataFolder());
    const QString marker = data.filePath(QStringLiteral("restore-pending.txt"));
    // Stages a restore while the primary runs. Both launches below must leave it waiting, which
    // the marker's survival shows.
    for (const QString &name : {QStringLiteral("restore-pending.db"), marker}) {
        QFile file(data.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("staged by hand\n");
    }
    // A file put in another's place has an inode of its own, even under the same name, so an
    // unchanged number means the live database was not swapped.
    const auto inode = [&data] {
        struct stat info
        {
        };
        return ::stat(QFile::encodeName(data.filePath(QStringLiteral("tandry_planner.db"))),
                      &info) == 0
                   ? info.st_ino
                   : ino_t(0);
    };
    const ino_t liveBefore = inode();

    // The first planner takes the launch over.
    QProcess second;
    start(second, {}, withOtherRuntimeFolder());
    QVERIFY(second.waitForFinished(20000));
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(count(QStringLiteral("starting - Qt")), 1);
    QVERIFY(QFile::exists(marker));
    QCOMPARE(inode(), liveBefore);
    // The primary has to be gone before the next part, because flock -n gives up at once when the
    // lock is taken.
    primary.terminate();
    QVERIFY(primary.waitForFinished(10000));

    // A holder that can't be reached: the launch refuses and says why.
    QProcess holder;
    // The shell opens the lock file on descriptor 9 without emptying it, locks it and reports.
    // exec then turns the shell itself into sleep, which inherits the descriptor, so the lock
    // lasts until holder.kill() and no child is left holding it. The second "sh" is $0, which
    // makes the path $1.
    holder.start(QStringLiteral("sh"),
                 {QStringLiteral("-c"),
                  QStringLiteral("exec 9>>\"$1\" && flock -n 9 && echo held && exec sleep 60"),
                  QStringLiteral("sh"), data.filePath(QStringLiteral("tandry.lock"))});
    // "held" is printed only after the lock was taken, so output here means the third launch will
    // meet a held lock.
    QVERIFY(holder.waitForReadyRead(10000));
    QProcess third;
    // Set up by hand, since start() would throw away the standard error read below.
    third.setProcessEnvironment(withOtherRuntimeFolder());
    third.start(QStringLiteral(TANDRY_EXECUTABLE), QStringList());
    QVERIFY(third.waitForFinished(20000));
    QCOMPARE(third.exitCode(), 1);
    QVERIFY(third.readAllStandardError().contains("Another Tandry is using the data folder"));
    // Still 1: the launch that refuses writes no start line to the log of the data folder it may
    // not use.
    QCOMPARE(count(QStringLiteral("starting - Qt")), 1);
    QVERIFY(QFile::exists(marker));
    holder.kill();
    holder.waitForFinished();
}

// The journal, the plans and the log are nobody's business but their owner's, also on a machine
// where home folders are open to other users.
void TestProgram::filesStayTheOwnersAlone()
{
    const QDir data(dataFolder());
    const QString settingsFolder = m_dir->filePath(QStringLiteral("xdg_config_home/TandryPlanner"));
    const QString backups = m_dir->filePath(QStringLiteral("home/Documents/Tandry Backups"));
    const QStringList created = {
        dataFolder(),
        data.filePath(QStringLiteral("tandry_planner.db")),
        data.filePath(QStringLiteral("tandry_planner.db-wal")),
        data.filePath(QStringLiteral("tandry_planner.db-shm")),
        data.filePath(QStringLiteral("logs")),
        data.filePath(QStringLiteral("logs/tandry.log")),
    };
    QProcess first;
    start(first);
    QVERIFY(waitForAttached(1));
    // Checked while the program runs: SQLite removes the -wal and -shm files when the last
    // connection closes, and a missing file counts as a fault.
    QVERIFY2(notPrivate(created).isEmpty(), qPrintable(notPrivate(created).join(", ")));
    first.terminate();
    QVERIFY(first.waitForFinished(10000));

    // What an earlier version left open to everyone is closed at the next start.
    const QStringList leftOpen = {
        data.filePath(QStringLiteral("images/photo-1.png")),
        data.filePath(QStringLiteral("logs/tandry.log.1")),
        settingsFolder + QStringLiteral("/TandryPlanner.conf"),
        backups + QStringLiteral("/tandry-2020-01-01.db"),
    };
    for (const QString &path : leftOpen) {
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile file(path);
        // Append creates a missing file but keeps the content of one that the first run may have
        // written.
        QVERIFY(file.open(QIODevice::Append));
    }
    const QStringList everything =
        created + leftOpen +
        QStringList{data.filePath(QStringLiteral("images")), settingsFolder, backups};
    for (const QString &path : everything) {
        const bool folder = QFileInfo(path).isDir();
        // Opens everything to all users: 0755 for folders, 0644 for files. A failed chmod is
        // accepted only for a path that isn't there, as the -wal and -shm files may be gone after
        // the first run.
        QVERIFY(::chmod(QFile::encodeName(path).constData(), folder ? 0755 : 0644) == 0 ||
                !QFile::exists(path));
    }
    QProcess second;
    start(second);
    QVERIFY(waitForAttached(2));
    QVERIFY2(notPrivate(everything).isEmpty(), qPrintable(notPrivate(everything).join(", ")));
    second.terminate();
    QVERIFY(second.waitForFinished(10000));
}

// On a display the window draws through the system's OpenGL driver; the run still ends with 0,
// also in the sanitizer build, where a leak at quit would make it 1.
void TestProgram::quitsCleanlyOnADisplay()
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty())
        QSKIP("needs Xvfb");
    QProcess server;
    // With -displayfd the server picks a free display number and writes it to standard output when
    // it is ready. Waiting for that output gives the number and the right moment at once, and runs
    // side by side don't collide.
    server.start(xvfb,
                 {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                  QStringLiteral("0"), QStringLiteral("1280x800x24"), QStringLiteral("-nolisten"),
                  QStringLiteral("tcp")});
    QVERIFY(server.waitForReadyRead(20000));
    const QString display = QString::fromLatin1(server.readAllStandardOutput().trimmed());
    // Stops the server on every way out, a failed check included. The program is declared later
    // and so is destroyed first, which keeps its display there until it has ended.
    const auto stopServer = qScopeGuard([&server] {
        server.terminate();
        server.waitForFinished(10000);
    });

    QProcessEnvironment environment = m_env;
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), QLatin1Char(':') + display);
    QProcess program;
    program.setProcessEnvironment(environment);
    // Standard error stays readable, unlike in start(), so that a failed exit code can be reported
    // with the last 4000 bytes of it.
    program.setStandardOutputFile(QProcess::nullDevice());
    program.start(QStringLiteral(TANDRY_EXECUTABLE), QStringList());
    QVERIFY(program.waitForStarted());
    QVERIFY2(waitForAttached(1), qPrintable(logText()));
    QTest::qWait(2000); // a few frames drawn
    program.terminate();
    QVERIFY(program.waitForFinished(60000));
    const QByteArray errors = program.readAllStandardError();
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QVERIFY2(program.exitCode() == 0, errors.right(4000).constData());
    // What the frames compiled is kept for the next start, in the planner's own cache folder.
    const QFileInfo pipelines(
        QDir(m_env.value(QStringLiteral("XDG_CACHE_HOME")))
            .filePath(QStringLiteral("TandryPlanner/Tandry Planner/pipelines.bin")));
    // The size of a missing file is 0, so this covers both a file not written and an empty one.
    QVERIFY2(pipelines.size() > 0, qPrintable(pipelines.filePath()));
    // A first start finds no cache yet, and says nothing about it.
    QVERIFY2(!logText().contains(QLatin1String("pipeline cache")), qPrintable(logText()));
}

// The first start places the window in the middle of the screen's work area: centred on its
// centre point, so on an even-sized area half a pixel up and left of the middle.
void TestProgram::firstStartCentresTheWindow_data()
{
    QTest::addColumn<QSize>("area");
    QTest::addColumn<QRect>("placed");
    // The centre of 1920 x 1040 is (959, 519), as the last pixel is (1919, 1039) and halves are
    // dropped. Less half the window, 640 and 410, this gives (319, 109). In the next row the
    // centre is (682, 383) and the window only 688 high, so 682 - 640 = 42 and 383 - 344 = 39.
    QTest::newRow("1920 x 1040") << QSize(1920, 1040) << QRect(319, 109, 1280, 820);
    QTest::newRow("1366 x 768") << QSize(1366, 768) << QRect(42, 39, 1280, 688);
}

void TestProgram::firstStartCentresTheWindow()
{
    QFETCH(QSize, area);
    QFETCH(QRect, placed);
    const QString screens = m_dir->filePath(QStringLiteral("screens.json"));
    {
        QFile file(screens);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The offscreen platform takes its screens from this file. A scale of 1 and no frame
        // margins keep the saved numbers equal to those worked out from the area.
        file.write(QStringLiteral(R"({"windowFrameMargins": false, "screens": [{"name": "work",
            "x": 0, "y": 0, "width": %1, "height": %2, "logicalDpi": 96, "dpr": 1}]})")
                       .arg(area.width())
                       .arg(area.height())
                       .toUtf8());
    }
    // Shown in its normal state, so that the place it was given is saved; nothing else stored.
    const QString settingsFile =
        m_dir->filePath(QStringLiteral("xdg_config_home/TandryPlanner/TandryPlanner.conf"));
    // The temporary object writes the file when it is destroyed at the end of the statement, so
    // the value is on disk before the program starts.
    QSettings(settingsFile, QSettings::IniFormat)
        .setValue(QStringLiteral("window/state"), QStringLiteral("normal"));
    QProcessEnvironment environment = m_env;
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"),
                       QStringLiteral("offscreen:configfile=") + screens);
    QProcess program;
    start(program, {}, environment);
    QVERIFY2(waitForAttached(1), qPrintable(logText()));
    QRect saved;
    QDeadlineTimer deadline(10000);
    while (!saved.isValid() && !deadline.hasExpired()) {
        QTest::qWait(100);
        // Made anew in each round to pick up what the program has written since. A key not stored
        // yet gives a null rectangle, which isn't valid, so the loop goes on until the geometry
        // appears or the time is up.
        saved = QSettings(settingsFile, QSettings::IniFormat)
                    .value(QStringLiteral("window/normalGeometry"))
                    .toRect();
    }
    program.terminate();
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(saved, placed);
}

TANDRY_TEST_MAIN(TestProgram)
#include "tst_program.moc"

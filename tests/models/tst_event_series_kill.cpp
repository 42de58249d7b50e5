/*
 * Tests that a series create and a reminder replace are atomic, with one program in two roles that
 * main() picks by an environment variable. As parent it runs the Qt tests; runAndCount() starts
 * the same executable on a new database file, waits for it to die and counts the rows left. As
 * child it goes through runChild(), which opens the database, arms a SQLite hook with armKill()
 * and then makes the model write. The hook must be armed after any setup, because the kill
 * positions in the test data count from that moment.
 */
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sqlite3.h>

#include "data/Database.h"
#include "models/Clock.h"
#include "models/EventViewModel.h"
#include "resources/Resources.h"
#include "tests/common/TestMain.h"

// A process killed in the middle of a series create or a reminder replace leaves either none or
// all of the writes. The test program runs itself as a child that kills itself with SIGKILL at
// the chosen row write; the parent then reads the file the child left.

namespace {

// Set by runAndCount() for the child. This one also decides the role in main(), so a value in the
// parent's own environment would make it act as a child.
constexpr const char *kScenarioVariable = "TANDRY_KILL_SCENARIO";
constexpr const char *kKillAtVariable = "TANDRY_KILL_AT_WRITE";
constexpr const char *kFileVariable = "TANDRY_KILL_DB";

// Row writes seen since the hook was armed; SIGKILL when the count reaches the chosen one.
int g_writes = 0;
// Globals, because the hooks are registered with a null context pointer.
int g_killAt = 0;

// Negative, so that neither value can equal a count of writes, which starts at 1.
constexpr int kKillAtCommit = -1;
constexpr int kKillAfterReturn = -2;

// SQLite calls this while the statement is still running, before its transaction commits. SIGKILL
// cannot be caught, so no rollback or destructor runs and the file stays as it was at that write.
// The table is not looked at: rows of different tables share one count.
void countWrite(void *, int, const char *, const char *, sqlite3_int64)
{
    if (++g_writes == g_killAt)
        raise(SIGKILL);
}

// Called when the commit is about to happen, with the row writes already made. Zero would let the
// commit go on.
int killAtCommit(void *)
{
    raise(SIGKILL);
    return 0;
}

sqlite3 *handleOf(QSqlDatabase &connection)
{
    const QVariant handle = connection.driver()->handle();
    // The driver wraps the sqlite3 pointer in a QVariant. The cast below is valid for that type
    // alone, so another type or a closed connection gives null.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.data());
}

// The hook belongs to one connection, so it sees the writes that go through Database's own. With
// kKillAfterReturn the counting hook is set too, but -2 never matches and runChild() does the
// kill.
bool armKill(int killAt)
{
    sqlite3 *db = handleOf(Database::instance().connection());
    if (!db)
        return false;
    g_writes = 0;
    g_killAt = killAt;
    if (killAt == kKillAtCommit)
        sqlite3_commit_hook(db, killAtCommit, nullptr);
    else
        sqlite3_update_hook(db, countWrite, nullptr);
    return true;
}

QVariantMap classData()
{
    return {{QStringLiteral("title"), QStringLiteral("Class")},
            {QStringLiteral("startTime"), QStringLiteral("2026-01-12T09:00:00")},
            {QStringLiteral("endTime"), QStringLiteral("2026-01-12T10:00:00")}};
}

// The child's work; returns its exit code when it was not killed.
int runChild(const QByteArray &scenario, int killAt)
{
    // Exit codes 2, 3 and 4 tell the failed step apart; runAndCount() puts the code in the text it
    // returns.
    if (!Database::instance().initialize(QString::fromLocal8Bit(qgetenv(kFileVariable))))
        return 2;
    // A fixed day one week before the class on 12 January, so the result does not depend on the
    // day of the run.
    Clock::setNow(QDateTime(QDate(2026, 1, 5), QTime(8, 0)));
    EventViewModel model;
    if (scenario == "series") {
        if (!armKill(killAt))
            return 3;
        const QVariantMap rule{{QStringLiteral("frequency"), QStringLiteral("daily")},
                               {QStringLiteral("endType"), QStringLiteral("after_count")},
                               {QStringLiteral("endCount"), 10}};
        if (model.createEventSeries(classData(), rule, {15, 60}) < 1)
            return 4;
    } else {
        // The event and its old reminder are written before arming, so the first write counted is
        // the replace's deletion. Arming earlier would shift the positions in the data table.
        const int id = model.createEvent(classData());
        model.setRemindersForEvent(id, {5}, classData().value("startTime").toString());
        if (!armKill(killAt))
            return 3;
        model.setRemindersForEvent(id, {15, 60}, classData().value("startTime").toString());
    }
    // The kill right after the call shows that the writes are already in the file by then, with no
    // orderly shutdown to help.
    if (killAt == kKillAfterReturn)
        raise(SIGKILL);
    // Reached when no kill came, for example when killAt is above the number of writes. The parent
    // takes this normal exit as a failure.
    return 0;
}

} // namespace

class TestEventSeriesKill : public QObject
{
    Q_OBJECT

private slots:
    void seriesCreateIsAllOrNothing_data();
    void seriesCreateIsAllOrNothing();
    void reminderReplaceIsAllOrNothing_data();
    void reminderReplaceIsAllOrNothing();

private:
    // Runs the child on a fresh file and returns "events/rules/reminders" as it left them.
    QString runAndCount(const QByteArray &scenario, int killAt);
    // Reads the file of the latest runAndCount() call, so that must come first.
    QStringList reminderOffsets();

    QTemporaryDir m_dir;
    QString m_file;
};

QString TestEventSeriesKill::runAndCount(const QByteArray &scenario, int killAt)
{
    // Scenario and position make the name differ per data row, as in kill-series-17.db, so no
    // child opens a file another one left.
    m_file = m_dir.filePath(
        QStringLiteral("kill-%1-%2.db").arg(QString::fromLatin1(scenario)).arg(killAt));
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kScenarioVariable), QString::fromLatin1(scenario));
    environment.insert(QString::fromLatin1(kKillAtVariable), QString::number(killAt));
    environment.insert(QString::fromLatin1(kFileVariable), m_file);
    child.setProcessEnvironment(environment);
    // The child's error output appears in the test's own, which helps when it ends with a code.
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {});
    if (!child.waitForFinished(60000))
        return QStringLiteral("child hung");
    // Qt reports death by a signal as CrashExit. A normal exit means the kill never happened, and
    // counting rows would then prove nothing.
    if (child.exitStatus() != QProcess::CrashExit)
        return QStringLiteral("child ended with status %1 code %2")
            .arg(child.exitStatus())
            .arg(child.exitCode());

    QString counts;
    {
        // The block ends the connection and its queries before removeDatabase(), which warns when
        // a connection is still in use.
        QSqlDatabase probe =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("probe"));
        probe.setDatabaseName(m_file);
        if (!probe.open())
            return QStringLiteral("unreadable");
        QStringList parts;
        for (const char *table : {"events", "recurrence_rules", "reminders"}) {
            // The first read also makes SQLite discard what the killed child had not committed.
            QSqlQuery query(probe);
            query.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)));
            // A question mark stands for a table that could not be counted, which no expected text
            // contains.
            parts.append(query.next() ? query.value(0).toString() : QStringLiteral("?"));
        }
        QSqlQuery integrity(probe);
        integrity.exec(QStringLiteral("PRAGMA integrity_check"));
        // The check answers with a single "ok" when the file is sound; otherwise a fourth part
        // makes the comparison fail.
        if (!integrity.next() || integrity.value(0).toString() != QLatin1String("ok"))
            parts.append(QStringLiteral("damaged"));
        counts = parts.join(QLatin1Char('/'));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("probe"));
    return counts;
}

void TestEventSeriesKill::seriesCreateIsAllOrNothing_data()
{
    // Row writes of a ten-day series with two reminders: the rule (1), the first event (2), its
    // reminders (3, 4), then per further day its event and two reminders (5 to 31).
    QTest::addColumn<int>("killAt");
    QTest::addColumn<QString>("left");
    const QString nothing = QStringLiteral("0/0/0");
    QTest::newRow("after the rule") << 1 << nothing;
    QTest::newRow("after the first event") << 2 << nothing;
    QTest::newRow("between its reminders") << 3 << nothing;
    QTest::newRow("after the first repeat") << 5 << nothing;
    // Writes 5 to 16 are four whole repeats, so 17 is the event of the fifth, still without its
    // reminders.
    QTest::newRow("halfway through the repeats") << 17 << nothing;
    // Every row is written by now, but without the commit none may remain.
    QTest::newRow("after the last write") << 31 << nothing;
    QTest::newRow("at the commit") << kKillAtCommit << nothing;
    // Ten events, one rule and two reminders for each event.
    QTest::newRow("after the call returned") << kKillAfterReturn << QStringLiteral("10/1/20");
}

void TestEventSeriesKill::seriesCreateIsAllOrNothing()
{
    QFETCH(int, killAt);
    QFETCH(QString, left);
    QCOMPARE(runAndCount("series", killAt), left);
}

QStringList TestEventSeriesKill::reminderOffsets()
{
    QStringList offsets;
    {
        QSqlDatabase probe =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("probe"));
        probe.setDatabaseName(m_file);
        QSqlQuery query(probe);
        // If the file cannot be read the list stays empty, which matches no data row.
        if (probe.open() &&
            query.exec(QStringLiteral("SELECT offset_minutes FROM reminders ORDER BY 1"))) {
            while (query.next())
                offsets.append(query.value(0).toString());
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("probe"));
    return offsets;
}

void TestEventSeriesKill::reminderReplaceIsAllOrNothing_data()
{
    // Row writes of the replace: the old reminder's deletion (1), then the new ones (2, 3).
    QTest::addColumn<int>("killAt");
    QTest::addColumn<QStringList>("offsets");
    const QStringList old{QStringLiteral("5")};
    QTest::newRow("after the deletion") << 1 << old;
    // Here the old reminder is deleted and one new one written. Half a replace would leave one
    // reminder as well, so the offsets are compared and not just the number.
    QTest::newRow("between the new reminders") << 2 << old;
    QTest::newRow("after the last write") << 3 << old;
    QTest::newRow("at the commit") << kKillAtCommit << old;
    QTest::newRow("after the call returned")
        << kKillAfterReturn << QStringList{QStringLiteral("15"), QStringLiteral("60")};
}

void TestEventSeriesKill::reminderReplaceIsAllOrNothing()
{
    QFETCH(int, killAt);
    QFETCH(QStringList, offsets);
    // One event and no rule: the event was created before the hook was armed, so it must survive
    // whichever way the replace ends.
    QCOMPARE(runAndCount("reminders", killAt), QStringLiteral("1/0/%1").arg(offsets.size()));
    QCOMPARE(reminderOffsets(), offsets);
}

// Written out by hand because the role must be chosen before Qt Test starts; a child that ran the
// tests would start children of its own.
int main(int argc, char *argv[])
{
    tandryInitResources();
    const QByteArray scenario = qgetenv(kScenarioVariable);
    if (!scenario.isEmpty()) {
        // The child: the parent's private profile is inherited through the environment.
        QCoreApplication app(argc, argv);
        return runChild(scenario, qEnvironmentVariableIntValue(kKillAtVariable));
    }
    // Made in the parent alone and before the application object, so the children started later
    // share it.
    TandryTest::makePrivateProfile();
    QCoreApplication app(argc, argv);
    TestEventSeriesKill test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_event_series_kill.moc"

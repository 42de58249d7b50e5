#include "data/Database.h"
#include "data/WorkerConnection.h"
#include "data/WriteLockWait.h"
#include "models/SqlTransaction.h"
#include "tests/common/TestMain.h"
#include "tests/data/DataTestSupport.h"

#include <QSqlQuery>

#include <atomic>
#include <thread>

using namespace DataTest;

namespace {

// A write of background work, on a thread and a connection of its own: it holds the write lock
// for `holdMs`, then commits.
class BackgroundWrite
{
public:
    BackgroundWrite(const QString &path, int holdMs)
        : m_thread([this, path, holdMs] {
            WorkerConnection connection(path);
            WorkerConnection::WriteTransaction transaction(connection.database());
            m_holding = transaction.isActive() &&
                        QSqlQuery(connection.database())
                            .exec(QStringLiteral("INSERT INTO tasks (title) VALUES ('Synced')"));
            std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
            m_committed = m_holding && transaction.commit();
        })
    {}
    ~BackgroundWrite() { join(); }

    bool holding() const { return m_holding; }
    bool committed() const { return m_committed; }
    void join()
    {
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    std::atomic_bool m_holding{false};
    std::atomic_bool m_committed{false};
    std::thread m_thread;
};

int titled(const QSqlDatabase &db, const QString &title)
{
    return scalar(db, QStringLiteral("SELECT COUNT(*) FROM tasks WHERE title = ?"), {title})
        .toInt();
}

} // namespace

// The window's writes wait for background work rather than fail: no save is refused because a
// sync or an import writes at the same moment.
class TestWriteLockWait : public QObject
{
    Q_OBJECT
private slots:
    void windowSaveWaitsForABackgroundWrite();
    void windowUnitThatReadsFirstStillWrites();
};

void TestWriteLockWait::windowSaveWaitsForABackgroundWrite()
{
    ScopedDatabase db;
    QVERIFY(db.open());
    auto *background = new BackgroundWrite(db.path(), 300);
    QTRY_VERIFY(background->holding());
    // A plain write, as a repository makes it, and one inside a unit of several writes.
    QVERIFY(QSqlQuery(db.connection())
                .exec(QStringLiteral("INSERT INTO tasks (title) VALUES "
                                     "('Typed')")));
    {
        SqlTransaction transaction(db.connection());
        QVERIFY(transaction.isActive());
        QVERIFY(QSqlQuery(db.connection())
                    .exec(QStringLiteral("INSERT INTO tasks (title) VALUES ('Also typed')")));
        QVERIFY(transaction.commit());
    }
    delete background;
    QCOMPARE(titled(db.connection(), QStringLiteral("Synced")), 1);
    QCOMPARE(titled(db.connection(), QStringLiteral("Typed")), 1);
    QCOMPARE(titled(db.connection(), QStringLiteral("Also typed")), 1);
}

// A unit of the window that reads before it writes holds the write lock from its start: were it
// to take it only at its first write, a background commit in between would make that write
// fail at once instead of waiting.
void TestWriteLockWait::windowUnitThatReadsFirstStillWrites()
{
    ScopedDatabase db;
    QVERIFY(db.open());
    {
        SqlTransaction transaction(db.connection());
        QVERIFY(transaction.isActive());
        QVERIFY(WriteLockWait::isInsideTransaction(db.connection()));
        QCOMPARE(titled(db.connection(), QStringLiteral("Synced")), 0);

        BackgroundWrite background(db.path(), 0);
        // The background write waits for this unit; given the time, it would have committed.
        QTest::qWait(200);
        QVERIFY(!background.committed());
        QVERIFY(QSqlQuery(db.connection())
                    .exec(QStringLiteral("INSERT INTO tasks (title) VALUES ('Typed')")));
        QVERIFY(transaction.commit());
        background.join();
        QVERIFY(background.committed());
    }
    QVERIFY(!WriteLockWait::isInsideTransaction(db.connection()));
    QCOMPARE(titled(db.connection(), QStringLiteral("Typed")), 1);
    QCOMPARE(titled(db.connection(), QStringLiteral("Synced")), 1);
}

TANDRY_TEST_MAIN(TestWriteLockWait)

#include "tst_write_lock_wait.moc"

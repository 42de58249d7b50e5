#include "data/WriteLockWait.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <QtDebug>

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using namespace std::chrono_literals;

struct Policy
{
    int timeoutMs;
    WriteLockWait::Role role;
};

constexpr Policy windowPolicy{WriteLockWait::windowTimeoutMs, WriteLockWait::Role::Window};
constexpr Policy backgroundPolicy{WriteLockWait::backgroundTimeoutMs,
                                  WriteLockWait::Role::Background};
// The longest a background step stands aside for a window that does not take the lock, and how
// long the window must have stopped looking before the lock counts as taken.
constexpr qint64 longestStandAsideMs = 200;
constexpr qint64 quietMs = 2;

// The window, waiting, sleeps until background work lets the lock go (or a millisecond has
// passed) and says so while it does; background work wakes it as it lets go, and stands aside
// until the window has looked again.
std::mutex lookMutex;
std::condition_variable lookAgain;
quint64 lockReleases = 0;
std::atomic_bool windowWaiting{false};
std::atomic<quint64> windowLooks{0};

qint64 steadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int waitForLock(void *context, int attempts)
{
    const auto *policy = static_cast<const Policy *>(context);
    // A connection is used by one thread at a time, and waits for one lock at a time.
    thread_local qint64 startedMs = 0;
    const qint64 now = steadyMs();
    if (attempts == 0)
        startedMs = now;
    if (now - startedMs >= policy->timeoutMs)
        return 0;
    if (policy->role == WriteLockWait::Role::Background) {
        std::this_thread::sleep_for(1ms);
        return 1;
    }
    std::unique_lock lock(lookMutex);
    const quint64 seen = lockReleases;
    ++windowLooks;
    windowWaiting = true;
    lookAgain.wait_for(lock, 1ms, [seen] { return lockReleases != seen; });
    windowWaiting = false;
    return 1;
}

sqlite3 *handleOf(QSqlDatabase &connection)
{
    if (!connection.isOpen() || !connection.driver())
        return nullptr;
    const QVariant handle = connection.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

// The handle may be used only when the driver runs on the SQLite library the planner links.
bool sameSqliteAsDriver(QSqlDatabase &connection)
{
    static const bool same = [&connection] {
        QSqlQuery query(connection);
        const bool matches = query.exec(QStringLiteral("SELECT sqlite_version()")) &&
                             query.next() &&
                             query.value(0).toString() == QLatin1String(sqlite3_libversion());
        if (!matches)
            qWarning() << "WriteLockWait: the database driver uses another SQLite; waits use"
                          " SQLite's own busy timeout";
        return matches;
    }();
    return same;
}

sqlite3 *usableHandle(QSqlDatabase &connection)
{
    sqlite3 *handle = handleOf(connection);
    return handle && sameSqliteAsDriver(connection) ? handle : nullptr;
}

} // namespace

namespace WriteLockWait {

bool install(QSqlDatabase &connection, Role role)
{
    const Policy *policy = role == Role::Window ? &windowPolicy : &backgroundPolicy;
    if (sqlite3 *handle = usableHandle(connection))
        return sqlite3_busy_handler(handle, &waitForLock, const_cast<Policy *>(policy)) ==
               SQLITE_OK;
    QSqlQuery pragma(connection);
    if (pragma.exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(policy->timeoutMs)))
        return true;
    qWarning() << "WriteLockWait::install failed:" << pragma.lastError().text();
    return false;
}

bool windowIsWaiting()
{
    return windowWaiting;
}

quint64 windowLookCount()
{
    return windowLooks;
}

void letWindowIn()
{
    {
        std::lock_guard lock(lookMutex);
        ++lockReleases;
    }
    lookAgain.notify_all();
    if (!windowWaiting)
        return;
    // Woken, the window tries the lock at once, and looks again only when it did not get it:
    // once it has stopped looking for a moment, it holds the lock (or has given up).
    const qint64 start = steadyMs();
    quint64 looks = windowLooks;
    qint64 quietSince = start;
    for (qint64 now = start; now - start < longestStandAsideMs; now = steadyMs()) {
        std::this_thread::sleep_for(200us);
        if (windowWaiting || windowLooks != looks) {
            looks = windowLooks;
            quietSince = steadyMs();
        } else if (steadyMs() - quietSince >= quietMs) {
            return;
        }
    }
}

bool isInsideTransaction(QSqlDatabase &connection)
{
    sqlite3 *handle = usableHandle(connection);
    return !handle || sqlite3_get_autocommit(handle) == 0;
}

} // namespace WriteLockWait

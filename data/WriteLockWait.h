#pragma once

#include <QSqlDatabase>

// How a connection waits when another connection holds the database's one write lock. It looks
// again every millisecond, so it gets in as soon as the lock is let go, and gives up after its
// timeout. While the window's connection waits it leaves a mark, so that background work, which
// writes in short steps, lets it in between two steps instead of taking the lock again at once.
namespace WriteLockWait {

enum class Role { Window, Background };

// The window gives up after Qt's usual five seconds: no background step comes near it. A
// background step may wait for one of the window's writes, which are short, or for a long
// writer such as a JSON import.
constexpr int windowTimeoutMs = 5000;
constexpr int backgroundTimeoutMs = 30000;

// Installs the wait on an open SQLite connection. Falls back to SQLite's own busy timeout (the
// same limit, coarser looks) when the driver's SQLite is not the one the planner is built with.
bool install(QSqlDatabase &connection, Role role);

// True while the window's connection is waiting for the lock.
bool windowIsWaiting();
// How many times the window's connection has found the lock taken so far: when it has grown
// since background work took the lock, the window is waiting for that work to let go.
quint64 windowLookCount();

// Called by background work between two short write steps, with the lock let go: when the
// window waits, gives it time to take the lock first.
void letWindowIn();

// True when the connection has a transaction open (a savepoint counts), and when it can't be
// told: then callers keep to what is safe inside a transaction.
bool isInsideTransaction(QSqlDatabase &connection);

} // namespace WriteLockWait

#pragma once

#include <QMetaObject>
#include <QObject>
#include <QThreadPool>

#include <atomic>
#include <utility>

// Long work off the window's thread: jobs run one at a time, in the order given, on a thread of
// their own, and each result is handed back on the owner's thread. A job reads stopRequested()
// between steps; the destructor sets it and waits, so no job outlives its owner and a job cut
// short leaves nothing half-done (it rolls back). Declare it as the owner's last member, so it
// goes first.
class BackgroundWork
{
public:
    BackgroundWork();
    ~BackgroundWork();
    BackgroundWork(const BackgroundWork &) = delete;
    BackgroundWork &operator=(const BackgroundWork &) = delete;

    // Runs `job()` on the worker thread, then `done(result)` on the owner's thread, unless the
    // owner is being destroyed by then. `owner` is the object that holds this one. The job may
    // use what it captured by value and the owner's atomics declared before this member, nothing
    // else of the owner.
    template <typename Job, typename Done> void run(QObject *owner, Job job, Done done)
    {
        m_pool.start([owner, job, done]() {
            auto result = job();
            QMetaObject::invokeMethod(
                owner, [done, result]() { done(result); }, Qt::QueuedConnection);
        });
    }

    const std::atomic_bool &stopRequested() const { return m_stop; }
    // Asks the running job to stop at its next look, and every later one at once: the program
    // is quitting and waits for no job to finish.
    void requestStop() { m_stop = true; }

private:
    std::atomic_bool m_stop{false};
    QThreadPool m_pool;
};

#include "app/platform/InstanceLock.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

InstanceLock::InstanceLock(const QString &path)
    : m_path(path)
{}

// The data folder's own lock guards the database, so this one may go with its owner.
InstanceLock::~InstanceLock()
{
    release();
}

bool InstanceLock::open(int *error)
{
    if (m_fd >= 0)
        return true;
    // Close-on-exec: a detached restart must not inherit the lock.
    m_fd = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW,
                  0600);
    if (m_fd < 0 && error)
        *error = errno;
    return m_fd >= 0;
}

bool InstanceLock::tryLock(int milliseconds)
{
    if (m_fd < 0)
        return false;
    QDeadlineTimer deadline(qMax(0, milliseconds));
    for (;;) {
        if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0)
            return true;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return false;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(qMin<qint64>(50, qMax<qint64>(1, deadline.remainingTime())));
    }
}

void InstanceLock::release()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

/*
 * Takes a non-blocking flock on a file in the data folder and retries it until a deadline. The
 * descriptor stays open between attempts and for as long as the lock is held; closing it in the
 * destructor lets the lock go. The same file carries the owner's note, which readNote reads
 * without taking the lock.
 */
#include "data/DataFolderLock.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

constexpr qint64 maxNoteBytes = 4096;

} // namespace

DataFolderLock::DataFolderLock(const QString &folder)
    : m_folder(QDir::cleanPath(folder))
{}

DataFolderLock::~DataFolderLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

QString DataFolderLock::lockFileName()
{
    return QStringLiteral("tandry.lock");
}

bool DataFolderLock::tryLock(int milliseconds)
{
    if (m_held)
        return true;
    if (m_fd < 0) {
        QDir().mkpath(m_folder);
        // Close-on-exec: a restarted planner must not inherit the lock of the one it replaces.
        const QByteArray path = QFile::encodeName(QDir(m_folder).filePath(lockFileName()));
        m_fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (m_fd < 0)
            return false;
    }
    QDeadlineTimer deadline(qMax(0, milliseconds));
    for (;;) {
        if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) {
            m_held = true;
            // Whatever an earlier owner noted is stale now.
            writeNote({});
            return true;
        }
        // A lock held elsewhere or an interrupting signal is worth another try; other errors end
        // the wait. With 0 ms the first try is also the last.
        if ((errno != EWOULDBLOCK && errno != EINTR) || deadline.hasExpired())
            return false;
        // Sleeps 1 to 50 ms: with 120 ms left, about 50, 50 and then 20.
        QThread::msleep(qMin<qint64>(50, qMax<qint64>(1, deadline.remainingTime())));
    }
}

bool DataFolderLock::writeNote(const QByteArray &note)
{
    if (!m_held || note.size() > maxNoteBytes)
        return false;
    // Emptied first, so a shorter note leaves no tail of a longer one.
    return ::ftruncate(m_fd, 0) == 0 &&
           ::pwrite(m_fd, note.constData(), size_t(note.size()), 0) == note.size();
}

QByteArray DataFolderLock::readNote(const QString &folder)
{
    QFile file(QDir(folder).filePath(lockFileName()));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(maxNoteBytes);
}

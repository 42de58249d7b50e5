/*
 * Accepts local stream connections and answers their lines through one handler, driven by socket
 * notifiers on the event loop. After listen has bound the socket, acceptConnections wraps each
 * accepted descriptor in a Connection child, which buffers input, calls the handler per line and
 * writes the reply back. The sockets are non-blocking, so the accept and read loops run until
 * nothing is waiting and then return. Connections share the server's handler by reference and must
 * not outlive it.
 */
#include "app/platform/LocalLineServer.h"

#include <QFile>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// One accepted connection. It reads what has come, answers each whole line, and closes its
// socket when it goes.
class Connection : public QObject
{
public:
    Connection(int socket, const LocalLineServer::Handler &handler, qint64 maxPendingBytes,
               QObject *parent)
        : QObject(parent)
        , m_socket(socket)
        , m_handler(handler)
        , m_maxPendingBytes(maxPendingBytes)
        , m_notifier(new QSocketNotifier(socket, QSocketNotifier::Read, this))
    {
        connect(m_notifier, &QSocketNotifier::activated, this, &Connection::readAvailable);
    }

    ~Connection() override { ::close(m_socket); }

    // Deletion is deferred because readAvailable calls this from inside the notifier's own signal.
    // Disabling the notifier first stops further reads in the meantime; the destructor closes the
    // socket.
    void cut()
    {
        m_notifier->setEnabled(false);
        deleteLater();
    }

private:
    void readAvailable()
    {
        char chunk[4096];
        for (;;) {
            const ssize_t count = ::recv(m_socket, chunk, sizeof chunk, 0);
            if (count < 0 && errno == EINTR)
                continue;
            if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return;
            // Zero means the other side has finished sending; an unfinished line in the buffer is
            // then dropped unanswered.
            if (count <= 0) {
                cut();
                return;
            }
            m_pending.append(chunk, count);
            // The limit is checked once whole lines are taken out, so it measures just the
            // unfinished rest. With a limit of 1000, 1500 bytes whose line end is at index 1400
            // leave 99 and pass.
            if (!answerLines() || m_pending.size() > m_maxPendingBytes) {
                cut();
                return;
            }
        }
    }

    // False when an answer could not be sent.
    bool answerLines()
    {
        for (qsizetype end = m_pending.indexOf('\n'); end >= 0; end = m_pending.indexOf('\n')) {
            const QByteArray line = m_pending.left(end).trimmed();
            m_pending.remove(0, end + 1);
            if (!send(m_handler(line)))
                return false;
        }
        return true;
    }

    // Answers are a few bytes: one that does not fit at once means a client that reads
    // nothing.
    bool send(const QByteArray &bytes)
    {
        qsizetype sent = 0;
        while (sent < bytes.size()) {
            // MSG_NOSIGNAL makes writing to a closed connection return an error; otherwise SIGPIPE
            // could end the process.
            const ssize_t count = ::send(m_socket, bytes.constData() + sent,
                                         size_t(bytes.size() - sent), MSG_NOSIGNAL);
            if (count < 0 && errno == EINTR)
                continue;
            if (count <= 0)
                return false;
            sent += count;
        }
        return true;
    }

    int m_socket;
    const LocalLineServer::Handler &m_handler;
    qint64 m_maxPendingBytes;
    QSocketNotifier *m_notifier;
    QByteArray m_pending;
};

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

LocalLineServer::LocalLineServer(Handler handler, qint64 maxPendingBytes, int openLimitMs,
                                 QObject *parent)
    : QObject(parent)
    , m_handler(std::move(handler))
    , m_maxPendingBytes(maxPendingBytes)
    , m_openLimitMs(openLimitMs)
{}

LocalLineServer::~LocalLineServer()
{
    close();
    // The connections are children: they go before the handler they answer with.
    qDeleteAll(findChildren<Connection *>(Qt::FindDirectChildrenOnly));
}

bool LocalLineServer::listen(const QString &path, QString *error)
{
    close();
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A name that exactly fills sun_path is refused too, because the zero byte after it, left by
    // the zeroed struct, must fit.
    if (name.isEmpty() || size_t(name.size()) >= sizeof address.sun_path) {
        *error = QStringLiteral("the socket's path is empty or too long");
        return false;
    }
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));

    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (socket < 0) {
        *error = systemError();
        return false;
    }
    const auto *raw = reinterpret_cast<const sockaddr *>(&address);
    bool bound = ::bind(socket, raw, sizeof address) == 0;
    if (!bound && errno == EADDRINUSE) {
        // The instance lock is held: a socket there was left by a run that ended.
        ::unlink(name.constData());
        bound = ::bind(socket, raw, sizeof address) == 0;
    }
    // Only this user may connect (the folder is private as well).
    if (!bound || ::chmod(name.constData(), S_IRUSR | S_IWUSR) != 0 ||
        ::listen(socket, SOMAXCONN) != 0) {
        *error = systemError();
        // The error text is taken before this clean-up, since unlink and close can change errno.
        if (bound)
            ::unlink(name.constData());
        ::close(socket);
        return false;
    }
    // The members are set only after every step has succeeded, so a failed listen leaves the
    // server closed and close has no path to remove.
    m_socket = socket;
    m_path = name;
    m_notifier = new QSocketNotifier(socket, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &LocalLineServer::acceptConnections);
    return true;
}

void LocalLineServer::close()
{
    if (m_socket < 0)
        return;
    // The notifier goes before its descriptor is closed, so it never watches a number the system
    // may hand out again.
    delete m_notifier;
    m_notifier = nullptr;
    ::close(m_socket);
    m_socket = -1;
    ::unlink(m_path.constData());
    m_path.clear();
}

void LocalLineServer::acceptConnections()
{
    for (;;) {
        const int socket = ::accept4(m_socket, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (socket < 0 && errno == EINTR)
            continue;
        if (socket < 0)
            return;
        auto *connection = new Connection(socket, m_handler, m_maxPendingBytes, this);
        // The connection is the timer's context object, so one that is deleted earlier gets no
        // late cut. The time runs from acceptance and traffic does not extend it.
        QTimer::singleShot(m_openLimitMs, Qt::CoarseTimer, connection,
                           [connection] { connection->cut(); });
    }
}

/*
 * Decides whether this launch becomes the user's running planner or hands its arguments to the one
 * already there. claim tries the lock file first; its holder then listens on a local socket in the
 * same folder. Both names come from one key, so two launches meet only when they agree on key and
 * folder. A launch without the lock sends one line of JSON to the socket, and answer turns it into
 * signals inside the running planner.
 */
#include "app/SingleInstance.h"

#include "app/platform/InstanceLock.h"
#include "app/platform/LocalLineServer.h"
#include "app/platform/RuntimeFolder.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QThread>

#include <pwd.h>
#include <unistd.h>

namespace {

const QString afterRestart = QStringLiteral("--after-restart");
const QString trayWord = QStringLiteral("--tray");
constexpr qint64 maxPendingBytes = 65536;
// A launch says what it has to say at once; one that stays longer is cut.
constexpr int connectionLimitMs = 10000;

QString loginName()
{
    // The real user id decides, never an environment variable a launcher could set.
    if (const passwd *entry = ::getpwuid(::getuid()))
        return QString::fromLocal8Bit(entry->pw_name);
    return QString::number(::getuid());
}

} // namespace

SingleInstance::SingleInstance(const QString &key, QObject *parent, const QString &folder)
    : QObject(parent)
    , m_key(key)
    , m_folder(folder.isEmpty() ? RuntimeFolder::path() : folder)
{}

// m_server is a child object: without this close it would go only in QObject's destructor, after
// m_lock is already gone.
SingleInstance::~SingleInstance()
{
    // The socket goes before the lock, so a launch that takes the lock over can listen at once.
    if (m_server)
        m_server->close();
}

QString SingleInstance::instanceKeyFor(const QString &domain, const QString &user)
{
    // An empty domain leaves the backslash in front, so user Ann gives "\ann". Lowering the case
    // first makes "ANN" and "ann" share one key.
    const QByteArray text = (domain + QLatin1Char('\\') + user).toLower().toUtf8();
    const QByteArray digest = QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex();
    return QStringLiteral("TandryPlanner-") + QString::fromLatin1(digest.left(16));
}

QString SingleInstance::instanceKey()
{
    return instanceKeyFor(QString(), loginName());
}

QString SingleInstance::serverPath() const
{
    return m_folder.isEmpty() ? QString() : QDir(m_folder).filePath(m_key);
}

QString SingleInstance::lockPath() const
{
    return m_folder.isEmpty() ? QString()
                              : QDir(m_folder).filePath(m_key + QStringLiteral(".lock"));
}

bool SingleInstance::isListening() const
{
    return m_server && m_server->isListening();
}

// Opens the lock file once and keeps it for later waits. Without a usable folder or file it
// returns true, so claim goes on as primary with no lock held.
bool SingleInstance::tryLock(int milliseconds)
{
    if (!m_lock) {
        int error = 0;
        auto lock = std::make_unique<InstanceLock>(lockPath());
        if (m_folder.isEmpty() || !lock->open(&error)) {
            qWarning().noquote() << "Single instance: can't open the lock file, error" << error;
            return true;
        }
        m_lock = std::move(lock);
    }
    return m_lock->tryLock(milliseconds);
}

bool SingleInstance::claim(const QStringList &arguments)
{
    if (m_primary)
        return true;
    QStringList forwarded = arguments;
    const bool restarting = forwarded.removeAll(afterRestart) > 0;

    // A restarted planner gives its predecessor up to 15 seconds to let go; an ordinary launch
    // turns to sending at once.
    bool acquired = tryLock(0) || (restarting && tryLock(15000));
    if (!acquired) {
        QDeadlineTimer deadline(3000);
        // The holder may have its lock but not yet its socket, so a failed send is tried again
        // every 100 ms until 3 seconds have passed.
        for (;;) {
            if (sendToPrimary(forwarded))
                return false;
            if (deadline.hasExpired())
                break;
            QThread::msleep(100);
        }
        // A holder that is shutting down closes its socket before it frees the lock; this wait
        // lets the launch take over then.
        if (!tryLock(5000)) {
            qWarning() << "Another Tandry is running but not responding; exiting";
            return false;
        }
        qInfo() << "Previous Tandry instance went away; taking over";
    }
    m_primary = true;
    listen();
    return true;
}

bool SingleInstance::sendToPrimary(const QStringList &arguments)
{
    return sendTo(serverPath(), arguments);
}

bool SingleInstance::sendTo(const QString &path, const QStringList &arguments)
{
    if (path.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(path, QIODevice::ReadWrite);
    if (!socket.waitForConnected(500))
        return false;

    QJsonObject message;
    message.insert(QStringLiteral("args"), QJsonArray::fromStringList(arguments));
    message.insert(QStringLiteral("command"), QStringLiteral("show"));
    socket.write(QJsonDocument(message).toJson(QJsonDocument::Compact) + '\n');
    if (!socket.waitForBytesWritten(500))
        return false;

    QDeadlineTimer deadline(5000);
    while (!socket.canReadLine() && socket.state() == QLocalSocket::ConnectedState &&
           !deadline.hasExpired()) {
        socket.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
    }
    // The message is already written, so a missing reply still counts as sent; returning false
    // would make claim send it again.
    if (!socket.canReadLine())
        qWarning() << "Single instance: the running Tandry didn't confirm the message";
    socket.disconnectFromServer();
    return true;
}

void SingleInstance::listen()
{
    if (m_server)
        return;
    m_server = new LocalLineServer([this](const QByteArray &line) { return answer(line); },
                                   maxPendingBytes, connectionLimitMs, this);
    QString error;
    // A failure is only logged and claim still succeeds; callers that need the socket ask
    // isListening.
    if (!m_server->listen(serverPath(), &error))
        qWarning() << "Single instance: can't listen:" << error;
}

QByteArray SingleInstance::answer(const QByteArray &line)
{
    // Bad JSON gives an empty object and so an empty command, which gets the same empty reply as
    // an unknown one.
    const QJsonObject object = QJsonDocument::fromJson(line).object();
    if (object.value(QStringLiteral("command")).toString() != QLatin1String("show"))
        return {};
    QStringList arguments;
    const QJsonArray args = object.value(QStringLiteral("args")).toArray();
    for (const QJsonValue &value : args)
        arguments << value.toString();
    // The waiting launch is answered first and ends; the window follows on the next turn.
    QMetaObject::invokeMethod(
        this,
        [this, arguments] {
            emit messageReceived(arguments);
            if (!arguments.contains(trayWord))
                emit showRequested();
        },
        Qt::QueuedConnection);
    return QByteArrayLiteral("ok\n");
}

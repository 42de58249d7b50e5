/*
 * Serves canned answers over TLS, one request per connection. The constructor loads the
 * certificate and starts listening; serve() gathers the bytes of a connection until the request
 * head is complete, logs the parsed request and passes it to answer(), which looks the path up and
 * closes the connection after the body. All of it is signal driven, so the thread that owns the
 * server must run an event loop while a client waits.
 */
#include "tests/common/LocalHttpsServer.h"

#include <QFile>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTimer>

namespace {

// An unreadable file gives empty data, and from that a null certificate or key, with no error
// raised here.
QByteArray readTlsFile(const char *name)
{
    QFile file(QStringLiteral(TANDRY_TEST_TLS_DIR "/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 404:
        return "Not Found";
    default:
        return "Status";
    }
}

} // namespace

LocalHttpsServer::LocalHttpsServer(Certificate certificate, QObject *parent)
    : QObject(parent)
{
    const char *prefix =
        certificate == Certificate::Trusted ? "trusted-server" : "untrusted-server";
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(QSslCertificate(readTlsFile(QByteArray(prefix) + "-cert.pem")));
    tls.setPrivateKey(QSslKey(readTlsFile(QByteArray(prefix) + "-key.pem"), QSsl::Ec));
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    m_server.setSslConfiguration(tls);
    // One signal can stand for several waiting connections, so the queue is drained.
    connect(&m_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection())
            serve(socket);
    });
    // Port 0 lets the system pick a free port, which url() reads back. A failure shows only in
    // isListening().
    m_server.listen(QHostAddress::LocalHost, 0);
}

QSslCertificate LocalHttpsServer::trustedCertificate()
{
    return QSslCertificate(readTlsFile("trusted-server-cert.pem"));
}

QUrl LocalHttpsServer::url(const QString &path) const
{
    // The path follows the port directly, so it must begin with a slash.
    return QUrl(QStringLiteral("https://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
}

void LocalHttpsServer::setResponse(const QString &path, const Response &response)
{
    // Matched byte for byte with the request line's target, so a query string is part of the key.
    m_responses.insert(path.toUtf8(), response);
}

void LocalHttpsServer::serve(QTcpSocket *socket)
{
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    auto *buffer = new QByteArray;
    connect(socket, &QObject::destroyed, [buffer] { delete buffer; });
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
        buffer->append(socket->readAll());
        // The head may arrive in pieces; until the blank line is there, the bytes stay in the
        // buffer for the next readyRead.
        const qsizetype end = buffer->indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QList<QByteArray> lines = buffer->left(end).split('\n');
        buffer->clear();
        Request request;
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        request.path = first.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0)
                request.headers.insert(lines[i].left(colon).trimmed().toLower(),
                                       lines[i].mid(colon + 1).trimmed());
        }
        m_requests.append(request);
        answer(socket, request);
    });
}

void LocalHttpsServer::answer(QTcpSocket *socket, const Request &request)
{
    const auto found = m_responses.constFind(request.path);
    const Response response = found != m_responses.constEnd()
                                  ? *found
                                  : Response{404, "no such feed", "text/plain", {}, 0};
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' +
                      reasonPhrase(response.status) + "\r\n";
    head += "Content-Type: " + response.contentType + "\r\n";
    // The full size is announced even for a trickled body, so the client knows more is to come.
    head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    for (const auto &header : response.headers)
        head += header.first + ": " + header.second + "\r\n";
    head += "Connection: close\r\n\r\n";
    socket->write(head);
    if (response.trickleIntervalMs <= 0) {
        socket->write(response.body);
        // Closes only after the pending bytes are written.
        socket->disconnectFromHost();
        return;
    }
    // Owned by the socket, so a client that leaves early ends the trickle too.
    auto *timer = new QTimer(socket);
    auto sent = std::make_shared<qsizetype>(0);
    const QByteArray body = response.body;
    connect(timer, &QTimer::timeout, socket, [socket, timer, sent, body] {
        // Closing takes one more tick than the body has bytes: 3 bytes at 100 ms go out at about
        // 100, 200 and 300 ms, and the close follows at 400.
        if (*sent >= body.size()) {
            timer->stop();
            socket->disconnectFromHost();
            return;
        }
        socket->write(body.mid((*sent)++, 1));
    });
    timer->start(response.trickleIntervalMs);
}

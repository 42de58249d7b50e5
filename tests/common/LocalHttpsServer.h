#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QSslServer>
#include <QUrl>

// A small HTTPS server on 127.0.0.1 for tests: answers each path with a canned response and
// records what it was asked. Its certificate is self-signed; trust it through the client's own
// test setting, never through the environment.
class LocalHttpsServer : public QObject
{
    Q_OBJECT

public:
    struct Response
    {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "text/calendar; charset=utf-8";
        QList<QPair<QByteArray, QByteArray>> headers;
        // When set, the body goes out one byte per interval, however long that takes.
        int trickleIntervalMs = 0;
    };

    struct Request
    {
        QByteArray method;
        QByteArray path;
        QHash<QByteArray, QByteArray> headers; // names in lower case
    };

    // Which of the two test certificates the server presents.
    enum class Certificate { Trusted, Untrusted };

    explicit LocalHttpsServer(Certificate certificate = Certificate::Trusted,
                              QObject *parent = nullptr);

    bool isListening() const { return m_server.isListening(); }
    QUrl url(const QString &path) const;
    void setResponse(const QString &path, const Response &response);
    QList<Request> requests() const { return m_requests; }

    // The certificate a client must trust to talk to a Trusted server.
    static QSslCertificate trustedCertificate();

private:
    void serve(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const Request &request);

    QSslServer m_server;
    QHash<QByteArray, Response> m_responses;
    QList<Request> m_requests;
};

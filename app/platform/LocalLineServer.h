#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

class QSocketNotifier;

// A local (Unix domain) socket that reads lines from the connections made to it and answers
// each line with what the handler returns (nothing when that is empty). Only this user may
// connect. A connection is cut once it has been open for `openLimitMs`, or when it holds more
// than `maxPendingBytes` without a line end. Built straight on the system's sockets: the
// single-instance guard listens for the whole run, and Qt's network classes would be loaded
// and kept in memory for this alone.
class LocalLineServer : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<QByteArray(const QByteArray &line)>;

    LocalLineServer(Handler handler, qint64 maxPendingBytes, int openLimitMs,
                    QObject *parent = nullptr);
    ~LocalLineServer() override;

    // Listens at the path, taking the place of a socket left there; false with the reason
    // otherwise.
    bool listen(const QString &path, QString *error);
    // Stops listening and removes the socket; open connections stay until they are cut.
    void close();
    bool isListening() const { return m_socket >= 0; }

private:
    void acceptConnections();

    Handler m_handler;
    qint64 m_maxPendingBytes;
    int m_openLimitMs;
    int m_socket = -1;
    QByteArray m_path;
    QSocketNotifier *m_notifier = nullptr;
};

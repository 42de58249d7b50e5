#pragma once

#include <QObject>
#include <QStringList>

#include <memory>

class InstanceLock;
class LocalLineServer;

// Keeps one running planner per user. The first launch holds a lock and listens on a local
// socket; a later launch sends its arguments there and exits.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    // An empty folder means the per-user runtime folder.
    explicit SingleInstance(const QString &key, QObject *parent = nullptr,
                            const QString &folder = QString());
    ~SingleInstance() override;

    static QString instanceKey();
    static QString instanceKeyFor(const QString &domain, const QString &user);

    bool claim(const QStringList &arguments);
    bool tryLock(int milliseconds);
    bool sendToPrimary(const QStringList &arguments);
    // The same to the server at the given path (the one a data folder's owner noted).
    bool sendTo(const QString &serverPath, const QStringList &arguments);
    void listen();

    bool isPrimary() const { return m_primary; }
    bool isListening() const;
    QString serverPath() const;
    QString lockPath() const;

signals:
    void showRequested();
    void messageReceived(const QStringList &arguments);

private:
    // The reply to one line a later launch sent.
    QByteArray answer(const QByteArray &line);

    QString m_key;
    QString m_folder;
    LocalLineServer *m_server = nullptr;
    std::unique_ptr<InstanceLock> m_lock;
    bool m_primary = false;
};

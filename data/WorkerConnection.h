#pragma once

#include <QSqlDatabase>
#include <QString>

// The planner's database file opened again, on the calling thread and under a name of its own:
// a Qt connection belongs to the thread that opened it, so work on another thread brings its
// own. Foreign keys are on as on the main connection, and a write waits for the other
// connection's transaction to end rather than failing at once. While this connection holds the
// write lock the window's saves wait for it, so a worker keeps each of its transactions short.
// Closed and unregistered when it goes.
class WorkerConnection
{
public:
    explicit WorkerConnection(const QString &filePath);
    ~WorkerConnection();
    WorkerConnection(const WorkerConnection &) = delete;
    WorkerConnection &operator=(const WorkerConnection &) = delete;

    bool isOpen() const { return m_open; }
    // The driver's text when the file did not open.
    QString errorText() const { return m_error; }
    QSqlDatabase &database() { return m_database; }

    // One transaction that holds the write lock from its start, so no other writer can slip in
    // between its first read and its first write. Rolled back unless committed.
    class WriteTransaction
    {
    public:
        explicit WriteTransaction(QSqlDatabase &database);
        ~WriteTransaction();
        WriteTransaction(const WriteTransaction &) = delete;
        WriteTransaction &operator=(const WriteTransaction &) = delete;

        bool isActive() const { return m_active; }
        bool commit();
        // The driver's text of the last failed begin or commit.
        QString errorText() const { return m_error; }

    private:
        QSqlDatabase &m_database;
        bool m_active = false;
        QString m_error;
    };

private:
    QString m_name;
    QSqlDatabase m_database;
    bool m_open = false;
    QString m_error;
};

/*
 * Counts the background writers under way and holds back a replacement's callback until that count
 * is zero. close() stores the callback, and either close() itself or the last leave() lets
 * startIfReady() make the window's connection read-only and run it. open() reverses this and emits
 * opened(), which releases the callers parked by whenOpen(). The counter and flags are plain
 * members without a lock, so every call has to come from one thread.
 */
#include "data/WriteGate.h"

#include "data/Database.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>

WriteGate &WriteGate::instance()
{
    static WriteGate gate;
    return gate;
}

bool WriteGate::enter()
{
    if (m_closed)
        return false;
    ++m_writers;
    return true;
}

void WriteGate::leave()
{
    if (m_writers == 0) {
        qWarning() << "WriteGate: a writer left that never entered";
        return;
    }
    --m_writers;
    startIfReady();
}

void WriteGate::whenOpen(QObject *context, std::function<void()> then)
{
    if (!m_closed) {
        QTimer::singleShot(0, context, std::move(then));
        return;
    }
    // Single-shot, or every later opening would run it again. It is queued, so the gate may have
    // closed once more by then, and `then` must still ask enter().
    connect(this, &WriteGate::opened, context, std::move(then),
            Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
}

void WriteGate::close(const QString &refusal, std::function<void()> ready)
{
    if (m_closed) {
        qWarning() << "WriteGate: closed twice; the second replacement does not start";
        return;
    }
    m_closed = true;
    m_refusal = refusal;
    m_ready = std::move(ready);
    emit closedChanged();
    startIfReady();
}

void WriteGate::open()
{
    if (!m_closed)
        return;
    // An empty m_ready means startIfReady() has taken the callback and stopped the window's
    // writes; this has to be read before the reset below.
    const bool refused = !m_ready;
    m_closed = false;
    m_refusal.clear();
    m_ready = nullptr;
    if (refused)
        refuseWindowWrites(false);
    emit closedChanged();
    emit opened();
}

void WriteGate::startIfReady()
{
    if (!m_closed || m_writers > 0 || !m_ready)
        return;
    // Moved out before the call, so that ready() may call open() itself and the callback cannot
    // run twice.
    auto ready = std::move(m_ready);
    m_ready = nullptr;
    // The writers under way still write through it as they end; from here on nothing does.
    refuseWindowWrites(true);
    ready();
}

// SQLite's own switch: with it on, the connection reads as before and every write fails at once.
void WriteGate::refuseWindowWrites(bool refuse)
{
    QSqlDatabase &connection = Database::instance().connection();
    if (!connection.isOpen())
        return;
    QSqlQuery pragma(connection);
    if (!pragma.exec(refuse ? QStringLiteral("PRAGMA query_only = ON")
                            : QStringLiteral("PRAGMA query_only = OFF")))
        qWarning() << "WriteGate: couldn't switch the window's writes:"
                   << pragma.lastError().text();
}

WriteGate::OwnWrites::OwnWrites()
{
    if (instance().m_closed)
        refuseWindowWrites(false);
}

WriteGate::OwnWrites::~OwnWrites()
{
    if (instance().m_closed)
        refuseWindowWrites(true);
}

#pragma once

#include <QObject>
#include <QString>

#include <functional>

// While the planner's data is replaced as a whole (a JSON import, an erase), nothing else writes
// to it. Closing the gate turns background writers away and lets the replacement begin only once
// the writers already under way are done; from then on the window's own connection refuses every
// write at once (no wait, nothing lands on the new data) until the gate opens. Window's thread
// only.
class WriteGate : public QObject
{
    Q_OBJECT

public:
    static WriteGate &instance();

    bool isClosed() const { return m_closed; }
    // What a writer that is turned away tells the user; empty while the gate is open.
    QString refusal() const { return m_refusal; }

    // A background writer's whole run, from its first read of what it compares to its last
    // write, lies between enter() and leave(). False while the gate is closed: nothing may be
    // written then (see whenOpen).
    bool enter();
    void leave();

    // Runs `then` on the window's thread once the gate is open: soon when it is open now,
    // otherwise after the replacement. Dropped when `context` goes first.
    void whenOpen(QObject *context, std::function<void()> then);

    // Closes the gate for a replacement; `ready` runs once no writer is under way (at once when
    // none is). `refusal` is the message for writers turned away meanwhile.
    void close(const QString &refusal, std::function<void()> ready);
    void open();

    // Lets the replacement itself write through the window's connection while the gate is closed.
    class OwnWrites
    {
    public:
        OwnWrites();
        ~OwnWrites();
        OwnWrites(const OwnWrites &) = delete;
        OwnWrites &operator=(const OwnWrites &) = delete;
    };

signals:
    void closedChanged();
    void opened();

private:
    WriteGate() = default;
    static void refuseWindowWrites(bool refuse);
    void startIfReady();

    bool m_closed = false;
    int m_writers = 0;
    QString m_refusal;
    std::function<void()> m_ready;
};

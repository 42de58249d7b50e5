#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <chrono>

// Tells whether the user has left a window alone: after a stretch without pointer, wheel or key
// input it turns idle, and the next input (or the window coming back into view) ends that.
// Decoration that moves for its own sake rests while the user is idle, so a planner left open
// on the desktop draws nothing.
class IdleWatch : public QObject
{
    Q_OBJECT
public:
    explicit IdleWatch(std::chrono::milliseconds after, QObject *parent = nullptr);

    // Watches this window from now on, starting awake; null stops watching.
    void watch(QWindow *window);
    bool isIdle() const { return m_idle; }

signals:
    void idleChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void wake();
    void check();
    void setIdle(bool idle);

    std::chrono::milliseconds m_after;
    QPointer<QWindow> m_window;
    QTimer m_timer;
    QElapsedTimer m_sinceInput;
    bool m_idle = false;
};

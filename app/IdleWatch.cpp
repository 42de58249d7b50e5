/*
 * An event filter on the watched window sends input to wake(), which stamps the time and clears
 * idle. A single-shot timer then leads to check(), which either sets idle or re-arms the timer for
 * the remainder.
 */
#include "app/IdleWatch.h"

#include <QEvent>

IdleWatch::IdleWatch(std::chrono::milliseconds after, QObject *parent)
    : QObject(parent)
    , m_after(after)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &IdleWatch::check);
}

void IdleWatch::watch(QWindow *window)
{
    // The QPointer turns null when the old window is destroyed, so a dead window is skipped here.
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (!window) {
        m_timer.stop();
        setIdle(false);
        return;
    }
    window->installEventFilter(this);
    wake();
}

bool IdleWatch::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window) {
        switch (event->type()) {
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TabletPress:
        case QEvent::Show:
        case QEvent::WindowStateChange:
            wake();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

// Input only notes the time; the timer, started once, works out when the quiet began.
void IdleWatch::wake()
{
    m_sinceInput.start();
    setIdle(false);
    if (!m_timer.isActive())
        m_timer.start(m_after);
}

void IdleWatch::check()
{
    // With m_after at 60 s and the last input 45 s into the run, quiet is 15 s and the timer waits
    // 45 s more.
    const auto quiet = std::chrono::milliseconds(m_sinceInput.elapsed());
    if (quiet >= m_after)
        setIdle(true);
    else
        m_timer.start(m_after - quiet);
}

void IdleWatch::setIdle(bool idle)
{
    // Repeated input while awake stops here, so idleChanged marks real changes only.
    if (m_idle == idle)
        return;
    m_idle = idle;
    emit idleChanged();
}

#pragma once

#include <QQuickItem>

#include <functional>

class QQuickWindow;

// Runs a task in a window's first polish: once the window is on screen and its render thread
// has started, just before the scene goes to that thread for the first frame. What the task
// builds is polished in the same pass and shows in that frame, while the render thread sets
// itself up beside the build. A window that is not shown yet runs it when it first is.
class FirstPolish : public QQuickItem
{
public:
    // The task runs once, on the window's thread; the window owns what schedules it.
    static void schedule(QQuickWindow *window, std::function<void()> task);

protected:
    void updatePolish() override;

private:
    FirstPolish(QQuickWindow *window, std::function<void()> task);

    std::function<void()> m_task;
};

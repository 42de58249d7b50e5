#include "app/FirstPolish.h"

#include <QQuickWindow>

#include <utility>

void FirstPolish::schedule(QQuickWindow *window, std::function<void()> task)
{
    new FirstPolish(window, std::move(task));
}

// An item without contents: it draws nothing and only asks for the window's polish. It is the
// window's own, so a window closed before it was ever shown takes the item and its task with it.
FirstPolish::FirstPolish(QQuickWindow *window, std::function<void()> task)
    : QQuickItem(window->contentItem())
    , m_task(std::move(task))
{
    polish();
}

void FirstPolish::updatePolish()
{
    if (m_task)
        std::exchange(m_task, {})();
    deleteLater();
}

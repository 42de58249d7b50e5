#include "app/FirstPolish.h"

#include <QQuickWindow>

#include <utility>

void FirstPolish::schedule(QQuickWindow *window, std::function<void()> task)
{
    new FirstPolish(window, std::move(task));
}

FirstPolish::FirstPolish(QQuickWindow *window, std::function<void()> task)
    : m_task(std::move(task))
{
    // An item without contents: it draws nothing and only asks for the window's polish.
    setParentItem(window->contentItem());
    polish();
}

void FirstPolish::updatePolish()
{
    if (m_task)
        std::exchange(m_task, {})();
    deleteLater();
}

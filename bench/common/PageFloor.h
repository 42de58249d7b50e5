#pragma once

#include <memory>

class QQmlApplicationEngine;
class QQuickWindow;

// The floor of a page's first visit: a plain Qt Quick window of the planner's size with a rail
// and three pages built ahead, a few cards (home), a month grid of 42 labelled cells beside a
// panel of rows (calendar) and a list of rows (tasks), over a pale backdrop. Ctrl+1 to Ctrl+3
// show a page with the planner's page entrance (the content fading in from opacity 0 while it
// slides up 10 px, 260 ms, out-cubic), so a visit times only what any window does to show a
// page of that weight: the fade and its frames.
class PageFloor
{
public:
    PageFloor();
    ~PageFloor();

    // Shows the window on its home page, once it has drawn a frame; null when it could not be
    // made.
    QQuickWindow *open(int width = 1400, int height = 900);

private:
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow *m_window = nullptr;
};

#pragma once

#include <functional>

class QQuickWindow;

// How long a change in a window takes to show on screen, read from the screen as a user sees
// it (see ScreenFrames): from the moment the change is asked for to the first frame that shows
// anything of it, to the page complete and to its small late pictures, while the window's
// event loop runs as usual. Needs the window on an X display.
namespace ChangeOnScreen {

struct Timing
{
    double firstMs = -1;        // anything of the change shows
    double completeMs = -1;     // the page complete: within 2% of the settled window
    double fullMs = -1;         // its small late pictures too: within 0.4%
    double changeWorkMs = 0;    // the window thread's CPU time inside `change` itself
    double completeWorkMs = -1; // the window thread's CPU time from the change to complete
    int frames = 0;             // distinct frames seen on screen meanwhile
};

// Asks for the change and watches the screen for `watchMs` milliseconds, the last frame seen
// being the settled window. -1 times: the screen showed nothing of it, or cannot be read.
Timing measure(QQuickWindow *window, const std::function<void()> &change, int watchMs);

// The same for keys pressed as a user presses them ("ctrl+2", see ScreenWatch::press), timed
// from the moment the X server has them, as a screen probe that sends them times it.
Timing measureKeys(QQuickWindow *window, const char *combo, int watchMs);

// The same for a key someone else sends (a screen probe): watches the screen from now on, waits
// up to `waitMs` for a key press to reach the window and times from the X server's stamp on it.
// Times -1 when no key came.
Timing measureAwaitedKey(QQuickWindow *window, int waitMs, int watchMs);

// Whether the window's screen can be read (an X display, not the offscreen platform).
bool canWatch(QQuickWindow *window);

// Runs the event loop, idle between events, for `ms` milliseconds.
void runFor(int ms);
// Runs the event loop until the window has shown a frame; false after `timeoutMs` without one.
bool waitForFrame(QQuickWindow *window, int timeoutMs);

} // namespace ChangeOnScreen

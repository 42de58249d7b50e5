#pragma once

#include <QString>

class BenchWindow;

// A page's first visit from the home page to the page complete on screen (see ChangeOnScreen),
// in the planner's window or in the floor window (see PageFloor), started by the page's key
// (Ctrl+1 to Ctrl+7) pressed through the X server as a user presses it, and printed as "name
// value" lines: <name> (to complete), <name>-first-frame, <name>-full (its small pictures too)
// and <name>-work (the window thread's CPU time to complete), in milliseconds.
namespace PageVisit {

// How long the home page is left to settle after the start before a visit is timed.
int settleMs();
// How long the screen is watched after the key, the last frame being the settled page.
int watchMs();

// Starts the planner over a copy of `database` and returns once the window is as a user finds
// it some seconds after the start: the home page on screen, the other pages built ahead and
// nothing moving but the backdrop. False when the window could not be made (said on stderr).
bool openSettled(BenchWindow &bench, const QString &database);

// The visit of page `page` (0 for Home) by its key. Returns nonzero when the screen never
// showed it (but for a smoke run, whose short watch may end first).
int inPlanner(const BenchWindow &bench, const QString &name, int watchMs, int page);
// The visit by a key someone else sends, such as a screen probe: prints "ready" once the
// screen is watched, then waits up to `waitMs` for the key and times the visit from it.
int byOutsideKey(const BenchWindow &bench, const QString &name, int waitMs, int watchMs);
// The same visit of the floor's page `page`; nonzero when the floor window could not be made.
int inFloor(int page, const QString &name, int watchMs);

// The entrance alone, as if every frame cost nothing: page `page` is shown by its key and left
// until nothing moves, then drawn as the entrance stands at each moment of it, every 2 ms, and
// compared with the page in place. Prints <name> (the moment after which no drawing differs
// from the page in place in more than 2% of the pixels: the earliest the visit can be complete
// under that entrance) and <name>-full (0.4%), in ms from the key.
int entranceInPlanner(const BenchWindow &bench, const QString &name, int page);
int entranceInFloor(int page, const QString &name);

} // namespace PageVisit

#pragma once

#include <QString>

#include <functional>

class BenchWindow;

// A page's first visit from the home page to the page complete on screen (see ChangeOnScreen),
// in the planner's window or in the floor window (see PageFloor), printed as "name value"
// lines: <name> (to complete), <name>-first-frame, <name>-full (its small pictures too),
// <name>-work (the window thread's CPU time to complete) and <name>-build-work (of it, the
// navigation call itself), in milliseconds.
namespace PageVisit {

// How long the home page is left to settle after the start before a visit is timed.
int settleMs();
// How long the screen is watched after the key, the last frame being the settled page.
int watchMs();

// `navigate` shows the page as the key does. Returns nonzero when the screen never showed it
// (but for a smoke run, whose short watch may end first).
int inPlanner(const BenchWindow &bench, const QString &name, int watchMs,
              const std::function<void()> &navigate);
// The same visit of the floor's page `page`; nonzero when the floor window could not be made.
int inFloor(int page, const QString &name, int watchMs);

} // namespace PageVisit

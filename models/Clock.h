#pragma once

#include <QDate>
#include <QDateTime>

// The one source of "now" for the planner model. Normally the system clock; tests and
// benchmarks pin it to a chosen local date-time so that date rules can be checked.
class Clock
{
public:
    // The current local date-time (the pinned one while pinned).
    static QDateTime now();
    static QDate today();

    // Pins "now" to a local date-time until reset(); an invalid value resets.
    static void setNow(const QDateTime &fixedNow);
    static void reset();
    static bool isPinned();

private:
    Clock() = delete;
};

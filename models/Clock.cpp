/*
 * One process-wide value decides the time: while it is valid it is "now", otherwise each call
 * reads the system clock.
 */
#include "models/Clock.h"

namespace {

QDateTime &pinnedNow()
{
    static QDateTime value;
    return value;
}

} // namespace

QDateTime Clock::now()
{
    const QDateTime &pinned = pinnedNow();
    return pinned.isValid() ? pinned : QDateTime::currentDateTime();
}

QDate Clock::today()
{
    return now().date();
}

void Clock::setNow(const QDateTime &fixedNow)
{
    // Local time makes today() give the local calendar day.
    pinnedNow() = fixedNow.isValid() ? fixedNow.toLocalTime() : QDateTime();
}

void Clock::reset()
{
    pinnedNow() = QDateTime();
}

bool Clock::isPinned()
{
    return pinnedNow().isValid();
}

#pragma once

#include <QElapsedTimer>
#include <QList>

#include <algorithm>
#include <functional>

// Times the planner's way and its floor in alternation, round by round, so that a busy machine
// slows both alike: the figure to compare is the median of the rounds' ratios, not the ratio of
// two medians taken minutes apart. Which of the two goes first changes every round.
namespace BenchAlternate {

struct Result
{
    double ours = 0;  // median time, milliseconds
    double floor = 0; // median time, milliseconds
    double ratio = 0; // median of the per-round ratios
};

inline double median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

inline double elapsedMs(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

// One untimed round of each first: caches and prepared statements warm up for both alike.
inline Result compare(int rounds, const std::function<void()> &ours,
                      const std::function<void()> &floor)
{
    ours();
    floor();
    QList<double> oursMs;
    QList<double> floorMs;
    QList<double> ratios;
    for (int round = 0; round < rounds; ++round) {
        double a = 0;
        double b = 0;
        if (round % 2 == 0) {
            a = elapsedMs(ours);
            b = elapsedMs(floor);
        } else {
            b = elapsedMs(floor);
            a = elapsedMs(ours);
        }
        oursMs.append(a);
        floorMs.append(b);
        ratios.append(b > 0 ? a / b : 0);
    }
    return {median(oursMs), median(floorMs), median(ratios)};
}

} // namespace BenchAlternate

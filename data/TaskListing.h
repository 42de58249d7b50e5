#pragma once

#include <QString>

#include <array>

// How the tasks page's list reads the store: its due buckets, in the page's order, and the
// open top-level tasks a list keeps besides its buckets.
namespace TaskListing {

// Seen from today: due before it, on it, the day after, within 7 days, within 30 days, later,
// without a due date; then the completed tasks.
enum Bucket { Overdue, Today, Tomorrow, ThisWeek, ThisMonth, Later, Someday, Done };
inline constexpr int kBuckets = Done + 1;

// How many open tasks fall in each bucket but Done.
using OpenCounts = std::array<int, Done>;

// All the open tasks, those of one category (-1: without one), or those of one class.
struct Filter
{
    enum Kind { All, Category, Course };
    Kind kind = All;
    int category = -1;
    QString course;
};

} // namespace TaskListing

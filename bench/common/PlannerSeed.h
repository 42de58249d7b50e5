#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

class EventViewModel;

// The large planner data set the benchmarks share: 46 repeating series over four years, one-off
// events up to 50,000 in all (a third with a reminder) and 10,000 tasks with steps.
namespace BenchSeed {

// Points HOME and the XDG data and settings folders into `folder`, before the application object
// exists, so a benchmark never touches the real profile.
void usePrivateProfile(const QString &folder);

QString stamp(const QDateTime &time);
void makeSeries(EventViewModel &model, const QVariantMap &rule, const QDateTime &start, int minutes,
                const QVariantList &offsets);
void seed(EventViewModel &model);

} // namespace BenchSeed

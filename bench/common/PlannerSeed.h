#pragma once

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include "bench/common/Smoke.h"

class EventViewModel;

// The large planner data set the benchmarks share: 46 repeating series over four years, one-off
// events up to 50,000 in all (a third with a reminder) and 10,000 tasks with steps. A smaller
// planner keeps the same mix: fewer and younger series, one task for every five events. The
// first EventViewModel made afterwards tops the never-ending series up to a year past the
// clock's today, as the planner does at start: 50,000 grow to about 68,000.
namespace BenchSeed {

// Points HOME and the XDG data and settings folders into `folder`, before the application object
// exists, so a benchmark never touches the real profile.
void usePrivateProfile(const QString &folder);

constexpr int kFullEvents = 50000;

QString stamp(const QDateTime &time);
void makeSeries(EventViewModel &model, const QVariantMap &rule, const QDateTime &start, int minutes,
                const QVariantList &offsets);
// The full set, or a small one in a smoke run.
void seed(EventViewModel &model, int events = BenchSmoke::pick(kFullEvents, 1000));

// A planner that has grown to `events` events around `today`, as a user's does: a year of
// history and a year ahead, mostly one-off events with some weekly classes, all-day and
// multi-day events, colours, stickers and places, a third with a reminder; a task for every
// five events (a fifth of them with steps, some done) and a journal note on every third past
// day. Written straight to the tables in one transaction.
void seedGrown(QSqlDatabase &db, int events, const QDate &today);

// A returning user has seen every reminder due before the start, and none falls due while a
// benchmark watches the window: each due before an hour from now is marked as shown, so that a
// reminder's toast is never timed as the page's own drawing.
void markRemindersSeen(QSqlDatabase &db);

// A benchmark's "seed" step, a process of its own: writes `file` anew as a grown planner of
// `events` events around today whose user has seen the welcome. Makes the application object;
// returns the process's exit code.
int writeGrownPlanner(int &argc, char **argv, const QString &file, int events);

} // namespace BenchSeed

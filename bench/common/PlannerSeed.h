#pragma once

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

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
void seed(EventViewModel &model, int events = kFullEvents);

// A planner that has grown to `events` events around `today`, as a user's does: a year of
// history and a year ahead, mostly one-off events with some weekly classes, all-day and
// multi-day events, colours, stickers and places, a third with a reminder; a task for every
// five events (a fifth of them with steps, some done) and a journal note on every third past
// day. Written straight to the tables in one transaction.
void seedGrown(QSqlDatabase &db, int events, const QDate &today);

} // namespace BenchSeed

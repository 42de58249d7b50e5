#pragma once

#include "integrations/IcsEvent.h"
#include "integrations/ImportedEvent.h"
#include "integrations/ImportedTask.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

#include <optional>

// What one sync does to the stored rows, worked out from the parsed feed and from the rows as
// they were stored when the sync looked, before it writes anything. Each change keeps the row
// as it was seen, so that a row the planner changed since can be left as the planner has it.
struct FeedPlan
{
    // The rows as they were stored when the sync looked.
    struct Stored
    {
        QList<ImportedTask> tasks;
        QList<ImportedEvent> events;
        QSet<QString> knownIds;
    };

    template <typename Row> struct Change
    {
        Row row;
        // The stored row it brings up to date; none for a new row.
        std::optional<Row> seen;
    };

    // In feed order.
    QList<Change<ImportedTask>> tasks;
    QList<Change<ImportedEvent>> events;
    // Stored rows whose item left the feed and that go with it.
    QList<ImportedTask> vanishedTasks;
    QList<ImportedEvent> vanishedEvents;

    // Every item id processed (each once), the known ids before the sync, and the ids of the
    // rows stored when the sync looked.
    QSet<QString> seen;
    QSet<QString> knownBefore;
    QSet<QString> storedIds;
    int total = 0;
    QMap<QString, int> courseCounts;
    // The course colours, with one given to each new course of the feed.
    QMap<QString, QString> courseColors;

    // `untitled` names an item without a title; `pickColor` gives a course its colour, adding
    // it to the map when new.
    static FeedPlan build(const QList<IcsEvent> &items, const Stored &stored, const QDate &today,
                          const QMap<QString, QString> &courseColors, const QString &untitled,
                          QString (*pickColor)(QMap<QString, QString> &, const QString &));

    // Days before today that a new item may lie and still be imported.
    static constexpr int keepPastDays = 14;
};

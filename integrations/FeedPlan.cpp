/*
 * Compares parsed feed items with the stored rows and works out which rows to add, change or drop,
 * without writing any of them. The build step indexes the stored rows by external id, then takes
 * each distinct item through text bounding, the task-or-event choice and a field comparison, so
 * unchanged rows yield no change. A second pass over the stored rows finds those that left the
 * feed; it must run last because it relies on the complete set of seen ids.
 */
#include "integrations/FeedPlan.h"

#include "data/TextBounds.h"
#include "integrations/CanvasSync.h"
#include "integrations/IntegrationStore.h"

#include <QHash>

namespace {

// The uid alone decides the kind, case-sensitively: "event-assignment-7" becomes a task,
// "event-calendar-7" an event. The kind also selects which stored rows are searched, so changing
// this rule leaves rows stored under the other kind unmatched.
bool isAssignment(const QString &uid)
{
    return uid.startsWith(QLatin1String("event-assignment")) ||
           uid.contains(QLatin1String("sub_assignment")) ||
           uid.contains(QLatin1String("sub-assignment"));
}

// Compares only what the feed supplies. Completion is left out, so ticking off a task does not
// make it look changed.
bool sameTaskDetails(const ImportedTask &a, const ImportedTask &b)
{
    return a.title == b.title && a.dueDate == b.dueDate && a.dueTime == b.dueTime &&
           a.url == b.url && a.course == b.course && a.notes == b.notes;
}

// Icon and category are not compared, because build copies them from the stored row.
bool sameEventDetails(const ImportedEvent &a, const ImportedEvent &b)
{
    return a.title == b.title && a.description == b.description && a.location == b.location &&
           a.notes == b.notes && a.color == b.color && a.allDay == b.allDay &&
           isoLocalTimestamp(a.start) == isoLocalTimestamp(b.start) &&
           isoLocalTimestamp(a.end) == isoLocalTimestamp(b.end);
}

void setEventTimes(const IcsEvent &item, ImportedEvent &event)
{
    if (item.start.dateOnly) {
        event.allDay = true;
        event.start = QDateTime(item.start.date, QTime(0, 0));
        QDate lastDay = item.start.date;
        // An all-day end date in iCalendar is exclusive: 10 to 12 March is stored as ending on 11
        // March at 23:59. A missing end, or one not after the start, gives a single day.
        if (item.end.date.isValid() && item.end.date > item.start.date)
            lastDay = item.end.date.addDays(-1);
        event.end = QDateTime(lastDay, QTime(23, 59));
        return;
    }
    event.allDay = false;
    event.start = item.start.dateTime;
    // A missing, date-only or earlier end makes the event end at its start, so the end never
    // precedes it.
    const bool endUsable =
        item.end.date.isValid() && !item.end.dateOnly && item.end.dateTime >= item.start.dateTime;
    event.end = endUsable ? item.end.dateTime : item.start.dateTime;
}

// The item's texts, each within its bound: a feed is outside input, and one huge value would
// otherwise be stored whole and drawn wherever the row shows.
struct ItemTexts
{
    QString title;
    QString course;
    QString notes;
    QString location;
    QString url;
};

ItemTexts textsOf(const IcsEvent &item, const QString &untitled)
{
    ItemTexts texts;
    CanvasSync::splitTitleAndCourse(item.summary, texts.title, texts.course);
    texts.title = TextBounds::cut(texts.title, TextBounds::title);
    if (texts.title.isEmpty())
        texts.title = untitled;
    // Cut before build uses it as a key, so the counts, the colours and the stored rows share one
    // spelling.
    texts.course = TextBounds::cut(texts.course, TextBounds::course);
    texts.notes = TextBounds::cut(item.description, TextBounds::longText);
    texts.location = TextBounds::cut(item.location, TextBounds::location);
    texts.url = TextBounds::cut(item.url, TextBounds::url);
    return texts;
}

} // namespace

FeedPlan FeedPlan::build(const QList<IcsEvent> &items, const Stored &stored, const QDate &today,
                         const QMap<QString, QString> &courseColors, const QString &untitled,
                         QString (*pickColor)(QMap<QString, QString> &, const QString &))
{
    FeedPlan plan;
    plan.courseColors = courseColors;
    plan.knownBefore = stored.knownIds;
    // With today at 20 March the cutoff is 6 March; a new item on that day is still imported, one
    // on 5 March is not.
    const QDate cutoff = today.addDays(-keepPastDays);

    QHash<QString, ImportedTask> storedTasks;
    for (const ImportedTask &task : stored.tasks) {
        storedTasks.insert(task.externalId, task);
        plan.storedIds.insert(task.externalId);
    }
    QHash<QString, ImportedEvent> storedEvents;
    for (const ImportedEvent &event : stored.events) {
        storedEvents.insert(event.externalId, event);
        plan.storedIds.insert(event.externalId);
    }

    for (const IcsEvent &item : items) {
        // Without a uid an item cannot be matched to a row. When a uid repeats, the first item
        // wins.
        if (item.uid.isEmpty() || plan.seen.contains(item.uid))
            continue;
        // Recorded before any skip, so that an unchanged or skipped item is not mistaken for one
        // that left the feed.
        plan.seen.insert(item.uid);
        const ItemTexts texts = textsOf(item, untitled);
        if (!texts.course.isEmpty())
            ++plan.courseCounts[texts.course];
        ++plan.total;
        const bool task = isAssignment(item.uid);
        const auto storedTask = storedTasks.constFind(item.uid);
        const auto storedEvent = storedEvents.constFind(item.uid);
        const bool isStored =
            task ? storedTask != storedTasks.cend() : storedEvent != storedEvents.cend();
        // A new item that the user deleted, or that is already gone by, is not imported; it
        // still counts for its course, and an event still gives its course a colour.
        const bool skipped =
            !isStored && (plan.knownBefore.contains(item.uid) || item.start.date < cutoff);

        if (task) {
            if (skipped)
                continue;
            Change<ImportedTask> change;
            change.row.externalId = item.uid;
            change.row.title = texts.title;
            change.row.dueDate = item.start.date;
            // An all-day item leaves the due time empty.
            if (!item.start.dateOnly)
                change.row.dueTime = item.start.dateTime.toString(QStringLiteral("HH:mm"));
            change.row.url = texts.url;
            change.row.course = texts.course;
            change.row.notes = texts.notes;
            if (isStored) {
                change.row.id = storedTask->id;
                if (sameTaskDetails(change.row, *storedTask))
                    continue;
                change.seen = *storedTask;
            }
            plan.tasks.append(change);
            continue;
        }

        Change<ImportedEvent> change;
        change.row.externalId = item.uid;
        change.row.title = texts.title;
        // The course goes into the row's description; the feed's own description is kept in the
        // notes.
        change.row.description = texts.course;
        change.row.location = texts.location;
        change.row.notes = texts.notes;
        if (!texts.course.isEmpty())
            change.row.color = pickColor(plan.courseColors, texts.course);
        if (skipped)
            continue;
        setEventTimes(item, change.row);
        if (isStored) {
            change.row.id = storedEvent->id;
            // The feed carries neither value, so without these copies the updated row would lose
            // them.
            change.row.icon = storedEvent->icon;
            change.row.categoryId = storedEvent->categoryId;
            if (sameEventDetails(change.row, *storedEvent))
                continue;
            change.seen = *storedEvent;
        }
        plan.events.append(change);
    }

    // Completed, undated and overdue tasks stay even when their item is gone.
    for (const ImportedTask &task : stored.tasks) {
        if (!plan.seen.contains(task.externalId) && plan.knownBefore.contains(task.externalId) &&
            !task.isCompleted && task.dueDate.isValid() && task.dueDate >= today)
            plan.vanishedTasks.append(task);
    }
    // The start date decides, today included: an event that began yesterday stays, even if it is
    // still running.
    for (const ImportedEvent &event : stored.events) {
        if (!plan.seen.contains(event.externalId) && plan.knownBefore.contains(event.externalId) &&
            event.start.date() >= today)
            plan.vanishedEvents.append(event);
    }
    return plan;
}

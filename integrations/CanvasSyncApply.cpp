// Applying a downloaded feed to tasks and events.
#include "integrations/CanvasSync.h"

#include "data/Database.h"
#include "integrations/IcsParser.h"
#include "models/Clock.h"
#include "models/SqlTransaction.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace {

const QString source = QStringLiteral("canvas");
const QString keyKnownIds = QStringLiteral("canvas.knownIds");
constexpr int keepPastDays = 14;

bool isAssignment(const QString &uid)
{
    return uid.startsWith(QLatin1String("event-assignment")) ||
           uid.contains(QLatin1String("sub_assignment")) ||
           uid.contains(QLatin1String("sub-assignment"));
}

QSet<QString> readKnownIds(const QString &text)
{
    QSet<QString> ids;
    const QJsonArray array = QJsonDocument::fromJson(text.toUtf8()).array();
    for (const QJsonValue &value : array)
        ids.insert(value.toString());
    return ids;
}

bool sameTaskDetails(const ImportedTask &a, const ImportedTask &b)
{
    return a.title == b.title && a.dueDate == b.dueDate && a.dueTime == b.dueTime &&
           a.url == b.url && a.course == b.course && a.notes == b.notes;
}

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
        if (item.end.date.isValid() && item.end.date > item.start.date)
            lastDay = item.end.date.addDays(-1);
        event.end = QDateTime(lastDay, QTime(23, 59));
        return;
    }
    event.allDay = false;
    event.start = item.start.dateTime;
    const bool endUsable =
        item.end.date.isValid() && !item.end.dateOnly && item.end.dateTime >= item.start.dateTime;
    event.end = endUsable ? item.end.dateTime : item.start.dateTime;
}

} // namespace

struct CanvasSync::ApplyCounts
{
    int added = 0;
    int updated = 0;
    int removed = 0;
    int total = 0;
};

void CanvasSync::splitTitleAndCourse(const QString &summary, QString &title, QString &course)
{
    const QString text = summary.trimmed();
    title = text;
    course.clear();
    if (!text.endsWith(QLatin1Char(']')))
        return;
    int depth = 0;
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        if (text.at(i) == QLatin1Char(']'))
            ++depth;
        else if (text.at(i) == QLatin1Char('['))
            --depth;
        if (depth != 0)
            continue;
        if (i > 0) {
            course = text.mid(i + 1, text.size() - i - 2).trimmed();
            title = text.left(i).trimmed();
        }
        return;
    }
}

void CanvasSync::applyFeedData(const QByteArray &data)
{
    IcsParser parser;
    if (!parser.parse(data)) {
        finishSync(false, tr("That link didn't return a calendar. Make sure you copied the "
                             "Calendar Feed link from Canvas."));
        return;
    }
    QVariantMap result;
    if (!applyCalendar(parser, result)) {
        finishSync(false, tr("Couldn't save your Canvas items. Please try again."));
        return;
    }
    m_lastResult = result;
    m_store.setSetting(
        QStringLiteral("canvas.lastResult"),
        QString::fromUtf8(
            QJsonDocument(QJsonObject::fromVariantMap(result)).toJson(QJsonDocument::Compact)));
    emit lastResultChanged();
    m_lastSync = Clock::now().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
    m_store.setSetting(QStringLiteral("canvas.lastSync"), m_lastSync);
    emit lastSyncChanged();
    finishSync(true, QString());
}

// Mirrors the feed in one transaction. Any write that does not land rolls the whole run back,
// so a sync is either applied completely or reported as failed with nothing changed.
bool CanvasSync::applyCalendar(const IcsParser &parser, QVariantMap &result)
{
    const QDate today = Clock::today();
    const QDate cutoff = today.addDays(-keepPastDays);

    QHash<QString, ImportedTask> storedTasks;
    for (const ImportedTask &task : m_store.tasksFromSource(source))
        storedTasks.insert(task.externalId, task);
    QHash<QString, ImportedEvent> storedEvents;
    for (const ImportedEvent &event : m_store.eventsFromSource(source))
        storedEvents.insert(event.externalId, event);
    QSet<QString> known = readKnownIds(m_store.setting(keyKnownIds));
    const QSet<QString> knownBefore = known;
    QSet<QString> seen;
    QMap<QString, int> courseCounts;
    ApplyCounts counts;

    SqlTransaction transaction(Database::instance().connection());
    if (!transaction.isActive())
        return false;

    for (const IcsEvent &item : parser.events()) {
        if (item.uid.isEmpty() || seen.contains(item.uid))
            continue;
        seen.insert(item.uid);
        QString title;
        QString course;
        splitTitleAndCourse(item.summary, title, course);
        if (title.isEmpty())
            title = tr("Untitled");
        if (!course.isEmpty())
            ++courseCounts[course];
        ++counts.total;

        const bool task = isAssignment(item.uid);
        const bool stored = task ? storedTasks.contains(item.uid) : storedEvents.contains(item.uid);
        // A new item that the user deleted, or that is already gone by, is not imported; it
        // still counts for its course, and an event still gives its course a colour.
        const bool skipped = !stored && (known.contains(item.uid) || item.start.date < cutoff);

        if (task) {
            if (skipped)
                continue;
            ImportedTask row;
            row.externalId = item.uid;
            row.title = title;
            row.dueDate = item.start.date;
            if (!item.start.dateOnly)
                row.dueTime = item.start.dateTime.toString(QStringLiteral("HH:mm"));
            row.url = item.url;
            row.course = course;
            row.notes = item.description;
            if (stored) {
                const ImportedTask &old = storedTasks[item.uid];
                row.id = old.id;
                if (!sameTaskDetails(row, old)) {
                    if (!m_store.updateTaskDetails(row))
                        return false;
                    ++counts.updated;
                }
            } else {
                if (m_store.insertTask(source, row, 2) < 1)
                    return false;
                ++counts.added;
                known.insert(item.uid);
            }
            continue;
        }

        ImportedEvent row;
        row.externalId = item.uid;
        row.title = title;
        row.description = course;
        row.location = item.location;
        row.notes = item.description;
        if (!course.isEmpty())
            row.color = assignCourseColor(course);
        if (skipped)
            continue;
        setEventTimes(item, row);
        if (stored) {
            const ImportedEvent &old = storedEvents[item.uid];
            row.id = old.id;
            row.icon = old.icon;
            row.categoryId = old.categoryId;
            if (!sameEventDetails(row, old)) {
                if (!m_store.updateEvent(row))
                    return false;
                ++counts.updated;
            }
        } else {
            if (m_store.insertEvent(source, row) < 1)
                return false;
            ++counts.added;
            known.insert(item.uid);
        }
    }

    for (const ImportedTask &task : std::as_const(storedTasks)) {
        if (seen.contains(task.externalId) || !knownBefore.contains(task.externalId) ||
            task.isCompleted || !task.dueDate.isValid() || task.dueDate < today)
            continue;
        if (!m_store.removeTask(task.id))
            return false;
        ++counts.removed;
    }
    for (const ImportedEvent &event : std::as_const(storedEvents)) {
        if (seen.contains(event.externalId) || !knownBefore.contains(event.externalId) ||
            event.start.date() < today)
            continue;
        if (!m_store.removeEvent(event.id))
            return false;
        ++counts.removed;
    }

    if (!transaction.commit())
        return false;

    QJsonArray knownIds;
    for (const QString &uid : std::as_const(seen)) {
        if (known.contains(uid) || storedTasks.contains(uid) || storedEvents.contains(uid))
            knownIds.append(uid);
    }
    m_store.setSetting(keyKnownIds,
                       QString::fromUtf8(QJsonDocument(knownIds).toJson(QJsonDocument::Compact)));
    setCourseCounts(courseCounts);
    QJsonObject coursesJson;
    for (auto it = courseCounts.cbegin(); it != courseCounts.cend(); ++it)
        coursesJson.insert(it.key(), it.value());
    m_store.setSetting(
        QStringLiteral("canvas.courses"),
        QString::fromUtf8(QJsonDocument(coursesJson).toJson(QJsonDocument::Compact)));
    if (counts.added > 0 || counts.updated > 0 || counts.removed > 0)
        emit importedItemsChanged();
    result = {{QStringLiteral("added"), counts.added},
              {QStringLiteral("updated"), counts.updated},
              {QStringLiteral("removed"), counts.removed},
              {QStringLiteral("total"), counts.total}};
    return true;
}

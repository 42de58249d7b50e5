// Applying a downloaded feed to tasks and events.
#include "integrations/CanvasSync.h"

#include "data/Database.h"
#include "data/WorkerConnection.h"
#include "integrations/IcsParser.h"
#include "models/Clock.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QSqlQuery>

#include <functional>

namespace {

const QString source = QStringLiteral("canvas");
const QString keyKnownIds = QStringLiteral("canvas.knownIds");
const QString keyCourses = QStringLiteral("canvas.courses");
constexpr int keepPastDays = 14;
// How many feed items pass between two looks at whether the sync is still wanted.
constexpr int itemsBetweenChecks = 256;

QString compactJson(const QJsonDocument &document)
{
    return QString::fromUtf8(document.toJson(QJsonDocument::Compact));
}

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

// Each feed item's writes run under a savepoint of the sync's transaction: when one fails, the
// store has logged it, only that item's statements are undone, and the run goes on. A failure
// that ended the whole transaction (SQLite does so on a full disk or an I/O error) leaves no
// savepoint to return to, and then the run stops with nothing saved.
class ItemWrites
{
public:
    enum Outcome { Written, Failed, TransactionLost };

    explicit ItemWrites(QSqlDatabase &database)
        : m_begin(database)
        , m_keep(database)
        , m_undo(database)
    {
        m_begin.prepare(QStringLiteral("SAVEPOINT feed_item"));
        m_keep.prepare(QStringLiteral("RELEASE feed_item"));
        m_undo.prepare(QStringLiteral("ROLLBACK TO feed_item"));
    }

    Outcome run(const std::function<bool()> &write)
    {
        if (!m_begin.exec())
            return TransactionLost;
        if (write())
            return m_keep.exec() ? Written : TransactionLost;
        if (!m_undo.exec() || !m_keep.exec())
            return TransactionLost;
        return Failed;
    }

private:
    QSqlQuery m_begin;
    QSqlQuery m_keep;
    QSqlQuery m_undo;
};

} // namespace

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
    FeedJob job;
    job.databasePath = Database::instance().connection().databaseName();
    job.data = data;
    job.today = Clock::today();
    job.courseColors = m_courseColors;
    job.generation = m_syncGeneration;
    const std::atomic<quint64> *current = &m_syncGeneration;
    m_work.run(
        this,
        [job, current, stop = &m_work.stopRequested()] { return applyFeed(job, current, stop); },
        [this, generation = job.generation](const FeedResult &result) {
            adoptFeedResult(result, generation);
        });
}

// Back on the window's thread: what the worker wrote becomes what the service shows.
void CanvasSync::adoptFeedResult(const FeedResult &result, quint64 generation)
{
    // A later connect or disconnect has already ended this sync.
    if (generation != m_syncGeneration)
        return;
    switch (result.outcome) {
    case FeedResult::NotACalendar:
        finishSync(false, tr("That link didn't return a calendar. Make sure you copied the "
                             "Calendar Feed link from Canvas."));
        return;
    case FeedResult::NotSaved:
    case FeedResult::Superseded:
        finishSync(false, tr("Couldn't save your Canvas items. Please try again."));
        return;
    case FeedResult::Applied:
        break;
    }
    // Colours of new courses join ours; a colour the user set meanwhile stays.
    const qsizetype known = m_courseColors.size();
    for (auto it = result.courseColors.cbegin(); it != result.courseColors.cend(); ++it) {
        if (!m_courseColors.contains(it.key()))
            m_courseColors.insert(it.key(), it.value());
    }
    if (m_courseColors.size() != known)
        saveCourseColors();
    setCourseCounts(result.courseCounts);
    if (result.changed)
        emit importedItemsChanged();
    m_lastResult = result.counts;
    m_store.setSetting(QStringLiteral("canvas.lastResult"),
                       compactJson(QJsonDocument(QJsonObject::fromVariantMap(result.counts))));
    emit lastResultChanged();
    m_lastSync = Clock::now().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
    m_store.setSetting(QStringLiteral("canvas.lastSync"), m_lastSync);
    emit lastSyncChanged();
    finishSync(true, QString());
}

// On the worker thread, through a connection of its own: reads the feed and mirrors it in one
// transaction. An item whose write fails is left out of the counts and the rest is saved; the
// next sync tries it again. A sync that a connect or a disconnect has replaced meanwhile, or
// that the program's end cuts short, rolls back.
CanvasSync::FeedResult CanvasSync::applyFeed(const FeedJob &job,
                                             const std::atomic<quint64> *currentGeneration,
                                             const std::atomic_bool *stop)
{
    FeedResult result;
    IcsParser parser;
    if (!parser.parse(job.data)) {
        result.outcome = FeedResult::NotACalendar;
        return result;
    }
    // Replaced by a later connect or disconnect, or the program is quitting.
    const auto superseded = [&job, currentGeneration, stop] {
        return currentGeneration->load() != job.generation || stop->load();
    };
    result.outcome = FeedResult::NotSaved;
    WorkerConnection connection(job.databasePath);
    if (!connection.isOpen()) {
        qWarning().noquote() << "CanvasSync: the database could not be opened:"
                             << connection.errorText();
        return result;
    }
    WorkerConnection::WriteTransaction transaction(connection.database());
    if (!transaction.isActive() || superseded()) {
        if (superseded())
            result.outcome = FeedResult::Superseded;
        return result;
    }
    IntegrationStore store(connection.database());
    ItemWrites writes(connection.database());
    const QDate today = job.today;
    const QDate cutoff = today.addDays(-keepPastDays);
    result.courseColors = job.courseColors;

    QHash<QString, ImportedTask> storedTasks;
    for (const ImportedTask &task : store.tasksFromSource(source))
        storedTasks.insert(task.externalId, task);
    QHash<QString, ImportedEvent> storedEvents;
    for (const ImportedEvent &event : store.eventsFromSource(source))
        storedEvents.insert(event.externalId, event);
    QSet<QString> known = readKnownIds(store.setting(keyKnownIds));
    const QSet<QString> knownBefore = known;
    QSet<QString> seen;
    // Items that left the feed but whose row could not be deleted: still known, so that the
    // next sync deletes them.
    QSet<QString> notRemoved;
    int added = 0;
    int updated = 0;
    int removed = 0;
    int total = 0;

    for (const IcsEvent &item : parser.events()) {
        if (item.uid.isEmpty() || seen.contains(item.uid))
            continue;
        if (seen.size() % itemsBetweenChecks == 0 && superseded()) {
            result.outcome = FeedResult::Superseded;
            return result;
        }
        seen.insert(item.uid);
        QString title;
        QString course;
        splitTitleAndCourse(item.summary, title, course);
        if (title.isEmpty())
            title = tr("Untitled");
        if (!course.isEmpty())
            ++result.courseCounts[course];
        ++total;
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
                    const auto outcome = writes.run([&] { return store.updateTaskDetails(row); });
                    if (outcome == ItemWrites::TransactionLost)
                        return result;
                    if (outcome == ItemWrites::Written)
                        ++updated;
                }
            } else {
                const auto outcome =
                    writes.run([&] { return store.insertTask(source, row, 2) > 0; });
                if (outcome == ItemWrites::TransactionLost)
                    return result;
                if (outcome == ItemWrites::Written) {
                    ++added;
                    known.insert(item.uid);
                }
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
            row.color = pickCourseColor(result.courseColors, course);
        if (skipped)
            continue;
        setEventTimes(item, row);
        if (stored) {
            const ImportedEvent &old = storedEvents[item.uid];
            row.id = old.id;
            row.icon = old.icon;
            row.categoryId = old.categoryId;
            if (!sameEventDetails(row, old)) {
                const auto outcome = writes.run([&] { return store.updateEvent(row); });
                if (outcome == ItemWrites::TransactionLost)
                    return result;
                if (outcome == ItemWrites::Written)
                    ++updated;
            }
        } else {
            const auto outcome = writes.run([&] { return store.insertEvent(source, row) > 0; });
            if (outcome == ItemWrites::TransactionLost)
                return result;
            if (outcome == ItemWrites::Written) {
                ++added;
                known.insert(item.uid);
            }
        }
    }

    for (const ImportedTask &task : std::as_const(storedTasks)) {
        if (seen.contains(task.externalId) || !knownBefore.contains(task.externalId) ||
            task.isCompleted || !task.dueDate.isValid() || task.dueDate < today)
            continue;
        const auto outcome = writes.run([&] { return store.removeTask(task.id); });
        if (outcome == ItemWrites::TransactionLost)
            return result;
        if (outcome == ItemWrites::Written)
            ++removed;
        else
            notRemoved.insert(task.externalId);
    }
    for (const ImportedEvent &event : std::as_const(storedEvents)) {
        if (seen.contains(event.externalId) || !knownBefore.contains(event.externalId) ||
            event.start.date() < today)
            continue;
        const auto outcome = writes.run([&] { return store.removeEvent(event.id); });
        if (outcome == ItemWrites::TransactionLost)
            return result;
        if (outcome == ItemWrites::Written)
            ++removed;
        else
            notRemoved.insert(event.externalId);
    }

    QJsonArray knownIds;
    for (const QString &uid : std::as_const(seen)) {
        if (known.contains(uid) || storedTasks.contains(uid) || storedEvents.contains(uid))
            knownIds.append(uid);
    }
    for (const QString &uid : std::as_const(notRemoved))
        knownIds.append(uid);
    QJsonObject courses;
    for (auto it = result.courseCounts.cbegin(); it != result.courseCounts.cend(); ++it)
        courses.insert(it.key(), it.value());
    if (!store.setSetting(keyKnownIds, compactJson(QJsonDocument(knownIds))) ||
        !store.setSetting(keyCourses, compactJson(QJsonDocument(courses))))
        return result;
    if (superseded()) {
        result.outcome = FeedResult::Superseded;
        return result;
    }
    if (!transaction.commit()) {
        qWarning().noquote() << "CanvasSync: the sync could not be saved:"
                             << transaction.errorText();
        return result;
    }
    result.outcome = FeedResult::Applied;
    result.changed = added > 0 || updated > 0 || removed > 0;
    result.counts = {{QStringLiteral("added"), added},
                     {QStringLiteral("updated"), updated},
                     {QStringLiteral("removed"), removed},
                     {QStringLiteral("total"), total}};
    return result;
}

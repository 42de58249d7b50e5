// Applying a downloaded feed to tasks and events.
#include "integrations/CanvasSync.h"

#include "data/Database.h"
#include "data/WorkerConnection.h"
#include "data/WriteGate.h"
#include "integrations/CanvasKeys.h"
#include "integrations/FeedPlan.h"
#include "integrations/IcsParser.h"
#include "integrations/StepwiseWriter.h"
#include "models/Clock.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace {

using Table = StepwiseWriter::Table;
const QString &source = CanvasKeys::source;

QString compactJson(const QJsonDocument &document)
{
    return QString::fromUtf8(document.toJson(QJsonDocument::Compact));
}

QSet<QString> readKnownIds(const QString &text)
{
    QSet<QString> ids;
    const QJsonArray array = QJsonDocument::fromJson(text.toUtf8()).array();
    for (const QJsonValue &value : array)
        ids.insert(value.toString());
    return ids;
}

// The feed's stored rows and its known ids, read in one snapshot and without the write lock.
FeedPlan::Stored readStored(QSqlDatabase &database, const IntegrationStore &store)
{
    FeedPlan::Stored stored;
    QSqlQuery snapshot(database);
    const bool together = snapshot.exec(QStringLiteral("BEGIN"));
    if (!together)
        qWarning() << "CanvasSync: the stored rows are read one by one:"
                   << snapshot.lastError().text();
    stored.tasks = store.tasksFromSource(source);
    stored.events = store.eventsFromSource(source);
    stored.knownIds = readKnownIds(store.setting(CanvasKeys::knownIds));
    if (together)
        snapshot.exec(QStringLiteral("COMMIT"));
    return stored;
}

// What the sync wrote: the counts it reports and the ids it learned.
struct Written
{
    int added = 0;
    int updated = 0;
    int removed = 0;
    // Rows the planner changed after the sync looked at them: left as the planner has them.
    int leftAsTheyAre = 0;
    QSet<QString> inserted;
    // Items that left the feed but whose row stays (its write failed, or the planner changed
    // it): still known, so that the next sync looks at them again.
    QSet<QString> notRemoved;
};

// Each change is made only over the row as the sync saw it, so a save of the window that came
// in between (an edit, a completion, a deletion) wins over the feed for this sync.
class PlanWriter
{
public:
    PlanWriter(StepwiseWriter &writer, IntegrationStore &store, Written &written)
        : m_writer(writer)
        , m_store(store)
        , m_written(written)
    {}

    void task(const FeedPlan::Change<ImportedTask> &change)
    {
        const ImportedTask &row = change.row;
        write(
            Table::Tasks, change, [&] { return m_store.hasTask(source, row.externalId); },
            [&] { return m_store.insertTask(source, row, 2); },
            [&] { return m_store.task(row.id); }, [&] { return m_store.updateTaskDetails(row); });
    }

    void event(const FeedPlan::Change<ImportedEvent> &change)
    {
        const ImportedEvent &row = change.row;
        write(
            Table::Events, change, [&] { return m_store.hasEvent(source, row.externalId); },
            [&] { return m_store.insertEvent(source, row); }, [&] { return m_store.event(row.id); },
            [&] { return m_store.updateEvent(row); });
    }

    void vanished(const ImportedTask &task)
    {
        if (m_writer.remove(Table::Tasks, task.id, [&] {
                if (m_store.task(task.id) != task)
                    return leave(false);
                return m_store.removeTask(task.id);
            }))
            ++m_written.removed;
        else
            m_written.notRemoved.insert(task.externalId);
    }

    void vanished(const ImportedEvent &event)
    {
        if (m_writer.remove(Table::Events, event.id, [&] {
                if (m_store.event(event.id) != event)
                    return leave(false);
                return m_store.removeEvent(event.id);
            }))
            ++m_written.removed;
        else
            m_written.notRemoved.insert(event.externalId);
    }

private:
    // A new row is added unless one with its id has come meanwhile; a stored one is brought up
    // to date only while it is as the sync saw it.
    template <typename Row, typename Has, typename Insert, typename Read, typename Update>
    void write(Table table, const FeedPlan::Change<Row> &change, Has has, Insert insert, Read read,
               Update update)
    {
        if (!change.seen) {
            const int id = m_writer.insert(table, [&] { return has() ? leave(-1) : insert(); });
            if (id > 0) {
                ++m_written.added;
                m_written.inserted.insert(change.row.externalId);
            }
            return;
        }
        if (m_writer.update(table, change.row.id,
                            [&] { return read() != change.seen ? leave(false) : update(); }))
            ++m_written.updated;
    }

    template <typename T> T leave(T result)
    {
        ++m_written.leftAsTheyAre;
        return result;
    }

    StepwiseWriter &m_writer;
    IntegrationStore &m_store;
    Written &m_written;
};

// The course colours as stored, with the ones this sync gave new courses added: a colour the
// user set meanwhile stays.
QJsonObject mergedColors(const IntegrationStore &store, const QMap<QString, QString> &assigned)
{
    QJsonObject colors =
        QJsonDocument::fromJson(store.setting(CanvasKeys::courseColors).toUtf8()).object();
    for (auto it = assigned.cbegin(); it != assigned.cend(); ++it) {
        if (!colors.contains(it.key()))
            colors.insert(it.key(), it.value());
    }
    return colors;
}

// The feed's ids the next sync knows: those seen now that were known, stored or added, and
// those that left the feed but whose row stays.
QString knownIdsText(const FeedPlan &plan, const Written &written)
{
    QJsonArray knownIds;
    for (const QString &uid : std::as_const(plan.seen)) {
        if (plan.knownBefore.contains(uid) || written.inserted.contains(uid) ||
            plan.storedIds.contains(uid))
            knownIds.append(uid);
    }
    for (const QString &uid : std::as_const(written.notRemoved))
        knownIds.append(uid);
    return compactJson(QJsonDocument(knownIds));
}

QString coursesText(const QMap<QString, int> &courseCounts)
{
    QJsonObject courses;
    for (auto it = courseCounts.cbegin(); it != courseCounts.cend(); ++it)
        courses.insert(it.key(), it.value());
    return compactJson(QJsonDocument(courses));
}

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
    // An import or an erase is replacing the data: the feed is mirrored into the new data after.
    if (!WriteGate::instance().enter()) {
        qInfo() << "CanvasSync: the feed is saved once the data has been replaced";
        WriteGate::instance().whenOpen(this, [this, data, generation = m_syncGeneration.load()] {
            if (generation == m_syncGeneration)
                applyFeedData(data);
        });
        return;
    }
    FeedJob job;
    job.databasePath = Database::instance().connection().databaseName();
    job.data = data;
    job.now = Clock::now();
    job.courseColors = m_courseColors;
    job.generation = m_syncGeneration;
    const std::atomic<quint64> *current = &m_syncGeneration;
    m_work.run(
        this,
        [job, current, stop = &m_work.stopRequested()] { return applyFeed(job, current, stop); },
        [this, generation = job.generation](const FeedResult &result) {
            adoptFeedResult(result, generation);
            WriteGate::instance().leave();
        });
}

// Back on the window's thread: what the worker wrote becomes what the service shows.
void CanvasSync::adoptFeedResult(const FeedResult &result, quint64 generation)
{
    // Rows came and went while the window could read them: the views read them again.
    const bool reload = result.changed && result.outcome != FeedResult::Applied;
    if (reload)
        emit importedItemsChanged();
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
    case FeedResult::Stopped:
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
    emit lastResultChanged();
    m_lastSync = result.syncTime;
    emit lastSyncChanged();
    finishSync(true, QString());
}

// On the worker thread, through a connection of its own. The feed is read and compared with the
// stored rows without the write lock; then only the changes are written, in short steps that the
// window's saves can come in between, and the sync's settings go in the same commit as its last
// rows. All or nothing: a sync that fails, or that a connect or a disconnect replaced, undoes
// its steps; one that the program's end cut short is undone by the next one. An item whose write
// fails is left out of the counts and the rest is saved; the next sync tries it again.
CanvasSync::FeedResult CanvasSync::applyFeed(const FeedJob &job,
                                             const std::atomic<quint64> *currentGeneration,
                                             const std::atomic_bool *stop)
{
    FeedResult result;
    const auto superseded = [&job, currentGeneration] {
        return currentGeneration->load() != job.generation;
    };
    const auto outcomeOfStop = [&]() -> std::optional<FeedResult::Outcome> {
        if (stop->load())
            return FeedResult::Stopped;
        if (superseded())
            return FeedResult::Superseded;
        return std::nullopt;
    };

    WorkerConnection connection(job.databasePath);
    if (!connection.isOpen()) {
        qWarning().noquote() << "CanvasSync: the database could not be opened:"
                             << connection.errorText();
        return result;
    }
    // The steps' commits need not wait for the disk: a power cut can lose only the latest of
    // them, never one before a later one, and every step that survives is noted for undoing.
    // The sync copies its own pages back into the file, a few at a time, so that no save of
    // the window happens upon a long write-ahead log to copy.
    QSqlQuery pragmas(connection.database());
    pragmas.exec(QStringLiteral("PRAGMA synchronous = NORMAL"));
    pragmas.exec(QStringLiteral("PRAGMA wal_autocheckpoint = 200"));
    IntegrationStore store(connection.database());
    store.keepStatementsPrepared();
    StepwiseWriter writer(connection.database(), store, CanvasKeys::syncUndoPrefix,
                          CanvasKeys::syncFinished);
    // What a sync cut short at the program's end left behind goes first.
    const bool clean = writer.undo(stop);
    result.changed = writer.rowsUndone() > 0;
    if (!clean) {
        result.outcome = stop->load() ? FeedResult::Stopped : FeedResult::NotSaved;
        return result;
    }

    IcsParser parser;
    parser.setStopFlag(stop);
    if (!parser.parse(job.data)) {
        result.outcome = stop->load() ? FeedResult::Stopped : FeedResult::NotACalendar;
        return result;
    }
    if (const auto ended = outcomeOfStop()) {
        result.outcome = *ended;
        return result;
    }
    const FeedPlan plan =
        FeedPlan::build(parser.events(), readStored(connection.database(), store), job.now.date(),
                        job.courseColors, tr("Untitled"), &pickCourseColor);

    Written written;
    PlanWriter planWriter(writer, store, written);
    std::optional<FeedResult::Outcome> ended;
    const auto goOn = [&] {
        if (writer.failed())
            return false;
        if (writer.stepJustEnded())
            ended = outcomeOfStop();
        return !ended.has_value();
    };
    for (qsizetype i = 0; i < plan.tasks.size() && goOn(); ++i)
        planWriter.task(plan.tasks.at(i));
    for (qsizetype i = 0; i < plan.events.size() && goOn(); ++i)
        planWriter.event(plan.events.at(i));
    for (qsizetype i = 0; i < plan.vanishedTasks.size() && goOn(); ++i)
        planWriter.vanished(plan.vanishedTasks.at(i));
    for (qsizetype i = 0; i < plan.vanishedEvents.size() && goOn(); ++i)
        planWriter.vanished(plan.vanishedEvents.at(i));
    if (goOn())
        ended = outcomeOfStop();

    result.counts = {{QStringLiteral("added"), written.added},
                     {QStringLiteral("updated"), written.updated},
                     {QStringLiteral("removed"), written.removed},
                     {QStringLiteral("total"), plan.total}};
    result.syncTime = job.now.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
    // The known ids of a large feed take a while to make: the open step is committed first, so
    // that the window can get in meanwhile. A short run of a small feed stays one transaction.
    const bool largeRun = writer.committedSteps() || plan.seen.size() > StepwiseWriter::stepChanges;
    if (!ended && largeRun && !writer.endStep())
        ended = FeedResult::NotSaved;
    const QString knownIds = ended ? QString() : knownIdsText(plan, written);
    const QString courses = ended ? QString() : coursesText(plan.courseCounts);
    const QString lastResult =
        compactJson(QJsonDocument(QJsonObject::fromVariantMap(result.counts)));
    const auto lastWrites = [&] {
        return store.setSetting(CanvasKeys::knownIds, knownIds) &&
               store.setSetting(CanvasKeys::courses, courses) &&
               store.setSetting(
                   CanvasKeys::courseColors,
                   compactJson(QJsonDocument(mergedColors(store, plan.courseColors)))) &&
               store.setSetting(CanvasKeys::lastResult, lastResult) &&
               store.setSetting(CanvasKeys::lastSync, result.syncTime);
    };
    const bool done = !ended && writer.finish(lastWrites, stop);
    if (written.leftAsTheyAre > 0)
        qInfo().noquote() << "CanvasSync:" << written.leftAsTheyAre
                          << "rows changed in the planner during the sync were left as they are";
    if (!done) {
        if (ended == FeedResult::Stopped) {
            result.outcome = FeedResult::Stopped;
            return result;
        }
        result.changed = result.changed || writer.committedSteps();
        if (!writer.undo(stop))
            qWarning() << "CanvasSync: the sync could not be undone yet; the next one will";
        result.outcome = ended.value_or(FeedResult::NotSaved);
        return result;
    }
    result.outcome = FeedResult::Applied;
    result.changed =
        result.changed || written.added > 0 || written.updated > 0 || written.removed > 0;
    result.courseCounts = plan.courseCounts;
    result.courseColors = plan.courseColors;
    return result;
}

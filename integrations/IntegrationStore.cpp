/*
 * Reads and writes imported tasks and events, their reminders and categories, and the user
 * settings, all over one database connection. Every statement passes through run, which prepares,
 * binds, executes and logs a failure; select builds on it and maps each row to a value. The query
 * that run returns belongs to the store, so its result must be read before the next statement.
 * Errors reach callers only as an empty result, -1, false or a count of 0. No method opens a
 * transaction: callers that need several steps to hold together must bring their own.
 */
#include "integrations/IntegrationStore.h"

#include "data/SqlValues.h"
#include "integrations/CanvasKeys.h"
#include "models/Clock.h"

#include <QSqlQuery>
#include <QVariant>

using namespace SqlValues;

namespace {

// Text without an offset is read as local time, and text with one is converted: 14:00:00Z becomes
// 09:00 where local time is five hours behind UTC. NULL and unreadable text both give an invalid
// date-time.
QDateTime readTimestamp(const QVariant &value)
{
    if (value.isNull())
        return {};
    const QDateTime parsed = QDateTime::fromString(value.toString(), Qt::ISODate);
    return parsed.isValid() ? parsed.toLocalTime() : QDateTime();
}

// An invalid date-time is stored as NULL, which readTimestamp turns back into an invalid one.
QVariant timestampOrNull(const QDateTime &dateTime)
{
    const QString text = isoLocalTimestamp(dateTime);
    return text.isNull() ? QVariant() : QVariant(text);
}

// Columns are read by position, so the SELECT lists in tasksFromSource and task must both keep
// this order.
ImportedTask taskFromRow(const QSqlQuery &query)
{
    ImportedTask task;
    task.id = query.value(0).toInt();
    task.externalId = text(query.value(1));
    task.title = text(query.value(2));
    task.dueDate = date(query.value(3));
    task.dueTime = text(query.value(4));
    task.url = text(query.value(5));
    task.course = text(query.value(6));
    task.notes = text(query.value(7));
    task.isCompleted = query.value(8).toInt() != 0;
    return task;
}

// Relies on the column order shared by eventsFromSource and event; a column added to one must be
// added to the other and here.
ImportedEvent eventFromRow(const QSqlQuery &query)
{
    ImportedEvent event;
    event.id = query.value(0).toInt();
    event.externalId = text(query.value(1));
    event.title = text(query.value(2));
    event.description = text(query.value(3));
    event.location = text(query.value(4));
    event.notes = text(query.value(5));
    event.color = text(query.value(6));
    event.icon = text(query.value(7));
    event.start = readTimestamp(query.value(8));
    event.end = readTimestamp(query.value(9));
    event.allDay = query.value(10).toInt() != 0;
    event.categoryId = idOr(query.value(11), -1);
    return event;
}

// The nine leading values of both insertEvent and updateEvent, in the order of their column lists.
// Each appends its own remaining values, so a change here must be matched in both statements.
QVariantList eventValues(const ImportedEvent &event)
{
    return {event.title,
            textOrNull(event.description),
            textOrNull(event.location),
            timestampOrNull(event.start),
            timestampOrNull(event.end),
            event.allDay ? 1 : 0,
            textOrNull(event.color),
            idOrNull(event.categoryId),
            textOrNull(event.notes)};
}

// One filing rule: rows of `source` in `table` that have no category get the category `name`,
// created with `color` if it is missing. `table` is spliced into the SQL text, so it must stay a
// constant. Null notes mean that the source has no runs to wait for; when `runNotes` is set,
// `runFinished` must be set too, as both are dereferenced together.
struct DefaultCategory
{
    const char *table;
    const char *source;
    const char *name;
    const char *color;
    // The notes of a source that writes in steps (StepwiseWriter), and the mark of a finished
    // run: while a note is stored without the mark, a run of it is not done and its rows are
    // left as it wrote them.
    const QString *runNotes = nullptr;
    const QString *runFinished = nullptr;
};

// The key strings are held by address and read only when a rule is applied, so this table does not
// depend on their having been constructed before it.
const DefaultCategory defaultCategories[] = {
    {"events", "starbucks", "Work", "#C5B8E8"},
    {"events", "canvas", "Education", "#6BACE8", &CanvasKeys::syncUndoPrefix,
     &CanvasKeys::syncFinished},
    {"tasks", "canvas", "Education", "#6BACE8", &CanvasKeys::syncUndoPrefix,
     &CanvasKeys::syncFinished},
};

// Gives the exclusive upper bound of a key range by raising the last character by one: for "undo."
// it is "undo/", and every key that begins with "undo." sorts between the two. An empty prefix
// stays empty, and the range then matches no key.
QString pastPrefix(const QString &prefix)
{
    QString past = prefix;
    if (!past.isEmpty())
        past.back() = QChar(past.back().unicode() + 1);
    return past;
}

} // namespace

// Writes local wall-clock time with neither offset nor milliseconds. The fixed width makes text
// order equal time order, which the ORDER BY clauses and comparisons in SQL need. An invalid input
// gives a null string, which timestampOrNull relies on.
QString isoLocalTimestamp(const QDateTime &dateTime)
{
    if (!dateTime.isValid())
        return {};
    return dateTime.toLocalTime().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
}

IntegrationStore::IntegrationStore(QSqlDatabase &connection)
    : m_db(connection)
{}

// Returns the executed query, or null once the failure is logged. With kept statements, the SQL
// text is the key and a repeated call reuses the prepared query; otherwise each call replaces the
// single fresh one, which ends the query returned before it.
QSqlQuery *IntegrationStore::run(const QString &sql, const QVariantList &values,
                                 const char *where) const
{
    QSqlQuery *query = nullptr;
    if (m_keepStatements) {
        auto found = m_statements.find(sql);
        if (found == m_statements.end()) {
            found = m_statements.try_emplace(sql, m_db).first;
            // Rows are only ever stepped through once, so the driver need not cache them. This has
            // to be set before the statement is prepared.
            found->second.setForwardOnly(true);
            if (!found->second.prepare(sql)) {
                logFailure(where, found->second);
                // A statement that failed to prepare must not stay in the map, or the next call
                // would find it and take it for a ready one. It is logged first, since the error
                // lives in the query being erased.
                m_statements.erase(found);
                return nullptr;
            }
        }
        query = &found->second;
    } else {
        m_fresh.emplace(m_db);
        m_fresh->setForwardOnly(true);
        if (!m_fresh->prepare(sql)) {
            logFailure(where, *m_fresh);
            return nullptr;
        }
        query = &*m_fresh;
    }
    // Binding is by position and covers each placeholder on every call, so a kept statement
    // carries nothing over from its last use as long as the list matches the question marks.
    for (qsizetype i = 0; i < values.size(); ++i)
        query->bindValue(int(i), values.at(i));
    if (query->exec())
        return query;
    logFailure(where, *query);
    // Resets the failed statement, which may be a kept one that will run again.
    query->finish();
    return nullptr;
}

// A kept statement is finished once read, so that it holds no read snapshot open.
template <typename Row, typename MapRow>
QList<Row> IntegrationStore::select(const QString &sql, const QVariantList &values,
                                    const char *where, MapRow mapRow) const
{
    QList<Row> rows;
    // A failed query and one without rows both end as an empty list; callers that must tell them
    // apart have to use run directly, as runIsOpen does.
    QSqlQuery *query = run(sql, values, where);
    if (!query)
        return rows;
    while (query->next())
        rows.append(mapRow(*query));
    query->finish();
    return rows;
}

// Returns the new row's id, or -1 when the insert fails. Completion is not among the columns, so
// the table's default decides it.
int IntegrationStore::insertTask(const QString &source, const ImportedTask &task, int priority)
{
    QSqlQuery *query =
        run(QStringLiteral("INSERT INTO tasks (title, due_date, due_time, priority, notes, "
                           "source, external_id, url, course) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {task.title, dateOrNull(task.dueDate), textOrNull(task.dueTime), priority,
             textOrNull(task.notes), source, task.externalId, textOrNull(task.url),
             textOrNull(task.course)},
            "IntegrationStore::insertTask");
    return query ? insertedId(*query) : -1;
}

// Priority, source, external id and completion are not in the SET list and survive a sync. The
// `updated_at` stamp is in UTC, unlike the local times that isoLocalTimestamp writes.
bool IntegrationStore::updateTaskDetails(const ImportedTask &task)
{
    QSqlQuery *query =
        run(QStringLiteral("UPDATE tasks SET title = ?, due_date = ?, due_time = ?, url = ?, "
                           "course = ?, notes = ?, updated_at = datetime('now') WHERE id = ?"),
            {task.title, dateOrNull(task.dueDate), textOrNull(task.dueTime), textOrNull(task.url),
             textOrNull(task.course), textOrNull(task.notes), task.id},
            "IntegrationStore::updateTaskDetails");
    return query && changedRows(*query);
}

bool IntegrationStore::removeTask(int id)
{
    QSqlQuery *query =
        run(QStringLiteral("DELETE FROM tasks WHERE id = ?"), {id}, "IntegrationStore::removeTask");
    return query && changedRows(*query);
}

// The count alone can't tell a failed delete from one that found nothing; `ok` does. The driver
// reports -1 when it does not know the count, hence the lower bound of 0.
int IntegrationStore::removeTasksFromSource(const QString &source, bool *ok)
{
    QSqlQuery *query = run(QStringLiteral("DELETE FROM tasks WHERE source = ?"), {source},
                           "IntegrationStore::removeTasksFromSource");
    if (ok)
        *ok = query != nullptr;
    return query ? qMax(0, query->numRowsAffected()) : 0;
}

QList<ImportedTask> IntegrationStore::tasksFromSource(const QString &source) const
{
    // Rows without an external id are left out, as they can't be matched to an item of the source.
    return select<ImportedTask>(
        QStringLiteral("SELECT id, external_id, title, due_date, due_time, url, course, notes, "
                       "is_completed FROM tasks ") +
            QStringLiteral("WHERE source = ? AND external_id IS NOT NULL"),
        {source}, "IntegrationStore::tasksFromSource", taskFromRow);
}

// Finds the row whatever its source. Empty means no such row or a failed look-up.
std::optional<ImportedTask> IntegrationStore::task(int id) const
{
    const QList<ImportedTask> found = select<ImportedTask>(
        QStringLiteral("SELECT id, external_id, title, due_date, due_time, url, course, notes, "
                       "is_completed FROM tasks WHERE id = ?"),
        {id}, "IntegrationStore::task", taskFromRow);
    return found.isEmpty() ? std::nullopt : std::optional(found.first());
}

// False also covers a failed look-up, so it does not prove that the row is absent.
bool IntegrationStore::hasTask(const QString &source, const QString &externalId) const
{
    return !select<int>(QStringLiteral("SELECT 1 FROM tasks WHERE source = ? AND external_id = ?"),
                        {source, externalId}, "IntegrationStore::hasTask",
                        [](const QSqlQuery &) { return 1; })
                .isEmpty();
}

int IntegrationStore::insertEvent(const QString &source, const ImportedEvent &event)
{
    QSqlQuery *query =
        run(QStringLiteral("INSERT INTO events (title, description, location, start_time, "
                           "end_time, all_day, color, category_id, notes, source, external_id, "
                           "icon) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            eventValues(event) + QVariantList{source, event.externalId, textOrNull(event.icon)},
            "IntegrationStore::insertEvent");
    return query ? insertedId(*query) : -1;
}

// Source and external id stay as they are. Reminders hold absolute times and are not moved here:
// after a change of start, replaceReminders has to follow.
bool IntegrationStore::updateEvent(const ImportedEvent &event)
{
    QSqlQuery *query =
        run(QStringLiteral("UPDATE events SET title = ?, description = ?, location = ?, "
                           "start_time = ?, end_time = ?, all_day = ?, color = ?, "
                           "category_id = ?, notes = ?, icon = ?, updated_at = datetime('now') "
                           "WHERE id = ?"),
            eventValues(event) + QVariantList{textOrNull(event.icon), event.id},
            "IntegrationStore::updateEvent");
    return query && changedRows(*query);
}

// The event's reminders go with it through their foreign key, in the same statement: a delete
// either takes both or, when it fails, neither.
bool IntegrationStore::removeEvent(int id)
{
    QSqlQuery *query = run(QStringLiteral("DELETE FROM events WHERE id = ?"), {id},
                           "IntegrationStore::removeEvent");
    return query && changedRows(*query);
}

int IntegrationStore::removeEventsFromSource(const QString &source, bool *ok)
{
    QSqlQuery *query = run(QStringLiteral("DELETE FROM events WHERE source = ?"), {source},
                           "IntegrationStore::removeEventsFromSource");
    if (ok)
        *ok = query != nullptr;
    return query ? qMax(0, query->numRowsAffected()) : 0;
}

QList<ImportedEvent> IntegrationStore::eventsFromSource(const QString &source) const
{
    // Start times are fixed-width text, so sorting them as text puts the events in time order.
    return select<ImportedEvent>(
        QStringLiteral("SELECT id, external_id, title, description, location, notes, color, icon, "
                       "start_time, end_time, all_day, category_id FROM events ") +
            QStringLiteral("WHERE source = ? AND external_id IS NOT NULL ORDER BY start_time ASC"),
        {source}, "IntegrationStore::eventsFromSource", eventFromRow);
}

std::optional<ImportedEvent> IntegrationStore::event(int id) const
{
    const QList<ImportedEvent> found = select<ImportedEvent>(
        QStringLiteral("SELECT id, external_id, title, description, location, notes, color, icon, "
                       "start_time, end_time, all_day, category_id FROM events WHERE id = ?"),
        {id}, "IntegrationStore::event", eventFromRow);
    return found.isEmpty() ? std::nullopt : std::optional(found.first());
}

bool IntegrationStore::hasEvent(const QString &source, const QString &externalId) const
{
    return !select<int>(QStringLiteral("SELECT 1 FROM events WHERE source = ? AND external_id = ?"),
                        {source, externalId}, "IntegrationStore::hasEvent",
                        [](const QSqlQuery &) { return 1; })
                .isEmpty();
}

// The course is compared with the description because that is where the feed keeps it. True means
// that the statement ran, even if no event matched.
bool IntegrationStore::setEventColor(const QString &source, const QString &course,
                                     const QString &color)
{
    return run(QStringLiteral("UPDATE events SET color = ?, updated_at = datetime('now') "
                              "WHERE source = ? AND description = ?"),
               {textOrNull(color), source, course}, "IntegrationStore::setEventColor");
}

// Deletes first and then inserts one by one, stopping at the first failure. Only a transaction
// held by the caller can bring the old reminders back in that case.
bool IntegrationStore::replaceReminders(int eventId, const QDateTime &start,
                                        const QList<int> &offsets)
{
    if (!run(QStringLiteral("DELETE FROM reminders WHERE event_id = ?"), {eventId},
             "IntegrationStore::replaceReminders"))
        return false;
    // Taken once, so that all offsets are judged against the same moment.
    const QDateTime now = Clock::now();
    for (const int offset : offsets) {
        // Offsets are minutes before the start: 15 with a start at 10:00 gives 09:45. Widening
        // before the multiplication keeps a large offset from overflowing int. A reminder whose
        // time has passed is stored as fired, so at 09:50 this one gets 1, while an offset of 5,
        // due at 09:55, gets 0.
        const QDateTime remindAt = start.addSecs(-qint64(offset) * 60);
        if (!run(QStringLiteral("INSERT INTO reminders (event_id, remind_at, offset_minutes, type, "
                                "is_fired) VALUES (?, ?, ?, 'notification', ?)"),
                 {eventId, timestampOrNull(remindAt), offset, remindAt < now ? 1 : 0},
                 "IntegrationStore::replaceReminders"))
            return false;
    }
    return true;
}

// Earliest reminder first, which means the largest offset first: 60 comes before 15.
QList<int> IntegrationStore::reminderOffsets(int eventId) const
{
    return select<int>(
        QStringLiteral(
            "SELECT offset_minutes FROM reminders WHERE event_id = ? ORDER BY remind_at ASC"),
        {eventId}, "IntegrationStore::reminderOffsets",
        [](const QSqlQuery &query) { return query.value(0).toInt(); });
}

// NOCASE ignores case for ASCII letters only. If several categories share the name, the lowest id
// wins, so repeated calls agree on one.
int IntegrationStore::categoryIdByName(const QString &name) const
{
    const QList<int> ids = select<int>(
        QStringLiteral(
            "SELECT id FROM categories WHERE name = ? COLLATE NOCASE ORDER BY id LIMIT 1"),
        {name}, "IntegrationStore::categoryIdByName",
        [](const QSqlQuery &query) { return query.value(0).toInt(); });
    return ids.isEmpty() ? -1 : ids.first();
}

// An existing category keeps its own color; `color` is used only for a new one. The new one goes
// to the end of the order: after a highest sort_order of 4 it gets 5, and in an empty table -1 + 1
// gives 0.
int IntegrationStore::ensureCategory(const QString &name, const QString &color)
{
    const int existing = categoryIdByName(name);
    if (existing >= 0)
        return existing;
    QSqlQuery *query =
        run(QStringLiteral("INSERT INTO categories (name, color, sort_order) VALUES (?, ?, "
                           "(SELECT COALESCE(MAX(sort_order), -1) + 1 FROM categories))"),
            {name, color}, "IntegrationStore::ensureCategory");
    return query ? insertedId(*query) : -1;
}

// Undoing a run compares each of its rows with the row as it wrote it: a row filed here while
// the run is open would be taken for one the user changed and kept, and the run would no longer
// be all or nothing. Its rows are filed once it is done or undone (importedItemsChanged).
bool IntegrationStore::runIsOpen(const QString &notePrefix, const QString &finishedKey) const
{
    // Yields a row exactly when some key begins with the prefix and the finished mark is absent.
    // It goes through run and not select because a failure must be told from an empty answer.
    QSqlQuery *query =
        run(QStringLiteral("SELECT 1 FROM user_settings WHERE key >= ? AND key < ? AND NOT EXISTS "
                           "(SELECT 1 FROM user_settings WHERE key = ?) LIMIT 1"),
            {notePrefix, pastPrefix(notePrefix), finishedKey}, "IntegrationStore::runIsOpen");
    // A look-up that fails counts as an open run: filing can wait, an undo can't be mended.
    const bool open = !query || query->next();
    // At most one row was fetched and the end not reached, so a kept statement would otherwise
    // hold its read open.
    if (query)
        query->finish();
    return open;
}

// Safe to repeat: a rule only touches rows whose category is NULL, so filed rows and those with
// another category keep what they have.
void IntegrationStore::applyDefaultCategories()
{
    for (const DefaultCategory &row : defaultCategories) {
        const QString table = QLatin1String(row.table);
        const QString source = QLatin1String(row.source);
        // Checked for each rule on its own, so an open run of one source does not hold back the
        // others.
        if (row.runNotes && runIsOpen(*row.runNotes, *row.runFinished)) {
            qInfo().noquote() << "IntegrationStore: the" << table << "of" << source
                              << "are filed once its unfinished run is done or undone";
            continue;
        }
        // A failed look-up is logged like every other statement and skips the row.
        if (select<int>(
                QStringLiteral("SELECT 1 FROM %1 WHERE source = ? AND category_id IS NULL LIMIT 1")
                    .arg(table),
                {source}, "IntegrationStore::applyDefaultCategories",
                [](const QSqlQuery &) { return 1; })
                .isEmpty())
            continue;
        // Reached only when some row needs filing, so that no category is created for a source
        // that was never imported. If it can't be created, the rows stay NULL for a later call.
        const int categoryId = ensureCategory(QLatin1String(row.name), QLatin1String(row.color));
        if (categoryId < 0)
            continue;
        run(QStringLiteral("UPDATE %1 SET category_id = ? WHERE source = ? AND category_id IS NULL")
                .arg(table),
            {categoryId, source}, "IntegrationStore::applyDefaultCategories");
    }
}

// The default stands in for a missing key and also for a failed read. A key stored with NULL gives
// an empty string instead.
QString IntegrationStore::setting(const QString &key, const QString &defaultValue) const
{
    const QList<QString> values =
        select<QString>(QStringLiteral("SELECT value FROM user_settings WHERE key = ?"), {key},
                        "IntegrationStore::setting",
                        [](const QSqlQuery &query) { return query.value(0).toString(); });
    return values.isEmpty() ? defaultValue : values.first();
}

// REPLACE acts on a uniqueness conflict, so overwriting an older value depends on `key` being
// unique in the table.
bool IntegrationStore::setSetting(const QString &key, const QString &value)
{
    return run(QStringLiteral("INSERT OR REPLACE INTO user_settings (key, value) VALUES (?, ?)"),
               {key, value}, "IntegrationStore::setSetting");
}

// Removing a key that isn't there counts as success; only a failed statement gives false.
bool IntegrationStore::removeSetting(const QString &key)
{
    return run(QStringLiteral("DELETE FROM user_settings WHERE key = ?"), {key},
               "IntegrationStore::removeSetting");
}

// The keys come back as a finished list in text order, where "step10" precedes "step2". The query
// is closed by then, so callers may remove keys while walking through it.
QStringList IntegrationStore::settingKeys(const QString &prefix) const
{
    // A range over the key's index: every key that begins with the prefix.
    return select<QString>(
        QStringLiteral("SELECT key FROM user_settings WHERE key >= ? AND key < ? ORDER BY key"),
        {prefix, pastPrefix(prefix)}, "IntegrationStore::settingKeys",
        [](const QSqlQuery &query) { return query.value(0).toString(); });
}

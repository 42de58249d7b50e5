/*
 * Writes a long run of changes to tasks and events in short transactions, called steps, so that
 * the window can save in between, and keeps what is needed to take the run back. insert, update
 * and remove open a step when none is open, do the write and add an undo entry to the step's note.
 * afterChange commits the step once it has lasted long enough, with the note stored as a setting
 * in the same transaction. finish marks the run as done and clears the notes; undo plays the notes
 * of an unfinished run backwards. A failure sticks: later writes are refused until undo has run
 * through.
 */
#include "integrations/StepwiseWriter.h"

#include "data/SqlValues.h"
#include "data/WriteLockWait.h"
#include "integrations/IntegrationStore.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlError>
#include <QSqlRecord>
#include <QtDebug>

namespace {

const QString tasksTable = QStringLiteral("tasks");
const QString eventsTable = QStringLiteral("events");

QString tableName(StepwiseWriter::Table table)
{
    return table == StepwiseWriter::Table::Tasks ? tasksTable : eventsTable;
}

// A note names only the planner's own tables; it is read back from the settings, which a JSON
// import may fill, so every name in it is checked before it reaches a statement.
bool isNotedTable(const QString &table)
{
    // The last two tables appear in notes as rows that went with a removed task or event.
    static const QStringList tables = {tasksTable, eventsTable, QStringLiteral("reminders"),
                                       QStringLiteral("recurrence_exceptions")};
    return tables.contains(table);
}

// One value as a note keeps it: a letter for its kind, then its text, so that it reads back as
// it was.
QString encodeValue(const QVariant &value)
{
    // Checked before the type, because a null can carry a type and would otherwise be kept as a
    // zero or an empty text. Null becomes "N", an empty text "S" and the number 42 "I42".
    if (value.isNull())
        return QStringLiteral("N");
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::ULongLong:
    case QMetaType::UInt:
        return QLatin1Char('I') + QString::number(value.toLongLong());
    case QMetaType::Double:
        // 17 significant digits are enough for a double to read back as exactly the same value.
        return QLatin1Char('D') + QString::number(value.toDouble(), 'g', 17);
    case QMetaType::QByteArray:
        // Raw bytes needn't be valid text, so they go into the JSON as base64.
        return QLatin1Char('B') + QString::fromLatin1(value.toByteArray().toBase64());
    default:
        return QLatin1Char('S') + value.toString();
    }
}

QVariant decodeValue(const QString &text)
{
    const QStringView rest = QStringView(text).mid(1);
    // Empty text and unknown letters read as null, like "N".
    switch (text.isEmpty() ? u'N' : text.front().unicode()) {
    case u'I':
        return rest.toLongLong();
    case u'D':
        return rest.toDouble();
    case u'B':
        return QByteArray::fromBase64(rest.toLatin1());
    case u'S':
        return rest.toString();
    default:
        return QVariant(QMetaType::fromType<QString>());
    }
}

} // namespace

StepwiseWriter::StepwiseWriter(QSqlDatabase &database, IntegrationStore &store,
                               const QString &notePrefix, const QString &finishedKey)
    : m_database(database)
    , m_store(store)
    , m_notePrefix(notePrefix)
    , m_finishedKey(finishedKey)
{}

StepwiseWriter::~StepwiseWriter()
{
    // An open step is thrown away here, not committed: changes that should stay need endStep or
    // finish first.
    rollbackStep();
}

// Prepares a statement once per SQL text and hands out the same query again later. A second use of
// the same text replaces the bindings and result of the first, so results are read to the end
// before that.
QSqlQuery &StepwiseWriter::statement(const QString &sql)
{
    auto found = m_statements.find(sql);
    if (found == m_statements.end()) {
        found = m_statements.try_emplace(sql, m_database).first;
        // Must be set before the statement is prepared or run; results are read once from front to
        // back, so no rows need caching.
        found->second.setForwardOnly(true);
        found->second.prepare(sql);
    }
    return found->second;
}

bool StepwiseWriter::exec(const char *sql)
{
    QSqlQuery &query = statement(QString::fromLatin1(sql));
    if (query.exec())
        return true;
    qWarning().noquote() << "StepwiseWriter:" << sql << "failed:" << query.lastError().text();
    return false;
}

// Makes sure that a transaction is open before a write. An open step is carried on; after a
// failure nothing is opened again.
bool StepwiseWriter::ensureStep()
{
    if (m_failed)
        return false;
    if (m_open)
        return true;
    // IMMEDIATE takes the write lock at once, so a wait for another writer happens here and not in
    // the middle of a step.
    if (!exec("BEGIN IMMEDIATE")) {
        m_failed = true;
        return false;
    }
    m_open = true;
    // The counters and the clock start after the lock is held, so waiting for it doesn't use up
    // the step's time.
    m_stepChanges = 0;
    m_note = QJsonArray();
    m_stepClock.start();
    m_windowLooksAtStart = WriteLockWait::windowLookCount();
    return true;
}

// A failure such as a full disk ends the whole transaction: the step's writes are gone.
bool StepwiseWriter::transactionLost()
{
    // Compares what this object believes with the state of the connection. Once the loss is
    // noticed, m_open is cleared so that rollbackStep has nothing left to do.
    if (!m_open || WriteLockWait::isInsideTransaction(m_database))
        return false;
    qWarning() << "StepwiseWriter: a failure ended the step's transaction";
    m_open = false;
    m_failed = true;
    return true;
}

void StepwiseWriter::afterChange()
{
    m_stepJustEnded = false;
    if (transactionLost())
        return;
    // Counts calls, including those whose write changed nothing, since they take time under the
    // lock too.
    ++m_stepChanges;
    // The step ends when the window has looked for the lock since the step began, even after one
    // change. Otherwise it ends when its time is up and the minimum number of changes is reached,
    // or at the upper limit of changes.
    if (WriteLockWait::windowLookCount() != m_windowLooksAtStart ||
        (m_stepChanges >= fewestStepChanges && m_stepClock.elapsed() >= stepBudgetMs) ||
        m_stepChanges >= stepChanges)
        m_stepJustEnded = commitStep();
}

bool StepwiseWriter::commitStep()
{
    // The note is written before the commit, inside the same transaction, so changes can't be kept
    // without the means to undo them, nor a note without its changes.
    if (!m_note.isEmpty()) {
        // Zero padding makes text order match number order: 000009 sorts before 000010, while a
        // plain 10 would sort before 9. undo depends on knowing the order of the steps.
        const QString key =
            m_notePrefix + QStringLiteral("%1").arg(m_stepNumber, 6, 10, QLatin1Char('0'));
        const QString note =
            QString::fromUtf8(QJsonDocument(m_note).toJson(QJsonDocument::Compact));
        if (!m_store.setSetting(key, note))
            return failStep();
    }
    if (!commitOpenStep())
        return false;
    // The number moves on after the commit, and steps without a note don't use one up.
    if (!m_note.isEmpty())
        ++m_stepNumber;
    // Comes after the commit, because the window can't write while this step holds the lock.
    WriteLockWait::letWindowIn();
    return true;
}

// Commits without storing m_note. finish and the removal of notes use it directly, as their steps
// are not meant to be undone.
bool StepwiseWriter::commitOpenStep()
{
    if (!exec("COMMIT"))
        return failStep();
    m_open = false;
    return true;
}

bool StepwiseWriter::failStep()
{
    rollbackStep();
    m_failed = true;
    return false;
}

// Does nothing when no step is open, so it can be called at any point. The connection is asked
// first, because ROLLBACK outside a transaction is an error.
void StepwiseWriter::rollbackStep()
{
    if (!m_open)
        return;
    m_open = false;
    if (WriteLockWait::isInsideTransaction(m_database))
        exec("ROLLBACK");
}

int StepwiseWriter::insert(Table table, const std::function<int()> &write)
{
    if (!ensureStep())
        return -1;
    // `write` does the actual insert and returns the new id; zero or less means failure and leaves
    // no undo entry.
    const int id = write();
    if (id > 0) {
        // A new row has nothing going with it yet.
        const Image written = imageOf(table, id, false);
        // The hash is taken from the row as read back after the write, so it includes values the
        // database filled in. undo compares it to see whether the row has been edited since.
        m_note.append(QJsonObject{{QStringLiteral("undo"), QStringLiteral("delete")},
                                  {QStringLiteral("table"), tableName(table)},
                                  {QStringLiteral("id"), id},
                                  {QStringLiteral("hash"), hashOf(written)}});
    }
    afterChange();
    // Ending the step may have failed and rolled the row back, in which case the id no longer
    // names anything.
    return m_failed ? -1 : id;
}

// Undoing an update writes back the row alone, so only the row itself tells whether the planner
// has changed it since.
bool StepwiseWriter::update(Table table, int id, const std::function<bool()> &write)
{
    if (!ensureStep())
        return false;
    // Has to be read before the write, which replaces these values.
    const Image before = imageOf(table, id, false);
    const bool changed = write() && !before.isEmpty();
    if (changed) {
        // The hash describes the row after the write and `rows` the row before it: undo checks
        // against the first and puts back the second.
        m_note.append(QJsonObject{{QStringLiteral("undo"), QStringLiteral("restore")},
                                  {QStringLiteral("table"), tableName(table)},
                                  {QStringLiteral("id"), id},
                                  {QStringLiteral("hash"), hashOf(imageOf(table, id, false))},
                                  {QStringLiteral("rows"), toJson(before)}});
    }
    afterChange();
    return changed && !m_failed;
}

bool StepwiseWriter::remove(Table table, int id, const std::function<bool()> &write)
{
    if (!ensureStep())
        return false;
    // Read before the write and with dependents, since reminders, steps and exceptions may go
    // together with the row. The entry needs no hash, because undo checks instead that the id is
    // unused.
    const Image image = imageOf(table, id, true);
    const bool removed = write() && !image.isEmpty();
    if (removed) {
        m_note.append(QJsonObject{{QStringLiteral("undo"), QStringLiteral("insert")},
                                  {QStringLiteral("table"), tableName(table)},
                                  {QStringLiteral("id"), id},
                                  {QStringLiteral("rows"), toJson(image)}});
    }
    afterChange();
    return removed && !m_failed;
}

// Commits what the open step has gathered so far. With nothing open there is nothing to do, and
// that counts as success.
bool StepwiseWriter::endStep()
{
    if (m_failed)
        return false;
    if (!m_open)
        return true;
    m_stepJustEnded = commitStep();
    return m_stepJustEnded;
}

// Removing the notes of a large run takes a while: it comes after the commit that finishes the
// run, in short steps, so that the window's saves get in between.
bool StepwiseWriter::finish(const std::function<bool()> &lastWrites, const std::atomic_bool *stop)
{
    if (!ensureStep())
        return false;
    // The last writes and the finished mark share one transaction, so a run can't be marked as
    // done without them. The connection is asked last, to catch a loss during either.
    const bool written = lastWrites() && m_store.setSetting(m_finishedKey, QStringLiteral("1")) &&
                         !transactionLost();
    if (!written)
        return failStep();
    if (!commitOpenStep())
        return false;
    WriteLockWait::letWindowIn();
    // The run is finished even if its notes remain. The mark stays with them, so a later undo
    // clears the notes instead of reverting the work.
    if (!removeFinishedNotes(stop))
        qInfo() << "StepwiseWriter: the notes of the finished run are removed the next time";
    return true;
}

bool StepwiseWriter::removeFinishedNotes(const std::atomic_bool *stop)
{
    const QStringList keys = m_store.settingKeys(m_notePrefix);
    qsizetype next = 0;
    // Runs at least once, because the finished mark has to go even when there are no notes.
    do {
        // Looked at between steps, so a stop leaves whole steps committed and the removal can be
        // taken up again later.
        if (stop && stop->load())
            return false;
        if (!ensureStep())
            return false;
        // At least one a step, so that the removal goes on however often the window saves.
        for (int removed = 0; next < keys.size(); ++removed) {
            if (removed > 0 && (m_stepClock.elapsed() >= stepBudgetMs ||
                                WriteLockWait::windowLookCount() != m_windowLooksAtStart))
                break;
            if (!m_store.removeSetting(keys.at(next++)))
                return failStep();
        }
        // The mark goes last, together with the final notes. If it went earlier, an interruption
        // would leave notes that look like an unfinished run, and undo would take back finished
        // work.
        if (next == keys.size() && !m_store.removeSetting(m_finishedKey))
            return failStep();
        if (transactionLost() || !commitOpenStep())
            return false;
        WriteLockWait::letWindowIn();
    } while (next < keys.size());
    return true;
}

bool StepwiseWriter::undo(const std::atomic_bool *stop)
{
    // Changes of an uncommitted step disappear with its transaction, and their note was not
    // stored.
    rollbackStep();
    if (!m_store.setting(m_finishedKey).isEmpty()) {
        m_failed = !removeFinishedNotes(stop);
        return !m_failed;
    }
    const QStringList keys = m_store.settingKeys(m_notePrefix);
    // Newest first, because a hash fits the row as it was right after its own change. If one step
    // added a row and a later one edited it, the edit must be taken back before the row matches
    // the hash of its insertion.
    for (auto key = keys.crbegin(); key != keys.crend(); ++key) {
        if (stop && stop->load())
            return false;
        if (!exec("BEGIN IMMEDIATE"))
            return false;
        // The step is opened by hand, as ensureStep refuses after a failure and undo is what is
        // needed then. The undone changes and the removal of their note commit together, so a
        // repeated call carries on with the notes that remain.
        m_open = true;
        if (!undoNote(*key) || !exec("COMMIT")) {
            rollbackStep();
            return false;
        }
        m_open = false;
        WriteLockWait::letWindowIn();
    }
    // Reached when no note is left, so the writer can be used again.
    m_failed = false;
    return true;
}

bool StepwiseWriter::undoNote(const QString &key)
{
    const QJsonArray entries = QJsonDocument::fromJson(m_store.setting(key).toUtf8()).array();
    // Backwards within a note too, for the same reason as between notes. A note that isn't
    // readable JSON has no entries and is simply removed.
    for (qsizetype i = entries.size() - 1; i >= 0; --i) {
        if (!undoEntry(entries.at(i).toObject()))
            return false;
    }
    return m_store.removeSetting(key) && !transactionLost();
}

// One change undone when the row is still as the run left it; a row the planner has changed
// since is left as it is. False only when the transaction was lost.
bool StepwiseWriter::undoEntry(const QJsonObject &entry)
{
    const QString kind = entry.value(QStringLiteral("undo")).toString();
    const QString table = entry.value(QStringLiteral("table")).toString();
    const int id = entry.value(QStringLiteral("id")).toInt(-1);
    // A missing id reads as -1 and is refused here, as is a table other than these two, before the
    // name is put into a statement.
    if ((table != tasksTable && table != eventsTable) || id < 1) {
        qWarning() << "StepwiseWriter: a note names no row of the planner; left alone";
        return true;
    }
    const Table which = table == tasksTable ? Table::Tasks : Table::Events;
    const Image now = imageOf(which, id, false);
    // A row that is gone or differs in a single column counts as changed and is left to the user.
    const bool unchanged =
        !now.isEmpty() && hashOf(now) == entry.value(QStringLiteral("hash")).toString();
    bool undone = false;
    // A row the run added goes again only when nothing has joined it since (a reminder, a step).
    if (kind == QLatin1String("delete") && unchanged && imageOf(which, id, true).size() == 1) {
        QSqlQuery &remove = statement(QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(table));
        remove.bindValue(0, id);
        undone = remove.exec();
        if (!undone)
            SqlValues::logFailure("StepwiseWriter::undo", remove);
    } else if (kind == QLatin1String("restore") && unchanged) {
        // An update recorded one row, so the first is all there is to write back, and it must
        // belong to the table named by the entry.
        const Image before = fromJson(entry.value(QStringLiteral("rows")).toArray());
        undone = !before.isEmpty() && before.first().table == table && restoreRow(before.first());
    } else if (kind == QLatin1String("insert") && now.isEmpty()) {
        undone = insertRows(fromJson(entry.value(QStringLiteral("rows")).toArray()));
    }
    // An entry that could not be undone isn't counted, but it doesn't stop the rest of the note
    // either.
    if (undone)
        ++m_rowsUndone;
    return !transactionLost();
}

StepwiseWriter::Image StepwiseWriter::imageOf(Table table, int id, bool withDependents)
{
    // The row itself comes first in the image, followed by its dependents. undoEntry relies on
    // this: an image of size 1 means that nothing belongs to the row.
    const QString &name = tableName(table);
    Image image =
        rowsOf(table == Table::Tasks ? QStringLiteral("SELECT * FROM tasks WHERE id = ?")
                                     : QStringLiteral("SELECT * FROM events WHERE id = ?"),
               name, id);
    if (image.isEmpty() || !withDependents)
        return image;
    if (table == Table::Events) {
        image += rowsOf(QStringLiteral("SELECT * FROM reminders WHERE event_id = ? ORDER BY id"),
                        QStringLiteral("reminders"), id);
        // The same id is bound twice, since an exception can refer to the event as its series or
        // as its replacement.
        image += rowsOf(QStringLiteral("SELECT * FROM recurrence_exceptions WHERE event_id = ? OR "
                                       "replacement_event_id = ? ORDER BY id"),
                        QStringLiteral("recurrence_exceptions"), id, 2);
        return image;
    }
    // Its steps, each before its own steps; a loop of parents, which only a damaged file could
    // hold, ends at a fixed depth. Then every reminder of the task and its steps.
    static const QString tree = QStringLiteral(
        "WITH RECURSIVE tree(id, depth) AS (SELECT ?, 0 UNION ALL SELECT tasks.id, tree.depth + 1 "
        "FROM tasks JOIN tree ON tasks.parent_task_id = tree.id WHERE tree.depth < 16) ");
    // Depth 0 is the task itself, which the image already holds.
    static const QString steps =
        tree + QStringLiteral("SELECT tasks.* FROM tasks JOIN tree ON tasks.id = "
                              "tree.id WHERE tree.depth > 0 ORDER BY tree.depth, "
                              "tasks.id");
    static const QString reminders =
        tree + QStringLiteral("SELECT * FROM reminders WHERE task_id IN (SELECT "
                              "id FROM tree) ORDER BY id");
    // insertRows puts rows back in image order, so parents stand before their steps and tasks
    // before the reminders that refer to them.
    image += rowsOf(steps, tasksTable, id);
    image += rowsOf(reminders, QStringLiteral("reminders"), id);
    return image;
}

StepwiseWriter::Image StepwiseWriter::rowsOf(const QString &sql, const QString &table, int id,
                                             int placeholders)
{
    Image rows;
    QSqlQuery &query = statement(sql);
    for (int i = 0; i < placeholders; ++i)
        query.bindValue(i, id);
    // A failed query gives an empty image, which callers treat like a missing row: no undo entry
    // is made from it.
    if (!query.exec()) {
        SqlValues::logFailure("StepwiseWriter::rowsOf", query);
        return rows;
    }
    // A statement's columns never change: they are read from it once.
    QStringList &columns = m_resultColumns[sql];
    while (query.next()) {
        if (columns.isEmpty()) {
            const QSqlRecord record = query.record();
            for (int i = 0; i < record.count(); ++i)
                columns << record.fieldName(i);
        }
        Row row{table, columns, {}};
        row.values.reserve(columns.size());
        for (int i = 0; i < columns.size(); ++i)
            row.values << query.value(i);
        rows.append(row);
    }
    // The query lives on in the cache, so its result is released here and not by going out of
    // scope.
    query.finish();
    return rows;
}

// A fingerprint of table names, column names and encoded values. The kind letters keep a null
// apart from an empty text, and a column added to the table makes an old hash differ, so that row
// is left alone.
QString StepwiseWriter::hashOf(const Image &image)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    const auto add = [&hash](QStringView text) {
        hash.addData(QByteArrayView(reinterpret_cast<const char *>(text.utf16()),
                                    text.size() * qsizetype(sizeof(char16_t))));
        // A zero character closes each text; without it "ab", "c" and "a", "bc" would give the
        // same bytes. The length is given because the literal itself begins with a zero.
        hash.addData(QByteArrayView("\0\0", 2));
    };
    for (const Row &row : image) {
        add(row.table);
        for (qsizetype i = 0; i < row.values.size(); ++i) {
            add(row.columns.at(i));
            add(encodeValue(row.values.at(i)));
        }
    }
    return QString::fromLatin1(hash.result().toHex());
}

// Columns and values are two arrays of equal length that belong together by position.
QJsonArray StepwiseWriter::toJson(const Image &image)
{
    QJsonArray rows;
    for (const Row &row : image) {
        QStringList values;
        values.reserve(row.values.size());
        for (const QVariant &value : row.values)
            values << encodeValue(value);
        rows.append(
            QJsonObject{{QStringLiteral("table"), row.table},
                        {QStringLiteral("columns"), QJsonArray::fromStringList(row.columns)},
                        {QStringLiteral("values"), QJsonArray::fromStringList(values)}});
    }
    return rows;
}

// The rows of a note, each checked against its table: nothing when one names a table or a
// column the planner doesn't have.
StepwiseWriter::Image StepwiseWriter::fromJson(const QJsonArray &rows)
{
    Image image;
    for (const QJsonValue &value : rows) {
        const QJsonObject object = value.toObject();
        Row row;
        row.table = object.value(QStringLiteral("table")).toString();
        const QJsonArray columns = object.value(QStringLiteral("columns")).toArray();
        const QJsonArray values = object.value(QStringLiteral("values")).toArray();
        // The loop below takes the value at the column's index, so the two lengths must agree.
        if (!isNotedTable(row.table) || columns.isEmpty() || columns.size() != values.size()) {
            qWarning() << "StepwiseWriter: a note holds a row it can't put back; left alone";
            return {};
        }
        // Column names can't be bound as values and end up in the SQL text, so they must exist in
        // the table as it is now.
        const QStringList known = columnsOf(row.table);
        for (qsizetype i = 0; i < columns.size(); ++i) {
            const QString column = columns.at(i).toString();
            if (!known.contains(column)) {
                qWarning() << "StepwiseWriter: a note holds a row it can't put back; left alone";
                return {};
            }
            row.columns << column;
            row.values << decodeValue(values.at(i).toString());
        }
        image.append(row);
    }
    return image;
}

// Asks the database once per table and remembers the answer, so the tables' columns must not
// change during the writer's life.
QStringList StepwiseWriter::columnsOf(const QString &table)
{
    const auto known = m_columns.constFind(table);
    if (known != m_columns.cend())
        return *known;
    QStringList columns;
    const QSqlRecord record = m_database.record(table);
    for (int i = 0; i < record.count(); ++i)
        columns << record.fieldName(i);
    m_columns.insert(table, columns);
    return columns;
}

// The rows of one deleted row put back, all or none: a row that can't go back (its category was
// deleted meanwhile, say) leaves the rest out too, and says so.
bool StepwiseWriter::insertRows(const Image &image)
{
    // The savepoint sits inside the open transaction, so a failed row takes back its group and
    // leaves the other undone entries of the note in place.
    if (image.isEmpty() || !exec("SAVEPOINT undo_rows"))
        return false;
    for (const Row &row : image) {
        QStringList names;
        for (const QString &column : row.columns)
            names << SqlValues::identifier(column);
        // Columns, placeholders and bound values follow the same order; three columns give "?, ?,
        // ?".
        QSqlQuery &insert =
            statement(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(SqlValues::identifier(row.table), names.join(QLatin1String(", ")),
                               QStringList(row.columns.size(), QStringLiteral("?"))
                                   .join(QLatin1String(", "))));
        for (qsizetype i = 0; i < row.values.size(); ++i)
            insert.bindValue(int(i), row.values.at(i));
        if (!insert.exec()) {
            SqlValues::logFailure("StepwiseWriter::undo", insert);
            // ROLLBACK TO takes back the rows but leaves the savepoint open, and RELEASE then
            // closes it.
            exec("ROLLBACK TO undo_rows");
            exec("RELEASE undo_rows");
            return false;
        }
    }
    return exec("RELEASE undo_rows");
}

// Writes the old values over the existing row, which keeps its id and what refers to it. Columns
// id, title, done give "SET title = ?, done = ? WHERE id = ?".
bool StepwiseWriter::restoreRow(const Row &row)
{
    QStringList assignments;
    QVariant id;
    for (qsizetype i = 0; i < row.columns.size(); ++i) {
        if (row.columns.at(i) == QLatin1String("id"))
            id = row.values.at(i);
        else
            assignments << SqlValues::identifier(row.columns.at(i)) + QStringLiteral(" = ?");
    }
    // Without an id the row can't be addressed, and without another column there would be nothing
    // to set.
    if (!id.isValid() || assignments.isEmpty())
        return false;
    QSqlQuery &update = statement(
        QStringLiteral("UPDATE %1 SET %2 WHERE id = ?")
            .arg(SqlValues::identifier(row.table), assignments.join(QLatin1String(", "))));
    // Counts the placeholders apart from the columns, because id is skipped here just as in the
    // SET list. It ends at the position of the WHERE value.
    int at = 0;
    for (qsizetype i = 0; i < row.columns.size(); ++i) {
        if (row.columns.at(i) != QLatin1String("id"))
            update.bindValue(at++, row.values.at(i));
    }
    update.bindValue(at, id);
    if (update.exec())
        return true;
    SqlValues::logFailure("StepwiseWriter::undo", update);
    return false;
}

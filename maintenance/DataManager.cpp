/*
 * Writes the planner's tables to one JSON file, replaces their rows with those of such a file, or
 * erases everything. Slow work goes through m_work with a database connection of its own, and its
 * result comes back to a callback that clears the busy state and emits the outcome. Import and
 * erase share one path: beginReplacing shuts the write gate, a safety copy is made if a folder is
 * set, the data is replaced, and endReplacing opens the gate again. The job reports through
 * m_shared, which a timer reads for display. m_busy admits one operation at a time, and an export
 * leaves the gate alone.
 */
#include "maintenance/DataManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>

#include "data/Database.h"
#include "data/SqlValues.h"
#include "data/TextBounds.h"
#include "data/WorkerConnection.h"
#include "data/WriteGate.h"
#include "maintenance/BackupManager.h"
#include "maintenance/ExportReader.h"
#include "maintenance/ExportWriter.h"

#include <iterator>

namespace {

// An import goes on only if the file's "_app" text equals this, a check made before the safety
// copy and the first delete.
const QString kAppName = QStringLiteral("TandryPlanner");
// Returned only where the import's transaction was not committed, which is what makes the second
// half of the sentence true.
const QString kImportFailed = QStringLiteral("Import failed - data was not changed");
constexpr int kProgressReadMs = 100;

// Every table a JSON file carries, once, with its place in each of the orders that matter: read
// by the export, emptied by an import (children first), filled by an import (parents first).
struct CarriedTable
{
    // Serves both as the SQL table name and as the key under which the import asks the reader for
    // rows, so the two must stay the same.
    const char *name;
    // Places count from 1; tablesBy subtracts one to get the list index.
    int exported;
    int emptied;
    // Differs from the export order where a row depends on another table: recurrence_rules is
    // exported fourth but filled second, ahead of events.
    int filled;
    // The program's own settings (lists and maps kept as JSON text) come in whole: a cut value
    // could no longer be read.
    bool wholeTexts = false;
};

// A table added here needs a free place in each of the three orders, usually by renumbering
// others; a gap or a repeat stops the build at the assertion below.
constexpr CarriedTable kCarriedTables[] = {
    {"categories", 1, 11, 1},
    {"events", 2, 7, 3},
    {"tasks", 3, 8, 5},
    {"recurrence_rules", 4, 9, 2},
    {"recurrence_exceptions", 5, 6, 4},
    {"reminders", 6, 5, 6},
    {"preset_tasks", 7, 10, 7},
    {"plan_templates", 8, 4, 8},
    {"plan_template_items", 9, 3, 9},
    {"plan_sessions", 10, 2, 10},
    {"plan_session_items", 11, 1, 11},
    {"user_settings", 12, 12, 12, true},
    {"day_entries", 13, 13, 13},
};
constexpr int kCarriedCount = int(std::size(kCarriedTables));

// Each order gives every table exactly one place, from 1 to the number of tables.
constexpr bool placesEachTableOnce(int CarriedTable::*place)
{
    // Counts the tables that claim each place. If two tables both had 5, found would be 2 at n = 5
    // and the check would fail; some other place would then have none.
    for (int n = 1; n <= kCarriedCount; ++n) {
        int found = 0;
        for (const CarriedTable &table : kCarriedTables)
            found += table.*place == n ? 1 : 0;
        if (found != 1)
            return false;
    }
    return true;
}
// tablesBy writes to index place - 1 without a range check, so this is also what keeps a place of
// 0, or one past the table count, from reaching it.
static_assert(placesEachTableOnce(&CarriedTable::exported) &&
              placesEachTableOnce(&CarriedTable::emptied) &&
              placesEachTableOnce(&CarriedTable::filled));

QStringList tablesBy(int CarriedTable::*place)
{
    // Sized up front because the names arrive in array order, not in the wanted order: "events"
    // with emptied 7 goes straight to index 6 while earlier slots are still blank.
    QStringList names(kCarriedCount);
    for (const CarriedTable &table : kCarriedTables)
        names[table.*place - 1] = QString::fromLatin1(table.name);
    return names;
}

// The longest text one JSON value may bring into a column (the bounds of outside texts);
// -1 when the table's texts come in whole.
qsizetype textBound(const QString &table, const QString &column)
{
    // Looked up before the column names, so that a "name" or "title" column in a whole-text table
    // would not be bounded by the map below.
    for (const CarriedTable &carried : kCarriedTables) {
        if (table == QLatin1String(carried.name) && carried.wholeTexts)
            return -1;
    }
    static const QHash<QString, qsizetype> byColumn = {
        {QStringLiteral("title"), TextBounds::title},
        {QStringLiteral("name"), TextBounds::title},
        {QStringLiteral("location"), TextBounds::location},
        {QStringLiteral("url"), TextBounds::url},
        {QStringLiteral("course"), TextBounds::course}};
    // A column that is not in the map still gets a bound, the long-text one, so a new text column
    // is limited without any change here.
    return byColumn.value(column, TextBounds::longText);
}

struct ColumnInfo
{
    QSet<QString> all;
    QSet<QString> optional; // neither NOT NULL nor part of the primary key
};

// Also false when the table has no columns: SQLite answers table_info for an unknown table with no
// rows rather than with an error.
bool readColumns(QSqlDatabase &connection, const QString &table, ColumnInfo *info)
{
    QSqlQuery query(connection);
    if (!query.exec(QStringLiteral("PRAGMA table_info(%1)").arg(SqlValues::identifier(table))))
        return false;
    while (query.next()) {
        const QString name = query.value(1).toString();
        info->all.insert(name);
        // Field 3 is the NOT NULL flag and field 5 the column's position in the primary key, 0
        // when it has none. A key column without NOT NULL, with 0 and 1 here, is therefore not
        // optional.
        if (query.value(3).toInt() == 0 && query.value(5).toInt() == 0)
            info->optional.insert(name);
    }
    return !info->all.isEmpty();
}

// One column of the rows being inserted: its name and how its values are taken.
struct InsertColumn
{
    QString name;
    bool optional = false;
    // A negative bound means the text is never cut; a bound of 0 or more is a length in QString's
    // UTF-16 units.
    qsizetype bound = -1;
};

// Chooses the bound value by the JSON type; the column's own rules matter for texts alone. Each
// shortened text adds one to `cut`, which the caller logs per table.
QVariant toSql(const QJsonValue &value, const InsertColumn &column, int *cut)
{
    switch (value.type()) {
    // Undefined is what a row gives for a column that the first row named and this one lacks, so a
    // missing member and an explicit null both become NULL.
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return QVariant();
    case QJsonValue::Bool:
        return QVariant(value.toBool() ? 1 : 0);
    case QJsonValue::Double: {
        const double number = value.toDouble();
        // The smallest qint64 serves as the answer for "not a whole number". So 3 and 3.0 are
        // bound as the integer 3, while 2.5 keeps its fraction and is bound as a double.
        const qint64 whole = value.toInteger(std::numeric_limits<qint64>::min());
        if (whole != std::numeric_limits<qint64>::min() && double(whole) == number)
            return QVariant(whole);
        return QVariant(number);
    }
    case QJsonValue::String: {
        const QString text = value.toString();
        // Limited to optional columns because one declared NOT NULL would refuse the NULL, and a
        // single refused row fails the whole import.
        if (column.optional && text.isEmpty())
            return QVariant();
        // A text exactly as long as the bound stays whole.
        if (column.bound >= 0 && text.size() > column.bound) {
            ++*cut;
            return QVariant(TextBounds::cut(text, column.bound));
        }
        return QVariant(text);
    }
    default:
        // Arrays and objects have no column type; store their compact text.
        return QVariant(
            QString::fromUtf8(QJsonDocument(value.isArray() ? QJsonDocument(value.toArray())
                                                            : QJsonDocument(value.toObject()))
                                  .toJson(QJsonDocument::Compact)));
    }
}

QString documentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

// Begins with the full stop because it is appended to a message that has none: "Data imported
// successfully" runs on into ". Your data from before the import is saved in ...". Both values go
// into one arg() call, so a "%1" inside the path is left as it is.
QString savedIn(const QString &what, const QString &copy)
{
    return QStringLiteral(". Your data from before the %1 is saved in \u201C%2\u201D.")
        .arg(what, QDir::toNativeSeparators(copy));
}

} // namespace

// Values copied on the window's thread before the work starts, so that the job need not touch the
// window's connection or this object's members.
struct DataManager::ImportJob
{
    QString filePath;
    QString databasePath;
    // Empty when no safety copy is wanted.
    QString safetyFolder;
};

DataManager::DataManager(SafetyCopies copies, QObject *parent)
    : QObject(parent)
    , m_safetyCopies(std::move(copies))
{
    // Only set up here; the timer runs from beginReplacing to endReplacing.
    m_progressTimer.setInterval(kProgressReadMs);
    connect(&m_progressTimer, &QTimer::timeout, this, &DataManager::readProgress);
    // A job under way stops at its next step; the program does not wait for it to finish.
    if (QCoreApplication::instance())
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
                [this] { m_shared.quitting = true; });
}

// The gate is reached through a shared instance and does not belong to this object. Left shut by a
// replacement that never got to endReplacing, it would go on refusing writes after this object is
// gone.
DataManager::~DataManager()
{
    m_shared.quitting = true;
    // The job rolls back as the work ends; the window's connection may write again meanwhile,
    // as nothing else runs now.
    if (m_replacing)
        WriteGate::instance().open();
}

void DataManager::setBusy(bool busy)
{
    // Keeps busyChanged to real changes.
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

const QStringList &DataManager::exportOrder()
{
    // Built at the first call. The export calls this from its job, and C++ guarantees that a local
    // static is initialised once even when threads race for it; the same holds for the two lists
    // below.
    static const QStringList order = tablesBy(&CarriedTable::exported);
    return order;
}

const QStringList &DataManager::deleteOrder()
{
    static const QStringList order = tablesBy(&CarriedTable::emptied);
    return order;
}

const QStringList &DataManager::insertOrder()
{
    static const QStringList order = tablesBy(&CarriedTable::filled);
    return order;
}

// Appends to `rows` without clearing it. On failure the array may already hold the rows read
// before the error.
bool DataManager::tableToJsonArray(QSqlDatabase &connection, const QString &table, QJsonArray *rows)
{
    QSqlQuery query(connection);
    // Rows are read once from first to last, so the driver need not keep the ones already passed.
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT * FROM %1").arg(SqlValues::identifier(table))))
        return false;
    const QStringList columns = ExportWriter::columnNames(query);
    while (query.next())
        rows->append(ExportWriter::rowObject(query, columns));
    // next() returns false both at the end and on an error, and only the query's last error tells
    // a complete table from a broken-off one.
    return query.lastError().type() == QSqlError::NoError;
}

bool DataManager::insertJsonRows(QSqlDatabase &connection, const QString &table,
                                 const QJsonArray &rows, QString *reason)
{
    qsizetype at = 0;
    // Feeds the array to the row-by-row version below. `at` lives outside the lambda so the
    // position survives between calls, and the end is reported with no reason set, which that
    // version takes as success.
    return insertJsonRows(
        connection, table,
        [&rows, &at](QJsonValue *row, QString *) {
            if (at >= rows.size())
                return false;
            *row = rows.at(at++);
            return true;
        },
        reason);
}

// `next` returns false for two things: with `reason` empty the rows are finished, with a text in
// it reading failed. Rows inserted before a failure are not undone here, so the caller must hold a
// transaction if it wants all or nothing.
bool DataManager::insertJsonRows(QSqlDatabase &connection, const QString &table,
                                 const NextRow &next, QString *reason)
{
    reason->clear();
    QJsonValue element;
    // No rows at all is a success, and it is settled before the table's columns are even looked
    // up.
    if (!next(&element, reason))
        return reason->isEmpty();
    ColumnInfo info;
    if (!readColumns(connection, table, &info)) {
        *reason = QStringLiteral("its columns could not be read");
        return false;
    }
    if (!element.isObject()) {
        *reason = QStringLiteral("row 1 is not an object");
        return false;
    }
    // The first row names the columns, each checked against the table's own before any SQL is
    // built from it; members of later rows that it lacks are ignored.
    const QStringList columns = element.toObject().keys();
    // An INSERT without columns could not be built from an empty object.
    if (columns.isEmpty()) {
        *reason = QStringLiteral("the first row has no columns");
        return false;
    }
    for (const QString &column : columns) {
        // The comparison is exact, although SQLite itself ignores case in column names: "Title" is
        // refused where the table has "title".
        if (!info.all.contains(column)) {
            *reason = QStringLiteral("\"%1\" is not a column").arg(column);
            return false;
        }
    }

    // The three lists grow together, so the position of a target is also the position of its
    // placeholder in the statement.
    QList<InsertColumn> targets;
    QStringList names;
    QStringList marks;
    for (const QString &column : columns) {
        targets.append({column, info.optional.contains(column), textBound(table, column)});
        names.append(SqlValues::identifier(column));
        marks.append(QStringLiteral("?"));
    }
    // A first row with the members "id" and "title" gives two columns and "(?, ?)". Values never
    // enter the SQL text; they are bound row by row.
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(SqlValues::identifier(table), names.join(QStringLiteral(", ")),
                                 marks.join(QStringLiteral(", ")));
    QSqlQuery insert(connection);
    // Prepared once and run again for each row with fresh values.
    if (!insert.prepare(sql)) {
        *reason = insert.lastError().text();
        return false;
    }
    int cut = 0;
    const auto noteCuts = [&cut, &table] {
        if (cut > 0)
            qInfo().noquote() << "Import cut" << cut << "over-long texts in" << table;
    };
    // The first row was already fetched above, so each pass inserts the row in hand and then asks
    // for the next. With two rows, the second is fetched at the end of pass 1 and the end is met
    // in pass 2.
    for (qsizetype number = 1;; ++number) {
        if (!element.isObject()) {
            *reason = QStringLiteral("row %1 is not an object").arg(number);
            return false;
        }
        const QJsonObject row = element.toObject();
        // Every placeholder is bound anew for each row, so a value cannot linger from the row
        // before.
        for (int i = 0; i < targets.size(); ++i)
            insert.bindValue(i, toSql(row.value(targets.at(i).name), targets.at(i), &cut));
        if (!insert.exec()) {
            *reason = insert.lastError().text();
            return false;
        }
        // An empty reason means the source ran out and the table is complete; otherwise reading
        // failed or was stopped, and the false result makes the caller give up.
        if (!next(&element, reason)) {
            noteCuts();
            return reason->isEmpty();
        }
    }
}

// True means only that the export was started; how it ended comes with exportCompleted. A false
// return emits nothing.
bool DataManager::exportToJson(const QString &filePath)
{
    if (filePath.isEmpty() || m_busy)
        return false;
    setBusy(true);
    // Read here because a Qt SQL connection may be used only in the thread that owns it; the job
    // gets the file's name and opens its own.
    const QString databasePath = Database::instance().connection().databaseName();
    const std::atomic_bool *stop = &m_work.stopRequested();
    m_work.run(
        this,
        [databasePath, filePath, stop] { return writeExportFile(databasePath, filePath, stop); },
        [this](const Outcome &outcome) {
            // Cleared before the signal, so that a receiver may start the next operation at once.
            setBusy(false);
            emit exportCompleted(outcome.ok, outcome.message);
        });
    return true;
}

DataManager::Outcome DataManager::writeExportFile(const QString &databasePath,
                                                  const QString &filePath,
                                                  const std::atomic_bool *stop)
{
    // Written beside the target and renamed into place, so a failed write keeps the old file.
    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly))
        return {false, QStringLiteral("Could not open file for writing")};
    WorkerConnection connection(databasePath);
    // One read transaction: every table is read as of the same moment.
    QSqlQuery snapshot(connection.database());
    // In SQLite a plain BEGIN takes no lock yet; the view of the data is fixed by the first read
    // and then holds for the tables that follow.
    if (!connection.isOpen() || !snapshot.exec(QStringLiteral("BEGIN"))) {
        file.cancelWriting();
        return {false, QStringLiteral("Export failed - the data could not be read")};
    }
    QString table;
    const ExportWriter::Result result =
        ExportWriter::write(connection.database(), exportOrder(), file, &table, stop);
    // Ends the read before the file is put in place. Its result does not matter, as this
    // transaction wrote nothing to the database.
    snapshot.exec(QStringLiteral("COMMIT"));
    // The order of the conditions counts: commit() replaces the target file, so it may run only
    // after a complete write.
    if (result == ExportWriter::Result::Written && file.commit())
        return {true, QStringLiteral("Data exported successfully")};
    file.cancelWriting();
    if (result == ExportWriter::Result::TableUnreadable)
        return {false, QStringLiteral("Export failed - the %1 table could not be read").arg(table)};
    return {false, QStringLiteral("Export failed - the file could not be written")};
}

// The path is not checked beyond being non-empty. A missing or unsuitable file is found by the job
// and reported through importCompleted, after this has returned true.
bool DataManager::importFromJson(const QString &filePath)
{
    if (filePath.isEmpty() || m_busy)
        return false;
    beginReplacing(QStringLiteral("Importing your data\u2026"),
                   QStringLiteral("Tandry is importing your data. Try again once it's done."),
                   [this, filePath] { startImport(filePath); });
    return true;
}

bool DataManager::resetAllData()
{
    if (m_busy)
        return false;
    beginReplacing(QStringLiteral("Erasing everything\u2026"),
                   QStringLiteral("Tandry is erasing your data. Try again once it's done."),
                   [this] { startErase(); });
    return true;
}

// Said first, while the window may still write: it closes its editors and writes what waits
// (a change on the undo bar, a note still pausing). Then the gate shuts and, once the writers
// already under way are done, the work starts.
void DataManager::beginReplacing(const QString &activity, const QString &refusal,
                                 std::function<void()> start)
{
    // Set before the first signal goes out, so a receiver that tries to start another operation is
    // turned away.
    setBusy(true);
    // The values of the previous run are still in m_shared. They are reset and read before
    // replacingChanged, so that the display does not open on an old step or share.
    m_shared.step = Waiting;
    m_shared.done = 0;
    m_shared.total = 0;
    readProgress();
    m_activity = activity;
    m_replacing = true;
    emit replacingChanged();
    m_progressTimer.start();
    WriteGate::instance().close(refusal, std::move(start));
}

// Runs for success and failure alike, and must, since it alone reopens the gate in normal running.
// The gate opens before any signal, so receivers can write again when they reload.
void DataManager::endReplacing(Outcome outcome)
{
    m_progressTimer.stop();
    WriteGate::instance().open();
    // A failed outcome carries no path, because its copy was removed or never made; the callback
    // therefore hears only of copies that still exist.
    if (!outcome.safetyCopy.isEmpty() && m_safetyCopies.written)
        m_safetyCopies.written();
    m_replacing = false;
    m_activity.clear();
    emit replacingChanged();
    setBusy(false);
    // An erase ends with this signal too, told apart only by its message.
    emit importCompleted(outcome.ok, outcome.message);
}

void DataManager::readProgress()
{
    // Indexed by the step's number, so the order of the texts must follow the order of the steps.
    static const QString texts[] = {
        QStringLiteral("Waiting for a sync to finish\u2026"),
        QStringLiteral("Checking the file\u2026"),
        QStringLiteral("Saving a copy of your current data\u2026"),
        QStringLiteral("Writing the imported data\u2026"),
        QStringLiteral("Starting fresh\u2026"),
    };
    const int step = qBound(0, m_shared.step.load(), int(std::size(texts)) - 1);
    const qint64 total = m_shared.total;
    // Only writing has a measurable share: 50 of 200 rows gives 0.25. Other steps, and an import
    // with no rows, give -1, which also avoids a division by zero.
    const double progress = step == Writing && total > 0
                                ? qBound(0.0, double(m_shared.done) / double(total), 1.0)
                                : -1.0;
    // Called on each timer tick, so an unchanged step and share must stay silent.
    if (texts[step] == m_step && progress == m_progress)
        return;
    m_step = texts[step];
    m_progress = progress;
    emit progressChanged();
}

void DataManager::startImport(const QString &filePath)
{
    const ImportJob job{filePath, Database::instance().connection().databaseName(),
                        m_safetyCopies.folder};
    Progress *progress = &m_shared;
    const std::atomic_bool *stop = &m_work.stopRequested();
    m_work.run(
        this, [job, progress, stop] { return runImport(job, progress, stop); },
        [this](const Outcome &outcome) { endReplacing(outcome); });
}

// The file is checked whole before anything is written; then the data it replaces is copied,
// and the copy removed again when the data stays as it was.
DataManager::Outcome DataManager::runImport(const ImportJob &job, Progress *progress,
                                            const std::atomic_bool *stop)
{
    // Failures up to the safety copy return straight away, as there is nothing to undo or remove
    // yet.
    progress->step = Checking;
    QFile file(job.filePath);
    if (!file.open(QIODevice::ReadOnly))
        return {false, QStringLiteral("Could not open file")};
    if (file.size() > kMaxImportBytes)
        return {false, QStringLiteral("The file is too large to be a Tandry Planner backup")};
    const QByteArray text = file.read(kMaxImportBytes + 1);
    file.close();
    if (progress->stopped(stop))
        return {false, kImportFailed};
    ExportReader reader;
    if (!reader.open(text))
        return {false, QStringLiteral("Invalid JSON: ") + reader.error().errorString()};
    if (reader.text(QStringLiteral("_app")) != kAppName)
        return {false, QStringLiteral("Not a Tandry Planner backup file")};
    if (progress->stopped(stop))
        return {false, kImportFailed};

    // An empty folder counts as success here, with no path; that is why the code below tests the
    // path before it removes or mentions a copy.
    Outcome copied = keepSafetyCopy(job.databasePath, job.safetyFolder, true, progress);
    if (!copied.ok)
        return copied;
    // Stands as the result when the database does not open or the job was stopped in the meantime.
    Outcome outcome = {false, kImportFailed};
    {
        WorkerConnection connection(job.databasePath);
        if (!connection.isOpen())
            qWarning().noquote() << "Import failed: the database could not be opened:"
                                 << connection.errorText();
        else if (!progress->stopped(stop))
            outcome = replaceAllData(connection.database(), reader, progress, stop);
    }
    // The data is still as it was, so the copy would only repeat it.
    if (!outcome.ok) {
        if (!copied.safetyCopy.isEmpty())
            BackupManager::removeSqliteFiles(copied.safetyCopy);
        return outcome;
    }
    // replaceAllData knows nothing of the copy; its path is added here for endReplacing to
    // announce.
    outcome.safetyCopy = copied.safetyCopy;
    if (!outcome.safetyCopy.isEmpty())
        outcome.message += savedIn(QStringLiteral("import"), outcome.safetyCopy);
    return outcome;
}

DataManager::Outcome DataManager::keepSafetyCopy(const QString &databasePath, const QString &folder,
                                                 bool import, Progress *progress)
{
    // Success without a path: the replacement goes ahead with no copy.
    if (folder.isEmpty())
        return {true, {}};
    progress->step = Copying;
    const QString failed = import ? QStringLiteral("Nothing was imported: the backup before "
                                                   "importing failed. ")
                                  : QStringLiteral("Nothing was erased: the backup before erasing "
                                                   "failed. ");
    WorkerConnection connection(databasePath);
    if (!connection.isOpen())
        return {false, failed + connection.errorText()};
    QString error;
    const QString copy = BackupManager::writeSafetyCopy(
        connection.database(), folder,
        import ? BackupManager::SafetyReason::Import : BackupManager::SafetyReason::Erase, &error);
    // An empty path is the only sign of failure, and it stops the import or erase before any row
    // is touched.
    if (copy.isEmpty())
        return {false, failed + error};
    return {true, {}, copy};
}

DataManager::Outcome DataManager::replaceAllData(QSqlDatabase &connection,
                                                 const ExportReader &reader, Progress *progress,
                                                 const std::atomic_bool *stop)
{
    progress->step = Writing;
    // Deletes and inserts share this one transaction, and the failures below rely on leaving it
    // uncommitted to bring the old rows back.
    WorkerConnection::WriteTransaction transaction(connection);
    if (!transaction.isActive()) {
        qWarning().noquote() << "Import failed to begin:" << transaction.errorText();
        return {false, kImportFailed};
    }
    // replaceTables changes this only when the file itself turns out unreadable; database errors
    // go to the log and keep the general text.
    QString message = kImportFailed;
    if (!replaceTables(connection, reader, progress, stop, &message))
        return {false, message};
    // Deferred references are checked here: a refused commit changes nothing either.
    if (!transaction.commit()) {
        qWarning().noquote() << "Import failed at commit:" << transaction.errorText();
        return {false, kImportFailed};
    }
    return {true, QStringLiteral("Data imported successfully")};
}

bool DataManager::replaceTables(QSqlDatabase &connection, const ExportReader &reader,
                                Progress *progress, const std::atomic_bool *stop, QString *message)
{
    QSqlQuery query(connection);
    // Rows may name parents that come later in the file (a step before its task): the
    // references are checked once, at commit.
    if (!query.exec(QStringLiteral("PRAGMA defer_foreign_keys = ON")))
        return false;
    // Every carried table is emptied, whatever the file holds; one for which the reader has no
    // rows stays empty.
    for (const QString &table : deleteOrder()) {
        if (!query.exec(QStringLiteral("DELETE FROM %1").arg(SqlValues::identifier(table))))
            return false;
    }
    // Counted over all tables first, so that the share runs once from start to end instead of
    // starting again with each table.
    qint64 total = 0;
    for (const QString &table : insertOrder())
        total += reader.rows(table).size();
    progress->total = total;
    qint64 before = 0;
    for (const QString &table : insertOrder()) {
        ExportReader::Rows rows = reader.rows(table);
        bool unreadable = false;
        // insertJsonRows calls this before each row, which makes it the place to report progress
        // and to notice a stop request between two rows.
        const NextRow next = [&](QJsonValue *row, QString *reason) {
            // Rows of finished tables plus those taken from this one: with 10 categories done and
            // 20 events read, it is 30.
            progress->done = before + rows.consumed();
            if (progress->stopped(stop)) {
                *reason = QStringLiteral("the import was stopped");
                return false;
            }
            if (rows.next(row))
                return true;
            // The reader also returns false at a plain end, so its error decides between a
            // finished table and broken JSON found midway.
            unreadable = rows.error().error != QJsonParseError::NoError;
            if (unreadable)
                *reason = rows.error().errorString();
            return false;
        };
        QString reason;
        // The detailed reason always goes to the log, but the user is shown it only for broken
        // JSON, not for a row the database refused.
        if (!insertJsonRows(connection, table, next, &reason)) {
            qWarning().noquote() << "Import failed for" << table + QLatin1Char(':') << reason;
            if (unreadable)
                *message = QStringLiteral("Invalid JSON: ") + reason;
            return false;
        }
        before += rows.size();
    }
    return true;
}

// Only the copy is made by the job. The erase follows in the callback, and only if the copy
// succeeded, while the gate is still shut.
void DataManager::startErase()
{
    const QString databasePath = Database::instance().connection().databaseName();
    const QString folder = m_safetyCopies.folder;
    Progress *progress = &m_shared;
    m_work.run(
        this,
        [databasePath, folder, progress] {
            return keepSafetyCopy(databasePath, folder, false, progress);
        },
        [this](const Outcome &copied) { endReplacing(copied.ok ? eraseNow(copied) : copied); });
}

// On the window's thread: the reset rebuilds the schema through the window's own connection.
DataManager::Outcome DataManager::eraseNow(const Outcome &copied)
{
    m_shared.step = Erasing;
    // Called by hand because the timer cannot fire while the reset occupies this thread.
    readProgress();
    bool ok = false;
    {
        // The gate is still shut at this point; this object lets the reset's own writes through,
        // and the block ends that permission as soon as the reset returns.
        const WriteGate::OwnWrites own;
        ok = Database::instance().resetAllData();
    }
    if (!ok) {
        if (!copied.safetyCopy.isEmpty())
            BackupManager::removeSqliteFiles(copied.safetyCopy);
        return {false, QStringLiteral("Reset failed")};
    }
    Outcome outcome{true, QStringLiteral("All data has been reset"), copied.safetyCopy};
    if (!outcome.safetyCopy.isEmpty())
        outcome.message += savedIn(QStringLiteral("erase"), outcome.safetyCopy);
    return outcome;
}

// Empty when the dialog is cancelled, which exportToJson answers with false and no signal.
QString DataManager::openExportDialog()
{
    const QString path = QFileDialog::getSaveFileName(
        nullptr, QStringLiteral("Export Data"),
        documentsFolder() + QStringLiteral("/tandry_planner_backup.json"),
        QStringLiteral("JSON Files (*.json)"));
    return QDir::fromNativeSeparators(path);
}

// A cancelled dialog gives an empty text here as well, and importFromJson then returns before
// anything is shut or copied.
QString DataManager::openImportDialog()
{
    const QString path =
        QFileDialog::getOpenFileName(nullptr, QStringLiteral("Import Data"), documentsFolder(),
                                     QStringLiteral("JSON Files (*.json)"));
    return QDir::fromNativeSeparators(path);
}

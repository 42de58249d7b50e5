/*
 * Opens the SQLite file, checks that it may be touched, and brings its schema up to date from
 * numbered scripts, recording each version in the transaction that makes its changes. initialize
 * runs these steps in order: open, check, connection settings, migrations, then a probe for write
 * access. A reset reuses the same migration code inside one enclosing transaction; m_insideReset
 * switches the begin, commit and rollback helpers to savepoints for that time. Failures are
 * returned as false up the call chain, and each level undoes what it began.
 */
#include "data/Database.h"

#include "data/WriteLockWait.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QVariant>
#include <QtDebug>

#include <algorithm>
#include <array>

namespace {

const auto kFileName = QStringLiteral("tandry_planner.db");

// A migration's version is its position in this list, counted from 1.
const std::array<const char *, 12> kMigrations = {
    ":/migrations/001_initial_schema.sql",
    ":/migrations/002_local_timestamps.sql",
    ":/migrations/003_tandry2.sql",
    ":/migrations/004_event_range_index.sql",
    ":/migrations/005_event_span_index.sql",
    ":/migrations/006_import_source_index.sql",
    ":/migrations/007_event_series_index.sql",
    ":/migrations/008_utc_time_index.sql",
    ":/migrations/009_event_marked_index.sql",
    ":/migrations/010_pending_reminder_index.sql",
    ":/migrations/011_search_index.sql",
    ":/migrations/012_list_indexes.sql",
};

// Dropped by a reset, children before their parents.
const std::array<const char *, 14> kResetTables = {
    "plan_session_items",
    "plan_sessions",
    "plan_template_items",
    "plan_templates",
    "reminders",
    "recurrence_exceptions",
    "events",
    "tasks",
    "recurrence_rules",
    "preset_tasks",
    "categories",
    "day_entries",
    "user_settings",
    "schema_version",
};

const auto kVersionTable = QStringLiteral("schema_version");
const char *const kCreateVersionTable =
    "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER PRIMARY KEY, applied_at TEXT NOT "
    "NULL DEFAULT (datetime('now')))";
// Every planner database has these from its first migration on.
const std::array<const char *, 3> kPlannerTables = {"events", "tasks", "categories"};

constexpr int sqliteReadOnly = 8;
constexpr int sqliteNotADatabase = 26;

// The primary SQLite result code of a failed statement (extended codes share its low byte).
int sqliteCode(const QSqlError &error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    // Extended codes carry detail in the higher bits: 264 & 0xff gives 8, the plain read-only
    // code. Text that is no number gives -1, which matches neither constant above.
    return ok ? (code & 0xff) : -1;
}

// The largest recorded migration; 0 without a version table, -1 when it can't be read.
int schemaVersionOf(QSqlQuery &query)
{
    // The table is looked up first because selecting from a missing one is an error, which could
    // not be told from a file that can't be read.
    if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND "
                                   "name = 'schema_version'")) ||
        !query.next()) {
        return -1;
    }
    if (query.value(0).toInt() == 0)
        return 0;
    if (!query.exec(QStringLiteral("SELECT MAX(version) FROM schema_version")) || !query.next())
        return -1;
    // MAX over an empty table gives one row holding NULL, which toInt() turns into 0, the same
    // answer as for no table.
    return query.value(0).toInt();
}

// Drops whole-line comments, then splits at every ";", except that a trigger runs on to the
// END of its body. A ";" inside a literal would cut the statement in two, so the scripts never
// contain one.
QStringList splitScript(const QString &script)
{
    QStringList kept;
    const QStringList lines = script.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        // Only lines that begin with the comment mark go; a comment after code on the same line
        // stays, so a ";" in it would split the statement.
        if (!line.trimmed().startsWith(QLatin1String("--")))
            kept.append(line);
    }
    static const QRegularExpression triggerStart(QStringLiteral("^CREATE\\s+TRIGGER\\b"),
                                                 QRegularExpression::CaseInsensitiveOption);
    // Matched against each trimmed piece of a trigger, so no inner statement of a body may itself
    // finish with END, as one closing on a CASE expression would.
    static const QRegularExpression bodyEnd(QStringLiteral("\\bEND$"),
                                            QRegularExpression::CaseInsensitiveOption);
    QStringList statements;
    QString trigger;
    const QStringList pieces =
        kept.join(QLatin1Char('\n')).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &piece : pieces) {
        const QString statement = piece.trimmed();
        if (statement.isEmpty())
            continue;
        if (trigger.isEmpty() && !triggerStart.match(statement).hasMatch()) {
            statements.append(statement);
            continue;
        }
        // The split removed the ";", so it is put back between pieces: "CREATE TRIGGER ... BEGIN
        // DELETE FROM a" and "END" become one statement ending in "DELETE FROM a; END".
        trigger += trigger.isEmpty() ? statement : QStringLiteral("; ") + statement;
        if (bodyEnd.match(statement).hasMatch()) {
            statements.append(trigger);
            trigger.clear();
        }
    }
    // A trigger whose END was not found is passed on as it is, so SQLite gets to judge it instead
    // of the text being dropped unnoticed.
    if (!trigger.isEmpty())
        statements.append(trigger);
    return statements;
}

} // namespace

Database::Database(QObject *parent)
    : QObject(parent)
{}

Database::~Database()
{
    if (m_connection.isOpen())
        m_connection.close();
}

Database &Database::instance()
{
    static Database database;
    return database;
}

QString Database::fileName()
{
    return kFileName;
}

QString Database::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QLatin1Char('/') +
           kFileName;
}

QSqlDatabase &Database::connection()
{
    return m_connection;
}

bool Database::initialize()
{
    return initialize(defaultFilePath());
}

bool Database::initialize(const QString &filePath, const QString &connectOptions)
{
    // After one success, later calls return true without looking at the path or options they were
    // given. After a failure the flag is still false, so a later call goes through every step
    // again.
    if (m_initialized)
        return true;
    if (!openConnection(filePath, connectOptions))
        return false;
    if (!runMigrations())
        return false;
    // Must follow the migrations: the probe updates schema_version, and a missing table would fail
    // with another code and pass for a writable file.
    m_readOnly = probeReadOnly();
    m_initialized = true;
    return true;
}

bool Database::openConnection(const QString &filePath, const QString &connectOptions)
{
    // A failure to create the folder shows up as an open failure.
    QDir().mkpath(QFileInfo(filePath).absolutePath());

    m_connection = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    m_connection.setDatabaseName(filePath);
    // Connect options take effect only when the connection opens, so they have to be set before
    // open().
    m_connection.setConnectOptions(connectOptions);
    if (!m_connection.open()) {
        qCritical() << "Failed to open database:" << m_connection.lastError().text();
        return false;
    }

    // Nothing is written before the file is known to be this planner's, at a version this
    // build can bring up to date.
    if (!isSafeToMigrate(filePath) || !applyConnectionSettings()) {
        m_connection.close();
        return false;
    }
    // Background work writes in short steps and lets this connection in between them.
    WriteLockWait::install(m_connection, WriteLockWait::Role::Window);

    qInfo() << "Database opened at:" << filePath;
    return true;
}

bool Database::isSafeToMigrate(const QString &filePath)
{
    QSqlQuery query(m_connection);
    // SQLite reads the file's content only when first asked for it, so a file of some other kind
    // can open without error and be found out here.
    if (!query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"))) {
        if (sqliteCode(query.lastError()) == sqliteNotADatabase)
            qCritical() << "Failed to open database: not a Tandry database, left unchanged:"
                        << filePath;
        else
            qCritical() << "Failed to read database:" << query.lastError().text();
        return false;
    }
    QStringList tables;
    while (query.next())
        tables << query.value(0).toString();
    // A new file has no tables. One holding nothing but a version table without rows counts as new
    // too; if that table records a version, the planner tables are missing and the file is refused
    // below.
    const bool isEmpty = tables.isEmpty() || tables == QStringList{kVersionTable};
    if (isEmpty && schemaVersionOf(query) <= 0)
        return true;

    const bool hasPlannerTables =
        tables.contains(kVersionTable) &&
        std::all_of(kPlannerTables.begin(), kPlannerTables.end(),
                    [&tables](const char *name) { return tables.contains(QLatin1String(name)); });
    // A file lacking the version table or one of the planner tables gets 0 here, and so shares the
    // refusal of a file that has them all but records no version.
    const int version = hasPlannerTables ? schemaVersionOf(query) : 0;
    if (version < 0) {
        qCritical() << "Failed to read the schema version:" << query.lastError().text();
        return false;
    }
    if (version == 0) {
        qCritical() << "Failed to open database: not a Tandry database, left unchanged:"
                    << filePath;
        return false;
    }
    // With 12 migrations listed, a file at version 12 passes and has nothing left to apply, while
    // one at 13 is refused.
    if (version > int(kMigrations.size())) {
        qCritical().noquote()
            << QStringLiteral("Failed to open database: it comes from a newer version of Tandry "
                              "(schema %1, this version knows %2), left unchanged: \"%3\"")
                   .arg(version)
                   .arg(kMigrations.size())
                   .arg(filePath);
        return false;
    }
    return true;
}

bool Database::applyConnectionSettings()
{
    QSqlQuery pragma(m_connection);
    // A read-only file keeps its journal mode and can still be read.
    if (!pragma.exec(QStringLiteral("PRAGMA journal_mode=WAL")) &&
        sqliteCode(pragma.lastError()) != sqliteReadOnly) {
        qCritical() << "Failed to set up database:" << pragma.lastError().text();
        return false;
    }
    // SQLite keeps this setting per connection, not in the file, so it has to be made at every
    // open.
    if (!pragma.exec(QStringLiteral("PRAGMA foreign_keys=ON"))) {
        qCritical() << "Failed to set up database:" << pragma.lastError().text();
        return false;
    }
    return true;
}

bool Database::probeReadOnly()
{
    // A write that changes no row still needs write access; opening a transaction does not.
    QSqlQuery probe(m_connection);
    // Only the read-only code marks the file as read-only; a probe that fails for another reason,
    // such as a lock held elsewhere, counts as writable.
    if (probe.exec(QStringLiteral("UPDATE schema_version SET version = version WHERE 0")) ||
        sqliteCode(probe.lastError()) != sqliteReadOnly)
        return false;
    qWarning() << "Database is read-only: changes can't be saved";
    return true;
}

bool Database::runMigrations()
{
    // Read once before the loop. At version 10 the first ten entries are skipped and 11 and 12
    // applied. Outside a reset each migration commits by itself, so if 12 fails, 11 stays recorded
    // and the next start resumes at 12.
    const int current = currentSchemaVersion();
    if (current < 0) {
        qCritical() << "Failed to read the schema version:" << m_connection.lastError().text();
        return false;
    }
    for (int index = 0; index < int(kMigrations.size()); ++index) {
        // Positions give the versions, so new scripts go at the end of the list; inserting or
        // reordering entries would renumber those that existing files have already recorded.
        const int version = index + 1;
        if (current >= version)
            continue;

        const QString path = QString::fromLatin1(kMigrations[index]);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            qCritical() << "Failed to open migration file:" << path;
            return false;
        }
        const QString script = QString::fromUtf8(file.readAll());
        file.close();

        if (!applyMigration(version, script))
            return false;
        qInfo() << "Applied migration" << version;
    }
    return true;
}

bool Database::applyMigration(int version, const QString &script)
{
    if (!beginMigration()) {
        qCritical() << "Migration" << version
                    << "failed to begin:" << m_connection.lastError().text();
        return false;
    }

    // Created inside the first migration's transaction, so a failed first start leaves no
    // trace in the file.
    QStringList statements = {QString::fromLatin1(kCreateVersionTable)};
    statements += splitScript(script);
    // Qt's SQLite driver runs one statement per exec(), which is why the script is split up
    // beforehand.
    for (const QString &statement : statements) {
        QSqlQuery query(m_connection);
        if (!query.exec(statement)) {
            qCritical() << "Migration" << version << "failed:" << query.lastError().text();
            qCritical() << "Statement:" << statement;
            rollbackMigration();
            return false;
        }
    }

    {
        // The version row is written in the same transaction as the changes it stands for, so
        // neither can be saved without the other. The block destroys the query before the commit.
        QSqlQuery record(m_connection);
        record.prepare(QStringLiteral("INSERT INTO schema_version (version) VALUES (?)"));
        record.addBindValue(version);
        if (!record.exec()) {
            rollbackMigration();
            return false;
        }
    }

    if (!commitMigration()) {
        qCritical() << "Migration" << version
                    << "failed to commit:" << m_connection.lastError().text();
        // A commit that fails can leave the transaction open, so it is ended here.
        rollbackMigration();
        return false;
    }
    return true;
}

// 0 when there is no version table yet, -1 when it can't be read.
int Database::currentSchemaVersion()
{
    QSqlQuery query(m_connection);
    return schemaVersionOf(query);
}

bool Database::beginMigration()
{
    // SQLite does not nest transactions: a second BEGIN inside the reset's own would fail, whereas
    // a savepoint may be opened there.
    if (m_insideReset)
        return QSqlQuery(m_connection).exec(QStringLiteral("SAVEPOINT migration"));
    return m_connection.transaction();
}

bool Database::commitMigration()
{
    // Releasing hands the changes to the enclosing transaction; they become final only when
    // rebuildSchema commits.
    if (m_insideReset)
        return QSqlQuery(m_connection).exec(QStringLiteral("RELEASE SAVEPOINT migration"));
    return m_connection.commit();
}

void Database::rollbackMigration()
{
    if (m_insideReset) {
        QSqlQuery undo(m_connection);
        // Rolling back to a savepoint undoes the changes but leaves the savepoint open, so it
        // takes the release as well to remove it.
        undo.exec(QStringLiteral("ROLLBACK TO SAVEPOINT migration"));
        undo.exec(QStringLiteral("RELEASE SAVEPOINT migration"));
        return;
    }
    m_connection.rollback();
}

bool Database::resetAllData()
{
    if (!m_connection.isOpen())
        return false;

    // Copied into memory before anything is dropped, since user_settings is one of the tables the
    // reset drops.
    SettingsRows settings;
    if (!readSettings(settings))
        return false;

    // The pragma is a no-op inside a transaction, so it brackets the whole rebuild.
    QSqlQuery(m_connection).exec(QStringLiteral("PRAGMA foreign_keys=OFF"));
    // The result is kept rather than returned at once, so that foreign keys are switched on again
    // after a failure too.
    const bool rebuilt = rebuildSchema(settings);
    QSqlQuery(m_connection).exec(QStringLiteral("PRAGMA foreign_keys=ON"));
    return rebuilt;
}

bool Database::readSettings(SettingsRows &rows)
{
    QSqlQuery query(m_connection);
    if (!query.exec(QStringLiteral("SELECT key, value FROM user_settings"))) {
        qWarning() << "Database::resetAllData failed:" << query.lastError().text();
        return false;
    }
    while (query.next())
        rows.append({query.value(0).toString(), query.value(1).toString()});
    return true;
}

// Drops, migrations and the settings write-back share one transaction, so a failure anywhere
// leaves the file exactly as it was.
bool Database::rebuildSchema(const SettingsRows &settings)
{
    if (!m_connection.transaction()) {
        qWarning() << "Database::resetAllData failed:" << m_connection.lastError().text();
        return false;
    }

    m_insideReset = true;
    // The order matters, and the first failure skips the rest. Dropping schema_version makes the
    // current version read as 0, so runMigrations applies the whole list; the settings can go back
    // only once the migrations have created user_settings again.
    const bool rebuilt = dropAllTables() && runMigrations() && restoreSettings(settings);
    m_insideReset = false;

    if (rebuilt && m_connection.commit())
        return true;
    // With rebuilt true, this point is reached only when the commit itself failed.
    if (rebuilt)
        qWarning() << "Database::resetAllData failed:" << m_connection.lastError().text();
    m_connection.rollback();
    return false;
}

bool Database::dropAllTables()
{
    // IF EXISTS lets the reset also work on a file where some of these tables were never created.
    QSqlQuery query(m_connection);
    for (const char *table : kResetTables) {
        // Table names come from the fixed list above only.
        if (!query.exec(QStringLiteral("DROP TABLE IF EXISTS ") + QLatin1String(table))) {
            qWarning() << "Database::resetAllData failed:" << query.lastError().text();
            return false;
        }
    }
    return true;
}

bool Database::restoreSettings(const SettingsRows &settings)
{
    QSqlQuery query(m_connection);
    query.prepare(
        QStringLiteral("INSERT OR REPLACE INTO user_settings (key, value) VALUES (?, ?)"));
    // One prepared statement serves every row, with both values bound anew each time. OR REPLACE
    // lets a saved value win over a row with the same unique key that a migration put in.
    for (const auto &[key, value] : settings) {
        query.bindValue(0, key);
        query.bindValue(1, value);
        if (!query.exec()) {
            qWarning() << "Database::resetAllData failed:" << query.lastError().text();
            return false;
        }
    }
    return true;
}

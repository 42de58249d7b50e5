/*
 * Gives database tests a planner database in a temporary folder, a recording of log messages, and
 * raw SQL helpers that build fixture files and read results back. Fixtures are written through a
 * named connection of their own, removed before the helper returns, so a test can build an old
 * file and then open it as the planner's. The recording lives in globals because Qt's message
 * handler is a plain function.
 */
#include "tests/data/DataTestSupport.h"

#include "data/Database.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

namespace DataTest {

namespace {

QStringList g_messages;
QtMessageHandler g_previousHandler = nullptr;
int g_logDepth = 0;

// Nothing is passed on to the previous handler, so recorded messages stay out of the test output.
void recordMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    g_messages.append(message);
}

// Lines that are wholly comments go first, so a semicolon inside one cannot cut a statement: "--
// a; b" followed by "CREATE TABLE t(x);" gives one statement. Every other semicolon ends a
// statement, even inside a string literal or trigger body.
QStringList scriptStatements(const QString &resource)
{
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        qFatal("missing resource %s", qPrintable(resource));
    QStringList kept;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (!line.trimmed().startsWith(QLatin1String("--")))
            kept.append(line);
    }
    QStringList statements;
    for (const QString &piece : kept.join(QLatin1Char('\n')).split(QLatin1Char(';'))) {
        if (!piece.trimmed().isEmpty())
            statements.append(piece.trimmed());
    }
    return statements;
}

} // namespace

ScopedDatabase::ScopedDatabase()
    : m_path(m_dir.filePath(QStringLiteral("planner.db")))
{}

ScopedDatabase::~ScopedDatabase()
{
    close();
}

bool ScopedDatabase::open()
{
    // Keeps start-up messages quiet, or adds them to the log the caller already holds.
    MessageLog quiet;
    m_database = std::make_unique<Database>();
    return m_database->initialize(m_path);
}

void ScopedDatabase::close()
{
    if (!m_database)
        return;
    // The Database goes before its connection is removed, because Qt warns about removing one that
    // is still in use.
    m_database.reset();
    QSqlDatabase::removeDatabase(QString::fromLatin1(QSqlDatabase::defaultConnection));
}

Database &ScopedDatabase::database()
{
    // Without open() first, the caller gets a Database whose initialize() has not run yet.
    if (!m_database)
        m_database = std::make_unique<Database>();
    return *m_database;
}

QSqlDatabase &ScopedDatabase::connection()
{
    return database().connection();
}

// Nested logs share the outermost one's recording.
MessageLog::MessageLog()
{
    // An inner log takes the depth from 1 to 2 and leaves handler and messages alone; only the
    // drop from 1 to 0 restores the previous handler.
    if (g_logDepth++ > 0)
        return;
    g_messages.clear();
    g_previousHandler = qInstallMessageHandler(recordMessage);
}

MessageLog::~MessageLog()
{
    if (--g_logDepth == 0)
        qInstallMessageHandler(g_previousHandler);
}

QStringList MessageLog::messages() const
{
    return g_messages;
}

QStringList MessageLog::messagesStartingWith(const QString &prefix) const
{
    QStringList found;
    for (const QString &message : g_messages) {
        if (message.startsWith(prefix))
            found.append(message);
    }
    return found;
}

bool MessageLog::contains(const QString &text) const
{
    for (const QString &message : g_messages) {
        if (message.contains(text))
            return true;
    }
    return false;
}

void MessageLog::clear()
{
    g_messages.clear();
}

void execOnFile(const QString &path, const QStringList &statements)
{
    // The inner block destroys the query and the connection handle before removeDatabase() runs.
    const QString name = QStringLiteral("fixture");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open())
            qFatal("cannot open fixture %s", qPrintable(path));
        QSqlQuery query(db);
        for (const QString &statement : statements) {
            if (!query.exec(statement))
                qFatal("fixture statement failed: %s: %s", qPrintable(statement),
                       qPrintable(query.lastError().text()));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

void createDatabaseAtVersion(const QString &path, int version)
{
    const char *const scripts[] = {":/migrations/001_initial_schema.sql",
                                   ":/migrations/002_local_timestamps.sql",
                                   ":/migrations/003_tandry2.sql"};
    QStringList statements{QStringLiteral(
        "CREATE TABLE schema_version (version INTEGER PRIMARY KEY, applied_at TEXT NOT NULL "
        "DEFAULT (datetime('now')))")};
    // Version 2 runs the first two scripts and records rows 1 and 2; version 0 leaves an empty
    // version table. The version must not exceed the number of scripts listed.
    for (int n = 1; n <= version; ++n) {
        statements += scriptStatements(QString::fromLatin1(scripts[n - 1]));
        statements += QStringLiteral("INSERT INTO schema_version (version) VALUES (%1)").arg(n);
    }
    execOnFile(path, statements);
}

// Values bind to placeholders in order. A failed query and an empty result both return an invalid
// QVariant, but only the failure logs a warning.
QVariant scalar(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery query(db);
    query.prepare(sql);
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        qWarning("scalar query failed: %s", qPrintable(query.lastError().text()));
        return {};
    }
    return query.next() ? query.value(0) : QVariant();
}

// A failed query returns an empty list without a warning, just like one with no rows.
QList<QVariantList> rows(const QSqlDatabase &db, const QString &sql, int columns)
{
    QList<QVariantList> result;
    QSqlQuery query(db);
    if (!query.exec(sql))
        return result;
    while (query.next()) {
        QVariantList row;
        for (int c = 0; c < columns; ++c)
            row.append(query.value(c));
        result.append(row);
    }
    return result;
}

// An unknown table gives an empty list.
QStringList columnNames(const QSqlDatabase &db, const QString &table)
{
    QStringList names;
    for (const QVariantList &row :
         rows(db, QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(table), 1))
        names.append(row.first().toString());
    return names;
}

} // namespace DataTest

#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <memory>

class Database;

namespace DataTest {

// A Database on a fresh file in its own temporary folder. Releases Qt's default connection
// again on destruction, so the next fixture starts clean.
class ScopedDatabase
{
public:
    ScopedDatabase();
    ~ScopedDatabase();

    bool open();
    void close();
    Database &database();
    QSqlDatabase &connection();
    QString path() const { return m_path; }

private:
    QTemporaryDir m_dir;
    QString m_path;
    std::unique_ptr<Database> m_database;
};

// Records every message logged while it lives (and keeps them off the test output).
class MessageLog
{
public:
    MessageLog();
    ~MessageLog();

    QStringList messages() const;
    QStringList messagesStartingWith(const QString &prefix) const;
    bool contains(const QString &text) const;
    void clear();
};

// Writes a planner database file at the given schema version using the compiled-in scripts,
// the way an older build left it.
void createDatabaseAtVersion(const QString &path, int version);

// Runs statements on a side connection to the file (fixtures that the planner code never writes).
void execOnFile(const QString &path, const QStringList &statements);

// First column of the first row, invalid when there is none.
QVariant scalar(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {});
QList<QVariantList> rows(const QSqlDatabase &db, const QString &sql, int columns);
QStringList columnNames(const QSqlDatabase &db, const QString &table);

} // namespace DataTest

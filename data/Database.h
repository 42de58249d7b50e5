#pragma once

#include <QList>
#include <QObject>
#include <QPair>
#include <QSqlDatabase>
#include <QString>

// Owns the planner's one SQLite connection (Qt's default connection): opens the file in WAL
// mode with foreign keys on, brings the schema up to date and offers the factory reset.
class Database : public QObject
{
    Q_OBJECT

public:
    explicit Database(QObject *parent = nullptr);
    ~Database() override;

    static Database &instance();

    // The planner's database file name, "tandry_planner.db".
    static QString fileName();
    // fileName() in the writable application-data folder.
    static QString defaultFilePath();

    QSqlDatabase &connection();

    // Opens the default file and applies every missing migration; true once fully migrated.
    bool initialize();
    // Same on an explicit file (tests, tools), with SQLite connect options such as
    // "QSQLITE_OPEN_READONLY".
    bool initialize(const QString &filePath, const QString &connectOptions = {});

    // True when the file opened but refuses writes (a read-only file or folder): the planner
    // runs, and every change fails.
    bool isReadOnly() const { return m_readOnly; }

    // Empties every table but the key-value settings and restores the seed rows. All or
    // nothing: on false, data and settings are as they were.
    bool resetAllData();

private:
    using SettingsRows = QList<QPair<QString, QString>>;

    bool openConnection(const QString &filePath, const QString &connectOptions);
    bool isSafeToMigrate(const QString &filePath);
    bool applyConnectionSettings();
    bool probeReadOnly();
    bool runMigrations();
    bool applyMigration(int version, const QString &script);
    int currentSchemaVersion();

    bool beginMigration();
    bool commitMigration();
    void rollbackMigration();

    bool readSettings(SettingsRows &rows);
    bool rebuildSchema(const SettingsRows &settings);
    bool dropAllTables();
    bool restoreSettings(const SettingsRows &settings);

    QSqlDatabase m_connection;
    bool m_initialized = false;
    bool m_readOnly = false;
    // While a reset runs, its one transaction encloses the migrations, which then use
    // savepoints of their own.
    bool m_insideReset = false;
};

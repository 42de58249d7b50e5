// Times the JSON export, the JSON import and the daily backup on the shared large data set
// (50,000 events with reminders, 10,000 tasks), each beside a floor that does the same work in a
// minimal program straight on SQLite's C interface: the export reads every row and writes JSON,
// the import's floor empties the tables and inserts the same rows in one transaction (no JSON to
// read), the backup's floor is one "VACUUM INTO". Rounds alternate ours and the floor; figures
// are medians of the rounds and of the per-round ratios. The peak memory of the export and the
// import above what the process held before is set beside the size of the file.
// Run: bench_data_files [rounds (default 5)]
#include "bench/common/PlannerSeed.h"
#include "bench/common/Smoke.h"
#include "data/Database.h"
#include "data/SystemZone.h"
#include "maintenance/BackupManager.h"
#include "maintenance/DataManager.h"
#include "models/Clock.h"
#include "models/EventViewModel.h"
#include "resources/Resources.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <malloc.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Peak resident memory since the last reset, in KiB (Linux).
qint64 statusKiB(const char *field)
{
    // The field name is passed with its colon: VmRSS: reads what is resident now, VmHWM: the
    // highest value since the last reset.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // A line such as "VmHWM:   51234 kB" is cut after the field name, trimmed and split at the
        // space, which leaves 51234. An unreadable file or an absent field gives -1.
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Hands freed memory back first, so the peak that follows is the step's own.
void resetPeak()
{
    // Pages that malloc keeps after a free still count as resident. A step could reuse them
    // without raising the peak, and its need would look smaller than it is.
    malloc_trim(0);
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    // Writing 5 sets the kernel's peak value for this process back to its present resident size.
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

double median(std::vector<double> values)
{
    // Works on a copy, so the rounds keep their order. An even count takes the upper middle value,
    // and no values give 0.
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

double elapsedMs(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    // Measures until the call returns, so work that goes on elsewhere must be waited for inside
    // it; the export and import are wrapped in waitFor() for this reason.
    work();
    return timer.nsecsElapsed() / 1e6;
}

// The three lists grow together in round(), one entry a round, so equal indices belong to the same
// round.
struct Row
{
    const char *what;
    std::vector<double> ours;
    std::vector<double> floor;
    std::vector<double> ratios;
};

void print(const Row &row)
{
    QTextStream(stdout) << QStringLiteral("%1 %2 ms   floor %3 ms   x%4\n")
                               .arg(QLatin1String(row.what), -30)
                               .arg(median(row.ours), 9, 'f', 1)
                               .arg(median(row.floor), 9, 'f', 1)
                               .arg(median(row.ratios), 0, 'f', 2);
}

void round(Row &row, const std::function<void()> &ours, const std::function<void()> &floor)
{
    // Ours and the floor run back to back, so a slow spell of the machine tends to touch both and
    // cancels in the ratio. A floor time of 0 gives a ratio of 0 instead of a division by zero.
    const double a = elapsedMs(ours);
    const double b = elapsedMs(floor);
    row.ours.push_back(a);
    row.floor.push_back(b);
    row.ratios.push_back(b > 0 ? a / b : 0);
}

// The planner's own path to the end: the job on its thread and the signal back here.
bool waitFor(DataManager &manager, bool exporting, const std::function<bool()> &start)
{
    QEventLoop loop;
    bool ok = false;
    // Runs in this thread, as the loop is the connection's context object. It keeps the job's
    // result and then ends the loop.
    const auto finished = [&](bool success) {
        ok = success;
        loop.quit();
    };
    const QMetaObject::Connection connection =
        exporting ? QObject::connect(&manager, &DataManager::exportCompleted, &loop, finished)
                  : QObject::connect(&manager, &DataManager::importCompleted, &loop, finished);
    // The connection is made before the job starts, so its signal cannot be missed. A start that
    // returns false never enters the loop, which would otherwise wait for a signal that does not
    // come, and the result stays false.
    if (start())
        loop.exec();
    QObject::disconnect(connection);
    return ok;
}

using Connection = std::unique_ptr<sqlite3, decltype(&sqlite3_close)>;

Connection openRaw(const QString &path)
{
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    // SQLite keeps this setting for each connection and not in the file, so it has to be switched
    // on each time one is opened.
    sqlite3_exec(db, "PRAGMA foreign_keys=ON", nullptr, nullptr, nullptr);
    // sqlite3_close refuses to close while a statement is still open. Each function that prepares
    // one therefore finalizes it before its Connection goes out of scope.
    return Connection(db, sqlite3_close);
}

void appendJsonText(std::string &out, const unsigned char *text, int size)
{
    out += '"';
    for (int i = 0; i < size; ++i) {
        // Unsigned on purpose: bytes of UTF-8 from 0x80 up would be negative as signed char, fall
        // below 0x20 and be escaped as control characters. Here they pass through unchanged.
        const unsigned char c = text[i];
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else {
            out += char(c);
        }
    }
    out += '"';
}

// The minimal export: every row of every table as JSON, written as it is read.
void floorExport(const QString &databasePath, const QString &filePath)
{
    Connection db = openRaw(databasePath);
    FILE *file = std::fopen(QFile::encodeName(filePath).constData(), "wb");
    std::string out = "{\"_app\": \"TandryPlanner\", \"_version\": 1";
    // One read transaction around all tables gives them the same state of the database and spares
    // a lock for each SELECT.
    sqlite3_exec(db.get(), "BEGIN", nullptr, nullptr, nullptr);
    for (const QString &table : DataManager::exportOrder()) {
        // The comma can always come first, because the two header fields stand before the first
        // table.
        out += ",\n\"" + table.toStdString() + "\": [";
        sqlite3_stmt *select = nullptr;
        sqlite3_prepare_v2(db.get(), ("SELECT * FROM " + table.toStdString()).c_str(), -1, &select,
                           nullptr);
        const int columns = sqlite3_column_count(select);
        bool first = true;
        while (sqlite3_step(select) == SQLITE_ROW) {
            out += first ? "\n{" : ",\n{";
            first = false;
            for (int c = 0; c < columns; ++c) {
                out += c ? ", \"" : "\"";
                out += sqlite3_column_name(select, c);
                out += "\": ";
                switch (sqlite3_column_type(select, c)) {
                case SQLITE_NULL:
                    out += "null";
                    break;
                case SQLITE_INTEGER:
                    out += std::to_string(sqlite3_column_int64(select, c));
                    break;
                case SQLITE_FLOAT: {
                    char number[32];
                    // Seventeen significant digits are enough to read back the same double; 0.1 is
                    // written as 0.10000000000000001.
                    std::snprintf(number, sizeof number, "%.17g", sqlite3_column_double(select, c));
                    out += number;
                    break;
                }
                default:
                    appendJsonText(out, sqlite3_column_text(select, c),
                                   sqlite3_column_bytes(select, c));
                }
            }
            out += '}';
            // Writes the text out whenever it passes 256 KiB, checked after each row, so the
            // memory used does not grow with the size of the tables. What remains is written after
            // the last one.
            if (out.size() > 256 * 1024) {
                std::fwrite(out.data(), 1, out.size(), file);
                out.clear();
            }
        }
        sqlite3_finalize(select);
        out += "]";
    }
    sqlite3_exec(db.get(), "COMMIT", nullptr, nullptr, nullptr);
    out += "\n}\n";
    std::fwrite(out.data(), 1, out.size(), file);
    std::fclose(file);
}

// Every row of the carried tables, held as SQLite values for the import's floor.
struct TableRows
{
    // The finished statement with its columns named and one mark for each, such as INSERT INTO t
    // (a, b) VALUES (?, ?). The values in a row follow the same column order.
    std::string insert;
    std::vector<std::vector<sqlite3_value *>> rows;
};

std::vector<TableRows> readAllRows(const QString &databasePath)
{
    Connection db = openRaw(databasePath);
    std::vector<TableRows> tables;
    for (const QString &table : DataManager::insertOrder()) {
        TableRows rows;
        sqlite3_stmt *select = nullptr;
        sqlite3_prepare_v2(db.get(), ("SELECT * FROM " + table.toStdString()).c_str(), -1, &select,
                           nullptr);
        const int columns = sqlite3_column_count(select);
        std::string names;
        std::string marks;
        for (int c = 0; c < columns; ++c) {
            names += std::string(c ? ", " : "") + sqlite3_column_name(select, c);
            marks += c ? ", ?" : "?";
        }
        rows.insert =
            "INSERT INTO " + table.toStdString() + " (" + names + ") VALUES (" + marks + ")";
        while (sqlite3_step(select) == SQLITE_ROW) {
            std::vector<sqlite3_value *> row;
            // A value from sqlite3_column_value is valid only until the next step. The duplicate
            // stands by itself and stays usable after this connection is closed, which
            // floorImport() needs on its own connection.
            for (int c = 0; c < columns; ++c)
                row.push_back(sqlite3_value_dup(sqlite3_column_value(select, c)));
            rows.rows.push_back(std::move(row));
        }
        sqlite3_finalize(select);
        tables.push_back(std::move(rows));
    }
    return tables;
}

// The minimal import's SQL: one transaction that empties the tables and inserts every row.
void floorImport(const QString &databasePath, const std::vector<TableRows> &tables)
{
    Connection db = openRaw(databasePath);
    sqlite3_exec(db.get(), "BEGIN IMMEDIATE; PRAGMA defer_foreign_keys = ON", nullptr, nullptr,
                 nullptr);
    for (const QString &table : DataManager::deleteOrder())
        sqlite3_exec(db.get(), ("DELETE FROM " + table.toStdString()).c_str(), nullptr, nullptr,
                     nullptr);
    for (const TableRows &table : tables) {
        sqlite3_stmt *insert = nullptr;
        sqlite3_prepare_v2(db.get(), table.insert.c_str(), -1, &insert, nullptr);
        for (const auto &row : table.rows) {
            // SQLite numbers its parameters from 1 and the vector from 0. The reset after the step
            // makes the one prepared statement ready for the next row, whose values replace all
            // the old ones.
            for (size_t c = 0; c < row.size(); ++c)
                sqlite3_bind_value(insert, int(c) + 1, row[c]);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
    }
    sqlite3_exec(db.get(), "COMMIT", nullptr, nullptr, nullptr);
}

void floorBackup(const QString &databasePath, const QString &target)
{
    // VACUUM INTO fails when its target already holds data. The rounds use the same target, so the
    // copy from the round before has to go first.
    QFile::remove(target);
    Connection db = openRaw(databasePath);
    sqlite3_stmt *vacuum = nullptr;
    sqlite3_prepare_v2(db.get(), "VACUUM INTO ?", -1, &vacuum, nullptr);
    const QByteArray path = QFile::encodeName(target);
    sqlite3_bind_text(vacuum, 1, path.constData(), int(path.size()), SQLITE_TRANSIENT);
    sqlite3_step(vacuum);
    sqlite3_finalize(vacuum);
}

} // namespace

int main(int argc, char *argv[])
{
    SystemZone zone;
    QTemporaryDir profile;
    BenchSeed::usePrivateProfile(profile.path());
    tandryInitResources();
    QCoreApplication app(argc, argv);
    // An argument of 0, or one that is not a number, still gives one round, so the medians have
    // something to work on.
    const int rounds = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : BenchSmoke::pick(5, 1);
    const QString databasePath = profile.filePath(QStringLiteral("bench.db"));
    if (!Database::instance().initialize(databasePath))
        return 1;
    // Set before the seeding, so that whatever the seeding takes from the planner's clock is the
    // same on each run.
    Clock::setNow(QDateTime(QDate(2025, 6, 2), QTime(12, 0)));
    {
        EventViewModel seeder;
        BenchSeed::seed(seeder);
    }

    const QString exported = profile.filePath(QStringLiteral("export.json"));
    const QString floorFile = profile.filePath(QStringLiteral("floor.json"));
    DataManager manager;
    BackupManager backups(profile.filePath(QStringLiteral("backups")),
                          Database::instance().connection().connectionName());
    // Read once, after the seeding and before the memory is measured. Loading the rows is thus
    // outside the floor's time, and their memory belongs to what the process held before each
    // step.
    const std::vector<TableRows> rows = readAllRows(databasePath);

    // Memory above what the process held before each step, against the file's size.
    const auto peakAbove = [](const std::function<void()> &work) {
        // The order is part of the measurement: reset the peak, note the resident size, do the
        // work, then read the peak. Noting the size before the reset would include memory that
        // malloc_trim gives back.
        resetPeak();
        const qint64 before = statusKiB("VmRSS:");
        work();
        return statusKiB("VmHWM:") - before;
    };
    // An unmeasured first export. It creates the file that the imports read and whose size the
    // peaks are set against, and it takes the costs of a first run out of the measured one.
    waitFor(manager, true, [&] { return manager.exportToJson(exported); });
    const qint64 fileKiB = QFile(exported).size() / 1024;
    const qint64 exportPeak =
        peakAbove([&] { waitFor(manager, true, [&] { return manager.exportToJson(exported); }); });
    const qint64 importPeak = peakAbove(
        [&] { waitFor(manager, false, [&] { return manager.importFromJson(exported); }); });
    QTextStream(stdout) << QStringLiteral("peak memory above start: export %1 KiB (x%2 of the "
                                          "file), import %3 KiB (x%4 of the file)\n")
                               .arg(exportPeak)
                               .arg(double(exportPeak) / double(fileKiB), 0, 'f', 2)
                               .arg(importPeak)
                               .arg(double(importPeak) / double(fileKiB), 0, 'f', 2);

    Row exportRow{"JSON export", {}, {}, {}};
    Row importRow{"JSON import", {}, {}, {}};
    Row backupRow{"backup", {}, {}, {}};
    for (int i = 0; i < rounds; ++i) {
        round(
            exportRow,
            [&] { waitFor(manager, true, [&] { return manager.exportToJson(exported); }); },
            [&] { floorExport(databasePath, floorFile); });
        // Both sides replace the contents of the same database with the same seeded data, ours
        // from the JSON file and the floor from the rows held in memory. The next round therefore
        // starts from equal tables.
        round(
            importRow,
            [&] { waitFor(manager, false, [&] { return manager.importFromJson(exported); }); },
            [&] { floorImport(databasePath, rows); });
        // backupNow() is called without an event loop, so its time is what passes until it
        // returns.
        round(
            backupRow, [&] { backups.backupNow(); },
            [&] { floorBackup(databasePath, profile.filePath(QStringLiteral("floor.db"))); });
    }
    QTextStream(stdout) << "export file: " << fileKiB << " KiB (floor's "
                        << QFile(floorFile).size() / 1024 << " KiB), " << rounds << " rounds\n";
    print(exportRow);
    print(importRow);
    print(backupRow);

    return 0;
}

#pragma once

#include "data/BackgroundWork.h"

#include <QJsonArray>
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <atomic>
#include <functional>

class ExportReader;

// Moves all planner data in and out of one JSON file and erases it on request. Exports and
// imports read and write the file on a thread of their own, through a connection of their own,
// so the window keeps answering; each ends with its signal. One runs at a time.
//
// An import or an erase replaces everything. From the moment one is asked for until it ends,
// `replacing` is true: the window takes no edits, nothing else writes (see WriteGate), and a
// copy of the data it replaces is kept first under a name of its own in the backup folder.
class DataManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool busy READ isBusy NOTIFY busyChanged)
    Q_PROPERTY(bool replacing READ isReplacing NOTIFY replacingChanged)
    // What is happening, for the window's busy state ("Importing your data…").
    Q_PROPERTY(QString activity READ activity NOTIFY replacingChanged)
    // The step under way and how far it has come, 0 to 1, or -1 while that can't be known.
    Q_PROPERTY(QString step READ step NOTIFY progressChanged)
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)

public:
    // Where the copy of the data that an import or an erase replaces is kept, and what to tell
    // once one is there. No folder: no copy (a program without backups).
    struct SafetyCopies
    {
        QString folder;
        std::function<void()> written;
    };

    explicit DataManager(SafetyCopies copies = {}, QObject *parent = nullptr);
    ~DataManager() override;

    void setSafetyCopies(SafetyCopies copies) { m_safetyCopies = std::move(copies); }
    bool isBusy() const { return m_busy; }
    bool isReplacing() const { return m_replacing; }
    QString activity() const { return m_activity; }
    QString step() const { return m_step; }
    double progress() const { return m_progress; }

    // Each starts the work and returns true, or returns false at once for an empty path or
    // while another export, import or erase runs.
    Q_INVOKABLE bool exportToJson(const QString &filePath);
    Q_INVOKABLE bool importFromJson(const QString &filePath);
    Q_INVOKABLE bool resetAllData();
    Q_INVOKABLE QString openExportDialog();
    Q_INVOKABLE QString openImportDialog();

    // The 13 carried tables: in the order the export reads them, the order an import empties
    // them (children first) and the order it fills them (parents first).
    static const QStringList &exportOrder();
    static const QStringList &deleteOrder();
    static const QStringList &insertOrder();

    // A file larger than this is refused before it is read.
    static constexpr qint64 kMaxImportBytes = 256LL * 1024 * 1024;

    static bool tableToJsonArray(QSqlDatabase &connection, const QString &table, QJsonArray *rows);
    static bool insertJsonRows(QSqlDatabase &connection, const QString &table,
                               const QJsonArray &rows, QString *reason);
    // The same, for rows handed over one at a time: `next` gives the next row, or false after
    // the last one (with `reason` set when it could not be read).
    using NextRow = std::function<bool(QJsonValue *row, QString *reason)>;
    static bool insertJsonRows(QSqlDatabase &connection, const QString &table, const NextRow &next,
                               QString *reason);

signals:
    void exportCompleted(bool success, const QString &message);
    void importCompleted(bool success, const QString &message);
    void busyChanged();
    void replacingChanged();
    void progressChanged();

private:
    struct Outcome
    {
        Outcome(bool success = false, QString text = {}, QString copy = {})
            : ok(success)
            , message(std::move(text))
            , safetyCopy(std::move(copy))
        {}
        bool ok;
        QString message;
        QString safetyCopy; // the copy of the replaced data, when one was kept
    };
    // What a job on the worker reports while it runs; read by the window's thread.
    struct Progress
    {
        std::atomic_int step{0};
        std::atomic<qint64> done{0};
        std::atomic<qint64> total{0};
        std::atomic_bool quitting{false};
        bool stopped(const std::atomic_bool *stop) const { return stop->load() || quitting; }
    };
    enum Step { Waiting, Checking, Copying, Writing, Erasing };
    struct ImportJob;

    void setBusy(bool busy);
    void beginReplacing(const QString &activity, const QString &refusal,
                        std::function<void()> start);
    void endReplacing(Outcome outcome);
    void readProgress();
    void startImport(const QString &filePath);
    void startErase();
    Outcome eraseNow(const Outcome &copied);
    static Outcome runImport(const ImportJob &job, Progress *progress,
                             const std::atomic_bool *stop);
    static Outcome keepSafetyCopy(const QString &databasePath, const QString &folder, bool import,
                                  Progress *progress);
    static Outcome writeExportFile(const QString &databasePath, const QString &filePath,
                                   const std::atomic_bool *stop);
    static Outcome replaceAllData(QSqlDatabase &connection, const ExportReader &reader,
                                  Progress *progress, const std::atomic_bool *stop);
    static bool replaceTables(QSqlDatabase &connection, const ExportReader &reader,
                              Progress *progress, const std::atomic_bool *stop, QString *message);

    SafetyCopies m_safetyCopies;
    bool m_busy = false;
    bool m_replacing = false;
    QString m_activity;
    QString m_step;
    double m_progress = -1;
    QTimer m_progressTimer;
    // Declared before the work: a job may use it until the work has ended.
    Progress m_shared;
    // Last: it goes first, ending a running job before anything it may report to.
    BackgroundWork m_work;
};

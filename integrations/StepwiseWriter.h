#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QJsonArray>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <map>

class IntegrationStore;

// Writes a long run of import changes in short transactions, so that the window's saves get in
// between them, and still keeps the run all or nothing. Each step commits, with its writes, a
// note of how to undo them; the run's last step marks it finished together with its own writes,
// and the notes are then removed in short steps; a run that fails or is dropped undoes its
// steps, newest first. Notes that a killed run left behind are undone the next time (removed,
// when the run was marked finished). Undoing never overwrites the planner's own changes: a row
// that changed after the run wrote it (or whose reminders or steps did) is left as it is.
class StepwiseWriter
{
public:
    enum class Table { Tasks, Events };

    // The notes are settings named `notePrefix` and a step number, written through `store`,
    // which works on `database` too. The setting `finishedKey`, written with the run's last
    // writes, says that the notes left are of a finished run: they are only removed, a few at a
    // time, never undone.
    StepwiseWriter(QSqlDatabase &database, IntegrationStore &store, const QString &notePrefix,
                   const QString &finishedKey);
    ~StepwiseWriter();
    StepwiseWriter(const StepwiseWriter &) = delete;
    StepwiseWriter &operator=(const StepwiseWriter &) = delete;

    // One change of the run, made in the open step (opened first when none is): `write` returns
    // the new row's id, or whether it changed the row. What it changed is noted for undoing.
    // Nothing (-1, false) when the change was not made; the store has said why.
    int insert(Table table, const std::function<int()> &write);
    bool update(Table table, int id, const std::function<bool()> &write);
    bool remove(Table table, int id, const std::function<bool()> &write);

    // True once the run can't go on: a step could not begin or be committed, or a failure ended
    // its transaction. The steps committed before stay noted, to be undone.
    bool failed() const { return m_failed; }
    // True right after a change that committed its step: the caller may look whether to go on.
    bool stepJustEnded() const { return m_stepJustEnded; }

    // Commits the open step, if any, so that the window can get in while the caller prepares
    // its last writes. False when the run can't go on.
    bool endStep();

    // The run's last writes and the mark that it is finished, in one commit: from then on the
    // run is done, and its notes are removed in short steps (what a kill leaves of them goes the
    // next time). False: nothing of that step is kept, and the steps before are still to be
    // undone.
    // `stop` ends the removal of the notes early, leaving it for the next time.
    bool finish(const std::function<bool()> &lastWrites, const std::atomic_bool *stop = nullptr);

    // Undoes every noted step, newest first, each with the removal of its note in a transaction
    // of its own, letting the window in between; the notes of a finished run are only removed.
    // `stop` is asked between two steps and leaves the rest noted for the next time. False when
    // the rest could not be undone now.
    bool undo(const std::atomic_bool *stop = nullptr);
    // Rows that undoing put back or took away.
    int rowsUndone() const { return m_rowsUndone; }
    // True once a step of this run was committed: others may have read its rows.
    bool committedSteps() const { return m_stepNumber > 0; }

    // How long a step may write before it commits, and how many changes it holds at the least
    // and at the most: a run of a couple of dozen changes is written in one transaction unless
    // the window asks for the lock meanwhile. A step that the window waits for commits after
    // the change it is making, however short it is.
    static constexpr qint64 stepBudgetMs = 3;
    static constexpr int fewestStepChanges = 25;
    static constexpr int stepChanges = 400;

private:
    // One row of a table, every column, as read.
    struct Row
    {
        QString table;
        QStringList columns;
        QVariantList values;
    };
    using Image = QList<Row>;

    bool ensureStep();
    void afterChange();
    bool commitStep();
    bool commitOpenStep();
    // Undoes the open step and marks the run failed; false.
    bool failStep();
    void rollbackStep();
    bool transactionLost();
    bool exec(const char *statement);
    // Removes the notes of the finished run and then its mark, in short transactions.
    bool removeFinishedNotes(const std::atomic_bool *stop);

    // The row with the id, then, `withDependents`, what goes with it when it is deleted: a
    // task's steps (and theirs) and their reminders, an event's reminders and exceptions.
    Image imageOf(Table table, int id, bool withDependents);
    // The rows a select gives with `id` bound to each of its placeholders.
    Image rowsOf(const QString &sql, const QString &table, int id, int placeholders = 1);
    static QString hashOf(const Image &image);
    static QJsonArray toJson(const Image &image);
    Image fromJson(const QJsonArray &rows);
    bool insertRows(const Image &image);
    bool restoreRow(const Row &row);
    bool undoNote(const QString &key);
    bool undoEntry(const QJsonObject &entry);
    QStringList columnsOf(const QString &table);

    QSqlQuery &statement(const QString &sql);

    QSqlDatabase &m_database;
    IntegrationStore &m_store;
    QString m_notePrefix;
    QString m_finishedKey;
    bool m_open = false;
    bool m_failed = false;
    bool m_stepJustEnded = false;
    int m_stepNumber = 0;
    int m_stepChanges = 0;
    QElapsedTimer m_stepClock;
    // The window's looks for the lock when the step took it.
    quint64 m_windowLooksAtStart = 0;
    QJsonArray m_note;
    int m_rowsUndone = 0;
    QHash<QString, QStringList> m_columns;
    std::map<QString, QSqlQuery> m_statements;
    QHash<QString, QStringList> m_resultColumns;
};

#pragma once

#include <QHash>
#include <QMap>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include "data/Task.h"
#include "data/TaskRepository.h"

// The QML-facing task model ("taskVM"): the filtered, sorted list of top-level tasks, edits,
// steps, and the due-date queries of the calendar and home page.
class TaskViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariantList tasks READ tasks NOTIFY tasksChanged)
    Q_PROPERTY(int totalCount READ totalCount NOTIFY tasksChanged)
    Q_PROPERTY(int completedCount READ completedCount NOTIFY tasksChanged)
    Q_PROPERTY(
        QString filterCategory READ filterCategory WRITE setFilterCategory NOTIFY filterChanged)
    Q_PROPERTY(int filterPriority READ filterPriority WRITE setFilterPriority NOTIFY filterChanged)
    Q_PROPERTY(bool showCompleted READ showCompleted WRITE setShowCompleted NOTIFY filterChanged)
    Q_PROPERTY(QString sortBy READ sortBy WRITE setSortBy NOTIFY filterChanged)
    Q_PROPERTY(int revision READ revision NOTIFY tasksChanged)

public:
    explicit TaskViewModel(QObject *parent = nullptr);
    ~TaskViewModel() override;

    QVariantList tasks() const;
    int totalCount() const;
    int completedCount() const;
    QString filterCategory() const { return m_filterCategory; }
    void setFilterCategory(const QString &category);
    int filterPriority() const { return m_filterPriority; }
    void setFilterPriority(int priority);
    bool showCompleted() const { return m_showCompleted; }
    void setShowCompleted(bool show);
    QString sortBy() const { return m_sortBy; }
    void setSortBy(const QString &sortBy);
    int revision() const { return m_revision; }
    // All four list settings at once: one reload instead of one per changed setting.
    Q_INVOKABLE void setListOptions(const QString &category, int priority, const QString &sortBy,
                                    bool showCompleted);

    // Each change tells whether it was stored (the new id, or -1; true or false); one that was
    // not says why through operationFailed, so the screen that asked keeps what was typed.
    Q_INVOKABLE int createTask(const QVariantMap &data);
    Q_INVOKABLE bool updateTask(int id, const QVariantMap &data);
    // True too when the task was gone already.
    Q_INVOKABLE bool deleteTask(int id);
    Q_INVOKABLE bool toggleCompleted(int id);
    Q_INVOKABLE int addSubtask(int parentId, const QString &title);
    Q_INVOKABLE QVariantList subtasksFor(int parentId);
    Q_INVOKABLE double completionProgress(int parentId);
    Q_INVOKABLE QVariantMap getTask(int id);
    Q_INVOKABLE void refresh();
    Q_INVOKABLE QVariantList tasksDueOn(int year, int month, int day);
    // The first `count` of tasksDueOn's list ("tasks") and the list's length ("total"): a busy
    // day's tasks sit below its schedule, out of view, and turn into script objects only there.
    Q_INVOKABLE QVariantMap tasksDueOnHead(int year, int month, int day, int count);
    Q_INVOKABLE QVariantMap dueCountsForMonth(int year, int month);
    // dueCountsForMonth with each day's first `rowsPerDay` maps of tasksDueOn under "tasks",
    // from one read of the month.
    Q_INVOKABLE QVariantMap dueRowsForMonth(int year, int month, int rowsPerDay);
    // The open tasks overdue, then those due within `days` from today (none when negative), as
    // a list model (a DueSoonList) owned by the caller.
    Q_INVOKABLE QObject *dueSoon(int days) const;
    // How many tasks dueSoon(days) lists; counted once per change of the tasks or of the day.
    Q_INVOKABLE int dueSoonCount(int days) const;
    Q_INVOKABLE QVariantList courses() const;
    // The tasks page's rows and counts over this list (see TaskArrangement): `filter` is the
    // page's filter key, `hidden` maps the ids of tasks it hides to true, `today` is the day
    // ("yyyy-MM-dd") the due buckets count from. A new object, owned by the caller.
    Q_INVOKABLE QObject *arrange(const QString &filter, const QVariantMap &hidden,
                                 const QString &today) const;

signals:
    void tasksChanged();
    void filterChanged();
    void taskCompleted(int id);
    void taskCreated(int id);
    // A change the store refused, in words for the user.
    void operationFailed(const QString &message);

private:
    struct StepCounts
    {
        int total = 0;
        int completed = 0;
        bool operator==(const StepCounts &) const = default;
    };

    // The top-level tasks due on a day of a month: how many, how many open, and the positions
    // of the first `rowsPerDay` in tasksDueOn's order.
    struct DueDay
    {
        int total = 0;
        int open = 0;
        QList<qsizetype> first;
    };

    // Reads the top-level tasks again, then relists them; before anything has needed them all,
    // only announces the change.
    void reload();
    // Reads every top-level task the first time something needs them all (the tasks page, the
    // month view): Home's due queries answer from reads of their own until then.
    void loadOnce() const;
    void load();
    void readTopLevel();
    // Filters and sorts the tasks read last by the list settings.
    void listByOptions();
    // Keeps the maps of the tasks the last reload read that came back unchanged, so a reload
    // after one edit remakes one map, not thousands.
    void carryMaps(const QList<Task> &before, QList<QVariantMap> &&beforeMaps,
                   QList<StepCounts> &&beforeSteps);
    // Lists the tasks again by the list settings; counts as a reload.
    void relist();
    bool passesFilters(const Task &task) const;
    void sortListed(QList<qsizetype> &positions) const;
    static QVariantMap taskToMap(const Task &task, const StepCounts &steps);
    Task taskFromMap(const QVariantMap &map) const;
    QVariantList toMaps(const QList<Task> &tasks) const;
    StepCounts stepCountsOf(int taskId) const;
    // Step counts of the given tasks (of every task when none is given) that have steps, in
    // one grouped statement.
    QHash<int, StepCounts> stepCounts(const QList<int> &parentIds) const;
    // Per day of the month, the tasks at these positions of `rows`, given in tasksDueOn's order.
    static QMap<int, DueDay> dueDaysOf(const QList<Task> &rows, const QList<qsizetype> &due,
                                       int rowsPerDay);
    // Per-day counts of a month with each day's first `rowsPerDay` maps; counts alone when
    // `rowsPerDay` is negative.
    QVariantMap dueMonth(int year, int month, int rowsPerDay) const;
    // The maps of a bucket's tasks for the tasks page's list (see arrange), read from the store.
    QVariantList bucketMaps(TaskListing::Bucket bucket, const QDate &today,
                            const TaskListing::Filter &filter, const QList<int> &hidden, int offset,
                            int count) const;
    // The same read from the store alone, before the whole list has been read.
    QVariantMap storedDueMonth(const QDate &first, const QDate &last, int rowsPerDay) const;
    // A day's entry of a month read: its numbers and, unless `shown` is negative, the next
    // `shown` of `maps` from `next` on.
    static QVariantMap dueDayMap(int total, int open, const QVariantList &maps, qsizetype &next,
                                 qsizetype shown);
    // Reads the step counts of every task the first time a map needs them after a reload.
    void readStepsOnce() const;
    // The map of the top-level task at that position, made once per reload.
    const QVariantMap &topLevelMap(qsizetype position) const;
    // Whether the map kept at that position was made from these step counts.
    bool keptMapHolds(qsizetype position, const StepCounts &steps) const;
    QVariantList topLevelMaps(const QList<qsizetype> &positions) const;
    // The top-level tasks a due query looks through: every task when they have been read, else
    // the stored ones due from `from` through `to`, read into `storage`.
    const QList<Task> &dueCandidates(const QDate &from, const QDate &to,
                                     QList<Task> &storage) const;
    // Maps of the tasks at these positions of `rows`, made the way every task map is.
    QVariantList dueMaps(const QList<Task> &rows, const QList<qsizetype> &positions) const;
    // Positions in `rows` of the tasks due from `from` through `to`.
    static QList<qsizetype> dueBetween(const QList<Task> &rows, const QDate &from, const QDate &to);
    // The same positions in tasksDueOn's order; from m_topLevel, a slice of m_dueOrder.
    QList<qsizetype> dueInOrder(const QList<Task> &rows, const QDate &from, const QDate &to) const;
    // Sorts positions in tasksDueOn's order: by day, due time (untimed last), manual order.
    static void sortAsDue(const QList<Task> &rows, QList<qsizetype> &positions);

    TaskRepository m_repository;
    // Whether m_topLevel has been read: until then the due queries read what they show.
    bool m_loaded = false;
    // Every top-level task as of the last reload, in stored order. The due-date queries answer
    // from it: every change of tasks goes through a reload (the importers and the data import
    // call refresh), so it is what the database holds.
    QList<Task> m_topLevel;
    QList<qsizetype> m_listed; // positions in m_topLevel: the filtered, sorted list
    // Positions in m_topLevel of the tasks with a due date, in tasksDueOn's order: the month
    // view asks for a day and a month at every switch. Made when first needed after a reload.
    mutable QList<qsizetype> m_dueOrder;
    mutable bool m_dueOrderMade = false;
    // Made when first needed after a reload: a reload nobody reads costs no maps.
    mutable QHash<int, StepCounts> m_steps;
    mutable bool m_stepsRead = false;
    mutable QList<QVariantMap> m_maps;
    // The step counts each of m_maps was made with: a carried map is kept only while they hold.
    mutable QList<StepCounts> m_mapSteps;
    mutable QVariantList m_tasks;
    mutable bool m_tasksStale = false;
    int m_totalCount = 0;
    int m_completedCount = 0;
    QString m_filterCategory;
    int m_filterPriority = -1;
    bool m_showCompleted = false;
    QString m_sortBy = QStringLiteral("sortOrder");
    int m_revision = 0;
    // Home's due list and its count ask for the same tasks: they share this read.
    struct DueSoonRead
    {
        bool read = false;
        QDate today;
        int days = 0;
        int count = 0;
    };
    // dueSoonCount(days), counted once per change of the tasks or of the day.
    mutable DueSoonRead m_dueSoon;
};

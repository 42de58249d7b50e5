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

    QVariantList tasks() const { return m_tasks; }
    int totalCount() const { return m_totalCount; }
    int completedCount() const { return m_completedCount; }
    QString filterCategory() const { return m_filterCategory; }
    void setFilterCategory(const QString &category);
    int filterPriority() const { return m_filterPriority; }
    void setFilterPriority(int priority);
    bool showCompleted() const { return m_showCompleted; }
    void setShowCompleted(bool show);
    QString sortBy() const { return m_sortBy; }
    void setSortBy(const QString &sortBy);
    int revision() const { return m_revision; }

    Q_INVOKABLE void createTask(const QVariantMap &data);
    Q_INVOKABLE void updateTask(int id, const QVariantMap &data);
    Q_INVOKABLE void deleteTask(int id);
    Q_INVOKABLE void toggleCompleted(int id);
    Q_INVOKABLE void addSubtask(int parentId, const QString &title);
    Q_INVOKABLE QVariantList subtasksFor(int parentId);
    Q_INVOKABLE double completionProgress(int parentId);
    Q_INVOKABLE QVariantMap getTask(int id);
    Q_INVOKABLE void refresh();
    Q_INVOKABLE QVariantList tasksDueOn(int year, int month, int day);
    Q_INVOKABLE QVariantMap dueCountsForMonth(int year, int month);
    // dueCountsForMonth with each day's first `rowsPerDay` maps of tasksDueOn under "tasks",
    // from one read of the month.
    Q_INVOKABLE QVariantMap dueRowsForMonth(int year, int month, int rowsPerDay);
    Q_INVOKABLE QVariantList dueSoon(int days);
    Q_INVOKABLE QVariantList courses() const;

signals:
    void tasksChanged();
    void filterChanged();
    void taskCompleted(int id);
    void taskCreated(int id);

private:
    struct StepCounts
    {
        int total = 0;
        int completed = 0;
    };

    // The top-level tasks due on a day of a month: how many, how many open, and the first
    // `rowsPerDay` in tasksDueOn's order.
    struct DueDay
    {
        int total = 0;
        int open = 0;
        QList<Task> first;
    };

    void reload();
    bool passesFilters(const Task &task) const;
    void sortTasks(QList<Task> &tasks) const;
    QVariantMap taskToMap(const Task &task, const StepCounts &steps) const;
    Task taskFromMap(const QVariantMap &map) const;
    QVariantList toMaps(const QList<Task> &tasks) const;
    StepCounts stepCountsOf(int taskId) const;
    // Step counts of the given tasks (of every task when none is given) that have steps, in
    // one grouped statement.
    QHash<int, StepCounts> stepCounts(const QList<int> &parentIds) const;
    QMap<int, DueDay> dueDaysOf(int year, int month, int rowsPerDay) const;

    TaskRepository m_repository;
    QVariantList m_tasks;
    int m_totalCount = 0;
    int m_completedCount = 0;
    QString m_filterCategory;
    int m_filterPriority = -1;
    bool m_showCompleted = false;
    QString m_sortBy = QStringLiteral("sortOrder");
    int m_revision = 0;
};

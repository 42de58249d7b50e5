#pragma once

#include "data/DueTask.h"
#include "data/Task.h"
#include "data/TaskListing.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QSqlDatabase>

#include <functional>
#include <optional>

class QSqlQuery;

// A day's due top-level tasks: how many, how many of them open, and the first few.
struct DueHead
{
    int total = 0;
    int open = 0;
    QList<Task> first;
};

// Reads and writes table tasks. Imported origin columns (source, external id, url, course)
// are read but never written here.
class TaskRepository
{
public:
    // Where "today" comes from. The data layer sits below the planner's clock, so the model
    // hands that clock in; without one the system date is used.
    using TodaySource = std::function<QDate()>;

    explicit TaskRepository(QSqlDatabase &db, TodaySource today = {});

    int create(const Task &task);
    bool update(const Task &task);
    bool remove(int id);
    bool setCompleted(int id, bool completed);
    bool updateSortOrder(int id, int sortOrder);

    QList<Task> findAll() const;
    std::optional<Task> findById(int id) const;
    QList<Task> findOverdue() const;
    QList<Task> findSubtasks(int parentId) const;
    QList<Task> findTopLevel() const;
    QList<Task> findByDueDate(const QDate &date) const;
    QList<Task> findByCategory(int categoryId) const;
    QList<Task> findByPriority(int priority) const;
    QList<Task> findDueBetween(const QDate &from, const QDate &to) const;
    // Each day from `from` through `to` with top-level tasks due: their numbers and the first
    // `rows` of them in findDueBetween's order. Whole rows are read only for those.
    QMap<QDate, DueHead> findFirstDue(const QDate &from, const QDate &to, int rows) const;
    // The same for one day.
    DueHead findFirstDueOn(const QDate &day, int rows) const;
    // The open top-level tasks due from `from` through `to` (a date that can't be read is left
    // out), as much as a due list shows of them, `count` from `offset` in the due list's order:
    // those due before `today` by day and manual order, then the rest by day, due time (the
    // untimed last) and manual order; the id settles ties.
    QList<DueTask> findOpenDue(const QDate &from, const QDate &to, const QDate &today, int offset,
                               int count) const;
    // How many tasks findOpenDue lists, from the list index alone.
    int countOpenDue(const QDate &from, const QDate &to) const;
    // The tasks page's list (see TaskListing), every read leaving out the tasks in `hidden`.
    // Per category (-1: none) of the open top-level tasks, how many fall in each bucket seen
    // from `today`.
    QMap<int, TaskListing::OpenCounts> tallyOpenByCategory(const QDate &today,
                                                           const QList<int> &hidden) const;
    // The same per class, for the tasks that have one.
    QMap<QString, TaskListing::OpenCounts> tallyOpenByCourse(const QDate &today,
                                                             const QList<int> &hidden) const;
    int countDone(const QList<int> &hidden) const;
    // The tasks of a bucket that the filter keeps, in the list's order (an open bucket by due
    // date, then manual order; Done the most recently completed first), from `offset` on, at
    // most `count` of them.
    QList<Task> findInBucket(TaskListing::Bucket bucket, const QDate &today,
                             const TaskListing::Filter &filter, const QList<int> &hidden,
                             int offset, int count) const;
    int subtaskCount(int parentId) const;
    int completedSubtaskCount(int parentId) const;

private:
    static Task mapRow(const QSqlQuery &query);
    static QVariantList writableValues(const Task &task);
    QList<Task> findWhere(const QString &clause, const QVariantList &values,
                          const char *where) const;
    int count(const QString &sql, int parentId, const char *where) const;
    // Open tasks per group (the first column) and bucket, from rows of a group, a due date and
    // a count.
    template <typename Key>
    QMap<Key, TaskListing::OpenCounts> tally(const QString &sql, const QVariantList &values,
                                             const QDate &today, const char *where) const;

    QSqlDatabase &m_db;
    TodaySource m_today;
};

#pragma once

#include "data/DueTask.h"
#include "data/Task.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>

#include <functional>
#include <optional>

class QSqlQuery;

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
    // The open top-level tasks due from `from` through `to`, as much as a due list shows of
    // them, in no particular order.
    QList<DueTask> findOpenDue(const QDate &from, const QDate &to) const;
    int subtaskCount(int parentId) const;
    int completedSubtaskCount(int parentId) const;

private:
    static Task mapRow(const QSqlQuery &query);
    static QVariantList writableValues(const Task &task);
    QList<Task> findWhere(const QString &clause, const QVariantList &values,
                          const char *where) const;
    int count(const QString &sql, int parentId, const char *where) const;

    QSqlDatabase &m_db;
    TodaySource m_today;
};

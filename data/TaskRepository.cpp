#include "data/TaskRepository.h"

#include "data/SqlValues.h"

#include <QSqlQuery>
#include <QVariant>

using namespace SqlValues;

namespace {

const QString kSelect = QStringLiteral(
    "SELECT id, title, description, is_completed, completed_at, due_date, due_time, priority, "
    "category_id, parent_task_id, sort_order, tags, notes, source, external_id, url, course "
    "FROM tasks ");

const QString kOpenFirst = QStringLiteral(" ORDER BY is_completed ASC, sort_order ASC");
// A missing time sorts as "99:99", after every real time of the day. The id settles ties, so a
// day reads the same alone as within its month.
const QString kDueOrder = QStringLiteral(
    " ORDER BY due_date ASC, COALESCE(due_time, '99:99') ASC, sort_order ASC, id ASC");

QVariant completionText(const QDateTime &completedAt)
{
    return completedAt.isValid() ? QVariant(completedAt.toString(Qt::ISODate)) : QVariant();
}

// Either the ISO form or SQLite's "yyyy-MM-dd HH:mm:ss"; no zone means local time.
QDateTime readCompletion(const QVariant &value)
{
    if (value.isNull())
        return {};
    QString text = value.toString();
    if (text.size() > 10 && text.at(10) == QLatin1Char(' '))
        text[10] = QLatin1Char('T');
    return QDateTime::fromString(text, Qt::ISODate);
}

} // namespace

TaskRepository::TaskRepository(QSqlDatabase &db, TodaySource today)
    : m_db(db)
    , m_today(today ? std::move(today) : TodaySource(&QDate::currentDate))
{}

QVariantList TaskRepository::writableValues(const Task &task)
{
    return {task.title,
            textOrNull(task.description),
            task.isCompleted ? 1 : 0,
            completionText(task.completedAt),
            dateOrNull(task.dueDate),
            textOrNull(task.dueTime),
            task.priority,
            idOrNull(task.categoryId),
            idOrNull(task.parentTaskId),
            task.sortOrder,
            textOrNull(task.tags),
            textOrNull(task.notes)};
}

int TaskRepository::create(const Task &task)
{
    return insertRow(
        m_db,
        QStringLiteral(
            "INSERT INTO tasks (title, description, is_completed, completed_at, due_date, "
            "due_time, priority, category_id, parent_task_id, sort_order, tags, notes) VALUES (?, "
            "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        writableValues(task), "TaskRepository::create");
}

bool TaskRepository::update(const Task &task)
{
    return changeRows(
        m_db,
        QStringLiteral(
            "UPDATE tasks SET title = ?, description = ?, is_completed = ?, completed_at = ?, "
            "due_date = ?, due_time = ?, priority = ?, category_id = ?, parent_task_id = ?, "
            "sort_order = ?, tags = ?, notes = ?, updated_at = datetime('now') WHERE id = ?"),
        writableValues(task) << task.id, "TaskRepository::update");
}

bool TaskRepository::remove(int id)
{
    return changeRows(m_db, QStringLiteral("DELETE FROM tasks WHERE id = ?"), {id},
                      "TaskRepository::remove");
}

bool TaskRepository::setCompleted(int id, bool completed)
{
    return changeRows(m_db,
                      completed
                          ? QStringLiteral("UPDATE tasks SET is_completed = 1, completed_at = "
                                           "datetime('now'), updated_at = datetime('now') "
                                           "WHERE id = ?")
                          : QStringLiteral("UPDATE tasks SET is_completed = 0, completed_at = "
                                           "NULL, updated_at = datetime('now') WHERE id = ?"),
                      {id}, "TaskRepository::setCompleted");
}

bool TaskRepository::updateSortOrder(int id, int sortOrder)
{
    return changeRows(
        m_db,
        QStringLiteral(
            "UPDATE tasks SET sort_order = ?, updated_at = datetime('now') WHERE id = ?"),
        {sortOrder, id}, "TaskRepository::updateSortOrder");
}

Task TaskRepository::mapRow(const QSqlQuery &query)
{
    Task task;
    task.id = query.value(0).toInt();
    task.title = text(query.value(1));
    task.description = text(query.value(2));
    task.isCompleted = query.value(3).toInt() != 0;
    task.completedAt = readCompletion(query.value(4));
    task.dueDate = date(query.value(5));
    task.dueTime = text(query.value(6));
    task.priority = query.value(7).toInt();
    task.categoryId = idOr(query.value(8), -1);
    task.parentTaskId = idOr(query.value(9), -1);
    task.sortOrder = query.value(10).toInt();
    task.tags = text(query.value(11));
    task.notes = text(query.value(12));
    task.source = text(query.value(13));
    task.externalId = text(query.value(14));
    task.url = text(query.value(15));
    task.course = text(query.value(16));
    return task;
}

QList<Task> TaskRepository::findWhere(const QString &clause, const QVariantList &values,
                                      const char *where) const
{
    return selectRows<Task>(m_db, kSelect + clause, values, where, mapRow);
}

QList<Task> TaskRepository::findAll() const
{
    return findWhere(kOpenFirst, {}, "TaskRepository::findAll");
}

std::optional<Task> TaskRepository::findById(int id) const
{
    return selectOne<Task>(m_db, kSelect + QStringLiteral("WHERE id = ?"), {id},
                           "TaskRepository::findById", mapRow);
}

QList<Task> TaskRepository::findOverdue() const
{
    // Today in the user's own calendar, in the stored "yyyy-MM-dd" form.
    return findWhere(QStringLiteral("WHERE due_date < ? AND is_completed = 0 "
                                    "ORDER BY due_date ASC, sort_order ASC"),
                     {dateText(m_today())}, "TaskRepository::findOverdue");
}

QList<Task> TaskRepository::findSubtasks(int parentId) const
{
    return findWhere(QStringLiteral("WHERE parent_task_id = ? ORDER BY sort_order ASC"), {parentId},
                     "TaskRepository::findSubtasks");
}

QList<Task> TaskRepository::findTopLevel() const
{
    return findWhere(QStringLiteral("WHERE parent_task_id IS NULL") + kOpenFirst, {},
                     "TaskRepository::findTopLevel");
}

QList<Task> TaskRepository::findByDueDate(const QDate &date) const
{
    return findWhere(QStringLiteral("WHERE due_date = ?") + kOpenFirst, {dateOrNull(date)},
                     "TaskRepository::findByDueDate");
}

QList<Task> TaskRepository::findByCategory(int categoryId) const
{
    return findWhere(QStringLiteral("WHERE category_id = ?") + kOpenFirst, {categoryId},
                     "TaskRepository::findByCategory");
}

QList<Task> TaskRepository::findByPriority(int priority) const
{
    return findWhere(QStringLiteral("WHERE priority = ?") + kOpenFirst, {priority},
                     "TaskRepository::findByPriority");
}

QList<Task> TaskRepository::findDueBetween(const QDate &from, const QDate &to) const
{
    // A day or a month: the due date's index finds its few rows. The unary + keeps SQLite from
    // the parent's index, which it takes for as selective yet holds every top-level task.
    return findWhere(QStringLiteral("WHERE +parent_task_id IS NULL AND due_date >= ? AND due_date "
                                    "<= ?") +
                         kDueOrder,
                     {dateOrNull(from), dateOrNull(to)}, "TaskRepository::findDueBetween");
}

QList<DueTask> TaskRepository::findOpenDue(const QDate &from, const QDate &to) const
{
    // The unary plus keeps SQLite off the parent index, which would visit every top-level task;
    // the due-date index visits only those due by the end of the range.
    return selectRows<DueTask>(
        m_db,
        QStringLiteral("SELECT id, sort_order, due_date, due_time, title, course, url FROM tasks "
                       "WHERE +parent_task_id IS NULL AND is_completed = 0 AND due_date >= ? AND "
                       "due_date <= ?"),
        {dateOrNull(from), dateOrNull(to)}, "TaskRepository::findOpenDue",
        [](const QSqlQuery &query) {
            return DueTask{query.value(0).toInt(), query.value(1).toInt(), date(query.value(2)),
                           text(query.value(3)),   text(query.value(4)),   text(query.value(5)),
                           text(query.value(6))};
        });
}

int TaskRepository::count(const QString &sql, int parentId, const char *where) const
{
    return selectValue(m_db, sql, {parentId}, where, 0).toInt();
}

int TaskRepository::subtaskCount(int parentId) const
{
    return count(QStringLiteral("SELECT COUNT(*) FROM tasks WHERE parent_task_id = ?"), parentId,
                 "TaskRepository::subtaskCount");
}

int TaskRepository::completedSubtaskCount(int parentId) const
{
    return count(
        QStringLiteral("SELECT COUNT(*) FROM tasks WHERE parent_task_id = ? AND is_completed = 1"),
        parentId, "TaskRepository::completedSubtaskCount");
}

#include "data/TaskRepository.h"

#include "data/SqlValues.h"

#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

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

// Each day with top-level tasks due in a run of days, with their numbers, counted from the
// due order's index; the first few of each day in kDueOrder's order, its timed ones and its
// untimed ones each taken in the index's order and merged, are then read whole. Bound values:
// the first and the last day, the rows per day three times.
const QString kFirstDue = QStringLiteral(
    "WITH counted(day, total, open) AS MATERIALIZED (SELECT due_date, COUNT(*), "
    "SUM(COALESCE(is_completed, 0) = 0) FROM tasks WHERE +parent_task_id IS NULL AND due_date >= "
    "? AND due_date <= ? GROUP BY due_date) "
    "SELECT id, title, description, is_completed, completed_at, due_date, due_time, priority, "
    "category_id, parent_task_id, sort_order, tags, notes, source, external_id, url, course, "
    "c.total, c.open FROM counted c JOIN tasks ON id IN (SELECT id FROM (SELECT * FROM ("
    "SELECT * FROM (SELECT id, due_time, sort_order FROM tasks WHERE +parent_task_id IS NULL AND "
    "due_date = c.day AND due_time IS NOT NULL ORDER BY due_time, sort_order, id LIMIT ?) "
    "UNION ALL SELECT * FROM (SELECT id, due_time, sort_order FROM tasks WHERE +parent_task_id "
    "IS NULL AND due_date = c.day AND due_time IS NULL ORDER BY sort_order, id LIMIT ?)) ORDER BY "
    "COALESCE(due_time, '99:99'), sort_order, id LIMIT ?)) "
    "ORDER BY c.day, COALESCE(due_time, '99:99'), sort_order, id");

// The tasks page's list. Its open tasks go by the due order of idx_tasks_listed, whose columns
// the terms below read; the terms of a class read idx_tasks_course, whose WHERE term kWithCourse
// repeats word for word. A due date counts as one when it has the stored form's length: reading
// any other text gives no due date.
const QString kListedOpen = QStringLiteral("WHERE parent_task_id IS NULL AND is_completed = 0 ");
const QString kListedDone = QStringLiteral("WHERE parent_task_id IS NULL AND is_completed <> 0 ");
const QString kWithCourse = QStringLiteral("course IS NOT NULL AND course <> ''");
const QString kOpenOrder = QStringLiteral(" ORDER BY due_date, sort_order, id");
const QString kUndatedOrder = QStringLiteral(" ORDER BY sort_order, id");
// The most recently completed first; ties keep the list's due order.
const QString kDoneOrder = QStringLiteral(
    " ORDER BY COALESCE(replace(completed_at, ' ', 'T'), '') DESC, CASE WHEN length(due_date) = "
    "10 THEN 0 ELSE 1 END, CASE WHEN length(due_date) = 10 THEN due_date END, sort_order, id");

// The first days of the buckets after Overdue, as stored texts: today, tomorrow, and the last
// days of This week and This month.
struct BucketDays
{
    QString today;
    QString tomorrow;
    QString week;
    QString month;
};

BucketDays bucketDays(const QDate &today)
{
    return {dateText(today), dateText(today.addDays(1)), dateText(today.addDays(7)),
            dateText(today.addDays(30))};
}

// The term that keeps an open bucket's tasks, appending its values.
QString bucketTerm(TaskListing::Bucket bucket, const BucketDays &days, QVariantList &values)
{
    using namespace TaskListing;
    switch (bucket) {
    case Overdue:
        values << days.today;
        return QStringLiteral("(length(due_date) = 10 AND due_date < ?)");
    case Today:
        values << days.today;
        return QStringLiteral("(due_date = ?)");
    case Tomorrow:
        values << days.tomorrow;
        return QStringLiteral("(due_date = ?)");
    case ThisWeek:
        values << days.tomorrow << days.week;
        return QStringLiteral("(length(due_date) = 10 AND due_date > ? AND due_date <= ?)");
    case ThisMonth:
        values << days.week << days.month;
        return QStringLiteral("(length(due_date) = 10 AND due_date > ? AND due_date <= ?)");
    case Later:
        values << days.month;
        return QStringLiteral("(length(due_date) = 10 AND due_date > ?)");
    case Someday:
    case Done:
        break;
    }
    return QStringLiteral("(due_date IS NULL OR length(due_date) <> 10)");
}

// The open bucket of a stored due date, as bucketTerm() tells it.
TaskListing::Bucket bucketOf(const QVariant &dueDate, const BucketDays &days)
{
    using namespace TaskListing;
    const QString due = dueDate.isNull() ? QString() : dueDate.toString();
    if (due.size() != 10)
        return Someday;
    if (due < days.today)
        return Overdue;
    if (due == days.today)
        return Today;
    if (due == days.tomorrow)
        return Tomorrow;
    if (due <= days.week)
        return ThisWeek;
    return due <= days.month ? ThisMonth : Later;
}

QString hiddenTerm(const QList<int> &hidden, QVariantList &values)
{
    if (hidden.isEmpty())
        return {};
    for (const int id : hidden)
        values << id;
    return QStringLiteral("AND id NOT IN (") +
           QStringList(hidden.size(), QStringLiteral("?")).join(QLatin1Char(',')) +
           QStringLiteral(") ");
}

QString filterTerm(const TaskListing::Filter &filter, QVariantList &values)
{
    switch (filter.kind) {
    case TaskListing::Filter::Category:
        if (filter.category < 0)
            return QStringLiteral("AND category_id IS NULL ");
        values << filter.category;
        return QStringLiteral("AND category_id = ? ");
    case TaskListing::Filter::Course:
        values << filter.course;
        return QStringLiteral("AND ") + kWithCourse + QStringLiteral(" AND course = ? ");
    case TaskListing::Filter::All:
        break;
    }
    return {};
}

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

// The open top-level tasks due in a range, through the list index (idx_tasks_listed) in due
// date order. A date not in the stored form, or not in the calendar (SQLite's date() keeps
// "2025-02-30" as it is, and moves it on only when a step is added), is left out, as a list
// that reads it would.
const QString kOpenDue = QStringLiteral(
    "FROM tasks WHERE parent_task_id IS NULL AND is_completed = 0 AND due_date >= ? AND "
    "due_date <= ? AND date(due_date, '+0 days') = due_date ");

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

DueHead TaskRepository::findFirstDueOn(const QDate &day, int rows) const
{
    DueHead head;
    // Counted from the due date's index; only the first rows are read whole. Two plain
    // statements cost a single day less than findFirstDue's, made for a run of days.
    const QString ofTheDay = QStringLiteral("WHERE +parent_task_id IS NULL AND due_date = ?");
    QSqlQuery counts(m_db);
    counts.setForwardOnly(true);
    if (!runBound(
            counts,
            QStringLiteral("SELECT COUNT(*), SUM(COALESCE(is_completed, 0) = 0) FROM tasks ") +
                ofTheDay,
            {dateOrNull(day)}, "TaskRepository::findFirstDueOn") ||
        !counts.next())
        return head;
    head.total = counts.value(0).toInt();
    head.open = counts.value(1).toInt();
    counts.finish();
    if (head.total > 0 && rows > 0)
        head.first = findWhere(ofTheDay + kDueOrder + QStringLiteral(" LIMIT ?"),
                               {dateOrNull(day), rows}, "TaskRepository::findFirstDueOn");
    return head;
}

QMap<QDate, DueHead> TaskRepository::findFirstDue(const QDate &from, const QDate &to,
                                                  int rows) const
{
    QMap<QDate, DueHead> heads;
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    // At least one row per day, so every day with tasks due comes back with its numbers.
    const int places = std::max(rows, 1);
    if (!runBound(query, kFirstDue, {dateOrNull(from), dateOrNull(to), places, places, places},
                  "TaskRepository::findFirstDue"))
        return heads;
    while (query.next()) {
        const Task task = mapRow(query);
        DueHead &head = heads[task.dueDate];
        head.total = query.value(17).toInt();
        head.open = query.value(18).toInt();
        if (head.first.size() < rows)
            head.first.append(task);
    }
    return heads;
}

QMap<int, TaskListing::OpenCounts>
TaskRepository::tallyOpenByCategory(const QDate &today, const QList<int> &hidden) const
{
    // Per category and due date, in one pass over idx_tasks_open_category; the dates go into
    // their buckets here.
    QVariantList values;
    const QString sql = QStringLiteral("SELECT COALESCE(category_id, -1), due_date, COUNT(*) "
                                       "FROM tasks ") +
                        kListedOpen + hiddenTerm(hidden, values) +
                        QStringLiteral("GROUP BY category_id, due_date");
    return tally<int>(sql, values, today, "TaskRepository::tallyOpenByCategory");
}

QMap<QString, TaskListing::OpenCounts>
TaskRepository::tallyOpenByCourse(const QDate &today, const QList<int> &hidden) const
{
    // Through the classes' own index: the unary + keeps SQLite off the list's, which would visit
    // every open task.
    QVariantList values;
    const QString sql = QStringLiteral("SELECT course, due_date, COUNT(*) FROM tasks WHERE "
                                       "+parent_task_id IS NULL AND +is_completed = 0 AND ") +
                        kWithCourse + QLatin1Char(' ') + hiddenTerm(hidden, values) +
                        QStringLiteral("GROUP BY course, due_date");
    return tally<QString>(sql, values, today, "TaskRepository::tallyOpenByCourse");
}

template <typename Key>
QMap<Key, TaskListing::OpenCounts>
TaskRepository::tally(const QString &sql, const QVariantList &values, const QDate &today,
                      const char *where) const
{
    QMap<Key, TaskListing::OpenCounts> counts;
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    if (!runBound(query, sql, values, where))
        return counts;
    const BucketDays days = bucketDays(today);
    while (query.next()) {
        auto found = counts.find(query.value(0).value<Key>());
        if (found == counts.end())
            found = counts.insert(query.value(0).value<Key>(), TaskListing::OpenCounts{});
        (*found)[size_t(bucketOf(query.value(1), days))] += query.value(2).toInt();
    }
    return counts;
}

int TaskRepository::countDone(const QList<int> &hidden) const
{
    // Completed is any flag but 0: two index ranges, each counted on its own.
    QVariantList values;
    const QString above = hiddenTerm(hidden, values);
    const QString below = hiddenTerm(hidden, values);
    const QString sql = QStringLiteral("SELECT (SELECT COUNT(*) FROM tasks WHERE parent_task_id IS "
                                       "NULL AND is_completed > 0 ") +
                        above +
                        QStringLiteral(") + (SELECT COUNT(*) FROM tasks WHERE parent_task_id IS "
                                       "NULL AND is_completed < 0 ") +
                        below + QLatin1Char(')');
    return selectValue(m_db, sql, values, "TaskRepository::countDone", 0).toInt();
}

QList<Task> TaskRepository::findInBucket(TaskListing::Bucket bucket, const QDate &today,
                                         const TaskListing::Filter &filter,
                                         const QList<int> &hidden, int offset, int count) const
{
    // The terms in the order of their placeholders, each adding its values in turn.
    QVariantList values;
    QString clause;
    if (bucket == TaskListing::Done) {
        clause = kListedDone;
        clause += hiddenTerm(hidden, values);
        clause += kDoneOrder;
    } else {
        clause = kListedOpen + QStringLiteral("AND ");
        clause += bucketTerm(bucket, bucketDays(today), values) + QLatin1Char(' ');
        clause += filterTerm(filter, values);
        clause += hiddenTerm(hidden, values);
        clause += bucket == TaskListing::Someday ? kUndatedOrder : kOpenOrder;
    }
    values << std::max(count, 0) << std::max(offset, 0);
    return findWhere(clause + QStringLiteral(" LIMIT ? OFFSET ?"), values,
                     "TaskRepository::findInBucket");
}

QList<DueTask> TaskRepository::findOpenDue(const QDate &from, const QDate &to, const QDate &today,
                                           int offset, int count) const
{
    // Rows sharing a due date are put in order among themselves only: the index gives the days.
    return selectRows<DueTask>(
        m_db,
        QStringLiteral("SELECT id, sort_order, due_date, due_time, title, course, url ") +
            kOpenDue +
            QStringLiteral("ORDER BY due_date, CASE WHEN due_date < ? THEN '' ELSE "
                           "COALESCE(NULLIF(due_time, ''), '99:99') END, sort_order, id LIMIT ? "
                           "OFFSET ?"),
        {dateOrNull(from), dateOrNull(to), dateOrNull(today), std::max(count, 0),
         std::max(offset, 0)},
        "TaskRepository::findOpenDue", [](const QSqlQuery &query) {
            return DueTask{query.value(0).toInt(), query.value(1).toInt(), date(query.value(2)),
                           text(query.value(3)),   text(query.value(4)),   text(query.value(5)),
                           text(query.value(6))};
        });
}

int TaskRepository::countOpenDue(const QDate &from, const QDate &to) const
{
    return selectValue(m_db, QStringLiteral("SELECT COUNT(*) ") + kOpenDue,
                       {dateOrNull(from), dateOrNull(to)}, "TaskRepository::countOpenDue", 0)
        .toInt();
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

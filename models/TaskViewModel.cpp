#include "models/TaskViewModel.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

#include "data/Database.h"
#include "models/Clock.h"

namespace {

// Below this many tasks, one count over their own steps beats one over every step.
constexpr int kGroupedCountThreshold = 512;

QString isoOrEmpty(const QDate &date)
{
    return date.isValid() ? date.toString(Qt::ISODate) : QString();
}

int intOr(const QVariantMap &map, const QString &key, int fallback)
{
    const auto it = map.constFind(key);
    return it == map.constEnd() || it->isNull() ? fallback : it->toInt();
}

} // namespace

TaskViewModel::TaskViewModel(QObject *parent)
    : QObject(parent)
    , m_repository(Database::instance().connection(), &Clock::today)
{
    connect(this, &TaskViewModel::filterChanged, this, &TaskViewModel::reload,
            Qt::DirectConnection);
    reload();
}

TaskViewModel::~TaskViewModel() = default;

// ---------------------------------------------------------------------------------------------
// List settings

void TaskViewModel::setFilterCategory(const QString &category)
{
    if (category == m_filterCategory)
        return;
    m_filterCategory = category;
    emit filterChanged();
}

void TaskViewModel::setFilterPriority(int priority)
{
    if (priority == m_filterPriority)
        return;
    m_filterPriority = priority;
    emit filterChanged();
}

void TaskViewModel::setShowCompleted(bool show)
{
    if (show == m_showCompleted)
        return;
    m_showCompleted = show;
    emit filterChanged();
}

void TaskViewModel::setSortBy(const QString &sortBy)
{
    if (sortBy == m_sortBy)
        return;
    m_sortBy = sortBy;
    emit filterChanged();
}

// ---------------------------------------------------------------------------------------------
// Reload

void TaskViewModel::reload()
{
    ++m_revision;
    const QList<Task> all = m_repository.findTopLevel();
    m_totalCount = static_cast<int>(all.size());
    m_completedCount = static_cast<int>(
        std::count_if(all.cbegin(), all.cend(), [](const Task &task) { return task.isCompleted; }));
    QList<Task> kept;
    kept.reserve(all.size());
    std::copy_if(all.cbegin(), all.cend(), std::back_inserter(kept),
                 [this](const Task &task) { return passesFilters(task); });
    sortTasks(kept);
    m_tasks = toMaps(kept);
    emit tasksChanged();
}

bool TaskViewModel::passesFilters(const Task &task) const
{
    if (!m_showCompleted && task.isCompleted)
        return false;
    if (!m_filterCategory.isEmpty()) {
        bool ok = false;
        const int category = m_filterCategory.toInt(&ok, 10);
        if (ok && category != task.categoryId)
            return false;
    }
    return m_filterPriority < 0 || m_filterPriority == task.priority;
}

void TaskViewModel::sortTasks(QList<Task> &tasks) const
{
    if (m_sortBy == QLatin1String("dueDate")) {
        std::stable_sort(tasks.begin(), tasks.end(), [](const Task &a, const Task &b) {
            if (a.dueDate.isValid() != b.dueDate.isValid())
                return a.dueDate.isValid();
            return a.dueDate.isValid() && a.dueDate < b.dueDate;
        });
    } else if (m_sortBy == QLatin1String("priority")) {
        std::stable_sort(tasks.begin(), tasks.end(),
                         [](const Task &a, const Task &b) { return a.priority < b.priority; });
    } else if (m_sortBy == QLatin1String("title")) {
        std::stable_sort(tasks.begin(), tasks.end(), [](const Task &a, const Task &b) {
            return QString::compare(a.title, b.title, Qt::CaseInsensitive) < 0;
        });
    }
}

// ---------------------------------------------------------------------------------------------
// Maps

QVariantMap TaskViewModel::taskToMap(const Task &task, const StepCounts &steps) const
{
    // Keys in their sorted order, each placed at the end: no search per key.
    QVariantMap map;
    const auto put = [&map](const QString &key, const QVariant &value) {
        map.insert(map.cend(), key, value);
    };
    put(QStringLiteral("categoryId"), task.categoryId);
    put(QStringLiteral("completedAt"),
        task.completedAt.isValid() ? task.completedAt.toString(Qt::ISODate) : QString());
    put(QStringLiteral("completedSubtaskCount"), steps.completed);
    put(QStringLiteral("course"), task.course);
    put(QStringLiteral("description"), task.description);
    put(QStringLiteral("dueDate"), isoOrEmpty(task.dueDate));
    put(QStringLiteral("dueTime"), task.dueTime);
    put(QStringLiteral("id"), task.id);
    put(QStringLiteral("isCompleted"), task.isCompleted);
    put(QStringLiteral("notes"), task.notes);
    put(QStringLiteral("parentTaskId"), task.parentTaskId);
    put(QStringLiteral("priority"), task.priority);
    put(QStringLiteral("sortOrder"), task.sortOrder);
    put(QStringLiteral("source"), task.source);
    put(QStringLiteral("subtaskCount"), steps.total);
    put(QStringLiteral("subtaskProgress"),
        steps.total < 1 ? 0.0 : static_cast<double>(steps.completed) / steps.total);
    put(QStringLiteral("tags"), task.tags);
    put(QStringLiteral("title"), task.title);
    put(QStringLiteral("url"), task.url);
    return map;
}

Task TaskViewModel::taskFromMap(const QVariantMap &map) const
{
    Task task;
    task.id = -1;
    task.title = map.value(QStringLiteral("title")).toString();
    task.description = map.value(QStringLiteral("description")).toString();
    task.isCompleted = map.value(QStringLiteral("isCompleted")).toBool();
    task.priority = intOr(map, QStringLiteral("priority"), 2);
    task.categoryId = intOr(map, QStringLiteral("categoryId"), -1);
    task.parentTaskId = intOr(map, QStringLiteral("parentTaskId"), -1);
    task.sortOrder = intOr(map, QStringLiteral("sortOrder"), 0);
    task.tags = map.value(QStringLiteral("tags")).toString();
    task.notes = map.value(QStringLiteral("notes")).toString();
    task.dueDate = QDate::fromString(map.value(QStringLiteral("dueDate")).toString(), Qt::ISODate);
    task.dueTime = map.value(QStringLiteral("dueTime")).toString();
    return task;
}

TaskViewModel::StepCounts TaskViewModel::stepCountsOf(int taskId) const
{
    return {m_repository.subtaskCount(taskId), m_repository.completedSubtaskCount(taskId)};
}

QHash<int, TaskViewModel::StepCounts> TaskViewModel::stepCounts(const QList<int> &parentIds) const
{
    QHash<int, StepCounts> counts;
    QString sql = QStringLiteral(
        "SELECT parent_task_id, COUNT(*), SUM(CASE WHEN is_completed = 0 THEN 0 ELSE 1 END) "
        "FROM tasks WHERE parent_task_id ");
    if (parentIds.isEmpty()) {
        sql += QStringLiteral("IS NOT NULL");
    } else {
        // One placeholder per id: only the steps of these tasks are read.
        QStringList marks(parentIds.size(), QStringLiteral("?"));
        sql += QStringLiteral("IN (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    QSqlQuery query(Database::instance().connection());
    query.setForwardOnly(true);
    query.prepare(sql + QStringLiteral(" GROUP BY parent_task_id"));
    for (const int id : parentIds)
        query.addBindValue(id);
    if (!query.exec()) {
        qWarning() << "TaskViewModel::stepCounts failed:" << query.lastError().text();
        return counts;
    }
    while (query.next())
        counts.insert(query.value(0).toInt(), {query.value(1).toInt(), query.value(2).toInt()});
    return counts;
}

QVariantList TaskViewModel::toMaps(const QList<Task> &tasks) const
{
    QVariantList maps;
    maps.reserve(tasks.size());
    if (tasks.isEmpty())
        return maps;
    QList<int> ids;
    if (tasks.size() < kGroupedCountThreshold) {
        ids.reserve(tasks.size());
        for (const Task &task : tasks)
            ids.append(task.id);
    }
    const QHash<int, StepCounts> counts = stepCounts(ids);
    for (const Task &task : tasks)
        maps.append(taskToMap(task, counts.value(task.id)));
    return maps;
}

// ---------------------------------------------------------------------------------------------
// Changes

void TaskViewModel::createTask(const QVariantMap &data)
{
    const int id = m_repository.create(taskFromMap(data));
    if (id <= 0)
        return;
    reload();
    emit taskCreated(id);
}

void TaskViewModel::updateTask(int id, const QVariantMap &data)
{
    auto task = m_repository.findById(id);
    if (!task)
        return;
    const Task edited = taskFromMap(data);
    task->title = edited.title;
    task->description = edited.description;
    task->priority = edited.priority;
    task->categoryId = edited.categoryId;
    task->tags = edited.tags;
    task->notes = edited.notes;
    task->dueDate = edited.dueDate;
    task->dueTime = edited.dueTime;
    if (m_repository.update(*task))
        reload();
}

void TaskViewModel::deleteTask(int id)
{
    if (m_repository.remove(id))
        reload();
}

void TaskViewModel::toggleCompleted(int id)
{
    const auto task = m_repository.findById(id);
    if (!task)
        return;
    const bool completed = !task->isCompleted;
    if (!m_repository.setCompleted(id, completed))
        return;
    if (completed)
        emit taskCompleted(id);
    reload();
}

void TaskViewModel::addSubtask(int parentId, const QString &title)
{
    const QString trimmed = title.trimmed();
    if (trimmed.isEmpty())
        return;
    Task step;
    step.title = trimmed;
    step.parentTaskId = parentId;
    step.sortOrder = m_repository.subtaskCount(parentId);
    step.priority = 2;
    const int id = m_repository.create(step);
    if (id <= 0)
        return;
    reload();
    emit taskCreated(id);
}

void TaskViewModel::refresh()
{
    reload();
}

// ---------------------------------------------------------------------------------------------
// Queries

QVariantList TaskViewModel::subtasksFor(int parentId)
{
    return toMaps(m_repository.findSubtasks(parentId));
}

double TaskViewModel::completionProgress(int parentId)
{
    const StepCounts steps = stepCountsOf(parentId);
    return steps.total == 0 ? 0.0 : static_cast<double>(steps.completed) / steps.total;
}

QVariantMap TaskViewModel::getTask(int id)
{
    const auto task = m_repository.findById(id);
    return task ? taskToMap(*task, stepCountsOf(id)) : QVariantMap();
}

QVariantList TaskViewModel::tasksDueOn(int year, int month, int day)
{
    const QDate date(year, month, day);
    if (!date.isValid())
        return {};
    return toMaps(m_repository.findDueBetween(date, date));
}

QMap<int, TaskViewModel::DueDay> TaskViewModel::dueDaysOf(int year, int month, int rowsPerDay) const
{
    QMap<int, DueDay> perDay;
    const QDate first(year, month, 1);
    if (!first.isValid())
        return perDay;
    // In the day query's order, so each day's share keeps it.
    const QList<Task> due = m_repository.findDueBetween(first, first.addMonths(1).addDays(-1));
    for (const Task &task : due) {
        DueDay &day = perDay[task.dueDate.day()];
        ++day.total;
        day.open += task.isCompleted ? 0 : 1;
        if (day.first.size() < rowsPerDay)
            day.first.append(task);
    }
    return perDay;
}

QVariantMap TaskViewModel::dueCountsForMonth(int year, int month)
{
    QVariantMap result;
    const QMap<int, DueDay> perDay = dueDaysOf(year, month, 0);
    for (auto it = perDay.cbegin(); it != perDay.cend(); ++it) {
        result.insert(QString::number(it.key()), QVariantMap{{QStringLiteral("total"), it->total},
                                                             {QStringLiteral("open"), it->open}});
    }
    return result;
}

QVariantMap TaskViewModel::dueRowsForMonth(int year, int month, int rowsPerDay)
{
    QVariantMap result;
    const QMap<int, DueDay> perDay = dueDaysOf(year, month, rowsPerDay);
    QList<Task> shown;
    for (const DueDay &day : perDay)
        shown += day.first;
    const QVariantList maps = toMaps(shown);
    qsizetype next = 0;
    for (auto it = perDay.cbegin(); it != perDay.cend(); ++it) {
        const qsizetype rows = it->first.size();
        result.insert(QString::number(it.key()),
                      QVariantMap{{QStringLiteral("total"), it->total},
                                  {QStringLiteral("open"), it->open},
                                  {QStringLiteral("tasks"), maps.mid(next, rows)}});
        next += rows;
    }
    return result;
}

QVariantList TaskViewModel::dueSoon(int days)
{
    const QDate today = Clock::today();
    // Overdue: open top-level tasks due before today, by due date, then sort order.
    QList<Task> overdue = m_repository.findOpenDueBetween(QDate(1, 1, 1), today.addDays(-1));
    std::stable_sort(overdue.begin(), overdue.end(), [](const Task &a, const Task &b) {
        return a.dueDate != b.dueDate ? a.dueDate < b.dueDate : a.sortOrder < b.sortOrder;
    });
    const QList<Task> upcoming =
        days < 0 ? QList<Task>() : m_repository.findOpenDueBetween(today, today.addDays(days));
    return toMaps(overdue + upcoming);
}

QVariantList TaskViewModel::courses() const
{
    QVariantList result;
    QSqlQuery query(Database::instance().connection());
    if (!query.exec(QStringLiteral(
            "SELECT course, COUNT(*), SUM(CASE WHEN is_completed = 0 THEN 1 ELSE 0 END) "
            "FROM tasks WHERE course IS NOT NULL AND course <> '' AND parent_task_id IS NULL "
            "GROUP BY course ORDER BY course COLLATE NOCASE")))
        return result;
    while (query.next()) {
        result.append(QVariantMap{{QStringLiteral("name"), query.value(0).toString()},
                                  {QStringLiteral("total"), query.value(1).toInt()},
                                  {QStringLiteral("open"), query.value(2).toInt()}});
    }
    return result;
}

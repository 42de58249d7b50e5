/*
 * Keeps the top-level tasks in memory from the moment a getter first needs them, and answers the
 * list, calendar and due queries from them; until then the calendar queries go straight to the
 * repository. The filtered list, the due order and the kept maps all refer to tasks by their
 * position in m_topLevel, so they must be rebuilt whenever that list is read again. A change is
 * written to the repository first, then reload() reads the tasks anew, carries over the maps of
 * unchanged ones and ends in relist(), which emits tasksChanged. Step counts are read apart from
 * the tasks and joined in when a map is made.
 */
#include "models/TaskViewModel.h"

#include <QDebug>
#include <QPointer>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <utility>

#include "data/Database.h"
#include "data/SqlValues.h"
#include "models/Clock.h"
#include "models/DueSoonList.h"
#include "models/FixedKeyMap.h"
#include "models/PreviousRows.h"
#include "models/TaskArrangement.h"

namespace {

// Below this many tasks, one count over their own steps beats one over every step.
constexpr int kGroupedCountThreshold = 512;

// An invalid date becomes an empty string, which taskFromMap() reads back as an invalid date, so
// "no due date" survives the way through a map.
QString isoOrEmpty(const QDate &date)
{
    if (!date.isValid())
        return {};
    return date.year() >= 1 && date.year() <= 9999 ? SqlValues::dateText(date)
                                                   : date.toString(Qt::ISODate);
}

// A missing due time sorts after every real time of the day, as "99:99" does in SQL.
// Home's due list: open tasks overdue or due by today + days; only the overdue when days is
// negative.
QDate firstDueDay()
{
    return {1, 1, 1};
}

QDate dueSoonLast(int days)
{
    // The last day of the range is included: on 10 March, 2 days gives 12 March. Everything below
    // -1 counts as -1, which gives 9 March and so leaves only overdue tasks.
    return Clock::today().addDays(std::max(days, -1));
}

QStringView dueTimeKey(const QString &dueTime)
{
    // Times are compared as text, so "99:99" lands after "23:59". The view points into the given
    // string, which must outlive the comparison.
    return dueTime.isEmpty() ? QStringView(u"99:99") : QStringView(dueTime);
}

// Whether two reads of a task give the same map (the step counts aside).
bool sameRow(const Task &a, const Task &b)
{
    // Each field that taskToMap() puts into a map has to be compared here. One left out would let
    // carryMaps() keep a map that shows the old value after an edit.
    return a.id == b.id && a.isCompleted == b.isCompleted && a.priority == b.priority &&
           a.categoryId == b.categoryId && a.parentTaskId == b.parentTaskId &&
           a.sortOrder == b.sortOrder && a.dueDate == b.dueDate && a.title == b.title &&
           a.description == b.description && a.dueTime == b.dueTime && a.tags == b.tags &&
           a.notes == b.notes && a.source == b.source && a.url == b.url && a.course == b.course &&
           PreviousRows::sameStamp(a.completedAt, b.completedAt);
}

int intOr(const QVariantMap &map, const QString &key, int fallback)
{
    // The fallback stands in for a missing or null value only; text that is no number gives 0.
    const auto it = map.constFind(key);
    return it == map.constEnd() || it->isNull() ? fallback : it->toInt();
}

} // namespace

// This connection is made before any other object can connect, and Qt calls slots in the order of
// connection. So relist() has run by the time other direct receivers of filterChanged ask for the
// list.
TaskViewModel::TaskViewModel(QObject *parent)
    : QObject(parent)
    , m_repository(Database::instance().connection(), &Clock::today)
{
    // A change of the list settings lists again the tasks the last reload read: every change
    // of the stored tasks reloads, so they are what the database holds.
    connect(this, &TaskViewModel::filterChanged, this, &TaskViewModel::relist,
            Qt::DirectConnection);
    // The first listing: the tasks themselves are read when something first needs them.
    relist();
}

TaskViewModel::~TaskViewModel() = default;

// ---------------------------------------------------------------------------------------------
// List settings

void TaskViewModel::setFilterCategory(const QString &category)
{
    // An unchanged value must not emit: filterChanged lists and sorts again and tells the views
    // that the tasks changed.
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

void TaskViewModel::setListOptions(const QString &category, int priority, const QString &sortBy,
                                   bool showCompleted)
{
    // All four settings are stored before the one signal, so the list is filtered and sorted once,
    // and no receiver sees a mix of old and new settings.
    if (category == m_filterCategory && priority == m_filterPriority && sortBy == m_sortBy &&
        showCompleted == m_showCompleted)
        return;
    m_filterCategory = category;
    m_filterPriority = priority;
    m_sortBy = sortBy;
    m_showCompleted = showCompleted;
    emit filterChanged();
}

// ---------------------------------------------------------------------------------------------
// Reload

void TaskViewModel::reload()
{
    // Dropped even when the tasks aren't loaded, since dueSoonCount() keeps its number without
    // loading them.
    m_dueSoon = {};
    // With nothing in memory there is nothing to refresh; the signal is enough, and the next
    // getter that needs the tasks reads them.
    if (!m_loaded) {
        relist();
        return;
    }
    // The old rows are set aside because the old maps are matched to them by position; carryMaps()
    // needs both to tell which maps still hold.
    const QList<Task> before = std::exchange(m_topLevel, {});
    readTopLevel();
    // The step counts are forgotten, not read again here. The next map asked for reads them, and a
    // kept map whose counts differ is then made anew.
    m_steps.clear();
    m_stepsRead = false;
    m_tasks.clear();
    // Must come before relist(): receivers of tasksChanged may ask for maps at once, and
    // topLevelMap() indexes m_maps by the new positions.
    carryMaps(before, std::exchange(m_maps, {}), std::exchange(m_mapSteps, {}));
    relist();
}

void TaskViewModel::loadOnce() const
{
    // Reading changes no answer, so it may happen inside any getter.
    if (!m_loaded)
        const_cast<TaskViewModel *>(this)->load();
}

void TaskViewModel::load()
{
    // A getter is running when this is called, so it ends in listByOptions() and not in relist():
    // the answers haven't changed, and a tasksChanged here would call the getters again from
    // within one.
    m_loaded = true;
    readTopLevel();
    carryMaps({}, {}, {});
    listByOptions();
}

void TaskViewModel::readTopLevel()
{
    m_topLevel = m_repository.findTopLevel();
    // The due order holds positions in the list just replaced, so it goes with it; dueInOrder()
    // builds it again when asked.
    m_dueOrder.clear();
    m_dueOrderMade = false;
    // Both counts cover all top-level tasks, whatever the filters hide.
    m_totalCount = static_cast<int>(m_topLevel.size());
    m_completedCount = static_cast<int>(std::count_if(
        m_topLevel.cbegin(), m_topLevel.cend(), [](const Task &task) { return task.isCompleted; }));
}

void TaskViewModel::carryMaps(const QList<Task> &before, QList<QVariantMap> &&beforeMaps,
                              QList<StepCounts> &&beforeSteps)
{
    // One slot per task in step with m_topLevel. An empty map marks a task whose map hasn't been
    // made yet, so most of the work waits until the task is shown.
    m_maps = QList<QVariantMap>(m_topLevel.size());
    m_mapSteps = QList<StepCounts>(m_topLevel.size());
    if (beforeMaps.isEmpty())
        return;
    PreviousRows::Positions positions(before);
    for (qsizetype i = 0; i < m_topLevel.size(); ++i) {
        const Task &task = m_topLevel.at(i);
        const qsizetype old = positions.of(i, task.id);
        // When the list 7, 8, 9 loses task 7, task 8 moves from position 1 to 0 and takes its map
        // along. The step counts the map was made with travel with it, since sameRow() doesn't
        // look at steps.
        if (old >= 0 && !beforeMaps.at(old).isEmpty() && sameRow(before.at(old), task)) {
            m_maps[i] = std::move(beforeMaps[old]);
            m_mapSteps[i] = beforeSteps.at(old);
        }
    }
}

void TaskViewModel::relist()
{
    // Raised before the signal, so a receiver of tasksChanged already finds the new number.
    ++m_revision;
    if (m_loaded)
        listByOptions();
    emit tasksChanged();
}

void TaskViewModel::listByOptions()
{
    // Positions are gathered in the repository's order, which the stable sort then keeps among
    // equal tasks. No map is made here: the list is only marked stale, and tasks() builds it when
    // asked.
    m_listed.clear();
    m_listed.reserve(m_topLevel.size());
    for (qsizetype i = 0; i < m_topLevel.size(); ++i) {
        if (passesFilters(m_topLevel.at(i)))
            m_listed.append(i);
    }
    sortListed(m_listed);
    m_tasks.clear();
    m_tasksStale = true;
}

QVariantList TaskViewModel::tasks() const
{
    loadOnce();
    // A flag and not a test for emptiness, because a list with no matching task is a valid answer
    // that needn't be built twice.
    if (m_tasksStale) {
        m_tasks = topLevelMaps(m_listed);
        m_tasksStale = false;
    }
    return m_tasks;
}

int TaskViewModel::totalCount() const
{
    loadOnce();
    return m_totalCount;
}

int TaskViewModel::completedCount() const
{
    loadOnce();
    return m_completedCount;
}

void TaskViewModel::readStepsOnce() const
{
    // One statement counts the steps of every parent, so making many maps costs a single query.
    // The result stands until reload() clears the flag.
    if (!m_stepsRead) {
        m_steps = stepCounts({});
        m_stepsRead = true;
    }
}

const QVariantMap &TaskViewModel::topLevelMap(qsizetype position) const
{
    readStepsOnce();
    // A task without steps is missing from m_steps and gets default counts. The returned reference
    // points into m_maps and holds only until that list is replaced, as carryMaps() does.
    const Task &task = m_topLevel.at(position);
    const StepCounts steps = m_steps.value(task.id);
    if (!keptMapHolds(position, steps)) {
        m_maps[position] = taskToMap(task, steps);
        m_mapSteps[position] = steps;
    }
    return m_maps.at(position);
}

bool TaskViewModel::keptMapHolds(qsizetype position, const StepCounts &steps) const
{
    // A map carried over a reload may show old step numbers: made at 1 of 3 done and now at 2 of
    // 3, it fails this test and is made again.
    return !m_maps.at(position).isEmpty() && m_mapSteps.at(position) == steps;
}

QVariantList TaskViewModel::topLevelMaps(const QList<qsizetype> &positions) const
{
    QVariantList maps;
    maps.reserve(positions.size());
    for (const qsizetype position : positions)
        maps.append(topLevelMap(position));
    return maps;
}

bool TaskViewModel::passesFilters(const Task &task) const
{
    if (!m_showCompleted && task.isCompleted)
        return false;
    if (!m_filterCategory.isEmpty()) {
        bool ok = false;
        // A filter of "3" keeps the tasks of category 3. Text that is no number filters nothing,
        // just like an empty one.
        const int category = m_filterCategory.toInt(&ok, 10);
        if (ok && category != task.categoryId)
            return false;
    }
    // A negative priority means no priority filter.
    return m_filterPriority < 0 || m_filterPriority == task.priority;
}

void TaskViewModel::sortListed(QList<qsizetype> &positions) const
{
    // The sort must be stable: tasks with equal keys keep the repository's order and don't jump
    // about between listings. With a sort name not handled below, the whole list stays in that
    // order.
    const auto by = [this, &positions](auto less) {
        std::stable_sort(positions.begin(), positions.end(),
                         [this, less](qsizetype a, qsizetype b) {
                             return less(m_topLevel.at(a), m_topLevel.at(b));
                         });
    };
    if (m_sortBy == QLatin1String("dueDate")) {
        by([](const Task &a, const Task &b) {
            // Tasks with a due date come before those without. Two undated tasks compare as equal
            // both ways, which the sort requires of its comparison.
            if (a.dueDate.isValid() != b.dueDate.isValid())
                return a.dueDate.isValid();
            return a.dueDate.isValid() && a.dueDate < b.dueDate;
        });
    } else if (m_sortBy == QLatin1String("priority")) {
        by([](const Task &a, const Task &b) { return a.priority < b.priority; });
    } else if (m_sortBy == QLatin1String("title")) {
        by([](const Task &a, const Task &b) {
            return QString::compare(a.title, b.title, Qt::CaseInsensitive) < 0;
        });
    }
}

// ---------------------------------------------------------------------------------------------
// Maps

QVariantMap TaskViewModel::taskToMap(const Task &task, const StepCounts &steps)
{
    // Keys and values are paired by place: the values streamed in below follow the order of these
    // names exactly. A new key needs its value at the same place, or the ones after it end up
    // under the wrong names.
    static const FixedKeyMap shape{"categoryId",
                                   "completedAt",
                                   "completedSubtaskCount",
                                   "course",
                                   "description",
                                   "dueDate",
                                   "dueTime",
                                   "id",
                                   "isCompleted",
                                   "notes",
                                   "parentTaskId",
                                   "priority",
                                   "sortOrder",
                                   "source",
                                   "subtaskCount",
                                   "subtaskProgress",
                                   "tags",
                                   "title",
                                   "url"};
    // With 2 of 5 steps done the progress is 0.4. A task without steps gets 0.0, which also avoids
    // dividing by zero.
    return (shape.fill()
            << task.categoryId
            << (task.completedAt.isValid() ? task.completedAt.toString(Qt::ISODate) : QString())
            << steps.completed << task.course << task.description << isoOrEmpty(task.dueDate)
            << task.dueTime << task.id << task.isCompleted << task.notes << task.parentTaskId
            << task.priority << task.sortOrder << task.source << steps.total
            << (steps.total < 1 ? 0.0 : static_cast<double>(steps.completed) / steps.total)
            << task.tags << task.title << task.url)
        .take();
}

Task TaskViewModel::taskFromMap(const QVariantMap &map) const
{
    // Reads only what a form can set. The completion time, source, url and course keep the
    // defaults of a new Task, so the result replaces a stored task only field by field, as
    // updateTask() does.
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
    // An empty or unreadable text gives an invalid date, which stands for no due date.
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
    // An empty list of ids asks for the steps of every parent, not for none; a caller with no
    // tasks must return before it gets here. Parents without steps have no row and are missing
    // from the result.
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
    // Bound by place, one per "?" above. toMaps() limits how many there can be by passing no ids
    // for long lists.
    for (const int id : parentIds)
        query.addBindValue(id);
    // After a failure the result is empty, so the maps show no steps rather than the whole list
    // being lost.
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
    // Needed for more than speed: with no ids, stepCounts() would count the steps of the whole
    // table.
    if (tasks.isEmpty())
        return maps;
    QList<int> ids;
    // A list of 40 tasks binds 40 ids. One of 600 leaves the ids empty on purpose, which makes
    // stepCounts() count over every step; the entries of other parents are simply not looked up.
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

int TaskViewModel::createTask(const QVariantMap &data)
{
    const int id = m_repository.create(taskFromMap(data));
    if (id <= 0) {
        emit operationFailed(tr("Couldn't save the task. Please try again."));
        return -1;
    }
    // The reload comes before taskCreated, so a receiver that looks for the new id in the lists
    // finds it.
    reload();
    emit taskCreated(id);
    return id;
}

bool TaskViewModel::updateTask(int id, const QVariantMap &data)
{
    auto task = m_repository.findById(id);
    if (!task) {
        emit operationFailed(tr("That task no longer exists."));
        return false;
    }
    // Only the fields of the form are copied onto the stored task; its completion, parent, manual
    // order, source, url and course stay as they were. The map must be complete, though: a field
    // it lacks isn't kept but reset, the priority to 2 and the texts to empty.
    const Task edited = taskFromMap(data);
    task->title = edited.title;
    task->description = edited.description;
    task->priority = edited.priority;
    task->categoryId = edited.categoryId;
    task->tags = edited.tags;
    task->notes = edited.notes;
    task->dueDate = edited.dueDate;
    task->dueTime = edited.dueTime;
    if (!m_repository.update(*task)) {
        emit operationFailed(tr("Couldn't save your changes. Please try again."));
        return false;
    }
    reload();
    return true;
}

bool TaskViewModel::deleteTask(int id)
{
    // A false result doesn't tell a missing task from a failed delete; the lookup below does.
    if (m_repository.remove(id)) {
        reload();
        return true;
    }
    // Gone already is what the user asked for; still there is a failure.
    const auto task = m_repository.findById(id);
    if (!task)
        return true;
    emit operationFailed(tr("Couldn't delete \u201C%1\u201D. Please try again.").arg(task->title));
    return false;
}

bool TaskViewModel::toggleCompleted(int id)
{
    const auto task = m_repository.findById(id);
    if (!task) {
        emit operationFailed(tr("That task no longer exists."));
        return false;
    }
    const bool completed = !task->isCompleted;
    if (!m_repository.setCompleted(id, completed)) {
        emit operationFailed(
            completed
                ? tr("Couldn't mark \u201C%1\u201D as done. Please try again.").arg(task->title)
                : tr("Couldn't reopen \u201C%1\u201D. Please try again.").arg(task->title));
        return false;
    }
    // Sent before the reload, so a receiver that reads an already loaded list finds it as it was
    // before the change. Reopening a task sends no signal of its own.
    if (completed)
        emit taskCompleted(id);
    reload();
    return true;
}

int TaskViewModel::addSubtask(int parentId, const QString &title)
{
    const QString trimmed = title.trimmed();
    // A title of nothing but blanks is dropped without a message; -1 tells the caller that no step
    // was made.
    if (trimmed.isEmpty())
        return -1;
    Task step;
    step.title = trimmed;
    step.parentTaskId = parentId;
    // Puts the step at the end: with three steps numbered 0 to 2, the new one gets 3.
    step.sortOrder = m_repository.subtaskCount(parentId);
    step.priority = 2;
    const int id = m_repository.create(step);
    if (id <= 0) {
        emit operationFailed(
            tr("Couldn't add the step \u201C%1\u201D. Please try again.").arg(trimmed));
        return -1;
    }
    // The step itself isn't in the top-level list, but its parent's step count and progress have
    // changed, so the reload is needed here too.
    reload();
    emit taskCreated(id);
    return id;
}

void TaskViewModel::refresh()
{
    reload();
}

// ---------------------------------------------------------------------------------------------
// Queries

QVariantList TaskViewModel::subtasksFor(int parentId)
{
    // Steps are never held in m_topLevel, so they come from the repository at each call.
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
    // Read from the repository and not from the kept maps, since the id may belong to a step. An
    // unknown id gives an empty map.
    return task ? taskToMap(*task, stepCountsOf(id)) : QVariantMap();
}

QList<qsizetype> TaskViewModel::dueBetween(const QList<Task> &rows, const QDate &from,
                                           const QDate &to)
{
    QList<qsizetype> found;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const Task &task = rows.at(i);
        // Both ends are included. The positions come in the order of the rows; dueInOrder() sorts
        // them.
        if (task.dueDate.isValid() && task.dueDate >= from && task.dueDate <= to)
            found.append(i);
    }
    return found;
}

QList<qsizetype> TaskViewModel::dueInOrder(const QList<Task> &rows, const QDate &from,
                                           const QDate &to) const
{
    // Compares addresses, not contents: the kept due order is valid for the positions of
    // m_topLevel itself. A copy of that list would still get the right answer, but would be
    // searched and sorted at each call.
    if (&rows != &m_topLevel) {
        QList<qsizetype> due = dueBetween(rows, from, to);
        sortAsDue(rows, due);
        return due;
    }
    // Sorted once for each read of the tasks; after that a day or a month is cut out by two binary
    // searches.
    if (!m_dueOrderMade) {
        for (qsizetype i = 0; i < m_topLevel.size(); ++i) {
            if (m_topLevel.at(i).dueDate.isValid())
                m_dueOrder.append(i);
        }
        sortAsDue(m_topLevel, m_dueOrder);
        m_dueOrderMade = true;
    }
    const auto dueDate = [this](qsizetype position) { return m_topLevel.at(position).dueDate; };
    // The searches work because sortAsDue() compares the due date first. With tasks due on the
    // 3rd, 5th, 5th and 9th, asking for the 5th finds begin at 1 and end at 3, which are the two
    // tasks of that day.
    const auto begin = std::lower_bound(
        m_dueOrder.cbegin(), m_dueOrder.cend(), from,
        [&](qsizetype position, const QDate &day) { return dueDate(position) < day; });
    const auto end =
        std::upper_bound(begin, m_dueOrder.cend(), to, [&](const QDate &day, qsizetype position) {
            return day < dueDate(position);
        });
    return QList<qsizetype>(begin, end);
}

const QList<Task> &TaskViewModel::dueCandidates(const QDate &from, const QDate &to,
                                                QList<Task> &storage) const
{
    // Once loaded, the whole list comes back with no regard to the range, so the caller still has
    // to select with dueInOrder(). Otherwise the reference is to `storage`, which must live as
    // long as the result is used.
    if (m_loaded)
        return m_topLevel;
    storage = m_repository.findDueBetween(from, to);
    return storage;
}

QVariantList TaskViewModel::dueMaps(const QList<Task> &rows,
                                    const QList<qsizetype> &positions) const
{
    // The same test by address as in dueInOrder(): positions in m_topLevel can use the kept maps,
    // while rows read for one call get new ones.
    if (&rows == &m_topLevel)
        return topLevelMaps(positions);
    QList<Task> picked;
    picked.reserve(positions.size());
    for (const qsizetype position : positions)
        picked.append(rows.at(position));
    return toMaps(picked);
}

QVariantList TaskViewModel::tasksDueOn(int year, int month, int day)
{
    const QDate date(year, month, day);
    if (!date.isValid())
        return {};
    // Declared here because `rows` may refer to it until the maps are made.
    QList<Task> read;
    const QList<Task> &rows = dueCandidates(date, date, read);
    return dueMaps(rows, dueInOrder(rows, date, date));
}

QVariantMap TaskViewModel::tasksDueOnHead(int year, int month, int day, int count)
{
    const QDate date(year, month, day);
    // A negative count would make mid() below return all the tasks; as 0 it returns none.
    count = std::max(0, count);
    // Before the whole list is read, the store counts the day's tasks and reads only the first
    // `count` of them: a busy day's others are out of the panel's view.
    if (date.isValid() && !m_loaded) {
        const DueHead head = m_repository.findFirstDueOn(date, count);
        return {{QStringLiteral("total"), head.total},
                {QStringLiteral("tasks"), toMaps(head.first)}};
    }
    QList<qsizetype> due;
    if (date.isValid())
        due = dueInOrder(m_topLevel, date, date);
    // The total covers the whole day while the maps stop at `count`: 12 tasks due and a count of 5
    // give total 12 with five maps. An invalid date gives 0 and an empty list.
    return {{QStringLiteral("total"), due.size()},
            {QStringLiteral("tasks"), topLevelMaps(due.mid(0, count))}};
}

void TaskViewModel::sortAsDue(const QList<Task> &rows, QList<qsizetype> &positions)
{
    // By due time, the tasks without one after the timed ones, then by manual order; the id
    // settles the rest, as the stored rows come.
    std::sort(positions.begin(), positions.end(), [&rows](qsizetype a, qsizetype b) {
        const Task &x = rows.at(a);
        const Task &y = rows.at(b);
        // The date has to stay the first key, as dueInOrder() searches the sorted positions by
        // date alone.
        if (x.dueDate != y.dueDate)
            return x.dueDate < y.dueDate;
        if (const int byTime = dueTimeKey(x.dueTime).compare(dueTimeKey(y.dueTime)))
            return byTime < 0;
        return x.sortOrder != y.sortOrder ? x.sortOrder < y.sortOrder : x.id < y.id;
    });
}

QMap<int, TaskViewModel::DueDay>
TaskViewModel::dueDaysOf(const QList<Task> &rows, const QList<qsizetype> &due, int rowsPerDay)
{
    QMap<int, DueDay> perDay;
    // In the day query's order, so each day's share keeps it.
    for (const qsizetype position : due) {
        const Task &task = rows.at(position);
        // Keyed by the day of the month, so the rows must all lie in one month: 5 March and 5
        // April would share an entry.
        DueDay &day = perDay[task.dueDate.day()];
        ++day.total;
        day.open += task.isCompleted ? 0 : 1;
        // The totals count on past the limit. With 0 or -1 rows per day no position is gathered at
        // all.
        if (day.first.size() < rowsPerDay)
            day.first.append(position);
    }
    return perDay;
}

QVariantMap TaskViewModel::dueCountsForMonth(int year, int month)
{
    // -1 asks for the numbers alone: the days then carry no "tasks" entry.
    return dueMonth(year, month, -1);
}

QVariantMap TaskViewModel::dueRowsForMonth(int year, int month, int rowsPerDay)
{
    // Stops at 0 so that the days always carry "tasks", if only as an empty list; a negative
    // number would mean the counts-only form.
    return dueMonth(year, month, std::max(rowsPerDay, 0));
}

QVariantMap TaskViewModel::dueMonth(int year, int month, int rowsPerDay) const
{
    const QDate first(year, month, 1);
    if (!first.isValid())
        return {};
    // The day before the first of the next month, so February 2024 ends on the 29th without a
    // table of month lengths.
    const QDate last = first.addMonths(1).addDays(-1);
    // The month view reads months again at every switch: from the whole list, with the maps
    // it keeps, each read costs no statement. Before it is read, the store gives each day's
    // numbers and first rows alone.
    if (!m_loaded)
        return storedDueMonth(first, last, rowsPerDay);
    const QMap<int, DueDay> perDay =
        dueDaysOf(m_topLevel, dueInOrder(m_topLevel, first, last), rowsPerDay);
    QList<qsizetype> shown;
    if (rowsPerDay > 0) {
        for (const DueDay &day : perDay)
            shown.append(day.first);
    }
    // The maps of all days lie in one list, and dueDayMap() cuts each day's share from it. Both
    // loops go through the same QMap in ascending order, so the shares line up: 2 rows on the 3rd
    // and 1 on the 7th are entries 0 to 1 and entry 2.
    const QVariantList maps = topLevelMaps(shown);
    QVariantMap result;
    qsizetype next = 0;
    for (auto it = perDay.cbegin(); it != perDay.cend(); ++it) {
        result.insert(QString::number(it.key()), dueDayMap(it->total, it->open, maps, next,
                                                           rowsPerDay < 0 ? -1 : it->first.size()));
    }
    return result;
}

QVariantMap TaskViewModel::storedDueMonth(const QDate &first, const QDate &last,
                                          int rowsPerDay) const
{
    // A rowsPerDay of -1 is passed on as it is, and tested again below to leave out the "tasks"
    // entries.
    const QMap<QDate, DueHead> heads = m_repository.findFirstDue(first, last, rowsPerDay);
    // The maps of every day at once: tasks read alone count their steps in one statement.
    QList<Task> shown;
    for (const DueHead &head : heads)
        shown.append(head.first);
    const QVariantList maps = toMaps(shown);
    QVariantMap result;
    qsizetype next = 0;
    for (auto it = heads.cbegin(); it != heads.cend(); ++it) {
        result.insert(
            QString::number(it.key().day()),
            dueDayMap(it->total, it->open, maps, next, rowsPerDay < 0 ? -1 : it->first.size()));
    }
    return result;
}

QVariantMap TaskViewModel::dueDayMap(int total, int open, const QVariantList &maps, qsizetype &next,
                                     qsizetype shown)
{
    QVariantMap day{{QStringLiteral("total"), total}, {QStringLiteral("open"), open}};
    // A negative number leaves "tasks" out, where 0 adds an empty list. `next` moves past the rows
    // taken, so the days must be handled in the order in which their maps were gathered.
    if (shown >= 0) {
        day.insert(QStringLiteral("tasks"), maps.mid(next, shown));
        next += shown;
    }
    return day;
}

int TaskViewModel::dueSoonCount(int days) const
{
    const QDate today = Clock::today();
    // The day belongs to the key, so the number is counted again after midnight even if no task
    // changed; reload() clears it when one did.
    if (m_dueSoon.read && m_dueSoon.today == today && m_dueSoon.days == days)
        return m_dueSoon.count;
    m_dueSoon = {true, today, days, m_repository.countOpenDue(firstDueDay(), dueSoonLast(days))};
    return m_dueSoon.count;
}

QObject *TaskViewModel::dueSoon(int days) const
{
    // The rows are read from the store as the list shows them, in the order of the day it was
    // made; a list made before a change of the tasks is replaced by the next one.
    const QDate today = Clock::today();
    const QDate last = dueSoonLast(days);
    // The list may outlive this object. The guarded pointer then reads as null, and the list gets
    // no more rows instead of calling into a destroyed model.
    QPointer<const TaskViewModel> model(this);
    return new DueSoonList(dueSoonCount(days), [model, today, last](int offset, int count) {
        return model ? model->m_repository.findOpenDue(firstDueDay(), last, today, offset, count)
                     : QList<DueTask>{};
    });
}

QObject *TaskViewModel::arrange(const QString &filter, const QVariantMap &hidden,
                                const QString &today) const
{
    using namespace TaskListing;
    QList<int> hiddenIds;
    for (auto it = hidden.cbegin(); it != hidden.cend(); ++it) {
        // Only a true boolean hides a category; the number 1 or the text "true" does not.
        if (it.value().typeId() == QMetaType::Bool && it.value().toBool())
            hiddenIds.append(it.key().toInt());
    }
    const QDate day = QDate::fromString(today, Qt::ISODate);
    // Every count of the page from the store's tallies; the rows are read as they are shown.
    const QMap<int, OpenCounts> byCategory = m_repository.tallyOpenByCategory(day, hiddenIds);
    const QMap<QString, OpenCounts> byCourse = m_repository.tallyOpenByCourse(day, hiddenIds);
    const auto sum = [](const OpenCounts &counts, int from, int to) {
        int total = 0;
        for (int bucket = from; bucket <= to; ++bucket)
            total += counts[size_t(bucket)];
        return total;
    };
    OpenCounts open{};
    QVariantMap counts;
    // The open totals of the page are added up from the categories. The courses can't serve for
    // that, because tasks without a course have to be found as the difference below.
    for (auto it = byCategory.cbegin(); it != byCategory.cend(); ++it) {
        for (int bucket = 0; bucket < Done; ++bucket)
            open[size_t(bucket)] += it.value()[size_t(bucket)];
        counts.insert(QStringLiteral("cat:") + QString::number(it.key()),
                      sum(it.value(), Overdue, Someday));
    }
    const int openTotal = sum(open, Overdue, Someday);
    int withCourse = 0;
    for (auto it = byCourse.cbegin(); it != byCourse.cend(); ++it) {
        const int total = sum(it.value(), Overdue, Someday);
        withCourse += total;
        counts.insert(QStringLiteral("course:") + it.key(), total);
    }
    // With 20 open tasks of which 14 have a course, the bare "course:" key gets 6. It is left out
    // when no such task exists.
    if (openTotal > withCourse)
        counts.insert(QStringLiteral("course:"), openTotal - withCourse);
    const int done = m_repository.countDone(hiddenIds);
    counts.insert(QStringLiteral("todo"), openTotal);
    // The ranges start at the overdue tasks and include all buckets up to their end. With 2
    // overdue, 3 today, 1 tomorrow and 4 later this week, "today" is 5 and "week" is 10.
    counts.insert(QStringLiteral("today"), sum(open, Overdue, Today));
    counts.insert(QStringLiteral("week"), sum(open, Overdue, ThisWeek));
    counts.insert(QStringLiteral("nodate"), open[Someday]);
    counts.insert(QStringLiteral("done"), done);

    // The rows of the filter, per bucket.
    Filter kept;
    OpenCounts listed = open;
    int first = Overdue;
    int last = Someday;
    if (filter == QLatin1String("done")) {
        first = last = Done;
    } else if (filter == QLatin1String("today")) {
        last = Today;
    } else if (filter == QLatin1String("week")) {
        last = ThisWeek;
    } else if (filter == QLatin1String("nodate")) {
        first = Someday;
    } else if (filter.startsWith(QLatin1String("course:"))) {
        kept.kind = Filter::Course;
        kept.course = filter.mid(7);
        // A course without open tasks isn't in the tallies and gives zero counts, hence an empty
        // list.
        listed = byCourse.value(kept.course);
    } else if (filter.startsWith(QLatin1String("cat:"))) {
        kept.kind = Filter::Category;
        bool number = false;
        // "cat:07" would be read as 7, but 7 written out is "7" and not "07", so that key lists
        // nothing.
        kept.category = filter.mid(4).toInt(&number);
        // A key matches a category written exactly as its id.
        listed = number && QString::number(kept.category) == filter.mid(4)
                     ? byCategory.value(kept.category)
                     : OpenCounts{};
    }
    TaskArrangement::Shown shown{};
    // Buckets outside the range keep 0 and so get no header. The finished tasks come from their
    // own count, as the tallies are of open ones.
    for (int bucket = first; bucket <= last; ++bucket)
        shown[size_t(bucket)] = bucket == Done ? done : listed[size_t(bucket)];
    // The function keeps the day, the filter and the hidden categories that the counts were made
    // with, so rows fetched later are chosen by the same conditions. The arrangement is made
    // without a parent and belongs to whoever receives it.
    const QPointer<const TaskViewModel> model(this);
    return new TaskArrangement(
        shown, counts, [model, day, kept, hiddenIds](Bucket bucket, int offset, int count) {
            return model ? model->bucketMaps(bucket, day, kept, hiddenIds, offset, count)
                         : QVariantList();
        });
}

QVariantList TaskViewModel::bucketMaps(TaskListing::Bucket bucket, const QDate &today,
                                       const TaskListing::Filter &filter, const QList<int> &hidden,
                                       int offset, int count) const
{
    // Called for one block of rows at a time, so the steps of a block are counted by a single
    // statement.
    return toMaps(m_repository.findInBucket(bucket, today, filter, hidden, offset, count));
}

QVariantList TaskViewModel::courses() const
{
    // Through the classes' index (idx_tasks_course): the unary + keeps SQLite off the parent's,
    // which would visit every top-level task.
    QVariantList result;
    QSqlQuery query(Database::instance().connection());
    // Steps are left out and only top-level tasks counted. If the statement fails, the list is
    // empty and no signal is sent.
    if (!query.exec(QStringLiteral(
            "SELECT course, COUNT(*), SUM(CASE WHEN is_completed = 0 THEN 1 ELSE 0 END) "
            "FROM tasks WHERE course IS NOT NULL AND course <> '' AND +parent_task_id IS NULL "
            "GROUP BY course ORDER BY course COLLATE NOCASE")))
        return result;
    while (query.next()) {
        result.append(QVariantMap{{QStringLiteral("name"), query.value(0).toString()},
                                  {QStringLiteral("total"), query.value(1).toInt()},
                                  {QStringLiteral("open"), query.value(2).toInt()}});
    }
    return result;
}

/*
 * Serves a row count fixed at construction and fetches the tasks behind it on demand. data()
 * checks the index, gets the task from taskAt(), which reads and keeps whole pages, and then picks
 * the field for the role.
 */
#include "models/DueSoonList.h"

#include "data/SqlValues.h"

#include <utility>

DueSoonList::DueSoonList(int rows, Reader reader, QObject *parent)
    : QAbstractListModel(parent)
    , m_rows(std::max(rows, 0))
    , m_reader(std::move(reader))
{}

int DueSoonList::rowCount(const QModelIndex &parent) const
{
    // The list is flat, so a valid parent, being a row itself, has no children.
    return parent.isValid() ? 0 : m_rows;
}

const DueTask *DueSoonList::taskAt(int row) const
{
    // With 32 rows to a page, row 70 is on page 2, which is read from offset 64, at position 6.
    const int page = row / kPageRows;
    auto found = m_pages.constFind(page);
    // A short or empty page is kept too, so its missing rows do not cause another read.
    if (found == m_pages.cend())
        found = m_pages.insert(page,
                               m_reader ? m_reader(page * kPageRows, kPageRows) : QList<DueTask>{});
    const qsizetype at = row % kPageRows;
    return at < found->size() ? &found->at(at) : nullptr;
}

QVariant DueSoonList::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const DueTask *task = taskAt(index.row());
    if (!task)
        return {};
    switch (role) {
    case TaskIdRole:
        return task->id;
    case TitleRole:
        return task->title;
    case DueDateRole:
        return task->dueDate.isValid() ? SqlValues::dateText(task->dueDate) : QString();
    case DueTimeRole:
        return task->dueTime;
    case CourseRole:
        return task->course;
    case UrlRole:
        return task->url;
    default:
        return {};
    }
}

QHash<int, QByteArray> DueSoonList::roleNames() const
{
    return {{TaskIdRole, "taskId"},   {TitleRole, "title"},   {DueDateRole, "dueDate"},
            {DueTimeRole, "dueTime"}, {CourseRole, "course"}, {UrlRole, "url"}};
}

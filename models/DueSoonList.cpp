#include "models/DueSoonList.h"

#include "data/SqlValues.h"

#include <utility>

DueSoonList::DueSoonList(QList<DueTask> tasks, QObject *parent)
    : QAbstractListModel(parent)
    , m_tasks(std::move(tasks))
{}

int DueSoonList::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_tasks.size());
}

QVariant DueSoonList::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const DueTask &task = m_tasks.at(index.row());
    switch (role) {
    case TaskIdRole:
        return task.id;
    case TitleRole:
        return task.title;
    case DueDateRole:
        return task.dueDate.isValid() ? SqlValues::dateText(task.dueDate) : QString();
    case DueTimeRole:
        return task.dueTime;
    case CourseRole:
        return task.course;
    case UrlRole:
        return task.url;
    default:
        return {};
    }
}

QHash<int, QByteArray> DueSoonList::roleNames() const
{
    return {{TaskIdRole, "taskId"},   {TitleRole, "title"},   {DueDateRole, "dueDate"},
            {DueTimeRole, "dueTime"}, {CourseRole, "course"}, {UrlRole, "url"}};
}

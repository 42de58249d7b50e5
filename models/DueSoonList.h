#pragma once

#include <QAbstractListModel>
#include <QList>

#include "data/DueTask.h"

// Home's due list as the list view reads it: each row's values are made when a row is shown,
// so a long-neglected list of a thousand overdue tasks costs no map or script object per task.
class DueSoonList : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role {
        TaskIdRole = Qt::UserRole + 1,
        TitleRole,
        DueDateRole, // "yyyy-MM-dd"
        DueTimeRole, // "HH:mm" or empty
        CourseRole,
        UrlRole,
    };

    explicit DueSoonList(QList<DueTask> tasks, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    const QList<DueTask> m_tasks;
};

#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QList>

#include <functional>

#include "data/DueTask.h"

// Home's due list as the list view reads it: its length is known from the start, and its rows
// are read a page at a time as they are first shown, so a long-neglected list of thousands of
// overdue tasks costs a start only the rows on screen.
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
    // `count` rows of the list from `offset`, in its order.
    using Reader = std::function<QList<DueTask>(int offset, int count)>;
    static constexpr int kPageRows = 32;

    DueSoonList(int rows, Reader reader, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    // The task at `row`, its page read when first asked; null past what the store still holds.
    const DueTask *taskAt(int row) const;

    const int m_rows;
    const Reader m_reader;
    mutable QHash<int, QList<DueTask>> m_pages;
};

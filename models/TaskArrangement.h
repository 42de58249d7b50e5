#pragma once

#include <QAbstractListModel>
#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <array>
#include <functional>

#include "data/TaskListing.h"

// The tasks page's list: the tasks of one filter key grouped into due buckets (Overdue, Today,
// Tomorrow, This week, This month, Later, Someday, Done), and how many tasks every key of the
// page matches. Made by TaskViewModel::arrange from the store's counts, once per change. It is
// the list's model: a task row is read and turned into a map when the list asks for that row,
// a few rows at a time, so however many tasks match, only the rows on screen are read.
class TaskArrangement : public QAbstractListModel
{
    Q_OBJECT
    // How many rows there are, header rows and task rows.
    Q_PROPERTY(int count READ count CONSTANT)
    // Key to the number of tasks it matches: "todo", "today", "week", "nodate", "done", and
    // "course:" + name and "cat:" + category id for every course and category open tasks have.
    Q_PROPERTY(QVariantMap counts READ counts CONSTANT)

public:
    // The maps of `count` task rows of a bucket, in the list's order, from `offset` on.
    using Fetch = std::function<QVariantList(TaskListing::Bucket bucket, int offset, int count)>;
    // How many task rows each bucket has, in bucket order.
    using Shown = std::array<int, TaskListing::kBuckets>;

    TaskArrangement(const Shown &shown, const QVariantMap &counts, Fetch fetch);

    int rowCount(const QModelIndex &parent = {}) const override;
    // The one role, "modelData": a header row {kind "header", name, count} or a task row
    // {kind "task", task: the task map}.
    QVariant data(const QModelIndex &index, int role = Qt::UserRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return m_rowCount; }
    QVariantMap counts() const { return m_counts; }
    // The row at `index`, as the list gets it.
    Q_INVOKABLE QVariantMap row(int index) const;
    // Every row, read now.
    Q_INVOKABLE QVariantList rows() const;

    static QString bucketName(TaskListing::Bucket bucket);

private:
    // The map of a bucket's task at `offset`, read with its neighbours.
    QVariantMap taskAt(TaskListing::Bucket bucket, int offset) const;

    Shown m_shown{};
    // The row of each bucket's header; -1 for a bucket without rows.
    std::array<int, TaskListing::kBuckets> m_headerRows{};
    int m_rowCount = 0;
    QVariantMap m_counts;
    Fetch m_fetch;
    // Rows read, by bucket and block of rows; a few blocks are kept.
    mutable QHash<qint64, QVariantList> m_blocks;
};

#pragma once

#include <QDate>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

#include "data/Task.h"

// The tasks page's list: the tasks of one filter key grouped into due buckets (Overdue, Today,
// Tomorrow, This week, This month, Later, Someday, Done), and how many tasks every key of the
// page matches. Made by TaskViewModel::arrange from its list, once per change; the page reads
// the rows it shows, so the tasks it does not show are never turned into script objects.
class TaskArrangement : public QObject
{
    Q_OBJECT
    // Header rows {kind "header", name, count} and task rows {kind "task", task: the task map}.
    Q_PROPERTY(QVariantList rows READ rows CONSTANT)
    // Key to the number of tasks it matches: "todo", "today", "week", "nodate", "done", and
    // "course:" + name and "cat:" + category id for every course and category open tasks have.
    Q_PROPERTY(QVariantMap counts READ counts CONSTANT)

public:
    // `listed` in the model's order; `mapOf` gives the map of the listed task at a position,
    // asked only for the tasks that get a row.
    TaskArrangement(const QList<const Task *> &listed,
                    const std::function<QVariantMap(qsizetype)> &mapOf, const QString &filter,
                    const QSet<int> &hidden, const QDate &today);

    QVariantList rows() const { return m_rows; }
    QVariantMap counts() const { return m_counts; }

    // The bucket of a task seen from today, and whether it matches a filter key.
    static QString bucketOf(const Task &task, const QDate &today);
    static bool matches(const Task &task, const QString &key, const QDate &today);

private:
    QVariantList m_rows;
    QVariantMap m_counts;
};

#include "models/TaskArrangement.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <optional>

namespace {

const QString kDone = QStringLiteral("Done");
const std::array<QString, 8> kBucketOrder = {
    QStringLiteral("Overdue"),    QStringLiteral("Today"),
    QStringLiteral("Tomorrow"),   QStringLiteral("This week"),
    QStringLiteral("This month"), QStringLiteral("Later"),
    QStringLiteral("Someday"),    kDone};

const QString kCoursePrefix = QStringLiteral("course:");
const QString kCategoryPrefix = QStringLiteral("cat:");

// Days from today to the due date; a day of 23 or 25 hours still counts as one.
std::optional<qint64> dayDifference(const Task &task, const QDate &today)
{
    if (!task.dueDate.isValid())
        return std::nullopt;
    return today.daysTo(task.dueDate);
}

QString completionText(const Task &task)
{
    return task.completedAt.isValid() ? task.completedAt.toString(Qt::ISODate) : QString();
}

} // namespace

QString TaskArrangement::bucketOf(const Task &task, const QDate &today)
{
    if (task.isCompleted)
        return kDone;
    const auto diff = dayDifference(task, today);
    if (!diff)
        return kBucketOrder[6];
    if (*diff < 0)
        return kBucketOrder[0];
    if (*diff == 0)
        return kBucketOrder[1];
    if (*diff == 1)
        return kBucketOrder[2];
    if (*diff <= 7)
        return kBucketOrder[3];
    if (*diff <= 30)
        return kBucketOrder[4];
    return kBucketOrder[5];
}

bool TaskArrangement::matches(const Task &task, const QString &key, const QDate &today)
{
    if (key == QLatin1String("done"))
        return task.isCompleted;
    if (task.isCompleted)
        return false;
    const auto diff = dayDifference(task, today);
    if (key == QLatin1String("todo"))
        return true;
    if (key == QLatin1String("today"))
        return diff && *diff <= 0;
    if (key == QLatin1String("week"))
        return diff && *diff <= 7;
    if (key == QLatin1String("nodate"))
        return !diff;
    if (key.startsWith(kCoursePrefix))
        return task.course == QStringView(key).mid(kCoursePrefix.size());
    if (key.startsWith(kCategoryPrefix))
        return QString::number(task.categoryId) == QStringView(key).mid(kCategoryPrefix.size());
    return true;
}

TaskArrangement::TaskArrangement(const QList<const Task *> &listed,
                                 const std::function<QVariantMap(qsizetype)> &mapOf,
                                 const QString &filter, const QSet<int> &hidden, const QDate &today)
{
    QHash<QString, int> counts;
    for (const char *key : {"todo", "today", "week", "nodate", "done"})
        counts.insert(QString::fromLatin1(key), 0);
    QHash<QString, QList<qsizetype>> buckets;
    for (qsizetype i = 0; i < listed.size(); ++i) {
        const Task &task = *listed.at(i);
        if (hidden.contains(task.id))
            continue;
        if (task.isCompleted) {
            ++counts[QStringLiteral("done")];
        } else {
            ++counts[QStringLiteral("todo")];
            const auto diff = dayDifference(task, today);
            if (!diff)
                ++counts[QStringLiteral("nodate")];
            if (diff && *diff <= 0)
                ++counts[QStringLiteral("today")];
            if (diff && *diff <= 7)
                ++counts[QStringLiteral("week")];
            ++counts[kCoursePrefix + task.course];
            ++counts[kCategoryPrefix + QString::number(task.categoryId)];
        }
        if (matches(task, filter, today))
            buckets[bucketOf(task, today)].append(i);
    }
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        m_counts.insert(it.key(), it.value());

    // The most recently completed first, by the completion time's text.
    if (auto done = buckets.find(kDone); done != buckets.end()) {
        QHash<qsizetype, QString> texts;
        for (const qsizetype position : *done)
            texts.insert(position, completionText(*listed.at(position)));
        std::stable_sort(done->begin(), done->end(), [&texts](qsizetype a, qsizetype b) {
            return QString::localeAwareCompare(texts.value(b), texts.value(a)) < 0;
        });
    }
    for (const QString &name : kBucketOrder) {
        const auto bucket = buckets.constFind(name);
        if (bucket == buckets.cend())
            continue;
        m_rows.append(QVariantMap{{QStringLiteral("kind"), QStringLiteral("header")},
                                  {QStringLiteral("name"), name},
                                  {QStringLiteral("count"), int(bucket->size())}});
        for (const qsizetype position : *bucket) {
            m_rows.append(QVariantMap{{QStringLiteral("kind"), QStringLiteral("task")},
                                      {QStringLiteral("task"), mapOf(position)}});
        }
    }
}

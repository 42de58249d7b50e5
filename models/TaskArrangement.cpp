/*
 * Turns the bucket counts into one flat list of header rows and task rows, and reads the tasks
 * behind it in blocks. The constructor fixes where each bucket's header stands, and that layout
 * doesn't change afterwards. data() and rows() both go through row(), which finds the bucket of a
 * row and hands the offset within it to taskAt(). That one answers from the blocks it keeps and
 * calls the fetch function for a block it lacks.
 */
#include "models/TaskArrangement.h"

#include <utility>

namespace {

// Rows are read in blocks this large: a screen of rows and a little more.
constexpr int kBlockRows = 32;
// Blocks kept before the oldest go: scrolling back and forth reads nothing again.
constexpr qsizetype kBlocksKept = 16;

} // namespace

TaskArrangement::TaskArrangement(const Shown &shown, const QVariantMap &counts, Fetch fetch)
    : m_shown(shown)
    , m_counts(counts)
    , m_fetch(std::move(fetch))
{
    // With 2, 0 and 3 tasks in the first three buckets, the headers get rows 0, -1 and 3, and the
    // rows so far number 7.
    for (int bucket = 0; bucket < TaskListing::kBuckets; ++bucket) {
        const int rows = std::max(0, m_shown[size_t(bucket)]);
        m_shown[size_t(bucket)] = rows;
        m_headerRows[size_t(bucket)] = rows > 0 ? m_rowCount : -1;
        m_rowCount += rows > 0 ? rows + 1 : 0;
    }
}

QString TaskArrangement::bucketName(TaskListing::Bucket bucket)
{
    static const std::array<QString, TaskListing::kBuckets> names = {
        QStringLiteral("Overdue"),   QStringLiteral("Today"),      QStringLiteral("Tomorrow"),
        QStringLiteral("This week"), QStringLiteral("This month"), QStringLiteral("Later"),
        QStringLiteral("Someday"),   QStringLiteral("Done")};
    return names[size_t(bucket)];
}

int TaskArrangement::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant TaskArrangement::data(const QModelIndex &index, int role) const
{
    if (role != Qt::UserRole || index.parent().isValid())
        return {};
    return row(index.row());
}

QHash<int, QByteArray> TaskArrangement::roleNames() const
{
    return {{Qt::UserRole, QByteArrayLiteral("modelData")}};
}

QVariantMap TaskArrangement::row(int index) const
{
    if (index < 0 || index >= count())
        return {};
    // The last bucket whose header comes at or before the row.
    int bucket = TaskListing::kBuckets - 1;
    // Ends for any row in range: the first bucket with tasks has its header at row 0.
    while (m_headerRows[size_t(bucket)] < 0 || m_headerRows[size_t(bucket)] > index)
        --bucket;
    const auto named = TaskListing::Bucket(bucket);
    const int offset = index - m_headerRows[size_t(bucket)] - 1;
    if (offset < 0) {
        return {{QStringLiteral("kind"), QStringLiteral("header")},
                {QStringLiteral("name"), bucketName(named)},
                {QStringLiteral("count"), m_shown[size_t(bucket)]}};
    }
    return {{QStringLiteral("kind"), QStringLiteral("task")},
            {QStringLiteral("task"), taskAt(named, offset)}};
}

QVariantMap TaskArrangement::taskAt(TaskListing::Bucket bucket, int offset) const
{
    const int block = offset / kBlockRows;
    const qint64 key = qint64(bucket) << 32 | block;
    auto found = m_blocks.constFind(key);
    if (found == m_blocks.cend()) {
        // A full cache is emptied as a whole; blocks still needed are fetched again.
        if (m_blocks.size() >= kBlocksKept)
            m_blocks.clear();
        found = m_blocks.insert(key, m_fetch ? m_fetch(bucket, block * kBlockRows, kBlockRows)
                                             : QVariantList());
    }
    // Offset 70 is entry 6 of block 2, which starts at 64. A block that came back short gives an
    // empty map.
    return found->value(offset % kBlockRows).toMap();
}

QVariantList TaskArrangement::rows() const
{
    QVariantList all;
    all.reserve(count());
    for (int index = 0; index < count(); ++index)
        all.append(row(index));
    return all;
}

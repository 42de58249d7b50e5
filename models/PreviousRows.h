#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>

// A list read again after a change keeps the maps of the rows that came back unchanged: only
// the changed rows are turned into maps anew. These find a row's earlier read and tell whether
// its times read the same.
namespace PreviousRows {

// Whether two times are written alike: the same wall-clock reading in the same kind of time.
inline bool sameStamp(const QDateTime &a, const QDateTime &b)
{
    return a.timeSpec() == b.timeSpec() && a.date() == b.date() && a.time() == b.time() &&
           (a.timeSpec() != Qt::OffsetFromUTC || a.offsetFromUtc() == b.offsetFromUtc());
}

// Where each row of the new read stood in the one before, by id. Most rows stay where they were
// or move with the rows around them, so the search starts where the last row was found.
template <typename Row> class Positions
{
public:
    explicit Positions(const QList<Row> &before)
        : m_before(before)
    {}

    // The earlier position of the row with this id that is now at `at`, or -1.
    qsizetype of(qsizetype at, int id)
    {
        const qsizetype guess = at + m_shift;
        if (guess >= 0 && guess < m_before.size() && m_before.at(guess).id == id)
            return guess;
        if (m_byId.isEmpty()) {
            m_byId.reserve(m_before.size());
            for (qsizetype i = 0; i < m_before.size(); ++i)
                m_byId.insert(m_before.at(i).id, i);
        }
        const qsizetype found = m_byId.value(id, -1);
        if (found >= 0)
            m_shift = found - at;
        return found;
    }

private:
    const QList<Row> &m_before;
    QHash<int, qsizetype> m_byId;
    qsizetype m_shift = 0;
};

} // namespace PreviousRows

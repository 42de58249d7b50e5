#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <algorithm>
#include <initializer_list>

// The maps that travel to QML in long lists always have the same keys. Made as a copy of a map
// that holds them all, each gets its values in key order without a key search or a tree
// rebalance per value: a third of the cost of inserting key by key.
class FixedKeyMap
{
public:
    // The keys in their sorted order, the order in which a Filler takes the values.
    FixedKeyMap(std::initializer_list<const char *> sortedKeys)
    {
        for (const char *key : sortedKeys)
            m_shape.insert(m_shape.cend(), QString::fromLatin1(key), QVariant());
        Q_ASSERT(std::is_sorted(m_shape.keyBegin(), m_shape.keyEnd()) &&
                 m_shape.size() == qsizetype(sortedKeys.size()));
    }

    class Filler
    {
    public:
        explicit Filler(const QVariantMap &shape)
            : m_map(shape)
            , m_next(m_map.begin())
        {}

        // The next key's value.
        Filler &operator<<(QVariant value)
        {
            Q_ASSERT(m_next != m_map.end());
            *m_next = std::move(value);
            ++m_next;
            return *this;
        }

        QVariantMap take()
        {
            Q_ASSERT(m_next == m_map.end());
            return std::move(m_map);
        }

    private:
        QVariantMap m_map;
        QVariantMap::iterator m_next;
    };

    Filler fill() const { return Filler(m_shape); }

private:
    QVariantMap m_shape;
};

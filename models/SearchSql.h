#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <utility>

class QSqlQuery;

// The statements of the text search over one table. A LIKE '%text%' can use no ordinary index,
// so a search that would read every row asks the table's trigram text index (migration 011)
// for the rows that can match instead, and reads a band of rows in order only as far as it
// must: when the text is common, the first rows of the band hold enough hits. Every row is
// still checked with the LIKE itself, so the hits are exactly the LIKE's, in the band's order.
class SearchSql
{
public:
    // What one table's search reads and matches.
    struct Table
    {
        QString from;       // the table with its alias
        QString columns;    // the hit's columns, in the order the hit maps read them
        QString matched;    // the LIKE of every searched column, one "?" each
        int matchedColumns; // how many "?" that is
        QString index;      // the text index of the table
    };

    // The rows of a table in one order: those that `where` (one "?", bound to `value`) lets
    // through, or all rows when it is empty, by `column` (ascending, or descending with the
    // rows without a value last).
    struct Band
    {
        QString where;
        QVariant value;
        QString column;
        bool descending = false;
    };

    // One hit made from a result row (the columns of `Table::columns`).
    using HitMaker = std::function<QVariantMap(const QSqlQuery &row)>;

    static const Table &events();
    static const Table &tasks();

    // Rows of a band read in order before the rest is left to the text index.
    static constexpr int kRowsReadInOrder = 1000;
    // Up to this many rows named by the text index are read at once, in no band order.
    static constexpr int kFewIndexed = 500;

    SearchSql(const Table &table, const QString &text);

    // Appends to `hits` the hits of the text in the band, at most `limit`, in the band's order.
    // False when a statement failed; `error()` then holds the driver's text.
    bool find(const Band &band, int limit, const HitMaker &toHit, QVariantList *hits);
    QString error() const { return m_error; }

    // The phrases of the text index that every match of a LIKE pattern holds: each run of
    // three or more characters between the wildcards "%" and "_". Empty when there is none:
    // the index holds pieces of three characters and knows nothing of shorter ones.
    static QString indexPhrases(const QString &text);

private:
    struct Part
    {
        QStringList terms;
        QVariantList values;
    };

    static std::pair<Part, Part> splitAt(const Band &band, const Part &whole,
                                         const QVariant &boundary);
    bool fewIndexed();
    bool boundaryOf(const Band &band, QVariant *boundary, bool *found);
    // How the rows of a part are found: through the band's own index, from those the text
    // index names, or by reading the whole table (cheaper than its rows one by one in order).
    enum class Reading { InOrder, ThroughTextIndex, WholeTable };
    bool findIn(const Band &band, const Part &part, Reading reading, int limit,
                const HitMaker &toHit, QVariantList *hits);
    bool exec(QSqlQuery &query, const QString &sql, const QVariantList &values);

    const Table &m_table;
    QString m_text;
    QString m_phrases;
    int m_indexed = -1; // rows the index names, counted up to kFewIndexed + 1; -1 not yet asked
    QString m_error;
};

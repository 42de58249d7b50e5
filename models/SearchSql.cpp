/*
 * Finds the rows of a table whose text columns contain a search text, and picks the way of reading
 * by how common that text is. find() goes through the full-text index when that names few rows;
 * otherwise it reads a first stretch of the band in order and turns to the rest only if hits are
 * still wanted. Each way ends in findIn(), where LIKE decides, so the index merely narrows the
 * candidates. A failed statement leaves its message in m_error.
 */
#include "models/SearchSql.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include "data/Database.h"

namespace {

// Shared by boundaryOf() and findIn(), because the boundary is right only if both sort alike.
QString orderOf(const SearchSql::Band &band)
{
    return band.column + (band.descending ? QLatin1String(" DESC") : QLatin1String(" ASC"));
}

QString aliasOf(const SearchSql::Table &table)
{
    // The last word of the table text: "events e" gives "e".
    return table.from.section(QLatin1Char(' '), -1);
}

} // namespace

const SearchSql::Table &SearchSql::events()
{
    // The 4 has to equal the number of placeholders in the condition before it, as findIn() binds
    // one pattern for each. The hit makers read the selected columns by position.
    static const Table table{
        QStringLiteral("events e"),
        QStringLiteral("e.id, e.title, e.description, e.location, e.start_time, e.end_time, "
                       "e.color, e.category_id, e.priority, e.icon"),
        QStringLiteral("e.title LIKE ? OR e.description LIKE ? OR e.location LIKE ? OR "
                       "e.notes LIKE ?"),
        4, QStringLiteral("search_events")};
    return table;
}

const SearchSql::Table &SearchSql::tasks()
{
    static const Table table{
        QStringLiteral("tasks t"),
        QStringLiteral("t.id, t.title, t.description, t.due_date, t.category_id, t.priority, "
                       "t.is_completed, t.tags, t.course"),
        QStringLiteral("t.title LIKE ? OR t.description LIKE ? OR t.tags LIKE ? OR "
                       "t.notes LIKE ?"),
        4, QStringLiteral("search_tasks")};
    return table;
}

SearchSql::SearchSql(const Table &table, const QString &text)
    : m_table(table)
    , m_text(text)
    , m_phrases(indexPhrases(text))
{}

QString SearchSql::indexPhrases(const QString &text)
{
    static const QRegularExpression wildcards(QStringLiteral("[%_]+"));
    QStringList phrases;
    // Only the stretches between LIKE wildcards can be looked up: math%lab becomes "math" AND
    // "lab", and ab_lab just "lab". Their order and the dropped stretches are left to LIKE. If
    // nothing remains, the result is empty and find() does without the index.
    for (const QString &run : text.split(wildcards, Qt::SkipEmptyParts)) {
        // The index counts characters, not UTF-16 units.
        if (run.toUcs4().size() < 3)
            continue;
        QString quoted = run;
        // A quote inside a phrase has to be doubled, or it would end the phrase.
        quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
        phrases << QLatin1Char('"') + quoted + QLatin1Char('"');
    }
    return phrases.join(QLatin1String(" AND "));
}

bool SearchSql::find(const Band &band, int limit, const HitMaker &toHit, QVariantList *hits)
{
    Part whole;
    if (!band.where.isEmpty())
        whole = {{band.where}, {band.value}};
    if (!m_phrases.isEmpty()) {
        // fewIndexed() returns whether the count could be read, not whether it is small; the
        // comparison below settles that. The count doesn't depend on the band, so one serves all
        // calls.
        if (m_indexed < 0 && !fewIndexed())
            return false;
        if (m_indexed <= kFewIndexed)
            return findIn(band, whole, Reading::ThroughTextIndex, limit, toHit, hits);
    }

    // The text is common, or the index can't help: the band in order, as far as the first
    // rows reach, then the rest.
    QVariant boundary;
    bool split = false;
    if (!boundaryOf(band, &boundary, &split))
        return false;
    if (!split)
        return findIn(band, whole, Reading::InOrder, limit, toHit, hits);
    const auto [first, rest] = splitAt(band, whole, boundary);
    // Rows of an earlier band may already be in the list and mustn't use up this limit: with 20
    // before, 32 after the first part and a limit of 30, there is room for 18.
    const qsizetype before = hits->size();
    if (!findIn(band, first, Reading::InOrder, limit, toHit, hits))
        return false;
    const int room = limit - int(hits->size() - before);
    // A text too short for the index, and rare: the rest has to be read whole.
    const Reading reading = m_phrases.isEmpty() ? Reading::WholeTable : Reading::ThroughTextIndex;
    return room <= 0 || findIn(band, rest, reading, room, toHit, hits);
}

// The rows of the band before the boundary row and those from it on. Only descending bands put
// rows without a value last, after the boundary.
std::pair<SearchSql::Part, SearchSql::Part> SearchSql::splitAt(const Band &band, const Part &whole,
                                                               const QVariant &boundary)
{
    Part first = whole;
    Part rest = whole;
    const QString &column = band.column;
    if (boundary.isNull()) {
        first.terms << column + (band.descending ? " IS NOT NULL" : " IS NULL");
        rest.terms << column + (band.descending ? " IS NULL" : " IS NOT NULL");
        return {first, rest};
    }
    // Rows that share the boundary value all go to the rest, even those sorted before the boundary
    // row. For 9, 7, 7, 5 with the second 7 as boundary, the first part is 9 and the rest 7, 7, 5,
    // so no row is found twice.
    if (band.descending) {
        first.terms << column + " > ?";
        rest.terms << QStringLiteral("(%1 <= ? OR %1 IS NULL)").arg(column);
    } else {
        first.terms << QStringLiteral("(%1 < ? OR %1 IS NULL)").arg(column);
        rest.terms << column + " >= ?";
    }
    first.values << boundary;
    rest.values << boundary;
    return {first, rest};
}

// How many rows the index names, counted no further than needed to tell "few" from "many".
bool SearchSql::fewIndexed()
{
    QSqlQuery query(Database::instance().connection());
    // The inner LIMIT stops one past kFewIndexed, so a count above it means "many" and not the
    // true number.
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM %1 WHERE %1 MATCH ? "
                                       "LIMIT %2)")
                            .arg(m_table.index, QString::number(kFewIndexed + 1));
    if (!exec(query, sql, {m_phrases}) || !query.next()) {
        m_error = query.lastError().text();
        return false;
    }
    m_indexed = query.value(0).toInt();
    return true;
}

// The value of the band's column in the first row past those read in order; `found` false when
// the band has no such row.
bool SearchSql::boundaryOf(const Band &band, QVariant *boundary, bool *found)
{
    QSqlQuery query(Database::instance().connection());
    // Rows are skipped whether or not they match the text. A band of kRowsReadInOrder rows or
    // fewer has no boundary, and find() reads it in one go.
    const QString sql = QStringLiteral("SELECT %1 FROM %2 %3 ORDER BY %4 LIMIT 1 OFFSET %5")
                            .arg(band.column, m_table.from,
                                 band.where.isEmpty() ? QString() : "WHERE " + band.where,
                                 orderOf(band), QString::number(kRowsReadInOrder));
    if (!exec(query, sql, band.where.isEmpty() ? QVariantList{} : QVariantList{band.value})) {
        m_error = query.lastError().text();
        return false;
    }
    *found = query.next();
    if (*found)
        *boundary = query.value(0);
    return true;
}

bool SearchSql::findIn(const Band &band, const Part &part, Reading reading, int limit,
                       const HitMaker &toHit, QVariantList *hits)
{
    // Binding goes by position, so values are added in the order of their question marks: part,
    // index phrases, LIKE patterns, limit.
    QStringList terms = part.terms;
    QVariantList values = part.values;
    if (reading == Reading::ThroughTextIndex) {
        terms << QStringLiteral("%1.id IN (SELECT rowid FROM %2 WHERE %2 MATCH ?)")
                     .arg(aliasOf(m_table), m_table.index);
        values << m_phrases;
    }
    // Without the brackets AND would bind tighter than the ORs, and rows outside the band could
    // match.
    terms << QLatin1Char('(') + m_table.matched + QLatin1Char(')');
    const QString pattern = QStringLiteral("%%1%").arg(m_text);
    for (int i = 0; i < m_table.matchedColumns; ++i)
        values << pattern;
    values << limit;
    const QString sql =
        QStringLiteral("SELECT %1 FROM %2%3 WHERE %4 ORDER BY %5 LIMIT ?")
            .arg(m_table.columns, m_table.from,
                 reading == Reading::WholeTable ? QStringLiteral(" NOT INDEXED") : QString(),
                 terms.join(QLatin1String(" AND ")), orderOf(band));
    QSqlQuery query(Database::instance().connection());
    if (!exec(query, sql, values)) {
        m_error = query.lastError().text();
        return false;
    }
    while (query.next())
        hits->append(toHit(query));
    return true;
}

bool SearchSql::exec(QSqlQuery &query, const QString &sql, const QVariantList &values)
{
    // Takes effect only if set before exec(); the rows are read just once, front to back.
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        return false;
    for (const QVariant &value : values)
        query.addBindValue(value);
    return query.exec();
}

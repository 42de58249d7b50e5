/*
 * Translates between Category values and rows of the categories table, with all SQL run through
 * the SqlValues helpers. Both finders share one column list and one row mapper, so they build
 * records alike. The connection is held by reference and must outlive the repository. Order in the
 * list is kept apart from the other fields: it is set on creation and changed only by
 * updateSortOrder.
 */
#include "data/CategoryRepository.h"

#include "data/SqlValues.h"

#include <QSqlQuery>
#include <QVariant>

using namespace SqlValues;

namespace {
// mapRow reads these columns by position, so a change in their order or number must be made there
// too.
const QString kSelect =
    QStringLiteral("SELECT id, name, color, icon_name, sort_order FROM categories ");

// The colour column takes no NULL; a category without a colour (drawn in the accent) keeps ''.
QVariant colorValue(const QString &color)
{
    // Only a null string needs replacing, since it would be bound as NULL; an empty one passes
    // through as ''.
    return color.isNull() ? QVariant(QStringLiteral("")) : QVariant(color);
}
} // namespace

CategoryRepository::CategoryRepository(QSqlDatabase &db)
    : m_db(db)
{}

int CategoryRepository::nextSortOrder() const
{
    // On an empty table MAX gives NULL, COALESCE turns it into -1 and the first place is 0; with a
    // highest place of 4 the next is 5. Gaps left by removed rows are not filled.
    return selectValue(m_db,
                       QStringLiteral("SELECT COALESCE(MAX(sort_order), -1) + 1 FROM categories"),
                       {}, "CategoryRepository::nextSortOrder", 0)
        .toInt();
}

int CategoryRepository::create(const Category &category)
{
    // A new category always goes to the end of the list, whatever the record says.
    return insertRow(
        m_db,
        QStringLiteral(
            "INSERT INTO categories (name, color, icon_name, sort_order) VALUES (?, ?, ?, ?)"),
        {category.name, colorValue(category.color), category.iconName, nextSortOrder()},
        "CategoryRepository::create");
}

bool CategoryRepository::update(const Category &category)
{
    // Leaves sort_order out, so an edited category keeps its place even if the record carries
    // another number.
    return changeRows(m_db,
                      QStringLiteral("UPDATE categories SET name = ?, color = ?, icon_name = ?, "
                                     "updated_at = datetime('now') WHERE id = ?"),
                      {category.name, colorValue(category.color), category.iconName, category.id},
                      "CategoryRepository::update");
}

bool CategoryRepository::remove(int id)
{
    return changeRows(m_db, QStringLiteral("DELETE FROM categories WHERE id = ?"), {id},
                      "CategoryRepository::remove");
}

bool CategoryRepository::updateSortOrder(int id, int sortOrder)
{
    return changeRows(
        m_db,
        QStringLiteral(
            "UPDATE categories SET sort_order = ?, updated_at = datetime('now') WHERE id = ?"),
        {sortOrder, id}, "CategoryRepository::updateSortOrder");
}

Category CategoryRepository::mapRow(const QSqlQuery &query)
{
    return Category(query.value(0).toInt(), text(query.value(1)), text(query.value(2)),
                    text(query.value(3)), query.value(4).toInt());
}

QList<Category> CategoryRepository::findAll() const
{
    return selectRows<Category>(m_db, kSelect + QStringLiteral("ORDER BY sort_order ASC"), {},
                                "CategoryRepository::findAll", mapRow);
}

std::optional<Category> CategoryRepository::findById(int id) const
{
    return selectOne<Category>(m_db, kSelect + QStringLiteral("WHERE id = ?"), {id},
                               "CategoryRepository::findById", mapRow);
}

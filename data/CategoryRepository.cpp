#include "data/CategoryRepository.h"

#include "data/SqlValues.h"

#include <QSqlQuery>
#include <QVariant>

using namespace SqlValues;

namespace {
const QString kSelect =
    QStringLiteral("SELECT id, name, color, icon_name, sort_order FROM categories ");
}

CategoryRepository::CategoryRepository(QSqlDatabase &db)
    : m_db(db)
{}

int CategoryRepository::nextSortOrder() const
{
    QSqlQuery query(m_db);
    if (!query.exec(QStringLiteral("SELECT COALESCE(MAX(sort_order), -1) + 1 FROM categories")) ||
        !query.next())
        return 0;
    return query.value(0).toInt();
}

int CategoryRepository::create(const Category &category)
{
    // A new category always goes to the end of the list, whatever the record says.
    const int sortOrder = nextSortOrder();
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral(
        "INSERT INTO categories (name, color, icon_name, sort_order) VALUES (?, ?, ?, ?)"));
    query.addBindValue(category.name);
    query.addBindValue(category.color);
    query.addBindValue(category.iconName);
    query.addBindValue(sortOrder);
    if (!query.exec()) {
        logFailure("CategoryRepository::create", query);
        return -1;
    }
    return insertedId(query);
}

bool CategoryRepository::update(const Category &category)
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("UPDATE categories SET name = ?, color = ?, icon_name = ?, "
                                 "updated_at = datetime('now') WHERE id = ?"));
    query.addBindValue(category.name);
    query.addBindValue(category.color);
    query.addBindValue(category.iconName);
    query.addBindValue(category.id);
    if (!query.exec()) {
        logFailure("CategoryRepository::update", query);
        return false;
    }
    return changedRows(query);
}

bool CategoryRepository::remove(int id)
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("DELETE FROM categories WHERE id = ?"));
    query.addBindValue(id);
    if (!query.exec()) {
        logFailure("CategoryRepository::remove", query);
        return false;
    }
    return changedRows(query);
}

bool CategoryRepository::updateSortOrder(int id, int sortOrder)
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral(
        "UPDATE categories SET sort_order = ?, updated_at = datetime('now') WHERE id = ?"));
    query.addBindValue(sortOrder);
    query.addBindValue(id);
    if (!query.exec()) {
        logFailure("CategoryRepository::updateSortOrder", query);
        return false;
    }
    return changedRows(query);
}

Category CategoryRepository::mapRow(const QSqlQuery &query)
{
    return Category(query.value(0).toInt(), text(query.value(1)), text(query.value(2)),
                    text(query.value(3)), query.value(4).toInt());
}

QList<Category> CategoryRepository::findAll() const
{
    QList<Category> categories;
    QSqlQuery query(m_db);
    if (!query.exec(kSelect + QStringLiteral("ORDER BY sort_order ASC"))) {
        logFailure("CategoryRepository::findAll", query);
        return categories;
    }
    while (query.next())
        categories.append(mapRow(query));
    return categories;
}

std::optional<Category> CategoryRepository::findById(int id) const
{
    QSqlQuery query(m_db);
    query.prepare(kSelect + QStringLiteral("WHERE id = ?"));
    query.addBindValue(id);
    if (!query.exec()) {
        logFailure("CategoryRepository::findById", query);
        return std::nullopt;
    }
    if (!query.next())
        return std::nullopt;
    return mapRow(query);
}

#pragma once

#include "data/Category.h"

#include <QList>
#include <QSqlDatabase>

#include <optional>

class QSqlQuery;

// Reads and writes table categories; a new category always goes to the end of the list.
class CategoryRepository
{
public:
    explicit CategoryRepository(QSqlDatabase &db);

    int create(const Category &category);
    bool update(const Category &category);
    bool remove(int id);
    bool updateSortOrder(int id, int sortOrder);

    QList<Category> findAll() const;
    std::optional<Category> findById(int id) const;

private:
    static Category mapRow(const QSqlQuery &query);
    int nextSortOrder() const;

    QSqlDatabase &m_db;
};

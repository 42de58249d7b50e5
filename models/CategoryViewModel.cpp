/*
 * Every write goes to the repository first, and only one it accepts leads to reload(), which reads
 * the whole list again and announces it. The cached maps are not edited in place, so getCategory()
 * shows the categories as they stood at the last reload.
 */
#include "models/CategoryViewModel.h"

#include "data/Category.h"
#include "data/Database.h"

namespace {

QVariantMap categoryToMap(const Category &category)
{
    return {
        {QStringLiteral("id"), category.id},
        {QStringLiteral("name"), category.name},
        {QStringLiteral("color"), category.color},
        {QStringLiteral("iconName"), category.iconName},
        {QStringLiteral("sortOrder"), category.sortOrder},
    };
}

} // namespace

CategoryViewModel::CategoryViewModel(QObject *parent)
    : QObject(parent)
    , m_repository(Database::instance().connection())
{
    reload();
}

CategoryViewModel::~CategoryViewModel() = default;

void CategoryViewModel::createCategory(const QString &name, const QString &color,
                                       const QString &iconName)
{
    const int id = m_repository.create(Category(-1, name, color, iconName, 0));
    // An id of zero or less means that nothing was stored, so the list stays as it is and no
    // signal goes out.
    if (id <= 0)
        return;
    reload();
    // Sent after the reload, so a handler can already find the new id with getCategory().
    emit categoryCreated(id);
}

void CategoryViewModel::updateCategory(int id, const QString &name, const QString &color)
{
    // The icon comes from the repository rather than the cached list, and an unknown id ends here
    // with nothing written.
    const auto stored = m_repository.findById(id);
    if (!stored)
        return;
    updateCategory(id, name, color, stored->iconName);
}

void CategoryViewModel::updateCategory(int id, const QString &name, const QString &color,
                                       const QString &iconName)
{
    if (m_repository.update(Category(id, name, color, iconName, 0)))
        reload();
}

void CategoryViewModel::deleteCategory(int id)
{
    if (!m_repository.remove(id))
        return;
    reload();
    emit categoryDeleted(id);
}

void CategoryViewModel::reorderCategory(int id, int newSortOrder)
{
    if (m_repository.updateSortOrder(id, newSortOrder))
        reload();
}

QVariantMap CategoryViewModel::getCategory(int id) const
{
    // Searches the cached maps one by one without a database read; an unknown id gives an empty
    // map.
    for (const QVariant &entry : m_categories) {
        const QVariantMap map = entry.toMap();
        if (map.value(QStringLiteral("id")).toInt() == id)
            return map;
    }
    return {};
}

void CategoryViewModel::refresh()
{
    reload();
}

void CategoryViewModel::reload()
{
    QVariantList categories;
    const QList<Category> rows = m_repository.findAll();
    for (const Category &category : rows)
        categories.append(categoryToMap(category));
    // The finished list is swapped in before the signal, so handlers read the new rows.
    m_categories = categories;
    emit categoriesChanged();
}

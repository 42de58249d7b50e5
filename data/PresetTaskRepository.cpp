/*
 * Stores and loads presets through the SqlValues helpers. Writes go from a PresetTask through
 * writableValues into positional placeholders, and reads hand over mapRow, which turns one result
 * row back into a PresetTask. An empty color or icon name and a negative category go out as NULL
 * and come back as an empty string or -1.
 */
#include "data/PresetTaskRepository.h"

#include "data/SqlValues.h"

#include <QSqlQuery>
#include <QVariant>

using namespace SqlValues;

namespace {
// mapRow reads these columns by position, so a change of order here must be made there too; the
// trailing space lets a clause be appended directly.
const QString kSelect = QStringLiteral(
    "SELECT id, name, default_minutes, color, icon_name, category_id, sort_order FROM "
    "preset_tasks ");
}

PresetTaskRepository::PresetTaskRepository(QSqlDatabase &db)
    : m_db(db)
{}

// The order must match the column lists of both create and update.
QVariantList PresetTaskRepository::writableValues(const PresetTask &preset)
{
    return {preset.name,
            preset.defaultMinutes,
            textOrNull(preset.color),
            textOrNull(preset.iconName),
            idOrNull(preset.categoryId),
            preset.sortOrder};
}

int PresetTaskRepository::create(const PresetTask &preset)
{
    return insertRow(
        m_db,
        QStringLiteral("INSERT INTO preset_tasks (name, default_minutes, color, "
                       "icon_name, category_id, sort_order) VALUES (?, ?, ?, ?, ?, ?)"),
        writableValues(preset), "PresetTaskRepository::create");
}

bool PresetTaskRepository::update(const PresetTask &preset)
{
    // The id follows the six written values because its placeholder comes last, in WHERE; the
    // result is false when no row has it.
    return changeRows(
        m_db,
        QStringLiteral("UPDATE preset_tasks SET name = ?, default_minutes = ?, color = ?, "
                       "icon_name = ?, category_id = ?, sort_order = ? WHERE id = ?"),
        writableValues(preset) << preset.id, "PresetTaskRepository::update");
}

bool PresetTaskRepository::remove(int id)
{
    return changeRows(m_db, QStringLiteral("DELETE FROM preset_tasks WHERE id = ?"), {id},
                      "PresetTaskRepository::remove");
}

PresetTask PresetTaskRepository::mapRow(const QSqlQuery &query)
{
    PresetTask preset;
    preset.id = query.value(0).toInt();
    preset.name = text(query.value(1));
    preset.defaultMinutes = query.value(2).toInt();
    preset.color = text(query.value(3));
    preset.iconName = text(query.value(4));
    preset.categoryId = idOr(query.value(5), -1);
    preset.sortOrder = query.value(6).toInt();
    return preset;
}

QList<PresetTask> PresetTaskRepository::findAll() const
{
    return selectRows<PresetTask>(m_db, kSelect + QStringLiteral("ORDER BY sort_order ASC"), {},
                                  "PresetTaskRepository::findAll", mapRow);
}

std::optional<PresetTask> PresetTaskRepository::findById(int id) const
{
    return selectOne<PresetTask>(m_db, kSelect + QStringLiteral("WHERE id = ?"), {id},
                                 "PresetTaskRepository::findById", mapRow);
}

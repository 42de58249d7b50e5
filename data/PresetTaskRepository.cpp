#include "data/PresetTaskRepository.h"

#include "data/SqlValues.h"

#include <QSqlQuery>
#include <QVariant>

using namespace SqlValues;

namespace {
const QString kSelect = QStringLiteral(
    "SELECT id, name, default_minutes, color, icon_name, category_id, sort_order FROM "
    "preset_tasks ");
}

PresetTaskRepository::PresetTaskRepository(QSqlDatabase &db)
    : m_db(db)
{}

void PresetTaskRepository::bindWritable(QSqlQuery &query, const PresetTask &preset)
{
    query.addBindValue(preset.name);
    query.addBindValue(preset.defaultMinutes);
    query.addBindValue(textOrNull(preset.color));
    query.addBindValue(textOrNull(preset.iconName));
    query.addBindValue(idOrNull(preset.categoryId));
    query.addBindValue(preset.sortOrder);
}

int PresetTaskRepository::create(const PresetTask &preset)
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("INSERT INTO preset_tasks (name, default_minutes, color, "
                                 "icon_name, category_id, sort_order) VALUES (?, ?, ?, ?, ?, ?)"));
    bindWritable(query, preset);
    if (!query.exec()) {
        logFailure("PresetTaskRepository::create", query);
        return -1;
    }
    return insertedId(query);
}

bool PresetTaskRepository::update(const PresetTask &preset)
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("UPDATE preset_tasks SET name = ?, default_minutes = ?, color = "
                                 "?, icon_name = ?, category_id = ?, sort_order = ? WHERE id = ?"));
    bindWritable(query, preset);
    query.addBindValue(preset.id);
    if (!query.exec()) {
        logFailure("PresetTaskRepository::update", query);
        return false;
    }
    return changedRows(query);
}

bool PresetTaskRepository::remove(int id)
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("DELETE FROM preset_tasks WHERE id = ?"));
    query.addBindValue(id);
    if (!query.exec()) {
        logFailure("PresetTaskRepository::remove", query);
        return false;
    }
    return changedRows(query);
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
    QList<PresetTask> presets;
    QSqlQuery query(m_db);
    if (!query.exec(kSelect + QStringLiteral("ORDER BY sort_order ASC"))) {
        logFailure("PresetTaskRepository::findAll", query);
        return presets;
    }
    while (query.next())
        presets.append(mapRow(query));
    return presets;
}

std::optional<PresetTask> PresetTaskRepository::findById(int id) const
{
    QSqlQuery query(m_db);
    query.prepare(kSelect + QStringLiteral("WHERE id = ?"));
    query.addBindValue(id);
    if (!query.exec()) {
        logFailure("PresetTaskRepository::findById", query);
        return std::nullopt;
    }
    if (!query.next())
        return std::nullopt;
    return mapRow(query);
}

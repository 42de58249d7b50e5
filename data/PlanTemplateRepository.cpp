#include "data/PlanTemplateRepository.h"

#include "data/SqlValues.h"

#include <QSqlQuery>
#include <QVariant>

using namespace SqlValues;

PlanTemplateRepository::PlanTemplateRepository(QSqlDatabase &db)
    : m_db(db)
{}

int PlanTemplateRepository::create(const PlanTemplate &planTemplate)
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("INSERT INTO plan_templates (name, description) VALUES (?, ?)"));
    query.addBindValue(planTemplate.name);
    query.addBindValue(textOrNull(planTemplate.description));
    if (!query.exec()) {
        logFailure("PlanTemplateRepository::create", query);
        return -1;
    }
    return insertedId(query);
}

bool PlanTemplateRepository::remove(int templateId)
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("DELETE FROM plan_templates WHERE id = ?"));
    query.addBindValue(templateId);
    if (!query.exec()) {
        logFailure("PlanTemplateRepository::remove", query);
        return false;
    }
    return changedRows(query);
}

bool PlanTemplateRepository::addItem(int templateId, int presetTaskId, int durationMinutes,
                                     int sortOrder)
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("INSERT INTO plan_template_items (template_id, preset_task_id, "
                                 "duration_minutes, sort_order) VALUES (?, ?, ?, ?)"));
    query.addBindValue(templateId);
    query.addBindValue(presetTaskId);
    query.addBindValue(durationMinutes);
    query.addBindValue(sortOrder);
    if (!query.exec()) {
        logFailure("PlanTemplateRepository::addItem", query);
        return false;
    }
    return true;
}

bool PlanTemplateRepository::clearItems(int templateId)
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("DELETE FROM plan_template_items WHERE template_id = ?"));
    query.addBindValue(templateId);
    if (!query.exec()) {
        logFailure("PlanTemplateRepository::clearItems", query);
        return false;
    }
    return true;
}

PlanTemplate PlanTemplateRepository::mapRow(const QSqlQuery &query)
{
    return PlanTemplate(query.value(0).toInt(), text(query.value(1)), text(query.value(2)));
}

QList<PlanTemplate> PlanTemplateRepository::findAll() const
{
    QList<PlanTemplate> templates;
    QSqlQuery query(m_db);
    if (!query.exec(QStringLiteral(
            "SELECT id, name, description FROM plan_templates ORDER BY updated_at DESC"))) {
        logFailure("PlanTemplateRepository::findAll", query);
        return templates;
    }
    while (query.next())
        templates.append(mapRow(query));
    return templates;
}

std::optional<PlanTemplate> PlanTemplateRepository::findById(int templateId) const
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("SELECT id, name, description FROM plan_templates WHERE id = ?"));
    query.addBindValue(templateId);
    if (!query.exec()) {
        logFailure("PlanTemplateRepository::findById", query);
        return std::nullopt;
    }
    if (!query.next())
        return std::nullopt;
    return mapRow(query);
}

QList<QVariantMap> PlanTemplateRepository::findItemsForTemplate(int templateId) const
{
    QList<QVariantMap> items;
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral(
        "SELECT pti.id, pti.preset_task_id, pti.duration_minutes, pti.sort_order, pt.name, "
        "pt.color, pt.icon_name FROM plan_template_items pti JOIN preset_tasks pt ON pt.id = "
        "pti.preset_task_id WHERE pti.template_id = ? ORDER BY pti.sort_order ASC"));
    query.addBindValue(templateId);
    if (!query.exec()) {
        logFailure("PlanTemplateRepository::findItemsForTemplate", query);
        return items;
    }
    while (query.next()) {
        items.append(QVariantMap{
            {QStringLiteral("id"), query.value(0).toInt()},
            {QStringLiteral("presetTaskId"), query.value(1).toInt()},
            {QStringLiteral("durationMinutes"), query.value(2).toInt()},
            {QStringLiteral("sortOrder"), query.value(3).toInt()},
            {QStringLiteral("name"), text(query.value(4))},
            {QStringLiteral("color"), text(query.value(5))},
            {QStringLiteral("iconName"), text(query.value(6))},
        });
    }
    return items;
}

int PlanTemplateRepository::createSession(int templateId, int totalPlannedMinutes)
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("INSERT INTO plan_sessions (template_id, total_planned_minutes, "
                                 "status) VALUES (?, ?, 'active')"));
    query.addBindValue(templateId > 0 ? QVariant(templateId) : QVariant());
    query.addBindValue(totalPlannedMinutes);
    if (!query.exec()) {
        logFailure("PlanTemplateRepository::createSession", query);
        return -1;
    }
    return insertedId(query);
}

bool PlanTemplateRepository::updateSessionStatus(int sessionId, const QString &status,
                                                 int totalActualMinutes)
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral(
        "UPDATE plan_sessions SET status = ?, total_actual_minutes = ? WHERE id = ?"));
    query.addBindValue(status);
    query.addBindValue(totalActualMinutes);
    query.addBindValue(sessionId);
    if (!query.exec()) {
        logFailure("PlanTemplateRepository::updateSessionStatus", query);
        return false;
    }
    return changedRows(query);
}

bool PlanTemplateRepository::finishSession(int sessionId, int totalActualMinutes)
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("UPDATE plan_sessions SET finished_at = datetime('now'), "
                                 "total_actual_minutes = ? WHERE id = ?"));
    query.addBindValue(totalActualMinutes);
    query.addBindValue(sessionId);
    if (!query.exec()) {
        logFailure("PlanTemplateRepository::finishSession", query);
        return false;
    }
    return changedRows(query);
}

int PlanTemplateRepository::createSessionItem(int sessionId, int presetTaskId, int plannedMinutes,
                                              int sortOrder)
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("INSERT INTO plan_session_items (session_id, preset_task_id, "
                                 "planned_minutes, sort_order) VALUES (?, ?, ?, ?)"));
    query.addBindValue(sessionId);
    query.addBindValue(presetTaskId);
    query.addBindValue(plannedMinutes);
    query.addBindValue(sortOrder);
    if (!query.exec()) {
        logFailure("PlanTemplateRepository::createSessionItem", query);
        return -1;
    }
    return insertedId(query);
}

bool PlanTemplateRepository::updateSessionItem(int itemId, const QString &status, int actualMinutes)
{
    QSqlQuery query(m_db);
    if (status == QLatin1String("active")) {
        query.prepare(QStringLiteral(
            "UPDATE plan_session_items SET status = ?, started_at = datetime('now') WHERE id = ?"));
        query.addBindValue(status);
    } else {
        query.prepare(QStringLiteral("UPDATE plan_session_items SET status = ?, actual_minutes = "
                                     "?, finished_at = datetime('now') WHERE id = ?"));
        query.addBindValue(status);
        query.addBindValue(actualMinutes);
    }
    query.addBindValue(itemId);
    if (!query.exec()) {
        logFailure("PlanTemplateRepository::updateSessionItem", query);
        return false;
    }
    return changedRows(query);
}

bool PlanTemplateRepository::recordSessionItemMinutes(int itemId, int actualMinutes)
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("UPDATE plan_session_items SET actual_minutes = ? WHERE id = ?"));
    query.addBindValue(actualMinutes);
    query.addBindValue(itemId);
    if (!query.exec()) {
        logFailure("PlanTemplateRepository::recordSessionItemMinutes", query);
        return false;
    }
    return changedRows(query);
}

int PlanTemplateRepository::closeUnfinishedSessions()
{
    QSqlQuery sessions(m_db);
    if (!sessions.exec(QStringLiteral(
            "UPDATE plan_sessions SET status = CASE WHEN EXISTS (SELECT 1 FROM "
            "plan_session_items i WHERE i.session_id = plan_sessions.id AND i.status IN "
            "('active', 'pending')) THEN 'abandoned' ELSE 'completed' END, "
            "finished_at = COALESCE(finished_at, datetime('now')) WHERE status = 'active'"))) {
        logFailure("PlanTemplateRepository::closeUnfinishedSessions", sessions);
        return -1;
    }
    const int closed = sessions.numRowsAffected();
    QSqlQuery items(m_db);
    if (!items.exec(QStringLiteral(
            "UPDATE plan_session_items SET status = 'skipped', actual_minutes = "
            "COALESCE(actual_minutes, 0), finished_at = COALESCE(finished_at, datetime('now')) "
            "WHERE status IN ('active', 'pending') AND session_id IN (SELECT id FROM "
            "plan_sessions WHERE status <> 'active')"))) {
        logFailure("PlanTemplateRepository::closeUnfinishedSessions", items);
        return -1;
    }
    return closed;
}

int PlanTemplateRepository::countUsing(const QString &sql, int presetId, const char *where) const
{
    QSqlQuery query(m_db);
    query.prepare(sql);
    query.addBindValue(presetId);
    if (!query.exec() || !query.next()) {
        logFailure(where, query);
        return 0;
    }
    return query.value(0).toInt();
}

int PlanTemplateRepository::countTemplatesUsingPreset(int presetId) const
{
    return countUsing(QStringLiteral("SELECT COUNT(DISTINCT template_id) FROM plan_template_items "
                                     "WHERE preset_task_id = ?"),
                      presetId, "PlanTemplateRepository::countTemplatesUsingPreset");
}

int PlanTemplateRepository::countSessionsUsingPreset(int presetId) const
{
    return countUsing(QStringLiteral("SELECT COUNT(DISTINCT session_id) FROM plan_session_items "
                                     "WHERE preset_task_id = ?"),
                      presetId, "PlanTemplateRepository::countSessionsUsingPreset");
}

QList<int> PlanTemplateRepository::templatesOnlyUsingPreset(int presetId) const
{
    QList<int> templateIds;
    QSqlQuery query(m_db);
    query.prepare(
        QStringLiteral("SELECT template_id FROM plan_template_items GROUP BY template_id HAVING "
                       "SUM(preset_task_id = ?) > 0 AND SUM(preset_task_id <> ?) = 0"));
    query.addBindValue(presetId);
    query.addBindValue(presetId);
    if (!query.exec()) {
        logFailure("PlanTemplateRepository::templatesOnlyUsingPreset", query);
        return templateIds;
    }
    while (query.next())
        templateIds.append(query.value(0).toInt());
    return templateIds;
}

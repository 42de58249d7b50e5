/*
 * Keeps saved plans with their items, and the sessions run from them with items of their own. A
 * session starts as 'active', its items are added and updated one by one, and separate calls set
 * its end time and its status. Whatever is still 'active' later is settled by
 * closeUnfinishedSessions. Statements go through the SqlValues helpers or a local QSqlQuery, along
 * with the method's name, which labels logged failures.
 */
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
    return insertRow(m_db,
                     QStringLiteral("INSERT INTO plan_templates (name, description) VALUES (?, ?)"),
                     {planTemplate.name, textOrNull(planTemplate.description)},
                     "PlanTemplateRepository::create");
}

// The statement names only plan_templates; the plan's items have their own delete in clearItems.
bool PlanTemplateRepository::remove(int templateId)
{
    return changeRows(m_db, QStringLiteral("DELETE FROM plan_templates WHERE id = ?"), {templateId},
                      "PlanTemplateRepository::remove");
}

bool PlanTemplateRepository::addItem(int templateId, int presetTaskId, int durationMinutes,
                                     int sortOrder)
{
    return execute(m_db,
                   QStringLiteral("INSERT INTO plan_template_items (template_id, preset_task_id, "
                                  "duration_minutes, sort_order) VALUES (?, ?, ?, ?)"),
                   {templateId, presetTaskId, durationMinutes, sortOrder},
                   "PlanTemplateRepository::addItem");
}

// Replacing a plan's items takes this call and then one addItem per item. These are separate
// statements, so a failure halfway leaves a partial list unless the caller wraps them in a
// transaction.
bool PlanTemplateRepository::clearItems(int templateId)
{
    return execute(m_db, QStringLiteral("DELETE FROM plan_template_items WHERE template_id = ?"),
                   {templateId}, "PlanTemplateRepository::clearItems");
}

PlanTemplate PlanTemplateRepository::mapRow(const QSqlQuery &query)
{
    // Reads by position, so every SELECT that uses mapRow must list id, name, description in this
    // order.
    return PlanTemplate(query.value(0).toInt(), text(query.value(1)), text(query.value(2)));
}

QList<PlanTemplate> PlanTemplateRepository::findAll() const
{
    return selectRows<PlanTemplate>(
        m_db,
        QStringLiteral("SELECT id, name, description FROM plan_templates ORDER BY updated_at DESC"),
        {}, "PlanTemplateRepository::findAll", mapRow);
}

std::optional<PlanTemplate> PlanTemplateRepository::findById(int templateId) const
{
    return selectOne<PlanTemplate>(
        m_db, QStringLiteral("SELECT id, name, description FROM plan_templates WHERE id = ?"),
        {templateId}, "PlanTemplateRepository::findById", mapRow);
}

QList<QVariantMap> PlanTemplateRepository::findItemsForTemplate(int templateId) const
{
    // Name, color and icon come from the preset as it is now, while the duration belongs to the
    // plan's item. The inner join leaves out items whose preset row does not exist. The indexes in
    // the lambda follow the SELECT order.
    return selectRows<QVariantMap>(
        m_db,
        QStringLiteral(
            "SELECT pti.id, pti.preset_task_id, pti.duration_minutes, pti.sort_order, pt.name, "
            "pt.color, pt.icon_name FROM plan_template_items pti JOIN preset_tasks pt ON pt.id = "
            "pti.preset_task_id WHERE pti.template_id = ? ORDER BY pti.sort_order ASC"),
        {templateId}, "PlanTemplateRepository::findItemsForTemplate", [](const QSqlQuery &query) {
            return QVariantMap{
                {QStringLiteral("id"), query.value(0).toInt()},
                {QStringLiteral("presetTaskId"), query.value(1).toInt()},
                {QStringLiteral("durationMinutes"), query.value(2).toInt()},
                {QStringLiteral("sortOrder"), query.value(3).toInt()},
                {QStringLiteral("name"), text(query.value(4))},
                {QStringLiteral("color"), text(query.value(5))},
                {QStringLiteral("iconName"), text(query.value(6))},
            };
        });
}

int PlanTemplateRepository::createSession(int templateId, int totalPlannedMinutes)
{
    // A template id of 0 or below, such as the -1 of a default PlanTemplate, is stored as NULL: a
    // session without a saved plan. The status 'active' is what closeUnfinishedSessions looks for.
    return insertRow(
        m_db,
        QStringLiteral("INSERT INTO plan_sessions (template_id, total_planned_minutes, "
                       "status) VALUES (?, ?, 'active')"),
        {templateId > 0 ? QVariant(templateId) : QVariant(), totalPlannedMinutes},
        "PlanTemplateRepository::createSession");
}

// Leaves finished_at alone; finishSession sets that but not the status. Ending a session
// completely takes both calls, and since both write total_actual_minutes, the later one wins.
bool PlanTemplateRepository::updateSessionStatus(int sessionId, const QString &status,
                                                 int totalActualMinutes)
{
    return changeRows(
        m_db,
        QStringLiteral(
            "UPDATE plan_sessions SET status = ?, total_actual_minutes = ? WHERE id = ?"),
        {status, totalActualMinutes, sessionId}, "PlanTemplateRepository::updateSessionStatus");
}

bool PlanTemplateRepository::finishSession(int sessionId, int totalActualMinutes)
{
    // In SQLite datetime('now') is UTC, unlike the local times of the events table.
    return changeRows(m_db,
                      QStringLiteral("UPDATE plan_sessions SET finished_at = datetime('now'), "
                                     "total_actual_minutes = ? WHERE id = ?"),
                      {totalActualMinutes, sessionId}, "PlanTemplateRepository::finishSession");
}

int PlanTemplateRepository::createSessionItem(int sessionId, int presetTaskId, int plannedMinutes,
                                              int sortOrder)
{
    return insertRow(m_db,
                     QStringLiteral("INSERT INTO plan_session_items (session_id, preset_task_id, "
                                    "planned_minutes, sort_order) VALUES (?, ?, ?, ?)"),
                     {sessionId, presetTaskId, plannedMinutes, sortOrder},
                     "PlanTemplateRepository::createSessionItem");
}

bool PlanTemplateRepository::updateSessionItem(int itemId, const QString &status, int actualMinutes)
{
    // Starting an item stamps started_at and ignores actualMinutes. Every other status takes the
    // statement below, which stores the minutes and stamps finished_at.
    if (status == QLatin1String("active"))
        return changeRows(m_db,
                          QStringLiteral("UPDATE plan_session_items SET status = ?, started_at = "
                                         "datetime('now') WHERE id = ?"),
                          {status, itemId}, "PlanTemplateRepository::updateSessionItem");
    return changeRows(m_db,
                      QStringLiteral("UPDATE plan_session_items SET status = ?, actual_minutes = "
                                     "?, finished_at = datetime('now') WHERE id = ?"),
                      {status, actualMinutes, itemId}, "PlanTemplateRepository::updateSessionItem");
}

// Saves the minutes without touching status or time stamps, so progress can be stored while an
// item is still running.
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

// Returns the number of sessions closed, 0 when none was active, or -1 when either statement
// fails. If the second fails, the first has already run, so undoing it needs a transaction of the
// caller.
int PlanTemplateRepository::closeUnfinishedSessions()
{
    QSqlQuery sessions(m_db);
    // Sessions must come before items: the CASE looks for items still 'active' or 'pending', and
    // skipping those first would make every session 'completed'. One finished and one pending item
    // give 'abandoned'; a session without items gives 'completed'. COALESCE keeps an end time
    // already set by finishSession.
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
    // Covers leftover items of every session that is not active, not just those closed above.
    // Recorded minutes survive: an active item with 12 minutes becomes 'skipped' with 12, one
    // without any gets 0.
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

// The sql must have exactly one placeholder, which takes presetId, and select a single count.
int PlanTemplateRepository::countUsing(const QString &sql, int presetId, const char *where) const
{
    return selectValue(m_db, sql, {presetId}, where, 0).toInt();
}

int PlanTemplateRepository::countTemplatesUsingPreset(int presetId) const
{
    // DISTINCT counts a plan once even if it holds the preset several times.
    return countUsing(QStringLiteral("SELECT COUNT(DISTINCT template_id) FROM plan_template_items "
                                     "WHERE preset_task_id = ?"),
                      presetId, "PlanTemplateRepository::countTemplatesUsingPreset");
}

int PlanTemplateRepository::countSessionsUsingPreset(int presetId) const
{
    // Sessions count whatever their status, so finished and abandoned ones are included.
    return countUsing(QStringLiteral("SELECT COUNT(DISTINCT session_id) FROM plan_session_items "
                                     "WHERE preset_task_id = ?"),
                      presetId, "PlanTemplateRepository::countSessionsUsingPreset");
}

QList<int> PlanTemplateRepository::templatesOnlyUsingPreset(int presetId) const
{
    // A comparison yields 1 or 0 in SQLite, so the sums count items with this preset and items
    // with another. For preset 7, a plan with items 7, 7 gives 2 and 0 and is listed; one with 7,
    // 9 gives 1 and 1 and is not. Plans without items form no group and never appear. The id is
    // bound twice, once per placeholder.
    return selectRows<int>(
        m_db,
        QStringLiteral("SELECT template_id FROM plan_template_items GROUP BY template_id HAVING "
                       "SUM(preset_task_id = ?) > 0 AND SUM(preset_task_id <> ?) = 0"),
        {presetId, presetId}, "PlanTemplateRepository::templatesOnlyUsingPreset",
        [](const QSqlQuery &query) { return query.value(0).toInt(); });
}

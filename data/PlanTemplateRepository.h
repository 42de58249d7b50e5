#pragma once

#include "data/PlanTemplate.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>

#include <optional>

class QSqlQuery;

// Reads and writes the focus-plan tables: saved templates with their items, and the recorded
// sessions with theirs. Multi-row changes are the caller's transactions.
class PlanTemplateRepository
{
public:
    explicit PlanTemplateRepository(QSqlDatabase &db);

    int create(const PlanTemplate &planTemplate);
    bool remove(int templateId);
    bool addItem(int templateId, int presetTaskId, int durationMinutes, int sortOrder);
    bool clearItems(int templateId);
    QList<PlanTemplate> findAll() const;
    std::optional<PlanTemplate> findById(int templateId) const;
    // Maps with "id", "presetTaskId", "durationMinutes", "sortOrder", "name", "color", "iconName".
    QList<QVariantMap> findItemsForTemplate(int templateId) const;

    int createSession(int templateId, int totalPlannedMinutes);
    bool updateSessionStatus(int sessionId, const QString &status, int totalActualMinutes);
    bool finishSession(int sessionId, int totalActualMinutes);
    int createSessionItem(int sessionId, int presetTaskId, int plannedMinutes, int sortOrder);
    // "active" stamps the item's start; any other status its finish and actual minutes.
    bool updateSessionItem(int itemId, const QString &status, int actualMinutes);
    // Minutes counted so far on an item still in progress; its status stays.
    bool recordSessionItemMinutes(int itemId, int actualMinutes);
    // Ends every session still marked "active" (left by a quit or crash mid-session) with the
    // minutes recorded so far: "completed" when all its items were done, else "abandoned", and
    // its unfinished items "skipped". Returns how many sessions it ended, -1 on failure.
    int closeUnfinishedSessions();

    int countTemplatesUsingPreset(int presetId) const;
    int countSessionsUsingPreset(int presetId) const;
    // Templates that would be left without items if the preset went.
    QList<int> templatesOnlyUsingPreset(int presetId) const;

private:
    static PlanTemplate mapRow(const QSqlQuery &query);
    int countUsing(const QString &sql, int presetId, const char *where) const;

    QSqlDatabase &m_db;
};

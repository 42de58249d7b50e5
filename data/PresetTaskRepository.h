/*
 * Declares preset storage as an object that holds only a database reference, with static helpers
 * that convert between PresetTask and SQL values.
 */
#pragma once

#include "data/PresetTask.h"

#include <QList>
#include <QSqlDatabase>

#include <optional>

class QSqlQuery;

// Reads and writes table preset_tasks, the focus preset library.
class PresetTaskRepository
{
public:
    explicit PresetTaskRepository(QSqlDatabase &db);

    int create(const PresetTask &preset);
    bool update(const PresetTask &preset);
    bool remove(int id);

    QList<PresetTask> findAll() const;
    std::optional<PresetTask> findById(int id) const;

private:
    static PresetTask mapRow(const QSqlQuery &query);
    static QVariantList writableValues(const PresetTask &preset);

    // Held by reference, so the connection object must outlive the repository.
    QSqlDatabase &m_db;
};

#pragma once

#include "data/RecurrenceRule.h"

#include <QList>
#include <QSqlDatabase>

#include <optional>

class QSqlQuery;

// Reads and writes table recurrence_rules. The end count and end date are stored only for
// the end kinds "after_count" and "until_date".
class RecurrenceRuleRepository
{
public:
    explicit RecurrenceRuleRepository(QSqlDatabase &db);

    int create(const RecurrenceRule &rule);
    bool update(const RecurrenceRule &rule);
    bool remove(int id);

    QList<RecurrenceRule> findAll() const;
    std::optional<RecurrenceRule> findById(int id) const;

private:
    static RecurrenceRule mapRow(const QSqlQuery &query);
    static QVariantList writableValues(const RecurrenceRule &rule);

    QSqlDatabase &m_db;
};

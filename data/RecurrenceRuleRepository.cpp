#include "data/RecurrenceRuleRepository.h"

#include "data/SqlValues.h"

#include <QSqlQuery>
#include <QVariant>

using namespace SqlValues;

namespace {

const QString kSelect = QStringLiteral(
    "SELECT id, frequency, interval_val, days_of_week, day_of_month, month_of_year, end_type, "
    "end_count, end_date FROM recurrence_rules ");

QVariant positiveOrNull(int value)
{
    return value > 0 ? QVariant(value) : QVariant();
}

} // namespace

RecurrenceRuleRepository::RecurrenceRuleRepository(QSqlDatabase &db)
    : m_db(db)
{}

void RecurrenceRuleRepository::bindWritable(QSqlQuery &query, const RecurrenceRule &rule)
{
    const bool endsAfterCount = rule.endType == QLatin1String("after_count");
    const bool endsOnDate = rule.endType == QLatin1String("until_date");
    query.addBindValue(rule.frequency);
    query.addBindValue(rule.intervalVal);
    query.addBindValue(textOrNull(rule.daysOfWeek));
    query.addBindValue(positiveOrNull(rule.dayOfMonth));
    query.addBindValue(positiveOrNull(rule.monthOfYear));
    query.addBindValue(rule.endType);
    query.addBindValue(endsAfterCount ? QVariant(rule.endCount) : QVariant());
    query.addBindValue(endsOnDate ? dateOrNull(rule.endDate) : QVariant());
}

int RecurrenceRuleRepository::create(const RecurrenceRule &rule)
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral(
        "INSERT INTO recurrence_rules (frequency, interval_val, days_of_week, day_of_month, "
        "month_of_year, end_type, end_count, end_date) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    bindWritable(query, rule);
    if (!query.exec()) {
        logFailure("RecurrenceRuleRepository::create", query);
        return -1;
    }
    return insertedId(query);
}

bool RecurrenceRuleRepository::update(const RecurrenceRule &rule)
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral(
        "UPDATE recurrence_rules SET frequency = ?, interval_val = ?, days_of_week = ?, "
        "day_of_month = ?, month_of_year = ?, end_type = ?, end_count = ?, end_date = ? "
        "WHERE id = ?"));
    bindWritable(query, rule);
    query.addBindValue(rule.id);
    if (!query.exec()) {
        logFailure("RecurrenceRuleRepository::update", query);
        return false;
    }
    return changedRows(query);
}

bool RecurrenceRuleRepository::remove(int id)
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("DELETE FROM recurrence_rules WHERE id = ?"));
    query.addBindValue(id);
    if (!query.exec()) {
        logFailure("RecurrenceRuleRepository::remove", query);
        return false;
    }
    return changedRows(query);
}

RecurrenceRule RecurrenceRuleRepository::mapRow(const QSqlQuery &query)
{
    RecurrenceRule rule;
    rule.id = query.value(0).toInt();
    rule.frequency = text(query.value(1));
    rule.intervalVal = query.value(2).toInt();
    rule.daysOfWeek = text(query.value(3));
    rule.dayOfMonth = idOr(query.value(4), 0);
    rule.monthOfYear = idOr(query.value(5), 0);
    rule.endType = text(query.value(6));
    rule.endCount = idOr(query.value(7), 0);
    rule.endDate = date(query.value(8));
    return rule;
}

QList<RecurrenceRule> RecurrenceRuleRepository::findAll() const
{
    QList<RecurrenceRule> rules;
    QSqlQuery query(m_db);
    if (!query.exec(kSelect + QStringLiteral("ORDER BY id"))) {
        logFailure("RecurrenceRuleRepository::findAll", query);
        return rules;
    }
    while (query.next())
        rules.append(mapRow(query));
    return rules;
}

std::optional<RecurrenceRule> RecurrenceRuleRepository::findById(int id) const
{
    QSqlQuery query(m_db);
    query.prepare(kSelect + QStringLiteral("WHERE id = ?"));
    query.addBindValue(id);
    if (!query.exec()) {
        logFailure("RecurrenceRuleRepository::findById", query);
        return std::nullopt;
    }
    if (!query.next())
        return std::nullopt;
    return mapRow(query);
}

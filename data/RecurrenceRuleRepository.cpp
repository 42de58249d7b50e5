/*
 * Maps series rules to rows and back. create and update share writableValues, which also drops end
 * fields that do not belong to the rule's end type, and both finders share kSelect and mapRow. An
 * unset day, month or end count is stored as NULL and read back as 0.
 */
#include "data/RecurrenceRuleRepository.h"

#include "data/SqlValues.h"

#include <QSqlQuery>
#include <QVariant>

using namespace SqlValues;

namespace {

// The column positions are repeated as indexes in mapRow; inserting one in the middle shifts every
// index after it.
const QString kSelect = QStringLiteral(
    "SELECT id, frequency, interval_val, days_of_week, day_of_month, month_of_year, end_type, "
    "end_count, end_date FROM recurrence_rules ");

// Zero or less counts as not set, unlike idOrNull, which keeps 0 as a value.
QVariant positiveOrNull(int value)
{
    return value > 0 ? QVariant(value) : QVariant();
}

} // namespace

RecurrenceRuleRepository::RecurrenceRuleRepository(QSqlDatabase &db)
    : m_db(db)
{}

QVariantList RecurrenceRuleRepository::writableValues(const RecurrenceRule &rule)
{
    // Only the field that the end type calls for is written. With "after_count", an endCount of 10
    // and a leftover endDate, the row gets 10 and NULL; an update to "never" then clears both.
    const bool endsAfterCount = rule.endType == QLatin1String("after_count");
    const bool endsOnDate = rule.endType == QLatin1String("until_date");
    return {rule.frequency,
            rule.intervalVal,
            textOrNull(rule.daysOfWeek),
            positiveOrNull(rule.dayOfMonth),
            positiveOrNull(rule.monthOfYear),
            rule.endType,
            endsAfterCount ? QVariant(rule.endCount) : QVariant(),
            endsOnDate ? dateOrNull(rule.endDate) : QVariant()};
}

int RecurrenceRuleRepository::create(const RecurrenceRule &rule)
{
    return insertRow(
        m_db,
        QStringLiteral(
            "INSERT INTO recurrence_rules (frequency, interval_val, days_of_week, day_of_month, "
            "month_of_year, end_type, end_count, end_date) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        writableValues(rule), "RecurrenceRuleRepository::create");
}

bool RecurrenceRuleRepository::update(const RecurrenceRule &rule)
{
    // The id is appended after the eight shared values to fill the WHERE placeholder.
    return changeRows(
        m_db,
        QStringLiteral(
            "UPDATE recurrence_rules SET frequency = ?, interval_val = ?, days_of_week = ?, "
            "day_of_month = ?, month_of_year = ?, end_type = ?, end_count = ?, end_date = ? "
            "WHERE id = ?"),
        writableValues(rule) << rule.id, "RecurrenceRuleRepository::update");
}

bool RecurrenceRuleRepository::remove(int id)
{
    return changeRows(m_db, QStringLiteral("DELETE FROM recurrence_rules WHERE id = ?"), {id},
                      "RecurrenceRuleRepository::remove");
}

RecurrenceRule RecurrenceRuleRepository::mapRow(const QSqlQuery &query)
{
    RecurrenceRule rule;
    rule.id = query.value(0).toInt();
    rule.frequency = text(query.value(1));
    rule.intervalVal = query.value(2).toInt();
    rule.daysOfWeek = text(query.value(3));
    // idOr serves for plain numbers here: it supplies 0 for the NULL that positiveOrNull wrote.
    rule.dayOfMonth = idOr(query.value(4), 0);
    rule.monthOfYear = idOr(query.value(5), 0);
    rule.endType = text(query.value(6));
    rule.endCount = idOr(query.value(7), 0);
    rule.endDate = date(query.value(8));
    return rule;
}

QList<RecurrenceRule> RecurrenceRuleRepository::findAll() const
{
    return selectRows<RecurrenceRule>(m_db, kSelect + QStringLiteral("ORDER BY id"), {},
                                      "RecurrenceRuleRepository::findAll", mapRow);
}

std::optional<RecurrenceRule> RecurrenceRuleRepository::findById(int id) const
{
    return selectOne<RecurrenceRule>(m_db, kSelect + QStringLiteral("WHERE id = ?"), {id},
                                     "RecurrenceRuleRepository::findById", mapRow);
}

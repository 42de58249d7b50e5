#pragma once

#include "integrations/ImportedEvent.h"
#include "integrations/ImportedTask.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <map>
#include <optional>

// Local "yyyy-MM-dd'T'HH:mm:ss" text of a date-time; a null text for an invalid one.
QString isoLocalTimestamp(const QDateTime &dateTime);

// The rows that imports made, tagged with a source and an external id, plus the importers'
// plain-text settings. Opens no transaction of its own: every statement runs in the caller's.
class IntegrationStore
{
public:
    explicit IntegrationStore(QSqlDatabase &connection);

    // From now on each statement is prepared once and kept for the store's life: a store that
    // writes thousands of rows inside a short transaction spends its time writing them.
    void keepStatementsPrepared() { m_keepStatements = true; }

    int insertTask(const QString &source, const ImportedTask &task, int priority);
    bool updateTaskDetails(const ImportedTask &task);
    bool removeTask(int id);
    // Every task of the source, with or without an external id. On failure 0 and *ok false.
    int removeTasksFromSource(const QString &source, bool *ok = nullptr);
    QList<ImportedTask> tasksFromSource(const QString &source) const;
    // The stored task as tasksFromSource reads it; nothing when the id is not stored.
    std::optional<ImportedTask> task(int id) const;
    bool hasTask(const QString &source, const QString &externalId) const;

    int insertEvent(const QString &source, const ImportedEvent &event);
    bool updateEvent(const ImportedEvent &event);
    bool removeEvent(int id);
    // Every event of the source with its reminders. On failure 0 and *ok false.
    int removeEventsFromSource(const QString &source, bool *ok = nullptr);
    QList<ImportedEvent> eventsFromSource(const QString &source) const;
    std::optional<ImportedEvent> event(int id) const;
    bool hasEvent(const QString &source, const QString &externalId) const;
    bool setEventColor(const QString &source, const QString &course, const QString &color);

    bool replaceReminders(int eventId, const QDateTime &start, const QList<int> &offsets);
    QList<int> reminderOffsets(int eventId) const;

    int categoryIdByName(const QString &name) const;
    int ensureCategory(const QString &name, const QString &color);
    // Files the imported rows that have no category under their source's default one, but
    // none of a source whose stepwise run is still open. Run it in a write transaction, so that
    // no step of a run can come between its look and its writes.
    void applyDefaultCategories();

    QString setting(const QString &key, const QString &defaultValue = QString()) const;
    bool setSetting(const QString &key, const QString &value);
    bool removeSetting(const QString &key);
    // Every stored key that begins with the prefix, in order.
    QStringList settingKeys(const QString &prefix) const;

private:
    // Whether a note of a stepwise run under the prefix is stored without the run's finished
    // mark (or the look-up failed).
    bool runIsOpen(const QString &notePrefix, const QString &finishedKey) const;
    // Prepares `sql`, binds the values in order and runs it: the query, or nothing (logged as
    // "<where> failed:") when it fails.
    QSqlQuery *run(const QString &sql, const QVariantList &values, const char *where) const;
    template <typename Row, typename MapRow>
    QList<Row> select(const QString &sql, const QVariantList &values, const char *where,
                      MapRow mapRow) const;

    QSqlDatabase &m_db;
    bool m_keepStatements = false;
    mutable std::map<QString, QSqlQuery> m_statements;
    mutable std::optional<QSqlQuery> m_fresh;
};

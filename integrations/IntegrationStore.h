#pragma once

#include "integrations/ImportedEvent.h"
#include "integrations/ImportedTask.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

// Local "yyyy-MM-dd'T'HH:mm:ss" text of a date-time; a null text for an invalid one.
QString isoLocalTimestamp(const QDateTime &dateTime);

// The rows that imports made, tagged with a source and an external id, plus the importers'
// plain-text settings. Opens no transaction of its own: every statement runs in the caller's.
class IntegrationStore
{
public:
    explicit IntegrationStore(QSqlDatabase &connection);

    int insertTask(const QString &source, const ImportedTask &task, int priority);
    bool updateTaskDetails(const ImportedTask &task);
    bool removeTask(int id);
    // Every task of the source, with or without an external id. On failure 0 and *ok false.
    int removeTasksFromSource(const QString &source, bool *ok = nullptr);
    QList<ImportedTask> tasksFromSource(const QString &source) const;

    int insertEvent(const QString &source, const ImportedEvent &event);
    bool updateEvent(const ImportedEvent &event);
    bool removeEvent(int id);
    // Every event of the source with its reminders. On failure 0 and *ok false.
    int removeEventsFromSource(const QString &source, bool *ok = nullptr);
    QList<ImportedEvent> eventsFromSource(const QString &source) const;
    bool setEventColor(const QString &source, const QString &course, const QString &color);

    bool replaceReminders(int eventId, const QDateTime &start, const QList<int> &offsets);
    QList<int> reminderOffsets(int eventId) const;

    int categoryIdByName(const QString &name) const;
    int ensureCategory(const QString &name, const QString &color);
    void applyDefaultCategories();

    QString setting(const QString &key, const QString &defaultValue = QString()) const;
    bool setSetting(const QString &key, const QString &value);
    bool removeSetting(const QString &key);

private:
    QSqlDatabase &m_db;
};

#pragma once

#include "data/Reminder.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>

class QSqlQuery;

// Reads and writes table reminders. A reminder made by create starts unfired.
class ReminderRepository
{
public:
    explicit ReminderRepository(QSqlDatabase &db);

    int create(const Reminder &reminder);
    // Writes every reminder, fired or not as each says, with one statement: false when one
    // failed (the caller's transaction undoes the rest).
    bool createAll(const QList<Reminder> &reminders);
    bool removeByEventId(int eventId);
    bool remove(int id);
    bool markFired(int id);

    QList<Reminder> findPending(const QDateTime &now) const;
    QList<Reminder> findByEventId(int eventId) const;

private:
    static Reminder mapRow(const QSqlQuery &query);
    QList<Reminder> findWhere(const QString &clause, const QVariant &value,
                              const char *where) const;

    QSqlDatabase &m_db;
};

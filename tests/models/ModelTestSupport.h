#pragma once

#include <QDateTime>
#include <QSqlQuery>
#include <QStringList>
#include <QTest>

#include <ctime>

#include "data/Database.h"
#include "models/Clock.h"

// Shared set-up of the planner-model tests: one migrated database in the private profile, a
// pinned clock and a fixed time zone with a daylight-saving change.
namespace ModelTest {

// Runs before the application object, so that every local time in the program uses the zone.
struct NewYorkZone
{
    NewYorkZone()
    {
        qputenv("TZ", "America/New_York");
        tzset();
    }
};

inline bool openDatabase()
{
    return Database::instance().initialize();
}

inline bool exec(const QString &sql)
{
    QSqlQuery query(Database::instance().connection());
    return query.exec(sql);
}

inline void clearPlannerRows()
{
    for (const char *table : {"reminders", "events", "recurrence_rules", "tasks"})
        exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    exec(QStringLiteral("DROP TRIGGER IF EXISTS temp.fail_write"));
}

inline int count(const QString &sql)
{
    QSqlQuery query(Database::instance().connection());
    return query.exec(sql) && query.next() ? query.value(0).toInt() : -1;
}

inline QStringList column(const QString &sql)
{
    QStringList values;
    QSqlQuery query(Database::instance().connection());
    if (query.exec(sql)) {
        while (query.next())
            values.append(query.value(0).toString());
    }
    return values;
}

inline QDateTime at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

inline QString text(const QDateTime &time)
{
    return time.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
}

} // namespace ModelTest

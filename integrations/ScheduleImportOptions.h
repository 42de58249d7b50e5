#pragma once

#include <QString>
#include <QVariantMap>

// The choices of one schedule import; the map keys are the field names.
struct ScheduleImportOptions
{
    QString title = QStringLiteral("Starbucks");
    QString icon = QStringLiteral("hot_beverage");
    QString color = QStringLiteral("#6FBF8E");
    int reminderMinutes = 60;
    bool includeTimeOff = false;
    bool removeMissing = true;

    static constexpr int maxReminderMinutes = 10080;

    // Starts from the defaults and takes each usable value of the map.
    static ScheduleImportOptions fromMap(const QVariantMap &map);
    QVariantMap toMap() const;
};

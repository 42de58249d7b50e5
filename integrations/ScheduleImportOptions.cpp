/*
 * Turns the loosely typed option map of an import into typed fields and back. Reading starts from
 * the defaults and takes over each value it can use, so a partial or odd map still gives a
 * complete set, and toMap then returns it in normalized form.
 */
#include "integrations/ScheduleImportOptions.h"

#include <QColor>

#include <algorithm>

ScheduleImportOptions ScheduleImportOptions::fromMap(const QVariantMap &map)
{
    ScheduleImportOptions options;
    const QString title = map.value(QStringLiteral("title")).toString().trimmed();
    if (!title.isEmpty())
        options.title = title;
    // An empty icon is accepted when its key is present, while a blank title keeps the default.
    if (map.contains(QStringLiteral("icon")))
        options.icon = map.value(QStringLiteral("icon")).toString().trimmed();
    const QColor color(map.value(QStringLiteral("color")).toString().trimmed());
    if (color.isValid())
        options.color = color.name(QColor::HexRgb).toUpper();
    if (map.contains(QStringLiteral("reminderMinutes"))) {
        bool ok = false;
        // Clamped as 64 bits before narrowing to int: 20000 becomes 10080 and -5 becomes 0, while
        // text that is no number leaves the default 60.
        const qlonglong minutes = map.value(QStringLiteral("reminderMinutes")).toLongLong(&ok);
        if (ok)
            options.reminderMinutes =
                int(std::clamp<qlonglong>(minutes, 0, qlonglong(maxReminderMinutes)));
    }
    if (map.contains(QStringLiteral("includeTimeOff")))
        options.includeTimeOff = map.value(QStringLiteral("includeTimeOff")).toBool();
    if (map.contains(QStringLiteral("removeMissing")))
        options.removeMissing = map.value(QStringLiteral("removeMissing")).toBool();
    return options;
}

QVariantMap ScheduleImportOptions::toMap() const
{
    return {{QStringLiteral("title"), title},
            {QStringLiteral("icon"), icon},
            {QStringLiteral("color"), color},
            {QStringLiteral("reminderMinutes"), reminderMinutes},
            {QStringLiteral("includeTimeOff"), includeTimeOff},
            {QStringLiteral("removeMissing"), removeMissing}};
}

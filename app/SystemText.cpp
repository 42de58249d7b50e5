/*
 * Turns a count of minutes into a translated phrase, moving to coarser units as the count grows.
 * The surrounding phrase and the counted unit are looked up separately, then joined through the
 * numbered placeholders.
 */
#include "app/SystemText.h"

#include <QCoreApplication>

namespace SystemText {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("SystemText", text);
}

} // namespace

QString plural(int count, const char *singular, const char *pluralText)
{
    return tr(count == 1 ? singular : pluralText).arg(count);
}

QString minutesUntil(int minutes)
{
    if (minutes <= 0)
        return tr(QT_TRANSLATE_NOOP("SystemText", "Starting now"));
    if (minutes < 60) {
        return tr(QT_TRANSLATE_NOOP("SystemText", "In %1"))
            .arg(plural(minutes, QT_TRANSLATE_NOOP("SystemText", "%1 minute"),
                        QT_TRANSLATE_NOOP("SystemText", "%1 minutes")));
    }
    if (minutes < 1440) {
        const int hours = minutes / 60;
        const int rest = minutes % 60;
        const QString hourText = plural(hours, QT_TRANSLATE_NOOP("SystemText", "%1 hour"),
                                        QT_TRANSLATE_NOOP("SystemText", "%1 hours"));
        if (rest == 0)
            return tr(QT_TRANSLATE_NOOP("SystemText", "In %1")).arg(hourText);
        return tr(QT_TRANSLATE_NOOP("SystemText", "In %1 %2"))
            .arg(hourText, plural(rest, QT_TRANSLATE_NOOP("SystemText", "%1 minute"),
                                  QT_TRANSLATE_NOOP("SystemText", "%1 minutes")));
    }
    // Rounds to the nearest day, with half a day going up: 2159 minutes give 1, so "Tomorrow",
    // while 2160 give 2. Unsigned arithmetic leaves room for the added 720 even at the largest
    // int.
    const quint32 days = (quint32(minutes) + 720u) / 1440u;
    if (days == 1)
        return tr(QT_TRANSLATE_NOOP("SystemText", "Tomorrow"));
    // Weeks are used for exact multiples of seven days only: 20160 minutes read "In 2 weeks",
    // 20161 read "In 14 days".
    if (minutes % 10080 == 0) {
        return tr(QT_TRANSLATE_NOOP("SystemText", "In %1"))
            .arg(plural(minutes / 10080, QT_TRANSLATE_NOOP("SystemText", "%1 week"),
                        QT_TRANSLATE_NOOP("SystemText", "%1 weeks")));
    }
    return tr(QT_TRANSLATE_NOOP("SystemText", "In %1"))
        .arg(tr(QT_TRANSLATE_NOOP("SystemText", "%1 days")).arg(days));
}

} // namespace SystemText

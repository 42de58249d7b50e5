/*
 * Gives typed access to settings that live in the native store, with no cached copy beside it. A
 * getter supplies the default for an absent key; a setter compares with what its getter returns,
 * writes only a difference and then emits its signal, so a binding that reads back in response
 * gets the new value. The wording and weekday helpers only forward to DateWords and read no
 * setting themselves.
 */
#include "appearance/SettingsManager.h"

#include "appearance/DateWords.h"

#include <QJSEngine>
#include <QtGlobal>

namespace {

// These names are the stored keys: renaming one makes an existing choice read as its default.
const QString kDarkMode = QStringLiteral("appearance/darkMode");
const QString kFirstDayOfWeek = QStringLiteral("calendar/firstDayOfWeek");
const QString kUse24Hour = QStringLiteral("calendar/use24Hour");
const QString kDateFormat = QStringLiteral("calendar/dateFormat");
const QString kNotificationsEnabled = QStringLiteral("notifications/enabled");
const QString kDefaultReminder = QStringLiteral("notifications/defaultReminder");
const QString kAccentColor = QStringLiteral("appearance/accentColor");

// A day outside Monday..Sunday would give the calendar a 43-cell month grid.
int clampWeekday(int day)
{
    // For example, 0 becomes 1 and 9 becomes 7.
    return qBound(1, day, 7);
}

} // namespace

// The names are passed explicitly, so the store's location does not depend on the application
// object's own names.
SettingsManager::SettingsManager()
    : m_store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("TandryPlanner"),
              QStringLiteral("TandryPlanner"))
{}

SettingsManager *SettingsManager::instance()
{
    // Built on the first call and kept until the process exits, so the returned pointer must not
    // be deleted.
    static SettingsManager manager;
    return &manager;
}

bool SettingsManager::darkMode() const
{
    return m_store.value(kDarkMode, false).toBool();
}

int SettingsManager::firstDayOfWeek() const
{
    // Clamped on reading as well, since the stored number may not have come through the setter.
    return clampWeekday(m_store.value(kFirstDayOfWeek, 1).toInt());
}

bool SettingsManager::use24Hour() const
{
    return m_store.value(kUse24Hour, false).toBool();
}

QString SettingsManager::dateFormat() const
{
    return m_store.value(kDateFormat, QStringLiteral("MM/DD/YYYY")).toString();
}

bool SettingsManager::notificationsEnabled() const
{
    return m_store.value(kNotificationsEnabled, true).toBool();
}

int SettingsManager::defaultReminderMinutes() const
{
    return m_store.value(kDefaultReminder, 15).toInt();
}

int SettingsManager::accentColorIndex() const
{
    return m_store.value(kAccentColor, 0).toInt();
}

void SettingsManager::setDarkMode(bool on)
{
    // The comparison is with the effective value: choosing the default while the key is absent
    // writes nothing and emits nothing.
    if (on == darkMode())
        return;
    m_store.setValue(kDarkMode, on);
    emit darkModeChanged();
}

void SettingsManager::setFirstDayOfWeek(int day)
{
    // Clamping comes before the comparison, so asking for 9 while 7 is in force is no change and
    // emits no signal.
    day = clampWeekday(day);
    if (day == firstDayOfWeek())
        return;
    m_store.setValue(kFirstDayOfWeek, day);
    emit firstDayOfWeekChanged();
}

void SettingsManager::setUse24Hour(bool on)
{
    if (on == use24Hour())
        return;
    m_store.setValue(kUse24Hour, on);
    emit use24HourChanged();
}

void SettingsManager::setDateFormat(const QString &format)
{
    if (format == dateFormat())
        return;
    m_store.setValue(kDateFormat, format);
    emit dateFormatChanged();
}

void SettingsManager::setNotificationsEnabled(bool on)
{
    if (on == notificationsEnabled())
        return;
    m_store.setValue(kNotificationsEnabled, on);
    emit notificationsEnabledChanged();
}

void SettingsManager::setDefaultReminderMinutes(int minutes)
{
    if (minutes == defaultReminderMinutes())
        return;
    m_store.setValue(kDefaultReminder, minutes);
    emit defaultReminderMinutesChanged();
}

void SettingsManager::setAccentColorIndex(int index)
{
    // The index is stored without a range check, so a reader has to match it to the colours it
    // has.
    if (index == accentColorIndex())
        return;
    m_store.setValue(kAccentColor, index);
    emit accentColorIndexChanged();
}

QString SettingsManager::clockText(int hour, int minute, bool use24Hour) const
{
    return DateWords::clock(hour, minute, use24Hour);
}

QString SettingsManager::hourText(int hour, bool use24Hour) const
{
    return DateWords::hour(hour, use24Hour);
}

QString SettingsManager::shortClockText(int hour, int minute, bool use24Hour) const
{
    return DateWords::shortClock(hour, minute, use24Hour);
}

int SettingsManager::daysIntoWeek(int weekday, int firstDayOfWeek) const
{
    return DateWords::daysIntoWeek(weekday, firstDayOfWeek);
}

int SettingsManager::weekdayAt(int column, int firstDayOfWeek) const
{
    return DateWords::weekdayAt(column, firstDayOfWeek);
}

void SettingsManager::shareWithScripts(QJSEngine &engine)
{
    // Scripts get the same object that C++ code uses, so a change made on either side reaches
    // both.
    SettingsManager *manager = instance();
    // Without a parent the engine would take the instance for its own and collect it.
    QJSEngine::setObjectOwnership(manager, QJSEngine::CppOwnership);
    engine.globalObject().setProperty(QStringLiteral("SettingsManager"),
                                      engine.newQObject(manager));
}

#pragma once

#include <QObject>
#include <QSettings>
#include <QString>

class QJSEngine;

// The typed application-wide settings, read from and written to the native settings store on
// every access. One instance per process, reached through instance().
class SettingsManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool darkMode READ darkMode WRITE setDarkMode NOTIFY darkModeChanged)
    Q_PROPERTY(
        int firstDayOfWeek READ firstDayOfWeek WRITE setFirstDayOfWeek NOTIFY firstDayOfWeekChanged)
    Q_PROPERTY(bool use24Hour READ use24Hour WRITE setUse24Hour NOTIFY use24HourChanged)
    Q_PROPERTY(QString dateFormat READ dateFormat WRITE setDateFormat NOTIFY dateFormatChanged)
    Q_PROPERTY(bool notificationsEnabled READ notificationsEnabled WRITE setNotificationsEnabled
                   NOTIFY notificationsEnabledChanged)
    Q_PROPERTY(int defaultReminderMinutes READ defaultReminderMinutes WRITE
                   setDefaultReminderMinutes NOTIFY defaultReminderMinutesChanged)
    Q_PROPERTY(int accentColorIndex READ accentColorIndex WRITE setAccentColorIndex NOTIFY
                   accentColorIndexChanged)

public:
    static SettingsManager *instance();

    bool darkMode() const;
    int firstDayOfWeek() const;
    bool use24Hour() const;
    QString dateFormat() const;
    bool notificationsEnabled() const;
    int defaultReminderMinutes() const;
    int accentColorIndex() const;

    void setDarkMode(bool on);
    void setFirstDayOfWeek(int day);
    void setUse24Hour(bool on);
    void setDateFormat(const QString &format);
    void setNotificationsEnabled(bool on);
    void setDefaultReminderMinutes(int minutes);
    void setAccentColorIndex(int index);

    // The date and time wording of DateWords for QML, with the choice passed in so that a
    // binding that passes SettingsManager.use24Hour or firstDayOfWeek follows it.
    Q_INVOKABLE QString clockText(int hour, int minute, bool use24Hour) const;
    Q_INVOKABLE QString hourText(int hour, bool use24Hour) const;
    Q_INVOKABLE QString shortClockText(int hour, int minute, bool use24Hour) const;
    Q_INVOKABLE int daysIntoWeek(int weekday, int firstDayOfWeek) const;
    Q_INVOKABLE int weekdayAt(int column, int firstDayOfWeek) const;

    // A shared script library (util.js) sees no root-context object, only the engine's global
    // object: the instance goes there too, under its root-context name, for the wording.
    static void shareWithScripts(QJSEngine &engine);

signals:
    void darkModeChanged();
    void firstDayOfWeekChanged();
    void use24HourChanged();
    void dateFormatChanged();
    void notificationsEnabledChanged();
    void defaultReminderMinutesChanged();
    void accentColorIndexChanged();

private:
    SettingsManager();

    QSettings m_store;
};

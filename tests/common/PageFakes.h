#pragma once

#include <QColor>
#include <QDateTime>
#include <QMap>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlPropertyMap>
#include <QQuickWindow>

#include "appearance/HolidayProvider.h"
#include "appearance/Prefs.h"
#include "appearance/SettingsManager.h"
#include "models/CalendarViewModel.h"
#include "models/CategoryViewModel.h"
#include "models/EventViewModel.h"
#include "models/PlannerViewModel.h"
#include "models/RightNowViewModel.h"
#include "models/TaskViewModel.h"
#include "tests/common/AppearanceFakes.h"
#include "tests/common/KeyInput.h"

// The services the main window and its pages talk to, for the window's tests. Each stand-in is
// built on the real service over the private database, so it offers every member the screens
// use and cannot fall behind when the service changes; it replaces only the few members whose
// calls a test records or whose answers it sets. The event store keeps rows in memory and
// behaves like the real model where the window depends on it: create drops id, source and
// external id; move stores to the second; delete of a missing row fails.

class FakePrefs : public Prefs
{
    Q_OBJECT
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)
    Q_PROPERTY(QString copied MEMBER m_copied)
public:
    using Prefs::Prefs;
    int revision() const { return m_revision; }
    Q_INVOKABLE QVariant get(const QString &key, const QVariant &fallback) const
    {
        return m_values.value(key, fallback);
    }
    Q_INVOKABLE QVariant get(const QString &key) const { return m_values.value(key); }
    Q_INVOKABLE void set(const QString &key, const QVariant &value)
    {
        m_values.insert(key, value);
        ++m_revision;
        emit revisionChanged();
        emit changed(key);
    }
    Q_INVOKABLE void clear() { m_values.clear(); }
    Q_INVOKABLE void copyText(const QString &text) { m_copied = text; }

signals:
    void revisionChanged();

private:
    QVariantMap m_values;
    QString m_copied;
    int m_revision = 0;
};

class FakeEventModel : public EventViewModel
{
    Q_OBJECT
    Q_PROPERTY(bool refuseMoves MEMBER m_refuseMoves)
public:
    explicit FakeEventModel(QObject *parent = nullptr)
        : EventViewModel(parent)
    {}

    // Fixture rows keep every key, source and series included.
    Q_INVOKABLE int addEvent(QVariantMap data)
    {
        const int id = m_nextId++;
        data.insert(QStringLiteral("id"), id);
        if (!data.contains(QStringLiteral("recurrenceId")))
            data.insert(QStringLiteral("recurrenceId"), -1);
        m_events.insert(id, data);
        return id;
    }
    Q_INVOKABLE void reset()
    {
        m_events.clear();
        m_reminders.clear();
        m_refuseMoves = false;
    }
    Q_INVOKABLE int count() const { return int(m_events.size()); }
    Q_INVOKABLE QVariantList ids() const
    {
        QVariantList out;
        for (int id : m_events.keys())
            out << id;
        return out;
    }

    Q_INVOKABLE QVariantMap getEvent(int id) const { return m_events.value(id); }
    Q_INVOKABLE QVariantList getRemindersForEvent(int id) const { return m_reminders.value(id); }
    Q_INVOKABLE bool deleteEvent(int id)
    {
        if (!m_events.remove(id)) {
            emit operationFailed(QStringLiteral("Couldn't delete the event."));
            return false;
        }
        m_reminders.remove(id);
        emit eventsChanged();
        return true;
    }
    Q_INVOKABLE int createEvent(const QVariantMap &data)
    {
        if (data.value(QStringLiteral("title")).toString().trimmed().isEmpty()) {
            emit operationFailed(QStringLiteral("Please give the event a title."));
            return -1;
        }
        QVariantMap row = data;
        row.remove(QStringLiteral("source"));
        row.remove(QStringLiteral("externalId"));
        if (!row.contains(QStringLiteral("recurrenceId")))
            row.insert(QStringLiteral("recurrenceId"), -1);
        const int id = m_nextId++;
        row.insert(QStringLiteral("id"), id);
        m_events.insert(id, row);
        emit eventsChanged();
        return id;
    }
    Q_INVOKABLE void setRemindersForEvent(int id, const QVariantList &offsets, const QString &start)
    {
        if (QDateTime::fromString(start, Qt::ISODate).isValid())
            m_reminders.insert(id, offsets);
    }
    // Plain wall-clock arithmetic: the fixtures stay clear of clock changes.
    Q_INVOKABLE QVariantMap movedTimes(int id, int days, int minutes) const
    {
        if (!m_events.contains(id))
            return {};
        const auto shifted = [&](const char *key) {
            return toMinute(timeOf(id, key).addDays(days).addSecs(60LL * minutes));
        };
        return {{QStringLiteral("startTime"), shifted("startTime")},
                {QStringLiteral("endTime"), shifted("endTime")}};
    }
    Q_INVOKABLE QVariantMap resizedTimes(int id, int minutes) const
    {
        if (!m_events.contains(id))
            return {};
        const QDateTime start = timeOf(id, "startTime");
        QDateTime end = timeOf(id, "endTime").addSecs(60LL * minutes);
        if (start.secsTo(end) < 900)
            end = start.addSecs(900);
        return {{QStringLiteral("startTime"), stamp(start)},
                {QStringLiteral("endTime"), toMinute(end)}};
    }
    Q_INVOKABLE void moveEvent(int id, const QString &start, const QString &end)
    {
        const QDateTime s = QDateTime::fromString(start, Qt::ISODate);
        const QDateTime e = QDateTime::fromString(end, Qt::ISODate);
        if (m_refuseMoves || !s.isValid() || !e.isValid() || !m_events.contains(id))
            return;
        const QString format = QStringLiteral("yyyy-MM-dd'T'HH:mm:ss");
        m_events[id].insert(QStringLiteral("startTime"), s.toString(format));
        m_events[id].insert(QStringLiteral("endTime"), e.toString(format));
        emit eventsChanged();
    }

private:
    QDateTime timeOf(int id, const char *key) const
    {
        return QDateTime::fromString(m_events.value(id).value(QLatin1String(key)).toString(),
                                     Qt::ISODate);
    }
    static QString stamp(const QDateTime &time)
    {
        return time.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
    }
    // Moved and resized times drop their seconds, as the model's do.
    static QString toMinute(const QDateTime &time)
    {
        return time.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm':00'"));
    }

    QMap<int, QVariantMap> m_events;
    QMap<int, QVariantList> m_reminders;
    int m_nextId = 1;
    bool m_refuseMoves = false;
};

// The days of a week as a test sets them, for what reads one day at a time (the work schedule).
class FakeCalendarModel : public CalendarViewModel
{
    Q_OBJECT
    Q_PROPERTY(QVariantMap days MEMBER m_days)
public:
    using CalendarViewModel::CalendarViewModel;
    // Fixture days are keyed "y-m-d" with the month 1 to 12.
    Q_INVOKABLE QVariantList eventsForDate(int y, int m, int d) const
    {
        return m_days.value(QStringLiteral("%1-%2-%3").arg(y).arg(m).arg(d)).toList();
    }

private:
    QVariantMap m_days;
};

// The categories as a test sets them; the stored ones until it does.
class FakeCategoryModel : public CategoryViewModel
{
    Q_OBJECT
    Q_PROPERTY(QVariantList categories READ categories WRITE setCategories NOTIFY categoriesChanged)
public:
    using CategoryViewModel::CategoryViewModel;
    QVariantList categories() const
    {
        return m_set ? m_categories : CategoryViewModel::categories();
    }
    void setCategories(const QVariantList &categories)
    {
        m_categories = categories;
        m_set = true;
        emit categoriesChanged();
    }

private:
    QVariantList m_categories;
    bool m_set = false;
};

// The desktop side of the window: no tray, no backups, nothing started. It offers every property,
// function and signal of AppSystem under the same name and type (tst_page_fakes compares the
// two), and lets a test set what the real one only reports: full screen, a read-only database,
// the user idle.
class FakeAppSystem : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString version READ version CONSTANT)
    Q_PROPERTY(QString buildDate READ buildDate CONSTANT)
    Q_PROPERTY(bool startWithWindows MEMBER m_startWithWindows NOTIFY startWithWindowsChanged)
    Q_PROPERTY(bool closeToTray MEMBER m_closeToTray NOTIFY closeToTrayChanged)
    Q_PROPERTY(bool trayAvailable READ trayAvailable NOTIFY trayAvailableChanged)
    Q_PROPERTY(QDateTime lastBackup READ lastBackup NOTIFY backupsChanged)
    Q_PROPERTY(QVariantList backups READ backups NOTIFY backupsChanged)
    Q_PROPERTY(QVariantList safetyCopies READ safetyCopies NOTIFY backupsChanged)
    Q_PROPERTY(QString backupFolder READ backupFolder CONSTANT)
    Q_PROPERTY(QString logFile READ logFile CONSTANT)
    Q_PROPERTY(bool fullScreen READ fullScreen WRITE setFullScreen NOTIFY fullScreenChanged)
    Q_PROPERTY(bool databaseReadOnly MEMBER m_databaseReadOnly)
    Q_PROPERTY(bool userIdle MEMBER m_userIdle NOTIFY userIdleChanged)
    Q_PROPERTY(int titleBarCalls MEMBER m_titleBarCalls)
public:
    using QObject::QObject;
    QString version() const { return QStringLiteral("2.1.2"); }
    QString buildDate() const { return {}; }
    bool trayAvailable() const { return false; }
    QDateTime lastBackup() const { return {}; }
    QVariantList backups() const { return {}; }
    QVariantList safetyCopies() const { return {}; }
    QString backupFolder() const { return {}; }
    QString logFile() const { return {}; }
    bool fullScreen() const { return m_fullScreen; }
    void setFullScreen(bool on)
    {
        if (on == m_fullScreen)
            return;
        m_fullScreen = on;
        emit fullScreenChanged();
    }

    Q_INVOKABLE void showWindow() {}
    Q_INVOKABLE void quitApp() {}
    Q_INVOKABLE void notify(const QString &, const QString &) {}
    Q_INVOKABLE bool backupNow() { return false; }
    Q_INVOKABLE bool restoreBackup(const QString &) { return false; }
    Q_INVOKABLE void openBackupFolder() {}
    Q_INVOKABLE void openLogFolder() {}
    Q_INVOKABLE void setTitleBarColors(const QColor &, const QColor &, bool) { ++m_titleBarCalls; }
    Q_INVOKABLE QVariantList chooseFiles(const QString &, const QStringList &, bool) { return {}; }

public slots:
    void requestShow() {}
    void handleReminder(const QString &, int, int) {}

signals:
    void showRequested();
    void openEventRequested(int eventId);
    void newEventRequested();
    void newTaskRequested();
    void startWithWindowsChanged();
    void closeToTrayChanged();
    void trayAvailableChanged();
    void backupsChanged();
    void backupFailed(const QString &message);
    void restoreFailed(const QString &message);
    void fullScreenChanged();
    void userIdleChanged();

private:
    bool m_startWithWindows = false;
    bool m_closeToTray = true;
    bool m_fullScreen = false;
    bool m_databaseReadOnly = false;
    bool m_userIdle = false;
    int m_titleBarCalls = 0;
};

// Publishes the fakes under the names the window looks up.
class MainFakes : public QObject
{
    Q_OBJECT
public:
    explicit MainFakes(QQmlEngine *engine)
        : QObject(engine)
        , m_context(engine->rootContext())
    {
        TandryTest::publishAppearanceFakes(engine);
        // The settings and holidays the pages read, over the private profile.
        m_context->setContextProperty(QStringLiteral("SettingsManager"),
                                      SettingsManager::instance());
        m_context->setContextProperty(QStringLiteral("Holidays"), new HolidayProvider(this));
        m_context->setContextProperty(QStringLiteral("Prefs"), new FakePrefs(this));
        m_context->setContextProperty(QStringLiteral("eventVM"), new FakeEventModel(this));
        m_context->setContextProperty(QStringLiteral("calendarVM"), new FakeCalendarModel(this));
        m_context->setContextProperty(QStringLiteral("categoryVM"), new FakeCategoryModel(this));
        // The pages' own models, idle over the private database.
        m_context->setContextProperty(QStringLiteral("taskVM"), new TaskViewModel(this));
        m_context->setContextProperty(QStringLiteral("planner"), new PlannerViewModel(this));
        m_context->setContextProperty(QStringLiteral("rightNowVM"), new RightNowViewModel(this));
        m_context->setContextProperty(QStringLiteral("startHidden"), false);
        m_context->setContextProperty(QStringLiteral("testDriver"), this);
        setSystem(true);
    }

    Q_INVOKABLE void setSystem(bool present)
    {
        if (!m_system)
            m_system = new FakeAppSystem(this);
        m_context->setContextProperty(QStringLiteral("appSystem"),
                                      present ? static_cast<QObject *>(m_system) : nullptr);
    }
    Q_INVOKABLE void setUpdater(QObject *updater)
    {
        m_context->setContextProperty(QStringLiteral("appUpdater"), updater);
    }
    // Key events go to the given window, where the window-wide shortcuts live.
    Q_INVOKABLE void keyClick(QQuickWindow *window, int key, int modifiers = 0)
    {
        TandryTest::keyClick(window, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    }

private:
    QQmlContext *m_context;
    FakeAppSystem *m_system = nullptr;
};

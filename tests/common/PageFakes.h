#pragma once

#include <QColor>
#include <QDateTime>
#include <QMap>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlPropertyMap>
#include <QQuickWindow>

#include "tests/common/AppearanceFakes.h"
#include "tests/common/KeyInput.h"

// Recording stand-ins for the root-context services the main window and its pages talk to. The
// event store keeps rows in memory and behaves like the real model where the window depends on it:
// create drops id, source and external id; move stores to the second; delete of a missing row
// fails.

class FakePrefs : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int revision MEMBER m_revision NOTIFY changed)
    Q_PROPERTY(QString copied MEMBER m_copied)
public:
    using QObject::QObject;
    Q_INVOKABLE QVariant get(const QString &key, const QVariant &fallback) const
    {
        return m_values.value(key, fallback);
    }
    Q_INVOKABLE void set(const QString &key, const QVariant &value)
    {
        m_values.insert(key, value);
        ++m_revision;
        emit changed(key);
    }
    Q_INVOKABLE void clear() { m_values.clear(); }
    Q_INVOKABLE void copyText(const QString &text) { m_copied = text; }

signals:
    void changed(const QString &key);

private:
    QVariantMap m_values;
    QString m_copied;
    int m_revision = 0;
};

class FakeEventModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool refuseMoves MEMBER m_refuseMoves)
public:
    using QObject::QObject;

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

signals:
    void eventsChanged();
    void operationFailed(const QString &message);
    void reminderFired(const QString &title, int offsetMinutes, int eventId);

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

class FakeCalendarModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int revision MEMBER m_revision NOTIFY eventsChanged)
    Q_PROPERTY(int dayStamp MEMBER m_dayStamp NOTIFY todayChanged)
    Q_PROPERTY(QVariantMap days MEMBER m_days)
public:
    using QObject::QObject;
    Q_INVOKABLE QVariantList agendaItems(int, int) const { return {}; }
    Q_INVOKABLE QVariantMap eventCountsForMonth(int, int) const { return {}; }
    Q_INVOKABLE void refreshEvents()
    {
        ++m_revision;
        emit eventsChanged();
    }
    // Fixture days are keyed "y-m-d" with the month 1 to 12.
    Q_INVOKABLE QVariantList eventsForDate(int y, int m, int d) const
    {
        return m_days.value(QStringLiteral("%1-%2-%3").arg(y).arg(m).arg(d)).toList();
    }

signals:
    void eventsChanged();
    void todayChanged();

private:
    int m_revision = 0;
    int m_dayStamp = 0;
    QVariantMap m_days;
};

class FakeCategoryModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariantList categories MEMBER m_categories NOTIFY categoriesChanged)
public:
    using QObject::QObject;

signals:
    void categoriesChanged();

private:
    QVariantList m_categories;
};

class FakeTaskModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariantList tasks MEMBER m_tasks NOTIFY tasksChanged)
    Q_PROPERTY(int revision MEMBER m_revision NOTIFY tasksChanged)
    Q_PROPERTY(QString filterCategory MEMBER m_filterCategory)
    Q_PROPERTY(int filterPriority MEMBER m_filterPriority)
    Q_PROPERTY(bool showCompleted MEMBER m_showCompleted)
    Q_PROPERTY(QString sortBy MEMBER m_sortBy)
public:
    using QObject::QObject;
    Q_INVOKABLE QVariantList courses() const { return {}; }
    Q_INVOKABLE QVariantList subtasksFor(int) const { return {}; }
    Q_INVOKABLE QVariantMap getTask(int) const { return {}; }
    Q_INVOKABLE QObject *dueSoon(int) const { return nullptr; }
    Q_INVOKABLE int dueSoonCount(int) const { return 0; }
    Q_INVOKABLE QVariantList tasksDueOn(int, int, int) const { return {}; }
    Q_INVOKABLE QObject *arrange(const QString &, const QVariantMap &, const QString &) const
    {
        return nullptr;
    }
    Q_INVOKABLE void setListOptions(const QString &category, int priority, const QString &sortBy,
                                    bool showCompleted)
    {
        m_filterCategory = category;
        m_filterPriority = priority;
        m_sortBy = sortBy;
        m_showCompleted = showCompleted;
    }
    Q_INVOKABLE void refresh()
    {
        ++m_revision;
        emit tasksChanged();
    }

signals:
    void tasksChanged();

private:
    QVariantList m_tasks;
    int m_revision = 0;
    QString m_filterCategory;
    int m_filterPriority = -1;
    bool m_showCompleted = false;
    QString m_sortBy;
};

// The day journal as the home page's journal widget sees it: notes kept in memory.
class FakePlanner : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int revision MEMBER m_revision NOTIFY changed)
public:
    using QObject::QObject;
    Q_INVOKABLE QVariantMap entry(int y, int m, int d) const
    {
        return {{QStringLiteral("journal"), m_notes.value(key(y, m, d))},
                {QStringLiteral("stickers"), QVariantList{}}};
    }
    Q_INVOKABLE bool setJournal(int y, int m, int d, const QString &text)
    {
        m_notes.insert(key(y, m, d), text);
        ++m_revision;
        emit changed();
        return true;
    }
    Q_INVOKABLE bool addSticker(int, int, int, const QString &) { return true; }
    Q_INVOKABLE int journalStreak() const { return 0; }

signals:
    void changed();

private:
    static QString key(int y, int m, int d)
    {
        return QStringLiteral("%1-%2-%3").arg(y).arg(m).arg(d);
    }
    QMap<QString, QString> m_notes;
    int m_revision = 0;
};

// The focus model idle: no presets, an empty plan, no session.
class FakeFocusModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariantList presetTasks READ emptyList NOTIFY presetsChanged)
    Q_PROPERTY(QVariantList currentPlan READ emptyList NOTIFY planChanged)
    Q_PROPERTY(QVariantList templates READ emptyList NOTIFY templatesChanged)
    Q_PROPERTY(int planItemCount READ zero NOTIFY planChanged)
    Q_PROPERTY(int totalPlannedMinutes READ zero NOTIFY planChanged)
    Q_PROPERTY(int totalTasks READ zero NOTIFY planChanged)
    Q_PROPERTY(bool isSessionActive READ no NOTIFY sessionStateChanged)
    Q_PROPERTY(bool isPaused READ no NOTIFY sessionStateChanged)
    Q_PROPERTY(QVariantMap currentTask READ emptyMap NOTIFY currentTaskChanged)
    Q_PROPERTY(QVariantMap nextTask READ emptyMap NOTIFY currentTaskChanged)
    Q_PROPERTY(int currentTaskIndex READ none NOTIFY currentTaskChanged)
    Q_PROPERTY(int remainingSeconds READ zero NOTIFY timerTick)
    Q_PROPERTY(double taskProgress READ zero NOTIFY timerTick)
    Q_PROPERTY(double sessionProgress READ zero NOTIFY timerTick)
public:
    using QObject::QObject;
    QVariantList emptyList() const { return {}; }
    QVariantMap emptyMap() const { return {}; }
    int zero() const { return 0; }
    int none() const { return -1; }
    bool no() const { return false; }

signals:
    void presetsChanged();
    void planChanged();
    void templatesChanged();
    void sessionStateChanged();
    void currentTaskChanged();
    void timerTick();
    void taskCompleted(const QString &taskName);
    void sessionCompleted(const QVariantMap &stats);
    void errorOccurred(const QString &message);
};

class FakeAppSystem : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool fullScreen READ fullScreen WRITE setFullScreen NOTIFY fullScreenChanged)
    Q_PROPERTY(int titleBarCalls MEMBER m_titleBarCalls)
    Q_PROPERTY(bool databaseReadOnly MEMBER m_databaseReadOnly)
    Q_PROPERTY(bool userIdle MEMBER m_userIdle NOTIFY userIdleChanged)
public:
    using QObject::QObject;
    bool fullScreen() const { return m_fullScreen; }
    void setFullScreen(bool on)
    {
        if (on == m_fullScreen)
            return;
        m_fullScreen = on;
        emit fullScreenChanged();
    }
    Q_INVOKABLE void setTitleBarColors(const QColor &, const QColor &, bool) { ++m_titleBarCalls; }

signals:
    void fullScreenChanged();
    void userIdleChanged();
    void openEventRequested(int eventId);
    void newEventRequested();
    void newTaskRequested();
    void backupFailed(const QString &message);
    void restoreFailed(const QString &message);

private:
    bool m_fullScreen = false;
    int m_titleBarCalls = 0;
    bool m_databaseReadOnly = false;
    bool m_userIdle = false;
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
        m_context->setContextProperty(QStringLiteral("Prefs"), new FakePrefs(this));
        m_context->setContextProperty(QStringLiteral("eventVM"), new FakeEventModel(this));
        m_context->setContextProperty(QStringLiteral("calendarVM"), new FakeCalendarModel(this));
        m_context->setContextProperty(QStringLiteral("categoryVM"), new FakeCategoryModel(this));
        m_context->setContextProperty(QStringLiteral("taskVM"), new FakeTaskModel(this));
        m_context->setContextProperty(QStringLiteral("planner"), new FakePlanner(this));
        m_context->setContextProperty(QStringLiteral("rightNowVM"), new FakeFocusModel(this));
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

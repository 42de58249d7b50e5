#pragma once

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include "data/Event.h"
#include "data/EventRepository.h"
#include "data/RecurrenceExceptionRepository.h"
#include "data/RecurrenceRule.h"
#include "data/RecurrenceRuleRepository.h"
#include "data/ReminderRepository.h"
#include "models/EventMaps.h"

class QTimer;
class SqlTransaction;

// The QML-facing model of calendar events ("eventVM"): single events, repeating series,
// reminders and the reminder check.
class EventViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariantList allEvents READ allEvents NOTIFY eventsChanged)
    Q_PROPERTY(QVariantMap currentEvent READ currentEvent NOTIFY currentEventChanged)

public:
    // When a new model writes the rows of never-ending series up to their horizon: at once, or,
    // for the window's start, only when a series stops short of what the first screen reads,
    // the rest being left to finishSeriesTopUp() once the window shows.
    enum class SeriesTopUp { Now, WhenShown };

    explicit EventViewModel(QObject *parent = nullptr, SeriesTopUp topUp = SeriesTopUp::Now);
    ~EventViewModel() override;

    // Built on first read after a change, so that edits do not pay for mapping every event.
    QVariantList allEvents() const;
    QVariantMap currentEvent() const { return m_currentEvent; }

    Q_INVOKABLE QVariantMap getEvent(int id);
    Q_INVOKABLE int createEvent(const QVariantMap &data);
    Q_INVOKABLE bool updateEvent(int id, const QVariantMap &data);
    Q_INVOKABLE bool deleteEvent(int id);
    Q_INVOKABLE void moveEvent(int id, const QString &newStart, const QString &newEnd);
    // Start and end ("startTime", "endTime") of the event moved by whole days and minutes on
    // the local wall clock, or with minutes added to its end (at least 15 minutes after the
    // start); a clock time the spring-forward gap skips moves past the gap, as series rows do.
    // Empty for a missing event.
    Q_INVOKABLE QVariantMap movedTimes(int id, int days, int minutes) const;
    Q_INVOKABLE QVariantMap resizedTimes(int id, int minutes) const;
    Q_INVOKABLE void loadEvent(int id);
    Q_INVOKABLE QVariantList eventsForDate(const QDate &date);
    Q_INVOKABLE QVariantList eventsForDateRange(const QString &from, const QString &to);
    Q_INVOKABLE void refresh();

    // The first event, its reminders, the rule and every occurrence, all or nothing: the id of
    // the first event, or -1 with nothing written. An empty rule map stores a one-off event.
    Q_INVOKABLE int createEventSeries(const QVariantMap &eventData, const QVariantMap &ruleData,
                                      const QVariantList &reminderOffsets);
    Q_INVOKABLE int createRecurrenceRule(const QVariantMap &ruleData);
    Q_INVOKABLE void deleteRecurrenceRule(int ruleId);
    Q_INVOKABLE QVariantMap getRecurrenceRule(int ruleId);
    Q_INVOKABLE int seriesCount(int recurrenceId);
    Q_INVOKABLE bool createRecurrenceInstances(int firstEventId, int recurrenceId,
                                               const QVariantList &reminderOffsets);
    Q_INVOKABLE void deleteEventSeriesFrom(int recurrenceId, const QString &fromDate);
    Q_INVOKABLE bool updateEventSeries(int eventId, const QVariantMap &data,
                                       const QVariantList &reminderOffsets);
    Q_INVOKABLE bool updateFollowing(int eventId, const QVariantMap &data,
                                     const QVariantMap &ruleData,
                                     const QVariantList &reminderOffsets);
    Q_INVOKABLE bool deleteFollowing(int eventId);
    Q_INVOKABLE bool deleteSeries(int recurrenceId);

    Q_INVOKABLE QVariantList getRemindersForEvent(int eventId);
    Q_INVOKABLE void setRemindersForEvent(int eventId, const QVariantList &offsetMinutesList,
                                          const QString &eventStartTime);

    // The reminder timer's slot: marks due reminders fired and announces the recent ones.
    void checkReminders();

    // Writes the rows of never-ending series up to their horizon; announces a change when it
    // wrote any.
    void extendOpenEndedSeries();

    // Writes what a start left of the series' top-up, once; a start that draws no frame (one to
    // the tray) has it written a few seconds in all the same.
    void finishSeriesTopUp();

    // How far ahead of today the first screen reads events (the countdown's 120 days), with
    // room to spare: a start leaves the top-up for later only while every series reaches it.
    static constexpr int kFirstScreenReachDays = 180;

    // Before a due reminder is dropped silently.
    static constexpr int kLatenessLimitSeconds = 900;

signals:
    void eventsChanged();
    void currentEventChanged();
    void eventCreated(int id);
    void eventUpdated(int id);
    void eventDeleted(int id);
    void operationFailed(const QString &message);
    void reminderFired(const QString &title, int offsetMinutes, int eventId);

private:
    void reload();
    bool validateEvent(const Event &event);
    QVariantList toMaps(const QList<Event> &events) const;

    // Series
    static RecurrenceRule ruleFromMap(const QVariantMap &map);
    // Rows copy the template's fields; their times come from `clock`.
    int materializeOccurrences(const Event &templateEvent, const EventMaps::SeriesClock &clock,
                               const RecurrenceRule &rule, const QDate &anchor, const QDate &from,
                               const QDate &to, const QList<int> &offsets);
    bool endRuleAtLastKept(int ruleId);
    bool removeRuleIfUnused(int ruleId);
    void leaveSeriesTopUpForLater();
    // False when it failed; `wrote` tells whether it wrote rows.
    bool extendSeries(const RecurrenceRule &rule, const SeriesReach &reach, const QDate &today,
                      bool &wrote);
    QDate seriesAnchor(const Event &first) const;
    bool leaveSeries(const Event &stored);
    bool seriesCutFailed(SqlTransaction &transaction, const QString &message);
    int writeEventSeries(Event first, const EventMaps::SeriesClock &clock,
                         const QVariantMap &ruleData, const QList<int> &offsets);
    bool recordMove(const Event &stored, const QDateTime &newStart);

    // Reminders
    static QList<int> offsetList(const QVariantList &offsets);
    QList<int> reminderOffsets(int eventId) const;
    bool replaceReminders(int eventId, const QDateTime &start, const QList<int> &offsets);
    bool addReminders(int eventId, const QDateTime &start, const QList<int> &offsets);

    EventRepository m_events;
    RecurrenceRuleRepository m_rules;
    RecurrenceExceptionRepository m_exceptions;
    ReminderRepository m_reminders;
    mutable QVariantList m_allEvents;
    mutable bool m_allEventsStale = true;
    // The rows m_allEvents was made from, and the zone their times were read in: the next read
    // keeps the maps of the rows that come back unchanged.
    mutable QList<Event> m_mappedRows;
    mutable QByteArray m_mappedZone;
    QVariantMap m_currentEvent;
    QTimer *m_reminderTimer = nullptr;
    bool m_seriesTopUpLeft = false;
};

#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSqlQuery>
#include <QString>
#include <QTimer>
#include <QVariantList>
#include <QVariantMap>

#include "data/Event.h"
#include "data/EventRepository.h"

// The calendar's QML-facing model ("calendarVM"): the selected date and view mode, the month
// grid, the day, week and agenda lists, and "today" kept current across midnight.
class CalendarViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(
        QDate selectedDate READ selectedDate WRITE setSelectedDate NOTIFY selectedDateChanged)
    Q_PROPERTY(int currentYear READ currentYear NOTIFY selectedDateChanged)
    Q_PROPERTY(int currentMonth READ currentMonth NOTIFY selectedDateChanged)
    Q_PROPERTY(int currentDay READ currentDay NOTIFY selectedDateChanged)
    Q_PROPERTY(QString currentMonthName READ currentMonthName NOTIFY selectedDateChanged)
    Q_PROPERTY(QVariantList daysInMonthGrid READ daysInMonthGrid NOTIFY monthChanged)
    Q_PROPERTY(QVariantList eventsForSelectedDate READ eventsForSelectedDate NOTIFY eventsChanged)
    Q_PROPERTY(QVariantList weekDays READ weekDays NOTIFY weekDaysChanged)
    Q_PROPERTY(int viewMode READ viewMode WRITE setViewMode NOTIFY viewModeChanged)
    Q_PROPERTY(int revision READ revision NOTIFY eventsChanged)
    Q_PROPERTY(int dayStamp READ dayStamp NOTIFY todayChanged)

public:
    explicit CalendarViewModel(QObject *parent = nullptr);
    ~CalendarViewModel() override;

    QDate selectedDate() const { return m_selectedDate; }
    void setSelectedDate(const QDate &date);
    int currentYear() const { return m_selectedDate.year(); }
    int currentMonth() const { return m_selectedDate.month(); }
    int currentDay() const { return m_selectedDate.day(); }
    QString currentMonthName() const;
    QVariantList daysInMonthGrid();
    QVariantList eventsForSelectedDate() { return dayEvents(m_selectedDate); }
    QVariantList weekDays() const;
    int viewMode() const { return m_viewMode; }
    void setViewMode(int mode);
    int revision() const { return m_revision; }
    int dayStamp() const { return m_dayStamp; }

    Q_INVOKABLE void goToToday();
    Q_INVOKABLE void navigateMonth(int delta);
    Q_INVOKABLE void navigateWeek(int delta);
    Q_INVOKABLE void navigateDay(int delta);
    Q_INVOKABLE void selectDate(int year, int month, int day);
    Q_INVOKABLE QVariantList eventsForDate(int year, int month, int day);
    // The day panel's rows of the first `count` of eventsForDate's list ("rows": each event's
    // id, title, colour, icon, place and series with its two time lines, "timeText" and
    // "timeSubText") and the list's length ("total"): a view that shows the first few of a
    // busy day turns no more of them, and no more of each, into script objects.
    Q_INVOKABLE QVariantMap eventsForDateHead(int year, int month, int day, int count);
    Q_INVOKABLE QVariantList eventsForWeek(int year, int month, int day);
    Q_INVOKABLE QVariantMap eventCountsForMonth(int year, int month);
    // What the month grid shows of each day of the month that has events, from one read: a map
    // from the day number as text to "count" (the length of eventsForDate's list) and "events"
    // (its first `rowsPerDay` maps).
    Q_INVOKABLE QVariantMap eventRowsForMonth(int year, int month, int rowsPerDay);
    Q_INVOKABLE QVariantList agendaItems(int startDaysFromToday, int count);
    // The agenda's events over the same days, flattened in its order and filtered before any
    // becomes a map. Filter keys: "source", "exceptSource" (text); "startsAfter", "endsAfter"
    // (date-times); "timedOnly", "markedOnly" (all-day or with a sticker), "skipContinued"
    // (not the days after an event's first), "distinct" (one per event) (booleans); "limit".
    Q_INVOKABLE QVariantList agendaEvents(int startDaysFromToday, int count,
                                          const QVariantMap &filter = {});
    Q_INVOKABLE void refreshEvents();

    // Whether the months beside the shown one are still to be read ahead.
    bool readingAhead() const { return m_readAheadTimer.isActive(); }

    // The day-change timer's slot: moves "today" on when the date has changed.
    void checkDayChange();
    // Milliseconds until the next day-change check (for the roll-over's own checks).
    int msUntilDayChangeCheck() const { return m_dayChangeTimer.interval(); }

    // The event map of one event as it shows on one day; an invalid day clips nothing.
    static QVariantMap occurrenceToMap(const Event &event, const QDate &day);

signals:
    void selectedDateChanged();
    void monthChanged();
    void eventsChanged();
    void viewModeChanged();
    void weekDaysChanged();
    void todayChanged();

private:
    void applySelectedDate(const QDate &date);
    void rebuildMonthGrid();
    void scheduleDayChangeCheck();
    // The day's event maps; the selected day's, or any with `keep`, are kept while current.
    QVariantList dayEvents(const QDate &day, bool keep = false);
    // The events of each day of [first, last] that has any, from one read of the whole run.
    QMap<QDate, QList<Event>> eventsPerDay(const QDate &first, const QDate &last,
                                           const EventNarrowing &narrowing = {}) const;
    static int firstDayOfWeek();

    // Read ahead: the month grid's data for the months beside the shown one, read once the
    // planner is idle after a month switch, so a step to either side reads nothing. Kept only
    // while the store is unchanged since it was read (see storeStamp()).
    QMap<QDate, int> monthCounts(const QDate &first);
    QVariantMap readMonthRows(const QDate &first, int rowsPerDay);
    void readAheadStep();
    bool readAheadCurrent();
    QString storeStamp();

    EventRepository m_events;
    QTimer m_readAheadTimer;
    int m_rowsPerDay = -1;
    QString m_readAheadStamp;
    // Asked at every read: prepared once.
    QSqlQuery m_stampQuery;
    QHash<QDate, QMap<QDate, int>> m_countsAhead;
    QHash<QDate, QVariantMap> m_rowsAhead;
    QHash<QDate, QVariantList> m_dayAhead;
    QDate m_selectedDate;
    int m_viewMode = 0;
    int m_revision = 0;
    int m_dayStamp = 0;
    QDate m_lastKnownToday;
    QTimer m_dayChangeTimer;
    QVariantList m_monthGrid;
    bool m_monthGridMade = false;
};

#pragma once

#include "integrations/IcsEvent.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <atomic>

// One unfolded content line: NAME;PARAM=value:value.
struct IcsContentLine
{
    QString name;
    QMap<QString, QString> params;
    QString value;
};

// Reads the subset of iCalendar that the feed sync needs: VEVENTs with their texts and times,
// the calendar name and one fixed offset per VTIMEZONE. Damaged input degrades rather than
// fails; the only failure is input that is not a calendar at all.
class IcsParser
{
public:
    bool parse(const QByteArray &data);
    // Set, the flag ends a parse early when it turns true: parse then fails with nothing read.
    void setStopFlag(const std::atomic_bool *stop) { m_stop = stop; }

    QString errorString() const { return m_errorString; }
    QString calendarName() const { return m_calendarName; }
    const QList<IcsEvent> &events() const { return m_events; }
    const QHash<QString, qint32> &tzOffsets() const { return m_tzOffsets; }

    static QStringList unfoldLines(const QByteArray &data);
    static bool parseContentLine(const QString &line, IcsContentLine &out);
    static QString unescapeText(const QString &text);
    // True when the text may be handed to the zone library as an IANA id: it never names a
    // path outside the zone database.
    static bool isPlausibleZoneId(const QString &id);

    IcsDateValue parseDateValue(const QString &value, const QMap<QString, QString> &params) const;

private:
    // The parameters of a DTSTART or DTEND line that decide its time.
    struct DateParams
    {
        // VALUE is DATE (ignoring case).
        bool dateType = false;
        bool hasTzid = false;
        QString tzid;
    };
    // A DTSTART or DTEND value as written, before its zone is applied.
    struct WrittenTime
    {
        // Null when the value is not usable.
        QDate date;
        QTime time;
        bool dateOnly = false;
        bool utc = false;
    };
    struct ReadState;
    // The properties and components that the reader acts on; it passes over all others.
    enum class Property : quint8 {
        Other,
        Begin,
        End,
        Tzid,
        TzOffsetTo,
        CalendarName,
        Uid,
        Summary,
        Description,
        Location,
        Url,
        Status,
        DtStart,
        DtEnd,
        Duration
    };
    enum class Component : quint8 { Other, Calendar, Event, TimeZone, Standard };

    struct ZoneChoice
    {
        QTimeZone zone;
        bool fixed = false;
        int offsetSeconds = 0;
        bool found = false;
        // Tells the zones of one input apart in `m_localTimes`.
        int key = 0;
    };
    // A written date and time in a zone: UTC, local time, or a resolved zone's key.
    struct TimeKey
    {
        qint64 day = 0;
        int msecs = 0;
        int zone = 0;
        bool operator==(const TimeKey &other) const = default;
    };
    static constexpr int UtcKey = 0;
    static constexpr int LocalKey = 1;
    static constexpr int FirstZoneKey = 2;
    static constexpr qsizetype MaxKnownTimes = 8192;
    friend size_t qHash(const TimeKey &key, size_t seed)
    {
        return qHashMulti(seed, key.day, key.msecs, key.zone);
    }

    static QString unescape(QStringView text);
    static QString unescapedText(QByteArrayView utf8, QByteArray &scratch);
    static Property propertyOf(QByteArrayView name);
    static Component componentOf(QByteArrayView key);
    void readLine(QByteArrayView line, ReadState &state);
    void enterComponent(Component key, ReadState &state);
    void leaveComponent(Component key, ReadState &state);
    static void readTimeZoneProperty(Property property, QByteArrayView value, Component top,
                                     ReadState &state);
    static void readEventProperty(Property property, QByteArrayView value, DateParams &params,
                                  ReadState &state);
    void finishEvents(ReadState &state);
    static WrittenTime writtenTime(QStringView value, bool dateType);
    IcsDateValue localValue(const WrittenTime &written, const DateParams &params) const;
    template <typename InZone>
    QDateTime toLocal(QDate date, QTime time, int zoneKey, InZone inZone) const;
    const ZoneChoice &zoneFor(const QString &tzid) const;
    QDateTime localDateTime(QDate date, QTime time) const;
    ZoneChoice resolveZone(const QString &tzid) const;

    const std::atomic_bool *m_stop = nullptr;
    QString m_errorString;
    QString m_calendarName;
    QList<IcsEvent> m_events;
    QHash<QString, qint32> m_tzOffsets;
    // Zones already resolved for this input, by TZID text, and the one used last.
    mutable QHash<QString, ZoneChoice> m_zoneCache;
    mutable QString m_lastTzid;
    mutable ZoneChoice m_lastZone;
    // Local date-times already worked out for this input: feeds repeat the same due times, and
    // each conversion through the zone data is costly. Bounded; cleared when full.
    mutable QHash<TimeKey, QDateTime> m_localTimes;
    QTimeZone m_localZone;
};

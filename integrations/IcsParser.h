#pragma once

#include "integrations/IcsEvent.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <vector>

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
    // One content line as slices of the decoded input; names are trimmed, not upper-cased.
    struct LineView
    {
        QStringView name;
        QStringView value;
        QMap<QString, QString> params;
    };

    struct ZoneChoice
    {
        QTimeZone zone;
        bool fixed = false;
        int offsetSeconds = 0;
        bool found = false;
    };

    static QByteArray unfoldedBytes(const QByteArray &data);
    static bool parseLineView(QStringView line, LineView &out);
    static QString unescape(QStringView text);
    IcsDateValue dateValue(QStringView value, const QMap<QString, QString> &params) const;
    void readTimeZones(const std::vector<LineView> &lines);
    void readEvents(const std::vector<LineView> &lines);
    ZoneChoice zoneFor(const QString &tzid) const;
    QDateTime localDateTime(QDate date, QTime time) const;
    ZoneChoice resolveZone(const QString &tzid) const;

    QString m_errorString;
    QString m_calendarName;
    QList<IcsEvent> m_events;
    QHash<QString, qint32> m_tzOffsets;
    // Zones already resolved for this input, by TZID text.
    mutable QHash<QString, ZoneChoice> m_zoneCache;
    QTimeZone m_localZone;
};
